#pragma once

#include "Chart/GraficoIndicador.h"

#include <vector>

// Ichimoku cloud over the price chart: Kijun-sen in Puntos3, Tenkan-sen in Puntos4, Chikou span in Puntos5, Senkou spans A and B in Puntos6 and Puntos7.
class FIndicadorICHIMOKU : public FGraficoIndicador
{
public:
	void PonParametros(
	    FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2, FLineaIndicador Linea3, FLineaIndicador Linea4);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;

	// Midpoint of the highest high and the lowest low of the bars ending at each bar. With R it
	// picks up after the bars from Desde on changed; returns the first point written.
	static int32 PuntoMedio(const TArray<FBarraGrafico>& Serie, float Periodo, TArray<FBarraGrafico>& Salida,
	    TReanuda<FExtremos>* R = nullptr, int32 Desde = INDEX_NONE);

	TArray<FBarraGrafico> Puntos3;
	TArray<FBarraGrafico> Puntos4;
	TArray<FBarraGrafico> Puntos5;
	TArray<FBarraGrafico> Puntos6;
	TArray<FBarraGrafico> Puntos7;

private:
	void Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde);

	// The midpoints of the Senkou B window, kept for the next calculation.
	TArray<FBarraGrafico> MedioLargo;
	TReanuda<FExtremos> Kijun;
	TReanuda<FExtremos> Tenkan;
	TReanuda<FExtremos> Largo;
	// The first Kijun point that has a Senkou A point; INDEX_NONE until a late pick-up needs it.
	int32 PrimeraSpanA = INDEX_NONE;
	// The dates of the midpoints about to be written again, to tell which spans' dates move.
	std::vector<FDateTime> FechasKijun;
	std::vector<FDateTime> FechasLargo;
};
