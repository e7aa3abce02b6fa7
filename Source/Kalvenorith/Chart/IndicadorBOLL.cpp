#include "Chart/IndicadorBOLL.h"

#include "Chart/TablaIndicadores.h"

#include <cmath>

namespace
{
	const TCHAR* const Formato = TEXT("BOLL (%.0f,%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorBOLL, 3>(ETipoIndicador::BOLL, Formato);
}

void FIndicadorBOLL::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2)
{
	Indicador = ETipoIndicador::BOLL;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	Lineas[2] = std::move(Linea2);
	PonNombre(Formato, 2);
}

void FIndicadorBOLL::Calcula(const TArray<FBarraGrafico>& Serie)
{
	BandasBollinger(Serie, Lineas[0].Valor, Lineas[1].Valor, Lineas[2].Valor, Puntos);
	PonPosiciones(Puntos);
	Barras = Serie;
}

void FIndicadorBOLL::BandasBollinger(
    const TArray<FBarraGrafico>& Serie, float Periodo, float Superior, float Inferior, TArray<FBarraGrafico>& Salida)
{
	const int32 Q = PeriodoEntero(Periodo);
	if (Q == 0)
	{
		Salida.Reset();
		return;
	}
	const float K1 = static_cast<float>(Truncado(Superior));
	const float K2 = static_cast<float>(Truncado(Inferior));
	// The middle line is the simple average of the q closes before each bar, one bar late like the
	// simple average itself, and the bands use the same window.
	MediaSimple(Serie, static_cast<float>(Q), Salida);
	const FBarraGrafico* S = Serie.GetData();
	// The squared deviations come from sums of the closes and of their squares, taken from an anchor
	// near the window's mean and slid from one window to the next; they are formed afresh every q
	// windows, and a window that holds a non-finite close is summed on its own.
	double Ancla = 0.0;
	double Suma = 0.0;
	double Cuadrados = 0.0;
	int32 NoFinitos = 0;
	for (int32 M = 0; M < Salida.Num(); ++M)
	{
		if (M % Q == 0)
		{
			Suma = 0.0;
			NoFinitos = 0;
			for (int32 J = M; J < M + Q; ++J)
			{
				if (std::isfinite(S[J].Cierre))
				{
					Suma += S[J].Cierre;
				}
				else
				{
					++NoFinitos;
				}
			}
			Ancla = NoFinitos < Q ? Suma / (Q - NoFinitos) : 0.0;
			Suma = 0.0;
			Cuadrados = 0.0;
			for (int32 J = M; J < M + Q; ++J)
			{
				if (std::isfinite(S[J].Cierre))
				{
					const double D = S[J].Cierre - Ancla;
					Suma += D;
					Cuadrados += D * D;
				}
			}
		}
		else
		{
			const float Sale = S[M - 1].Cierre;
			if (std::isfinite(Sale))
			{
				const double D = Sale - Ancla;
				Suma -= D;
				Cuadrados -= D * D;
			}
			else
			{
				--NoFinitos;
			}
			const float Entra = S[M + Q - 1].Cierre;
			if (std::isfinite(Entra))
			{
				const double D = Entra - Ancla;
				Suma += D;
				Cuadrados += D * D;
			}
			else
			{
				++NoFinitos;
			}
		}
		float Desvios;
		if (NoFinitos == 0)
		{
			const double Exacta = Cuadrados - Suma * Suma / Q;
			Desvios = static_cast<float>(Exacta > 0.0 ? Exacta : 0.0);
		}
		else
		{
			float Total = 0.0f;
			for (int32 J = M; J < M + Q; ++J)
			{
				Total += S[J].Cierre;
			}
			const float Media = Total / static_cast<float>(Q);
			Desvios = 0.0f;
			for (int32 J = M; J < M + Q; ++J)
			{
				const double D = S[J].Cierre - Media;
				Desvios = static_cast<float>(Desvios + D * D);
			}
		}
		// The sample deviation (q - 1): the bands have always been drawn a little wider than with
		// the population one. A single bar has no spread.
		const float Sigma = Q > 1 ? std::sqrt(Desvios / static_cast<float>(Q - 1)) : 0.0f;
		FBarraGrafico& P = Salida.GetData()[M];
		P.Maximo = P.Cierre + K1 * Sigma;
		P.Minimo = P.Cierre + K2 * Sigma;
	}
}

void FIndicadorBOLL::PintaPanel(TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Base) {}

void FIndicadorBOLL::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
}
