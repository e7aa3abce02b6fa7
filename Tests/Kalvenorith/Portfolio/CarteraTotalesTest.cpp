// The amounts of every entry, the totals line of both views, the filter of the ticks and the home
// panel's summary, with the colours of the changes.
#include "CarteraPrueba.h"

#include "Market/UserWidContenido.h"

#include <limits>

using namespace PruebaCartera;

namespace
{
	// Adds the game instance's light theme colours, read when a test asks for them, and a reply in
	// which one portfolio gains and the other loses.
	class FTotalesCartera : public FCarteraPrueba
	{
	protected:
		FColor Sube() const { return Juego->ColorSube; }
		FColor Baja() const { return Juego->ColorBaja; }
		FColor Igual() const { return Juego->ColorIgual; }

		// Two portfolios of one position each: Santander, 100 bought at 10 in the first, Sabadell, 50
		// bought at 2 in the second; no commissions and no dividends.
		static FString DosCarteras()
		{
			FPosicion San{1, 1};
			San.Comisiones = San.Dividendos = TEXT("0");
			// Worth 50 x 1,5 = 75 against 50 x 2 = 100 paid, a loss of 25 beside Santander's gain
			// of 200.
			FPosicion Sab{2, 2, TEXT("ES0113860A34"), TEXT("55"), TEXT("50"), TEXT("2"), TEXT("0")};
			Sab.Dividendos = TEXT("0");
			return Respuesta({Cartera(TEXT("Uno"), 1), Cartera(TEXT("Dos"), 2)}, {San, Sab}, {},
			    {Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("11"), TEXT("12")),
			        Cotizacion(TEXT("ES0113860A34"), TEXT("SABADELL"), TEXT("2"), TEXT("1,5"))});
		}
	};
}

// Dividends count in the value and the gain but not in the day's change, and commissions count in
// the cost. The portfolio's own sums leave both out.
TEST_F(FTotalesCartera, TheWorkedExampleLeavesTheDividendsOutOfTheDaysChange)
{
	UUserWidCartera* Ventana = AbreCon(Ejemplo());
	ASSERT_NE(Ventana, nullptr);
	ASSERT_EQ(Ventana->Valores.Num(), 1);
	const FFilaValorCartera& P = Ventana->Valores[0];
	// 100 x 12 + 20 of dividends.
	EXPECT_FLOAT_EQ(P.Importes.Valor, 1220.f);
	EXPECT_FLOAT_EQ(P.Importes.ValorAyer, 1100.f);
	// 1200 - 1100: taking the value with its dividends would give 120.
	EXPECT_FLOAT_EQ(P.Importes.DifAyer, 100.f);
	EXPECT_FLOAT_EQ(P.Importes.Coste, 1005.f);
	// 1220 - 1005, where the cost is 100 x 10 + 5; the yield is 215 / 1005 = 21,393%.
	EXPECT_FLOAT_EQ(P.Datos.Plusvalias, 215.f);
	EXPECT_NEAR(P.Datos.Rentabilidad, 21.393f, 1e-3f);
	// The portfolio's sums: no dividends, no commissions.
	EXPECT_FLOAT_EQ(Ventana->Carteras[0].Importes.Valor, 1200.f);
	EXPECT_FLOAT_EQ(Ventana->Carteras[0].Importes.Coste, 1000.f);
	EXPECT_FLOAT_EQ(Ventana->Carteras[0].Importes.ValorAyer, 1100.f);
	EXPECT_FLOAT_EQ(Ventana->Carteras[0].Importes.TitulosCartera, 100.f);

	const struct
	{
		const TCHAR* Nombre;
		const TCHAR* Texto;
	} Totales[] = {{TEXT("TextPlusvalias"), TEXT("215")}, {TEXT("TextEuros"), TEXT("1.220")}, {TEXT("TextRenta"), TEXT("21,39%")},
	    {TEXT("TextDifAyer"), TEXT("100")}, {TEXT("TextComisiones"), TEXT("5")}, {TEXT("TextDividendos"), TEXT("20")},
	    {TEXT("TextTitulos"), TEXT("100")}, {TEXT("TextPreMedio"), TEXT("10,0500")}, {TEXT("TexDifAyer"), TEXT("Dif. Ayer")}};
	// With a single position and no tick, the totals repeat its amounts. The average price
	// includes the commissions: 1005 / 100 = 10,05. Texts use a dot for thousands and a comma for
	// decimals.
	for (const auto& T : Totales)
	{
		EXPECT_EQ(TextoDe(Ventana, T.Nombre), T.Texto) << FString(T.Nombre).ToUtf8();
	}
	// Text and border colours need different conversions: ComoTexto takes the bytes as linear
	// values, while ComoBorde converts them from sRGB. Exchanging the two helpers would break the
	// comparison for most colours.
	EXPECT_EQ(ColorTexto(Ventana, TEXT("TextRenta")), ComoTexto(Sube()));
	EXPECT_EQ(ColorContenido(Ventana, TEXT("BorderPlusvalias")), ComoBorde(Sube()));
	EXPECT_EQ(ColorContenido(Ventana, TEXT("BorderDifAyer")), ComoBorde(Sube()));

	// The row agrees with the totals.
	UUserWidCarteraValorRow* Fila = P.Fila.Get();
	ASSERT_NE(Fila, nullptr);
	const struct
	{
		const TCHAR* Nombre;
		const TCHAR* Texto;
	} Celdas[] = {{TEXT("TextPlusvalias"), TEXT("215")}, {TEXT("TextRenta"), TEXT("21,39%")}, {TEXT("TextDifAyer"), TEXT("100")},
	    {TEXT("TextEuros"), TEXT("1.220")}, {TEXT("TextDif"), TEXT("9,09%")}, {TEXT("TextUltimo"), TEXT("12,0000")},
	    {TEXT("TextHora"), TEXT("09:05:07")}, {TEXT("TextTitulos"), TEXT("100")}, {TEXT("TextPrecioCompra"), TEXT("10,0000")},
	    {TEXT("TextComisiones"), TEXT("5")}, {TEXT("TextDividendos"), TEXT("20")}, {TEXT("TextFechaCompra"), TEXT("05/03/2024")}};
	// TextDif is the change of the price, (12 - 11) / 11 = 9,09%, whereas TextDifAyer is the
	// amount over all the shares. The average price does not appear here: the row shows the
	// purchase price without commissions.
	for (const auto& C : Celdas)
	{
		EXPECT_EQ(TextoDe(Fila, C.Nombre), C.Texto) << FString(C.Nombre).ToUtf8();
	}
}

// With no tick at all every position counts. A ticked position narrows the totals to itself, and a
// ticked portfolio hides the rows of the others and takes their amounts out.
TEST_F(FTotalesCartera, TicksChooseWhatTheTotalsCount)
{
	UUserWidCartera* Ventana = AbreCon(DosCarteras());
	ASSERT_NE(Ventana, nullptr);
	ASSERT_EQ(Ventana->Valores.Num(), 2);
	// 100 x 12 + 50 x 1,5.
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextEuros")), TEXT("1.275"));

	// One position ticked: it alone.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/VerticalBoxValoresCartera/#1/CheckValor")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_TRUE(Ventana->Valores[1].Fila->Marcada);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextEuros")), TEXT("75"));
	// 75 - 100, which also turns the yield's colour to that of a fall.
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextPlusvalias")), TEXT("-25"));
	EXPECT_EQ(ColorTexto(Ventana, TEXT("TextRenta")), ComoTexto(Baja()));
	// Taking the last tick away brings back the total of all positions, not a total of none.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/VerticalBoxValoresCartera/#1/CheckValor")));
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextEuros")), TEXT("1.275"));

	// The first portfolio ticked: the second one's rows go, and so do their amounts; the portfolios'
	// own sums keep every position.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/VerticalBoxCartera/#0/CheckValor")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_EQ(Ventana->Valores[0].Fila->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(Ventana->Valores[1].Fila->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextEuros")), TEXT("1.200"));
	// 50 x 1,5: the filter acts on the totals line only, so a portfolio left out still shows its
	// own value.
	EXPECT_FLOAT_EQ(Ventana->Carteras[1].Importes.Valor, 75.f);

	// The header's tick marks every position row; a hidden one still does not count.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/CheckValor")));
	EXPECT_TRUE(Ventana->Valores[0].Fila->Marcada);
	EXPECT_TRUE(Ventana->Valores[1].Fila->Marcada);
	EXPECT_TRUE(ShellUtil::Hijo<UCheckBox>(Ventana->Valores[1].Fila.Get(), TEXT("CheckValor"))->IsChecked());
	// Both rows are ticked by now, yet the hidden one's 75 stays out, so being visible is a
	// condition apart from the tick.
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextEuros")), TEXT("1.200"));
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("cartera-tabla-filtrada.png")));
}

// Average price, yield and change of the day are divisions whose base can be zero. Each must show
// 0 and not the result of the division, and the yield must take the unchanged colour.
TEST_F(FTotalesCartera, ZeroBasesShowZeroInTheUnchangedColourAndNeverANumberThatIsNone)
{
	// Nothing bought for nothing: no shares, no commissions, no dividends, no quote.
	FPosicion Vacia;
	// The purchase price stays at 10, but with no shares the cost is 0 x 10 + 0 = 0, and the
	// average price would be 0 / 0.
	Vacia.Titulos = Vacia.Comisiones = Vacia.Dividendos = TEXT("0");
	UUserWidCartera* Ventana = AbreCon(Respuesta({Cartera(TEXT("Uno"), 1)}, {Vacia}, {}, {}));
	ASSERT_NE(Ventana, nullptr);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextPreMedio")), TEXT("0,0000"));
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextRenta")), TEXT("0,00%"));
	EXPECT_EQ(ColorTexto(Ventana, TEXT("TextRenta")), ComoTexto(Igual()));
	EXPECT_EQ(ColorContenido(Ventana, TEXT("BorderRenta")), ComoBorde(Igual()));
	EXPECT_EQ(TextoDe(Ventana->Valores[0].Fila.Get(), TEXT("TextRenta")), TEXT("0,00%"));
	EXPECT_EQ(TextoDe(Ventana->Valores[0].Fila.Get(), TEXT("TextDif")), TEXT("0,00%")) << "no previous close, no change";

	// Bought for nothing and worth something now: the gain shows, the yield against nothing does not.
	FPosicion Regalada;
	// 100 shares at 0 cost nothing and are worth 100 x 12 = 1200, so here the yield would be 1200
	// / 0. The previous close of 0 leaves the day's percentage without a base as well.
	Regalada.Precio = Regalada.Comisiones = Regalada.Dividendos = TEXT("0");
	Ventana->PideCarteras();
	Responde(
	    Respuesta({Cartera(TEXT("Uno"), 1)}, {Regalada}, {}, {Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("0"), TEXT("12"))}));
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextPlusvalias")), TEXT("1.200"));
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextRenta")), TEXT("0,00%"));
	// The colour goes with the yield shown, which is 0, and not with the gain of 1200 beside it.
	EXPECT_EQ(ColorTexto(Ventana, TEXT("TextRenta")), ComoTexto(Igual()));
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextPreMedio")), TEXT("0,0000"));
	// FString::Contains ignores case by default, so any spelling of these two words is caught.
	for (const TCHAR* Nombre : {TEXT("TextPlusvalias"), TEXT("TextEuros"), TEXT("TextRenta"), TEXT("TextDifAyer"), TEXT("TextPreMedio")})
	{
		EXPECT_FALSE(TextoDe(Ventana, Nombre).Contains(TEXT("nan"))) << FString(Nombre).ToUtf8();
		EXPECT_FALSE(TextoDe(Ventana, Nombre).Contains(TEXT("inf"))) << FString(Nombre).ToUtf8();
	}
}

// CalculaTotales paints the totals with the light colours whatever the theme, and must leave
// Oscuro as it found it, because the rows' colours are chosen from the same field.
TEST_F(FTotalesCartera, TheTotalsKeepTheLightColoursInTheDarkTheme)
{
	UUserWidCartera* Ventana = AbreCon(Ejemplo());
	ASSERT_NE(Ventana, nullptr);
	Ventana->Oscuro = 1;
	Ventana->CalculaTotales();
	EXPECT_EQ(Ventana->Oscuro, 1) << "the theme comes back after painting";
	EXPECT_EQ(ColorTexto(Ventana, TEXT("TextRenta")), ComoTexto(Sube()));
	EXPECT_EQ(ColorContenido(Ventana, TEXT("BorderDifAyer")), ComoBorde(Sube()));
	FColor Fila;
	// Asked after the totals are painted: 2 against 1 is a rise, and in the dark theme it gives
	// the dark variant.
	EXPECT_EQ(Ventana->ColorCambio(Fila, 2.f, 1.f, 0), Juego->ColorSubeOscuro) << "the rows follow the theme";
}

// The first number is compared with the second: greater is a rise, smaller a fall, and equal or
// not comparable is unchanged. Style 1 replaces just two colours, the rise of the light theme and
// the fall of the dark one.
TEST_F(FTotalesCartera, ChangeColoursByThemeAndStyle)
{
	UUserWidCartera* Ventana = AbreCon(Ejemplo());
	ASSERT_NE(Ventana, nullptr);
	// Every ordered comparison with NaN is false, so it is neither a rise nor a fall; it is tried
	// on both sides.
	const float Nada = std::numeric_limits<float>::quiet_NaN();
	const struct
	{
		int32 Oscuro, Estilo;
		float A, B;
		FColor Esperado;
	} Casos[] = {
	    {0, 1, 1, 1, Juego->ColorIgual},
	    {0, 1, 2, 1, FColor(0xff006400u)},
	    {0, 1, 1, 2, Juego->ColorBaja},
	    {0, 0, 2, 1, Juego->ColorSube},
	    {0, 0, 1, 2, Juego->ColorBaja},
	    {0, 0, Nada, 1, Juego->ColorIgual},
	    {1, 1, 1, 1, Juego->ColorIgualOscuro},
	    {1, 1, 2, 1, Juego->ColorSubeOscuro},
	    {1, 1, 1, 2, FColor(0xff640000u)},
	    {1, 0, 2, 1, Juego->ColorSubeOscuro},
	    {1, 0, 1, 2, Juego->ColorBajaOscuro},
	    {1, 0, 1, Nada, Juego->ColorIgualOscuro},
	};
	for (const auto& C : Casos)
	{
		// The theme is a field of the window while the style is an argument, so each case sets it
		// before asking.
		Ventana->Oscuro = C.Oscuro;
		FColor Color;
		EXPECT_EQ(Ventana->ColorCambio(Color, C.A, C.B, C.Estilo), C.Esperado) << C.Oscuro << " " << C.Estilo << " " << C.A << " " << C.B;
		EXPECT_EQ(Color, C.Esperado) << "the colour comes back in the argument too";
	}
}

// Three results over two portfolios, and a third portfolio with none, cover the sums, the result
// that cost nothing and the empty selection. The one open position is there to show that the views
// do not mix.
TEST_F(FTotalesCartera, TheResultsViewCountsItsOperations)
{
	FResultado Ganancia{1, 1};
	FResultado Gratis{2, 1};
	// With everything else at zero, the 3 of dividends are all that this result is worth.
	Gratis.Titulos = Gratis.Compra = Gratis.Venta = Gratis.Comisiones = TEXT("0");
	Gratis.Dividendos = TEXT("3");
	FResultado Otra{3, 2};
	Otra.Titulos = TEXT("10");
	Otra.Compra = TEXT("5");
	Otra.Venta = TEXT("4");
	Otra.Comisiones = Otra.Dividendos = TEXT("0");
	UUserWidCartera* Ventana = AbreCon(Respuesta({Cartera(TEXT("Uno"), 1), Cartera(TEXT("Dos"), 2), Cartera(TEXT("Sin nada"), 3)},
	    {FPosicion{}}, {Ganancia, Gratis, Otra}, {Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("11"), TEXT("12"))}));
	ASSERT_NE(Ventana, nullptr);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButResumen")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_EQ(Ventana->VerOperaciones, 1);
	EXPECT_EQ(Filas(Ventana, TEXT("VerticalBoxValoresCartera")), 3) << "one row per result";
	EXPECT_EQ(ShellUtil::Hijo(Ventana, TEXT("GridPanelResumen"))->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(ShellUtil::Hijo(Ventana, TEXT("GridPanelValores"))->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TexDifAyer")), TEXT("Operaciones"));

	// A result with nothing paid costs 1.
	const FFilaResCartera& Cero = Ventana->Resultados[1];
	// The 1 stands in for the cost only as the base of the yield: (3 - 1) / 1 = 200%, while the
	// gain remains the full 3.
	EXPECT_FLOAT_EQ(Cero.Importes.Coste, 1.f);
	EXPECT_FLOAT_EQ(Cero.Datos.Plusvalias, 3.f);
	EXPECT_FLOAT_EQ(Cero.Datos.Rentabilidad, 200.f);

	// 100 x 12 + 20 + 3 + 10 x 4 = 1263 against 1000 + 5 + 50.
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextDifAyer")), TEXT("3"));
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextEuros")), TEXT("1.263"));
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextPlusvalias")), TEXT("208"));
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextTitulos")), TEXT("110"));
	// In this view the box holds a number of operations, not a change, so it is plain black and
	// not a colour of rise or fall.
	EXPECT_EQ(ColorContenido(Ventana, TEXT("BorderDifAyer")), ComoBorde(FColor(0, 0, 0, 255)));

	// The portfolio with no results ticked: nothing counted, the cost and the shares taken as 1.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/VerticalBoxCartera/#2/CheckValor")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextDifAyer")), TEXT("0"));
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextEuros")), TEXT("0"));
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextRenta")), TEXT("0,00%"));
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextPreMedio")), TEXT("1,0000"));
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("cartera-resultados.png")));

	// Back to the positions.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButValores")));
	// The label, the view flag and the rows must all go back together: one row again, for the
	// single open position.
	EXPECT_EQ(Ventana->VerOperaciones, 0);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TexDifAyer")), TEXT("Dif. Ayer"));
	EXPECT_EQ(Filas(Ventana, TEXT("VerticalBoxValoresCartera")), 1);
}

// The embedded window asks and reads like the framed one, then writes its totals into the texts of
// the panel that holds it.
TEST_F(FTotalesCartera, TheHomePanelsSummaryComesFromItsEmbeddedWindow)
{
	// The home panel's summary texts and box, as its layout holds them.
	UUserWidContenido* Panel = CreateWidget<UUserWidContenido>(Hud->GetWorld(), UUserWidContenido::StaticClass());
	ASSERT_NE(Panel, nullptr);
	// The native class is created without a designed layout, so its tree is built by hand, and
	// before AddToViewport, since the widgets on screen are made from the tree as it stands then.
	UVerticalBox* Raiz = Panel->WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("VerticalBoxPanel"));
	Panel->WidgetTree->RootWidget = Raiz;
	for (const TCHAR* Nombre : {TEXT("TextCarteraEuros"), TEXT("TextCarteraPlus"), TEXT("TextCarteraDif"), TEXT("TextCarteraHoy"),
	         TEXT("TextCarteraHoyDif"), TEXT("TextVerCartera1")})
	{
		Raiz->AddChild(Panel->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), Nombre));
	}
	Raiz->AddChild(Panel->WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("VerticalBoxCartera")));
	Panel->AddToViewport(0);
	Hud->Contenido = Panel;
	// The session is set here because Abre, which does it for the framed window, is not used.
	Juego->Logeado = 1;
	Juego->IkUser = TEXT("clave");
	Juego->Personaje.IdUser = 7;

	Panel->VerCarteras();
	UUserWidCartera* Ventana = Panel->Cartera.Get();
	ASSERT_NE(Ventana, nullptr);
	EXPECT_TRUE(Ventana->Incrustado);
	// Out of list mode the rows are built as cards, which the class of the row confirms further
	// down.
	EXPECT_FALSE(Ventana->ModoLista);
	EXPECT_EQ(Filas(Panel, TEXT("VerticalBoxCartera")), 1);
	for (const TCHAR* Nombre : {TEXT("VerticalBoxInfo"), TEXT("BoxBotonesCarterasSel"), TEXT("VerticalBoxCarteras")})
	{
		EXPECT_EQ(ShellUtil::Hijo(Ventana, Nombre)->GetVisibility(), ESlateVisibility::Collapsed) << FString(Nombre).ToUtf8();
	}
	Responde(Ejemplo());
	ASSERT_EQ(Ventana->Valores.Num(), 1);

	// The summary uses the rise colour of style 1 in the light theme, not the game instance's
	// ColorSube.
	const FColor Verde(0xff006400u);
	const struct
	{
		const TCHAR* Nombre;
		const TCHAR* Texto;
		// An alpha of 0 marks a text whose colour is not checked.
		FColor Color;
	} Resumen[] = {{TEXT("TextCarteraEuros"), TEXT("1.220"), FColor(0, 0, 0, 0)}, {TEXT("TextCarteraPlus"), TEXT("215"), Verde},
	    {TEXT("TextCarteraDif"), TEXT("21,39%"), Verde}, {TEXT("TextCarteraHoy"), TEXT("100"), Verde},
	    {TEXT("TextCarteraHoyDif"), TEXT("9,09%"), Verde}, {TEXT("TextVerCartera1"), TEXT("1 Posiciones"), FColor(0, 0, 0, 0)}};
	// The day's percentage is taken on yesterday's value: 100 / 1100 = 9,09%.
	for (const auto& R : Resumen)
	{
		EXPECT_EQ(TextoDe(Panel, R.Nombre), R.Texto) << FString(R.Nombre).ToUtf8();
		if (R.Color.A != 0)
		{
			EXPECT_EQ(ColorTexto(Panel, R.Nombre), ComoTexto(R.Color)) << FString(R.Nombre).ToUtf8();
		}
	}
	// The summary's rows are cards with the long name and no tick.
	UUserWidCarteraValorRow* Fila = Ventana->Valores[0].Fila.Get();
	ASSERT_NE(Fila, nullptr);
	EXPECT_TRUE(Fila->GetClass()->GetName().Contains(TEXT("WidgetCarterasValMobil")));
	EXPECT_EQ(TextoDe(Fila, TEXT("TextNombre")), TEXT("SANTANDER SA"));
	EXPECT_EQ(ShellUtil::Hijo(Fila, TEXT("CheckValor"))->GetVisibility(), ESlateVisibility::Collapsed);

	// The HUD's refresh reaches it by name; logging out leaves it empty.
	const int32 Antes = Transporte->Num();
	Hud->AbrirCarteras(-2);
	EXPECT_EQ(Transporte->Num(), Antes + 1);
	Responde(Ejemplo());
	Hud->CerrarSesion();
	// Logging out has to clear the lists and the rows on screen alike, whereas a new request
	// clears just the lists.
	EXPECT_TRUE(Ventana->Valores.IsEmpty());
	EXPECT_EQ(Filas(Ventana, TEXT("VerticalBoxValoresCartera")), 0);
	EXPECT_EQ(Filas(Ventana, TEXT("VerticalBoxCartera")), 0);
}

// With a previous close of 0 the day's amount is still a plain difference, but the percentage has
// no base and must read as unchanged.
TEST_F(FTotalesCartera, ASummaryAgainstNoPreviousCloseShowsNoChange)
{
	UUserWidContenido* Panel = CreateWidget<UUserWidContenido>(Hud->GetWorld(), UUserWidContenido::StaticClass());
	ASSERT_NE(Panel, nullptr);
	UVerticalBox* Raiz = Panel->WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("VerticalBoxPanel"));
	Panel->WidgetTree->RootWidget = Raiz;
	// Two texts are enough: the window is made and the summary written though the panel lacks its
	// other texts and the VerticalBoxCartera.
	Raiz->AddChild(Panel->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("TextCarteraHoyDif")));
	Raiz->AddChild(Panel->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("TextCarteraHoy")));
	Hud->Contenido = Panel;
	Juego->Logeado = 1;
	Panel->VerCarteras();
	ASSERT_NE(Panel->Cartera, nullptr);
	Responde(Respuesta(
	    {Cartera(TEXT("Uno"), 1)}, {FPosicion{}}, {}, {Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("0"), TEXT("12"))}));
	EXPECT_EQ(TextoDe(Panel, TEXT("TextCarteraHoyDif")), TEXT("0,00%"));
	EXPECT_EQ(ColorTexto(Panel, TEXT("TextCarteraHoyDif")), ComoTexto(Igual()));
	// 100 x 12 - 100 x 0: the whole value counts as the day's change.
	EXPECT_EQ(TextoDe(Panel, TEXT("TextCarteraHoy")), TEXT("1.200"));
}
