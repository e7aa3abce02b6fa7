#pragma once

#include "Chart/GraficoIndicador.h"

// Parabolic stop and reverse, drawn as dots over the price chart.
class FIndicadorSAR : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;

	// Cierre the stop level; Maximo 0 while the trend rises, 1 while it falls.
	static void ParabolicoSAR(const TArray<FBarraGrafico>& Serie, float Paso, float Maximo, TArray<FBarraGrafico>& Salida);
	// How many times the factor may grow by Paso while it is below Maximo.
	static int32 PasosHastaMaximo(float Paso, float Maximo);
};
