#pragma once

#include "Chart/GraficoIndicador.h"

// Highest high and lowest low of the last bars, over the price chart.
class FIndicadorMaxMin : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;

private:
	void Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde);

	// The windows' extremes of every bar, kept for the next calculation.
	TArray<int32> IndiceMaximo;
	TArray<int32> IndiceMinimo;
	TReanuda<FExtremos> Ventanas;
};
