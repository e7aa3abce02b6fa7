#pragma once

#include "Chart/GraficoIndicador.h"

// Aroon up and down, in a pane of its own.
class FIndicadorAROON : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	static void Aroon(const TArray<FBarraGrafico>& Barras, float Periodo, bool bArriba, TArray<FBarraGrafico>& Salida);
	// The same from the windows' extremes IndicesExtremos gives for a period of P bars, for the
	// bars from Desde on (all of them for a negative Desde); the points before stay.
	static void AroonDeExtremos(const TArray<FBarraGrafico>& Barras, int32 P, const TArray<int32>& IndiceMaximo,
	    const TArray<int32>& IndiceMinimo, bool bArriba, TArray<FBarraGrafico>& Salida, int32 Desde = INDEX_NONE);

	// Reference levels drawn across the pane.
	float NivelSuperior = 0.0f;
	float NivelInferior = 0.0f;

private:
	void Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde);

	// The windows' extremes of every bar, kept for the next calculation.
	TArray<int32> IndiceMaximo;
	TArray<int32> IndiceMinimo;
	TReanuda<FExtremos> Ventanas;
};
