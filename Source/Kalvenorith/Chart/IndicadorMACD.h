#pragma once

#include "Chart/GraficoIndicador.h"

// MACD line in Puntos and its signal line in Puntos2, in a pane of its own.
class FIndicadorMACD : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2, FLineaIndicador Linea3);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	// Kept with the indicator; no drawing reads them.
	int32 NivelAlto = 70;
	int32 NivelBajo = 30;
	TArray<FBarraGrafico> Puntos3;
	TArray<FBarraGrafico> Puntos4;

private:
	void Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde);

	TReanuda<float> Corta;
	TReanuda<float> Larga;
	TReanuda<float> Senal;
};
