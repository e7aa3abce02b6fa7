// FGraficoMotor's painters: the price chart, its frame and grid, levels, time axes, positions and
// alarms, drawn on the engine's Canvas.

#include "Chart/DatosDibujo.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/GraficoMotor.h"
#include "Chart/TrazoColumnas.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/Font.h"
#include "Render2D/Texture.h"
#include "Session/DatosAlarma.h"
#include "Session/DatosCartera.h"
#include "Session/ZendavoGameInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
	// Far outside any target: coordinates are held within it, so a broken scale never reaches
	// the painter as an infinity.
	constexpr double LimiteCoordenada = 1.0e6;
	// The axes' walks stop here whatever the range says.
	constexpr int32 MaximoPasosEje = 200000;

	// Truncates toward zero and saturates, since casting an out-of-range double to int32 is
	// undefined: -2.7 gives -2 and 3e9 gives INT32_MAX.
	int32 Entero(double Valor)
	{
		if (!std::isfinite(Valor))
		{
			// A NaN fails both comparisons and comes out as 0; an infinity goes to the end of the
			// range on its own side.
			return Valor > 0.0 ? INT32_MAX : (Valor < 0.0 ? INT32_MIN : 0);
		}
		return Valor >= 2147483647.0 ? INT32_MAX : (Valor <= -2147483648.0 ? INT32_MIN : static_cast<int32>(Valor));
	}

	// Clamping doesn't turn a NaN into a number, so the helpers below test their values with
	// Finitos before they call this.
	double Acota(double Valor) { return std::clamp(Valor, -LimiteCoordenada, LimiteCoordenada); }

	bool Finitos(double A, double B, double C = 0.0, double D = 0.0)
	{
		return std::isfinite(A) && std::isfinite(B) && std::isfinite(C) && std::isfinite(D);
	}

	// The one-pixel wicks of one pixel column, in the order they are drawn.
	class FMechasColumna
	{
	public:
		// An empty column answers INT32_MIN, which no painted bar can have as its X, so the candle
		// loop's first comparison sees a change of column and resolves an empty list, which draws
		// nothing.
		int32 Columna() const { return bHay ? X : INT32_MIN; }

		// There is one X for the whole list, so the caller must call Resuelve before it adds a
		// wick of another column. Rows are kept as int64 because Entero can saturate, and the
		// steps of one row up or down in Resuelve and Cubre would then overflow an int32.
		void Anade(int32 NuevaX, int32 Arriba, int32 Abajo, const FLinearColor& Color)
		{
			X = NuevaX;
			bHay = true;
			Mechas.push_back({std::min<int64>(Arriba, Abajo), std::max<int64>(Arriba, Abajo), Color});
		}

		// Hands every piece of the wicks that no later one covers to Pinta(X, Arriba, Abajo, Color), the
		// rows from Arriba to Abajo both included, and empties the column.
		template <typename FPinta>
		void Resuelve(FPinta&& Pinta)
		{
			// Goes from the last wick drawn to the first, with Tapado holding the rows that later
			// wicks already own. With red on rows 10 to 50 and then green on 20 to 30, green is
			// handed over whole, then red as 10 to 19 and 31 to 50.
			Tapado.clear();
			for (auto M = Mechas.rbegin(); M != Mechas.rend(); ++M)
			{
				// The first row of this wick that isn't decided yet; it moves down past each
				// covered run the wick meets.
				int64 Desde = M->Arriba;
				for (const FTramo& C : Tapado)
				{
					if (C.Abajo < Desde)
					{
						continue;
					}
					if (C.Arriba > M->Abajo)
					{
						// Tapado is sorted from top to bottom, so once a run starts below the wick
						// no later run can touch it.
						break;
					}
					if (C.Arriba > Desde)
					{
						Pinta(X, static_cast<double>(Desde), static_cast<double>(C.Arriba - 1), M->Color);
					}
					Desde = C.Abajo + 1;
					if (Desde > M->Abajo)
					{
						break;
					}
				}
				if (Desde <= M->Abajo)
				{
					Pinta(X, static_cast<double>(Desde), static_cast<double>(M->Abajo), M->Color);
				}
				// Added after its own pieces are handed over; done earlier, the wick would find
				// itself covered and draw nothing.
				Cubre(M->Arriba, M->Abajo);
			}
			Mechas.clear();
			bHay = false;
		}

	private:
		struct FMecha
		{
			int64 Arriba, Abajo;
			FLinearColor Color;
		};
		struct FTramo
		{
			int64 Arriba, Abajo;
		};

		// Rows Arriba to Abajo join the covered ones, kept in order and apart.
		void Cubre(int64 Arriba, int64 Abajo)
		{
			// Skips the runs that end before Arriba with at least one free row between. The + 1
			// makes touching runs merge: 10 to 19 joined by 20 to 30 becomes 10 to 30, so the list
			// stays short and its runs never meet.
			size_t I = 0;
			while (I < Tapado.size() && Tapado[I].Abajo + 1 < Arriba)
			{
				++I;
			}
			size_t J = I;
			while (J < Tapado.size() && Tapado[J].Arriba <= Abajo + 1)
			{
				Arriba = std::min(Arriba, Tapado[J].Arriba);
				Abajo = std::max(Abajo, Tapado[J].Abajo);
				++J;
			}
			Tapado.erase(Tapado.begin() + static_cast<std::ptrdiff_t>(I), Tapado.begin() + static_cast<std::ptrdiff_t>(J));
			Tapado.insert(Tapado.begin() + static_cast<std::ptrdiff_t>(I), {Arriba, Abajo});
		}

		int32 X = 0;
		bool bHay = false;
		std::vector<FMecha> Mechas;
		std::vector<FTramo> Tapado;
	};

	// The number is packed as 0xAARRGGBB, the order in which FColor keeps its bytes.
	FLinearColor Lineal(uint32 Color) { return FLinearColor(FColor(Color)); }
	FLinearColor Lineal(const FColor& Color) { return FLinearColor(Color); }
	// Eight hex digits are read as RRGGBBAA, so alpha comes last here, unlike in the packed
	// colours: "f0101077" has alpha 0x77.
	FLinearColor DeHex(const TCHAR* Hex) { return FLinearColor(FColor::FromHex(FString(Hex))); }

	// Takes canvas coordinates: the caller adds OrigenX and OrigenY. A null canvas or a coordinate
	// that isn't finite drops the line, and the rest are clamped.
	void Linea(UCanvas* Canvas, double X1, double Y1, double X2, double Y2, double Grosor, const FLinearColor& Color,
	    ESimpleElementBlendMode Mezcla = SE_BLEND_Opaque)
	{
		if (!Canvas || !Finitos(X1, Y1, X2, Y2))
		{
			return;
		}
		FCanvasLineItem Item(FVector2D(Acota(X1), Acota(Y1)), FVector2D(Acota(X2), Acota(Y2)));
		Item.LineThickness = static_cast<float>(Grosor);
		Item.SetColor(Color);
		Item.BlendMode = Mezcla;
		Canvas->DrawItem(Item);
	}

	void Baldosa(UCanvas* Canvas, double X, double Y, double W, double H, const FLinearColor& Color, ESimpleElementBlendMode Mezcla)
	{
		if (!Canvas || !Finitos(X, Y, W, H))
		{
			return;
		}
		FCanvasTileItem Item(FVector2D(Acota(X), Acota(Y)), GWhiteTexture, FVector2D(Acota(W), Acota(H)), Color);
		Item.BlendMode = Mezcla;
		Canvas->DrawItem(Item);
	}

	// A column's translucent volume bars, each drawn over the ones before it, leave on every run
	// of rows between two of their heights what blending the bars reaching that run, in their
	// order, gives: one colour a run. Filled so, each pixel is painted once, however many bars the
	// column holds. Capas holds each bar's height and colour in order.
	struct FTramoVolumen
	{
		FColor Color;
		int32 Arriba = 0;
		int32 Abajo = 0;
	};
	// Alturas is scratch space that is cleared here, while Tramos is only appended to, so the
	// caller empties it between columns. With bars of height 10 and 4, the result is a run from 10
	// to 4 with the taller bar's colour and one from 4 to 0 with both blended.
	void ComponeColumnaVolumen(
	    const std::vector<std::pair<int32, FColor>>& Capas, std::vector<int32>& Alturas, std::vector<FTramoVolumen>& Tramos)
	{
		Alturas.clear();
		for (const auto& [H, Color] : Capas)
		{
			if (H > 0)
			{
				Alturas.push_back(H);
			}
		}
		// Sorted from tall to short without repeats, each height is the top of one run and the
		// next height its bottom; the last run ends at the base, 0.
		std::sort(Alturas.begin(), Alturas.end(), std::greater<int32>());
		Alturas.erase(std::unique(Alturas.begin(), Alturas.end()), Alturas.end());
		for (SIZE_T J = 0; J < Alturas.size(); ++J)
		{
			const int32 Techo = Alturas[J];
			const int32 Suelo = J + 1 < Alturas.size() ? Alturas[J + 1] : 0;
			// The canvas blends the 8-bit colour over what is there: the same sums, once.
			double R = 0.0, G = 0.0, B = 0.0, Queda = 1.0;
			int32 Cuantas = 0;
			FColor Unica;
			for (const auto& [H, Color] : Capas)
			{
				// A bar reaches this run only if it is at least as tall as the run's top; shorter
				// ones end below it.
				if (H < Techo)
				{
					continue;
				}
				const double A = Color.A / 255.0;
				// The channels build up already multiplied by alpha, in drawing order, while Queda
				// is the share of the background that still shows through.
				R = R * (1.0 - A) + Color.R * A;
				G = G * (1.0 - A) + Color.G * A;
				B = B * (1.0 - A) + Color.B * A;
				Queda *= 1.0 - A;
				Unica = Color;
				++Cuantas;
			}
			// A run under a single bar keeps that bar's exact colour, with no rounding.
			FColor Color = Unica;
			if (Cuantas > 1)
			{
				// Dividing by the joint alpha turns the sums back into a plain colour, so blending
				// it once gives what the separate bars would. Two bars of alpha 128 leave 0.248 of
				// the background, so the joint alpha is 0.752, stored as 192.
				const double Alfa = 1.0 - Queda;
				const auto Canal = [Alfa](double V) { return static_cast<uint8>(std::clamp(std::lround(V / Alfa), 0L, 255L)); };
				Color = FColor(Canal(R), Canal(G), Canal(B), static_cast<uint8>(std::clamp(std::lround(Alfa * 255.0), 0L, 255L)));
			}
			// Arriba and Abajo are heights above the base here, not screen rows, so Arriba is the
			// larger; PintaGrafico turns them into rows.
			Tramos.push_back({Color, Techo, Suelo});
		}
	}

	// Two triangles of one colour covering X1..X2 by Y1..Y2.
	void AnadeRectangulo(TArray<FCanvasUVTri>& Lista, double X1, double Y1, double X2, double Y2, const FLinearColor& Color)
	{
		if (!Finitos(X1, Y1, X2, Y2))
		{
			return;
		}
		// The corners run clockwise from the top left when X1 < X2 and Y1 < Y2; the triangles
		// A-B-C and A-C-D share the diagonal.
		const FVector2D A(Acota(X1), Acota(Y1)), B(Acota(X2), Acota(Y1)), C(Acota(X2), Acota(Y2)), D(Acota(X1), Acota(Y2));
		FCanvasUVTri T;
		T.V0_Color = T.V1_Color = T.V2_Color = Color;
		T.V0_Pos = A;
		T.V1_Pos = B;
		T.V2_Pos = C;
		Lista.Add(T);
		T.V1_Pos = C;
		T.V2_Pos = D;
		Lista.Add(T);
	}

	void AnadeTriangulo(TArray<FCanvasUVTri>& Lista, FVector2D A, FVector2D B, FVector2D C, const FLinearColor& Color)
	{
		if (!Finitos(A.X, A.Y, B.X, B.Y) || !Finitos(C.X, C.Y))
		{
			return;
		}
		FCanvasUVTri T;
		T.V0_Pos = FVector2D(Acota(A.X), Acota(A.Y));
		T.V1_Pos = FVector2D(Acota(B.X), Acota(B.Y));
		T.V2_Pos = FVector2D(Acota(C.X), Acota(C.Y));
		T.V0_Color = T.V1_Color = T.V2_Color = Color;
		Lista.Add(T);
	}

	// The whole list goes out as one item with one blend mode, so triangles that need another mode
	// must go in a list of their own.
	void PintaTriangulos(UCanvas* Canvas, const TArray<FCanvasUVTri>& Lista, ESimpleElementBlendMode Mezcla)
	{
		if (!Canvas || Lista.IsEmpty())
		{
			return;
		}
		FCanvasTriangleItem Item(Lista, GWhiteTexture);
		Item.BlendMode = Mezcla;
		Canvas->DrawItem(Item);
	}

	// Screen place of a painted bar or point, for the pointer code.
	void MarcaBarra(FBarraGrafico& Barra, int32 XCentro, int32 XPintado, int32 YPintado, int32 AnchoPintado)
	{
		// Line and area series pass 0 as the painted width; candles pass their body's left edge
		// and width, with XCentro in the middle of the body.
		Barra.PixelX = XCentro;
		Barra.Datos6[0] = static_cast<float>(XPintado);
		Barra.Datos6[1] = static_cast<float>(YPintado);
		Barra.Datos6[2] = static_cast<float>(AnchoPintado);
		Barra.Datos6[3] = 0.0f;
	}

	const TCHAR* const Meses[] = {TEXT("Ene"), TEXT("Feb"), TEXT("Mar"), TEXT("Abr"), TEXT("May"), TEXT("Jun"), TEXT("Jul"), TEXT("Ago"),
	    TEXT("Sep"), TEXT("Oct"), TEXT("Nov"), TEXT("Dic")};

	FDateTime SoloFecha(const FDateTime& T) { return FDateTime(T.GetYear(), T.GetMonth(), T.GetDay()); }
}

// Scales the size but not the position, and adds the engine's origin itself. A width of 50 at text
// scale 1.5 in the large format becomes 90. Only a Modo of exactly 1 is translucent; any other
// value paints opaque.
void FGraficoMotor::PintaRectangulo(float X, float Y, float AnchoRect, float AltoRect, float Modo, uint32 Color)
{
	double W = static_cast<double>(AnchoRect) * EscalaTexto;
	double H = static_cast<double>(AltoRect) * EscalaTexto;
	if (FormatoLarge == 1)
	{
		W *= 1.2;
		H *= 1.2;
	}
	Baldosa(Canvas, static_cast<double>(X) + OrigenX, static_cast<double>(Y) + OrigenY, W, H, Lineal(Color),
	    Modo == 1.0f ? SE_BLEND_Translucent : SE_BLEND_Opaque);
}

// Class 6 is measured against the last price and the other classes against Anterior.
float FGraficoMotor::CambioNivel(float Precio, int32 Clase) const
{
	// Without a price to compare with there is no change to show.
	return CambioPorCiento(Precio, Datos ? (Clase == 6 ? Datos->Ultimo : Datos->Anterior) : 0.0f);
}

// Without a top margin, the label pass holds the row far enough inside the pane for the pair of
// texts, 13 above the line and 12 below. At scale 1 with Alto 100, row 5 becomes 13 and row 95
// becomes 88. The line pass keeps the true row.
int32 FGraficoMotor::YNivel(float Y, int32 Pasada) const
{
	int32 G = Entero(Y);
	if (MargenSuperior == 0 && Pasada == 0)
	{
		G = std::max(G, Entero(13.0 * EscalaTexto));
		G = std::min(G, Entero(Alto - 12.0 * EscalaTexto));
	}
	return G;
}

// Tests whether two spans of rows overlap. At scale 1 with the tag at row 100, its span is 92 to
// 107: a scale line at 119 starts its label at 106 and is covered, while one at 120 starts at 107
// and is free.
bool FGraficoMotor::TapaUltimo(int32 G) const
{
	if (YEtiquetaUltimo == INDEX_NONE)
	{
		return false;
	}
	// The scale's pair runs from 13 above its line to 12 below; the tag from 8 above to 7 below.
	const double A = EscalaTexto;
	return G - 13.0 * A < YEtiquetaUltimo + 7.0 * A && G + 12.0 * A > YEtiquetaUltimo - 8.0 * A;
}

// Each call reserves the rows it returns, so whoever asks first gets the place it wants; call it
// once per label and reuse the result. PintaGrafico empties the list at the start of a paint. With
// 40 to 53 taken, a label 13 high wanted at 45 goes to 53, 8 rows away, rather than 27, 18 rows
// away.
int32 FGraficoMotor::HuecoIzquierda(int32 Y, int32 AltoEtiqueta)
{
	// X is the top of a taken span and Y its bottom, which isn't part of it, so labels may touch
	// without counting as overlapping.
	const auto Libre = [&](int32 C)
	{ return !EtiquetasIzquierda.ContainsByPredicate([&](const FIntPoint& E) { return C < E.Y && C + AltoEtiqueta > E.X; }); };
	// Stays the answer when no free place fits inside the pane, in which case the labels overlap.
	int32 Mejor = Y;
	if (!Libre(Y))
	{
		// Just below or just above a label already there, the nearer free one inside the pane.
		const int32 Arriba = MargenSuperior;
		const int32 Abajo = Entero(static_cast<double>(MargenSuperior) + Alto) - AltoEtiqueta;
		int64 Distancia = std::numeric_limits<int64>::max();
		for (const FIntPoint& E : EtiquetasIzquierda)
		{
			for (const int32 C : {E.Y, E.X - AltoEtiqueta})
			{
				const int64 D = std::abs(int64(C) - int64(Y));
				if (C >= Arriba && C <= Abajo && D < Distancia && Libre(C))
				{
					Distancia = D;
					Mejor = C;
				}
			}
		}
	}
	// Added after the search, because growing the array while the loop walks it would break the
	// iteration.
	EtiquetasIzquierda.Add(FIntPoint(Mejor, Mejor + AltoEtiqueta));
	return Mejor;
}

// Returns the price's row, which PintaEscalaPrecios uses to space the grid, or 0 when there is no
// height or no finite row. In 2D, classes 0, 1, 9 and 10 draw their line in pass 1, under the
// series, and their texts in pass 0, over it. The other classes draw everything in one call, so
// they must be called in one pass only.
float FGraficoMotor::PintaLineaPrecio(float Precio, int32 Clase, uint32 Color, FString Texto, int32 Pasada)
{
	if (Alto == 0.0f)
	{
		return 0.0f;
	}
	const float Y = PrecioAY(Precio);
	if (!std::isfinite(Y))
	{
		return 0.0f;
	}
	if (Modo3D == 1)
	{
		return PintaLineaPrecio3D(Precio, Clase, Color, std::move(Texto), Y);
	}
	const double A = EscalaTexto;
	// Nothing is drawn outside the pane, but the row is still returned. PintaGrafico repeats this
	// test to decide whether the last price has a tag, so the two must agree.
	if (Y < MargenSuperior || Y - 20.0 * A > Alto)
	{
		return Y;
	}
	const FString TP = TextoNivel(Precio);
	const float Cambio = CambioNivel(Precio, Clase);
	const FString TC = FString::Printf(TEXT("%.2f%%"), static_cast<double>(Cambio));
	const uint32 ColorCambioTexto = ColorCambio2(Cambio, 0.0f).ToPackedARGB();
	const uint32 Texto1 = ColorTexto.ToPackedARGB();
	int32 G = YNivel(Y, Pasada);
	// Linea wants canvas coordinates, so the origin is added here; PintaRectangulo adds it itself
	// and gets the plain G.
	const double YL = static_cast<double>(G) + OrigenY;
	const auto Cruza = [&](double Grosor, const FLinearColor& C) { Linea(Canvas, OrigenX, YL, Ancho + OrigenX, YL, Grosor, C); };
	const auto Trazos = [&](double Paso, double Largo, double Grosor, const FLinearColor& C)
	{
		for (double O = 0.0; O < Ancho; O += Paso)
		{
			Linea(Canvas, O + OrigenX, YL, O + Largo + OrigenX, YL, Grosor, C);
		}
	};
	const auto Etiqueta = [&](double X, double YT, const FString& T, int32 Estilo, uint32 C)
	{ PintaTexto(Entero(X), Entero(YT), T, Estilo, C); };
	switch (Clase)
	{
	case 0:
	case 1:
		if (Pasada == 1)
		{
			PintaRectangulo(0.0f, static_cast<float>(G), Ancho, 1.0f, 12.0f, ColorMarco.ToPackedARGB());
			if (Canvas)
			{
				Canvas->SetDrawColor(ColorTexto);
			}
		}
		// The last price's tag is the reading that matters where the two meet.
		if (Pasada == 0 && !TapaUltimo(G))
		{
			Etiqueta(Ancho + 4.0, G - 13.0 * A, TP, Clase, Texto1);
			Etiqueta(Ancho + 5.0, G + A, TC, Clase, ColorCambioTexto);
		}
		break;
	case 9:
	case 10:
		if (Pasada == 1)
		{
			Cruza((Clase == 9 ? 3.0 : 2.0) * A, Lineal(ColorMarco));
		}
		if (Pasada == 0)
		{
			if (Clase == 9 && OrigenY == 210.0f && G < 20)
			{
				G += 24;
			}
			Etiqueta(Ancho + 4.0, G - 13.0 * A, TP, Clase, Texto1);
			Etiqueta(Ancho + 5.0, G + 1.0, TC, Clase, ColorCambioTexto);
		}
		break;
	// The "Ayer" level of the price chart is a reference level too.
	case 8:
	case 11:
		Cruza(2.0 * A, Lineal(Color));
		if (Alto > 150.0f)
		{
			// Only the label moves to a free place; the line stays at the true price.
			Etiqueta(2.0, HuecoIzquierda(Entero(G - 14.0 * A), Entero(13.0 * A)), TP, 3, Color);
		}
		break;
	case 5:
		Trazos(10.0, 5.0, A, Lineal(Color));
		if (Alto > 150.0f)
		{
			Etiqueta(2.0, HuecoIzquierda(Entero(G - 14.0 * A), Entero(13.0 * A)), Texto, 3, Color);
		}
		break;
	case 6:
	case 7:
	{
		// Taken once and shared by the backdrop and the text, since a second call would find the
		// first one's rows occupied. On a low pane it stays 0 and isn't used, as both are left
		// out.
		const int32 Hueco = Alto > 150.0f ? HuecoIzquierda(Entero(G - 15.0 * A), Entero(15.0 * A)) : 0;
		if (Alto > 150.0f)
		{
			PintaRectangulo(0.0f, static_cast<float>(Hueco), 50.0f, Clase == 6 ? 14.0f : 16.0f, Clase == 6 ? 16.0f : 14.0f,
			    ColorFondoGra.ToPackedARGB());
		}
		if (Clase == 6)
		{
			Cruza(A, Lineal(Color));
		}
		else
		{
			Trazos(6.0, 3.0, A, Lineal(Color));
		}
		if (Alto > 150.0f)
		{
			Etiqueta(2.0, Hueco + A, TP, Clase == 6 ? 3 : 1, Color);
		}
		break;
	}
	case 12:
		// At the normal text size the tag goes from 8 above the line to 7 below, the extent
		// TapaUltimo reckons with; change them together.
		PintaRectangulo(Ancho + 4.0f, static_cast<float>(G - 8.0 * A), 45.0f, 15.0f, 14.0f, 0xff0000ffu);
		Trazos(6.0, 3.0, A, Lineal(Color));
		Etiqueta(Ancho + 7.0, G - 7.0 * A, TP, 2, 0xffffffffu);
		break;
	default: break;
	}
	return Y;
}

// Builds pieces instead of drawing: classes 0, 1 and 8 go to PiezasLineas, and 5, 6 and 7 to
// PiezasNiveles. A price outside the pane returns 0 here, where the 2D path returns its row, and
// classes 9 to 12 return the row without building anything.
float FGraficoMotor::PintaLineaPrecio3D(float Precio, int32 Clase, uint32 Color, FString Texto, float Y)
{
	if (Y < MargenSuperior || Y > Alto)
	{
		return 0.0f;
	}
	const bool bNivel = Clase == 5 || Clase == 6 || Clase == 7;
	if (!(Clase == 0 || Clase == 1 || Clase == 8 || bNivel))
	{
		return Y;
	}
	const FString TP = TextoNivel(Precio);
	const float Cambio = CambioNivel(Precio, Clase);
	const uint32 ColorCambioTexto = ColorCambio2(Cambio, 0.0f).ToPackedARGB();
	const uint32 Texto1 = ColorTexto.ToPackedARGB();
	FPiezaGrafico3D Pieza;
	const auto Trazos = [&](float H)
	{
		for (float O = 0.0f; O < Ancho; O += 6.0f)
		{
			Pieza.AnadeRectangulo(O, Y, O + 3.0f, Y + H, Profundidad + 0.2f);
		}
	};
	if (Clase == 0 || Clase == 1)
	{
		CreaPieza(&Pieza, 4);
		Pieza.AnadeRectangulo(0.0f, Y, Ancho, Y + 1.0f, Profundidad);
		CreaTexto(&Pieza);
		Pieza.PonTexto(TP, Ancho + 2.0f, Y, Clase == 0 ? 0.058f : 0.048f, Texto1, 0, 0.0f);
		CreaTexto2(&Pieza);
		Pieza.PonTexto(FString::Printf(TEXT("%.2f%%"), static_cast<double>(Cambio)), Ancho + 4.0f, Y - 10.0f, Clase == 0 ? 0.05f : 0.04f,
		    ColorCambioTexto, 1, 0.0f);
		Pieza.ActualizaMalla();
		// The move leaves the local piece hollow, so its texts and mesh must be finished before
		// this.
		PiezasLineas.Add(std::move(Pieza));
		return Y;
	}
	if (Clase == 8)
	{
		CreaPieza(&Pieza, 2);
		Pieza.AnadeRectangulo(0.0f, Y, Ancho, Y + 1.0f, Profundidad + 0.2f);
		CreaTexto(&Pieza);
		Pieza.PonTexto(TP, 2.0f, Y, 0.04f, Texto1, 0, 0.3f);
		CreaTexto2(&Pieza);
		Pieza.ActualizaMalla();
		PiezasLineas.Add(std::move(Pieza));
		return Y;
	}
	// The kind of piece comes from the level's name for class 5, and from the packed colour for 6
	// and 7: red gives 3 and green 1, as R and S levels do. With no match it stays -1 and
	// CreaPieza isn't called.
	int32 TipoColor = -1;
	if (Clase == 5)
	{
		TipoColor = Texto == TEXT("Pivot")                                                ? 7
		            : (Texto == TEXT("R1") || Texto == TEXT("R2") || Texto == TEXT("R3")) ? 3
		            : (Texto == TEXT("S1") || Texto == TEXT("S2") || Texto == TEXT("S3")) ? 1
		                                                                                  : -1;
	}
	else
	{
		TipoColor = Color == ColorBlue.ToPackedARGB() ? 7 : Color == 0xffff0000u ? 3 : Color == 0xff00ff00u ? 1 : -1;
	}
	if (TipoColor >= 0)
	{
		CreaPieza(&Pieza, TipoColor);
	}
	Trazos(Clase == 5 ? 1.3f : 1.5f);
	CreaTexto(&Pieza);
	// A class 5 level gets its name only with more than 10 units left above it, so the text
	// doesn't run past the top; classes 6 and 7 always show the price.
	if (Clase != 5 || (Y > MargenSuperior && Y + 10.0f < Alto))
	{
		Pieza.PonTexto(Clase == 5 ? std::move(Texto) : TP, 2.0f, Y, 0.04f, Color, 0, 0.3f);
	}
	Pieza.ActualizaMalla();
	PiezasNiveles.Add(std::move(Pieza));
	return Y;
}

// Needs Datos to be set, which PintaGrafico has checked. Going outwards in pairs gives the first
// levels first claim on the label places at the left.
void FGraficoMotor::PintaResistenciasSoportes(uint32 ColorResistencia, uint32 ColorSoporte)
{
	const FDatosGrafico& D = *Datos;
	PintaLineaPrecio(D.Resistencia1, 5, ColorResistencia, TEXT("R1"), 0);
	PintaLineaPrecio(D.Soporte1, 5, ColorSoporte, TEXT("S1"), 0);
	PintaLineaPrecio(D.Resistencia2, 5, ColorResistencia, TEXT("R2"), 0);
	PintaLineaPrecio(D.Soporte2, 5, ColorSoporte, TEXT("S2"), 0);
	PintaLineaPrecio(D.Resistencia3, 5, ColorResistencia, TEXT("R3"), 0);
	PintaLineaPrecio(D.Soporte3, 5, ColorSoporte, TEXT("S3"), 0);
}

// The mark is stored as type 0; callers that want another type set it on Piezas.Last() right
// after. Texto4 comes before Texto3 in the parameters.
void FGraficoMotor::AnadeMarcaTiempo(
    float X1, float Y1, float X2, float Y2, FString Etiqueta, FString NombreColor, FString Texto4, FString Texto3)
{
	if (!Datos)
	{
		return;
	}
	FPiezaGrafico3D Marca;
	Marca.X1 = X1;
	Marca.Y1 = Y1;
	Marca.X2 = X2;
	Marca.Y2 = Y2;
	Marca.NombreColor = std::move(NombreColor);
	Marca.Etiqueta = std::move(Etiqueta);
	Marca.Texto3 = std::move(Texto3);
	Marca.Texto4 = std::move(Texto4);
	Marca.Tipo = 0;
	Datos->Piezas.Add(std::move(Marca));
}

namespace
{
	// The marks of an axis: on the canvas with DY lowering minor labels, or as 3D pieces with the
	// label DX left of the mark and a mark W wide. The historic 3D axis tests the mark's own x.
	void PintaMarcas(FGraficoMotor& M, int32 Pasada, float DY, float DX, float W, bool bHistorico)
	{
		// Marks keep their x without the scroll, and DesplazamientoX is added here, so scrolling
		// moves the axis without rebuilding it. Both callers have checked Datos.
		for (const FPiezaGrafico3D& Marca : M.Datos->Piezas)
		{
			const float B = Marca.X1 + M.Datos->DesplazamientoX;
			const float Izquierda = M.Modo3D == 1 && bHistorico ? Marca.X1 : B;
			if (!(Izquierda > 10.0f && B < M.Ancho))
			{
				continue;
			}
			if (M.Modo3D == 1)
			{
				FPiezaGrafico3D Pieza;
				M.CreaPieza(&Pieza, Marca.Tipo == 1 ? 10 : 4);
				M.CreaTexto(&Pieza);
				Pieza.PonTexto(Marca.Etiqueta, Marca.X1 - DX, -14.0f, 0.044f, M.ColorTexto.ToPackedARGB(), 0, 0.0f);
				Pieza.AnadeRectangulo(Marca.X1, 0.0f, Marca.X1 + W, M.Alto, M.Profundidad);
				Pieza.ActualizaMalla();
				M.PiezasEje.Add(std::move(Pieza));
				continue;
			}
			// Pass 1 draws the lines, pass 0 the labels and pass 2 both.
			if (Pasada == 1 || Pasada == 2)
			{
				M.PintaRectangulo(B, static_cast<float>(M.MargenSuperior), 1.0f, M.Alto, 12.0f,
				    (Marca.Tipo == 1 ? M.ColorMarco2 : M.ColorMarco).ToPackedARGB());
			}
			if (Pasada == 0 || Pasada == 2)
			{
				M.PintaTexto(Entero(B - 10.0f), Entero(M.MargenSuperior + M.Alto + (Marca.Tipo != 1 ? DY : 0.0f)), Marca.Etiqueta,
				    Marca.Tipo == 1 ? 4 : 2, M.ColorTexto.ToPackedARGB());
			}
		}
	}
}

// The marks are built when Piezas is empty and only repainted after that, so the list has to be
// emptied before a new range or width shows on the axis.
void FGraficoMotor::PintaEjeTiempoHistorico(int32 Pasada)
{
	if (Barras.IsEmpty() || !Datos)
	{
		return;
	}
	FDatosGrafico& D = *Datos;
	if (D.Piezas.IsEmpty() && DiasRango > 0)
	{
		const float S = EscalaTexto;
		const float SeparacionMinima = SeparacionEtiquetas * S;
		// Pixels per day, which drives every choice below: how far apart the labels are and
		// whether days, months or only years appear.
		const float O = Ancho / static_cast<float>(DiasRango);
		FDateTime Dia = SoloFecha(Barras[0].Fecha) - FTimespan::FromDays(120.0);
		if (O < 10.0f)
		{
			Dia = FDateTime(Dia.GetYear(), Dia.GetMonth(), 1);
		}
		const FDateTime Fin = SoloFecha(D.FechaFin) + FTimespan::FromDays(60.0);
		float M = static_cast<float>(Posicion(Dia));
		FDateTime Previo = Dia;
		int32 Anio = D.FechaInicio.GetYear();
		int32 Mes = D.FechaInicio.GetMonth();
		float W = -200.0f;
		// Years left out between two labelled ones. At 0.04 pixels a day and scale 1, U is 4:
		// every fifth year is labelled, about 73 pixels apart.
		const int32 U = O < 0.03f * S ? 8 : (O < 0.05f * S ? 4 : (O < 0.1f * S ? 2 : (O < 0.2f * S ? 1 : 0)));
		int32 V = 0;
		const FString Color = ColorFuente;
		const auto Anade = [&](float X, const FString& Etiqueta, int32 Tipo)
		{
			AnadeMarcaTiempo(X, MargenSuperior + Alto, X, static_cast<float>(MargenSuperior), Etiqueta, Color, FString(), FString());
			D.Piezas.Last().Tipo = Tipo;
		};
		for (int32 Paso = 0; Dia <= Fin && Paso < MaximoPasosEje; ++Paso)
		{
			const float X = M * PixelesPorUnidad;
			if (Dia.GetYear() != Anio)
			{
				if (V > 0)
				{
					--V;
				}
				else
				{
					V = U;
					// W is the x of the last label. A year displaces the mark before it when that
					// one is nearer than this limit, which is 10 pixels at scale 2 and 0 at scale
					// 1.
					if (!D.Piezas.IsEmpty() && X - W < 10.0f * S - 10.0f)
					{
						D.Piezas.Pop();
					}
					Anade(X, FString::FromInt(Dia.GetYear()), 1);
					W = static_cast<float>(Entero(X));
				}
				Anio = Dia.GetYear();
				// The day isn't advanced: the next turn looks at it again with year and month up
				// to date, so it can't come back here and goes on to the step at the end.
				Mes = Dia.GetMonth();
				continue;
			}
			if (Dia.GetMonth() != Mes)
			{
				const float Diferencia = X - W;
				if (Diferencia > SeparacionMinima || O > 10.0f)
				{
					// The month matters more than the day label just before it, so a mark that is
					// too near is taken out first.
					if (!D.Piezas.IsEmpty() && Diferencia < SeparacionMinima - 10.0f)
					{
						D.Piezas.Pop();
					}
					if (O > 0.9f)
					{
						if (VerEtiquetasEje)
						{
							// Mes still holds the month just left, counted from 1, which is the
							// index from 0 of the month after it: leaving January, Meses[1] is
							// "Feb".
							Anade(X, Meses[std::clamp(Mes, 0, 11)], O > 10.0f ? 1 : 0);
						}
						W = static_cast<float>(Entero(X));
					}
				}
				Mes = Dia.GetMonth();
			}
			else if (X - W > SeparacionMinima && O > 15.0f)
			{
				if (VerEtiquetasEje)
				{
					Anade(X, FString::FromInt(Dia.GetDay()), 0);
				}
				W = static_cast<float>(Entero(X));
			}
			// Above 10 pixels a day the walk goes by working days; below that it strides 30 days,
			// enough to notice changes of month and year.
			Dia = O > 10.0f ? DiaHabilSiguiente(Dia + FTimespan::FromDays(1.0)) : Dia + FTimespan::FromDays(30.0);
			M += static_cast<float>(DiasEntre(Previo, Dia));
			Previo = Dia;
		}
	}
	PintaMarcas(*this, Pasada, 1.0f, 7.0f, 2.0f, true);
}

// In 2D the marks are built in pass 1 or 2, and pass 0 finds them ready; PintaGrafico calls pass 1
// first. As with the historic axis, they are built again only once Piezas is empty.
void FGraficoMotor::PintaEjeTiempoIntradia(int32 Pasada)
{
	if (Barras.IsEmpty() || !Datos)
	{
		return;
	}
	FDatosGrafico& D = *Datos;
	if (D.Piezas.IsEmpty() && (Modo3D == 1 || Pasada == 1 || Pasada == 2))
	{
		const float S = EscalaTexto;
		const float SeparacionMinima = SeparacionEtiquetas * S;
		// A range under a minute still has a minute's room to label.
		const int32 Minutos = std::max(1, SegundosRango / 60);
		const float PixelesMinuto = Ancho / static_cast<float>(Minutos);
		static const int32 Pasos[] = {1, 5, 10, 15, 30, 60, 120, 240};
		// 250 means that no step leaves room for hours, so only days are labelled; F is then the
		// width of 240 minutes.
		int32 PasoMin = 250;
		int32 F = Entero(240.0f * PixelesMinuto);
		for (const int32 P : Pasos)
		{
			// The first step wide enough wins. With 390 minutes over 780 pixels and a separation
			// of 50, 15 minutes take 30 pixels and 30 minutes take 60, so the step is 30.
			const int32 Espacio = Entero(static_cast<float>(P) * PixelesMinuto);
			if (static_cast<float>(Espacio) >= SeparacionMinima)
			{
				PasoMin = P;
				F = Espacio;
				break;
			}
		}
		const float FF = static_cast<float>(F);
		// Day labels left out between two shown, more of them the narrower the step is in pixels.
		const int32 J = FF < 3.0f * S ? 6 : (FF < 5.0f * S ? 4 : (FF < 10.0f * S ? 3 : (FF < 15.0f * S ? 2 : (FF < 30.0f * S ? 1 : 0))));
		int32 Salto = 0;
		const FDateTime Primera = Barras[0].Fecha;
		FDateTime T = FDateTime(Primera.GetYear(), Primera.GetMonth(), Primera.GetDay(), Primera.GetHour(), Primera.GetMinute(),
		                  Primera.GetSecond()) -
		              FTimespan::FromDays(10.0);
		FDateTime Previo = T;
		const FDateTime Fin = TiempoDeX(2.0f * Ancho) + FTimespan::FromDays(1.0);
		int32 DiaActual = T.GetDayOfYear();
		float K = 0.0f;
		const FString Color = ColorFuente;
		const auto Coloca = [&]()
		{
			// The first mark is placed from its absolute position, and later ones add the session
			// seconds since the mark before. 0 stands for "not placed yet", so callers skip a K of
			// 0.
			if (K == 0.0f)
			{
				K = static_cast<float>(Posicion(T)) * PixelesPorUnidad;
			}
			else
			{
				K += static_cast<float>(SegundosHabiles(T, Previo, D.AperturaSesion, D.CierreSesion)) * PixelesPorUnidad;
			}
			Previo = T;
		};
		for (int32 Paso = 0; T <= Fin && Paso < MaximoPasosEje; ++Paso)
		{
			if (T.GetDayOfYear() != DiaActual)
			{
				DiaActual = T.GetDayOfYear();
				// A new day restarts at the opening time, whatever hour the step landed on, so
				// that later labels fall at regular times from the opening.
				T = FDateTime(T.GetYear(), T.GetMonth(), T.GetDay(), D.AperturaSesion.GetHour(), D.AperturaSesion.GetMinute(), 0);
				Coloca();
				// A session that has not begun has no bars to name: its day would stand alone at the
				// axis's end, where the last session closes.
				if (K != 0.0f && VerEtiquetasEje && T <= Barras.Last().Fecha)
				{
					if (Salto > 0)
					{
						--Salto;
					}
					else
					{
						Salto = J;
						// A day displaces the hour mark before it when that is less than 30 pixels
						// away.
						if (!D.Piezas.IsEmpty() && PasoMin != 250 && K - D.Piezas.Last().X1 < 30.0f)
						{
							D.Piezas.Pop();
						}
						// 2D marks hold a top and a height, 3D marks two ends; PintaMarcas reads
						// only X1 from either.
						if (Modo3D == 1)
						{
							AnadeMarcaTiempo(K, MargenSuperior + Alto, 1.0f, static_cast<float>(MargenSuperior),
							    FString::FromInt(T.GetDay()), Color, FString(), FString());
						}
						else
						{
							AnadeMarcaTiempo(K, static_cast<float>(MargenSuperior), 1.0f, Alto, FString::FromInt(T.GetDay()), Color,
							    FString(), FString());
						}
						D.Piezas.Last().Tipo = F > 40 ? 1 : 0;
					}
				}
			}
			else if (PasoMin != 250)
			{
				Coloca();
				if (K != 0.0f && PanelIndicador == 0 && VerEtiquetasEje)
				{
					const FString Etiqueta = FString::Printf(TEXT("%d:%02d"), T.GetHour(), T.GetMinute());
					if (Modo3D == 1)
					{
						AnadeMarcaTiempo(
						    K, MargenSuperior + Alto, K, static_cast<float>(MargenSuperior), Etiqueta, Color, FString(), FString());
					}
					else
					{
						AnadeMarcaTiempo(K, static_cast<float>(MargenSuperior), 1.0f, Alto, Etiqueta, Color, FString(), FString());
					}
				}
			}
			const FDateTime Siguiente = SiguienteBarraIntradia(T, PasoMin);
			// A step that doesn't move forward would never reach Fin, so the walk ends.
			if (Siguiente <= T)
			{
				break;
			}
			T = Siguiente;
		}
	}
	PintaMarcas(*this, Pasada, 2.0f, 12.0f, 1.0f, false);
}

// The opaque strip over the price scale hides what the series painted beyond the right edge. That
// is why in 2D it comes after the series and before the scale's pass 0, whose labels it would
// otherwise wipe out.
void FGraficoMotor::PintaMarco()
{
	Baldosa(Canvas, Ancho, 0.0, AnchoEscala, MargenSuperior + Alto, Lineal(ColorFondo), SE_BLEND_Opaque);
	const uint32 Marco = ColorMarco.ToPackedARGB();
	const uint32 Marco2 = ColorMarco2.ToPackedARGB();
	const float Abajo = MargenSuperior + Alto;
	PintaRectangulo(Ancho + 2.0f, static_cast<float>(MargenSuperior), 1.0f, Alto, 0.0f, Marco2);
	PintaRectangulo(0.0f, 0.0f, 1.0f, Abajo, 0.0f, Marco);
	PintaRectangulo(0.0f, Abajo, AnchoEscala + Ancho, static_cast<float>(MargenSuperior), 0.0f, Marco);
	PintaRectangulo(0.0f, 0.0f, AnchoEscala + Ancho, 1.0f, 0.0f, Marco);
	PintaRectangulo(AnchoEscala + Ancho, 0.0f, 2.0f, Alto + 15.0f, 0.0f, Marco);
	PintaRectangulo(0.0f, Abajo, Ancho + 2.0f, 1.0f, 0.0f, Marco2);
}

// Called twice in a paint: pass 1 puts the lines under the series, and pass 0 the labels over the
// frame.
void FGraficoMotor::PintaEscalaPrecios(int32 SinRejilla, int32 SinEjeIntradia, int32 Pasada)
{
	PiezasLineas.Empty();
	// Equal extremes would leave the scale without a range, so the top is raised a little; the
	// change stays in the member.
	if (MaximoVisible == MinimoVisible)
	{
		MaximoVisible += 0.001f;
	}
	if (SinRejilla == 0)
	{
		const uint32 Texto = ColorTexto.ToPackedARGB();
		int32 Arriba = Entero(PintaLineaPrecio(MaximoVisible, 0, Texto, FString(), Pasada));
		// 0 is also what an undrawn line returns, so the top is taken as row 1.
		if (Arriba == 0)
		{
			Arriba = 1;
		}
		const int32 Abajo = Entero(PintaLineaPrecio(MinimoVisible, 0, Texto, FString(), Pasada));
		const int32 G = Modo3D ? Arriba - Abajo : Abajo - Arriba;
		const int32 B = std::max(1, Entero(60.0f * EscalaTexto));
		const int32 P = G / B;
		int32 Paso = std::max(1, B - 1);
		// Shrinks the step until the range holds one interval more than at the full spacing. With
		// G at 300 and B at 60, P is 5 and the step falls from 59 to 50, where 300 / 50 is 6; the
		// inner lines then stand 50 apart.
		while (Paso > 1 && G / Paso == P)
		{
			--Paso;
		}
		const int32 N = G / Paso;
		const int32 Interior = N != 0 ? G / N : Paso;
		// Goes from row to price and back through PintaLineaPrecio, so each line is labelled with
		// the price of its own row.
		const auto Nivel = [&](double Y) { PintaLineaPrecio(YAPrecio(static_cast<float>(Y)), 1, Texto, FString(), Pasada); };
		for (int32 I = 1; I <= 20; ++I)
		{
			// Steps beyond both ends, for a pane that extends past the visible extremes;
			// PintaLineaPrecio drops those that fall outside.
			Nivel(static_cast<double>(Arriba) - static_cast<double>(I) * Paso);
		}
		for (int32 I = 1; I <= 20; ++I)
		{
			Nivel(static_cast<double>(Abajo) + static_cast<double>(I) * Paso);
		}
		for (int32 I = 1; I <= std::min(P, 40); ++I)
		{
			Nivel(static_cast<double>(Abajo) - static_cast<double>(I) * Interior);
		}
	}
	if (!Datos)
	{
		return;
	}
	if (Datos->Historico != 0)
	{
		PintaEjeTiempoHistorico(Pasada);
	}
	else if (SinEjeIntradia == 0)
	{
		PintaEjeTiempoIntradia(Pasada);
	}
}

namespace
{
	// Blue when level and price meet; otherwise by which side of the price the level lies.
	FLinearColor ColorNivel(int32 Lado, bool bOscuro)
	{
		// Positive is red and negative green. A position passes 1 when the last price is below its
		// purchase price, an alarm when it lies above the last price.
		if (Lado == 0)
		{
			return DeHex(bOscuro ? TEXT("2080f0aa") : TEXT("2080f088"));
		}
		if (Lado > 0)
		{
			return DeHex(bOscuro ? TEXT("f01010aa") : TEXT("f0101077"));
		}
		return DeHex(bOscuro ? TEXT("10aa10aa") : TEXT("10aa1077"));
	}
}

// Painting also updates the position: its value, yesterday's value, gain and return are written
// back to Juego, so they are as fresh as the last paint of that security. Draws on the engine's
// Canvas, not on the argument.
void FGraficoMotor::PintaCartera(UCanvas*)
{
	if (!Juego || !Datos)
	{
		return;
	}
	const float S = EscalaTexto;
	const double Grande = FormatoLarge == 1 ? 1.2 : 1.0;
	const bool bOscuro = FormatoDark != 0;
	for (FDatosCartera& Posicion : Juego->Posiciones)
	{
		if (!Posicion.ISIN.Equals(Datos->ISIN, ESearchCase::IgnoreCase))
		{
			continue;
		}
		const float N = static_cast<float>(Posicion.Titulos);
		const float Valor = N * Datos->Ultimo + Posicion.Dividendos;
		// Commissions count as cost and dividends as value. For 100 shares bought at 10 with 5 in
		// commissions, now at 11 with 20 in dividends, the cost is 1005, the value 1120 and the
		// gain 115.
		const float Coste = N * Posicion.PrecioCompra + Posicion.Comisiones;
		const float Resultado = Valor - Coste;
		// A position that cost nothing has no return to show.
		const float Porcentaje = CambioPorCiento(Valor, Coste);
		Posicion.Euros = Entero(Valor);
		Posicion.EurosAyer = N * Datos->Anterior;
		Posicion.Plusvalias = Resultado;
		Posicion.Rentabilidad = Porcentaje;
		const float Y = PrecioAY(Posicion.PrecioCompra);
		PosicionAuxY = Y;
		const int32 Lado = Datos->Ultimo == Posicion.PrecioCompra ? 0 : (Datos->Ultimo < Posicion.PrecioCompra ? 1 : -1);
		const FLinearColor Color = ColorNivel(Lado, bOscuro);
		// The two lines and their tile move together where another label holds the place.
		const double Arriba = HuecoIzquierda(Entero(Y - 12.0 * S), Entero(25.0 * S * Grande));
		Baldosa(Canvas, OrigenX, Arriba + OrigenY, 78.0 * S * Grande, 25.0 * S * Grande, Color, SE_BLEND_Translucent);
		Linea(Canvas, 0.0, Y, Ancho, Y + OrigenY, S, Color, SE_BLEND_Translucent);
		const uint32 Tinta = bOscuro ? 0xffffffffu : 0xff000000u;
		PintaTexto(
		    2, Entero(Arriba + S), TextoValor(Posicion.PrecioCompra, 4) + TEXT("  ") + TextoValor(Porcentaje, 2) + TEXT("%"), 5, Tinta);
		PintaTexto(2, Entero(Arriba + 12.0 * S + 1.0), TEXT("Plus: ") + TextoValor(Resultado, 0), 5,
		    bOscuro ? 0xffffffffu : FColor::FromHex(TEXT("000000ff")).ToPackedARGB());
	}
}

// Types 0 and 1 are shown, as "A>" and "A<"; others are skipped. It runs after PintaCartera, so
// positions choose their places at the left first.
void FGraficoMotor::PintaAlarmas(UCanvas*)
{
	if (!Juego || !Datos)
	{
		return;
	}
	const float S = EscalaTexto;
	const double Grande = FormatoLarge == 1 ? 1.2 : 1.0;
	const bool bOscuro = FormatoDark != 0;
	for (const FDatosAlarma& Alarma : Juego->Alarmas)
	{
		if ((Alarma.Tipo != 0 && Alarma.Tipo != 1) || !Alarma.ISIN.Equals(Datos->ISIN, ESearchCase::IgnoreCase))
		{
			continue;
		}
		const float Y = PrecioAY(Alarma.Precio);
		PosicionAuxY = Y;
		const int32 Lado = Alarma.Precio == Datos->Ultimo ? 0 : (Alarma.Precio > Datos->Ultimo ? 1 : -1);
		const FLinearColor Color = ColorNivel(Lado, bOscuro);
		const double Arriba = HuecoIzquierda(Entero(Y - 12.0 * S), Entero(12.0 * S * Grande));
		Baldosa(Canvas, OrigenX, Arriba + OrigenY, 90.0 * S * Grande, 12.0 * S * Grande, Color, SE_BLEND_Translucent);
		Linea(Canvas, 0.0, Y, Ancho, Y + OrigenY, S, Color, SE_BLEND_Translucent);
		const float Cambio = CambioPorCiento(Alarma.Precio, Datos->Ultimo);
		const FString Texto = FString(Alarma.Tipo == 0 ? TEXT("A> ") : TEXT("A< ")) + TextoValor(Alarma.Precio, 4) + TEXT("  ") +
		                      TextoValor(Cambio, 2) + TEXT("%");
		PintaTexto(2, Entero(Arriba + S), Texto, 5, bOscuro ? 0xffffffffu : 0xff000000u);
	}
}

int32 FGraficoMotor::MideTexto(UCanvas* Destino, FString Texto)
{
	// Any canvas will do for measuring, so without a target or a current one the engine's shared
	// canvas is used.
	UCanvas* Medidor = Destino ? Destino : (Canvas ? Canvas : UCanvas::GetSharedCanvas());
	UFont* Fuente = UFont::GetLargeFont();
	// This sets the size on the engine's shared font object, so it is set again before each
	// measurement.
	Fuente->LegacyFontSize = Entero(EscalaTexto * (FormatoLarge == 1 ? 10.0f : 8.0f));
	return Entero(Medidor->K2_TextSize(Fuente, Texto).X);
}

// Paints from back to front: grid lines, indicators, volume, series, positions and alarms, drawn
// objects, frame, scale labels, levels, last price and title. Each layer may cover the ones before
// it, so the order is part of the result.
void FGraficoMotor::PintaGrafico(UCanvas* Destino, int32 A, int32 B)
{
	if ((Barras.IsEmpty() && PanelIndicador == 0) || Alto < 15.0f || !Datos)
	{
		return;
	}
	// The helpers draw on this member, so it must be set before any of them is called.
	Canvas = Destino;
	FDatosGrafico& D = *Datos;
	const float S = EscalaTexto;
	// The places taken belong to one paint; left from the last one, they would push the labels
	// away from their prices.
	EtiquetasIzquierda.Reset();
	YEtiquetaUltimo = INDEX_NONE;
	// Worked out ahead because the scale labels, painted before the last price's tag, ask
	// TapaUltimo whether they must give way to it.
	if (MostrarUltimo == 1 && Modo3D == 0 && Alto != 0.0f)
	{
		const float YUltimo = PrecioAY(D.Ultimo);
		if (std::isfinite(YUltimo) && YUltimo >= MargenSuperior && YUltimo - 20.0 * S <= Alto)
		{
			YEtiquetaUltimo = YNivel(YUltimo, 0);
		}
	}
	// A chart of many bars is thousands of lines: drawn one by one, they are what a paint costs.
	struct FAgrupa
	{
		UCanvas* Lienzo;
		bool bAntes;
		// The destructor puts the canvas's batching back as it was on every way out, early returns
		// included.
		~FAgrupa()
		{
			if (Lienzo)
			{
				Lienzo->SetLineBatching(bAntes);
			}
		}
	} Agrupa{Destino, Destino && AgruparTrazos ? Destino->SetLineBatching(true) : false};
	if (!AgruparTrazos)
	{
		Agrupa.Lienzo = nullptr;
	}

	if (PanelIndicador == 1)
	{
		// An indicator panel has no price chart: it draws the time marks already in Piezas, the
		// first indicator and the drawn objects, and leaves.
		Alto = AltoTotal - MargenSuperior;
		if (Alto < 15.0f)
		{
			return;
		}
		for (const FPiezaGrafico3D& Marca : D.Piezas)
		{
			const float X = Marca.X1 + D.DesplazamientoX;
			if (X > 10.0f && X < Ancho && Modo3D == 0)
			{
				PintaRectangulo(
				    X, static_cast<float>(MargenSuperior), 1.0f, Alto, 0.0f, (Marca.Tipo == 1 ? ColorMarco2 : ColorMarco).ToPackedARGB());
			}
		}
		FGraficoIndicador* Indicador = Indicadores.IsEmpty() ? nullptr : Indicadores[0];
		if (!Indicador || !Indicador->Activo)
		{
			return;
		}
		Indicador->EscalaTexto = S;
		Indicador->PorColumnas = PintarPorColumnas;
		// Pass 0 paints the zones and pass 1 the lines, with the drawn objects in between.
		for (const int32 Pasada : {0, 1})
		{
			// The bars handed over are not drawn from: the kinds draw their own points.
			Indicador->PintaLineas(Destino, TArray<FBarraGrafico>(), Ancho, Alto, Indicador->EscalaMaxima, Indicador->EscalaMinima,
			    static_cast<float>(MargenSuperior), FormatoDark, 0.0f, Pasada);
			// Drawn objects lie over the zones and under the indicator's own lines.
			for (FDatosDibujo* Dibujo : Pasada == 0 ? Dibujos : TArray<FDatosDibujo*>())
			{
				if (Dibujo && Dibujo->Visible && Dibujo != DibujoSeleccionado)
				{
					PintaDibujo(Destino, Dibujo);
				}
			}
		}
		return;
	}

	PiezaActual->Activa = Modo3D;
	// A scale with no height (every price equal) is opened around the price, so the series stands
	// inside the pane instead of collapsing onto its top edge.
	if (!(PrecioArriba > PrecioAbajo) || !std::isfinite(PrecioArriba - PrecioAbajo))
	{
		// Opens 1% to each side, and at least 0.01: a flat price of 20 gets a scale from 19.80 to
		// 20.20. A top of 0, or one that isn't finite, gives way to the last price.
		const float Centro = std::isfinite(MaximoVisible) && MaximoVisible != 0.0f ? MaximoVisible : D.Ultimo;
		const float Hueco = std::max(std::fabs(Centro) * 0.01f, 0.01f);
		PrecioArriba = Centro + Hueco;
		PrecioAbajo = Centro - Hueco;
	}
	PintaEscalaPrecios(A, B, 1);
	if (PrimeraBarraVisible == -1 || PrimeraBarraVisible >= Barras.Num())
	{
		return;
	}
	FinBarrasVisibles = Barras.Num();
	// 0 means "not set" here; FijaReferencia fills it at the first bar on screen, so it follows
	// the scroll.
	PrecioReferencia = 0.0f;
	if (AnchoVela == 0.0f)
	{
		AnchoVela = 1.0f;
	}
	// Taken before the width is raised to 1, so a width of 0.6 gives 0 here and 1 for W.
	const int32 Mitad = Entero(AnchoVela * 0.5f);
	if (!(AnchoVela >= 1.0f))
	{
		AnchoVela = 1.0f;
	}
	int32 W = Entero(AnchoVela);

	if (Alto > 50.0f)
	{
		int32 X0 = 25;
		for (FGraficoIndicador* Indicador : Indicadores)
		{
			if (!Indicador || !Indicador->Activo)
			{
				continue;
			}
			D.Escala = Escala;
			Indicador->EscalaTexto = S;
			Indicador->PorColumnas = PintarPorColumnas;
			Indicador->PintaLineas(Destino, TArray<FBarraGrafico>(), Ancho, Alto, PrecioArriba, PrecioAbajo,
			    static_cast<float>(MargenSuperior), FormatoDark, 0.0f, 0);
			X0 += Indicador->PintaEtiqueta(Destino, X0, MargenSuperior + 5);
		}
	}
	if (Modo3D == 1 && PiezasLineas.IsEmpty())
	{
		PintaMarco();
	}

	// Lines thicken with the text scale, from 1 to 4 pixels.
	const int32 T = S <= 1.5f ? 1 : (S <= 2.0f ? 2 : (S <= 2.5f ? 3 : 4));
	// How far left of the bar's x its body starts. A body 5 wide at x 100 starts at 97 and ends at
	// 102; widths not listed use half.
	int32 Desfase = Mitad;
	switch (W)
	{
	case 1: Desfase = 1; break;
	case 2:
		Desfase = 2;
		W = 3;
		break;
	case 3: Desfase = 2; break;
	case 4:
	case 5: Desfase = 3; break;
	case 7: Desfase = 4; break;
	case 9: Desfase = 5; break;
	case 11: Desfase = 6; break;
	default: break;
	}
	const int32 N = Barras.Num();
	FBarraGrafico* Barra = Barras.GetData();
	const auto XBarra = [&](int32 I)
	{ return Entero((Barra[I].PosicionX + PosicionPrimeraBarra) * D.PixelesPorUnidad + D.DesplazamientoX); };
	const bool bRegla = D.Historico == 11 && D.Periodo != 0;
	// Bars too close to the one before are moved right, in the views that pack bars of unequal spacing.
	int32 XPrevio = 0;
	// Remembers each bar's x before the shift, so shifts don't pile up. With width 5 and bars at
	// 100 and 102, the second moves to 106. XPrevio is shared by the volume and candle loops, and
	// each resets it first.
	const auto ReglaHueco = [&](int32 X)
	{
		if (!bRegla)
		{
			return X;
		}
		const int32 Sin = X;
		if (static_cast<float>(X - XPrevio) < AnchoVela - 1.0f)
		{
			X += W / 2 + 2;
		}
		XPrevio = Sin;
		return X;
	};
	// Answers true only for the call that sets the reference. Charts of a single day, or with an
	// interval of 1, use yesterday's price instead of the bar's close.
	const auto FijaReferencia = [&](float Cierre)
	{
		if (PrecioReferencia != 0.0f)
		{
			return false;
		}
		PrecioReferencia = Cierre;
		if (D.Historico == 0 && (D.VariosDias == 0 || D.Intervalo == 1))
		{
			PrecioReferencia = D.Anterior;
		}
		return true;
	};

	if (CheckTiempo == 1)
	{
		TArray<FCanvasUVTri> Volumenes;
		struct FCapaVolumen
		{
			int32 X, H;
			bool bBaja;
		};
		std::vector<FCapaVolumen> Capas;
		// Merging by columns needs bars one pixel wide and unshifted, since it relies on different
		// columns never overlapping.
		const bool bCapas = W == 1 && !bRegla && Canvas && Canvas->IsLineBatching();
		int64 Maximo = D.VolumenMaximo;
		// The tallest bar takes 15% of the pane: with Alto 400 and a maximum of 2,000,000, a
		// volume of 500,000 is 15 pixels high.
		double Q = Maximo > 0 ? (Alto * 0.15) / static_cast<double>(Maximo) : 0.0;
		XPrevio = 0;
		for (int32 I = std::max(0, PrimeraBarraVisible); I < N; ++I)
		{
			const int32 X = ReglaHueco(XBarra(I));
			PosicionAux = X;
			if (!(X - Desfase > -30 && X < Ancho + 20.0f && Barra[I].Volumen > 0))
			{
				continue;
			}
			if (Barra[I].Volumen > Maximo)
			{
				Maximo = Barra[I].Volumen;
				D.VolumenMaximo = Maximo;
				Q = (Alto * 0.15) / static_cast<double>(Maximo);
			}
			if (I == 0)
			{
				// The first bar has none before it to tell its colour by, so it counts for the
				// maximum but isn't drawn.
				continue;
			}
			const int32 H = Entero(static_cast<double>(Barra[I].Volumen) * Q);
			const bool bBaja = Barra[I - 1].Cierre > Barra[I].Cierre;
			if (bCapas)
			{
				// Bars one after another in one colour fill as one: their union is the tallest.
				if (!Capas.empty() && Capas.back().X == X && Capas.back().bBaja == bBaja)
				{
					Capas.back().H = std::max(Capas.back().H, H);
					continue;
				}
				Capas.push_back({X, H, bBaja});
				continue;
			}
			const FColor& Color = bBaja ? ColorVolumenBaja : ColorVolumenSube;
			AnadeRectangulo(Volumenes, X - Desfase, Alto - H + MargenSuperior, X - Desfase + W, Alto + MargenSuperior, Lineal(Color));
		}
		// One-pixel bars of different columns never overlap: each column's bars become the runs of
		// rows they leave in one colour, and the runs of one colour, from every column, one fill.
		struct FTramoEn
		{
			int32 X;
			FTramoVolumen Tramo;
		};
		std::vector<FTramoEn> Todos;
		std::vector<std::pair<int32, FColor>> Columna;
		std::vector<FTramoVolumen> Tramos;
		std::vector<int32> Alturas;
		for (SIZE_T I = 0; I < Capas.size();)
		{
			Columna.clear();
			Tramos.clear();
			const int32 X = Capas[I].X;
			// The inner loop does the advancing. It groups neighbours only, which works because
			// Capas follows the order of the bars.
			for (; I < Capas.size() && Capas[I].X == X; ++I)
			{
				Columna.emplace_back(Capas[I].H, Capas[I].bBaja ? ColorVolumenBaja : ColorVolumenSube);
			}
			ComponeColumnaVolumen(Columna, Alturas, Tramos);
			for (const FTramoVolumen& T : Tramos)
			{
				Todos.push_back({X, T});
			}
		}
		// The runs don't overlap, so changing their order doesn't alter the picture.
		std::stable_sort(Todos.begin(), Todos.end(),
		    [](const FTramoEn& A, const FTramoEn& B) { return A.Tramo.Color.DWColor() < B.Tramo.Color.DWColor(); });
		for (const FTramoEn& T : Todos)
		{
			AnadeRectangulo(Volumenes, T.X - Desfase, Alto - T.Tramo.Arriba + MargenSuperior, T.X - Desfase + W,
			    Alto - T.Tramo.Abajo + MargenSuperior, Lineal(T.Tramo.Color));
		}
		PintaTriangulos(Canvas, Volumenes, SE_BLEND_Translucent);
	}

	if (MostrarPosiciones == 1 && D.TipoValor == TEXT("101") && D.Historico == 0)
	{
		const float VC = static_cast<float>(D.CompraVolumen);
		const float VV = static_cast<float>(D.VentaVolumen);
		const float Total = std::max(VC, VC + VV);
		// An empty book has no length to share.
		const float Q = Total > 0.0f ? (Ancho * 0.1f) / Total : 0.0f;
		const float WC = std::floor(VC * Q);
		const float WV = std::floor(VV * Q);
		const float YV = PrecioAY(D.Venta);
		// Keeps the buy strip at least 12 below the sell strip, so that close prices don't pile
		// their texts up.
		const float YC = std::max(YV + 12.0f, PrecioAY(D.Compra));
		const bool bOscuro = FormatoDark != 0;
		const auto ColorLado = [&](float Precio)
		{
			if (Precio == D.Ultimo)
			{
				return DeHex(bOscuro ? TEXT("00aaff44") : TEXT("0000ff55"));
			}
			if (Precio > D.Ultimo)
			{
				return DeHex(bOscuro ? TEXT("00ff0022") : TEXT("00ff0055"));
			}
			return DeHex(bOscuro ? TEXT("ff000022") : TEXT("ff000055"));
		};
		const auto Lado = [&](float Y, float Largo, float Precio, int64 Volumen)
		{
			if (!(MargenSuperior < Y && Y < MargenSuperior + Alto))
			{
				return;
			}
			Baldosa(Canvas, Ancho - S * Largo + 2.0, Y - 4.0, S * Largo, 12.0 * S, ColorLado(Precio), SE_BLEND_Translucent);
			const uint32 Tinta = ColorTexto.ToPackedARGB();
			const FString TextoPrecio = TextoValor(Precio, 4);
			PintaTexto(Entero(Ancho - MideTexto(Destino, TextoPrecio)), Entero(Y - 4.0f), TextoPrecio, 2, Tinta);
			const FString TextoVolumen = TextoValor(static_cast<float>(Volumen), 0);
			// The volume goes left of its strip, or of a minimum of 45 scaled pixels when the
			// strip is shorter, to stay clear of the price at the edge.
			const int32 XV = Largo >= 45.0f * S ? Entero(Ancho - Largo) : Entero(Ancho - 45.0f * S);
			PintaTexto(XV - MideTexto(Destino, TextoVolumen), Entero(Y - 4.0f), TextoVolumen, 2, Tinta);
		};
		Lado(YV, WV, D.Venta, D.VentaVolumen);
		Lado(YC, WC, D.Compra, D.CompraVolumen);
	}

	if (TipoGrafico == 0 || TipoGrafico == 3 || TipoGrafico == 4)
	{
		const bool bArea = TipoGrafico == 4;
		const float Fondo = MargenSuperior + Alto;
		// Captured by reference in the stroke below, because the loop may change it when it finds
		// the reference price.
		FLinearColor Contorno = Lineal(ColorArea);
		TArray<FCanvasUVTri> Relleno;
		int32 XP = 0;
		float YP = 0.0f;
		TTrazoColumnas Trazo(PintarPorColumnas,
		    [&](const FVector2D& Desde, const FVector2D& Hasta, int32 J)
		    {
			    if (bArea)
			    {
				    Linea(Canvas, Desde.X, Desde.Y, Hasta.X, Hasta.Y, T, Contorno, SE_BLEND_Translucent);
				    return;
			    }
			    const FColor& Color = TipoGrafico == 0 ? ColorLinea : (PrecioReferencia >= Barra[J].Cierre ? ColorRojo : ColorVerde);
			    Linea(Canvas, Desde.X, Desde.Y, Hasta.X, Hasta.Y, T, Lineal(Color));
		    });
		for (int32 I = std::max(0, PrimeraBarraVisible); I < N; ++I)
		{
			const int32 X = XBarra(I);
			PosicionAux = X;
			if (!(X < Ancho - 2.0f))
			{
				continue;
			}
			const float Y = PrecioAY(Barra[I].Cierre);
			PosicionAuxY = Y;
			// FijaReferencia stands before the area tests so that it also runs for the other line
			// types; type 3 needs the reference to colour its segments.
			if (X > 0 && FijaReferencia(Barra[I].Cierre) && bArea && ColorTendencia == 1)
			{
				const bool bOscuro = FormatoDark != 0;
				if (D.Ultimo == PrecioReferencia)
				{
					ColorRelleno = bOscuro ? FLinearColor(0.0f, 0.5f, 0.8f, 0.2f) : FLinearColor(0.0f, 0.5f, 0.8f, 0.6f);
					Contorno = FLinearColor(0.0f, 0.7f, 1.0f, 1.0f);
				}
				else if (D.Ultimo > PrecioReferencia)
				{
					ColorRelleno = bOscuro ? FLinearColor(0.0f, 0.8f, 0.0f, 0.2f) : FLinearColor(0.0f, 0.75f, 0.0f, 0.45f);
					Contorno = bOscuro ? FLinearColor(0.0f, 1.0f, 0.0f, 1.0f) : FLinearColor(0.0f, 0.5f, 0.0f, 1.0f);
				}
				else
				{
					ColorRelleno = bOscuro ? FLinearColor(0.8f, 0.0f, 0.0f, 0.1f) : FLinearColor(0.8f, 0.0f, 0.0f, 0.5f);
					Contorno = FLinearColor(1.0f, 0.0f, 0.0f, 1.0f);
				}
			}
			// Without an earlier point the stroke starts at the bar before, even if it is off
			// screen, so the line enters from the edge. Column 0 looks the same as "no point",
			// hence the check on Empezado.
			if (XP == 0)
			{
				XP = I == 0 ? X : XBarra(I - 1);
				YP = I == 0 ? Y : PrecioAY(Barra[I - 1].Cierre);
				if (!Trazo.Empezado())
				{
					Trazo.Empieza(FVector2D(XP, YP), I);
				}
			}
			Trazo.Punto(FVector2D(X, Y), I);
			// Bars in the same pixel column as the one before add no area.
			if (bArea && X != XP)
			{
				// The two triangles fill the strip between this point and the one before, down to
				// the pane's bottom.
				AnadeTriangulo(Relleno, FVector2D(XP, YP), FVector2D(X, Y), FVector2D(XP, Fondo), ColorRelleno);
				AnadeTriangulo(Relleno, FVector2D(X, Y), FVector2D(X, Fondo), FVector2D(XP, Fondo), ColorRelleno);
			}
			MarcaBarra(Barra[I], X, X, Entero(Y), 0);
			XP = X;
			YP = Y;
		}
		Trazo.Termina();
		PintaTriangulos(Canvas, Relleno, SE_BLEND_Translucent);
	}
	else if ((TipoGrafico == 2 && SinVelas == 0) || TipoGrafico == 5)
	{
		const bool bHA = TipoGrafico == 5;
		// Starts two bars earlier so that a candle centred left of the edge can still show its
		// right side; the test on X drops those further out.
		if (PrimeraBarraVisible > 2)
		{
			PrimeraBarraVisible -= 2;
		}
		TArray<FCanvasUVTri> Cuerpos;
		XPrevio = 0;
		// One-pixel wicks of one column overlap: by columns, each column's are cut to what the
		// later ones leave showing, as the canvas would show them, and drawn a piece each.
		FMechasColumna Mechas;
		// Cutting wicks by column is only equivalent when they are one opaque pixel wide,
		// unshifted and without bodies.
		const bool bMechas = PintarPorColumnas && W == 1 && T == 1 && !bRegla && Canvas && Canvas->IsLineBatching();
		const auto PintaMechas = [&]() {
			Mechas.Resuelve(
			    [&](int32 X, int32 Arriba, int32 Abajo, const FLinearColor& Color) { Linea(Canvas, X, Arriba, X, Abajo, T, Color); });
		};
		for (int32 I = std::max(0, PrimeraBarraVisible); I < N; ++I)
		{
			const int32 X = ReglaHueco(XBarra(I));
			PosicionAux = X;
			if (!(X - Desfase > -30 && X < Ancho + 20.0f))
			{
				continue;
			}
			const FBarraGrafico& V = Barra[I];
			const float Abre = bHA ? V.HAApertura : V.Apertura;
			const float Cierra = bHA ? V.HACierre : V.Cierre;
			const float Sube = bHA ? V.HAMaximo : V.Maximo;
			const float Baja = bHA ? V.HAMinimo : V.Minimo;
			if (X > 0)
			{
				FijaReferencia(Cierra);
			}
			const FLinearColor Color = Lineal(Cierra >= Abre ? ColorVerde : ColorRojo);
			if (bMechas)
			{
				// A change of column settles the one before; its wicks must be drawn before
				// another X is added.
				if (Mechas.Columna() != X)
				{
					PintaMechas();
				}
				Mechas.Anade(X, Entero(PrecioAY(Sube)), Entero(PrecioAY(Baja)), Color);
			}
			else
			{
				Linea(Canvas, X, Entero(PrecioAY(Sube)), X, Entero(PrecioAY(Baja)), T, Color);
			}
			PosicionAuxY = PrecioAY(Cierra);
			// One-pixel candles are only a wick. In wider ones, an open and close on the same row
			// leave a body without height.
			if (W >= 2)
			{
				if (W == 4 && T == 2)
				{
					Desfase = 2;
				}
				AnadeRectangulo(Cuerpos, X - Desfase, Entero(PrecioAY(Cierra)), X - Desfase + W, Entero(PrecioAY(Abre)), Color);
			}
			MarcaBarra(Barra[I], X - Desfase + W / 2, X - Desfase, Entero(PosicionAuxY), W);
		}
		// The last column has no later bar to settle it, so it is flushed here, before the bodies
		// go over the wicks.
		PintaMechas();
		PintaTriangulos(Canvas, Cuerpos, bHA ? SE_BLEND_Opaque : SE_BLEND_Translucent);
	}

	if (MostrarCarteras == 1)
	{
		PintaCartera(Destino);
	}
	if (MostrarAlarmas == 1)
	{
		PintaAlarmas(Destino);
	}
	// The object being edited is painted over a copy of this picture instead.
	for (FDatosDibujo* Dibujo : Dibujos)
	{
		if (Dibujo && Dibujo->Visible && Dibujo != DibujoSeleccionado && Modo3D == 0)
		{
			PintaDibujo(Destino, Dibujo);
		}
	}
	if (Modo3D == 0)
	{
		// Hides whatever the layers above left over the price scale, which the next call then
		// labels.
		PintaMarco();
	}
	PintaEscalaPrecios(A, B, 0);

	const bool bOscuro = FormatoDark != 0;
	const uint32 ColorAyer = bOscuro ? 0xffd2d2d2u : 0xff141414u;
	const uint32 Baja = ColorCambio(1.0f, 2.0f).ToPackedARGB();
	const uint32 Sube = ColorCambio(2.0f, 1.0f).ToPackedARGB();
	if (D.Historico != 0)
	{
		if (MostrarPrimer == 1)
		{
			PintaLineaPrecio(PrecioReferencia, 11, ColorAyer, TEXT("Ayer"), 0);
		}
		if (MostrarSoportes == 1)
		{
			// Up to five levels a side, the first as class 6, a solid line, and the rest as class
			// 7, dashed. Both classes show the price, so the text passed here isn't drawn.
			const int32 Niveles = std::min(5, std::max(D.PreciosVenta.Num(), D.PreciosCompra.Num()));
			for (int32 I = 0; I < Niveles; ++I)
			{
				const int32 Clase = I == 0 ? 6 : 7;
				if (I < D.PreciosVenta.Num())
				{
					PintaLineaPrecio(D.PreciosVenta[I], Clase, Baja, TEXT("3,6400"), 0);
				}
				if (I < D.PreciosCompra.Num())
				{
					PintaLineaPrecio(D.PreciosCompra[I], Clase, Sube, TEXT("1,6400"), 0);
				}
			}
		}
	}
	else
	{
		if (MostrarPrimer == 1)
		{
			// With a single day the reference is yesterday's price even if no line or candle set
			// it; with several days it stays the one fixed while painting.
			if (D.VariosDias == 0)
			{
				PrecioReferencia = D.Anterior;
			}
			PintaLineaPrecio(PrecioReferencia, 11, ColorAyer, TEXT("Ayer"), 0);
		}
		if (VerPivotsPoint == 1)
		{
			const uint32 Igual = ColorCambio(1.0f, 1.0f).ToPackedARGB();
			PintaLineaPrecio(D.Pivote, 5, Igual, TEXT("Pivot"), 0);
			PintaResistenciasSoportes(Baja, Sube);
		}
	}
	// Painted after the other levels, so its tag lies on top of them.
	if (MostrarUltimo == 1)
	{
		PintaLineaPrecio(D.Ultimo, 12, bOscuro ? 0xffffffffu : 0xff000000u, TEXT("Ultimo"), 0);
	}
	PintaCabecera();
}
