/*
 * Computes the relative strength index of the closes and paints it in a pane with a fixed 0 to 100
 * scale. Both calculations run FuerzaRelativa, which seeds an average gain and an average loss,
 * smooths them bar by bar and returns the first point it wrote, from which PonPosiciones takes
 * over. Medias holds the averages as they stood before the last bar, so a partial calculation can
 * go on from there.
 */
#include "Chart/IndicadorRSI.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("RSI (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorRSI, 1>(ETipoIndicador::RSI, Formato);
}

void FIndicadorRSI::PonParametros(FLineaIndicador Linea0)
{
	Indicador = ETipoIndicador::RSI;
	Lineas[0] = std::move(Linea0);
	EscalaMaxima = 100.0f;
	EscalaMinima = 0.0f;
	NivelSuperior = 70.0f;
	NivelInferior = 30.0f;
	PonNombre(Formato, 1);
}

void FIndicadorRSI::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	Puntos2.Reset();
	PonPosiciones(Puntos, FuerzaRelativa(Serie, Lineas[0].Valor, Puntos, &Medias));
}

bool FIndicadorRSI::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	PonPosiciones(Puntos, FuerzaRelativa(Serie, Lineas[0].Valor, Puntos, &Medias, Desde));
	return true;
}

int32 FIndicadorRSI::FuerzaRelativa(
    const TArray<FBarraGrafico>& Barras, float Periodo, TArray<FBarraGrafico>& Salida, TReanuda<FMedias>* R, int32 Desde)
{
	const int32 P = PeriodoEntero(Periodo);
	const int32 N = Barras.Num();
	// The seed is taken at bar p + 1 and the first value at the bar after it.
	if (P == 0 || P >= N - 2)
	{
		Salida.Reset();
		if (R)
		{
			R->Entrada = INDEX_NONE;
		}
		return 0;
	}
	const int32 Semilla = P + 1;
	const FBarraGrafico* S = Barras.GetData();
	const float PF = static_cast<float>(P);
	const float Inverso = 1.0f / PF;
	FMedias Medias;
	int32 Inicio = 0;
	if (R && R->Sirve(Desde, N, Salida))
	{
		// Points from the resumed bar on are cut off, as the loop below appends them again.
		Salida.SetNum(R->Salidas);
		Medias = R->Estado;
		Inicio = R->Entrada;
	}
	else
	{
		Salida.Reset();
		if (R)
		{
			R->Entrada = INDEX_NONE;
		}
		float Ganancias = 0.0f;
		float Perdidas = 0.0f;
		// Sums the P changes into bars 1 to P. With P = 14 the first value belongs to bar 16, so
		// 17 bars are the fewest that give a point.
		for (int32 T = Semilla - P; T < Semilla; ++T)
		{
			const float Cambio = S[T].Cierre - S[T - 1].Cierre;
			// A change that is not a number fails both tests and enters neither sum.
			if (Cambio > 0.0f)
			{
				Ganancias += Cambio;
			}
			else if (Cambio <= 0.0f)
			{
				Perdidas -= Cambio;
			}
		}
		Medias.Ganancia = Ganancias * Inverso;
		Medias.Perdida = Perdidas * Inverso;
		// The change into the seed bar itself enters neither the seed nor the smoothing; the index has
		// always been computed so.
		Inicio = Semilla + 1;
		FGraficoIndicador::Reserva(Salida, N - Semilla - 1);
	}
	const int32 Primera = Salida.Num();
	float& Ganancia = Medias.Ganancia;
	float& Perdida = Medias.Perdida;
	for (int32 T = Inicio; T < N; ++T)
	{
		if (R && T == N - 1)
		{
			// Saved before the last bar's change enters the averages; saved afterwards, a resumed
			// calculation would count that bar twice.
			R->Guarda(T, Salida.Num(), Medias);
		}
		const float Cambio = S[T].Cierre - S[T - 1].Cierre;
		const float Sube = Cambio > 0.0f ? Cambio : 0.0f;
		const float Baja = Cambio <= 0.0f ? -Cambio : 0.0f;
		// Each average keeps P - 1 parts of its old value and takes one part of the new change.
		// With P = 4, an average loss of 1, an average gain of 6 and a fall of 3, the loss becomes
		// (3 * 1 + 3) / 4 = 1.5 and the gain 3 * 6 / 4 = 4.5; the ratio is 3 and the index 100 -
		// 100 / 4 = 75.
		Perdida = ((PF - 1.0f) * Perdida + Baja) * Inverso;
		Ganancia = ((PF - 1.0f) * Ganancia + Sube) * Inverso;
		// Gains without a losing change put the index at its top, whatever their size; a window
		// without any change divides by 1 and reads 0.
		float Valor = 0.0f;
		if (Perdida != 0.0f)
		{
			Valor = 100.0f - 100.0f / (Ganancia / Perdida + 1.0f);
		}
		else if (Ganancia != 0.0f)
		{
			Valor = 100.0f;
		}
		FBarraGrafico& Resultado = AnadePunto(Salida, Valor, S[T].Fecha);
		// Apertura carries the bar's close, not an earlier index value.
		Resultado.Apertura = S[T].Cierre;
		Resultado.Maximo = Valor;
		Resultado.Minimo = Valor;
		Resultado.IndiceBarra = T;
	}
	return Primera;
}

void FIndicadorRSI::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda) ||
	    !PintaEscalaZonasVisibles(Canvas, 10.0f, {{NivelSuperior, TEXT("70")}, {NivelInferior, TEXT("30")}, {50.0f, TEXT("50")}}, Pasada))
	{
		return;
	}
	PonOrigen(Puntos);
	PintaSerieSinSuelo(Canvas, Puntos, Lineas[0]);
	TextoValor(Canvas);
}

void FIndicadorRSI::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("RSI (%.0f) %.1f"), static_cast<double>(Lineas[0].Valor), static_cast<double>(ValorActual())));
}
