#include "Chart/IndicadorWilliansR.h"

namespace
{
	const TCHAR* const Formato = TEXT("WilliansR (%.0f)");
}

void FIndicadorWilliansR::PonParametros(FLineaIndicador Linea0)
{
	Indicador = ETipoIndicador::WilliansR;
	Lineas[0] = std::move(Linea0);
	EscalaMaxima = 0.0f;
	EscalaMinima = -100.0f;
	NivelSuperior = -20.0f;
	NivelInferior = -80.0f;
	PonNombre(Formato, 1);
}

void FIndicadorWilliansR::Calcula(TArray<FBarraGrafico> Serie)
{
	PonNombre(Formato, 1);
	Puntos2.Reset();
	Puntos = PorcentajeR(Serie, Lineas[0].Valor);
	PonPosiciones(Puntos);
}

TArray<FBarraGrafico> FIndicadorWilliansR::PorcentajeR(const TArray<FBarraGrafico>& Barras, float Periodo)
{
	TArray<FBarraGrafico> Salida;
	const int32 P = PeriodoEntero(Periodo);
	const int32 N = Barras.Num();
	if (P == 0 || P >= N)
	{
		return Salida;
	}
	TArray<int32> IndiceMaximo;
	TArray<int32> IndiceMinimo;
	IndicesExtremos(Barras, P, IndiceMaximo, IndiceMinimo);
	const FBarraGrafico* S = Barras.GetData();
	Salida.Reserve(N - P);
	// The window ends at the bar; the high starts from 0. A flat window leaves a gap.
	for (int32 T = P; T < N; ++T)
	{
		float Alto = 0.0f;
		if (IndiceMaximo[T] >= 0 && S[IndiceMaximo[T]].Maximo > Alto)
		{
			Alto = S[IndiceMaximo[T]].Maximo;
		}
		if (IndiceMinimo[T] < 0)
		{
			continue;
		}
		const float Bajo = S[IndiceMinimo[T]].Minimo;
		if (Alto != Bajo)
		{
			const float Valor = (Alto - S[T].Cierre) / (Alto - Bajo) * -100.0f;
			FBarraGrafico& Resultado = AnadePunto(Salida, Valor, S[T].Fecha);
			Resultado.Maximo = Valor;
			Resultado.Minimo = Valor;
		}
	}
	return Salida;
}

void FIndicadorWilliansR::PintaPanel(TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Base) {}

void FIndicadorWilliansR::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
}

void FIndicadorWilliansR::TextoValor(UCanvas* Canvas) {}
