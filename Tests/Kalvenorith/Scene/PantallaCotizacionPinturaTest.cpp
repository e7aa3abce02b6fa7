// What the quote screen paints, read off the canvas items it drew: the row and screen layouts with
// their flashes and alignments, and its chart's grid, scale, colours and labels.
#include "EscenaTestSupport.h"

#include "Render2D/Texture.h"
#include "Render2D/Texture2D.h"
#include "Scene/MeshCotizacion.h"
#include "Session/ZendavoGameInstance.h"

#include <cmath>

using namespace PruebaEscena;

namespace
{
	// Type and height are set first, then the material, then the quote. Tests start their
	// FGrabacion after this returns, so nothing painted while building the screen is counted in
	// what they check.
	TObjectPtr<UMeshCotizacion> Pantalla(int32 Tipo, int32 Alto, const FDatosGrafico& Valor)
	{
		TObjectPtr<UMeshCotizacion> P = NewObject<UMeshCotizacion>();
		P->Tipo = Tipo;
		P->TamaY = Alto;
		P->PonMaterial(0, 0);
		P->PonValor(Valor, 0);
		return P;
	}

	// A screen with a chart of today's page: Minutos bars climbing from 4,40.
	TObjectPtr<UMeshCotizacion> ConGrafico(
	    int32 Tipo, int32 Alto, int32 TipoGrafico = 4, int32 Minutos = 300, int64 Volumen = 100, int32 Hora = 11, float Ola = 0.0f)
	{
		// The quote closes at 4.9 against a previous close of 4.4, so by default the day is a
		// rising one. The page of bars is parsed straight into Grafico, without a request. A test
		// has to repaint afterwards to see the chart.
		TObjectPtr<UMeshCotizacion> P = NewObject<UMeshCotizacion>();
		P->Tipo = Tipo;
		P->TamaY = Alto;
		P->TipoGrafico = TipoGrafico;
		P->PonMaterial(0, 0);
		P->PonValor(Cotizacion(4.9f, 4.4f, FDateTime(2024, 3, 5, Hora, 45, 0)), 0);
		P->Grafico.ParseaIntradia(PaginaIntradia(Minutos, 4.4f, 0.002f, Volumen, Ola), 0);
		return P;
	}

	// The bytes run alpha, red, green, blue from the top, so 0xff870a0a is opaque with red 0x87
	// and green and blue 0x0a. Expected colours go through FColor so that they compare with
	// painted ones in the same linear form.
	FLinearColor Lineal(uint32 Argb) { return FLinearColor(FColor(Argb)); }

	// The margin is inclusive and defaults to half a pixel, enough for positions that come out of
	// measured text widths.
	bool Cerca(double A, double B, double Margen = 0.5) { return std::fabs(A - B) <= Margen; }

	// Horizontal lines across the chart's panel, of that thickness and colour.
	int32 LineasDePanel(const FGrabacion& G, const FGraficoMotor& M, float Grosor, const FLinearColor& Color)
	{
		// A line counts only if it is level and both ends lie within half a pixel of the panel's
		// sides. The short segments that join bars therefore never count. Thickness is compared
		// exactly, since it is what tells frame lines from inner ones.
		int32 N = 0;
		for (const FCanvasLineItem* L : G.Items<FCanvasLineItem>())
		{
			if (L->Origin.Y == L->EndPos.Y && Cerca(L->Origin.X, M.OrigenX) && Cerca(L->EndPos.X, M.OrigenX + M.Ancho) &&
			    L->LineThickness == Grosor && L->Color.Equals(Color, 1.0e-3f))
			{
				++N;
			}
		}
		return N;
	}
}

TEST(PantallaCotizacionPintura, TheRowPlacesItsTextsAndAlignsTheRightOnesToTheirEdges)
{
	TObjectPtr<UMeshCotizacion> P = Pantalla(4, 62, Cotizacion(12.3456f, 12.0f));
	FGrabacion G;
	// The second argument 1 repaints even though the quote is the one the screen already holds.
	// With 0, an unchanged quote would paint nothing, as the flash test shows.
	P->ActualizaValor(P->Datos, 1);
	ASSERT_TRUE(Guarda(P->Textura.Get(), "PantallaFila.png"));
	const FCanvasTextItem* Nombre = G.Texto(TEXT("EJEMPLO SA"));
	ASSERT_NE(Nombre, nullptr);
	EXPECT_EQ(Nombre->Position, FVector2D(20, 6));
	struct FCaso
	{
		const TCHAR* Texto;
		// The x where the text must end. These columns are right-aligned, so their starting x
		// moves with the measured width and only the right edge is fixed.
		double Borde;
		double Y;
		float Tamano;
	};
	const FCaso Casos[] = {
	    {TEXT("12,3456"), 520, 4, 33}, {TEXT("2,88%"), 720, 4, 33}, {TEXT("10:15:30"), 940, 10, 27}, {TEXT("1.234.567"), 1180, 10, 27}};
	for (const FCaso& C : Casos)
	{
		const FCanvasTextItem* T = G.Texto(C.Texto);
		ASSERT_NE(T, nullptr) << FString(C.Texto).ToUtf8();
		EXPECT_TRUE(Cerca(Derecha(*T), C.Borde)) << FString(C.Texto).ToUtf8() << " ends at " << Derecha(*T);
		EXPECT_EQ(T->Position.Y, C.Y) << FString(C.Texto).ToUtf8();
		EXPECT_EQ(T->SlateFontInfo->Size, C.Tamano) << FString(C.Texto).ToUtf8();
	}
	// 12.3456 * 100 / 12 - 100 gives 2.88, the figure the row prints as "2,88%".
	EXPECT_FLOAT_EQ(P->Datos.Diferencia, 12.3456f * 100.0f / 12.0f - 100.0f);
	// The stripes at both ends in the change colour, the underline in grey.
	const TArray<const FCanvasTileItem*> Rayas = G.Rellenos(G.Texto(TEXT("12,3456"))->Color);
	// The stripes are found by the colour of the price text, so this also checks that price and
	// stripes share the colour of the change.
	ASSERT_EQ(Rayas.Num(), 2);
	EXPECT_EQ(Rayas[0]->Position, FVector2D(0, 0));
	EXPECT_EQ(Rayas[0]->Size, FVector2D(10, 62));
	EXPECT_EQ(Rayas[1]->Position, FVector2D(1196, 0));
	// The underline is the row's only line. It starts at x 10, where the left stripe ends, and
	// lies on y 61, the last pixel row of a height of 62.
	ASSERT_EQ(G.Items<FCanvasLineItem>().Num(), 1);
	EXPECT_EQ(FVector2D(G.Items<FCanvasLineItem>()[0]->Origin), FVector2D(10, 61));

	// A name too long for the room before the price is cut and marked.
	FDatosGrafico Largo = Cotizacion(12.3456f, 12.0f);
	Largo.NombreLargo = TEXT("BANCO EJEMPLO DE INVERSIONES Y VALORES SA");
	TObjectPtr<UMeshCotizacion> Otra = Pantalla(4, 62, Largo);
	FGrabacion G2;
	Otra->ActualizaValor(Otra->Datos, 1);
	// The shortened name can't be looked up by its full text, so the test relies on the name being
	// the first text the row draws.
	const FCanvasTextItem* Corto = G2.Items<FCanvasTextItem>()[0];
	EXPECT_TRUE(Corto->Text.ToString().EndsWith(TEXT(".."))) << Corto->Text.ToString().ToUtf8();
	EXPECT_LT(Derecha(*Corto), G2.Texto(TEXT("12,3456"))->Position.X - 5.0);
}

TEST(PantallaCotizacionPintura, ARowFlashesTheLatestKindOfChangeAndASamePriceTextIsNoChange)
{
	struct FCaso
	{
		const char* Nombre;
		float Precio;
		int32 Segundos;
		int64 Volumen;
		// ARGB of the expected flash; 0 stands for no flash at all.
		uint32 Flash;
	};
	// Later changes outshine earlier ones: price over volume over time.
	const FCaso Casos[] = {
	    {"a new time", 12.3456f, 1, 1234567, 0xff464646u},
	    {"a new time and volume", 12.3456f, 1, 1300000, 0xff1e1ebeu},
	    {"a lower price", 12.30f, 1, 1300000, 0xff870a0au},
	    {"a higher price", 12.40f, 0, 1234567, 0xff005000u},
	    {"a price that prints alike", 12.34561f, 0, 1234567, 0u},
	};
	// Each case starts from a fresh row at 12.3456. The second changes time and volume together
	// and must flash in the volume's colour; the third changes all three and must flash as a fall.
	// 12.34561 is a different float but also prints as "12,3456", so it counts as no change.
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		TObjectPtr<UMeshCotizacion> P = Pantalla(4, 62, Cotizacion(12.3456f, 12.0f));
		FDatosGrafico Nueva = P->Datos;
		Nueva.Ultimo = C.Precio;
		Nueva.Volumen = C.Volumen;
		Nueva.FechaHora += FTimespan::FromSeconds(C.Segundos);
		FGrabacion G;
		// The 0 leaves it to the screen to compare the new quote with the one it holds, which is
		// the decision under test.
		P->ActualizaValor(Nueva, 0);
		if (C.Flash == 0u)
		{
			EXPECT_EQ(P->TiempoFlash, 0.0f);
			EXPECT_EQ(P->Datos.Ultimo, 12.3456f) << "no change is taken";
			continue;
		}
		EXPECT_EQ(P->ColorFlash, C.Flash);
		EXPECT_GT(P->TiempoFlash, 0.0f);
		const TArray<const FCanvasTileItem*> Flash = G.Rellenos(Lineal(C.Flash));
		ASSERT_EQ(Flash.Num(), 1);
		// Only the time's cell flashes for a new time; every other change the whole row.
		const bool bCelda = C.Flash == 0xff464646u;
		// The time's cell runs from x 780 to 960, around the time text that ends at 940. The full
		// row is 1205 wide.
		EXPECT_EQ(Flash[0]->Position, FVector2D(bCelda ? 780 : 0, 0));
		EXPECT_EQ(Flash[0]->Size, FVector2D(bCelda ? 180 : 1205, 62));
	}
}

TEST(PantallaCotizacionPintura, WithTheBidShownARowOfSharesShowsTheBidAndAnIndexNothingThere)
{
	for (const TCHAR* Clase : {TEXT("101"), TEXT("501")})
	{
		FDatosGrafico V = Cotizacion(12.3456f, 12.0f);
		V.TipoValor = Clase;
		// Built by hand instead of with Pantalla because VerCompra is set before the first quote
		// goes in.
		TObjectPtr<UMeshCotizacion> P = NewObject<UMeshCotizacion>();
		P->Tipo = 4;
		P->TamaY = 62;
		P->VerCompra = 1;
		P->PonMaterial(0, 0);
		P->PonValor(V, 0);
		FGrabacion G;
		P->ActualizaValor(P->Datos, 1);
		EXPECT_EQ(G.Texto(TEXT("1.234.567")), nullptr) << "the volume gives way";
		// The bid is 0.01 under the last price, 12.3356 against 12.3456. That is -0.01 / 12.3456,
		// or -0,08%.
		const FCanvasTextItem* Compra = G.Texto(TEXT("12,3356"));
		const FCanvasTextItem* Distancia = G.Texto(TEXT("-0,08%"));
		if (FString(Clase) == TEXT("501"))
		{
			EXPECT_EQ(Compra, nullptr);
			EXPECT_EQ(Distancia, nullptr);
			// An index loses the volume too, so its row has one text fewer than usual and no
			// substitute in that column.
			EXPECT_EQ(G.Items<FCanvasTextItem>().Num(), 4) << "name, price, change and time only";
			continue;
		}
		ASSERT_NE(Compra, nullptr);
		ASSERT_NE(Distancia, nullptr);
		EXPECT_TRUE(Cerca(Derecha(*Compra), 1080));
		EXPECT_TRUE(Cerca(Derecha(*Distancia), 1192));
		EXPECT_EQ(Compra->Position.Y, 12);
	}
}

TEST(PantallaCotizacionPintura, TheScreenLayoutsPlaceTheirTextsByDirectionAndKind)
{
	struct FCaso
	{
		const char* Nombre;
		int32 Tipo;
		float Ultimo;
		float Venta;
		const TCHAR* Cambio;
		FVector2D LugarCambio;
		FVector2D LugarPrecio;
		FVector2D LugarNombre;
		// Only the volume is checked by its right edge, being right-aligned; the other places are
		// the top left corners of their texts.
		double BordeVolumen;
		FVector2D LugarHora;
		FColor Raya;
	};
	const FCaso Casos[] = {
	    {"large, unchanged", 0, 10.0f, 10.01f, TEXT("0,00%"), {890, 112}, {360, 112}, {440, -2}, 630, {960, 240}, FColor(0, 100, 200)},
	    {"large, falling", 0, 9.5f, 9.51f, TEXT("-5,00%"), {860, 112}, {360, 112}, {440, -2}, 630, {960, 240}, FColor(200, 0, 0)},
	    {"compact, rising, no ask", 6, 10.5f, 0.0f, TEXT("5,00%"), {890, 4}, {45, 112}, {50, -2}, 750, {960, 140}, FColor(0, 200, 0)},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		// With a previous close of 10 the percentages are easy to follow: 9.5 gives -5,00%, 10.5
		// gives 5,00% and 10 gives 0,00%.
		FDatosGrafico V = Cotizacion(C.Ultimo, 10.0f);
		V.Venta = C.Venta;
		TObjectPtr<UMeshCotizacion> P = Pantalla(C.Tipo, 320, V);
		FGrabacion G;
		P->ActualizaValor(P->Datos, 1);
		const FCanvasTextItem* Cambio = G.Texto(C.Cambio);
		ASSERT_NE(Cambio, nullptr);
		EXPECT_EQ(Cambio->Position, C.LugarCambio);
		const FCanvasTextItem* Precio = G.Texto(UZendavoGameInstance::FormateaPrecio(C.Ultimo, 4));
		ASSERT_NE(Precio, nullptr);
		EXPECT_EQ(Precio->Position, C.LugarPrecio);
		EXPECT_EQ(G.Texto(TEXT("EJEMPLO SA"))->Position, C.LugarNombre);
		EXPECT_TRUE(Cerca(Derecha(*G.Texto(TEXT("1.234.567"))), C.BordeVolumen));
		EXPECT_EQ(G.Texto(TEXT("10:15:30"))->Position, C.LugarHora);
		const TArray<const FCanvasTileItem*> Raya = G.Rellenos(FLinearColor(C.Raya));
		ASSERT_EQ(Raya.Num(), 1);
		EXPECT_EQ(Raya[0]->Size, FVector2D(20, 320));
		// The background picture of the direction, a compact one raised by 100.
		UTexture2D* Fondo = C.Ultimo > 10.0f ? P->FondoVerde.Get() : (C.Ultimo < 10.0f ? P->FondoRojo.Get() : P->FondoAzul.Get());
		ASSERT_NE(Fondo, nullptr);
		// Pictures and plain fills are both tile items, so the background is picked out by the
		// texture it draws.
		const auto Dibujos = G.Items<FCanvasTileItem>().FilterByPredicate(
		    [&](const FCanvasTileItem* T) { return T->Texture == static_cast<const FTexture*>(Fondo->GetResource()); });
		ASSERT_EQ(Dibujos.Num(), 1);
		// Raised by 100, a compact picture of 320 covers y -100 to 220, and the "Venta" and
		// "Compra" labels start just under it at 222.
		EXPECT_EQ(Dibujos[0]->Position, FVector2D(2, C.Tipo == 6 ? -100 : 0));
		EXPECT_EQ(Dibujos[0]->Size, FVector2D(1200, 320));
		if (C.Tipo == 6)
		{
			// An ask of 0 is no distance from the last price.
			EXPECT_EQ(G.Texto(TEXT("Venta"))->Position, FVector2D(275, 222));
			EXPECT_EQ(G.Texto(TEXT("Compra"))->Position, FVector2D(865, 222));
			const TArray<FString> Textos = G.Textos();
			// The change in this case reads "5,00%", so a "0,00%" can only come from the missing
			// ask. It must be printed as zero, not as the -100% that an ask of 0 would give.
			const FCanvasTextItem* Cero = nullptr;
			for (const FCanvasTextItem* T : G.Items<FCanvasTextItem>())
			{
				if (T->Text.ToString() == TEXT("0,00%"))
				{
					Cero = T;
				}
			}
			ASSERT_NE(Cero, nullptr) << FString::Join(Textos, TEXT("|")).ToUtf8();
			EXPECT_TRUE(Cerca(Derecha(*Cero), 570));
			EXPECT_TRUE(Cerca(Derecha(*G.Texto(TEXT("10,4900"))), 1010));
			EXPECT_EQ(G.Rellenos(FLinearColor(FColor(0, 0, 80))).Num(), 2);
		}
	}
}

TEST(PantallaCotizacionPintura, AZeroPreviousCloseReadsNoChangeAndAZeroPriceNothing)
{
	TObjectPtr<UMeshCotizacion> P = Pantalla(4, 62, Cotizacion(12.0f, 0.0f));
	{
		// The inner scope ends the first recording before the second screen is painted.
		FGrabacion G;
		P->ActualizaValor(P->Datos, 1);
		EXPECT_NE(G.Texto(TEXT("0,00%")), nullptr);
	}
	TObjectPtr<UMeshCotizacion> Vacia = Pantalla(1, 965, Cotizacion(0.0f, 10.0f));
	FGrabacion G;
	Vacia->ActualizaValor(Vacia->Datos, 1);
	// A price of 0 means there is no quote to show, so even the forced repaint leaves the canvas
	// untouched.
	EXPECT_EQ(G.Num(), 0);
}

TEST(PantallaCotizacionPintura, TheChartSplitsItsPanelIntoBandsOfAbout120Pixels)
{
	struct FCaso
	{
		int32 Tipo;
		int32 Alto;
		float PanelAlto;
		// Expected inner grid lines: four cut 590 into five bands of 118, two cut 270 into three
		// of 90, and none leaves 180 as a single band.
		int32 Interiores;
	};
	// 590 pixels: four lines between the top and bottom ones; 180 without a header: none.
	for (const FCaso& C : {FCaso{1, 965, 590.0f, 4}, FCaso{5, 420, 180.0f, 0}, FCaso{3, 560, 270.0f, 2}})
	{
		SCOPED_TRACE(C.Tipo);
		TObjectPtr<UMeshCotizacion> P = ConGrafico(C.Tipo, C.Alto);
		FGrabacion G;
		P->ActualizaValor(P->Datos, 1);
		const FGraficoMotor& M = P->Grafico;
		EXPECT_EQ(M.Alto, C.PanelAlto);
		EXPECT_EQ(M.Ancho, 1058.0f);
		const FLinearColor Rejilla(M.ColorMarco);
		// The bottom line is the panel's own edge.
		EXPECT_GE(LineasDePanel(G, M, 3.0f, Rejilla), 1);
		// Inner lines are 2 thick and outer ones 3. The line of the previous close is 2 thick as
		// well, so the grid colour is needed to leave it out.
		EXPECT_EQ(LineasDePanel(G, M, 2.0f, Rejilla), C.Interiores);
		if (C.Tipo == 1)
		{
			ASSERT_TRUE(Guarda(P->Textura.Get(), "PantallaGrafico.png"));
		}
		if (C.Tipo == 5)
		{
			ASSERT_TRUE(Guarda(P->Textura.Get(), "PantallaIndice.png"));
		}
	}
}

TEST(PantallaCotizacionPintura, TheChartPutsEachPriceAtItsHeightInTheColoursOfTheDay)
{
	TObjectPtr<UMeshCotizacion> P = ConGrafico(1, 965);
	FGrabacion G;
	P->ActualizaValor(P->Datos, 1);
	const FGraficoMotor& M = P->Grafico;
	// The value is used as an array index below, so a chart with no visible bar has to stop the
	// test here.
	ASSERT_GE(M.PrimeraBarraVisible, 0);
	const double Arriba = M.PrecioArriba;
	const double Abajo = M.PrecioAbajo;
	int32 Pintadas = 0;
	for (int32 I = M.PrimeraBarraVisible; I < M.Barras.Num(); ++I)
	{
		const FBarraGrafico& B = M.Barras[I];
		// Bars on or beyond the panel's sides are left out, both from the height check and from
		// the count that the green segments must match.
		if (B.PixelX <= M.OrigenX || B.PixelX >= M.OrigenX + M.Ancho)
		{
			continue;
		}
		++Pintadas;
		// Prices map linearly: a close equal to PrecioArriba lands on the panel's top and one
		// equal to PrecioAbajo lands Alto pixels lower. One pixel of difference is allowed for
		// rounding.
		const double Y = M.OrigenY + M.MargenSuperior + M.Alto - (B.Cierre - Abajo) * M.Alto / (Arriba - Abajo);
		EXPECT_TRUE(Cerca(B.Datos6[1], Y, 1.0)) << I << ": " << B.Datos6[1] << " against " << Y;
	}
	EXPECT_GT(Pintadas, 100);
	// Intraday, one day, above the previous close: a green line over a green fill, and "Ayer" there.
	EXPECT_EQ(M.PrecioReferencia, 4.4f);
	EXPECT_TRUE(M.ColorLineal.Equals(FLinearColor(0, 1, 0, 1)));
	EXPECT_TRUE(M.ColorRelleno.Equals(FLinearColor(0, 0.8f, 0, 0.1f)));
	int32 Verdes = 0;
	for (const FCanvasLineItem* L : G.Items<FCanvasLineItem>())
	{
		Verdes += L->LineThickness == 4.0f && L->Color.Equals(FLinearColor(0, 1, 0, 1)) ? 1 : 0;
	}
	// One segment 4 thick for each bar inside the panel, so a gap in the line or a bar drawn twice
	// would show up here.
	EXPECT_EQ(Verdes, Pintadas);
	const auto Relleno = G.Items<FCanvasTriangleItem>().FilterByPredicate(
	    [](const FCanvasTriangleItem* T) { return T->TriangleList[0].V0_Color.Equals(FLinearColor(0, 0.8f, 0, 0.1f)); });
	ASSERT_EQ(Relleno.Num(), 1);
	// The fill has an alpha of 0.1; painted opaque it would hide the grid behind it.
	EXPECT_EQ(Relleno[0]->BlendMode, SE_BLEND_Translucent);
	// The height is cut to a whole pixel before the origin is added, so the expected value does
	// the same.
	const double YAyer = M.OrigenY + static_cast<int32>(M.PrecioAY(4.4f));
	EXPECT_EQ(LineasDePanel(G, M, 2.0f, Lineal(0xffc8c8c8u)), 1);
	bool bAyer = false;
	for (const FCanvasLineItem* L : G.Items<FCanvasLineItem>())
	{
		bAyer |= L->Color.Equals(Lineal(0xffc8c8c8u), 1.0e-3f) && Cerca(L->Origin.Y, YAyer);
	}
	EXPECT_TRUE(bAyer);
}

TEST(PantallaCotizacionPintura, EveryLabelOfAChartScreenStaysInsideItsTexture)
{
	for (const int32 Tipo : {1, 3, 5, 7})
	{
		SCOPED_TRACE(Tipo);
		const int32 Alto = Tipo == 5 ? 420 : (Tipo == 3 ? 560 : 965);
		TObjectPtr<UMeshCotizacion> P = ConGrafico(Tipo, Alto);
		FGrabacion G;
		P->ActualizaValor(P->Datos, 1);
		// Guards the loop below, which would pass on a screen that drew no text.
		ASSERT_GT(G.Items<FCanvasTextItem>().Num(), 10);
		for (const FCanvasTextItem* T : G.Items<FCanvasTextItem>())
		{
			// Across, whole; down, from the top of the line to the height of its letters.
			EXPECT_GE(T->Position.X, 0.0) << T->Text.ToString().ToUtf8();
			EXPECT_LE(T->Position.X + T->MeasureText().X, 1200.0) << T->Text.ToString().ToUtf8() << " at " << T->Position.X;
			// The font size stands in for the height of the letters, because the measured line
			// height includes room below them that may run past the edge.
			EXPECT_LE(T->Position.Y + T->SlateFontInfo->Size, Alto) << T->Text.ToString().ToUtf8() << " at " << T->Position.Y;
		}
	}
}

TEST(PantallaCotizacionPintura, AVolumeHistogramWithoutVolumeDrawsNoBars)
{
	TObjectPtr<UMeshCotizacion> P = ConGrafico(1, 965, 0, 300, 0);
	FGrabacion G;
	P->ActualizaValor(P->Datos, 1);
	// With every bar at volume 0 the maximum is 0 too, which leaves a histogram nothing to scale
	// its bars by.
	EXPECT_EQ(P->Grafico.Datos->VolumenMaximo, 0);
	EXPECT_FALSE(G.Items<FCanvasLineItem>().IsEmpty()) << "the line is drawn";
	EXPECT_TRUE(G.Items<FCanvasTriangleItem>().IsEmpty()) << "a line chart with no volume fills nothing";
}

TEST(PantallaCotizacionPintura, CandlesTakeTheScreensOwnColoursAndTheFirstClose)
{
	// The last argument adds a wave of 0.08 to the climbing prices. Without it no bar would fall,
	// and the falling colour could not be checked.
	TObjectPtr<UMeshCotizacion> P = ConGrafico(1, 965, 2, 300, 100, 14, 0.08f);
	FGrabacion G;
	P->ActualizaValor(P->Datos, 1);
	ASSERT_TRUE(Guarda(P->Textura.Get(), "PantallaVelas.png"));
	const FGraficoMotor& M = P->Grafico;
	// Candle bodies are the opaque triangles; the blend mode tells them from translucent fills.
	const auto Cuerpos =
	    G.Items<FCanvasTriangleItem>().FilterByPredicate([](const FCanvasTriangleItem* T) { return T->BlendMode == SE_BLEND_Opaque; });
	ASSERT_EQ(Cuerpos.Num(), 1);
	bool bSube = false;
	bool bBaja = false;
	// All bodies share one triangle item, so rising and falling ones are told apart by the colour
	// of each triangle's first vertex.
	for (const FCanvasUVTri& T : Cuerpos[0]->TriangleList)
	{
		bSube |= T.V0_Color.Equals(Lineal(0xff047532u), 1.0e-3f);
		bBaja |= T.V0_Color.Equals(Lineal(0xffa51414u), 1.0e-3f);
	}
	EXPECT_TRUE(bSube);
	EXPECT_TRUE(bBaja);
	// Today's single-day view measures against the previous close.
	EXPECT_EQ(M.PrecioReferencia, 4.4f);
}
