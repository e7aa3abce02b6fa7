#pragma once

#include "Chart/GraficoIndicador.h"

// Parabolic stop and reverse, drawn as dots over the price chart.
class FIndicadorSAR : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;

	// The trend and the stop as they go from bar to bar.
	struct FTendencia
	{
		bool bSube = true;
		float Sar = 0.0f;
		float ExtremoAlto = 0.0f;
		float ExtremoBajo = 0.0f;
		float Factor = 0.0f;
		int32 Pasos = 0;
	};
	// Cierre the stop level; Maximo 0 while the trend rises, 1 while it falls. With R it picks up
	// after the bars from Desde on changed; returns the first point written.
	static int32 ParabolicoSAR(const TArray<FBarraGrafico>& Serie, float Paso, float Maximo, TArray<FBarraGrafico>& Salida,
	    TReanuda<FTendencia>* R = nullptr, int32 Desde = INDEX_NONE);
	// How many times the factor may grow by Paso while it is below Maximo.
	static int32 PasosHastaMaximo(float Paso, float Maximo);

private:
	TReanuda<FTendencia> Tendencia;
};
