#pragma once

#include "Chart/GraficoIndicador.h"

// Average true range, in a pane of its own.
class FIndicadorATR : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	static void MediaRangoVerdadero(const TArray<FBarraGrafico>& Barras, float Periodo, TArray<FBarraGrafico>& Salida);

	// Reference levels drawn across the pane.
	float NivelSuperior = 0.0f;
	float NivelInferior = 0.0f;
};
