#pragma once

#include "Chart/GraficoIndicador.h"

// A volume index (IVN or IVP) with its signal line, in a pane of its own: the two differ only in
// the index they compute, their kind and their name.
class FIndicadorIndiceVolumen : public FGraficoIndicador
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
	TArray<FBarraGrafico> Puntos3;
	TArray<FBarraGrafico> Puntos4;

protected:
	// Formato names the indicator from its initial value; bSube follows the closes on the bars whose
	// volume rises, otherwise on those whose volume falls (IndiceVolumen).
	FIndicadorIndiceVolumen(int32 Tipo, const TCHAR* Formato, bool bSube);

private:
	void Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde);

	int32 TipoIndice;
	const TCHAR* FormatoNombre;
	bool bSigueSubidas;
	TReanuda<float> Indice;
	TReanuda<float> Senal;
};
