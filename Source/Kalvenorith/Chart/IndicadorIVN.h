#pragma once

#include "Chart/IndicadorIndiceVolumen.h"

// Negative volume index with its signal line, in a pane of its own.
class FIndicadorIVN : public FIndicadorIndiceVolumen
{
public:
	FIndicadorIVN();

	static void VolumenNegativo(const TArray<FBarraGrafico>& Barras, float Inicial, TArray<FBarraGrafico>& Salida);
};
