#include "Market/UserWidContenido.h"

#include "ChartWindows/UserWidGrafico.h"

IMPLEMENT_KALV_CLASS(UUserWidContenido) { KPROP(GrafCanvas0); }

void UUserWidContenido::ActualizaValor(FDatosGrafico& Cotizacion)
{
	Llamadas.Add(TEXT("ActualizaValor ") + Cotizacion.ISIN);
	if (GrafCanvas0 && GrafCanvas0->Cerrado)
	{
		GrafCanvas0 = nullptr;
	}
	if (GrafCanvas0)
	{
		GrafCanvas0->RecibeCotizacion(Cotizacion);
	}
}

void UUserWidContenido::NuevoMensajeForo(FMensajeForo Mensaje)
{
	Llamadas.Add(FString::Printf(TEXT("NuevoMensajeForo %d"), Mensaje.IdMensaje));
}

void UUserWidContenido::ActualizaFavoritos() { Llamadas.Add(TEXT("ActualizaFavoritos")); }
