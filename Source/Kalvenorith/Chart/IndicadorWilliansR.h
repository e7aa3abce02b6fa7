#pragma once

#include "Chart/GraficoIndicador.h"

// Williams %R, in a pane of its own (values from -100 to 0).
class FIndicadorWilliansR : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	// With R it picks up after the bars from Desde on changed; returns the first point written.
	static int32 PorcentajeR(const TArray<FBarraGrafico>& Barras, float Periodo, TArray<FBarraGrafico>& Salida,
	    TReanuda<FExtremos>* R = nullptr, int32 Desde = INDEX_NONE);

	// Reference levels drawn across the pane.
	float NivelSuperior = 0.0f;
	float NivelInferior = 0.0f;

private:
	TReanuda<FExtremos> Ventanas;
};
