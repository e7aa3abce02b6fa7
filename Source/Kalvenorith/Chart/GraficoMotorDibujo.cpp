// The user's drawn objects on the chart: painting, the parallel channel's stored line and the
// cursor step that pans or finds the bar under the pointer.
#include "Chart/DatosDibujo.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/GraficoMotor.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/Font.h"
#include "Render2D/SlateFontInfo.h"
#include "Render2D/Texture.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Truncates toward zero and saturates: 3.9 gives 3, -3.9 gives -3, 1e12 gives INT32_MAX. The
	// finite test has to come first, because NaN fails both comparisons on the last line and would
	// reach the cast, which C++ leaves undefined for values outside int32.
	int32 Entero(double Valor)
	{
		if (!std::isfinite(Valor))
		{
			return 0;
		}
		return Valor >= 2147483647.0 ? INT32_MAX : (Valor <= -2147483648.0 ? INT32_MIN : static_cast<int32>(Valor));
	}

	bool Finito(const FVector2D& P) { return std::isfinite(P.X) && std::isfinite(P.Y); }

	// Takes the packed value as ARGB and converts from sRGB to linear, so the result must go back
	// through ToFColor(true) to recover the same bytes.
	FLinearColor Lineal(uint32 Color) { return FLinearColor(FColor(Color)); }

	// The red, green and blue of a colour at another alpha.
	FLinearColor ConAlfa(uint32 Color, float Alfa)
	{
		FLinearColor C = Lineal(Color);
		C.A = Alfa;
		return C;
	}

	// FromHex reads eight digits as RRGGBBAA, while the engine's packed colours are AARRGGBB:
	// "1E7FC8FF" comes out as 0xFF1E7FC8. Six digits get full alpha.
	uint32 Hex(const TCHAR* Texto) { return FColor::FromHex(Texto).ToPackedARGB(); }

	void Baldosa(UCanvas* Canvas, double X, double Y, double W, double H, const FLinearColor& Color)
	{
		// One NaN or infinity among the four makes their sum non-finite, so a single test covers
		// them. Negative sizes pass.
		if (!Canvas || !std::isfinite(X + Y + W + H))
		{
			return;
		}
		FCanvasTileItem Item(FVector2D(X, Y), FVector2D(W, H), Color);
		Item.BlendMode = SE_BLEND_Translucent;
		Canvas->DrawItem(Item);
	}

	void Triangulo(UCanvas* Canvas, FVector2D A, FVector2D B, FVector2D C, const FLinearColor& Color)
	{
		if (!Canvas || !Finito(A) || !Finito(B) || !Finito(C))
		{
			return;
		}
		FCanvasTriangleItem Item(A, B, C, GWhiteTexture);
		Item.SetColor(Color);
		Item.BlendMode = SE_BLEND_Translucent;
		Canvas->DrawItem(Item);
	}

	// Band and label colours of one level, for the light theme and then the dark one. The fill
	// takes its opacity from Alfa, which replaces the alpha in the Banda digits; the level's line
	// is given the digits' own alpha.
	struct FNivelFibonacci
	{
		float Ratio;
		const TCHAR* Etiqueta;
		const TCHAR* Banda;
		float Alfa;
		const TCHAR* EtiquetaOscura;
		const TCHAR* BandaOscura;
		float AlfaOscura;
	};

	// The order of the rows matters, because each band runs from the level before it. Painting
	// starts at the first point, which is ratio 1, goes out to 1.618, 2.618 and 4.236, then the
	// 1.0 row fills back across those three bands before the rest go on to 0.
	const FNivelFibonacci NivelesFibonacci[] = {
	    {1.618f, TEXT("50F050FF"), TEXT("30F030"), 0.4f, TEXT("80F080FF"), TEXT("80F080"), 0.05f},
	    {2.618f, TEXT("50F050FF"), TEXT("30F030"), 0.2f, TEXT("80F080FF"), TEXT("80F080"), 0.03f},
	    {4.236f, TEXT("70F070FF"), TEXT("50F050"), 0.15f, TEXT("80F080FF"), TEXT("80F080"), 0.02f},
	    {1.0f, TEXT("90F090FF"), TEXT("70FF70"), 0.05f, TEXT("80F080FF"), TEXT("80F080FF"), 0.01f},
	    {0.618f, TEXT("0080f0FF"), TEXT("0000fF20"), 0.3f, TEXT("00B0f0FF"), TEXT("00B0f020"), 0.1f},
	    {0.5f, TEXT("0080C0FF"), TEXT("3030fF20"), 0.2f, TEXT("00C0f0FF"), TEXT("00C0f020"), 0.05f},
	    {0.382f, TEXT("FF8080FF"), TEXT("FF808020"), 0.2f, TEXT("FF8080FF"), TEXT("FF606020"), 0.03f},
	    {0.236f, TEXT("FF6060FF"), TEXT("FF606030"), 0.3f, TEXT("FF6060FF"), TEXT("FF404030"), 0.04f},
	    {0.0f, TEXT("FF0000FF"), TEXT("FF000050"), 0.35f, TEXT("FF0000FF"), TEXT("FF606050"), 0.06f},
	};
}

// Turns the channel's pixel offset into prices and times, so that the second line can be placed
// again after a zoom or pan; PintaDibujo reads startPuntoPara back for that. The object must have
// been painted in view beforehand, since its pixel ends are -1 otherwise.
void FGraficoMotor::ActualizaParalela(FDatosDibujo* Dibujo)
{
	if (!Dibujo)
	{
		return;
	}
	Dibujo->startPuntoPara = YAPrecio(static_cast<float>(Dibujo->Y1 + Dibujo->DesplazaPara));
	Dibujo->endPuntoPara = YAPrecio(static_cast<float>(Dibujo->Y2 + Dibujo->DesplazaPara));
	Dibujo->FechaPara1 = TiempoDeX(static_cast<float>(Dibujo->X1));
	Dibujo->FechaPara2 = TiempoDeX(static_cast<float>(Dibujo->X2));
}

// Returns 1 when a drag changed one of the offsets and 0 in the other cases. A bar found under the
// pointer is reported through BarraRaton, not through the result.
int32 FGraficoMotor::MueveCursor(FVector2D Punto, bool bDibujo)
{
	if (!Datos)
	{
		return 0;
	}
	const int32 X = Entero(Punto.X);
	const int32 Y = Entero(Punto.Y);
	if (!bDibujo && EstadoArrastre == 1)
	{
		bool bMovido = false;
		// Vertical panning is off while MargenEscala is exactly 0.15. The pixel step is scaled by
		// price range over height: 20 pixels down with a range of 10 on 400 pixels adds 0.5.
		// ArrastreY then moves to the pointer, so the next call measures just the new step.
		if (MargenEscala != 0.15f && Y != ArrastreY && Alto != 0.0f)
		{
			DesplazamientoPrecio += static_cast<float>(Y - ArrastreY) * (PrecioArriba - PrecioAbajo) / Alto;
			ArrastreY = Y;
			bMovido = true;
		}
		if (X != ArrastreX)
		{
			Datos->DesplazamientoX += static_cast<float>(X - ArrastreX);
			ArrastreX = X;
			return 1;
		}
		return bMovido ? 1 : 0;
	}
	// Cleared before the search, so a pointer that hits nothing leaves -1.
	BarraRaton = -1;
	if (PanelIndicador == 1)
	{
		const FGraficoIndicador* Indicador = Indicadores.IsEmpty() ? nullptr : Indicadores[0];
		// Two points are the minimum, because the last point takes its width from the one before
		// it; a lone point would read index -1.
		if (!Indicador || Indicador->Puntos.Num() <= 1)
		{
			return 0;
		}
		const TArray<FBarraGrafico>& P = Indicador->Puntos;
		for (int32 I = 0; I < P.Num(); ++I)
		{
			const int32 XP = Entero(P[I].Datos6[0]);
			// A point owns half its width on either side: with points at 100 and 110 the first
			// covers 95 to 105. Both limits count, and the earlier point wins a shared pixel.
			const int32 W = I + 1 < P.Num() ? Entero(P[I + 1].Datos6[0]) - XP : XP - Entero(P[I - 1].Datos6[0]);
			if (X >= XP - W / 2 && X <= XP + W / 2)
			{
				BarraRaton = I;
				if (I != BarraRatonAnterior)
				{
					ActualizaBorde(0, 0);
					BarraRatonAnterior = I;
				}
				break;
			}
		}
		return 0;
	}
	// Here Datos6[0] is a bar's left edge, as the last painting left it, and the bar reaches to
	// the next one's left edge. The last bar has no neighbour and uses AnchoVela.
	// FinBarrasVisibles is exclusive and is checked along with the array's size.
	for (int32 I = std::max(0, PrimeraBarraVisible); I < FinBarrasVisibles && I < Barras.Num(); ++I)
	{
		const float XP = Barras[I].Datos6[0];
		const float Fin = I + 1 < Barras.Num() ? Barras[I + 1].Datos6[0] : static_cast<float>(Entero(XP + AnchoVela));
		if (XP <= static_cast<float>(X) && static_cast<float>(X) <= Fin)
		{
			BarraRaton = I;
			// The date text and header are refreshed just when the bar changes, not at each
			// pointer step. BarraRaton is already the new bar during both calls, while
			// BarraRatonAnterior still holds the old one.
			if (I != BarraRatonAnterior)
			{
				TextoFechaRaton();
				ActualizaBorde(0, 0);
				BarraRatonAnterior = I;
			}
			return 0;
		}
	}
	// Forgetting the last bar makes the header refresh when the pointer comes back to that same
	// bar.
	if (BarraRatonAnterior != -1)
	{
		BarraRatonAnterior = -1;
	}
	return 0;
}

// Styles 2 and 3 are built from short strokes, 6 on and 8 off or 1 on and 6 off; other styles give
// one solid line. The thickness follows EscalaTexto, but the pattern's lengths do not.
void FGraficoMotor::PintaSegmento(UCanvas* Destino, FVector2D Desde, FVector2D Hasta, int32 Estilo, float Grosor, uint32 Color)
{
	if (!Destino || !Finito(Desde) || !Finito(Hasta))
	{
		return;
	}
	if (Estilo == 2 || Estilo == 3)
	{
		const double A = Estilo == 2 ? 6.0 : 1.0;
		const double B = Estilo == 2 ? 8.0 : 6.0;
		const FVector2D D = Hasta - Desde;
		const double Cuadrado = D.X * D.X + D.Y * D.Y;
		const double L2 = std::sqrt(Cuadrado);
		// The unit direction; a segment of almost no length gets a zero vector instead of a
		// division by zero.
		const FVector2D U = Cuadrado > 1e-8 ? D / L2 : FVector2D(0, 0);
		// Whole periods only: 100 pixels in style 2 hold 100 / 14 = 7 strokes, the last ending at
		// pixel 90. What remains stays blank, and a segment shorter than one period paints
		// nothing.
		const int32 Cuenta = Entero(L2 / (A + B));
		for (int32 I = 0; I < Cuenta; ++I)
		{
			const FVector2D Inicio = Desde + U * (I * (A + B));
			Destino->K2_DrawLine(Inicio, Inicio + U * A, Grosor * EscalaTexto, Lineal(Color));
		}
		return;
	}
	FCanvasLineItem Item(Desde, Hasta);
	Item.LineThickness = Grosor * EscalaTexto;
	Item.SetColor(Lineal(Color));
	Destino->DrawItem(Item);
}

void FGraficoMotor::PintaPunto(int32 X, int32 Y, uint32 Color)
{
	if (!Canvas)
	{
		return;
	}
	// The two ends coincide, so the dot's size is the line thickness alone, which here is not
	// scaled by EscalaTexto.
	FCanvasLineItem Item(FVector2D(X, Y), FVector2D(X, Y));
	Item.LineThickness = Tactil ? 3.0f : 2.0f;
	Item.SetColor(Lineal(Color));
	Item.BlendMode = SE_BLEND_Translucent;
	Canvas->DrawItem(Item);
}

// Mirrors one offset into the eight symmetric points of a circle, so PintaAsa has to work out just
// an eighth of it. With DX 0 the points coincide in pairs: offset (0, 7) gives four places, each
// painted twice.
void FGraficoMotor::PintaOctantes(int32 X, int32 Y, int32 DX, int32 DY, uint32 Color)
{
	PintaPunto(X + DX, Y + DY, Color);
	PintaPunto(X - DX, Y + DY, Color);
	PintaPunto(X + DX, Y - DY, Color);
	PintaPunto(X - DX, Y - DY, Color);
	PintaPunto(X + DY, Y + DX, Color);
	PintaPunto(X - DY, Y + DX, Color);
	PintaPunto(X + DY, Y - DX, Color);
	PintaPunto(X - DY, Y - DX, Color);
}

// Integer circle outline: A steps by one, and the sign of D tells whether B must drop to stay on
// the circle. For R = 7, D starts at -11 and the offsets are (0,7), (1,7), (2,7), (3,6), (4,5),
// (5,4); there B is below A and the loop ends.
void FGraficoMotor::PintaAsa(int32 X, int32 Y, int32 Radio, uint32 Color)
{
	// Tactil adds 8 before the scaling, so a radius of 7 becomes 15 at scale 1.
	const int32 R = Entero((Tactil ? Radio + 8 : Radio) * EscalaTexto);
	int32 A = 0;
	int32 B = R;
	int32 D = 3 - 2 * R;
	PintaOctantes(X, Y, A, B, Color);
	while (B >= A)
	{
		++A;
		if (D > 0)
		{
			--B;
			D += 4 * (A - B) + 10;
		}
		else
		{
			D += 4 * A + 6;
		}
		PintaOctantes(X, Y, A, B, Color);
	}
}

// Fecha is in FDateTime ticks of 100 nanoseconds, hence 600000000 to a minute and 36000000000 to
// an hour. Historico 1 gives the day alone and 0 adds hour and minute; another value gives an
// empty text.
FString FGraficoMotor::TextoFechaDibujo(int64 Fecha) const
{
	if (!Datos)
	{
		return FString();
	}
	const FDateTime T(Fecha);
	const int64 Minutos = (Fecha / 600000000) % 60;
	const FString Dia = FString::Printf(TEXT("%d/%d/%d"), T.GetDay(), T.GetMonth(), T.GetYear());
	if (Datos->Historico == 1)
	{
		return Dia;
	}
	if (Datos->Historico == 0)
	{
		return Dia + FString::Printf(TEXT("   %d:%02d"), static_cast<int32>((Fecha / 36000000000) % 24), static_cast<int32>(Minutos));
	}
	return FString();
}

// Places the object's text beside its pixel ends, which must be set already, and leaves the
// measured box in AnchoTexto and AltoTexto. PintaDibujo takes the second corner of a Texto_ object
// from those two, so it calls this first.
void FGraficoMotor::PintaTextoDibujo(FDatosDibujo* Dibujo)
{
	if (!Canvas || !Dibujo)
	{
		return;
	}
	FDatosDibujo& O = *Dibujo;
	uint32 C = O.TextoColor;
	// Black text without a fill would vanish on the dark theme and turns white; with a fill the
	// chosen colour stays.
	if (!O.TextoRelleno && FormatoDark == 1 && C == 0xff000000u)
	{
		C = 0xffffffffu;
	}
	const float S = EscalaTexto;
	const float Z = static_cast<float>(O.TextoSize) * S;
	double X;
	double Y;
	// Screen Y grows downwards. Boxes hold the text 8 pixels inside their top left corner. An
	// arrow has it at the tip, below when it points down and above otherwise; the remaining kinds
	// have it at the first point, on the side away from the line.
	if (O.Tipo == FDatosDibujo::Rectangulo || O.Tipo == FDatosDibujo::Texto_)
	{
		X = std::min(O.X1, O.X2) + 8.0;
		Y = std::min(O.Y1, O.Y2) + 8.0;
	}
	else if (O.Tipo == FDatosDibujo::Flecha)
	{
		X = O.X2 + 8.0;
		Y = O.Y2 > O.Y1 ? O.Y2 : O.Y2 - (Z + 8.0);
	}
	else
	{
		X = O.X1 + 8.0;
		Y = O.Y1 > O.Y2 ? O.Y1 : O.Y1 - (Z + 8.0);
	}
	UFont* Grande = UFont::GetLargeFont();
	const FSlateFontInfo Fuente(Grande, Z, FName(TEXT("Bold")));
	// GetLargeFont hands out the engine's shared font, so this size outlives the call. It must be
	// set before the lines are measured with that font below.
	Grande->LegacyFontSize = Entero(Z) + (Tactil ? 1 : 0);
	TArray<FString> Lineas;
	// Empty lines are kept, so a blank line in the text still takes up its height.
	O.Texto.ParseIntoArray(Lineas, TEXT("\n"), false);
	if (Lineas.IsEmpty())
	{
		Lineas.Add(O.Texto);
	}
	double W2 = 0.0;
	double H = 0.0;
	for (const FString& L : Lineas)
	{
		const FVector2D Medida = Canvas->K2_TextSize(Grande, L);
		W2 = std::max(W2, Medida.X);
		H = std::max(H, Medida.Y);
	}
	// The stored alpha gives way to a fixed one for the theme. ToFColor(true) undoes the sRGB
	// conversion made by Lineal.
	FLinearColor Fondo = Lineal(O.TextoRellenoColor);
	Fondo.A = FormatoDark == 1 ? 0.5f : 0.6f;
	const uint32 FondoEmpaquetado = Fondo.ToFColor(true).ToPackedARGB();
	if (Lineas.Num() == 1)
	{
		if (O.TextoRelleno)
		{
			PintaRectangulo(static_cast<float>(X - 3.0), static_cast<float>(Y - 3.0), static_cast<float>((W2 + 8.0) / S),
			    static_cast<float>((H + 5.0) / S), 1.0f, FondoEmpaquetado);
		}
		O.AnchoTexto = W2 + 18.0;
		O.AltoTexto = H + 15.0;
		PintaTexto(Entero(X), Entero(Y), O.Texto, Entero(Z), C);
		return;
	}
	const int32 N = Lineas.Num();
	// A line that descends has its text above the first point, so a taller block must be lifted to
	// keep its last line there: three lines of 20 pixels move up 40.
	if (O.Tipo != FDatosDibujo::Rectangulo && O.Tipo != FDatosDibujo::Texto_ && O.Y2 >= O.Y1)
	{
		Y -= (N - 1) * H;
	}
	Y -= 3.0;
	if (O.TextoRelleno)
	{
		PintaRectangulo(static_cast<float>(X - 3.0), static_cast<float>(Y), static_cast<float>((W2 + 8.0) / S),
		    static_cast<float>((N * H + 5.0) / S), 1.0f, FondoEmpaquetado);
	}
	for (int32 I = 0; I < N; ++I)
	{
		FCanvasTextItem Item(FVector2D(X, Y + I * H), FText::FromString(Lineas[I]), Fuente, Lineal(C));
		Item.BlendMode = SE_BLEND_Translucent;
		Canvas->DrawItem(Item);
	}
	O.AnchoTexto = W2 + 18.0;
	O.AltoTexto = N * H + 15.0;
}

float FGraficoMotor::PintaNivelFibonacci(
    FDatosDibujo* Dibujo, float Ratio, uint32 ColorBanda, float YAnterior, uint32 ColorEtiqueta, float Alfa)
{
	const FDatosDibujo& O = *Dibujo;
	const int32 XA = Entero(O.X1);
	const int32 XB = Entero(O.X2);
	// The flags stretch the band to the panel's left and right edges, whichever point lies on that
	// side.
	const int32 Izquierda = O.ExtenderLinea1 ? 0 : std::min(XA, XB);
	const int32 Derecha = O.ExtenderLinea2 ? Entero(Ancho) : std::max(XA, XB);
	const float Precio = O.endPointY - (O.endPointY - O.entryStartY) * Ratio;
	const float Y = std::floor(PrecioAY(Precio));
	if (O.Rellenar)
	{
		// The height is signed: it is negative when this level lies below the one before.
		Baldosa(Canvas, Izquierda, Y, Derecha - Izquierda, YAnterior - Y, ConAlfa(ColorBanda, O.Seleccionado == 1 ? Alfa + 0.2f : Alfa));
	}
	// Exact comparison works because the table holds the literals 0.0f and 1.0f.
	const bool bGruesa = Ratio == 0.0f || Ratio == 1.0f;
	PintaSegmento(Canvas, FVector2D(Derecha, Y), FVector2D(Izquierda, Y), O.PenEstilo,
	    static_cast<float>(bGruesa ? O.PenWidth + 1 : O.PenWidth), ColorBanda);
	const FString Etiqueta = TextoValor(Precio, 4) + TEXT(" (") + CambiaSeparadores(FString::Printf(TEXT("%.3f"), Ratio), 0) + TEXT(")");
	PintaTexto(Entero(O.X2 + 4.0), Entero(Y - 8.0f), Etiqueta, 3, ColorEtiqueta);
	return Y;
}

// Marks the edited object's extent on both scales: its price range beside the panel and its time
// range below it. A larger YFin is a lower price, since Y grows downwards, and takes the falling
// colour.
void FGraficoMotor::PintaBandasDibujo(float YFin, float YInicio, FDatosDibujo* Dibujo)
{
	const bool bBaja = YFin > YInicio;
	const TCHAR* Color = FormatoDark == 1 ? (bBaja ? TEXT("f0303025") : TEXT("40f04025")) : (bBaja ? TEXT("f0404065") : TEXT("40f04065"));
	Baldosa(Canvas, Ancho + 3.0f, YInicio, 52.0f * EscalaTexto, YFin - YInicio, FLinearColor(FColor::FromHex(Color)));
	PintaRectangulo(static_cast<float>(Dibujo->X1), MargenSuperior + Alto + 2.0f,
	    static_cast<float>((Dibujo->X2 - Dibujo->X1) / EscalaTexto), 14.0f * EscalaTexto, 1.0f,
	    Hex(FormatoDark != 0 ? TEXT("2020F842") : TEXT("2020F882")));
}

// Writes both prices, the change between them and both dates over the scales. The end price's box
// is 28 high instead of 16, because the percentage goes on a second line inside it.
void FGraficoMotor::PintaEtiquetasDibujo(FDatosDibujo* Dibujo, float YFin, float YInicio)
{
	const FDatosDibujo& O = *Dibujo;
	const float S = EscalaTexto;
	const uint32 Caja = Hex(TEXT("1E7FC8FF"));
	const uint32 Tinta = Hex(TEXT("fafffaff"));
	PintaRectangulo(Ancho + 3.0f, YInicio - 8.0f * S, 50.0f, 16.0f, 0.0f, Caja);
	PintaTexto(Entero(Ancho + 7.0f), Entero(YInicio - 6.0f * S), TextoValor(O.entryStartY, 4), 3, Tinta);
	PintaRectangulo(Ancho + 3.0f, YFin - 14.0f * S, 50.0f, 28.0f, 0.0f, Caja);
	PintaTexto(Entero(Ancho + 6.0f), Entero(YFin - 12.0f * S), TextoValor(O.endPointY, 4), 3, Tinta);
	const float Cambio = CambioPorCiento(O.endPointY, O.entryStartY, true);
	PintaTexto(Entero(Ancho + 9.0f), Entero(YFin + S), TextoValor(Cambio, 2) + TEXT("%"), 1, Tinta);
	const float YEje = MargenSuperior + Alto;
	for (const auto& [X, Fecha] :
	    {std::pair<double, FDateTime>(O.X1, O.entryStartFecha), std::pair<double, FDateTime>(O.X2, O.endPointFecha)})
	{
		const FString T = TextoFechaDibujo(Fecha.GetTicks());
		// With Historico set the text is a date alone and a box of 65 is enough; otherwise the
		// time follows and it needs 100. The left offsets of 32 and 50 centre either box on its
		// point.
		if (Datos && Datos->Historico != 0)
		{
			PintaRectangulo(static_cast<float>(X - 32.0 * S), YEje + 2.0f, 65.0f, 14.0f, 0.0f, Caja);
			PintaTexto(Entero(X - 26.0 * S), Entero(YEje + 3.0f), T, 3, Tinta);
		}
		else
		{
			PintaRectangulo(static_cast<float>(X - 50.0 * S), YEje + 2.0f, 100.0f, 14.0f, 0.0f, Caja);
			PintaTexto(Entero(X - 45.0 * S), Entero(YEje + 3.0f), T, 3, Tinta);
		}
	}
}

// Works out the pixel ends afresh from the stored dates and prices, keeps them in the object, then
// paints text, handles, shape and, for the object being edited, its marks on the scales. The later
// steps read X1 to Y2 from the object, so those must be set before them.
void FGraficoMotor::PintaDibujo(UCanvas* Destino, FDatosDibujo* Dibujo)
{
	if (!Destino || !Dibujo || !Datos)
	{
		return;
	}
	Canvas = Destino;
	FDatosDibujo& O = *Dibujo;
	const bool bOscuro = FormatoDark != 0;
	uint32 L = O.ColorLine;
	// Plain black and plain white both mean the theme's contrast colour; other colours stay as
	// chosen.
	if (L == 0xffffffffu || L == 0xff000000u)
	{
		L = bOscuro ? 0xffffffffu : 0xff000000u;
	}
	double XA = Posicion(O.entryStartFecha) * Datos->PixelesPorUnidad + Datos->DesplazamientoX;
	double XB = Posicion(O.endPointFecha) * Datos->PixelesPorUnidad + Datos->DesplazamientoX;
	// Skipped only when both ends lie beyond the same side, so an object that crosses the view
	// with both ends outside is still painted. The -1 in its ends marks it as off view.
	const bool bAbajo = O.entryStartY < PrecioAbajo && O.endPointY < PrecioAbajo;
	const bool bArriba = O.entryStartY > PrecioArriba && O.endPointY > PrecioArriba;
	if (bAbajo || bArriba || (XA > Ancho && XB > Ancho) || (XA < 0.0 && XB < 0.0))
	{
		O.X1 = O.Y1 = O.X2 = O.Y2 = -1.0;
		return;
	}
	const bool bEditado = DibujoSeleccionado == Dibujo;
	// While the object is held with Agarre 0 its own X ends stand, instead of those worked out
	// from its dates. The Y ends still come from the prices.
	if (bEditado && O.Agarre == 0 && O.Bloqueado == 0 && O.EstadoRaton == 1)
	{
		XA = O.X1;
		XB = O.X2;
	}
	float YA = PrecioAY(O.entryStartY);
	float YB = PrecioAY(O.endPointY);
	// Level by construction: the second point's price serves for both ends.
	if (O.Tipo == FDatosDibujo::Soporte)
	{
		YA = YB;
	}
	O.X1 = XA;
	O.Y1 = YA;
	O.X2 = XB;
	O.Y2 = YB;
	if (!O.Texto.IsEmpty())
	{
		PintaTextoDibujo(Dibujo);
	}
	if (O.Tipo == FDatosDibujo::Texto_)
	{
		O.X2 = O.X1 + O.AnchoTexto;
		O.Y2 = O.Y1 + O.AltoTexto;
		YB = static_cast<float>(O.Y2);
	}
	if (O.Tipo != FDatosDibujo::Texto_)
	{
		// With Agarre 0 both handles take the line's colour; in the other branch the end being
		// held, 1 or 2, turns red.
		if (bEditado && O.Agarre == 0 && O.Bloqueado == 0)
		{
			if (O.X1 < Ancho)
			{
				PintaAsa(Entero(O.X1), Entero(O.Y1), 7, L);
			}
			if (O.X2 < Ancho)
			{
				PintaAsa(Entero(O.X2), Entero(O.Y2), 7, L);
			}
		}
		else if (O.Seleccionado == 1 || bEditado)
		{
			const auto Dentro = [&](double X, double Y) { return X < Ancho && MargenSuperior < Y && Y < MargenSuperior + Alto; };
			if (Dentro(XA, YA))
			{
				PintaAsa(Entero(XA), Entero(YA), 7, O.Agarre == 1 ? 0xffff0000u : L);
			}
			if (Dentro(XB, YB))
			{
				PintaAsa(Entero(XB), Entero(YB), 7, O.Agarre == 2 ? 0xffff0000u : L);
			}
		}
	}
	const bool bResaltado = O.Seleccionado == 1 || bEditado;
	if (O.Tipo == FDatosDibujo::Fibonacci)
	{
		if (bResaltado)
		{
			PintaSegmento(Canvas, FVector2D(O.X1, O.Y1), FVector2D(O.X2, O.Y2), 2, 2.0f, L);
		}
		// The first band starts from the first point's own Y.
		float YAnterior = static_cast<float>(O.Y1);
		for (const FNivelFibonacci& N : NivelesFibonacci)
		{
			YAnterior = PintaNivelFibonacci(Dibujo, N.Ratio, Hex(bOscuro ? N.BandaOscura : N.Banda), YAnterior,
			    Hex(bOscuro ? N.EtiquetaOscura : N.Etiqueta), bOscuro ? N.AlfaOscura : N.Alfa);
		}
	}
	if (O.Tipo == FDatosDibujo::Rectangulo || O.Tipo == FDatosDibujo::Texto_)
	{
		if (O.Rellenar)
		{
			Baldosa(Canvas, O.X1, O.Y1, O.X2 - O.X1, O.Y2 - O.Y1, ConAlfa(O.RellenarColor, O.Seleccionado == 1 ? 0.2f : 0.15f));
		}
		if (O.CuadroPintar || bResaltado)
		{
			const float G = static_cast<float>(O.PenWidth);
			PintaSegmento(Canvas, FVector2D(O.X1, O.Y1), FVector2D(O.X2, O.Y1), O.PenEstilo, G, L);
			PintaSegmento(Canvas, FVector2D(O.X2, O.Y1), FVector2D(O.X2, O.Y2), O.PenEstilo, G, L);
			PintaSegmento(Canvas, FVector2D(O.X2, O.Y2), FVector2D(O.X1, O.Y2), O.PenEstilo, G, L);
			PintaSegmento(Canvas, FVector2D(O.X1, O.Y2), FVector2D(O.X1, O.Y1), O.PenEstilo, G, L);
		}
	}
	if (O.Tipo == FDatosDibujo::Linea || O.Tipo == FDatosDibujo::Soporte || O.Tipo == FDatosDibujo::Paralela ||
	    O.Tipo == FDatosDibujo::Flecha)
	{
		// A point (a click with the tool) extends level through itself; a vertical segment has no slope
		// to extend along, so its ends stay.
		const double DX = O.X2 - O.X1;
		const double J = DX != 0.0 ? (O.Y2 - O.Y1) / DX : 0.0;
		// The line is y = J * x + K, with K its height at the left edge. Through (100, 200) and
		// (300, 100), J is -0.5 and K is 250; extended right with Ancho 800 it ends at x = 900, y
		// = -200.
		const double K = O.Y1 - J * O.X1;
		FVector2D Inicio(O.X1, O.Y1);
		FVector2D Fin(O.X2, O.Y2);
		if (DX != 0.0 || O.Y2 == O.Y1)
		{
			const double Lejos = Ancho + 100.0;
			// The flags belong to the points, not to the sides: when the object was drawn from
			// right to left, the first point is the one that extends to the right.
			if (O.X2 >= O.X1)
			{
				if (O.ExtenderLinea1)
				{
					Inicio = FVector2D(0.0, O.X2 > 0.0 ? K : Inicio.Y);
				}
				if (O.ExtenderLinea2)
				{
					Fin = FVector2D(Lejos, J * Lejos + K);
				}
			}
			else
			{
				if (O.ExtenderLinea1)
				{
					Inicio = FVector2D(Lejos, J * Lejos + K);
				}
				if (O.ExtenderLinea2)
				{
					Fin = FVector2D(0.0, K);
				}
			}
		}
		// The extended ends are stored apart, so X1 to Y2 keep the points themselves.
		O.X1Extendida = Inicio.X;
		O.Y1Extendida = Inicio.Y;
		O.X2Extendida = Fin.X;
		O.Y2Extendida = Fin.Y;
		PintaSegmento(Canvas, Inicio, Fin, O.PenEstilo, static_cast<float>(O.PenWidth), L);
		const float S = EscalaTexto;
		if (O.Tipo == FDatosDibujo::Flecha)
		{
			// The angle runs from the tip back along the shaft, so P is the centre of the head's
			// base, 25 pixels behind the tip at scale 1.
			const float Theta = static_cast<float>(std::atan2(Inicio.Y - Fin.Y, Inicio.X - Fin.X));
			const double Paso = 24.0 * S + 1.0;
			const FVector2D P = Fin + FVector2D(std::cos(Theta), std::sin(Theta)) * Paso;
			const double U = Fin.X - P.X;
			const double V = P.Y - Fin.Y;
			const double Nn = std::sqrt(U * U + V * V);
			if (Nn > 0.0)
			{
				// (V, U) is perpendicular to the shaft, and the factor makes it 10 pixels long at
				// scale 1, for a head 20 wide.
				const FVector2D Lado = FVector2D(V, U) * (10.0 * S / Nn);
				Triangulo(Canvas, Fin, P - Lado, P + Lado, Lineal(L));
			}
		}
		if (O.Tipo == FDatosDibujo::Paralela)
		{
			// With Agarre -1 the offset is rebuilt from the stored price, so it follows the scale;
			// with other values the pixel offset stands as it is.
			if (O.Agarre == -1)
			{
				O.DesplazaPara = PrecioAY(O.startPuntoPara) - static_cast<float>(O.Y1);
			}
			O.XMedioPara = O.X1 + (O.X2 - O.X1) * 0.5;
			O.YMedioPara = J * O.XMedioPara + K + O.DesplazaPara;
			if (bResaltado)
			{
				PintaAsa(Entero(O.XMedioPara), Entero(O.YMedioPara), 7, O.Agarre == 3 ? 0xffff0000u : L);
			}
			const FVector2D Desplaza(0.0, O.DesplazaPara);
			PintaSegmento(Canvas, Inicio + Desplaza, Fin + Desplaza, O.PenEstilo, static_cast<float>(O.PenWidth), L);
			if (O.Rellenar)
			{
				const FLinearColor Relleno = ConAlfa(O.RellenarColor, O.Seleccionado == 1 ? 0.2f : 0.15f);
				// The two triangles share the diagonal from Inicio to the shifted Fin and together
				// fill the channel.
				Triangulo(Canvas, Inicio, Fin, Fin + Desplaza, Relleno);
				Triangulo(Canvas, Inicio, Fin + Desplaza, Inicio + Desplaza, Relleno);
			}
		}
	}
	// The labels go last, over the bands and the price scale, which would otherwise cover them.
	if (bEditado && PanelIndicador == 0)
	{
		PintaMarco();
		PintaBandasDibujo(YB, YA, Dibujo);
		PintaEscalaPrecios(0, 0, 0);
		PintaEtiquetasDibujo(Dibujo, YB, YA);
	}
	else if (bEditado && PanelIndicador == 1 && !Indicadores.IsEmpty() && Indicadores[0])
	{
		FGraficoIndicador* Indicador = Indicadores[0];
		Indicador->PintaLineas(Destino, TArray<FBarraGrafico>(), Ancho, Alto, Indicador->EscalaMaxima, Indicador->EscalaMinima,
		    static_cast<float>(MargenSuperior), FormatoDark, 0.0f, 1);
	}
}
