/*
 * Measures how far each bar's high and low lie from two exponential averages and fills the area
 * between the two results in a pane. Actualiza does both in one pass, using Puntos3 as the shared
 * buffer for the averages, so the order of its steps matters. Calcula forces a full pass;
 * CalculaDesde tries a partial one first.
 */
#include "Chart/IndicadorElderRay.h"

#include "Chart/TablaIndicadores.h"

#include <algorithm>

namespace
{
	const TCHAR* const Formato = TEXT("ElderRay (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorElderRay, 3>(ETipoIndicador::ElderRay, Formato);
}

void FIndicadorElderRay::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2)
{
	Indicador = ETipoIndicador::ElderRay;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	Lineas[2] = std::move(Linea2);
	PonNombre(Formato, 1);
}

void FIndicadorElderRay::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	Actualiza(Serie, INDEX_NONE);
}

bool FIndicadorElderRay::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	// A refusal comes before anything is written, so the full pass can simply follow; with
	// INDEX_NONE it cannot be refused.
	if (!Actualiza(Serie, Desde))
	{
		Actualiza(Serie, INDEX_NONE);
	}
	return true;
}

bool FIndicadorElderRay::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	// Both averages pass through Puntos3, which keeps the second: they pick up at the same point
	// or not at all.
	if (Desde >= 0 && !(Toro.Sirve(Desde, Serie.Num(), Puntos3) && Oso.Sirve(Desde, Serie.Num(), Puntos3) && Toro.Entrada == Oso.Entrada &&
	                      Toro.Salidas == Oso.Salidas))
	{
		return false;
	}
	const FBarraGrafico* S = Serie.GetData();
	// Bull power: the high above the average.
	const int32 Primera = MediaExponencial(Serie, Lineas[0].Valor, Puntos3, &Toro, Desde, Ultimo(Serie));
	PonPosiciones(Puntos3, Primera);
	// Drops the points from the first rewritten one on; the loop then appends them again.
	Puntos.SetNum(std::min(Primera, Puntos.Num()));
	FGraficoIndicador::Reserva(Puntos, Puntos3.Num());
	for (int32 I = Puntos.Num(); I < Puntos3.Num(); ++I)
	{
		const FBarraGrafico& E = Puntos3.GetData()[I];
		// With a high of 12, a low of 9 and both averages at 10, bull power is 2 and bear power
		// -1. This has to be read before the second average overwrites Puntos3.
		AnadePunto(Puntos, S[I].Maximo - E.Cierre, E.Fecha).PosicionX = E.PosicionX;
	}
	// Bear power: the low against the second average, which stays in Puntos3.
	MediaExponencial(Serie, Lineas[1].Valor, Puntos3, &Oso, Desde, Ultimo(Serie));
	// The second average rewrote these points, so their positions are taken back from Puntos.
	CopiaPosiciones(Puntos3, Puntos, Primera);
	Puntos2.SetNum(std::min(Primera, Puntos2.Num()));
	FGraficoIndicador::Reserva(Puntos2, Puntos3.Num());
	for (int32 I = Puntos2.Num(); I < Puntos3.Num(); ++I)
	{
		const FBarraGrafico& E = Puntos3.GetData()[I];
		AnadePunto(Puntos2, S[I].Minimo - E.Cierre, E.Fecha).PosicionX = E.PosicionX;
	}
	return true;
}

void FIndicadorElderRay::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda) ||
	    !PintaEscalaCeroConMargen(Canvas, {&Puntos, &Puntos2}, 0.4f, DerechaPanel, Pasada))
	{
		return;
	}
	// Both sides of the fill use the first line's colour.
	const FLinearColor Banda = ConAlfa(Lineas[0].RellenarColor, 0.1f);
	PonOrigen(Puntos);
	PintaRelleno(Canvas, Puntos, Puntos2, Lineas[0], Lineas[1], Banda, Banda);
	TextoValor(Canvas);
}

void FIndicadorElderRay::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("ElderRay (%.0f) %.2f"), static_cast<double>(Lineas[0].Valor), static_cast<double>(ValorActual())));
}
