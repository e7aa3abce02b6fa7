/*
 * Computes a volume index into Puntos and its exponential average into Puntos2, in the volume
 * direction fixed at construction. Full calculations and late pick-ups share one routine, where
 * INDEX_NONE asks for everything again. Parameters must be set first, since the initial value and
 * the signal period are read from Lineas.
 */
#include "Chart/IndicadorIndiceVolumen.h"

FIndicadorIndiceVolumen::FIndicadorIndiceVolumen(int32 InTipo, const TCHAR* InFormato, bool bSube)
    : TipoIndice(InTipo), FormatoNombre(InFormato), bSigueSubidas(bSube)
{
}

void FIndicadorIndiceVolumen::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2)
{
	Indicador = TipoIndice;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	Lineas[2] = std::move(Linea2);
	PonNombre(FormatoNombre, 1);
}

void FIndicadorIndiceVolumen::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(FormatoNombre, 1);
	Actualiza(Serie, INDEX_NONE);
}

bool FIndicadorIndiceVolumen::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	Actualiza(Serie, Desde);
	return true;
}

void FIndicadorIndiceVolumen::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	const int32 Primera = IndiceVolumen(Serie, Lineas[0].Valor, bSigueSubidas, Puntos, &Indice, Desde, Ultimo(Serie));
	PonPosiciones(Puntos, Primera);
	// The average reads index points, so it runs second and picks up at the first one rewritten;
	// Puntos needs its positions before they are copied across.
	CopiaPosiciones(Puntos2, Puntos, MediaExponencial(Puntos, Lineas[1].Valor, Puntos2, &Senal, Primera, CorteTras(Indice)));
}

void FIndicadorIndiceVolumen::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo,
    float Minimo, float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	PintaIndiceVolumen(Canvas, Ancho, Alto, Arriba, Tema, Izquierda, Pasada);
}

void FIndicadorIndiceVolumen::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(FormatoNombre, static_cast<double>(Lineas[0].Valor)) +
	             FString::Printf(TEXT(" %.2f"), static_cast<double>(ValorActual())));
}
