#include "Chart/IndicadorMaxMin.h"

#include "Chart/TablaIndicadores.h"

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

void FIndicadorMaxMin::Calcula(const TArray<FBarraGrafico>& Serie)
{
	const int32 N = Serie.Num();
	const float Periodo = Lineas[0].Valor;
	const int32 B = Truncado(Periodo);
	Puntos.Reset();
	Puntos2.Reset();
	// A period that leaves no window gives no lines: the lines of the series before would be drawn
	// over bars they do not belong to.
	if (!(Periodo < static_cast<float>(N)) || B < 0)
	{
		return;
	}
	// Each point takes the b + 1 bars ending at its own bar.
	TArray<int32> IndiceMaximo;
	TArray<int32> IndiceMinimo;
	IndicesExtremos(Serie, B + 1, IndiceMaximo, IndiceMinimo);
	const FBarraGrafico* S = Serie.GetData();
	const float Ninguno = std::numeric_limits<float>::quiet_NaN();
	Puntos.Reserve(N - B);
	Puntos2.Reserve(N - B);
	for (int32 T = B; T < N; ++T)
	{
		const int32 Alto = IndiceMaximo[T];
		const int32 Bajo = IndiceMinimo[T];
		AnadePunto(Puntos, Alto >= 0 ? S[Alto].Maximo : Ninguno, S[T].Fecha);
		AnadePunto(Puntos2, Bajo >= 0 ? S[Bajo].Minimo : Ninguno, S[T].Fecha);
	}
	PonPosiciones(Puntos);
	CopiaPosiciones(Puntos2, Puntos);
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
