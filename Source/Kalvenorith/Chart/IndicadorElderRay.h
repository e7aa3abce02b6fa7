#pragma once

#include "Chart/GraficoIndicador.h"

// Elder ray, in a pane of its own: bull power in Puntos, bear power in Puntos2.
class FIndicadorElderRay : public FGraficoIndicador
{
public:
	void PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2);

	void Calcula(const TArray<FBarraGrafico>& Serie) override;
	bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) override;
	void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Arriba,
	    int32 Tema, float Izquierda, int32 Pasada) override;
	void TextoValor(UCanvas* Canvas) override;

	// Kept with the indicator; no drawing reads them.
	int32 NivelAlto = 70;
	int32 NivelBajo = 30;
	// The last average computed.
	TArray<FBarraGrafico> Puntos3;
	TArray<FBarraGrafico> Puntos4;

private:
	// False when the two averages did not pick up together, so nothing was written.
	bool Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde);

	TReanuda<float> Toro;
	TReanuda<float> Oso;
};
