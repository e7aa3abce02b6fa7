#pragma once

#include "Chart/GraficoIndicador.h"

// Average directional index, in a pane of its own: ADX in Puntos, +DI in Puntos3, -DI in Puntos4.
class FIndicadorADX : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	// The decayed sums of the movements and of the true ranges.
	struct FSumas
	{
		float Movimiento = 0.0f;
		float Rango = 0.0f;
	};
	// The seed's sum and the smoothed index.
	struct FIndice
	{
		float Suma = 0.0f;
		float Adx = 0.0f;
	};
	// With R they pick up after the bars from Desde on changed; they return the first point written.
	static int32 DireccionalMas(const TArray<FBarraGrafico>& Barras, float Periodo, TArray<FBarraGrafico>& Salida,
	    TReanuda<FSumas>* R = nullptr, int32 Desde = INDEX_NONE);
	static int32 DireccionalMenos(const TArray<FBarraGrafico>& Barras, float Periodo, TArray<FBarraGrafico>& Salida,
	    TReanuda<FSumas>* R = nullptr, int32 Desde = INDEX_NONE);

	// Kept with the indicator; no drawing reads them.
	int32 NivelAlto = 70;
	int32 NivelBajo = 30;
	// +DI.
	TArray<FBarraGrafico> Puntos3;
	// -DI.
	TArray<FBarraGrafico> Puntos4;

private:
	void Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde);

	TReanuda<FSumas> SumasMas;
	TReanuda<FSumas> SumasMenos;
	TReanuda<FIndice> Indice;
};
