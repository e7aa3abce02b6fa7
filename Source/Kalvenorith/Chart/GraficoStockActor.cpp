#include "Chart/GraficoStockActor.h"

#include "Engine/WidgetComponent.h"

IMPLEMENT_KALV_CLASS(AGraficoStockActor)
{
	KPROP(ISIN);
	KPROP(Plaza);
	KPROP(Tipo);
	KPROP(MyWidgetGra);
}

void AGraficoStockActor::ActualizaInformacion(FDatosGrafico Valor) { Llamadas.Add(TEXT("ActualizaInformacion ") + Valor.ISIN); }

void AGraficoStockActor::ActualizaMercado(FDatosGrafico Valor) { Llamadas.Add(TEXT("ActualizaMercado ") + Valor.ISIN); }

void AGraficoStockActor::PideValor(FDatosGrafico Valor) { Llamadas.Add(TEXT("PideValor ") + Valor.ISIN); }
