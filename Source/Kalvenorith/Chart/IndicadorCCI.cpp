#include "Chart/IndicadorCCI.h"

#include "Chart/TablaIndicadores.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
	const TCHAR* const Formato = TEXT("CCI (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorCCI, 1>(ETipoIndicador::CCI, Formato);
}

void FIndicadorCCI::PonParametros(FLineaIndicador Linea0)
{
	Indicador = ETipoIndicador::CCI;
	Lineas[0] = std::move(Linea0);
	EscalaMaxima = 140.0f;
	EscalaMinima = -140.0f;
	NivelSuperior = 100.0f;
	NivelInferior = -100.0f;
	PonNombre(Formato, 1);
}

void FIndicadorCCI::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	Actualiza(Serie, INDEX_NONE);
}

bool FIndicadorCCI::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	Actualiza(Serie, Desde);
	return true;
}

namespace
{
	// The index of the window of typical prices J ... J + p - 1, each window summed on its own in
	// double precision: a running sum may end a rounding step away from a constant price, and the
	// index divides that step by a deviation of the same size (a flat series would read +-66.67
	// instead of 0).
	template <typename FTipico>
	float IndiceVentana(const FTipico& T, int32 J, int32 P, float Inverso)
	{
		double Suma = 0.0;
		for (int32 K = J; K < J + P; ++K)
		{
			Suma += T(K);
		}
		const float Media = static_cast<float>(Suma / P);
		float Absolutas = 0.0f;
		for (int32 K = J; K < J + P; ++K)
		{
			Absolutas += std::fabs(Media - T(K));
		}
		// Against the newest typical price of the average's window.
		const double Diferencia = T(J + P - 1) - Media;
		const double Desviacion = Absolutas * Inverso;
		// 66.67 is 1 / 0.015; without any deviation the difference is not divided.
		const double Valor = Desviacion != 0.0 ? Diferencia * (66.66666666666667 / Desviacion) : Diferencia * 66.66666666666667;
		return static_cast<float>(Valor);
	}
}

void FIndicadorCCI::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	// A point reads the typical prices of its window and the date of the bar after it: the first
	// one a changed bar reaches is p before it.
	const int32 PrimeraTipica = PrecioTipico(Serie, Puntos2, Desde);
	const int32 P = PeriodoEntero(Lineas[0].Valor);
	const int32 N = Puntos2.Num();
	if (P == 0 || P >= N)
	{
		Puntos.Reset();
		return;
	}
	const int32 Inicio = std::clamp(PrimeraTipica - P, 0, std::min(Puntos.Num(), N - P));
	if (Inicio == 0)
	{
		Puntos.Reset(N - P);
	}
	Puntos.SetNum(Inicio);
	const float Inverso = 1.0f / static_cast<float>(P);
	const FBarraGrafico* Tipicas = Puntos2.GetData();
	if (Inicio == 0)
	{
		// The typical prices once in plain floats: every window reads them twice.
		std::vector<float> Tipicos(static_cast<SIZE_T>(N));
		for (int32 I = 0; I < N; ++I)
		{
			Tipicos[static_cast<SIZE_T>(I)] = Tipicas[I].Cierre;
		}
		const float* T = Tipicos.data();
		const auto Tipico = [T](int32 K) { return T[K]; };
		for (int32 J = 0; J < N - P; ++J)
		{
			AnadePunto(Puntos, IndiceVentana(Tipico, J, P, Inverso), Tipicas[J + P].Fecha);
		}
	}
	else
	{
		const auto Tipico = [Tipicas](int32 K) { return Tipicas[K].Cierre; };
		for (int32 J = Inicio; J < N - P; ++J)
		{
			AnadePunto(Puntos, IndiceVentana(Tipico, J, P, Inverso), Tipicas[J + P].Fecha);
		}
	}
	PonPosiciones(Puntos, Inicio);
}

void FIndicadorCCI::DesviacionMedia(
    const TArray<FBarraGrafico>& Tipicos, const TArray<FBarraGrafico>& Medias, float Periodo, TArray<FBarraGrafico>& Salida)
{
	Salida.Reset();
	const int32 P = PeriodoEntero(Periodo);
	if (P == 0)
	{
		return;
	}
	const float Inverso = 1.0f / static_cast<float>(P);
	const int32 N = Tipicos.Num();
	FGraficoIndicador::Reserva(Salida, Medias.Num());
	// Average j is that of Tipicos[j] ... Tipicos[j + p - 1].
	for (int32 J = 0; J < Medias.Num(); ++J)
	{
		const float Media = Medias[J].Cierre;
		float Suma = 0.0f;
		const int32 Fin = P < N - J ? J + P : N;
		for (int32 K = J; K < Fin; ++K)
		{
			Suma += std::fabs(Media - Tipicos.GetData()[K].Cierre);
		}
		AnadePunto(Salida, Suma * Inverso, Medias[J].Fecha);
	}
}

void FIndicadorCCI::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda) ||
	    !PintaEscalaZonasVisibles(Canvas, 30.0f, {{NivelSuperior, TEXT("100")}, {NivelInferior, TEXT("-100")}, {0.0f, TEXT("0")}}, Pasada))
	{
		return;
	}
	PonOrigen(Puntos);
	PintaSerie(Canvas, Puntos, Lineas[0], true);
	TextoValor(Canvas);
}

void FIndicadorCCI::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("CCI (%.0f) %.1f"), static_cast<double>(Lineas[0].Valor), static_cast<double>(ValorActual())));
}
