#pragma once

#include "Chart/GraficoIndicador.h"

// Linearly weighted moving average of the closes, over the price chart.
class FIndicadorMMP : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;

	// The plain and the weighted sums slid from one window to the next.
	struct FSumas
	{
		double Suma = 0.0;
		double Ponderada = 0.0;
		int32 NoFinitos = 0;
	};
	// Weights 1 (oldest) to p (newest) over the p closes before each point. With R it picks up
	// after the bars from Desde on changed; returns the first point written.
	static int32 MediaPonderada(const TArray<FBarraGrafico>& Serie, float Periodo, TArray<FBarraGrafico>& Salida,
	    TReanuda<FSumas>* R = nullptr, int32 Desde = INDEX_NONE);

private:
	TReanuda<FSumas> Sumas;
};
