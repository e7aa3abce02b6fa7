#pragma once

#include "Chart/GraficoIndicador.h"

// Average directional index, in a pane of its own: ADX in Puntos, +DI in Puntos3, -DI in Puntos4.
class FIndicadorADX : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	static void DireccionalMas(const TArray<FBarraGrafico>& Barras, float Periodo, TArray<FBarraGrafico>& Salida);
	static void DireccionalMenos(const TArray<FBarraGrafico>& Barras, float Periodo, TArray<FBarraGrafico>& Salida);

	// Kept with the indicator; no drawing reads them.
	int32 NivelAlto = 70;
	int32 NivelBajo = 30;
	// +DI.
	TArray<FBarraGrafico> Puntos3;
	// -DI.
	TArray<FBarraGrafico> Puntos4;
};
