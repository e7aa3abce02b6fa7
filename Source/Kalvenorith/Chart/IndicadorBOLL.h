#pragma once

#include "Chart/GraficoIndicador.h"

// Bollinger bands over the price chart: the middle line in Cierre, the bands in Maximo and Minimo.
class FIndicadorBOLL : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;

	// Middle line with both bands in each point; the multipliers are signed.
	static void BandasBollinger(
	    const TArray<FBarraGrafico>& Serie, float Periodo, float Superior, float Inferior, TArray<FBarraGrafico>& Salida);
};
