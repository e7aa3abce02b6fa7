#pragma once

#include "Chart/GraficoIndicador.h"

// Ichimoku cloud over the price chart: Kijun-sen in Puntos3, Tenkan-sen in Puntos4, Chikou span in Puntos5, Senkou spans A and B in Puntos6 and Puntos7.
class FIndicadorICHIMOKU : public FGraficoIndicador
{
public:
	void PonParametros(
	    FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2, FLineaIndicador Linea3, FLineaIndicador Linea4);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;

	// Midpoint of the highest high and the lowest low of the bars ending at each bar.
	static void PuntoMedio(const TArray<FBarraGrafico>& Serie, float Periodo, TArray<FBarraGrafico>& Salida);

	TArray<FBarraGrafico> Puntos3;
	TArray<FBarraGrafico> Puntos4;
	TArray<FBarraGrafico> Puntos5;
	TArray<FBarraGrafico> Puntos6;
	TArray<FBarraGrafico> Puntos7;

private:
	// The midpoints of the Senkou B window, kept so that its capacity serves the next calculation.
	TArray<FBarraGrafico> MedioLargo;
};
