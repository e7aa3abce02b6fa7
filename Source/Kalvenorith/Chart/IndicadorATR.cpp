#include "Chart/IndicadorATR.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("ATR (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorATR, 1>(ETipoIndicador::ATR, Formato);
}

void FIndicadorATR::PonParametros(FLineaIndicador Linea0)
{
	Indicador = ETipoIndicador::ATR;
	Lineas[0] = std::move(Linea0);
	PonNombre(Formato, 1);
}

void FIndicadorATR::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	Puntos2.Reset();
	PonPosiciones(Puntos, MediaRangoVerdadero(Serie, Lineas[0].Valor, Puntos, &Media));
}

bool FIndicadorATR::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	PonPosiciones(Puntos, MediaRangoVerdadero(Serie, Lineas[0].Valor, Puntos, &Media, Desde));
	return true;
}

int32 FIndicadorATR::MediaRangoVerdadero(
    const TArray<FBarraGrafico>& Barras, float Periodo, TArray<FBarraGrafico>& Salida, TReanuda<FMedia>* R, int32 Desde)
{
	const int32 P = PeriodoEntero(Periodo);
	const int32 N = Barras.Num();
	if (P == 0 || P >= N - 1)
	{
		Salida.Reset();
		if (R)
		{
			R->Entrada = INDEX_NONE;
		}
		return 0;
	}
	const FBarraGrafico* S = Barras.GetData();
	const float PF = static_cast<float>(P);
	// True range I belongs to bar I + 1. The first value, at bar p + 1, averages the ranges of bars
	// 1 ... p, and the range of bar p + 1 itself only shows in Apertura: the line has always been
	// smoothed so. Range I reads bars I and I + 1, so the first one a changed bar reaches is the one
	// before it.
	FMedia Estado;
	int32 Inicio = 0;
	if (R && Desde >= 0 && R->Sirve(Desde - 1, N - 1, Salida))
	{
		Inicio = R->Entrada;
		Estado = R->Estado;
		Salida.SetNum(R->Salidas);
	}
	else
	{
		Salida.Reset();
		FGraficoIndicador::Reserva(Salida, N - P - 1);
	}
	if (R)
	{
		R->Entrada = INDEX_NONE;
	}
	const int32 Primera = Salida.Num();
	float& Suma = Estado.Suma;
	float& Media = Estado.Media;
	for (int32 I = Inicio; I + 1 < N; ++I)
	{
		if (R && I + 1 == N - 1)
		{
			R->Guarda(I, Salida.Num(), Estado);
		}
		const FBarraGrafico& B = S[I + 1];
		const float Rango = RangoVerdadero(B, S[I].Cierre);
		if (I < P)
		{
			Suma += Rango;
			continue;
		}
		Media = I == P ? Suma / PF : (1.0f / PF) * ((PF - 1.0f) * Media + Rango);
		AnadePunto(Salida, Media, B.Fecha).Apertura = Rango;
	}
	return Primera;
}

void FIndicadorATR::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	PintaLineaEscalada(Canvas, Ancho, Alto, Arriba, Tema, Izquierda, Pasada);
}

void FIndicadorATR::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("ATR (%.0f) %.1f"), static_cast<double>(Lineas[0].Valor), static_cast<double>(ValorActual())));
}
