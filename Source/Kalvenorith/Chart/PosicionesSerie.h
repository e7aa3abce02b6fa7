#pragma once

#include "Chart/CalendarioMercado.h"
#include "Session/BarraGrafico.h"

struct FDatosGrafico;

// The trading-time steps between consecutive bars of one input series on a chart's time axis,
// measured once and read by every indicator of the chart, so that the calendar is consulted once
// per bar rather than once per output point of every indicator.
//
// A step depends on nothing but the two dates and the record's calendar settings, so a point
// whose date and whose predecessor's date are two consecutive bars of the measured series reads
// that step; any other pair of points is counted, with the market classified once.
class FPosicionesSerie
{
public:
	// Classifies Datos's market and takes its axis settings; without Datos every step is 0.
	void Resuelve(const FDatosGrafico* Datos);
	// Resuelve, then the steps between consecutive bars of Serie.
	void Mide(const TArray<FBarraGrafico>& Serie, const FDatosGrafico* Datos);
	// True when the steps were taken with the settings Datos holds now.
	bool Vale(const FDatosGrafico* Datos) const;

	// What the axis advances from one date to the next: trading days in historic views, trading
	// seconds of the axis session intraday.
	float Paso(const FDateTime& Anterior, const FDateTime& Fecha) const;
	// Gives every point of a series from Desde on its position, the first 0, each from the point
	// before it; the points before Desde keep theirs.
	void PonPosiciones(TArray<FBarraGrafico>& Puntos, int32 Desde = 0) const;
	// Mide after the bars from Desde on changed or were added, those before it as measured last
	// time with the same settings: only their steps are measured again.
	void MideDesde(const TArray<FBarraGrafico>& Serie, const FDatosGrafico* Datos, int32 Desde);

private:
	const FDatosGrafico* Datos = nullptr;
	int32 Historico = 0;
	int32 Periodo = 1;
	FString Plaza;
	MarketCalendar::Market Mercado = MarketCalendar::Market::Other;
	FCalendarioMercado::ECalendario Calendario = FCalendarioMercado::ECalendario::Europeo;
	FDateTime Apertura;
	FDateTime Cierre;
	// The dates of the measured bars, and the step into each of them (0 for the first).
	TArray<FDateTime> Fechas;
	TArray<float> Pasos;
};
