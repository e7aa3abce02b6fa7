#pragma once

#include "Engine/Actor.h"
#include "Session/DatosGrafico.h"

class UWidgetComponent;

// The 3D chart monitor of a level.
class AGraficoStockActor : public AActor
{
	DECLARE_KALV_CLASS(AGraficoStockActor, AActor)

public:
	FString ISIN;
	FString Plaza;
	// 1 a chart widget, 3 a market list, 9 a 3D candle chart, 11 a linked quote screen.
	int32 Tipo = 0;
	TObjectPtr<UWidgetComponent> MyWidgetGra;
	TArray<FString> Llamadas;

	void ActualizaInformacion(FDatosGrafico Valor);
	void ActualizaMercado(FDatosGrafico Valor);
	void PideValor(FDatosGrafico Valor);
};
