#pragma once

#include "Chart/IndicadorIndiceVolumen.h"

// Positive volume index with its signal line, in a pane of its own.
class FIndicadorIVP : public FIndicadorIndiceVolumen
{
public:
	FIndicadorIVP();

	static void VolumenPositivo(const TArray<FBarraGrafico>& Barras, float Inicial, TArray<FBarraGrafico>& Salida);
};
