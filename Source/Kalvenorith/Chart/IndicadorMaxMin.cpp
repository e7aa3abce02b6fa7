/*
 * Draws the highest high and the lowest low of a sliding window as two lines over the price chart.
 * Full and partial calculations both end in Actualiza, which keeps the bar index of each window's
 * extremes, turns those indices into points and then gives both lines their positions. Painting
 * only reads the finished points.
 */
#include "Chart/IndicadorMaxMin.h"

#include "Chart/TablaIndicadores.h"

#include <algorithm>
#include <limits>

namespace
{
	const TCHAR* const Formato = TEXT("MaxMin (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorMaxMin, 2>(ETipoIndicador::MaxMin, Formato);
}

void FIndicadorMaxMin::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1)
{
	Indicador = ETipoIndicador::MaxMin;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	PonNombre(Formato, 1);
}

void FIndicadorMaxMin::Calcula(const TArray<FBarraGrafico>& Serie) { Actualiza(Serie, INDEX_NONE); }

bool FIndicadorMaxMin::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	Actualiza(Serie, Desde);
	return true;
}

void FIndicadorMaxMin::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	const int32 N = Serie.Num();
	const float Periodo = Lineas[0].Valor;
	const int32 B = Truncado(Periodo);
	// A period that leaves no window gives no lines: the lines of the series before would be drawn
	// over bars they do not belong to.
	if (!(Periodo < static_cast<float>(N)) || B < 0)
	{
		Puntos.Reset();
		Puntos2.Reset();
		IndiceMaximo.Reset();
		IndiceMinimo.Reset();
		// The index arrays are now empty, so the state that goes with them must not be picked up
		// from.
		Ventanas.Entrada = INDEX_NONE;
		return;
	}
	// Each point takes the b + 1 bars ending at its own bar; point i belongs to bar b + i.
	const int32 Primera = IndicesExtremos(Serie, B + 1, IndiceMaximo, IndiceMinimo, &Ventanas, Desde, Ultimo(Serie));
	// The rewrite starts no earlier than bar B, which owns point 0, and no later than the points
	// both lines already hold, so the cuts below never lengthen an array. With B = 3 and 5 points
	// in each line, a Primera of 10 becomes 8.
	const int32 Inicio = std::clamp(Primera, B, B + std::min(Puntos.Num(), Puntos2.Num()));
	Puntos.SetNum(Inicio - B);
	Puntos2.SetNum(Inicio - B);
	const FBarraGrafico* S = Serie.GetData();
	const float Ninguno = std::numeric_limits<float>::quiet_NaN();
	FGraficoIndicador::Reserva(Puntos, N - B);
	FGraficoIndicador::Reserva(Puntos2, N - B);
	for (int32 T = Inicio; T < N; ++T)
	{
		const int32 Alto = IndiceMaximo[T];
		const int32 Bajo = IndiceMinimo[T];
		// A negative index means the window has no extreme. Its point is still added, as NaN,
		// because skipping it would shift every later point off its bar.
		AnadePunto(Puntos, Alto >= 0 ? S[Alto].Maximo : Ninguno, S[T].Fecha);
		AnadePunto(Puntos2, Bajo >= 0 ? S[Bajo].Minimo : Ninguno, S[T].Fecha);
	}
	PonPosiciones(Puntos, Inicio - B);
	CopiaPosiciones(Puntos2, Puntos, Inicio - B);
}

void FIndicadorMaxMin::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaSobreGrafico(Ancho, Alto, Maximo, Minimo, Arriba, Tema, Izquierda, Puntos))
	{
		return;
	}
	PintaSerieSobreGrafico(Canvas, Puntos, Lineas[0]);
	PintaSerieSobreGrafico(Canvas, Puntos2, Lineas[1]);
}
