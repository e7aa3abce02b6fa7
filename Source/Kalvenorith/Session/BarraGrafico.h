#pragma once

#include "CoreUObject/CoreUObject.h"

// One bar of a series. The chart engine and its indicators reuse the record for the points of
// their computed lines, and the event lists of a value (dividends, adjustments, recommendations)
// carry their amounts in the price fields and their date in Fecha.
struct FBarraGrafico
{
	DECLARE_KALV_STRUCT(FBarraGrafico)

	float Apertura = 0.0f;
	float Cierre = 0.0f;
	// The close of the bar before it.
	float Referencia = 0.0f;
	float Maximo = 0.0f;
	float Minimo = 0.0f;
	float HAApertura = 0.0f;
	float HACierre = 0.0f;
	float HAMaximo = 0.0f;
	float HAMinimo = 0.0f;
	// Cumulative capital-adjustment factor applied to the bar.
	float FactorAjuste = 1.0f;
	float Dato1 = 0.0f;
	float Dato2 = 0.0f;
	int64 Volumen = 0;
	// Daily bars: the day at 00:00.
	FDateTime Fecha;
	double Dato3 = 0.0;
	float Dato4 = 1.0f;
	float Dato5 = -1.0f;
	// Pixel at which the chart last drew the bar; -1 until drawn.
	int32 PixelX = -1;
	float Datos6[8] = {};
	float Dato7 = 0.0f;
	float Datos8[4] = {};
	float Datos9[4] = {};
	FString Etiqueta;
	float Dato10 = 0.0f;
	float Datos11[4] = {};
	// For a point of an indicator line, the price bar it belongs to.
	int32 IndiceBarra = -1;
	// Position on the chart's time axis, in the axis' time units.
	float PosicionX = 0.0f;
};
