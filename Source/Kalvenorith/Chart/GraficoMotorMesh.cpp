/*
 * Paints the whole price chart onto a canvas: frame, grid, volumes, a line, area or candles,
 * header and reference prices. PintaGrafico drives it and first sets Ancho, Alto and Canvas, which
 * the other painting steps rely on. Its pass over the bars also picks PrecioReferencia, so the
 * header and the reference line come after it, and it records in each painted bar where it stands.
 * Filled shapes are gathered as triangles and drawn as one item per group. PonTema supplies the
 * theme's colours and has to run again when FormatoDark changes.
 */
#include "Chart/GraficoMotorMesh.h"

#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/Font.h"
#include "Render2D/Texture.h"
#include "Render2D/TextureRenderTarget2D.h"

#include <algorithm>
#include <cmath>

namespace
{
	// The unnamed namespace makes this a separate copy from the one in the drawing code, so a
	// change to the rounding here does not reach the other. Non-finite values become 0 and large
	// ones saturate.
	int32 Entero(double Valor)
	{
		if (!std::isfinite(Valor))
		{
			return 0;
		}
		return Valor >= 2147483647.0 ? INT32_MAX : (Valor <= -2147483648.0 ? INT32_MIN : static_cast<int32>(Valor));
	}
}

// The shifts add up, depending on both text and style. "12:30" in style 4 at (100, 50) loses 10
// for the colon and 20 for its length, and its Y goes up 20 and down 20 again: (70, 50). A text
// with a percent sign is not lifted, which callers have to allow for.
FVector2D FGraficoMotorMesh::PosicionTexto(float X0, float Y0, const FString& Texto, int32 Estilo)
{
	double X = Entero(X0);
	double Y = Entero(Y0);
	if (Texto.Contains(TEXT(":")))
	{
		X -= 10.0;
	}
	if (Estilo == 4 && Texto.Len() > 2)
	{
		X -= 20.0;
	}
	if (Estilo == 2)
	{
		X -= 10.0;
	}
	if (!Texto.Contains(TEXT("%")))
	{
		Y -= 20.0;
	}
	if (Estilo == 4 || Estilo == 2)
	{
		Y += 20.0;
	}
	return FVector2D(X, Y);
}

FName FGraficoMotorMesh::CaraEstilo(int32 Estilo) const
{
	// The regular typeface is asked for by this name, spelled so.
	return FName(Estilo == 3 || Estilo == 4 ? TEXT("Bold") : TEXT("Reguglar"));
}

// Styles 2, 3 and 4 follow TamanoFuente, so 12 gives 18, 20 and 20; the others have a fixed size.
float FGraficoMotorMesh::TamanoEstilo(int32 Estilo) const
{
	switch (Estilo)
	{
	case 1:
	case 10: return 20.0f;
	case 2: return static_cast<float>(TamanoFuente + 6);
	case 3:
	case 4: return static_cast<float>(TamanoFuente + 8);
	default: return 24.0f;
	}
}

// The result is 0 whatever the text, not an advance, so a caller here has to place the next text
// by its own X. The origin is added before PosicionTexto makes its shifts.
int32 FGraficoMotorMesh::PintaTexto(int32 X, int32 Y, FString Texto, int32 Estilo, uint32 Color)
{
	const FString T = std::move(Texto);
	const FVector2D P = PosicionTexto(static_cast<float>(X) + OrigenX, static_cast<float>(Y) + OrigenY, T, Estilo);
	if (Canvas && !T.IsEmpty())
	{
		FCanvasTextItem Item(P, FText::FromString(T), FSlateFontInfo(UFont::GetLargeFont(), TamanoEstilo(Estilo), CaraEstilo(Estilo)),
		    FLinearColor(FColor(Color)));
		Item.bOutlined = false;
		Item.BlendMode = SE_BLEND_Translucent;
		Canvas->DrawItem(Item);
	}
	return 0;
}

void FGraficoMotorMesh::PintaCabecera()
{
	// A zero top margin means there is no strip to write in.
	if (MargenSuperior == 0 || !Datos)
	{
		return;
	}
	const uint32 Texto = ColorTexto.ToPackedARGB();
	PintaTexto(4, 17, TituloCabecera, 1, Texto);
	// The colon in both captions makes PosicionTexto move them 10 pixels left, from 210 to 200.
	PintaTexto(210, 17, Datos->Historico != 0 ? TEXT("- Historico  Rent:") : TEXT("- Intradia  Rent:"), 1, Texto);
	const float C = CambioPorCiento(Datos->Ultimo, PrecioReferencia);
	// Y is -3 here because a text with a percent sign is not lifted by 20; the two captions at 17
	// end up at that same -3.
	PintaTexto(
	    420, -3, CambiaSeparadores(FString::Printf(TEXT("%.2f%%"), static_cast<double>(C)), 0), 1, ColorCambio(C, 0.0f).ToPackedARGB());
}

void FGraficoMotorMesh::Redibuja(int32, int32)
{
	if (RenderTarget)
	{
		RenderTarget->UpdateResource();
	}
}

namespace
{
	// Far outside any texture: a broken scale never reaches the painter as an infinity.
	double Acotado(double Valor) { return std::isfinite(Valor) ? std::clamp(Valor, -1.0e6, 1.0e6) : 0.0; }

	// Each coordinate is clamped by itself, so a line with a far end keeps being drawn, though its
	// slope may change.
	void Trazo(UCanvas* Canvas, double X1, double Y1, double X2, double Y2, float Grosor, const FLinearColor& Color)
	{
		FCanvasLineItem Item(FVector2D(Acotado(X1), Acotado(Y1)), FVector2D(Acotado(X2), Acotado(Y2)));
		Item.LineThickness = Grosor;
		Item.SetColor(Color);
		Canvas->DrawItem(Item);
	}

	void Triangulo(TArray<FCanvasUVTri>& Lista, FVector2D A, FVector2D B, FVector2D C, const FLinearColor& Color)
	{
		FCanvasUVTri T;
		T.V0_Color = T.V1_Color = T.V2_Color = Color;
		T.V0_Pos = FVector2D(Acotado(A.X), Acotado(A.Y));
		T.V1_Pos = FVector2D(Acotado(B.X), Acotado(B.Y));
		T.V2_Pos = FVector2D(Acotado(C.X), Acotado(C.Y));
		Lista.Add(T);
	}

	// Splits the rectangle along the diagonal from (X1, Y1) to (X2, Y2).
	void Cuadro(TArray<FCanvasUVTri>& Lista, double X1, double Y1, double X2, double Y2, const FLinearColor& Color)
	{
		Triangulo(Lista, FVector2D(X1, Y1), FVector2D(X2, Y1), FVector2D(X2, Y2), Color);
		Triangulo(Lista, FVector2D(X1, Y1), FVector2D(X2, Y2), FVector2D(X1, Y2), Color);
	}

	// The whole list goes to the canvas as one item, so it has a single blend mode, and opaque and
	// translucent shapes need separate lists.
	void Triangulos(UCanvas* Canvas, const TArray<FCanvasUVTri>& Lista, ESimpleElementBlendMode Mezcla)
	{
		if (Lista.IsEmpty())
		{
			return;
		}
		FCanvasTriangleItem Item(Lista, GWhiteTexture);
		Item.BlendMode = Mezcla;
		Canvas->DrawItem(Item);
	}

	// Where the pointer code finds a painted bar: its centre, its painted left x, y and width.
	void Marca(FBarraGrafico& Barra, double X, double XPintado, double Y, double W)
	{
		// PixelX is the centre, while Datos6[0] is the left edge that MueveCursor compares with
		// the pointer.
		Barra.PixelX = Entero(X);
		Barra.Datos6[0] = static_cast<float>(XPintado);
		Barra.Datos6[1] = static_cast<float>(Y);
		Barra.Datos6[2] = static_cast<float>(W);
		Barra.Datos6[3] = 0.0f;
	}
}

void FGraficoMotorMesh::PonTema()
{
	// With another value of FormatoDark the colours stay as they were.
	if (FormatoDark != 0 && FormatoDark != 1)
	{
		return;
	}
	const bool bOscuro = FormatoDark == 1;
	// Two notations meet in this method: the texts are RRGGBBAA, while the numbers further down
	// are AARRGGBB.
	ColorTexto = FColor::FromHex(bOscuro ? TEXT("FFFFFFFF") : TEXT("000000FF"));
	ColorTexto2 = FColor::FromHex(bOscuro ? TEXT("C0C0C0FF") : TEXT("202020FF"));
	ColorFondo = FColor::FromHex(bOscuro ? TEXT("000050FF") : TEXT("FFFFFFFF"));
	ColorFondoGra = FColor::FromHex(bOscuro ? TEXT("101050FF") : TEXT("fafafaFF"));
	ColorFondo2 = FColor::FromHex(bOscuro ? TEXT("303060FF") : TEXT("c0c0c0FF"));
	ColorFuente = bOscuro ? TEXT("White") : TEXT("Black");
	ColorTema5 = FColor(bOscuro ? 0xffffffffu : 0xff000000u);
	ColorMarco = FColor(bOscuro ? 0xff325aaau : 0xffebebebu);
	ColorMarco2 = FColor(bOscuro ? 0xff3c5abeu : 0xffd7d7d7u);
}

void FGraficoMotorMesh::PintaMarco()
{
	// The strips in ColorMarco, the panel's own edges in ColorMarco2.
	const float M = static_cast<float>(MargenSuperior);
	const uint32 Tira = ColorMarco.ToPackedARGB();
	const uint32 Rejilla = ColorMarco2.ToPackedARGB();
	PintaRectangulo(Ancho + 2.0f, M, 1.0f, Alto, 0.0f, Rejilla);
	PintaRectangulo(0.0f, 0.0f, 1.0f, M + Alto, 0.0f, Tira);
	PintaRectangulo(0.0f, M + Alto, Ancho + 3.0f, 35.0f, 0.0f, Tira);
	PintaRectangulo(0.0f, 0.0f, Ancho + 3.0f, M, 0.0f, Tira);
	// This edge shares its row with the top of the lower strip, so it has to be painted after it.
	PintaRectangulo(0.0f, M + Alto, Ancho + 2.0f, 1.0f, 0.0f, Rejilla);
}

void FGraficoMotorMesh::PintaRejilla(int32 SinLineasPrecio, int32 SinEjeIntradia)
{
	PiezasLineas.Empty();
	PiezasEje.Empty();
	PiezasNiveles.Empty();
	if (PrecioArriba == PrecioAbajo)
	{
		// Keeps a flat record from having a price range of zero. The change stays in PrecioArriba
		// after the call.
		PrecioArriba += 0.001f;
	}
	if (SinLineasPrecio == 0)
	{
		const uint32 Texto = ColorTexto.ToPackedARGB();
		// The scale's levels draw their line in one pass and their labels in the other.
		const auto Nivel = [&](float Precio, int32 Clase)
		{
			PintaLineaPrecio(Precio, Clase, Texto, FString(), 1);
			return PintaLineaPrecio(Precio, Clase, Texto, FString(), 0);
		};
		const float YArriba = Nivel(PrecioArriba, 9);
		const float YAbajo = Nivel(PrecioAbajo, 9);
		if (MargenSuperior != 0)
		{
			// K lines split the panel into K + 1 equal bands, about one every 120 pixels.
			const double G = static_cast<double>(YAbajo) - YArriba;
			// A panel of 400 pixels gives floor(3.33) = 3 lines, 100 pixels apart. Under 120
			// pixels there are none, and 20 is the limit.
			const int32 K = G > 0.0 ? std::min(20, static_cast<int32>(std::floor(G / 120.0))) : 0;
			for (int32 I = 1; I <= K; ++I)
			{
				// Counts upwards from the bottom level; the pixel is turned into a price because
				// PintaLineaPrecio takes prices.
				Nivel(YAPrecio(static_cast<float>(YAbajo - I * G / (K + 1))), 10);
			}
		}
	}
	if (!Datos)
	{
		return;
	}
	// SinEjeIntradia hides just the intraday axis; the historical one is painted regardless.
	if (Datos->Historico != 0)
	{
		PintaEjeTiempoHistorico(2);
	}
	else if (SinEjeIntradia == 0)
	{
		PintaEjeTiempoIntradia(2);
	}
}

void FGraficoMotorMesh::PintaGrafico(UCanvas* Destino, int32 SinLineasPrecio, int32 SinEjeIntradia)
{
	if (Barras.IsEmpty() || !Datos || !Destino)
	{
		return;
	}
	// The margin is taken off twice, above and below: a total of 600 with a margin of 30 leaves
	// 540.
	Ancho = AnchoTotal - static_cast<float>(AnchoEscala);
	Alto = AltoTotal - 2.0f * static_cast<float>(MargenSuperior);
	Canvas = Destino;
	// Written as a negation so that NaN is turned away too.
	if (!(Ancho > 0.0f) || !(Alto > 0.0f))
	{
		return;
	}
	// Opaque lines drawn together, a colour at a time, as the 2D chart does.
	struct FAgrupa
	{
		UCanvas* Lienzo;
		bool bAntes;
		// The destructor restores the earlier batching state on both ways out of the method,
		// including the early return after the grid.
		~FAgrupa()
		{
			if (Lienzo)
			{
				Lienzo->SetLineBatching(bAntes);
			}
		}
	} Agrupa{AgruparTrazos ? Destino : nullptr, AgruparTrazos ? Destino->SetLineBatching(true) : false};

	// The frame and grid come first, so the bars lie over them, and they are painted even when
	// there is no valid first bar.
	PintaMarco();
	PintaRejilla(SinLineasPrecio, SinEjeIntradia);
	if (PrimeraBarraVisible < 0 || PrimeraBarraVisible >= Barras.Num())
	{
		return;
	}
	// Reset on each painting and set again by the first visible bar, so it follows the scroll.
	PrecioReferencia = 0.0f;
	FDatosGrafico& D = *Datos;
	const double OX = OrigenX;
	const double OY = OrigenY;
	const double Fondo = OY + MargenSuperior + Alto;
	const double BW = std::max(1.0f, AnchoVela);
	const int32 N = Barras.Num();
	// The bar's centre in whole pixels, relative to the panel: OX is still to be added. Y below
	// already includes OY.
	const auto XRel = [&](int32 I)
	{ return static_cast<double>(Entero((Barras[I].PosicionX + PosicionPrimeraBarra) * D.PixelesPorUnidad + D.DesplazamientoX)); };
	const auto Visible = [&](double X) { return X > 0.0 && X < Ancho; };
	const auto Y = [&](float Precio) { return OY + PrecioAY(Precio); };

	if (CheckTiempo == 1 && D.VolumenMaximo > 0)
	{
		// A bar above the record's largest volume still stands inside its fifth of the panel.
		const double Q = 0.2 * Alto / static_cast<double>(D.VolumenMaximo);
		TArray<FCanvasUVTri> Volumenes;
		for (int32 I = PrimeraBarraVisible; I < N; ++I)
		{
			const double X = XRel(I);
			const FBarraGrafico& B = Barras[I];
			if (!Visible(X) || B.Volumen <= 0)
			{
				continue;
			}
			const double H = std::min(0.2 * Alto, static_cast<double>(B.Volumen) * Q);
			const FColor& Color = B.Apertura > B.Cierre ? ColorVolumenBaja : ColorVolumenSube;
			Cuadro(Volumenes, OX + X - BW / 2.0, Fondo - H, OX + X - BW / 2.0 + BW, Fondo, FLinearColor(Color));
		}
		Triangulos(Destino, Volumenes, SE_BLEND_Translucent);
	}

	// The reference is the first visible bar's close, unless bCambia allows D.Anterior to replace
	// it: in the intraday view, with a single day or with Intervalo 1.
	const auto FijaReferencia = [&](float Cierre, bool bCambia)
	{
		PrecioReferencia = Cierre;
		if (bCambia && D.Historico == 0 && (D.VariosDias == 0 || D.Intervalo == 1))
		{
			PrecioReferencia = D.Anterior;
		}
	};
	if (TipoGrafico == 0 || TipoGrafico == 4)
	{
		const bool bArea = TipoGrafico == 4;
		TArray<FCanvasUVTri> Relleno;
		bool bPrimera = true;
		double XP = 0.0;
		double YP = 0.0;
		for (int32 I = PrimeraBarraVisible; I < N; ++I)
		{
			const double X = XRel(I);
			if (!Visible(X))
			{
				continue;
			}
			const double YB = Y(Barras[I].Cierre);
			if (bPrimera)
			{
				bPrimera = false;
				// This comes before the colours because they compare D.Ultimo with the reference.
				// Without ColorTendencia 1 the reference stays the bar's own close and both
				// colours stay as set elsewhere.
				FijaReferencia(Barras[I].Cierre, ColorTendencia == 1);
				if (ColorTendencia == 1)
				{
					const bool bSube = D.Ultimo > PrecioReferencia;
					const bool bBaja = D.Ultimo < PrecioReferencia;
					ColorRelleno = bSube ? FLinearColor(0.0f, 0.8f, 0.0f, 0.1f)
					                     : (bBaja ? FLinearColor(0.8f, 0.0f, 0.0f, 0.1f) : FLinearColor(0.0f, 0.5f, 0.8f, 0.1f));
					ColorLineal = bSube ? FLinearColor(0.0f, 1.0f, 0.0f, 1.0f)
					                    : (bBaja ? FLinearColor(1.0f, 0.0f, 0.0f, 1.0f) : FLinearColor(0.0f, 0.7f, 1.0f, 1.0f));
				}
				// The line enters from the panel's left edge, towards the bar before.
				XP = X;
				YP = YB;
				if (I > 0)
				{
					const double XA = XRel(I - 1);
					const double YA = Y(Barras[I - 1].Cierre);
					// The share of the segment that lies left of the panel: from XA = -30 to X =
					// 10 it is 0.75, so the line starts at x = 0, three quarters of the way
					// between the two closes. With XA not negative it starts at the bar before.
					const double T = XA < 0.0 && X > XA ? (0.0 - XA) / (X - XA) : 0.0;
					XP = XA + (X - XA) * T;
					YP = YA + (YB - YA) * T;
				}
			}
			Trazo(Destino, OX + XP, YP, OX + X, YB, bArea ? 4.0f : 3.0f, ColorLineal);
			// The strip under this segment, down to the panel's bottom. It is left out when there
			// is no width, as for the very first bar, which has none before it.
			if (bArea && X != XP)
			{
				const FVector2D Antes(OX + XP, YP);
				const FVector2D Ahora(OX + X, YB);
				Triangulo(Relleno, Antes, Ahora, FVector2D(OX + XP, Fondo), ColorRelleno);
				Triangulo(Relleno, Ahora, FVector2D(OX + X, Fondo), FVector2D(OX + XP, Fondo), ColorRelleno);
			}
			Marca(Barras[I], OX + X, OX + X, YB, 0.0);
			XP = X;
			YP = YB;
		}
		Triangulos(Destino, Relleno, SE_BLEND_Translucent);
	}
	else if (TipoGrafico == 2 || TipoGrafico == 5)
	{
		// Type 5 takes the HA values and shares the rest of the path with type 2.
		const bool bHA = TipoGrafico == 5;
		TArray<FCanvasUVTri> Cuerpos;
		bool bPrimera = true;
		for (int32 I = PrimeraBarraVisible; I < N; ++I)
		{
			const double X = XRel(I);
			if (!Visible(X))
			{
				continue;
			}
			const FBarraGrafico& V = Barras[I];
			const float Abre = bHA ? V.HAApertura : V.Apertura;
			const float Cierra = bHA ? V.HACierre : V.Cierre;
			if (bPrimera)
			{
				bPrimera = false;
				FijaReferencia(Cierra, true);
			}
			const FLinearColor Color(Cierra >= Abre ? ColorVerde : ColorRojo);
			// The wick runs the full height, through the body too; both have the same colour, so
			// the overlap does not show.
			Trazo(Destino, OX + X, Y(bHA ? V.HAMaximo : V.Maximo), OX + X, Y(bHA ? V.HAMinimo : V.Minimo), 1.0f, Color);
			const double YC = Y(Cierra);
			const double YA = Y(Abre);
			// A bar that opened at its close is still one pixel high.
			const double Arriba = std::min(YC, YA);
			const double Abajo = std::max(Arriba + 1.0, std::max(YC, YA));
			const double Izquierda = OX + X - BW / 2.0;
			Cuadro(Cuerpos, Izquierda, Arriba, Izquierda + BW, Abajo, Color);
			// The left edge goes in as the painted X, so the pointer search finds the body's side
			// and not its centre.
			Marca(Barras[I], OX + X, Izquierda, YC, BW);
		}
		Triangulos(Destino, Cuerpos, SE_BLEND_Opaque);
	}

	// Both this and the next line need the PrecioReferencia chosen while painting the bars.
	PintaCabecera();
	PintaLineaPrecio(PrecioReferencia, 8, 0xffc8c8c8u, TEXT("Ayer"), 0);
	if (D.Historico == 0)
	{
		PintaLineaPrecio(D.Pivote, 5, ColorBlue.ToPackedARGB(), TEXT("Pivot"), 0);
		PintaLineaPrecio(D.Resistencia1, 5, ColorRojo.ToPackedARGB(), TEXT("R1"), 0);
		// The pivot and its two levels belong to the intraday view; the historical one shows the
		// first two prices of each list instead, and needs both lists to have them.
		PintaLineaPrecio(D.Soporte1, 5, ColorVerde.ToPackedARGB(), TEXT("S1"), 0);
	}
	else if (D.PreciosVenta.Num() >= 2 && D.PreciosCompra.Num() >= 2)
	{
		for (int32 I = 0; I < 2; ++I)
		{
			PintaLineaPrecio(D.PreciosVenta[I], I == 0 ? 6 : 7, ColorRojo.ToPackedARGB(), TEXT("3,6400"), 0);
			PintaLineaPrecio(D.PreciosCompra[I], I == 0 ? 6 : 7, ColorVerde.ToPackedARGB(), TEXT("1,6400"), 0);
		}
	}
}
