#include "ChartWindows/UserWidGraficoInfor.h"

#include "Market/UserWidMercado.h"

IMPLEMENT_KALV_CLASS(UUserWidGraficoInfor) { KPROP(Mercado); }

void UUserWidGraficoInfor::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	Mercado = Cast<UUserWidMercado>(GetWidgetFromName(TEXT("Mercado")));
}

void UUserWidGraficoInfor::NuevoMensajeForo(FMensajeForo Mensaje) { MensajesRecibidos.Add(std::move(Mensaje)); }

void UUserWidGraficoInfor::AjustaTamano(float Ancho, float Alto)
{
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %d %d"), int32(Ancho), int32(Alto)));
}

void UUserWidGraficoInfor::ButMercados() { Llamadas.Add(TEXT("ButMercados")); }

void UUserWidGraficoInfor::ButIndicadores() { Llamadas.Add(TEXT("ButIndicadores")); }
