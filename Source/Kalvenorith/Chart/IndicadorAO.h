#pragma once

#include "Chart/GraficoIndicador.h"

// Awesome oscillator (median price averages of 5 and 34 bars), in a pane of its own.
class FIndicadorAO : public FGraficoIndicador
{
public:
	void PonParametros();

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	static void OsciladorAsombroso(const TArray<FBarraGrafico>& Barras, TArray<FBarraGrafico>& Salida);

	// Kept with the indicator; no drawing reads them.
	int32 NivelAlto = 70;
	int32 NivelBajo = 30;
};
