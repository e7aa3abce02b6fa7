#pragma once

#include "Chart/GraficoIndicador.h"

// Stochastic oscillator, in a pane of its own: smoothed %K in Puntos, %D in Puntos2.
class FIndicadorSTO : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	// Smoothed %K in Cierre, raw %K in Apertura.
	static void Estocastico(const TArray<FBarraGrafico>& Barras, float Periodo, float Suavizado, TArray<FBarraGrafico>& Salida);

	// Reference levels drawn across the pane.
	float NivelSuperior = 0.0f;
	float NivelInferior = 0.0f;
};
