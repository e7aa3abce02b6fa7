#pragma once

#include "Chart/GraficoIndicador.h"

// Stochastic oscillator, in a pane of its own: smoothed %K in Puntos, %D in Puntos2.
class FIndicadorSTO : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	// Where %K and its smoothing stood, to pick up from.
	struct FEstado
	{
		TReanuda<FExtremos> Ventanas;
		TReanuda<float> Suavizado;
	};
	// Smoothed %K in Cierre, raw %K in Apertura. With Estado it picks up after the bars from Desde
	// on changed; returns the first point written.
	static int32 Estocastico(const TArray<FBarraGrafico>& Barras, float Periodo, float Suavizado, TArray<FBarraGrafico>& Salida,
	    FEstado* Estado = nullptr, int32 Desde = INDEX_NONE);

	// Reference levels drawn across the pane.
	float NivelSuperior = 0.0f;
	float NivelInferior = 0.0f;

private:
	void Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde);

	FEstado Estado;
	TReanuda<float> Senal;
};
