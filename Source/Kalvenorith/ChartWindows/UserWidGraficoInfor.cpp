#include "ChartWindows/UserWidGraficoInfor.h"

#include "Market/UserWidMercado.h"

IMPLEMENT_KALV_CLASS(UUserWidGraficoInfor) { KPROP(Mercado); }

void UUserWidGraficoInfor::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	Mercado = Cast<UUserWidMercado>(GetWidgetFromName(TEXT("Mercado")));
}

void UUserWidGraficoInfor::NuevoMensajeForo(FMensajeForo Mensaje) { MensajesRecibidos.Add(std::move(Mensaje)); }
