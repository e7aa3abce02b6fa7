#pragma once

#include "Chart/GraficoIndicador.h"

// Money flow index, in a pane of its own; the typical prices stay in Puntos2.
class FIndicadorMFI : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	// Reference levels drawn across the pane.
	float NivelSuperior = 0.0f;
	float NivelInferior = 0.0f;

private:
	void Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde);
};
