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
	OsciladorAsombroso(Serie, Puntos);
	PonPosiciones(Puntos);
}

void FIndicadorAO::OsciladorAsombroso(const TArray<FBarraGrafico>& Barras, TArray<FBarraGrafico>& Salida)
{
	Salida.Reset();
	const int32 N = Barras.Num();
	if (N <= Largo)
	{
		return;
	}
	// The medians in plain floats; both averages take the medians before the point's bar and end
	// at the same one: the long one the 34 before it, the short one (MediaSimple's running sum)
	// the 5 before it.
	std::vector<float> Medianas(static_cast<SIZE_T>(N));
	for (int32 J = 0; J < N; ++J)
	{
		const FBarraGrafico& B = Barras.GetData()[J];
		Medianas[static_cast<SIZE_T>(J)] = (B.Maximo + B.Minimo) * 0.5f;
	}
	const float* M = Medianas.data();
	Salida.Reserve(N - Largo);
	float Suma = 0.0f;
	float SumaCorta = 0.0f;
	const float PeriodoCorto = static_cast<float>(Corto);
	for (int32 J = 0; J < N; ++J)
	{
		float Corta = 0.0f;
		if (J >= Corto)
		{
			Corta = SumaCorta / PeriodoCorto;
			SumaCorta -= M[J - Corto];
		}
		SumaCorta += M[J];
		if (J >= Largo)
		{
			const float Larga = Suma * 0.029411765f;
			FBarraGrafico& Resultado = AnadePunto(Salida, Corta - Larga, Barras.GetData()[J].Fecha);
			Resultado.Apertura = Larga;
			Suma -= M[J - Largo];
		}
		Suma += M[J];
	}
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
