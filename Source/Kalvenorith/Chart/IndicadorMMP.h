#pragma once

#include "Chart/GraficoIndicador.h"

// Linearly weighted moving average of the closes, over the price chart.
class FIndicadorMMP : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;

	// Weights 1 (oldest) to p (newest) over the p closes before each point.
	static void MediaPonderada(const TArray<FBarraGrafico>& Serie, float Periodo, TArray<FBarraGrafico>& Salida);
};
