#pragma once

#include "Chart/GraficoIndicador.h"

// Bollinger bands over the price chart: the middle line in Cierre, the bands in Maximo and Minimo.
class FIndicadorBOLL : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;

	// The sums the bands slide from one window to the next.
	struct FSumas
	{
		double Ancla = 0.0;
		double Suma = 0.0;
		double Cuadrados = 0.0;
		int32 NoFinitos = 0;
	};
	// Where the middle line and the bands stood, to pick up from.
	struct FEstado
	{
		TReanuda<float> Media;
		TReanuda<FSumas> Bandas;
	};

	// Middle line with both bands in each point; the multipliers are signed. With Estado it picks
	// up after the bars from Desde on changed; returns the first point written.
	static int32 BandasBollinger(const TArray<FBarraGrafico>& Serie, float Periodo, float Superior, float Inferior,
	    TArray<FBarraGrafico>& Salida, FEstado* Estado = nullptr, int32 Desde = INDEX_NONE);

private:
	FEstado Estado;
};
