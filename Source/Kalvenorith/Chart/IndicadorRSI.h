#pragma once

#include "Chart/GraficoIndicador.h"

// Relative strength index, in a pane of its own.
class FIndicadorRSI : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	// The smoothed gains and losses.
	struct FMedias
	{
		float Ganancia = 0.0f;
		float Perdida = 0.0f;
	};
	static int32 FuerzaRelativa(const TArray<FBarraGrafico>& Barras, float Periodo, TArray<FBarraGrafico>& Salida,
	    TReanuda<FMedias>* R = nullptr, int32 Desde = INDEX_NONE);

	// Reference levels drawn across the pane.
	float NivelSuperior = 0.0f;
	float NivelInferior = 0.0f;

private:
	TReanuda<FMedias> Medias;
};
