/*
 * Computes Bollinger bands and draws them over the price chart. Calcula starts from nothing and
 * CalculaDesde from a changed bar; both go through BandasBollinger, which fills in the middle line
 * first and then the bands around it in the same points. Estado carries the sums of both passes to
 * the next call, so it has to stay paired with Puntos. PintaLineas maps the stored prices to the
 * chart's scale and paints the lines and the fill.
 */
#include "Chart/IndicadorBOLL.h"

#include "Chart/TablaIndicadores.h"
#include "Chart/TrazoColumnas.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Session/DatosGrafico.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
	PonPosiciones(Puntos, BandasBollinger(Serie, Lineas[0].Valor, Lineas[1].Valor, Lineas[2].Valor, Puntos, &Estado));
	// CalculaDesde later refreshes this copy through CopiaSerie instead of assigning the whole
	// series again.
	Barras = Serie;
}

bool FIndicadorBOLL::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	PonPosiciones(Puntos, BandasBollinger(Serie, Lineas[0].Valor, Lineas[1].Valor, Lineas[2].Valor, Puntos, &Estado, Desde));
	CopiaSerie(Serie, Desde);
	return true;
}

int32 FIndicadorBOLL::BandasBollinger(const TArray<FBarraGrafico>& Serie, float Periodo, float Superior, float Inferior,
    TArray<FBarraGrafico>& Salida, FEstado* Estado, int32 Desde)
{
	const int32 Q = PeriodoEntero(Periodo);
	if (Q == 0)
	{
		// No window can be formed; both saved states are dropped so that a later call does not
		// resume from sums that match no output.
		Salida.Reset();
		if (Estado)
		{
			Estado->Media.Entrada = INDEX_NONE;
			Estado->Bandas.Entrada = INDEX_NONE;
		}
		return 0;
	}
	const float K1 = static_cast<float>(Truncado(Superior));
	const float K2 = static_cast<float>(Truncado(Inferior));
	// The middle line is the simple average of the q closes before each bar, one bar late like the
	// simple average itself, and the bands use the same window.
	const int32 Primera = MediaSimple(Serie, static_cast<float>(Q), Salida, Estado ? &Estado->Media : nullptr, Desde, Ultimo(Serie));
	const FBarraGrafico* S = Serie.GetData();
	// The squared deviations come from sums of the closes and of their squares, taken from an anchor
	// near the window's mean and slid from one window to the next; they are formed afresh every q
	// windows, and a window that holds a non-finite close is summed on its own. The bands of a point
	// read the bars before it only, so they are taken up again with the sums they had.
	FSumas Sumas;
	int32 Inicio = 0;
	TReanuda<FSumas>* R = Estado ? &Estado->Bandas : nullptr;
	// The bands resume at or before the first rewritten middle point, since the points from there
	// on need new bands. Otherwise Inicio stays 0 and every window is formed again.
	if (R && R->Entrada != INDEX_NONE && R->Entrada <= Primera && R->Entrada <= Salida.Num())
	{
		Inicio = R->Entrada;
		Sumas = R->Estado;
	}
	const int32 Corte = Estado ? CorteTras(Estado->Media) : INDEX_NONE;
	if (R)
	{
		// Cleared until the loop gets to Corte, so a pass that never does leaves nothing to resume
		// from.
		R->Entrada = INDEX_NONE;
	}
	double& Ancla = Sumas.Ancla;
	double& Suma = Sumas.Suma;
	double& Cuadrados = Sumas.Cuadrados;
	int32& NoFinitos = Sumas.NoFinitos;
	for (int32 M = Inicio; M < Salida.Num(); ++M)
	{
		if (R && M == Corte)
		{
			// Saved before window M is formed: the sums still describe window M - 1, which is what
			// the sliding branch expects on resuming.
			R->Guarda(M, M, Sumas);
		}
		// Tied to M and not to Inicio, so a resumed pass renews the anchor at the same windows as
		// a full one. With q = 3 and closes 10, 11, 12, 16, window 0 gets anchor 11, Suma 0 and
		// Cuadrados 2.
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
			// A window without one finite close would divide by zero here.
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
			// Window M drops bar M - 1 and takes in bar M + q - 1. In the example 10 leaves and 16
			// enters: Suma goes 0, 1, 6 and Cuadrados 2, 1, 26.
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
			// Subtracting the squared sum moves the deviations from the anchor to the mean: 26 -
			// 36 / 3 = 14, the same as 4 + 1 + 9 around 13. Rounding can leave a tiny negative,
			// whose root would be NaN.
			const double Exacta = Cuadrados - Suma * Suma / Q;
			Desvios = static_cast<float>(Exacta > 0.0 ? Exacta : 0.0);
		}
		else
		{
			// The non-finite close carries into the total, so for q > 1 the deviation becomes NaN
			// and PintaLineas skips the point.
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
		// Both multipliers are added, so the lower band needs a negative one: mean 11, sigma 1 and
		// multipliers 2 and -2 give 13 and 9.
		P.Maximo = P.Cierre + K1 * Sigma;
		P.Minimo = P.Cierre + K2 * Sigma;
	}
	// When Corte is one past the last point the loop never meets it, so the sums are saved here.
	if (R && Corte == Salida.Num())
	{
		R->Guarda(Corte, Corte, Sumas);
	}
	return Primera;
}

void FIndicadorBOLL::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	EmpiezaDibujo(Ancho, Alto, Arriba, Tema, Izquierda);
	if (Puntos.IsEmpty())
	{
		return;
	}
	PonOrigen(Puntos);
	// Its own mapping on the chart's scale; MaximoPanel and MinimoPanel are left alone.
	const bool bLog = Datos && Datos->Escala == 2;
	// Maximo lands on Arriba and Minimo on Arriba + Alto. On the log scale from 10 to 1000 over
	// 200 pixels, a price of 100 sits 100 pixels up.
	const double Escala_ = bLog ? Alto / std::log(static_cast<double>(Maximo) / Minimo) : Alto / (static_cast<double>(Maximo) - Minimo);
	const auto Y = [&](float Valor)
	{
		if (bLog)
		{
			return Valor > 0.0f && Minimo > 0.0f
			           ? static_cast<float>(Arriba + Alto - std::log(static_cast<double>(Valor) / Minimo) * Escala_)
			           : std::numeric_limits<float>::quiet_NaN();
		}
		return static_cast<float>(Arriba + Alto - (Valor - Minimo) * Escala_);
	};
	const FLineaIndicador& Media = Lineas[0];
	FLinearColor Relleno = ConAlfa(Media.RellenarColor, Tema == 1 ? 0.05f : 0.1f);
	if (Media.RellenarColor == 0xff00ffffu)
	{
		// This one fill colour is swapped for a fixed tint chosen by Tema; others keep their own
		// colour with the alpha above.
		Relleno = Tema == 0 ? FLinearColor(0.1f, 0.7f, 0.9f, 0.2f) : FLinearColor(0.1f, 0.1f, 0.2f, 0.2f);
	}
	const FLinearColor ColorMedia = ColorDeLinea(Media);
	const auto Segmento = [&](FVector2D Desde, FVector2D Hasta, const FLinearColor& Color, int32 Grosor)
	{
		if (!Canvas || !std::isfinite(Desde.Y) || !std::isfinite(Hasta.Y))
		{
			return;
		}
		FCanvasLineItem Item(Desde, Hasta);
		Item.LineThickness = static_cast<float>(Grosor);
		Item.SetColor(Color);
		Canvas->DrawItem(Item);
	};
	TArray<FCanvasUVTri> Banda;
	FBanda Franja;
	Franja.bReducida = Canvas && Canvas->IsLineBatching();
	const FLinearColor ColorArriba = FLinearColor(FColor(Lineas[1].Color));
	const FLinearColor ColorAbajo = FLinearColor(FColor(Lineas[2].Color));
	TTrazoColumnas TrazoArriba(
	    PorColumnas, [&](const FVector2D& Desde, const FVector2D& Hasta, int32) { Segmento(Desde, Hasta, ColorArriba, Lineas[1].Grosor); });
	TTrazoColumnas TrazoAbajo(
	    PorColumnas, [&](const FVector2D& Desde, const FVector2D& Hasta, int32) { Segmento(Desde, Hasta, ColorAbajo, Lineas[2].Grosor); });
	TTrazoColumnas TrazoMedia(
	    PorColumnas, [&](const FVector2D& Desde, const FVector2D& Hasta, int32) { Segmento(Desde, Hasta, ColorMedia, Media.Grosor); });
	for (FBarraGrafico& Punto : Puntos)
	{
		const float X = XPunto(Punto);
		const float YM = Y(Punto.Cierre);
		float YU = Y(Punto.Maximo);
		float YL = Y(Punto.Minimo);
		if (X > Ancho)
		{
			// Points are taken to run from left to right, so the rest would be outside too.
			break;
		}
		// The middle line decides whether a point is drawn; a NaN YM fails the comparisons and is
		// skipped as well. Bands that leave the pane are only clamped below.
		if (!(0.0f < X && X < Ancho - 2.0f && Arriba < YM && YM < Arriba + Alto) || !std::isfinite(YU) || !std::isfinite(YL))
		{
			continue;
		}
		if (YU < Arriba)
		{
			YU = Arriba + 1.0f;
		}
		YL = std::min(YL, Arriba + Alto);
		const FVector2D M(X, YM), U(X, YU), L(X, YL);
		if (TrazoMedia.Empezado() && X < TrazoMedia.Ultimo().X)
		{
			break;
		}
		if (Media.Rellenar)
		{
			Franja.Punto(U, L);
		}
		if (Lineas[1].Visible)
		{
			TrazoArriba.Punto(U, 0);
		}
		if (Lineas[2].Visible)
		{
			TrazoAbajo.Punto(L, 0);
		}
		// Fed even when both bands are hidden, which keeps the going-back test above working.
		TrazoMedia.Punto(M, 0);
		MarcaPunto(Punto, X, YM);
	}
	TrazoArriba.Termina();
	TrazoAbajo.Termina();
	TrazoMedia.Termina();
	Franja.Anade(Canvas, Banda, Relleno);
	PintaTriangulos(Canvas, Banda);
}
