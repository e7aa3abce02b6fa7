/*
 * Binds the buttons of a wall's chart menu to one-line handlers that pass the click on to the wall
 * that opened it. NativeOnInitialized takes that wall from the game instance once, then pairs each
 * layout button with a handler by name. The handlers go through the weak Destino, so clicks do
 * nothing once the wall is gone. Windows and ranges are asked of the wall itself, while the buy
 * and alarm dialogs are asked of the HUD with the wall's quote record.
 */
#include "ChartWindows/UserWidgetMenuTextura.h"

#include "Market/UserWidBuscar.h"
#include "Scene/ActorTicker.h"
#include "Scene/MeshCotizacion.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

// The table in NativeOnInitialized gives its handlers as strings that must match the names
// registered here. A handler renamed in one place has to be renamed in the other, and the compiler
// will not notice a mismatch.
IMPLEMENT_KALV_CLASS(UUserWidgetMenuTextura)
{
	KFUNC(ButCerrar);
	KFUNC(ButGrafico);
	KFUNC(ButForo);
	KFUNC(ButTicks2D);
	KFUNC(ButConfiValor);
	KFUNC(ButComprar);
	KFUNC(ButAlarma);
	KFUNC(ButMundo);
	KFUNC(ButLinea);
	KFUNC(ButVelas);
	KFUNC(ButArea);
	KFUNC(ButHeiken);
	KFUNC(OnBut1D);
	KFUNC(OnBut5D);
	KFUNC(OnBut30D);
	KFUNC(OnBut60D);
	KFUNC(OnBut6M);
	KFUNC(OnButA);
	KFUNC(OnBut1A);
	KFUNC(OnBut2A);
	KFUNC(OnBut5A);
	KFUNC(OnButALL);
	KFUNC(ButLight);
	KFUNC(ButConfigurar);
	KFUNC(ButForo3d);
	KFUNC(ButGrafico3d);
	KFUNC(OnBut2D);
	KFUNC(OnBut15D);
	KFUNC(OnBut10A);
	KFUNC(ButTicks3D);
}

void UUserWidgetMenuTextura::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	// Taken while the wall's surface makes the menu; the field serves this one menu only.
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		Destino = J->TickerMenu;
		J->TickerMenu = nullptr;
	}
	// Button and handler names are kept apart because they do not always agree: ButTicks runs
	// ButTicks2D, and But1d runs OnBut1D.
	struct FEnlace
	{
		const TCHAR* Boton;
		const TCHAR* Funcion;
	};
	for (const FEnlace& E : {FEnlace{TEXT("ButCerrar"), TEXT("ButCerrar")}, FEnlace{TEXT("ButGrafico"), TEXT("ButGrafico")},
	         FEnlace{TEXT("ButForo"), TEXT("ButForo")}, FEnlace{TEXT("ButTicks"), TEXT("ButTicks2D")},
	         FEnlace{TEXT("ButConfiValor"), TEXT("ButConfiValor")}, FEnlace{TEXT("ButComprar"), TEXT("ButComprar")},
	         FEnlace{TEXT("ButAlarma"), TEXT("ButAlarma")}, FEnlace{TEXT("ButMundo"), TEXT("ButMundo")},
	         FEnlace{TEXT("ButLinea"), TEXT("ButLinea")}, FEnlace{TEXT("ButVelas"), TEXT("ButVelas")},
	         FEnlace{TEXT("ButArea"), TEXT("ButArea")}, FEnlace{TEXT("ButHeiken"), TEXT("ButHeiken")},
	         FEnlace{TEXT("But1d"), TEXT("OnBut1D")}, FEnlace{TEXT("But5d"), TEXT("OnBut5D")}, FEnlace{TEXT("But30d"), TEXT("OnBut30D")},
	         FEnlace{TEXT("But60d"), TEXT("OnBut60D")}, FEnlace{TEXT("But6M"), TEXT("OnBut6M")}, FEnlace{TEXT("ButA"), TEXT("OnButA")},
	         FEnlace{TEXT("But1A"), TEXT("OnBut1A")}, FEnlace{TEXT("But2A"), TEXT("OnBut2A")}, FEnlace{TEXT("But5A"), TEXT("OnBut5A")},
	         FEnlace{TEXT("ButALL"), TEXT("OnButALL")}, FEnlace{TEXT("ButLight"), TEXT("ButLight")}})
	{
		ShellUtil::EnlazaPulsado(this, E.Boton, this, E.Funcion);
	}
}

namespace
{
	// Null when there is no game instance or it has no HUD yet, so callers test the result before
	// opening a dialog.
	AHUDZendavo* HudDe(const UObject* Contexto)
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(Contexto);
		return J ? J->HUD.Get() : nullptr;
	}
}

// Writes one handler whose body is Llamada, run with P as the live wall. Llamada may hold several
// statements split by semicolons, since it is pasted inside the braces of the if; commas are fine
// only within parentheses.
#define KALV_MENU_PARED(Funcion, Llamada)                                                                                                  \
	void UUserWidgetMenuTextura::Funcion()                                                                                                 \
	{                                                                                                                                      \
		if (AActorTicker* P = Destino.Get())                                                                                               \
		{                                                                                                                                  \
			Llamada;                                                                                                                       \
		}                                                                                                                                  \
	}

// The range handlers leave closing the menu to the wall, while the chart type handlers set the
// type first and then close it here. The historic codes are 6 for 6M, 12, 24, 60 and 120 for 1A,
// 2A, 5A and 10A, but 1 for ButA and 1000 for ButALL.
KALV_MENU_PARED(ButCerrar, P->CierraMenu())
KALV_MENU_PARED(ButGrafico, P->AbrirGrafico(0))
KALV_MENU_PARED(ButConfigurar, P->AbrirGrafico(0))
KALV_MENU_PARED(ButForo, P->AbrirForo(0))
KALV_MENU_PARED(ButForo3d, P->AbrirForo(0))
KALV_MENU_PARED(ButTicks2D, P->AbrirTicks())
KALV_MENU_PARED(ButMundo, P->AbrirMundo())
KALV_MENU_PARED(ButGrafico3d, P->CierraMenu())
KALV_MENU_PARED(ButLight, P->CierraMenu())
KALV_MENU_PARED(OnBut1D, P->PonDiasIntradia(1))
KALV_MENU_PARED(OnBut2D, P->PonDiasIntradia(2))
KALV_MENU_PARED(OnBut5D, P->PonDiasIntradia(5))
KALV_MENU_PARED(OnBut15D, P->PonDiasIntradia(15))
KALV_MENU_PARED(OnBut30D, P->PonDiasIntradia(30))
KALV_MENU_PARED(OnBut60D, P->PonDiasIntradia(60))
KALV_MENU_PARED(OnBut6M, P->PonPeriodoHistorico(6))
KALV_MENU_PARED(OnButA, P->PonPeriodoHistorico(1))
KALV_MENU_PARED(OnBut1A, P->PonPeriodoHistorico(12))
KALV_MENU_PARED(OnBut2A, P->PonPeriodoHistorico(24))
KALV_MENU_PARED(OnBut5A, P->PonPeriodoHistorico(60))
KALV_MENU_PARED(OnBut10A, P->PonPeriodoHistorico(120))
KALV_MENU_PARED(OnButALL, P->PonPeriodoHistorico(1000))
KALV_MENU_PARED(ButLinea, P->PonTipoGrafico(TEXT("Linea")); P->CierraMenu())
KALV_MENU_PARED(ButVelas, P->PonTipoGrafico(TEXT("Velas")); P->CierraMenu())
KALV_MENU_PARED(ButArea, P->PonTipoGrafico(TEXT("Area")); P->CierraMenu())
KALV_MENU_PARED(ButHeiken, P->PonTipoGrafico(TEXT("Heiken Ashi")); P->CierraMenu())
KALV_MENU_PARED(ButConfiValor, UUserWidBuscar::AbreParaObjeto3D(this, nullptr, P); P->CierraMenu())

#undef KALV_MENU_PARED

void UUserWidgetMenuTextura::ButComprar()
{
	if (AActorTicker* P = Destino.Get())
	{
		P->CierraMenu();
		if (AHUDZendavo* Hud = HudDe(this))
		{
			// The dialog gets the address of the wall's own record, not a copy made here.
			Hud->AbrirDialogoComprar(&P->Monitor->Datos);
		}
	}
}

void UUserWidgetMenuTextura::ButAlarma()
{
	if (AActorTicker* P = Destino.Get())
	{
		// Opposite order to ButComprar: the dialog opens before the menu closes. The menu closes
		// even when there is no HUD to show the dialog.
		if (AHUDZendavo* Hud = HudDe(this))
		{
			Hud->AbrirDialogoAlarma(&P->Monitor->Datos);
		}
		P->CierraMenu();
	}
}

void UUserWidgetMenuTextura::ButTicks3D() {}
