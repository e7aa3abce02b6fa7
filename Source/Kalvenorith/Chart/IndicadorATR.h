#pragma once

#include "Chart/GraficoIndicador.h"

// Average true range, in a pane of its own.
class FIndicadorATR : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	// The seed's sum and the smoothed average.
	struct FMedia
	{
		float Suma = 0.0f;
		float Media = 0.0f;
	};
	// With R it picks up after the bars from Desde on changed; returns the first point written.
	static int32 MediaRangoVerdadero(const TArray<FBarraGrafico>& Barras, float Periodo, TArray<FBarraGrafico>& Salida,
	    TReanuda<FMedia>* R = nullptr, int32 Desde = INDEX_NONE);

	// Reference levels drawn across the pane.
	float NivelSuperior = 0.0f;
	float NivelInferior = 0.0f;

private:
	TReanuda<FMedia> Media;
};
