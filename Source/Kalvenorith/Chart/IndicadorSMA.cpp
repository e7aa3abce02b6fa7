/*
 * Averages the closes over a period and draws the result as one line over the price chart. Calcula
 * and CalculaDesde differ only in the bar they hand to Actualiza, where INDEX_NONE asks for the
 * whole series.
 */
#include "Chart/IndicadorSMA.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("SMA (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorSMA, 1>(ETipoIndicador::SMA, Formato);
}

void FIndicadorSMA::PonParametros(FLineaIndicador Linea0)
{
	Indicador = ETipoIndicador::SMA;
	Lineas[0] = std::move(Linea0);
	PonNombre(Formato, 1);
}

void FIndicadorSMA::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	Actualiza(Serie, INDEX_NONE);
}

bool FIndicadorSMA::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	Actualiza(Serie, Desde);
	return true;
}

void FIndicadorSMA::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	// Media carries the state of the average between calls, and MediaSimple's result tells
	// PonPosiciones where to start.
	PonPosiciones(Puntos, MediaSimple(Serie, Lineas[0].Valor, Puntos, &Media, Desde, Ultimo(Serie)));
}

void FIndicadorSMA::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaSobreGrafico(Ancho, Alto, Maximo, Minimo, Arriba, Tema, Izquierda, Puntos))
	{
		return;
	}
	PintaSerieSobreGrafico(Canvas, Puntos, Lineas[0]);
}
