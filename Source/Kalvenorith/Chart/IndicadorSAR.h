#pragma once

#include "Chart/GraficoIndicador.h"

// Parabolic stop and reverse, drawn as dots over the price chart.
class FIndicadorSAR : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	void PintaPanel(TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Base) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;

	// Cierre the stop level; Maximo 0 while the trend rises, 1 while it falls.
	static void ParabolicoSAR(const TArray<FBarraGrafico>& Serie, float Paso, float Maximo, TArray<FBarraGrafico>& Salida);
	// How many times the factor may grow by Paso while it is below Maximo.
	static int32 PasosHastaMaximo(float Paso, float Maximo);

	// Depth at which PintaPanel would place its quads.
	float Profundidad = 11.31f;
	// The 3D piece PintaPanel would fill; not owned, and nothing sets it.
	FPiezaGrafico3D* Pieza3D = nullptr;
};
