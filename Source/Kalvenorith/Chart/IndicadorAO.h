#pragma once

#include "Chart/GraficoIndicador.h"

// Awesome oscillator (median price averages of 5 and 34 bars), in a pane of its own.
class FIndicadorAO : public FGraficoIndicador
{
public:
	void PonParametros();

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	// The running sums of the two averages.
	struct FSumas
	{
		float Larga = 0.0f;
		float Corta = 0.0f;
	};
	// With R it picks up after the bars from Desde on changed; returns the first point written.
	static int32 OsciladorAsombroso(
	    const TArray<FBarraGrafico>& Barras, TArray<FBarraGrafico>& Salida, TReanuda<FSumas>* R = nullptr, int32 Desde = INDEX_NONE);

	// Kept with the indicator; no drawing reads them.
	int32 NivelAlto = 70;
	int32 NivelBajo = 30;

private:
	TReanuda<FSumas> Sumas;
};
