#include "Chart/IndicadorMFI.h"

#include "Chart/TablaIndicadores.h"

#include <algorithm>
#include <vector>

namespace
{
	const TCHAR* const Formato = TEXT("MFI (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorMFI, 1>(ETipoIndicador::MFI, Formato);
}

void FIndicadorMFI::PonParametros(FLineaIndicador Linea0)
{
	Indicador = ETipoIndicador::MFI;
	Lineas[0] = std::move(Linea0);
	EscalaMaxima = 100.0f;
	EscalaMinima = 0.0f;
	NivelSuperior = 80.0f;
	NivelInferior = 20.0f;
	PonNombre(Formato, 1);
}

void FIndicadorMFI::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	Actualiza(Serie, INDEX_NONE);
}

bool FIndicadorMFI::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	Actualiza(Serie, Desde);
	return true;
}

void FIndicadorMFI::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	const int32 PrimeraTipica = PrecioTipico(Serie, Puntos2, Desde);
	const int32 P = PeriodoEntero(Lineas[0].Valor);
	const int32 N = Serie.Num();
	if (P == 0 || P >= N - 1)
	{
		Puntos.Reset();
		return;
	}
	const FBarraGrafico* S = Serie.GetData();
	const FBarraGrafico* Tipicos = Puntos2.GetData();
	// The flow of a bar counts as positive when its typical price rose, as negative when it fell,
	// and as neither when it stayed; it reads the typical price before it, so the first point a
	// changed bar reaches is its own. Point i belongs to bar p + 1 + i.
	const auto Flujo = [S, Tipicos](int32 T, bool bPositivo)
	{
		const float F = static_cast<float>(S[T].Volumen) * Tipicos[T].Cierre;
		return (bPositivo ? Tipicos[T].Cierre > Tipicos[T - 1].Cierre : Tipicos[T].Cierre < Tipicos[T - 1].Cierre) ? F : 0.0f;
	};
	const int32 Inicio = std::clamp(PrimeraTipica, P + 1, P + 1 + Puntos.Num());
	Puntos.SetNum(Inicio - P - 1);
	const auto Indice = [&](const auto& Positivo, const auto& Negativo)
	{
		for (int32 T = Inicio; T < N; ++T)
		{
			float Positivos = 0.0f;
			float Negativos = 0.0f;
			for (int32 K = T - P + 1; K <= T; ++K)
			{
				Positivos += Positivo(K);
				Negativos += Negativo(K);
			}
			// A positive flow without a negative one puts the index at its top; a window without any
			// flow takes ratio 1, the neutral 50.
			float Valor = 50.0f;
			if (Negativos != 0.0f)
			{
				Valor = 100.0f - 100.0f / (Positivos / Negativos + 1.0f);
			}
			else if (Positivos != 0.0f)
			{
				Valor = 100.0f;
			}
			AnadePunto(Puntos, Valor, S[T].Fecha);
		}
	};
	if (Inicio > P + 1)
	{
		// A few points: the flows straight from the bars.
		Indice([&Flujo](int32 K) { return Flujo(K, true); }, [&Flujo](int32 K) { return Flujo(K, false); });
	}
	else
	{
		// The flows once, in plain floats: every window reads them.
		std::vector<float> Positivo(static_cast<SIZE_T>(N), 0.0f);
		std::vector<float> Negativo(static_cast<SIZE_T>(N), 0.0f);
		for (int32 T = 1; T < N; ++T)
		{
			Positivo[static_cast<SIZE_T>(T)] = Flujo(T, true);
			Negativo[static_cast<SIZE_T>(T)] = Flujo(T, false);
		}
		FGraficoIndicador::Reserva(Puntos, N - P - 1);
		const float* Pos = Positivo.data();
		const float* Neg = Negativo.data();
		Indice([Pos](int32 K) { return Pos[K]; }, [Neg](int32 K) { return Neg[K]; });
	}
	PonPosiciones(Puntos, Inicio - P - 1);
}

void FIndicadorMFI::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda) ||
	    !PintaEscalaZonasVisibles(Canvas, 10.0f, {{NivelSuperior, TEXT("80")}, {NivelInferior, TEXT("20")}, {50.0f, TEXT("50")}}, Pasada))
	{
		return;
	}
	PonOrigen(Puntos);
	PintaSerieSinSuelo(Canvas, Puntos, Lineas[0]);
	TextoValor(Canvas);
}

void FIndicadorMFI::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("MFI (%.0f) %.1f"), static_cast<double>(Lineas[0].Valor), static_cast<double>(ValorActual())));
}
