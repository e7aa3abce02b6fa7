#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Session/BarraGrafico.h"

// The settings of one line of an indicator, as the indicator dialog edits them and the chart
// configuration saves them.
struct FLineaIndicador
{
	DECLARE_KALV_STRUCT(FLineaIndicador)

	// The line's main parameter: a period in bars, a multiplier, a step or an initial value.
	float Valor = 0.0f;
	// Second parameter; only the parabolic SAR reads it (its maximum acceleration).
	float ValorSecundario = 0.0f;
	// Price source saved with the line; every calculation uses its own fixed prices.
	int32 Calculo = 0;
	// Packed ARGB.
	uint32 Color = 0xff0000ff;
	int32 Grosor = 1;
	// 0 solid, 2 dashes, 3 dots.
	int32 Estilo = 0;
	FString Texto1;
	FString Texto2;
	FString Texto3;
	TArray<FBarraGrafico> PuntosLinea;
	// The Bollinger bands fill between the bands when their first line has it.
	bool Rellenar = true;
	uint32 RellenarColor = 0xff00ffff;
	bool Visible = true;
};
