#pragma once

#include "Chart/GraficoIndicador.h"

// Momentum with its zero line, in a pane of its own.
class FIndicadorMOM : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0);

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

	// The points are differences of two closes: only where the last bar starts is kept.
	TReanuda<bool> Diferencias;
};
