/*
 * Subtracts from each close the close a period earlier, leaving the differences in Puntos and a
 * matching zero line in Puntos2. Full calculations and late pick-ups run the same loop, which
 * resumes from the state kept in Diferencias when that still serves.
 */
#include "Chart/IndicadorMOM.h"

#include "Chart/TablaIndicadores.h"

#include <algorithm>

namespace
{
	const TCHAR* const Formato = TEXT("MOM (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorMOM, 1>(ETipoIndicador::MOM, Formato);
}

void FIndicadorMOM::PonParametros(FLineaIndicador Linea0)
{
	Indicador = ETipoIndicador::MOM;
	Lineas[0] = std::move(Linea0);
	PonNombre(Formato, 1);
}

void FIndicadorMOM::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	Actualiza(Serie, INDEX_NONE);
}

bool FIndicadorMOM::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	Actualiza(Serie, Desde);
	return true;
}

void FIndicadorMOM::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	const float Periodo = Lineas[0].Valor;
	const int32 N = Serie.Num();
	const FBarraGrafico* S = Serie.GetData();
	int32 Inicio = 0;
	// A negative period reads later closes, which a late pick-up would miss: those start over.
	if (Periodo >= 0.0f && Diferencias.Sirve(Desde, N, Puntos))
	{
		Inicio = Diferencias.Entrada;
		Puntos.SetNum(Diferencias.Salidas);
	}
	else
	{
		Puntos.Reset();
	}
	// Cleared only after its values were read: an empty series or a negative period saves nothing
	// below, so no stale state survives.
	Diferencias.Entrada = INDEX_NONE;
	const int32 Primera = Puntos.Num();
	for (int32 T = Inicio; T < N; ++T)
	{
		if (T == N - 1 && Periodo >= 0.0f)
		{
			// Saved before the last bar adds its point, so that bar can be redone: 10 bars with
			// period 3 keep entry 9 and 6 points.
			Diferencias.Guarda(T, Puntos.Num(), true);
		}
		if (static_cast<float>(T) >= Periodo)
		{
			const int32 Origen = Truncado(static_cast<float>(T) - Periodo);
			// A negative period looks ahead: with -2 and 10 bars, bar 8 would read bar 10, so it
			// gets no point.
			if (Origen >= 0 && Origen < N)
			{
				AnadePunto(Puntos, S[T].Cierre - S[Origen].Cierre, S[T].Fecha);
			}
		}
	}
	PonPosiciones(Puntos, Primera);
	// The zero line, one point per value, all at position 0.
	const int32 Cero = std::min(Primera, Puntos2.Num());
	// Zeros before the first rewritten difference stay; the rest are refilled so both lines end
	// equally long.
	Puntos2.SetNum(Cero);
	FGraficoIndicador::Reserva(Puntos2, Puntos.Num());
	for (int32 I = Cero; I < Puntos.Num(); ++I)
	{
		AnadePunto(Puntos2, 0.0f, Puntos.GetData()[I].Fecha);
	}
}

void FIndicadorMOM::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda) || !PintaEscalaCeroConMargen(Canvas, {&Puntos}, 0.8f, DerechaPanel, Pasada))
	{
		return;
	}
	PintaCruce(Canvas, Lineas[1]);
	TextoValor(Canvas);
}

void FIndicadorMOM::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("MOM (%.0f) %.2f"), static_cast<double>(Lineas[0].Valor), static_cast<double>(ValorActual())));
}
