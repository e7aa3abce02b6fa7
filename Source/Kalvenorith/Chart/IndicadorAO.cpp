#include "Chart/IndicadorAO.h"

#include "Chart/TablaIndicadores.h"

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
	Puntos = OsciladorAsombroso(Serie);
	PonPosiciones(Puntos);
}

TArray<FBarraGrafico> FIndicadorAO::OsciladorAsombroso(const TArray<FBarraGrafico>& Barras)
{
	TArray<FBarraGrafico> Salida;
	const int32 N = Barras.Num();
	if (N <= Largo)
	{
		return Salida;
	}
	TArray<FBarraGrafico> Medianas;
	Medianas.Reserve(N);
	for (const FBarraGrafico& B : Barras)
	{
		AnadePunto(Medianas, (B.Maximo + B.Minimo) * 0.5f, B.Fecha).Apertura = B.Cierre;
	}
	// Both averages take the medians before the point's bar and end at the same one: the long one
	// the 34 before it, the short one the 5 before it.
	const TArray<FBarraGrafico> Cortas = MediaSimple(Medianas, static_cast<float>(Corto));
	const FBarraGrafico* M = Medianas.GetData();
	Salida.Reserve(N - Largo);
	float Suma = 0.0f;
	for (int32 J = 0; J < N; ++J)
	{
		if (J >= Largo)
		{
			const float Larga = Suma * 0.029411765f;
			FBarraGrafico& Resultado = AnadePunto(Salida, Cortas[J - Corto].Cierre - Larga, M[J].Fecha);
			Resultado.Apertura = Larga;
			Suma -= M[J - Largo].Cierre;
		}
		Suma += M[J].Cierre;
	}
	return Salida;
}

void FIndicadorAO::PintaPanel(TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Base) {}

void FIndicadorAO::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
}

void FIndicadorAO::TextoValor(UCanvas* Canvas) {}
