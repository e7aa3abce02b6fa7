#include "ChartWindows/UserWidgetMenuGra.h"

#include "Chart/GraficoStockActor.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidgetMenuGra)
{
	KFUNC(ButCerrar);
	KFUNC(ButRestaura);
	KFUNC(ButGrafico2D);
	KFUNC(ButForo);
	KFUNC(ButForo2D);
	KFUNC(ButTicks);
	KFUNC(ButTicks2D);
	KFUNC(ButLista);
	KFUNC(ButMundo);
	KFUNC(ButCambiaValor);
	KFUNC(ButTema);
	KFUNC(OnButA);
	KFUNC(OnBut6M);
	KFUNC(OnBut1A);
	KFUNC(OnBut2A);
	KFUNC(OnBut5A);
	KFUNC(OnBut10A);
	KFUNC(OnButALL);
	KFUNC(OnBut1D);
	KFUNC(OnBut2D);
	KFUNC(OnBut5D);
	KFUNC(OnBut15D);
	KFUNC(OnBut30D);
	KFUNC(OnBut60D);
	KFUNC(ButLinea);
	KFUNC(ButVelas);
	KFUNC(ButArea);
	KFUNC(ButHeikenAshi);
}

namespace
{
	AGraficoStockActor* Del(const UUserWidgetMenuGra* Menu) { return Menu->Destino.Get(); }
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
	for (const TCHAR* Nombre : {TEXT("ButCerrar"), TEXT("ButRestaura"), TEXT("ButGrafico2D"), TEXT("ButForo"), TEXT("ButForo2D"),
	         TEXT("ButTicks"), TEXT("ButTicks2D"), TEXT("ButLista"), TEXT("ButMundo"), TEXT("ButCambiaValor"), TEXT("ButTema"),
	         TEXT("OnButA"), TEXT("OnBut6M"), TEXT("OnBut1A"), TEXT("OnBut2A"), TEXT("OnBut5A"), TEXT("OnBut10A"), TEXT("OnButALL"),
	         TEXT("OnBut1D"), TEXT("OnBut2D"), TEXT("OnBut5D"), TEXT("OnBut15D"), TEXT("OnBut30D"), TEXT("OnBut60D"), TEXT("ButLinea"),
	         TEXT("ButVelas"), TEXT("ButArea"), TEXT("ButHeikenAshi")})
	{
		ShellUtil::EnlazaBoton(this, Nombre, this, Nombre);
	}
}

#define KALV_MENU_LLAMA(Funcion, Llamada)                                                                                                  \
	void UUserWidgetMenuGra::Funcion()                                                                                                     \
	{                                                                                                                                      \
		if (AGraficoStockActor* M = Del(this))                                                                                             \
		{                                                                                                                                  \
			M->Llamada;                                                                                                                    \
		}                                                                                                                                  \
	}

KALV_MENU_LLAMA(ButCerrar, CierraVentana(0))
KALV_MENU_LLAMA(ButRestaura, Restaura())
KALV_MENU_LLAMA(ButGrafico2D, AbrirVentanaGrafico())
KALV_MENU_LLAMA(ButForo, VentanaForos(0))
KALV_MENU_LLAMA(ButForo2D, VentanaForos(1))
KALV_MENU_LLAMA(ButTicks, VentanaTicker(0))
KALV_MENU_LLAMA(ButTicks2D, VentanaTicker(1))
KALV_MENU_LLAMA(ButLista, ModoLista())
KALV_MENU_LLAMA(ButMundo, AbrirMundo())
KALV_MENU_LLAMA(ButCambiaValor, CambiaValor())
KALV_MENU_LLAMA(ButTema, AplicaTema())
KALV_MENU_LLAMA(OnButA, CargaHistorico(1))
KALV_MENU_LLAMA(OnBut6M, CargaHistorico(6))
KALV_MENU_LLAMA(OnBut1A, CargaHistorico(12))
KALV_MENU_LLAMA(OnBut2A, CargaHistorico(24))
KALV_MENU_LLAMA(OnBut5A, CargaHistorico(60))
KALV_MENU_LLAMA(OnBut10A, CargaHistorico(120))
KALV_MENU_LLAMA(OnButALL, CargaHistorico(1000))
KALV_MENU_LLAMA(OnBut1D, CargaIntradia(1))
KALV_MENU_LLAMA(OnBut2D, CargaIntradia(2))
KALV_MENU_LLAMA(OnBut5D, CargaIntradia(5))
KALV_MENU_LLAMA(OnBut15D, CargaIntradia(15))
KALV_MENU_LLAMA(OnBut30D, CargaIntradia(30))
KALV_MENU_LLAMA(OnBut60D, CargaIntradia(60))
KALV_MENU_LLAMA(ButLinea, PonTipoGrafico(TEXT("Linea")))
KALV_MENU_LLAMA(ButVelas, PonTipoGrafico(TEXT("Velas")))
KALV_MENU_LLAMA(ButArea, PonTipoGrafico(TEXT("Area")))
KALV_MENU_LLAMA(ButHeikenAshi, PonTipoGrafico(TEXT("Heiken Ashi")))

#undef KALV_MENU_LLAMA
