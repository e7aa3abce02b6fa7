/*
 * Declares the moving average indicator, whose full and partial calculations share one private
 * routine and one saved state.
 */
#pragma once

#include "Chart/GraficoIndicador.h"

// Simple moving average of the closes, over the price chart.
class FIndicadorSMA : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;

private:
	void Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde);

	// State of the average, kept between calculations so that a partial one can pick up from it.
	TReanuda<float> Media;
};
