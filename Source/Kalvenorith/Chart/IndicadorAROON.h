#pragma once

#include "Chart/GraficoIndicador.h"

// Aroon up and down, in a pane of its own.
class FIndicadorAROON : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	static void Aroon(const TArray<FBarraGrafico>& Barras, float Periodo, bool bArriba, TArray<FBarraGrafico>& Salida);
	// The same from the windows' extremes IndicesExtremos gives for a period of P bars.
	static void AroonDeExtremos(const TArray<FBarraGrafico>& Barras, int32 P, const TArray<int32>& IndiceMaximo,
	    const TArray<int32>& IndiceMinimo, bool bArriba, TArray<FBarraGrafico>& Salida);

	// Reference levels drawn across the pane.
	float NivelSuperior = 0.0f;
	float NivelInferior = 0.0f;
};
