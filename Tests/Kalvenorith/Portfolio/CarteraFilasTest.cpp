// The summary row of each portfolio and the row of each closed result: their figures, colours,
// theme, fonts and columns, the ticks, and the buttons that reach the dialogs through the window.
#include "CarteraPrueba.h"

using namespace PruebaCartera;

namespace
{
	// Builds on the shared fixture with a three-portfolio answer, lookups for both kinds of row,
	// and readers for fonts and column fills that return a value no check expects when the widget
	// is missing.
	class FFilasCartera : public FCarteraPrueba
	{
	protected:
		// Portfolio 1 holds 100 SANTANDER bought at 10 (now 12, 11 yesterday) and 50 SABADELL at 4
		// (now 2, 2,5 yesterday); portfolio 2 holds nothing; portfolio 3 holds 10 of a value bought
		// at 0 whose previous close is 0.
		static FString TresCarteras()
		{
			// The braces give the position's id, its portfolio's id and the ISIN. Amounts are text
			// with a decimal comma, as in the answer the window parses, so 2,5 is two and a half.
			FPosicion Sabadell{2, 1, TEXT("ES0113860A34")};
			Sabadell.Titulos = TEXT("50");
			Sabadell.Precio = TEXT("4");
			FPosicion Regalo{3, 3, TEXT("ES0000000003")};
			Regalo.Titulos = TEXT("10");
			Regalo.Precio = TEXT("0");
			return Respuesta({Cartera(TEXT("Cartera Uno"), 1), Cartera(TEXT("Vacia"), 2), Cartera(TEXT("Regalo"), 3)},
			    {FPosicion{1, 1}, Sabadell, Regalo}, {},
			    {Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("11"), TEXT("12")),
			        Cotizacion(TEXT("ES0113860A34"), TEXT("SABADELL"), TEXT("2,5"), TEXT("2")),
			        Cotizacion(TEXT("ES0000000003"), TEXT("NUEVA"), TEXT("0"), TEXT("5"))});
		}

		static UUSerWidCarteraRow* FilaCartera(UUserWidCartera* Ventana, int32 I)
		{
			UUSerWidCarteraRow* F = Ventana && I < Ventana->Carteras.Num() ? Ventana->Carteras[I].Fila.Get() : nullptr;
			EXPECT_NE(F, nullptr);
			return F;
		}

		// The same lookup for closed results. Their rows are filled in once the results view is
		// open, so ButResumen comes before the first call in these tests.
		static UUserWidCarteraResRow* FilaResultado(UUserWidCartera* Ventana, int32 I)
		{
			UUserWidCarteraResRow* F = Ventana && I < Ventana->Resultados.Num() ? Ventana->Resultados[I].Fila.Get() : nullptr;
			EXPECT_NE(F, nullptr);
			return F;
		}

		// The font size of the named text block, or -1 when there is no such block, so a wrong
		// name fails the comparison instead of crashing.
		static float Tamano(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UTextBlock* Bloque = ShellUtil::Hijo<UTextBlock>(W, Nombre);
			return Bloque ? Bloque->GetFont().Size : -1.f;
		}

		// Tells bold from the font file the block resolves to, not from a style name. A missing
		// block reads as not bold.
		static bool Negrita(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UTextBlock* Bloque = ShellUtil::Hijo<UTextBlock>(W, Nombre);
			return Bloque && Bloque->GetFont().ResolveFontFile().Contains(TEXT("Bold"));
		}

		// The fill of one column of the row's grid, or -1 when the grid or the column is missing.
		// A shrunken column still has a positive fill, 0.01, so the two can't be confused.
		static float Relleno(const UUserWidget* W, int32 Columna)
		{
			const UGridPanel* Rejilla = ShellUtil::Hijo<UGridPanel>(W, TEXT("GridPanel"));
			return Rejilla && Columna < Rejilla->ColumnFill.Num() ? Rejilla->ColumnFill[Columna] : -1.f;
		}
	};
}

TEST_F(FFilasCartera, ASummaryRowShowsItsPortfoliosSumsWithoutDividendsAndCommissions)
{
	UUserWidCartera* Ventana = AbreCon(TresCarteras());
	ASSERT_NE(Ventana, nullptr);
	// The portfolio without positions gets a row too, hence three.
	ASSERT_EQ(Ventana->Carteras.Num(), 3);
	const FColor Igual = Juego->ColorIgual;
	// The first case adds two positions. Value: 100 * 12 + 50 * 2 = 1300. Cost: 100 * 10 + 50 * 4
	// = 1200. Yesterday: 100 * 11 + 50 * 2.5 = 1225. The gain of 100 is 8.33% of the cost and the
	// day's 75 is 6.12% of yesterday's value.
	const struct
	{
		const TCHAR* Nombre;
		const TCHAR* Plus;
		const TCHAR* Renta;
		const TCHAR* Dif;
		const TCHAR* DifP;
		const TCHAR* Euros;
		const TCHAR* Titulos;
		// Ganancia follows the gain over the cost and colours the gain, its per cent and the side
		// bar; Dia follows the change since yesterday and colours the day's per cent.
		FColor Ganancia;
		FColor Dia;
	} Casos[] = {
	    // 1300 against a cost of 1200 and 1225 yesterday; the 20 of dividends and 5 of commissions not counted.
	    {TEXT("Cartera Uno"), TEXT("100"), TEXT("8,33%"), TEXT("75"), TEXT("6,12%"), TEXT("1.300"), TEXT("150"), Juego->ColorSube,
	        Juego->ColorSube},
	    // Nothing held: no per cent, the unchanged colour.
	    {TEXT("Vacia"), TEXT("0"), TEXT("0,00%"), TEXT("0"), TEXT("0,00%"), TEXT("0"), TEXT("0"), Igual, Igual},
	    // Worth 50 against a cost of 0 and 0 yesterday: both per cents have nothing to divide by.
	    {TEXT("Regalo"), TEXT("50"), TEXT("0,00%"), TEXT("50"), TEXT("0,00%"), TEXT("50"), TEXT("10"), Juego->ColorSube, Juego->ColorSube},
	};
	for (int32 I = 0; I < 3; ++I)
	{
		const auto& C = Casos[I];
		const UUSerWidCarteraRow* F = FilaCartera(Ventana, I);
		ASSERT_NE(F, nullptr);
		const std::string Donde = FString(C.Nombre).ToUtf8();
		// Indice must match the row's place in Carteras, the same index the window's
		// ModificarCartera and BorrarCartera take.
		EXPECT_EQ(F->Indice, I);
		EXPECT_EQ(TextoDe(F, TEXT("TextNombre")), C.Nombre);
		EXPECT_EQ(TextoDe(F, TEXT("TextPlusvalias")), C.Plus) << Donde;
		EXPECT_EQ(TextoDe(F, TEXT("TextRenta")), C.Renta) << Donde;
		EXPECT_EQ(TextoDe(F, TEXT("TextDifAyer")), C.Dif) << Donde;
		EXPECT_EQ(TextoDe(F, TEXT("TextDifAyerP")), C.DifP) << Donde;
		EXPECT_EQ(TextoDe(F, TEXT("TextEuros")), C.Euros) << Donde;
		EXPECT_EQ(TextoDe(F, TEXT("TextTitulos")), C.Titulos) << Donde;
		EXPECT_EQ(ColorContenido(F, TEXT("BorderPlusvalias")), ComoBorde(C.Ganancia)) << Donde;
		EXPECT_EQ(ColorContenido(F, TEXT("BorderRenta")), ComoBorde(C.Ganancia)) << Donde;
		EXPECT_EQ(ColorFondo(F, TEXT("BorderLado")), ComoBorde(C.Ganancia)) << Donde;
		EXPECT_EQ(ColorContenido(F, TEXT("BorderDifAyerP")), ComoBorde(C.Dia)) << Donde;
		// The value itself is not coloured by gain or loss; it keeps the theme's text colour.
		EXPECT_EQ(ColorContenido(F, TEXT("BorderEuros")), ComoBorde(F->ColorTexto)) << Donde;
		EXPECT_EQ(ColorContenido(F, TEXT("BorderCheck")), ComoBorde(FColor(200, 200, 200, 255))) << Donde;
		EXPECT_EQ(ColorFondo(F, TEXT("BorderNombre")), ComoBorde(FColor(0xfffafafau))) << "the light row background";
	}

	// A refresh with a loss paints the falling colour but keeps the name the row was made with.
	UUSerWidCarteraRow* F = FilaCartera(Ventana, 0);
	// A copy of the row's own data with just the name changed, so that the name is the one thing
	// the refresh could wrongly take over.
	FDatosCartera Otra = F->Datos;
	Otra.Nombre = TEXT("Otro nombre");
	// 900 against a cost of 1000 is a loss of 100, or -10%. The figures are handed over
	// ready-made, so the row works out the gain from these sums and not from positions.
	FImportesCartera Perdida;
	Perdida.Valor = 900.f;
	Perdida.Coste = 1000.f;
	Perdida.ValorAyer = 1000.f;
	F->PonerDatos(Otra, Perdida);
	EXPECT_EQ(TextoDe(F, TEXT("TextNombre")), TEXT("Cartera Uno"));
	EXPECT_EQ(TextoDe(F, TEXT("TextPlusvalias")), TEXT("-100"));
	EXPECT_EQ(TextoDe(F, TEXT("TextRenta")), TEXT("-10,00%"));
	EXPECT_EQ(ColorContenido(F, TEXT("BorderRenta")), ComoBorde(Juego->ColorBaja));
}

TEST_F(FFilasCartera, ThePortfoliosTickCollapsesTheOtherPortfoliosRows)
{
	// Each portfolio has one position and one result, so one tick can be checked in both views.
	FResultado R1{21, 1};
	FResultado R3{23, 3, TEXT("ES0113860A34")};
	FPosicion Sabadell{2, 3, TEXT("ES0113860A34")};
	UUserWidCartera* Ventana = AbreCon(Respuesta({Cartera(TEXT("Uno"), 1), Cartera(TEXT("Tres"), 3)}, {FPosicion{1, 1}, Sabadell}, {R1, R3},
	    {Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("11"), TEXT("12")),
	        Cotizacion(TEXT("ES0113860A34"), TEXT("SABADELL"), TEXT("2"), TEXT("3"))}));
	ASSERT_NE(Ventana, nullptr);
	ASSERT_EQ(Ventana->Valores.Num(), 2);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/VerticalBoxCartera/#1/CheckValor")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	// Looked up through the window at each check rather than kept in a variable, because changing
	// the view replaces the rows.
	EXPECT_TRUE(FilaCartera(Ventana, 1)->Marcada);
	// The other portfolio's row is collapsed, not taken out: it leaves no gap, and the indices
	// into Valores stay as they were.
	EXPECT_EQ(Ventana->Valores[0].Fila->GetVisibility(), ESlateVisibility::Collapsed) << "portfolio 1's position";
	EXPECT_EQ(Ventana->Valores[1].Fila->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextTitulos")), TEXT("100")) << "the totals count the ticked portfolio only";
	// 100 shares at 3 make 300, and the other 20 are dividends. The window's total counts them,
	// while the summary row of a portfolio leaves them out.
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextEuros")), TEXT("320"));

	// The results view makes the rows again, unticked; a tick there filters the results.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButResumen")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_NE(FilaResultado(Ventana, 1), nullptr);
	EXPECT_FALSE(FilaCartera(Ventana, 1)->Marcada);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/VerticalBoxCartera/#1/CheckValor")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_EQ(Ventana->Resultados[0].Fila->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Ventana->Resultados[1].Fila->GetVisibility(), ESlateVisibility::Visible);
	// In the results view this cell holds the number of operations, not the change since
	// yesterday: 1 with the tick, 2 once it is taken off.
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextDifAyer")), TEXT("1")) << "one operation counted";

	// Unticked, everything comes back.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/VerticalBoxCartera/#1/CheckValor")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_FALSE(FilaCartera(Ventana, 1)->Marcada);
	EXPECT_EQ(Ventana->Resultados[0].Fila->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextDifAyer")), TEXT("2"));
}

TEST_F(FFilasCartera, TheRowsThemeHoverFontsAndColumnsFollowTheSettings)
{
	FResultado R;
	UUserWidCartera* Ventana = AbreCon(Respuesta(
	    {Cartera(TEXT("Uno"), 1)}, {FPosicion{}}, {R}, {Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("11"), TEXT("12"))}));
	ASSERT_NE(Ventana, nullptr);
	UUSerWidCarteraRow* Suma = FilaCartera(Ventana, 0);
	ASSERT_NE(Suma, nullptr);
	// Called directly instead of through a click, since this test is about how the rows look and
	// not how the view is reached.
	Ventana->ButResumen();
	UUserWidCarteraResRow* Res = FilaResultado(Ventana, 0);
	ASSERT_NE(Res, nullptr);

	// The third case repeats the dark colours with the touch flag set. The summary row keeps its
	// hover colour there, unlike the position row, whose hover turns into the plain background on
	// a touch device.
	const struct
	{
		int32 Oscuro;
		bool Movil;
		FColor FondoSuma, EncimaSuma, FondoRes;
		float Separador;
	} Temas[] = {{0, false, FColor(0xfffafafau), FColor(0xffdcdcdcu), FColor(0xffffffffu), 0.7f},
	    {1, false, FColor(0xff141414u), FColor(0xff5a5a5au), FColor(0xff000000u), 0.1f},
	    {1, true, FColor(0xff141414u), FColor(0xff5a5a5au), FColor(0xff000000u), 0.1f}};
	for (const auto& T : Temas)
	{
		Juego->Mobile = T.Movil;
		Suma->AplicaTema(T.Oscuro);
		Res->AplicaTema(T.Oscuro);
		// The separator takes one grey level for its three channels, light in the light theme and
		// near black in the dark one.
		const FLinearColor Gris(T.Separador, T.Separador, T.Separador, 1.f);
		EXPECT_EQ(Suma->ColorFondo, T.FondoSuma);
		EXPECT_EQ(Suma->ColorTexto, T.Oscuro == 1 ? Juego->ColoresFilaOscuro[2] : Juego->ColoresFilaClaro[2]);
		EXPECT_EQ(Res->ColorFondo, T.FondoRes);
		EXPECT_EQ(ShellUtil::Hijo<UImage>(Suma, TEXT("Separator2"))->ColorAndOpacity, Gris);
		EXPECT_EQ(ShellUtil::Hijo<UImage>(Res, TEXT("Separator2"))->ColorAndOpacity, Gris);
		EXPECT_EQ(ColorContenido(Res, TEXT("BorderCompra")), ComoBorde(Res->ColorTexto));
		Suma->OnMouseEnterBlu(FGeometry(), FPointerEvent());
		// Read from one cell rather than the row's outer border: the hover has to reach the cells,
		// which have backgrounds of their own.
		EXPECT_EQ(ColorFondo(Suma, TEXT("BorderEuros")), ComoBorde(T.EncimaSuma)) << "the hover, also on a phone";
		Suma->OnMouseLeaveBlu(FGeometry(), FPointerEvent());
		EXPECT_EQ(ColorFondo(Suma, TEXT("BorderEuros")), ComoBorde(T.FondoSuma));
		Res->OnMouseEnterBlu(FGeometry(), FPointerEvent());
		EXPECT_EQ(ColorFondo(Res, TEXT("BorderEuros")), ComoBorde(T.FondoRes)) << "a result row does not light up";
		// A theme flag of neither value keeps the colours.
		Suma->AplicaTema(7);
		// Runs at the end of each pass, so the unknown flag is tried over the light colours and
		// over the dark ones.
		EXPECT_EQ(Suma->ColorFondo, T.FondoSuma);
	}

	// Large text adds 2 to the figures but 1 to the dates, and a touch device adds 1 to both: 9 +
	// 2 + 1 = 12 for the figures and 8 + 1 + 1 = 10 for the dates. The last case has the touch
	// step alone.
	const struct
	{
		int32 Grande;
		bool Movil;
		float Cifras, Fechas;
	} Fuentes[] = {{0, false, 9, 8}, {1, false, 11, 9}, {1, true, 12, 10}, {0, true, 10, 9}};
	for (const auto& T : Fuentes)
	{
		// Both rows read the size setting from the window and the touch flag from the game object,
		// so these are set before AplicaTamano.
		Ventana->TextoGrande = T.Grande;
		Juego->Mobile = T.Movil;
		Suma->AplicaTamano();
		Res->AplicaTamano();
		for (const TCHAR* Nombre : {TEXT("TextNombre"), TEXT("TextDifAyerP"), TEXT("TextEuros"), TEXT("TextTitulos")})
		{
			EXPECT_EQ(Tamano(Suma, Nombre), T.Cifras) << FString(Nombre).ToUtf8() << " " << T.Grande << T.Movil;
		}
		for (const TCHAR* Nombre : {TEXT("TextNombre"), TEXT("TextVenta"), TEXT("TextComisiones")})
		{
			EXPECT_EQ(Tamano(Res, Nombre), T.Cifras) << FString(Nombre).ToUtf8();
		}
		EXPECT_EQ(Tamano(Res, TEXT("TextFechaCompra")), T.Fechas);
		EXPECT_EQ(Tamano(Res, TEXT("TextFechaVenta")), T.Fechas);
	}
	// Checked after the loop, so the weights have to survive repeated size changes: AplicaTamano
	// must not swap a bold face for the regular one or the other way round.
	EXPECT_TRUE(Negrita(Suma, TEXT("TextRenta")));
	EXPECT_FALSE(Negrita(Suma, TEXT("TextEuros")));
	EXPECT_TRUE(Negrita(Res, TEXT("TextCompra")));
	EXPECT_FALSE(Negrita(Res, TEXT("TextDividendos")));
	Juego->Mobile = false;

	// The limit of 600 applies to the width divided by the scale: 749 / 1.25 is 599.2 and shrinks,
	// 750 / 1.25 is exactly 600 and does not. The two pairs sit on either side of the limit, at
	// scale 1 and at a larger one.
	for (const auto& [Ancho, Escala, F] :
	    {std::tuple{600, 1.f, 2.f}, std::tuple{599, 1.f, 0.01f}, std::tuple{749, 1.25f, 0.01f}, std::tuple{750, 1.25f, 2.f}})
	{
		Juego->EscalaActual = Escala;
		Suma->AjustaTamano(Ancho);
		Res->AjustaTamano(Ancho);
		// The summary row gives up two columns and the result row three, with different numbers,
		// because their grids are laid out differently.
		for (const int32 Columna : {6, 7})
		{
			EXPECT_FLOAT_EQ(Relleno(Suma, Columna), F) << Ancho << " column " << Columna;
		}
		for (const int32 Columna : {7, 8, 9})
		{
			EXPECT_FLOAT_EQ(Relleno(Res, Columna), F) << Ancho << " column " << Columna;
		}
		EXPECT_GT(Relleno(Suma, 1), 1.f) << "the name keeps its width";
		EXPECT_GT(Relleno(Res, 1), 1.f);
	}
	// Back to scale 1, as the game object holding it is shared with the window.
	Juego->EscalaActual = 1.f;
}

TEST_F(FFilasCartera, AResultRowShowsItsFiguresCutToSevenCharactersWithoutLosingWholeDigits)
{
	// Gain: 15320.7 - 12.3456 - 9.99 = 15298.36, shown as 15298. The sale price has five whole
	// digits, which leaves room for a comma and one decimal.
	FResultado Grande{21, 1};
	Grande.Titulos = TEXT("1");
	Grande.Compra = TEXT("12,3456");
	Grande.Venta = TEXT("15320,7");
	Grande.Comisiones = TEXT("9,99");
	Grande.Dividendos = TEXT("0");
	// Eight whole digits are already past the limit of seven, so this one shows that the cut
	// doesn't drop a digit and change the amount. Its buy price of 0 also gives a row with no
	// cost.
	FResultado Ganancia{22, 1};
	Ganancia.Titulos = TEXT("1");
	Ganancia.Compra = TEXT("0");
	Ganancia.Venta = TEXT("12345678");
	Ganancia.Comisiones = TEXT("0");
	Ganancia.Dividendos = TEXT("0");
	// Two shares lose 2 * (1000 - 1234.5678) = -469.14. Adding dividends of 9.99 and taking off
	// commissions of 5, which this result doesn't set itself, gives -464.15, shown as -464.
	FResultado Perdida{23, 1, TEXT("ES0113860A34")};
	Perdida.Titulos = TEXT("2");
	Perdida.Compra = TEXT("1234,5678");
	Perdida.Venta = TEXT("1000");
	Perdida.Dividendos = TEXT("9,99");
	Perdida.FechaCompra = TEXT("01/12/2023 09:00:00");
	UUserWidCartera* Ventana = AbreCon(Respuesta({Cartera(TEXT("Uno"), 1)}, {FPosicion{}}, {Grande, Ganancia, Perdida},
	    {Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("11"), TEXT("12")),
	        Cotizacion(TEXT("ES0113860A34"), TEXT("SABADELL"), TEXT("2"), TEXT("3"))}));
	ASSERT_NE(Ventana, nullptr);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButResumen")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_EQ(Filas(Ventana, TEXT("VerticalBoxValoresCartera")), 3);

	// Prices are written with four decimals and then cut: 1234,5678 becomes 1234,56 and 1000,0000
	// becomes 1000,00, while 12,3456 just fits. The euros are the sale plus dividends without
	// commissions, cut and not rounded: 2000 + 9.99 shows as 2.009. The dates lose their time of
	// day.
	const struct
	{
		const TCHAR* Texto;
		const TCHAR* Esperado[3];
	} Casos[] = {
	    {TEXT("TextNombre"), {TEXT("SANTANDER"), TEXT("SANTANDER"), TEXT("SABADELL")}},
	    // Whole digits and the sign stay; only decimals go past seven characters.
	    {TEXT("TextPlusvalias"), {TEXT("15298"), TEXT("12345678"), TEXT("-464")}},
	    {TEXT("TextCompra"), {TEXT("12,3456"), TEXT("0,0000"), TEXT("1234,56")}},
	    {TEXT("TextVenta"), {TEXT("15320,7"), TEXT("12345678"), TEXT("1000,00")}},
	    {TEXT("TextTitulos"), {TEXT("1"), TEXT("1"), TEXT("2")}},
	    // Dividends are rounded, commissions cut toward zero.
	    {TEXT("TextDividendos"), {TEXT("0"), TEXT("0"), TEXT("10")}},
	    {TEXT("TextComisiones"), {TEXT("9"), TEXT("0"), TEXT("5")}},
	    {TEXT("TextEuros"), {TEXT("15.320"), TEXT("12.345.678"), TEXT("2.009")}},
	    {TEXT("TextFechaCompra"), {TEXT("05/03/2024"), TEXT("05/03/2024"), TEXT("01/12/2023")}},
	    {TEXT("TextFechaVenta"), {TEXT("07/05/2024"), TEXT("07/05/2024"), TEXT("07/05/2024")}},
	};
	for (int32 I = 0; I < 3; ++I)
	{
		const UUserWidCarteraResRow* F = FilaResultado(Ventana, I);
		ASSERT_NE(F, nullptr);
		for (const auto& C : Casos)
		{
			EXPECT_EQ(TextoDe(F, C.Texto), C.Esperado[I]) << FString(C.Texto).ToUtf8() << " of result " << I;
		}
	}
	// The per cent is taken over the purchase plus the commissions: 15298.36 / (12.3456 + 9.99) =
	// 684.93, so 68493,19%. Leaving the commissions out of the divisor would give a far larger
	// figure.
	EXPECT_EQ(TextoDe(FilaResultado(Ventana, 0), TEXT("TextRenta")), TEXT("68493,19%"));
	EXPECT_EQ(ColorFondo(FilaResultado(Ventana, 0), TEXT("BorderLado")), ComoBorde(Juego->ColorSube));
	// The same rule for the loss: -464.15 / (2469.14 + 5) = -18.76%.
	EXPECT_EQ(TextoDe(FilaResultado(Ventana, 2), TEXT("TextRenta")), TEXT("-18,76%"));
	EXPECT_EQ(ColorContenido(FilaResultado(Ventana, 2), TEXT("BorderPlusvalias")), ComoBorde(Juego->ColorBaja));

	// A second fill keeps the first quote record and hands back its previous close.
	UUserWidCarteraResRow* F = FilaResultado(Ventana, 2);
	// Otra is a copy with two fields changed. PonerDatos takes it by reference and overwrites its
	// 99 with the 2 the row was made with, while the changed name must not reach the row or its
	// text.
	FDatosGrafico Otra = F->Grafico;
	Otra.Nombre = TEXT("OTRO");
	Otra.Anterior = 99.f;
	F->PonerDatos(F->Datos, F->Importes, Otra);
	EXPECT_FLOAT_EQ(Otra.Anterior, 2.f);
	EXPECT_EQ(F->Grafico.Nombre, TEXT("SABADELL"));
	EXPECT_EQ(TextoDe(F, TEXT("TextNombre")), TEXT("SABADELL"));
}

TEST_F(FFilasCartera, TheRowsButtonsReachTheDialogsWithTheirIds)
{
	// Index, portfolio id and result id differ for the second entries: index 1 is portfolio 2 and
	// result 22. A row passing its index to the dialog would show up in the expected texts.
	FResultado R1{21, 1};
	FResultado R2{22, 2, TEXT("ES0113860A34")};
	UUserWidCartera* Ventana = AbreCon(Respuesta({Cartera(TEXT("Uno"), 1), Cartera(TEXT("Dos"), 2)}, {FPosicion{}}, {R1, R2},
	    {Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("11"), TEXT("12")),
	        Cotizacion(TEXT("ES0113860A34"), TEXT("SABADELL"), TEXT("2"), TEXT("3"))}));
	ASSERT_NE(Ventana, nullptr);
	// Removes the dialog just checked, so the next lookup finds the one the next button opens.
	auto Quita = [](UUserWidget* W)
	{
		if (W)
		{
			W->RemoveFromParent();
		}
	};

	// The second portfolio's row: a click opens its buttons, which name it by its id.
	const FString Suma = TEXT("WidgetVetanaPC/VerticalBoxCartera/#1/");
	EXPECT_EQ(ShellUtil::Hijo(FilaCartera(Ventana, 1), TEXT("GridPanelPosi"))->GetVisibility(), ESlateVisibility::Collapsed);
	ASSERT_TRUE(FUIDriver::Click(Suma + TEXT("TextNombre")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_EQ(FilaCartera(Ventana, 1)->Detalle, 1);
	// Llamada holds the dialog's mode, the portfolio's id and its name: mode 2 renames and mode 1
	// deletes.
	const struct
	{
		const TCHAR* Boton;
		const TCHAR* Llamada;
	} DeCartera[] = {{TEXT("ButModificar"), TEXT("2 2 Dos")}, {TEXT("ButBorrar"), TEXT("1 2 Dos")}};
	for (const auto& B : DeCartera)
	{
		ASSERT_TRUE(FUIDriver::Click(Suma + B.Boton)) << FString(B.Boton).ToUtf8();
		UUserWidDialogoBorrarModi* D = EnPantalla<UUserWidDialogoBorrarModi>();
		ASSERT_NE(D, nullptr);
		EXPECT_EQ(Estado(D), B.Llamada);
		Quita(D);
	}
	// A second click on the name closes the panel, so the same click serves to open and to close,
	// and Detalle goes back to 0.
	ASSERT_TRUE(FUIDriver::Click(Suma + TEXT("TextNombre")));
	EXPECT_EQ(FilaCartera(Ventana, 1)->Detalle, 0);

	// The second result's row.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButResumen")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	// Results are listed in the same box that held the positions, so this path means the second
	// result only after ButResumen has been clicked.
	const FString Res = TEXT("WidgetVetanaPC/VerticalBoxValoresCartera/#1/");
	ASSERT_TRUE(FUIDriver::Click(Res + TEXT("TextNombre")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_EQ(FilaResultado(Ventana, 1)->Detalle, 1);
	ASSERT_TRUE(FUIDriver::Click(Res + TEXT("ButModificar")));
	UUserWidDialogoComprar* Modificar = EnPantalla<UUserWidDialogoComprar>();
	ASSERT_NE(Modificar, nullptr);
	// Mode 3 edits a closed result. The ISIN is the result's own, although the one open position
	// is in another value.
	EXPECT_EQ(Estado(Modificar), TEXT("3 ES0113860A34 22"));
	Quita(Modificar);
	ASSERT_TRUE(FUIDriver::Click(Res + TEXT("ButBorrar")));
	UUserWidDialogoBorrarModi* Borrar = EnPantalla<UUserWidDialogoBorrarModi>();
	ASSERT_NE(Borrar, nullptr);
	// Mode 4 deletes a result by its id. The question uses the longer name with SA, while the row
	// itself shows the short one from the quote.
	EXPECT_EQ(Estado(Borrar), TEXT("4 22 Desea borrar SABADELL SA ?"));
	Quita(Borrar);
}
