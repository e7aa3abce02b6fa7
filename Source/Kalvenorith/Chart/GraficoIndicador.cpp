/*
 * Supplies what chart indicators share: turning price bars into series of points, and drawing
 * those in a pane or over the price chart. The calculation routines can resume from a state kept
 * by an earlier run and return the index of the first output they wrote. Painting first stores the
 * drawing box, then fixes the value scale and the series' x origin; XPunto and YValor read all of
 * these from members, so the order matters. Drawn points record their pixel for the cursor code.
 */
#include "Chart/GraficoIndicador.h"

#include "Chart/GraficoCanvas.h"
#include "Chart/PosicionesSerie.h"
#include "Chart/TrazoColumnas.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/Font.h"
#include "Render2D/Texture.h"
#include "Session/DatosGrafico.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
	// Monotonic queue of bar indices over a sliding window: its front is the window's extreme. A
	// later bar only pushes out those it beats strictly, so the older one stays in front on a tie,
	// and NaN values never enter. The queue only comes back to bars of the window, which are still
	// in the cache, so the bars are read in place.
	template <bool bMaximo>
	struct TColaExtremo
	{
		// Sized once for the whole series. Each bar enters at most once, so Fin cannot pass N; the
		// live entries are those from Inicio up to Fin.
		std::vector<int32> Indices;
		int32 Inicio = 0;
		int32 Fin = 0;

		explicit TColaExtremo(int32 N) : Indices(static_cast<SIZE_T>(N)) {}

		static float Valor(const FBarraGrafico& B) { return bMaximo ? B.Maximo : B.Minimo; }
		static bool Gana(float A, float B) { return bMaximo ? A > B : A < B; }

		void Entra(const FBarraGrafico* S, int32 T)
		{
			const float V = Valor(S[T]);
			if (std::isnan(V))
			{
				return;
			}
			// Entries beaten by the new bar can no longer be an extreme. For maxima 5, 3, 4 the 4
			// removes the 3 and leaves 5, 4.
			while (Fin > Inicio && Gana(V, Valor(S[Indices[static_cast<SIZE_T>(Fin - 1)]])))
			{
				--Fin;
			}
			Indices[static_cast<SIZE_T>(Fin++)] = T;
		}

		// The extreme of the window that starts at Primero, or -1 for a window without any value.
		int32 Frente(int32 Primero)
		{
			// Expired bars are dropped for good, so Primero must not go backwards between calls.
			while (Fin > Inicio && Indices[static_cast<SIZE_T>(Inicio)] < Primero)
			{
				++Inicio;
			}
			return Fin > Inicio ? Indices[static_cast<SIZE_T>(Inicio)] : INDEX_NONE;
		}
	};
}

// Computes nothing at this level and leaves the points as they are.
void FGraficoIndicador::Calcula(const TArray<FBarraGrafico>& Serie) {}

// Answers false with nothing changed: no partial calculation is done at this level.
bool FGraficoIndicador::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde) { return false; }

namespace
{
	// Settings are compared by bit pattern, so a NaN equals itself and an unchanged setting is not
	// taken for a new one. The price is that 0 and -0 differ.
	uint32 Bits(float Valor) { return std::bit_cast<uint32>(Valor); }
}

// Records the settings that the present results belong to, for MismosAjustes to compare later.
// Without Datos its copied fields keep older contents, which that comparison does not read.
void FGraficoIndicador::Sella(uint64 Serie, int64 Cambios, int32 NumBarras)
{
	Sello.Serie = Serie;
	Sello.Cambios = Cambios;
	Sello.NumBarras = NumBarras;
	Sello.Datos = Datos;
	if (Datos)
	{
		Sello.Historico = Datos->Historico;
		Sello.Periodo = Datos->Periodo;
		Sello.Intervalo = Datos->Intervalo;
		Sello.Apertura = Datos->AperturaSesion;
		Sello.Cierre = Datos->CierreSesion;
		Sello.Plaza = Datos->Plaza;
	}
	for (int32 L = 0; L < NumLineas; ++L)
	{
		Sello.Valores[2 * L] = Bits(Lineas[L].Valor);
		Sello.Valores[2 * L + 1] = Bits(Lineas[L].ValorSecundario);
	}
}

// Compares settings alone. The seal's Cambios and NumBarras are not looked at here, so a true
// result says nothing about whether the bars are the same.
bool FGraficoIndicador::MismosAjustes() const
{
	// A seal with Serie 0 matches nothing. Datos is compared by address first and by content at
	// the end, as its fields can change in place.
	if (Sello.Serie == 0 || Sello.Datos != Datos)
	{
		return false;
	}
	for (int32 L = 0; L < NumLineas; ++L)
	{
		if (Sello.Valores[2 * L] != Bits(Lineas[L].Valor) || Sello.Valores[2 * L + 1] != Bits(Lineas[L].ValorSecundario))
		{
			return false;
		}
	}
	return !Datos || (Sello.Historico == Datos->Historico && Sello.Periodo == Datos->Periodo && Sello.Intervalo == Datos->Intervalo &&
	                     Sello.Apertura == Datos->AperturaSesion && Sello.Cierre == Datos->CierreSesion &&
	                     Sello.Plaza.Equals(Datos->Plaza, ESearchCase::CaseSensitive));
}

namespace
{
	// Coordinates are held within this, far outside any target.
	constexpr double LimiteCoordenada = 1.0e6;

	// Infinities and NaN are both refused; a finite point may still lie far outside the target.
	bool Finito(const FVector2D& P) { return std::isfinite(P.X) && std::isfinite(P.Y); }

	// std::clamp lets NaN through unchanged, so this does not replace the Finito test.
	FVector2D Acota(const FVector2D& P)
	{
		return FVector2D(
		    std::clamp<double>(P.X, -LimiteCoordenada, LimiteCoordenada), std::clamp<double>(P.Y, -LimiteCoordenada, LimiteCoordenada));
	}

}

// Draws the indicator's name and returns the room it takes, five pixels of gap included, so a
// caller can place the next caption after it. Without a canvas it takes no room.
int32 FGraficoIndicador::PintaEtiqueta(UCanvas* Canvas, int32 X, int32 Y)
{
	if (!Canvas)
	{
		return 0;
	}
	UFont* Grande = UFont::GetLargeFont();
	FCanvasTextItem Item(FVector2D(X, Y), FText::FromString(Nombre), FSlateFontInfo(Grande, 8.0f * EscalaTexto, FName(TEXT("normal"))),
	    ColorLeyenda(Lineas[0].Color, TemaPanel));
	Item.BlendMode = SE_BLEND_Translucent;
	Canvas->DrawItem(Item);
	// The text is measured at the font's legacy size, which is therefore set to the size just
	// drawn before the measurement.
	Grande->LegacyFontSize = Truncado(8.0f * EscalaTexto);
	return Truncado(static_cast<float>(Canvas->K2_TextSize(Grande, Nombre).X) + 5.0f);
}

void FGraficoIndicador::PintaPanel(TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Base) {}

void FGraficoIndicador::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
}

void FGraficoIndicador::TextoValor(UCanvas* Canvas) {}

// Style 2 draws dashes of 6 with gaps of 8, style 3 dots of 1 with gaps of 6, and any other style
// a solid line. Non-finite ends draw nothing.
void FGraficoIndicador::PintaLinea(UCanvas* Canvas, FVector2D Desde, FVector2D Hasta, FLinearColor Color, int32 Grosor, int32 Estilo)
{
	if (!Canvas || !Finito(Desde) || !Finito(Hasta))
	{
		return;
	}
	// Clamping comes before the dashes are counted, so a far-off end cannot produce an endless
	// number of them.
	Desde = Acota(Desde);
	Hasta = Acota(Hasta);
	// The scaled width is cut to whole pixels: a width of 1 at scale 1.5 stays 1.
	const float T = static_cast<float>(Truncado(static_cast<float>(Grosor) * EscalaTexto));
	if (Estilo == 2 || Estilo == 3)
	{
		const double Trazo = Estilo == 2 ? 6.0 : 1.0;
		const double Periodo = Trazo + (Estilo == 2 ? 8.0 : 6.0);
		const FVector2D Delta = Hasta - Desde;
		const double Cuadrado = Delta.X * Delta.X + Delta.Y * Delta.Y;
		const double Largo = std::sqrt(Cuadrado);
		// A line without length has no direction to divide out; it also yields no dashes.
		const FVector2D U = Cuadrado > 1e-8 ? Delta / Largo : FVector2D(0.0, 0.0);
		// Just whole periods are drawn: a 100 pixel line in style 2 gets 7 dashes, the last from
		// 84 to 90.
		const int32 Trazos = static_cast<int32>(Largo / Periodo);
		for (int32 I = 0; I < Trazos; ++I)
		{
			const FVector2D A = Desde + U * (I * Periodo);
			Canvas->K2_DrawLine(A, A + U * Trazo, T, Color);
		}
		return;
	}
	FCanvasLineItem Item(Desde, Hasta);
	Item.LineThickness = T;
	Item.SetColor(Color);
	Canvas->DrawItem(Item);
}

// Needs MaximoPanel and MinimoPanel set beforehand. It derives the scale from them and draws with
// the same Lineal choice, since the factor means pixels per unit in one case and pixels per unit
// of logarithm in the other.
void FGraficoIndicador::PintaSerie(UCanvas* Canvas, TArray<FBarraGrafico>& Serie, const FLineaIndicador& Linea, bool Lineal)
{
	const bool bLog = !Lineal && Datos && Datos->Escala == 2;
	// For a height of 300 and limits 100 to 200, the linear factor is 3. The logarithmic one is
	// 300 / 0.693, about 433, which puts 141.4 at half height.
	const double Rango = bLog ? std::log(static_cast<double>(MaximoPanel) / MinimoPanel) : static_cast<double>(MaximoPanel) - MinimoPanel;
	PixelesPorValor = static_cast<float>(AltoPanel / Rango);
	PintaTramos(Canvas, Serie, Linea, Lineal, true);
}

// Draws one series as joined strokes, which TTrazoColumnas hands to PintaLinea. It relies on
// PixelesPorValor and the x origin being set, and on the points running from left to right.
void FGraficoIndicador::PintaTramos(UCanvas* Canvas, TArray<FBarraGrafico>& Serie, const FLineaIndicador& Linea, bool Lineal, bool bSuelo)
{
	const FLinearColor Color = ColorDeLinea(Linea);
	TTrazoColumnas Trazo(PorColumnas,
	    [&](const FVector2D& Desde, const FVector2D& Hasta, int32) { PintaLinea(Canvas, Desde, Hasta, Color, Linea.Grosor, 1); });
	for (FBarraGrafico& Punto : Serie)
	{
		const float X = XPunto(Punto);
		const float Y = YValor(Punto.Cierre, Lineal);
		// Points left of zero or not below the top edge are skipped, and with bSuelo also those
		// not above the bottom. The comparisons are written negated so that a NaN is rejected too.
		if (!(X > 0.0f && ArribaPanel < Y && std::isfinite(Y)) || (bSuelo && !(Y < ArribaPanel + AltoPanel)))
		{
			continue;
		}
		// The first point past the right edge, or one that steps back in x, ends the walk; the
		// rest is not looked at.
		if ((Trazo.Empezado() && X < Trazo.Ultimo().X) || X > DerechaPanel)
		{
			break;
		}
		Trazo.Punto(FVector2D(X, Y), 0);
		// Points that were skipped keep whatever pixel an earlier paint gave them.
		MarcaPunto(Punto, X, Y);
	}
	Trazo.Termina();
}

// Draws both lines and fills the ground between them, pairing the series by index and taking x
// from SerieA. The scale is linear and is recalculated here from the pane's limits.
void FGraficoIndicador::PintaRelleno(UCanvas* Canvas, TArray<FBarraGrafico>& SerieA, const TArray<FBarraGrafico>& SerieB,
    const FLineaIndicador& LineaA, const FLineaIndicador& LineaB, FLinearColor ColorArriba, FLinearColor ColorAbajo)
{
	PixelesPorValor = AltoPanel / (MaximoPanel - MinimoPanel);
	if (SerieB.IsEmpty())
	{
		return;
	}
	const FLinearColor ColorA = ColorDeLinea(LineaA);
	const FLinearColor ColorB = FLinearColor(FColor(LineaB.Color));
	const float Fondo = ArribaPanel + AltoPanel;
	TArray<FCanvasUVTri> Banda;
	TTrazoColumnas TrazoA(PorColumnas,
	    [&](const FVector2D& Desde, const FVector2D& Hasta, int32) { PintaLinea(Canvas, Desde, Hasta, ColorA, LineaA.Grosor, 1); });
	TTrazoColumnas TrazoB(PorColumnas,
	    [&](const FVector2D& Desde, const FVector2D& Hasta, int32) { PintaLinea(Canvas, Desde, Hasta, ColorB, LineaB.Grosor, 1); });
	// The band between the point before and this one; by columns, between the last points of
	// neighbouring columns, which covers the same ground.
	const auto Franja = [&](float XP, float YAP, float YBP, float X, float YA, float YB)
	{
		// Each strip is two triangles, coloured by which line is on top at either end: the first
		// by the previous point, the second by the current one. Screen y grows downwards, so a
		// larger YA means that A is below B. Where the lines cross, the strip shows both colours.
		AnadeTriangulo(Banda, FVector2D(XP, YAP), FVector2D(X, YA), FVector2D(XP, YBP), YAP > YBP ? ColorAbajo : ColorArriba);
		AnadeTriangulo(Banda, FVector2D(XP, YBP), FVector2D(X, YB), FVector2D(X, YA), YA > YB ? ColorAbajo : ColorArriba);
	};
	bool bPrevio = false;
	float XP = 0.0f, YAP = 0.0f, YBP = 0.0f;
	// The last point of the column being filled, not yet joined.
	bool bPendiente = false;
	float XU = 0.0f, YAU = 0.0f, YBU = 0.0f;
	const int32 N = std::min(SerieA.Num(), SerieB.Num());
	for (int32 I = 0; I < N; ++I)
	{
		const float X = XPunto(SerieA[I]);
		float YA = YValor(SerieA[I].Cierre, true);
		float YB = YValor(SerieB[I].Cierre, true);
		// Both values must be finite, because a strip needs all four corners. A skipped index is
		// bridged by the next strip.
		if (!(IzquierdaPanel < X && X < DerechaPanel - 2.0f) || !std::isfinite(YA) || !std::isfinite(YB))
		{
			continue;
		}
		if (YA < ArribaPanel)
		{
			YA = ArribaPanel + 1.0f;
		}
		YA = std::min(YA, Fondo);
		YB = std::min(YB, Fondo);
		// The first usable point acts as its own predecessor, so its strip covers nothing.
		if (!bPrevio)
		{
			XP = X;
			YAP = YA;
			YBP = YB;
			bPrevio = true;
		}
		if (!PorColumnas)
		{
			Franja(XP, YAP, YBP, X, YA, YB);
			XP = X;
			YAP = YA;
			YBP = YB;
		}
		else
		{
			// A strip is added when the pixel column changes. For x values 10.2, 10.7 and 11.1,
			// the arrival of 11.1 draws the strip from 10.2 to 10.7, and 11.1 waits in turn.
			if (bPendiente && std::floor(X) != std::floor(XU))
			{
				Franja(XP, YAP, YBP, XU, YAU, YBU);
				XP = XU;
				YAP = YAU;
				YBP = YBU;
			}
			bPendiente = true;
			XU = X;
			YAU = YA;
			YBU = YB;
		}
		TrazoA.Punto(FVector2D(X, YA), I);
		TrazoB.Punto(FVector2D(X, YB), I);
		MarcaPunto(SerieA[I], X, 0.0f);
	}
	// The last column has no successor to trigger its strip, so it is joined here.
	if (bPendiente)
	{
		Franja(XP, YAP, YBP, XU, YAU, YBU);
	}
	TrazoA.Termina();
	TrazoB.Termina();
	PintaTriangulos(Canvas, Banda);
}

void FGraficoIndicador::AnadeTriangulo(TArray<FCanvasUVTri>& Lista, FVector2D A, FVector2D B, FVector2D C, const FLinearColor& Color)
{
	// One bad corner discards the whole triangle, since the remaining two cover no area.
	if (!Finito(A) || !Finito(B) || !Finito(C))
	{
		return;
	}
	FCanvasUVTri T;
	T.V0_Pos = Acota(A);
	T.V1_Pos = Acota(B);
	T.V2_Pos = Acota(C);
	T.V0_Color = T.V1_Color = T.V2_Color = Color;
	Lista.Add(T);
}

// Draws the batch in one call. Translucent blending is what makes the alpha in the vertex colours
// count.
void FGraficoIndicador::PintaTriangulos(UCanvas* Canvas, const TArray<FCanvasUVTri>& Lista)
{
	if (!Canvas || Lista.IsEmpty())
	{
		return;
	}
	FCanvasTriangleItem Item(Lista, GWhiteTexture);
	Item.BlendMode = SE_BLEND_Translucent;
	Canvas->DrawItem(Item);
}

// Both edges grow together, so equal indices belong to the same x position of the band.
void FGraficoIndicador::FBanda::Punto(const FVector2D& A, const FVector2D& B)
{
	Arriba.push_back(A);
	Abajo.push_back(B);
}

// Has two ways out. With bReducida the band is drawn at once on Canvas as one polygon and Lista is
// untouched; otherwise its triangles are added to Lista for the caller to draw, and Canvas is not
// used.
void FGraficoIndicador::FBanda::Anade(UCanvas* Canvas, TArray<FCanvasUVTri>& Lista, const FLinearColor& Color) const
{
	const size_t N = std::min(Arriba.size(), Abajo.size());
	std::vector<size_t> Puntos;
	Puntos.reserve(N);
	const auto Guarda = [&Puntos](size_t I)
	{
		// The points kept for a column can coincide; a repeated index is stored once.
		if (Puntos.empty() || Puntos.back() != I)
		{
			Puntos.push_back(I);
		}
	};
	for (size_t I = 0; I < N;)
	{
		size_t Fin = I + 1;
		size_t Alto = I, Bajo = I;
		if (bReducida)
		{
			// Each pixel column is reduced to its first and last points plus the highest of the
			// upper edge and the lowest of the lower edge, which keeps its full height.
			const double Columna = std::floor(Arriba[I].X);
			for (; Fin < N && std::floor(Arriba[Fin].X) == Columna; ++Fin)
			{
				// The smaller y is the higher one on screen, hence the opposite comparisons.
				Alto = Arriba[Fin].Y < Arriba[Alto].Y ? Fin : Alto;
				Bajo = Abajo[Fin].Y > Abajo[Bajo].Y ? Fin : Bajo;
			}
		}
		Guarda(I);
		// The two extremes go in by index, so the edges keep running from left to right: for
		// points 4 to 9 with the top at 7 and the bottom at 5, the result is 4, 5, 7, 9.
		Guarda(std::min(Alto, Bajo));
		Guarda(std::max(Alto, Bajo));
		Guarda(Fin - 1);
		I = Fin;
	}
	if (bReducida)
	{
		if (!Canvas || Puntos.size() < 2)
		{
			return;
		}
		TArray<FVector2D> Contorno;
		Contorno.Reserve(static_cast<int32>(Puntos.size() * 2));
		for (const size_t I : Puntos)
		{
			Contorno.Add(Acota(Arriba[I]));
		}
		// The lower edge is walked backwards so the outline goes round the band instead of
		// crossing itself.
		for (auto I = Puntos.rbegin(); I != Puntos.rend(); ++I)
		{
			Contorno.Add(Acota(Abajo[*I]));
		}
		FCanvasPolygonItem Item(Contorno, Color);
		Item.BlendMode = SE_BLEND_Translucent;
		Canvas->DrawItem(Item);
		return;
	}
	// The first step joins a point to itself and covers nothing.
	for (size_t K = 1; K < Puntos.size(); ++K)
	{
		const size_t P = Puntos[K - 1], I = Puntos[K];
		AnadeTriangulo(Lista, Arriba[P], Arriba[I], Abajo[P], Color);
		AnadeTriangulo(Lista, Abajo[P], Abajo[I], Arriba[I], Color);
	}
}

// Leaves the drawn position in the point itself, cut to whole pixels: x = 10.9 is stored as 10.
// The chart widget reads PixelX back to place its vertical cursor line.
void FGraficoIndicador::MarcaPunto(FBarraGrafico& Punto, float X, float Y)
{
	const int32 XE = Truncado(X);
	Punto.PixelX = XE;
	Punto.Datos6[0] = static_cast<float>(XE);
	Punto.Datos6[1] = static_cast<float>(Truncado(Y));
	Punto.Datos6[2] = 0.0f;
	Punto.Datos6[3] = 0.0f;
}

// Takes the limits from outside instead of searching the series for them, so the values share the
// caller's scale. AltoPanel must already be set.
void FGraficoIndicador::EscalaSegunGrafico(float Maximo, float Minimo)
{
	MaximoPanel = Maximo;
	MinimoPanel = Minimo;
	const bool bLog = Datos && Datos->Escala == 2;
	const double Rango = bLog ? std::log(static_cast<double>(MaximoPanel) / MinimoPanel) : static_cast<double>(MaximoPanel) - MinimoPanel;
	PixelesPorValor = static_cast<float>(AltoPanel / Rango);
}

// Leaves PixelesPorValor as it stands, unlike PintaSerie, and keeps points that fall below the
// pane.
void FGraficoIndicador::PintaSerieSinSuelo(UCanvas* Canvas, TArray<FBarraGrafico>& Serie, const FLineaIndicador& Linea)
{
	PintaTramos(Canvas, Serie, Linea, true, false);
}

// Null while the indicator is not attached to a pane, so callers have to test it.
FGraficoMotor* FGraficoIndicador::MotorPanel() const { return Panel ? &Panel->Motor : nullptr; }

// The scroll offset is added last. Position 10 at 2.5 pixels per unit, with an origin of 40 and an
// offset of -15, gives x = 50. Without Datos every point falls on the origin.
float FGraficoIndicador::XPunto(const FBarraGrafico& Punto) const
{
	const float P = Datos ? Datos->PixelesPorUnidad : 0.0f;
	const float D = Datos ? Datos->DesplazamientoX : 0.0f;
	return Punto.PosicionX * P + OrigenXPanel + D;
}

// Heights are measured up from the pane's bottom. With a top of 20, a height of 300, a minimum of
// 100 and 2 pixels per unit, the value 150 lies at 320 - 100 = 220. The result is not limited to
// the pane and may be NaN, so callers test it.
float FGraficoIndicador::YValor(float Valor, bool Lineal) const
{
	if (!Lineal && Datos && Datos->Escala == 2)
	{
		// No logarithm of a price of 0 or below: such a point lies nowhere on the pane.
		if (Valor <= 0.0f || MinimoPanel <= 0.0f)
		{
			return std::numeric_limits<float>::quiet_NaN();
		}
		return ArribaPanel + AltoPanel - std::log(Valor / MinimoPanel) * PixelesPorValor;
	}
	return ArribaPanel + AltoPanel - (Valor - MinimoPanel) * PixelesPorValor;
}

// Positions count from the first point of their own series, so this has to run for a series before
// XPunto is asked about its points.
void FGraficoIndicador::PonOrigen(const TArray<FBarraGrafico>& Serie)
{
	OrigenXPanel = Serie.IsEmpty() || !Datos ? 0.0f : Datos->PixelesPorUnidad * Datos->Posicion(Serie[0].Fecha);
}

void FGraficoIndicador::EmpiezaDibujo(float Ancho, float Alto, float Arriba, int32 Tema, float Izquierda)
{
	// The right limit lies 3 past the plot width; PintaHistograma takes the same 3 off again.
	DerechaPanel = Ancho + 3.0f;
	ArribaPanel = Arriba;
	AltoPanel = Alto;
	TemaPanel = Tema;
	IzquierdaPanel = Izquierda;
}

// Finds the extremes of the points in view over all the given series together. It leaves the x
// origin of the last series in place, so painters set the origin again before drawing.
void FGraficoIndicador::BuscaExtremos(std::initializer_list<const TArray<FBarraGrafico>*> Series)
{
	bool bVisto = false;
	float Maximo = 0.0f, Minimo = 0.0f;
	for (const TArray<FBarraGrafico>* Serie : Series)
	{
		PonOrigen(*Serie);
		for (const FBarraGrafico& Punto : *Serie)
		{
			const float X = XPunto(Punto);
			if (X > DerechaPanel)
			{
				break;
			}
			if (!(X > 0.0f) || !std::isfinite(Punto.Cierre))
			{
				continue;
			}
			// The first value seen seeds both extremes. Starting from zero would stretch the scale
			// of a series that stays far from zero.
			Maximo = bVisto ? std::max(Maximo, Punto.Cierre) : Punto.Cierre;
			Minimo = bVisto ? std::min(Minimo, Punto.Cierre) : Punto.Cierre;
			bVisto = true;
		}
	}
	// With nothing in view the previous scale is kept.
	if (bVisto)
	{
		EscalaMaxima = Maximo;
		EscalaMinima = Minimo;
	}
}

// K is a fraction of the middle value, not of the range: for 40 to 60 and K = 0.2 the margin is
// 10, giving 30 to 70. The absolute value keeps it opening outwards when the values are negative.
void FGraficoIndicador::Margen(float K, float& Arriba, float& Abajo) const
{
	const float Medio = (EscalaMaxima - EscalaMinima) * 0.5f + EscalaMinima;
	const float M = std::fabs(K * Medio);
	Arriba = EscalaMaxima + M;
	Abajo = EscalaMinima - M;
}

// Fixes the pane's scale, shares it with the engine, and paints the label column, zones and
// levels. False means that there is no pane; a null canvas still sets the scale and gives true.
bool FGraficoIndicador::PintaEscalaPanel(UCanvas* Canvas, float Arriba, float Abajo, float Borde, const FNivelPanel (&Niveles)[3],
    bool bZonas, bool bEtiquetasColorLinea, int32 Pasada)
{
	FGraficoMotor* M = MotorPanel();
	if (!M)
	{
		return false;
	}
	// A flat or broken scale has no height to spread the values over: it is opened by one unit
	// on each side, so the series stands in the middle of the pane.
	if (!(Arriba - Abajo > 0.0f) || !std::isfinite(Arriba - Abajo))
	{
		// A flat 50 becomes 49 to 51. If the top is not finite the bottom serves as centre, and
		// zero if neither is.
		const float Centro = std::isfinite(Arriba) ? Arriba : (std::isfinite(Abajo) ? Abajo : 0.0f);
		Arriba = Centro + 1.0f;
		Abajo = Centro - 1.0f;
	}
	MaximoPanel = Arriba;
	MinimoPanel = Abajo;
	// The engine gets the same limits as the indicator, so both describe one scale for the pane.
	M->PrecioArriba = Arriba;
	M->PrecioAbajo = Abajo;
	PixelesPorValor = AltoPanel / (Arriba - Abajo);
	if (!Canvas)
	{
		return true;
	}
	const float S = EscalaTexto;
	FCanvasTileItem Columna(
	    FVector2D(Borde, 0.0f), GWhiteTexture, FVector2D(54.0f * S, ArribaPanel + AltoPanel), FLinearColor(M->ColorFondo));
	// Opaque, so the column covers whatever lies beneath the labels.
	Columna.BlendMode = SE_BLEND_Opaque;
	Canvas->DrawItem(Columna);
	const FSlateFontInfo Fuente(UFont::GetLargeFont(), 8.0f * S, FName(TEXT("Bold")));
	if (bZonas)
	{
		const float Alfa = TemaPanel == 1 ? 0.04f : 0.1f;
		// The zones rely on the order of the levels: the first is the upper limit, with red above
		// it, and the second the lower one, with green below it.
		const float YSuperior = YValor(Niveles[0].Valor, true);
		const float YInferior = YValor(Niveles[1].Valor, true);
		if (std::isfinite(YSuperior) && std::isfinite(YInferior))
		{
			FCanvasTileItem Rojo(
			    FVector2D(0.0f, 0.0f), GWhiteTexture, FVector2D(DerechaPanel, YSuperior), FLinearColor(1.0f, 0.0f, 0.0f, Alfa));
			Rojo.BlendMode = SE_BLEND_Translucent;
			Canvas->DrawItem(Rojo);
			FCanvasTileItem Verde(
			    FVector2D(0.0f, YInferior), GWhiteTexture, FVector2D(DerechaPanel, AltoPanel), FLinearColor(0.0f, 1.0f, 0.0f, Alfa));
			Verde.BlendMode = SE_BLEND_Translucent;
			Canvas->DrawItem(Verde);
		}
	}
	for (int32 I = 0; I < 3; ++I)
	{
		const float Y = YValor(Niveles[I].Valor, true);
		if (!std::isfinite(Y))
		{
			continue;
		}
		// The level lines and the frame belong to pass 0; the column, zones and labels are drawn
		// in every pass.
		if (Pasada == 0)
		{
			PintaLinea(Canvas, FVector2D(0.0f, Y), FVector2D(Borde, Y), FLinearColor(M->ColorMarco), 1, 1);
		}
		const FLinearColor Color =
		    bEtiquetasColorLinea ? ColorDeLinea(Lineas[0]) : FLinearColor(I == 0 ? M->ColorRojo : (I == 1 ? M->ColorVerde : M->ColorLinea));
		// A level at the pane's edge keeps its label wholly inside the pane.
		const float YTexto = FMath::Clamp(Y - 6.0f, ArribaPanel, FMath::Max(ArribaPanel, ArribaPanel + AltoPanel - 11.0f * S));
		FCanvasTextItem Etiqueta(FVector2D(Borde + 3.0f, YTexto), FText::FromString(Niveles[I].Etiqueta), Fuente, Color);
		Etiqueta.BlendMode = SE_BLEND_Translucent;
		Canvas->DrawItem(Etiqueta);
	}
	if (Pasada == 0)
	{
		const float Fondo = ArribaPanel + AltoPanel;
		const FLinearColor Marco2(M->ColorMarco2);
		PintaLinea(Canvas, FVector2D(0.0f, Fondo - 1.0f), FVector2D(Borde + M->AnchoEscala, Fondo - 1.0f), Marco2, 1, 1);
		PintaLinea(Canvas, FVector2D(Borde, 0.0f), FVector2D(Borde, Fondo), Marco2, 1, 1);
	}
	return true;
}

// The box is stored even when the answer is false. False tells the painter to stop, as there are
// no points or no pane.
bool FGraficoIndicador::EmpiezaPanel(float Ancho, float Alto, float Arriba, int32 Tema, float Izquierda)
{
	EmpiezaDibujo(Ancho, Alto, Arriba, Tema, Izquierda);
	return !Puntos.IsEmpty() && MotorPanel();
}

// Labels the extremes and zero. The result tells the painter whether to go on with the series:
// pass 1 ends with the scale.
bool FGraficoIndicador::PintaEscalaCero(UCanvas* Canvas, float Arriba, float Abajo, float Borde, int32 Pasada)
{
	const FNivelPanel Niveles[3] = {{EscalaMaxima, FString::Printf(TEXT("%.2f"), static_cast<double>(EscalaMaxima))},
	    {EscalaMinima, FString::Printf(TEXT("%.2f"), static_cast<double>(EscalaMinima))}, {0.0f, TEXT("0")}};
	PintaEscalaPanel(Canvas, Arriba, Abajo, Borde, Niveles, false, false, Pasada);
	return Pasada != 1;
}

// K is an amount in the indicator's own units, unlike the fraction Margen takes: extremes 30 and
// 70 with K = 5 give a scale from 25 to 75.
bool FGraficoIndicador::PintaEscalaZonas(UCanvas* Canvas, float K, const FNivelPanel (&Niveles)[3], int32 Pasada)
{
	PintaEscalaPanel(Canvas, EscalaMaxima + K, EscalaMinima - K, DerechaPanel, Niveles, true, false, Pasada);
	return Pasada != 1;
}

bool FGraficoIndicador::PintaEscalaZonasVisibles(UCanvas* Canvas, float K, const FNivelPanel (&Niveles)[3], int32 Pasada)
{
	// The scale follows the points in view, so the extremes are refreshed before they are used.
	BuscaExtremos({&Puntos});
	return PintaEscalaZonas(Canvas, K, Niveles, Pasada);
}

// Fills green where Puntos is above Puntos2 and red where it is below, more faintly in theme 1.
// The origin is that of Puntos because PintaRelleno takes every x from its first series.
void FGraficoIndicador::PintaCruce(UCanvas* Canvas, const FLineaIndicador& LineaB)
{
	const float A = TemaPanel == 1 ? 0.1f : 0.3f;
	PonOrigen(Puntos);
	PintaRelleno(Canvas, Puntos, Puntos2, Lineas[0], LineaB, FLinearColor(0.0f, 1.0f, 0.0f, A), FLinearColor(1.0f, 0.0f, 0.0f, A));
}

// The extremes are found first, since Margen works from the stored ones.
bool FGraficoIndicador::PintaEscalaCeroConMargen(
    UCanvas* Canvas, std::initializer_list<const TArray<FBarraGrafico>*> Series, float K, float Borde, int32 Pasada)
{
	BuscaExtremos(Series);
	float Tope = 0.0f, Base = 0.0f;
	Margen(K, Tope, Base);
	return PintaEscalaCero(Canvas, Tope, Base, Borde, Pasada);
}

void FGraficoIndicador::PintaIndiceVolumen(
    UCanvas* Canvas, float Ancho, float Alto, float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda))
	{
		return;
	}
	BuscaExtremos({&Puntos, &Puntos2});
	// The margin is 5% of the visible range: 900 to 1100 is shown as 890 to 1110.
	const float M = std::fabs(0.05f * (EscalaMaxima - EscalaMinima));
	if (!PintaEscalaCero(Canvas, EscalaMaxima + M, EscalaMinima - M, DerechaPanel, Pasada))
	{
		return;
	}
	PintaCruce(Canvas, Lineas[1]);
	TextoValor(Canvas);
}

// Takes the price chart's limits as they are and leaves the engine's scale alone. The result says
// whether the first series has anything to draw.
bool FGraficoIndicador::EmpiezaSobreGrafico(
    float Ancho, float Alto, float Maximo, float Minimo, float Arriba, int32 Tema, float Izquierda, const TArray<FBarraGrafico>& Primera)
{
	EmpiezaDibujo(Ancho, Alto, Arriba, Tema, Izquierda);
	MaximoPanel = Maximo;
	MinimoPanel = Minimo;
	return !Primera.IsEmpty();
}

// Sets the origin for each series, as they may start on different dates, and follows the chart's
// logarithmic scale when that is in use.
void FGraficoIndicador::PintaSerieSobreGrafico(UCanvas* Canvas, TArray<FBarraGrafico>& Serie, const FLineaIndicador& Linea)
{
	PonOrigen(Serie);
	PintaSerie(Canvas, Serie, Linea, false);
}

// Draws one line in its own pane, with whole-number labels for the top, the bottom and the middle
// in the line's colour. The scale opens by a fifth of the middle value on each side.
void FGraficoIndicador::PintaLineaEscalada(
    UCanvas* Canvas, float Ancho, float Alto, float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda))
	{
		return;
	}
	BuscaExtremos({&Puntos});
	float Tope = 0.0f, Base = 0.0f;
	Margen(0.2f, Tope, Base);
	const float Medio = (EscalaMaxima - EscalaMinima) * 0.5f + EscalaMinima;
	const FNivelPanel Niveles[3] = {{EscalaMaxima, FString::Printf(TEXT("%.0f"), static_cast<double>(EscalaMaxima))},
	    {EscalaMinima, FString::Printf(TEXT("%.0f"), static_cast<double>(EscalaMinima))},
	    {Medio, FString::Printf(TEXT("%.0f"), static_cast<double>(Medio))}};
	PintaEscalaPanel(Canvas, Tope, Base, DerechaPanel, Niveles, false, true, Pasada);
	if (Pasada == 1)
	{
		return;
	}
	// Repeated here so that drawing does not depend on the origin left by the search for extremes.
	PonOrigen(Puntos);
	PintaSerie(Canvas, Puntos, Lineas[0], true);
	TextoValor(Canvas);
}

// Draws bars from the zero line to each value, or to the difference of two series paired by index.
// The scale must already be set.
void FGraficoIndicador::PintaHistograma(
    UCanvas* Canvas, const TArray<FBarraGrafico>& SerieA, const TArray<FBarraGrafico>* SerieB, bool bAlfaFija)
{
	FGraficoMotor* M = MotorPanel();
	if (!M || !Canvas)
	{
		return;
	}
	float W = Datos ? Datos->AnchoBarra : 0.0f;
	// An unset width becomes 4, and one below 1.5 becomes a single pixel, so thin bars stay
	// visible.
	W = W == 0.0f ? 4.0f : (W < 1.5f ? 1.0f : W);
	const float Y0 = YValor(0.0f, true);
	// The bars stand on zero: if that line is outside the pane, nothing is drawn.
	if (!(ArribaPanel < Y0 && Y0 < ArribaPanel + AltoPanel))
	{
		return;
	}
	const float Ancho = DerechaPanel - 3.0f;
	FLinearColor Rojo(M->ColorRojo);
	FLinearColor Verde(M->ColorVerde);
	if (bAlfaFija)
	{
		Rojo.A = 0.7f;
		Verde.A = 0.7f;
	}
	TArray<FCanvasUVTri> Barras_;
	const int32 N = SerieB ? std::min(SerieA.Num(), SerieB->Num()) : SerieA.Num();
	bool bPrimera = true;
	float YPrevia = 0.0f;
	for (int32 I = 0; I < N; ++I)
	{
		const float X = XPunto(SerieA[I]);
		if (!(IzquierdaPanel < X && X < Ancho - 2.0f))
		{
			continue;
		}
		const float Valor = SerieA[I].Cierre - (SerieB ? (*SerieB)[I].Cierre : 0.0f);
		const float Y = YValor(Valor, true);
		FLinearColor Color;
		// With fixed alpha the sign picks the colour. Otherwise the direction does: a larger y
		// than the previous drawn bar means a lower value and gives red, and the first bar is red
		// as well.
		if (bAlfaFija)
		{
			Color = Valor < 0.0f ? Rojo : Verde;
		}
		else
		{
			Color = bPrimera || Y > YPrevia ? Rojo : Verde;
		}
		bPrimera = false;
		YPrevia = Y;
		// Two triangles make the rectangle; for a negative value it hangs below the zero line.
		AnadeTriangulo(Barras_, FVector2D(X - W / 2, Y0), FVector2D(X + W / 2, Y0), FVector2D(X + W / 2, Y), Color);
		AnadeTriangulo(Barras_, FVector2D(X - W / 2, Y0), FVector2D(X + W / 2, Y), FVector2D(X - W / 2, Y), Color);
	}
	PintaTriangulos(Canvas, Barras_);
}

// Gives the value at the bar under the cursor, or the last one when BarraRaton is 0, negative or
// past the series. An empty series gives 0.
float FGraficoIndicador::ValorActual() const
{
	if (Puntos.IsEmpty())
	{
		return 0.0f;
	}
	const FGraficoMotor* M = MotorPanel();
	if (Datos && M && M->BarraRaton > 0 && M->BarraRaton < Puntos.Num())
	{
		return Puntos[M->BarraRaton].Cierre;
	}
	return Puntos.Last().Cierre;
}

void FGraficoIndicador::EscribeValor(const FString& Texto) const
{
	if (!Panel || !Panel->Motor.Lienzo)
	{
		return;
	}
	FGraficoMotorCanvas& M = Panel->Motor;
	M.PintaTexto(Truncado(30.0f * M.EscalaTexto), 2, Texto, 3, M.ColorTexto.ToPackedARGB());
}

// Opaque black would vanish on the dark background of theme 1, so it is drawn white there. The
// line's stored colour does not change.
FLinearColor FGraficoIndicador::ColorDeLinea(const FLineaIndicador& Linea) const
{
	if (Linea.Color == 0xff000000u && TemaPanel == 1)
	{
		return FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
	}
	return FLinearColor(FColor(Linea.Color));
}

FLinearColor FGraficoIndicador::ColorLeyenda(uint32 Color, int32 Tema)
{
	const FLinearColor C{FColor(Color)};
	// On the dark background a dark line colour would not read: the caption takes it lightened.
	constexpr float MinimaLuminancia = 0.35f;
	if (Tema != 1 || C.GetLuminance() >= MinimaLuminancia)
	{
		return C;
	}
	// Mixing with white by T lifts the luminance from L to L + (1 - L) * T. The first term alone
	// would reach 0.35 and 0.25 is added on top: black gets T = 0.6, and L = 0.2 gets 0.4375,
	// which ends at 0.55. L is below 0.35 here, so the divisor cannot be zero.
	const float Mezcla = (MinimaLuminancia - C.GetLuminance()) / (1.0f - C.GetLuminance()) + 0.25f;
	const float T = FMath::Clamp(Mezcla, 0.0f, 1.0f);
	return FLinearColor(C.R + (1.0f - C.R) * T, C.G + (1.0f - C.G) * T, C.B + (1.0f - C.B) * T, 1.0f);
}

FLinearColor FGraficoIndicador::ConAlfa(uint32 Color, float Alfa)
{
	FLinearColor C{FColor(Color)};
	C.A = Alfa;
	return C;
}

// Positions run along working time, not the calendar. The first point is 0, and each later one
// adds the gap from the point before it: days when Historico is set, otherwise seconds within the
// session hours. Without Datos the position does not advance.
float FGraficoIndicador::PosicionSiguiente(
    float PosicionAnterior, const FDateTime& FechaAnterior, const FDateTime& Fecha, int32 PuntosPrevios) const
{
	if (PuntosPrevios == 0)
	{
		return 0.0f;
	}
	if (Datos == nullptr)
	{
		return PosicionAnterior;
	}
	if (Datos->Historico != 0)
	{
		return PosicionAnterior + static_cast<float>(Datos->DiasHabiles(FechaAnterior, Fecha));
	}
	// SegundosHabiles takes the new date first, whereas DiasHabiles above takes the earlier one
	// first.
	return PosicionAnterior + Datos->SegundosHabiles(Fecha, FechaAnterior, Datos->AperturaSesion, Datos->CierreSesion);
}

void FGraficoIndicador::PonPosiciones(TArray<FBarraGrafico>& Serie, int32 Desde) const
{
	// Shared positions are used while they are valid for the present Datos; otherwise a local set
	// is resolved for this call.
	if (Posiciones != nullptr && Posiciones->Vale(Datos))
	{
		Posiciones->PonPosiciones(Serie, Desde);
		return;
	}
	// The market is classified once for the whole series.
	FPosicionesSerie Propias;
	Propias.Resuelve(Datos);
	Propias.PonPosiciones(Serie, Desde);
}

// Copies by index, so both series must have their points on the same bars. It stops at the shorter
// one, and a negative Desde counts as 0.
void FGraficoIndicador::CopiaPosiciones(TArray<FBarraGrafico>& Serie, const TArray<FBarraGrafico>& Modelo, int32 Desde)
{
	const int32 N = Serie.Num() < Modelo.Num() ? Serie.Num() : Modelo.Num();
	for (int32 I = std::max(Desde, 0); I < N; ++I)
	{
		Serie.GetData()[I].PosicionX = Modelo.GetData()[I].PosicionX;
	}
}

// Keeps the first Desde bars and replaces the rest, trusting the caller that the kept ones have
// not changed. With 100 bars held, 102 coming in and Desde 99, three are copied.
void FGraficoIndicador::CopiaSerie(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	if (Desde <= 0 || Desde > Barras.Num())
	{
		Barras = Serie;
		return;
	}
	// An incoming series shorter than Desde cuts the kept part as well. The append then starts
	// from the length that is left.
	Barras.SetNum(std::min(Desde, Serie.Num()));
	Barras.Append(Serie.GetData() + Barras.Num(), Serie.Num() - Barras.Num());
}

// The returned reference holds until the next point is added, since growing the array may move its
// elements.
FBarraGrafico& FGraficoIndicador::AnadePunto(TArray<FBarraGrafico>& Serie, float Valor, const FDateTime& Fecha)
{
	FBarraGrafico& P = Serie.AddDefaulted_GetRef();
	P.Cierre = Valor;
	P.Fecha = Fecha;
	return P;
}

namespace
{
	// Where a routine starts: at R's element with its state and the outputs before it, or at the
	// first element with none. Without a state to pick up R keeps none until the routine saves one.
	template <typename TEstado>
	int32 Empieza(FGraficoIndicador::TReanuda<TEstado>* R, int32 Desde, int32 N, TArray<FBarraGrafico>& Salida, TEstado& Estado)
	{
		if (R && R->Sirve(Desde, N, Salida))
		{
			// Outputs beyond the saved count are cut off, because the routine writes them again
			// from R's element on.
			Salida.SetNum(R->Salidas);
			Estado = R->Estado;
			return R->Entrada;
		}
		Salida.Reset();
		if (R)
		{
			R->Entrada = INDEX_NONE;
		}
		return 0;
	}

	// No output and no state: a routine that has nothing to calculate.
	template <typename TEstado>
	int32 SinSalida(FGraficoIndicador::TReanuda<TEstado>* R, TArray<FBarraGrafico>& Salida)
	{
		Salida.Reset();
		if (R)
		{
			R->Entrada = INDEX_NONE;
		}
		return 0;
	}
}

// Keeps a running sum, so the cost per bar does not depend on the period. Returns the index in
// Salida of the first point written in this run.
int32 FGraficoIndicador::MediaSimple(
    const TArray<FBarraGrafico>& Serie, float Periodo, TArray<FBarraGrafico>& Salida, TReanuda<float>* R, int32 Desde, int32 Corte)
{
	// A negative period would take values back out of the sum from beyond the series.
	if (!(Periodo > 0.0f))
	{
		return SinSalida(R, Salida);
	}
	const FBarraGrafico* S = Serie.GetData();
	const int32 N = Serie.Num();
	float Suma = 0.0f;
	const int32 Inicio = Empieza(R, Desde, N, Salida, Suma);
	const int32 Primera = Salida.Num();
	if (Inicio == 0)
	{
		FGraficoIndicador::Reserva(Salida, N);
	}
	for (int32 I = Inicio; I < N; ++I)
	{
		// Saved before the bar's own close enters the sum, so that bar can change later and be
		// calculated again from this state.
		if (R && I == Corte)
		{
			R->Guarda(I, Salida.Num(), Suma);
		}
		// The point at bar i averages the bars before it: the chart draws it one bar late, as the
		// users have always seen it.
		if (static_cast<float>(I) >= Periodo)
		{
			FBarraGrafico& P = AnadePunto(Salida, Suma / Periodo, S[I].Fecha);
			P.IndiceBarra = I;
			Suma -= S[Truncado(static_cast<float>(I) - Periodo)].Cierre;
		}
		Suma += S[I].Cierre;
	}
	return Primera;
}

// Gives one point per bar, starting from the first close. With period 9 Alfa is 0.2, so closes 10
// and 20 give 10 and then 0.8 * 10 + 0.2 * 20 = 12.
int32 FGraficoIndicador::MediaExponencial(
    const TArray<FBarraGrafico>& Serie, float Periodo, TArray<FBarraGrafico>& Salida, TReanuda<float>* R, int32 Desde, int32 Corte)
{
	const int32 N = Serie.Num();
	float E = 0.0f;
	const int32 Inicio = Empieza(R, Desde, N, Salida, E);
	const int32 Primera = Salida.Num();
	if (Inicio == 0)
	{
		FGraficoIndicador::Reserva(Salida, N);
	}
	const float Alfa = 2.0f / (Periodo + 1.0f);
	for (int32 I = Inicio; I < N; ++I)
	{
		if (R && I == Corte)
		{
			R->Guarda(I, Salida.Num(), E);
		}
		const FBarraGrafico& B = Serie.GetData()[I];
		E = I == 0 ? B.Cierre : (1.0f - Alfa) * E + Alfa * B.Cierre;
		FBarraGrafico& P = AnadePunto(Salida, E, B.Fecha);
		// The point also carries the bar's close, in Apertura.
		P.Apertura = B.Cierre;
		P.IndiceBarra = I;
	}
	// The loop stops short of N, so a state for continuing after the last bar has to be saved
	// here.
	if (R && Corte == N)
	{
		R->Guarda(N, Salida.Num(), E);
	}
	return Primera;
}

// Each output depends on its own bar alone, so resuming needs no saved state. Desde is limited to
// what both series hold, and later outputs are rewritten.
int32 FGraficoIndicador::PrecioTipico(const TArray<FBarraGrafico>& Barras, TArray<FBarraGrafico>& Salida, int32 Desde)
{
	const int32 Primera = std::clamp(Desde, 0, std::min(Salida.Num(), Barras.Num()));
	Salida.SetNum(Primera);
	FGraficoIndicador::Reserva(Salida, Barras.Num());
	for (int32 I = Primera; I < Barras.Num(); ++I)
	{
		const FBarraGrafico& B = Barras.GetData()[I];
		AnadePunto(Salida, (B.Minimo + B.Maximo + B.Cierre) * 0.33333334f, B.Fecha);
	}
	return Primera;
}

// Takes the largest of the bar's range and the distances of its extremes from the previous close.
// With a high of 12, a low of 10 and a previous close of 15, these are 2, 3 and 5, so 5. A NaN
// close fails both comparisons and leaves the plain range.
float FGraficoIndicador::RangoVerdadero(const FBarraGrafico& Barra, float CierreAnterior)
{
	const float Rango = Barra.Maximo - Barra.Minimo;
	const float Arriba = std::fabs(Barra.Maximo - CierreAnterior);
	const float Abajo = std::fabs(Barra.Minimo - CierreAnterior);
	float Mayor = Rango;
	if (Arriba > Mayor)
	{
		Mayor = Arriba;
	}
	if (Abajo > Mayor)
	{
		Mayor = Abajo;
	}
	return Mayor;
}

namespace
{
	// The window extremes of bar T from those of the window's bars before it, kept in a
	// calculation that picked up late: a bar that beats the kept extreme strictly takes its place,
	// as it would push every other bar out of the queue.
	template <bool bMaximo>
	int32 ConUltima(const FBarraGrafico* S, int32 Parcial, int32 T)
	{
		const float V = TColaExtremo<bMaximo>::Valor(S[T]);
		if (std::isnan(V))
		{
			return Parcial;
		}
		return Parcial == INDEX_NONE || TColaExtremo<bMaximo>::Gana(V, TColaExtremo<bMaximo>::Valor(S[Parcial])) ? T : Parcial;
	}

	// The extreme of bars Desde ... Hasta as the queue would give it: the older bar wins a tie and
	// NaN values never count.
	template <bool bMaximo>
	int32 ExtremoDe(const FBarraGrafico* S, int32 Desde, int32 Hasta)
	{
		int32 Mejor = INDEX_NONE;
		// Early windows reach back before the series and are cut at bar 0.
		for (int32 I = std::max(Desde, 0); I <= Hasta; ++I)
		{
			Mejor = ConUltima<bMaximo>(S, Mejor, I);
		}
		return Mejor;
	}

	// The extremes of the window of T bars wide ending at bar T, without bar T itself.
	FGraficoIndicador::FExtremos ExtremosAntes(const FBarraGrafico* S, int32 T, int32 Ancho)
	{
		// Bar T is left out so that it can still change without spoiling the kept extremes. For T
		// = 10 and a width of 5, bars 6 to 9 are searched.
		return {ExtremoDe<true>(S, T - Ancho + 1, T - 1), ExtremoDe<false>(S, T - Ancho + 1, T - 1)};
	}

	// Walks the windows of Ancho bars ending at every bar from the first to calculate on, with the
	// queues for a whole calculation and from the kept extremes for one that picked up late;
	// Paso gets each bar's extremes. The state is kept before bar Corte, with the count of Salida's
	// outputs (one per bar without it).
	template <typename FPaso>
	void RecorreVentanas(const TArray<FBarraGrafico>& Serie, int32 Ancho, int32 Inicio, const FGraficoIndicador::FExtremos& Kept,
	    FGraficoIndicador::TReanuda<FGraficoIndicador::FExtremos>* R, int32 Corte, const TArray<FBarraGrafico>* Salida, FPaso&& Paso)
	{
		const int32 N = Serie.Num();
		const FBarraGrafico* S = Serie.GetData();
		// In a whole calculation the queues admit and release each bar at most once, so the time
		// does not grow with the width of the window.
		if (Inicio == 0)
		{
			TColaExtremo<true> ColaMax(N);
			TColaExtremo<false> ColaMin(N);
			for (int32 T = 0; T < N; ++T)
			{
				if (R && T == Corte)
				{
					// Taken before bar T enters the queues, with the window start that T itself
					// uses, so asking early drops no bar that is still needed.
					R->Guarda(T, Salida ? Salida->Num() : T, {ColaMax.Frente(T - Ancho + 1), ColaMin.Frente(T - Ancho + 1)});
				}
				ColaMax.Entra(S, T);
				ColaMin.Entra(S, T);
				Paso(T, ColaMax.Frente(T - Ancho + 1), ColaMin.Frente(T - Ancho + 1));
			}
			return;
		}
		for (int32 T = Inicio; T < N; ++T)
		{
			// The kept extremes belong to the first window alone. Later ones are searched afresh,
			// at a cost of one window per bar, which suits a run over a few last bars.
			const FGraficoIndicador::FExtremos Antes = T == Inicio ? Kept : ExtremosAntes(S, T, Ancho);
			if (R && T == Corte)
			{
				R->Guarda(T, Salida ? Salida->Num() : T, Antes);
			}
			Paso(T, ConUltima<true>(S, Antes.Maximo, T), ConUltima<false>(S, Antes.Minimo, T));
		}
	}
}

// Fills the two index arrays, one entry per bar, with INDEX_NONE where the window has no value.
// Returns the first entry rewritten.
int32 FGraficoIndicador::IndicesExtremos(const TArray<FBarraGrafico>& Serie, int32 Ancho, TArray<int32>& IndiceMaximo,
    TArray<int32>& IndiceMinimo, TReanuda<FExtremos>* R, int32 Desde, int32 Corte)
{
	const int32 N = Serie.Num();
	if (Ancho < 1)
	{
		Ancho = 1;
	}
	int32 Inicio = 0;
	FExtremos Kept;
	// Resuming requires that the first changed bar is not before the saved one, and that both
	// arrays still hold every entry before it.
	if (R && R->Entrada != INDEX_NONE && Desde >= R->Entrada && R->Entrada <= N && R->Entrada <= IndiceMaximo.Num() &&
	    R->Entrada <= IndiceMinimo.Num())
	{
		Inicio = R->Entrada;
		Kept = R->Estado;
	}
	else if (R)
	{
		R->Entrada = INDEX_NONE;
	}
	IndiceMaximo.SetNum(N);
	IndiceMinimo.SetNum(N);
	// Taken after the resizing, which may move the arrays.
	int32* Maximos = IndiceMaximo.GetData();
	int32* Minimos = IndiceMinimo.GetData();
	RecorreVentanas(Serie, Ancho, Inicio, Kept, R, Corte, nullptr,
	    [&](int32 T, int32 Maximo, int32 Minimo)
	    {
		    Maximos[T] = Maximo;
		    Minimos[T] = Minimo;
	    });
	return Inicio;
}

int32 FGraficoIndicador::ValorVentanas(const TArray<FBarraGrafico>& Serie, float Periodo,
    float (*Valor)(float Alto, float Bajo, float Cierre), TArray<FBarraGrafico>& Salida, bool bEnExtremos, TReanuda<FExtremos>* R,
    int32 Desde, int32 Corte)
{
	const int32 P = PeriodoEntero(Periodo);
	const int32 N = Serie.Num();
	// The first point falls on bar P, so a series of P bars or fewer has none.
	if (P == 0 || P >= N)
	{
		return SinSalida(R, Salida);
	}
	// The windows' extremes as IndicesExtremos finds them, taken in the same pass over the bars.
	FExtremos Kept;
	const int32 Inicio = Empieza(R, Desde, N, Salida, Kept);
	const int32 Primera = Salida.Num();
	if (Inicio == 0)
	{
		FGraficoIndicador::Reserva(Salida, N - P);
	}
	const FBarraGrafico* S = Serie.GetData();
	// Salida is passed along so that the saved state carries its real length, which is not the bar
	// number: early bars and flat windows give no point.
	RecorreVentanas(Serie, P, Inicio, Kept, R, Corte, &Salida,
	    [&](int32 T, int32 IndiceMaximo, int32 IndiceMinimo)
	    {
		    if (T < P)
		    {
			    return;
		    }
		    float Alto = 0.0f;
		    if (IndiceMaximo >= 0 && S[IndiceMaximo].Maximo > Alto)
		    {
			    Alto = S[IndiceMaximo].Maximo;
		    }
		    if (IndiceMinimo < 0)
		    {
			    return;
		    }
		    const float Bajo = S[IndiceMinimo].Minimo;
		    // A window without height gives no point, so the position of an output does not tell
		    // its bar; its date does.
		    if (Alto != Bajo)
		    {
			    const float V = Valor(Alto, Bajo, S[T].Cierre);
			    FBarraGrafico& Punto = AnadePunto(Salida, V, S[T].Fecha);
			    // The window routines read Maximo and Minimo, so filling them lets this output
			    // serve as the input of another window calculation.
			    if (bEnExtremos)
			    {
				    Punto.Maximo = V;
				    Punto.Minimo = V;
			    }
		    }
	    });
	return Primera;
}

// Carries a value that follows the relative change of the close, on bars whose volume rises if
// bSube is set, or falls if not. Other bars, including those of equal volume, repeat the value, so
// there is one point per bar.
int32 FGraficoIndicador::IndiceVolumen(const TArray<FBarraGrafico>& Barras, float Inicial, bool bSube, TArray<FBarraGrafico>& Salida,
    TReanuda<float>* R, int32 Desde, int32 Corte)
{
	const int32 N = Barras.Num();
	if (N == 0)
	{
		return SinSalida(R, Salida);
	}
	const FBarraGrafico* S = Barras.GetData();
	float Valor = static_cast<float>(Truncado(Inicial));
	const int32 Inicio = Empieza(R, Desde, N, Salida, Valor);
	const int32 Primera = Salida.Num();
	if (Inicio == 0)
	{
		FGraficoIndicador::Reserva(Salida, N);
	}
	for (int32 T = Inicio; T < N; ++T)
	{
		if (R && T == Corte)
		{
			R->Guarda(T, Salida.Num(), Valor);
		}
		if (T > 0 && (bSube ? S[T].Volumen > S[T - 1].Volumen : S[T].Volumen < S[T - 1].Volumen))
		{
			// From 1000, a close going from 50 to 51 on a counted bar gives 1000 * (0.02 + 1) =
			// 1020.
			Valor = Valor * ((S[T].Cierre - S[T - 1].Cierre) / S[T - 1].Cierre + 1.0f);
		}
		AnadePunto(Salida, Valor, S[T].Fecha);
	}
	return Primera;
}

// Cuts towards zero, so -2.7 gives -2. Converting NaN or an out-of-range float to an integer is
// undefined in C++, so those cases are settled first: NaN gives 0, the rest the nearest limit.
int32 FGraficoIndicador::Truncado(float Valor)
{
	if (std::isnan(Valor))
	{
		return 0;
	}
	// This is 2 to the 31st, one above the largest int32, so equality is already too big. The
	// lower limit is itself an int32 and passes.
	if (Valor >= 2147483648.0f)
	{
		return std::numeric_limits<int32>::max();
	}
	if (Valor < -2147483648.0f)
	{
		return std::numeric_limits<int32>::min();
	}
	return static_cast<int32>(Valor);
}

// Zero marks an unusable period: 14.9 gives 14, while 0.5, -3 and NaN give 0.
int32 FGraficoIndicador::PeriodoEntero(float Valor)
{
	const int32 Periodo = Truncado(Valor);
	return Periodo >= 1 ? Periodo : 0;
}

// Formato must hold as many floating-point placeholders as NumValores says, since the values are
// passed as doubles. With 0 the text is taken literally, and counts other than 0, 1 and 2 use
// three values.
void FGraficoIndicador::PonNombre(const TCHAR* Formato, int32 NumValores)
{
	const double V0 = Lineas[0].Valor;
	const double V1 = Lineas[1].Valor;
	const double V2 = Lineas[2].Valor;
	switch (NumValores)
	{
	case 0: Nombre = Formato; break;
	case 1: Nombre = FString::Printf(Formato, V0); break;
	case 2: Nombre = FString::Printf(Formato, V0, V1); break;
	default: Nombre = FString::Printf(Formato, V0, V1, V2); break;
	}
}
