#include "Chart/IndicadorAO.h"

#include "Chart/TablaIndicadores.h"

#include <vector>

namespace
{
	const TCHAR* const Formato = TEXT("AO");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorAO, 0>(ETipoIndicador::AO, Formato);
	constexpr int32 Corto = 5;
	constexpr int32 Largo = 34;
}

void FIndicadorAO::PonParametros()
{
	Indicador = ETipoIndicador::AO;
	PonNombre(Formato, 0);
}

void FIndicadorAO::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 0);
	PonPosiciones(Puntos, OsciladorAsombroso(Serie, Puntos, &Sumas));
}

bool FIndicadorAO::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	PonPosiciones(Puntos, OsciladorAsombroso(Serie, Puntos, &Sumas, Desde));
	return true;
}

namespace
{
	float Mediana(const FBarraGrafico& B) { return (B.Maximo + B.Minimo) * 0.5f; }
}

int32 FIndicadorAO::OsciladorAsombroso(const TArray<FBarraGrafico>& Barras, TArray<FBarraGrafico>& Salida, TReanuda<FSumas>* R, int32 Desde)
{
	const int32 N = Barras.Num();
	if (N <= Largo)
	{
		Salida.Reset();
		if (R)
		{
			R->Entrada = INDEX_NONE;
		}
		return 0;
	}
	FSumas Estado;
	// Both averages take the medians before the point's bar and end at the same one: the long one
	// the 34 before it, the short one (MediaSimple's running sum) the 5 before it.
	const auto Oscila = [&](const auto& M, int32 Inicio)
	{
		const float PeriodoCorto = static_cast<float>(Corto);
		for (int32 J = Inicio; J < N; ++J)
		{
			if (R && J == N - 1)
			{
				R->Guarda(J, Salida.Num(), Estado);
			}
			float Corta = 0.0f;
			if (J >= Corto)
			{
				Corta = Estado.Corta / PeriodoCorto;
				Estado.Corta -= M(J - Corto);
			}
			Estado.Corta += M(J);
			if (J >= Largo)
			{
				const float Larga = Estado.Larga * 0.029411765f;
				FBarraGrafico& Resultado = AnadePunto(Salida, Corta - Larga, Barras.GetData()[J].Fecha);
				Resultado.Apertura = Larga;
				Estado.Larga -= M(J - Largo);
			}
			Estado.Larga += M(J);
		}
	};
	if (R && R->Sirve(Desde, N, Salida))
	{
		const int32 Inicio = R->Entrada;
		Estado = R->Estado;
		Salida.SetNum(R->Salidas);
		R->Entrada = INDEX_NONE;
		const int32 Primera = Salida.Num();
		// A few bars: the medians straight from them.
		Oscila([&Barras](int32 J) { return Mediana(Barras.GetData()[J]); }, Inicio);
		return Primera;
	}
	Salida.Reset();
	if (R)
	{
		R->Entrada = INDEX_NONE;
	}
	// The medians once in plain floats: every bar reads three of them.
	std::vector<float> Medianas(static_cast<SIZE_T>(N));
	for (int32 J = 0; J < N; ++J)
	{
		Medianas[static_cast<SIZE_T>(J)] = Mediana(Barras.GetData()[J]);
	}
	const float* M = Medianas.data();
	FGraficoIndicador::Reserva(Salida, N - Largo);
	Oscila([M](int32 J) { return M[J]; }, 0);
	return 0;
}

void FIndicadorAO::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda) || !PintaEscalaCeroConMargen(Canvas, {&Puntos}, 0.4f, Ancho, Pasada))
	{
		return;
	}
	PonOrigen(Puntos);
	PintaHistograma(Canvas, Puntos, nullptr, false);
	TextoValor(Canvas);
}

void FIndicadorAO::TextoValor(UCanvas*) { EscribeValor(FString::Printf(TEXT("AO %.2f"), static_cast<double>(ValorActual()))); }
