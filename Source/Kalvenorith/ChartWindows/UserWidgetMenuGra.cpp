/*
 * Passes the presses of this menu on to the stock chart actor that opened it. The actor is taken
 * from the game instance once, at initialization, and Destino is tested for null on each press.
 * Plain actions are generated by the KALV_MENU_GRA macro, while buying, alarms, favourites and the
 * theme switch are written out after it because they need the HUD, the game instance or several
 * steps. Actions other than the ranges also call Quita to take the menu away.
 */
#include "ChartWindows/UserWidgetMenuGra.h"

#include "Chart/GraficoStockActor.h"
#include "Market/UserWidBuscar.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidgetMenuGra)
{
	KFUNC(ButConfigurar);
	KFUNC(ButGrafico);
	KFUNC(ButGrafico2D);
	KFUNC(ButGrafico3d);
	KFUNC(ButGraficoTextura);
	KFUNC(ButForo3d);
	KFUNC(ButForo);
	KFUNC(ButTicks3D);
	KFUNC(ButTicks2D);
	KFUNC(ButConfiValor);
	KFUNC(ButComprar);
	KFUNC(ButAlarma);
	KFUNC(ButFavorito);
	KFUNC(ButMundo);
	KFUNC(ButLinea);
	KFUNC(ButVelas);
	KFUNC(ButArea);
	KFUNC(ButHeiken);
	KFUNC(ButLight);
	KFUNC(ButCerrar);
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
	KFUNC(OnBut2D);
	KFUNC(OnBut15D);
	KFUNC(OnBut10A);
}

void UUserWidgetMenuGra::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	// Taken here, inside CreateWidget: a menu on the monitor's surface is first shown only when
	// drawn, after its opener has cleared the field. Clearing it means no later menu can pick up
	// an opener left behind.
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		Destino = J->GraficoStockMenu;
		J->GraficoStockMenu = nullptr;
	}
	struct FEnlace
	{
		const TCHAR* Boton;
		const TCHAR* Funcion;
	};
	// The pairs are spelled out because some children and handlers have different names: ButConfi
	// runs ButConfigurar, ButTicks runs ButTicks2D and But1d runs OnBut1D.
	for (const FEnlace& E : {FEnlace{TEXT("ButConfi"), TEXT("ButConfigurar")}, FEnlace{TEXT("ButGrafico"), TEXT("ButGrafico")},
	         FEnlace{TEXT("ButGrafico2D"), TEXT("ButGrafico2D")}, FEnlace{TEXT("ButGrafico3d"), TEXT("ButGrafico3d")},
	         FEnlace{TEXT("ButGraficoTextura"), TEXT("ButGraficoTextura")}, FEnlace{TEXT("ButForo3d"), TEXT("ButForo3d")},
	         FEnlace{TEXT("ButForo"), TEXT("ButForo")}, FEnlace{TEXT("ButTicks3D"), TEXT("ButTicks3D")},
	         FEnlace{TEXT("ButTicks"), TEXT("ButTicks2D")}, FEnlace{TEXT("ButConfiValor"), TEXT("ButConfiValor")},
	         FEnlace{TEXT("ButComprar"), TEXT("ButComprar")}, FEnlace{TEXT("ButAlarma"), TEXT("ButAlarma")},
	         FEnlace{TEXT("ButFavorito"), TEXT("ButFavorito")}, FEnlace{TEXT("ButMundo"), TEXT("ButMundo")},
	         FEnlace{TEXT("ButLinea"), TEXT("ButLinea")}, FEnlace{TEXT("ButVelas"), TEXT("ButVelas")},
	         FEnlace{TEXT("ButArea"), TEXT("ButArea")}, FEnlace{TEXT("ButHeiken"), TEXT("ButHeiken")},
	         FEnlace{TEXT("ButLight"), TEXT("ButLight")}, FEnlace{TEXT("ButCerrar"), TEXT("ButCerrar")},
	         FEnlace{TEXT("But1d"), TEXT("OnBut1D")}, FEnlace{TEXT("But5d"), TEXT("OnBut5D")}, FEnlace{TEXT("But30d"), TEXT("OnBut30D")},
	         FEnlace{TEXT("But60d"), TEXT("OnBut60D")}, FEnlace{TEXT("But6M"), TEXT("OnBut6M")}, FEnlace{TEXT("ButA"), TEXT("OnButA")},
	         FEnlace{TEXT("But1A"), TEXT("OnBut1A")}, FEnlace{TEXT("But2A"), TEXT("OnBut2A")}, FEnlace{TEXT("But5A"), TEXT("OnBut5A")},
	         FEnlace{TEXT("ButALL"), TEXT("OnButALL")}})
	{
		ShellUtil::EnlazaPulsado(this, E.Boton, this, E.Funcion);
	}
	const AGraficoStockActor* A = Destino.Get();
	// With FormatoDark at 0 the text is Dark; any other value, or no actor, gives Light. It is
	// chosen once, from the value at opening.
	ShellUtil::PonTexto(this, TEXT("TextLight"), A && A->Motor.FormatoDark == 0 ? TEXT("Dark") : TEXT("Light"));
}

// A menu with any other EnPantalla value is not in the viewport and stays with whatever shows it.
void UUserWidgetMenuGra::Quita()
{
	if (EnPantalla == 1)
	{
		RemoveFromParent();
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

// An action on the actor, then the menu off the viewport; a range leaves it there, as the actor's
// loads close the work window themselves.
#define KALV_MENU_GRA(Funcion, Llamada, bQuita)                                                                                            \
	void UUserWidgetMenuGra::Funcion()                                                                                                     \
	{                                                                                                                                      \
		if (AGraficoStockActor* A = Destino.Get())                                                                                         \
		{                                                                                                                                  \
			Llamada;                                                                                                                       \
		}                                                                                                                                  \
		if (bQuita)                                                                                                                        \
		{                                                                                                                                  \
			Quita();                                                                                                                       \
		}                                                                                                                                  \
	}

// The second argument is pasted inside the test on A, so it can hold several statements split by
// semicolons, run in the order written; a comma outside parentheses would end it. With no actor
// they are all skipped, but Quita still runs where the last argument is true. Among the ranges,
// CargaIntradia gets the number in the handler's name, 5 for OnBut5D, while a number before a
// final A is multiplied by 12: OnBut2A passes 24 to CargaHistorico and OnBut10A passes 120.
KALV_MENU_GRA(ButConfigurar, A->AbrirVentanaGrafico(), true)
KALV_MENU_GRA(ButGrafico, A->AbrirVentanaGrafico(), true)
KALV_MENU_GRA(ButGrafico2D, A->Restaura(), true)
KALV_MENU_GRA(ButGrafico3d, A->CambiaValor(), true)
KALV_MENU_GRA(ButGraficoTextura, A->CierraVentana(0); A->ModoLista(), true)
KALV_MENU_GRA(ButForo3d, A->CierraVentana(0); A->VentanaForos(0), true)
KALV_MENU_GRA(ButForo, A->VentanaForos(1), true)
KALV_MENU_GRA(ButTicks3D, A->VentanaTicker(0), true)
KALV_MENU_GRA(ButTicks2D, A->VentanaTicker(1), true)
KALV_MENU_GRA(ButConfiValor, UUserWidBuscar::AbreParaObjeto3D(this, A, nullptr); A->CierraVentana(0), true)
KALV_MENU_GRA(ButMundo, A->AbrirMundo(), true)
KALV_MENU_GRA(ButLinea, A->PonTipoGrafico(TEXT("Linea")); A->CierraVentana(0), true)
KALV_MENU_GRA(ButVelas, A->PonTipoGrafico(TEXT("Velas")); A->CierraVentana(0), true)
KALV_MENU_GRA(ButArea, A->PonTipoGrafico(TEXT("Area")); A->CierraVentana(0), true)
KALV_MENU_GRA(ButHeiken, A->PonTipoGrafico(TEXT("Heiken Ashi")); A->CierraVentana(0), true)
KALV_MENU_GRA(ButCerrar, A->CierraVentana(0), true)
KALV_MENU_GRA(OnBut1D, A->CargaIntradia(1), false)
KALV_MENU_GRA(OnBut2D, A->CargaIntradia(2), false)
KALV_MENU_GRA(OnBut5D, A->CargaIntradia(5), false)
KALV_MENU_GRA(OnBut15D, A->CargaIntradia(15), false)
KALV_MENU_GRA(OnBut30D, A->CargaIntradia(30), false)
KALV_MENU_GRA(OnBut60D, A->CargaIntradia(60), false)
KALV_MENU_GRA(OnBut6M, A->CargaHistorico(6), false)
KALV_MENU_GRA(OnButA, A->CargaHistorico(1), false)
KALV_MENU_GRA(OnBut1A, A->CargaHistorico(12), false)
KALV_MENU_GRA(OnBut2A, A->CargaHistorico(24), false)
KALV_MENU_GRA(OnBut5A, A->CargaHistorico(60), false)
KALV_MENU_GRA(OnBut10A, A->CargaHistorico(120), false)
KALV_MENU_GRA(OnButALL, A->CargaHistorico(1000), false)

#undef KALV_MENU_GRA

void UUserWidgetMenuGra::ButComprar()
{
	if (AGraficoStockActor* A = Destino.Get())
	{
		// The work window and the menu go before the dialog opens, the reverse of ButAlarma.
		// Without a HUD they are closed all the same and no dialog appears.
		A->CierraVentana(0);
		Quita();
		if (AHUDZendavo* Hud = HudDe(this))
		{
			// A local copy whose address is passed on; it ends with this block, so the pointer is
			// good only during the call.
			const FDatosGrafico Valor = A->Dibujado();
			Hud->AbrirDialogoComprar(&Valor);
		}
		// Quita has already run on this path; the call below serves the case with no actor.
		return;
	}
	Quita();
}

void UUserWidgetMenuGra::ButAlarma()
{
	if (AGraficoStockActor* A = Destino.Get())
	{
		if (AHUDZendavo* Hud = HudDe(this))
		{
			// Taken while the work window is still open, and valid only until AbrirDialogoAlarma
			// returns.
			const FDatosGrafico Valor = A->Dibujado();
			Hud->AbrirDialogoAlarma(&Valor);
		}
		// Outside the HUD test, so the window closes even if no dialog could be opened.
		A->CierraVentana(0);
	}
	Quita();
}

void UUserWidgetMenuGra::ButFavorito()
{
	AGraficoStockActor* A = Destino.Get();
	// J is null when there is no actor, so this one test guards both pointers. If either is
	// missing, no favourite is added and the work window is left alone, but the menu is still
	// taken away.
	if (UZendavoGameInstance* J = A ? ShellUtil::GetJuego(this) : nullptr)
	{
		J->AnadirFavorito(A->Dibujado().ISIN, A->Dibujado().Plaza);
		A->CierraVentana(0);
	}
	Quita();
}

void UUserWidgetMenuGra::ButLight()
{
	if (AGraficoStockActor* A = Destino.Get())
	{
		// Flips between two values: 0 becomes 1, and anything else becomes 0.
		A->Motor.FormatoDark = A->Motor.FormatoDark == 0 ? 1 : 0;
		// AplicaTema takes no argument, so the field has to be changed before it is called; the
		// redraw follows so that the chart is drawn with the new theme.
		A->AplicaTema();
		A->Motor.Redibuja(0, 0);
		A->CierraVentana(0);
	}
	Quita();
}
