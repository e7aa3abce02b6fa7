/*
 * Draws an exponential average over the price chart. Calcula and CalculaDesde share Actualiza and
 * differ in Desde: INDEX_NONE starts over, while a bar index lets the average pick up from the
 * state kept in Media.
 */
#include "Chart/IndicadorEMA.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("EMA (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorEMA, 1>(ETipoIndicador::EMA, Formato);
}

void FIndicadorEMA::PonParametros(FLineaIndicador Linea0)
{
	Indicador = ETipoIndicador::EMA;
	Lineas[0] = std::move(Linea0);
	PonNombre(Formato, 1);
}

void FIndicadorEMA::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	Actualiza(Serie, INDEX_NONE);
}

bool FIndicadorEMA::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	Actualiza(Serie, Desde);
	return true;
}

void FIndicadorEMA::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	// The average returns the first point it wrote, and positions are set from there on; earlier
	// points keep theirs.
	PonPosiciones(Puntos, MediaExponencial(Serie, Lineas[0].Valor, Puntos, &Media, Desde, Ultimo(Serie)));
}

void FIndicadorEMA::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaSobreGrafico(Ancho, Alto, Maximo, Minimo, Arriba, Tema, Izquierda, Puntos))
	{
		return;
	}
	PintaSerieSobreGrafico(Canvas, Puntos, Lineas[0]);
}
