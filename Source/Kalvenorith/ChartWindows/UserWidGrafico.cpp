#include "ChartWindows/UserWidGrafico.h"

#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGraficoInfor.h"

IMPLEMENT_KALV_CLASS(UUserWidGrafico)
{
	KPROP(Valor);
	KPROP(GraficoInfor);
	KFUNC(ButCerrar);
}

void UUserWidGrafico::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	GraficoInfor = Cast<UUserWidGraficoInfor>(GetWidgetFromName(TEXT("GraficoInfor")));
}

void UUserWidGrafico::NativeConstruct()
{
	Super::NativeConstruct();
	// The pane asks for its quote and series once it is on screen with its value.
	Llamadas.Add(TEXT("PideCotizacion ") + Valor.ISIN);
}

void UUserWidGrafico::ActualizarCotizacion(float Ultimo, int32 Volumen, FDateTime Hora, float Maximo, float Minimo, float Venta,
    int32 VolumenVenta, float Compra, int32 VolumenCompra)
{
	Llamadas.Add(FString::Printf(TEXT("ActualizarCotizacion %.4f %d"), Ultimo, Volumen));
}

void UUserWidGrafico::ButCerrar() { Llamadas.Add(TEXT("ButCerrar")); }

void UUserWidGrafico::CargarGraficoCompartido(int32 Id) { Llamadas.Add(FString::Printf(TEXT("CargarGraficoCompartido %d"), Id)); }

void UUserWidGrafico::GuardarDefecto() { Llamadas.Add(TEXT("GuardarDefecto")); }

FString UUserWidGrafico::GuardarXml(FString Nombre, int32 Indice, int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("GuardarXml %d %d"), Indice, Modo));
	return ConfiguracionGuardada;
}
