// The portfolio window under live quotes, with its flashes over fixed time steps; its theme and text
// size, from its own buttons, the frame's and the home panel's; and its column layout by width.
#include "CarteraPrueba.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"

using namespace PruebaCartera;

namespace
{
	// Flash colour for a price that went up.
	const FColor Verde(0xff009600u);
	// Flash colour for a price that went down.
	const FColor Rojo(0xffeb1414u);

	// The tests here share one reply, DosVeces, whose four positions keep their order in Valores:
	// 0 and 1 are SANTANDER, 2 is SABADELL and 3 has no quote. The row numbers in the tests rely
	// on that order.
	class FCotizacionCartera : public FCarteraPrueba
	{
	protected:
		// SANTANDER held in both portfolios (100 and 10 shares), SABADELL in the second, and a value
		// the reply sent no quote for.
		static FString DosVeces()
		{
			// The second holding of the same value, in portfolio 2. It differs from the first in
			// its number of shares, so the two portfolios' sums can be told apart.
			FPosicion Otra{2, 2};
			Otra.Titulos = TEXT("10");
			FPosicion Sabadell{3, 2, TEXT("ES0113860A34")};
			FPosicion SinCotizacion{4, 2, TEXT("ES0000000009")};
			return Respuesta({Cartera(TEXT("Uno"), 1), Cartera(TEXT("Dos"), 2)}, {FPosicion{1, 1}, Otra, Sabadell, SinCotizacion},
			    {FResultado{}},
			    {Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("11"), TEXT("12")),
			        Cotizacion(TEXT("ES0113860A34"), TEXT("SABADELL"), TEXT("2"), TEXT("3"))});
		}

		// Only these four fields are filled in. The previous close is not among them, so a row
		// that copied the whole live quote would lose the reply's 11.
		FDatosGrafico Vivo(const TCHAR* ISIN, float Ultimo, const FDateTime& Hora, const TCHAR* Plaza = TEXT("55")) const
		{
			FDatosGrafico Q;
			Q.ISIN = ISIN;
			Q.Plaza = Plaza;
			Q.Ultimo = Ultimo;
			Q.FechaHora = Hora;
			return Q;
		}

		// Narrowed to float because FinDestello is one, and the two are compared as floats.
		float Ahora() const { return static_cast<float>(Hud->GetWorld()->GetTimeSeconds()); }

		// There is no range check, so a test must first make sure that Valores has its four lines.
		static UUserWidCarteraValorRow* Fila(UUserWidCartera* V, int32 I) { return V->Valores[I].Fila.Get(); }

		// The trade time of the reply's quotes. Sending it again in a live quote means that the
		// hour has not changed.
		static FDateTime HoraRespuesta() { return FDateTime(2024, 3, 5, 9, 5, 7); }
	};
}

TEST_F(FCotizacionCartera, ALiveQuoteFlashesEveryRowOfItsValueForHalfASecondAndMovesTheTotals)
{
	UUserWidCartera* Ventana = AbreCon(DosVeces());
	ASSERT_NE(Ventana, nullptr);
	ASSERT_EQ(Ventana->Valores.Num(), 4);
	for (int32 I = 0; I < 4; ++I)
	{
		ASSERT_NE(Fila(Ventana, I), nullptr);
	}
	// The next step sends this same hour as an unchanged one, which would prove nothing if the
	// reply had carried another.
	ASSERT_EQ(Ventana->Valores[0].Datos.Grafico.FechaHora, HoraRespuesta());
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextEuros")), TEXT("1.700")) << "1200 + 120 + 300 and 4 x 20 of dividends";

	// A quote equal to the reply's changes nothing.
	Ventana->ActualizaValor(Vivo(TEXT("es0113900j37"), 12.f, HoraRespuesta()));
	// Neither the price, 12, nor the hour differs from the reply's, so no cell flashes. The match
	// ignores case, so the code is not what stops it.
	EXPECT_EQ(Fila(Ventana, 0)->FinDestello, 0.f);
	EXPECT_EQ(Fila(Ventana, 0)->FinDestelloHora, 0.f);

	// Up to 13 at a new time, the code in another case: both SANTANDER rows flash green.
	const float T0 = Ahora();
	Ventana->ActualizaValor(Vivo(TEXT("es0113900j37"), 13.f, FDateTime(2024, 3, 5, 9, 6, 0)));
	for (const int32 I : {0, 1})
	{
		const UUserWidCarteraValorRow* F = Fila(Ventana, I);
		// Both rows get the same end time, half a second after the world time read just before the
		// quote.
		EXPECT_FLOAT_EQ(F->FinDestello, T0 + 0.5f) << I;
		EXPECT_FLOAT_EQ(F->FinDestelloHora, T0 + 0.5f) << I;
		EXPECT_EQ(F->ColorDestello, Verde);
		EXPECT_EQ(ColorFondo(F, TEXT("BorderUltimo")), ComoBorde(Verde)) << I;
		EXPECT_EQ(TextoDe(F, TEXT("TextUltimo")), TEXT("13,0000"));
		EXPECT_EQ(TextoDe(F, TEXT("TextHora")), TEXT("09:06:00"));
		EXPECT_FLOAT_EQ(F->Grafico.Ultimo, 13.f);
		EXPECT_FLOAT_EQ(F->Grafico.Anterior, 11.f) << "the previous close stays the reply's";
		// No position is left marked as changed once ActualizaValor returns.
		EXPECT_EQ(Ventana->Valores[I].Cambiado, 0);
	}
	EXPECT_EQ(TextoDe(Fila(Ventana, 0), TEXT("TextEuros")), TEXT("1.320")) << "100 x 13 and 20 of dividends";
	EXPECT_EQ(Fila(Ventana, 2)->FinDestello, 0.f) << "SABADELL does not flash";
	EXPECT_EQ(Fila(Ventana, 3)->FinDestello, 0.f);
	// 1300 and 130 for SANTANDER, 300 for SABADELL and 80 of dividends; the position without a
	// quote adds only its dividends. That is 110 more than before, 1 euro for each of the 110
	// shares.
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextEuros")), TEXT("1.810"));
	EXPECT_EQ(TextoDe(Ventana->Carteras[0].Fila.Get(), TEXT("TextEuros")), TEXT("1.300")) << "the portfolio row's sum follows";
	// 10 x 13 and 100 x 3. The portfolio rows leave out the dividends that the window's total
	// includes.
	EXPECT_EQ(TextoDe(Ventana->Carteras[1].Fila.Get(), TEXT("TextEuros")), TEXT("430"));

	// Within the half second the flash stays; past it the rows paint their own colours again.
	FUIDriver::AdvanceTime(0.3, 0.1f);
	// 0.3 s after the quote the flash is still on; the next advance brings it to 0.6 s, past the
	// end.
	EXPECT_EQ(ColorFondo(Fila(Ventana, 1), TEXT("BorderUltimo")), ComoBorde(Verde));
	FUIDriver::AdvanceTime(0.3, 0.1f);
	for (const int32 I : {0, 1})
	{
		const UUserWidCarteraValorRow* F = Fila(Ventana, I);
		EXPECT_EQ(F->FinDestello, 0.f);
		EXPECT_EQ(F->FinDestelloHora, 0.f);
		EXPECT_EQ(ColorFondo(F, TEXT("BorderUltimo")), ComoBorde(F->ColorFondo)) << I;
		EXPECT_EQ(ColorFondo(F, TEXT("BorderHora")), ComoBorde(F->ColorFondo)) << I;
	}

	// Down again at the same time: red, and the time cell does not flash.
	Ventana->ActualizaValor(Vivo(TEXT("ES0113900J37"), 12.5f, FDateTime(2024, 3, 5, 9, 6, 0)));
	// The direction is taken from the price before this quote, so 13 to 12,5 is red although 12,5
	// is still above the reply's 12.
	EXPECT_EQ(Fila(Ventana, 0)->ColorDestello, Rojo);
	EXPECT_EQ(ColorFondo(Fila(Ventana, 0), TEXT("BorderDif")), ComoBorde(Rojo));
	EXPECT_EQ(Fila(Ventana, 0)->FinDestelloHora, 0.f);

	// Another market's quote of the value, and a quote of the value the reply did not quote, match nothing.
	Ventana->ActualizaValor(Vivo(TEXT("ES0113900J37"), 50.f, FDateTime(2024, 3, 5, 9, 7, 0), TEXT("12")));
	// This position matches by its code, but it has no quote from the reply to update, so its
	// price must stay at 0.
	Ventana->ActualizaValor(Vivo(TEXT("ES0000000009"), 50.f, FDateTime(2024, 3, 5, 9, 7, 0)));
	EXPECT_FLOAT_EQ(Ventana->Valores[0].Datos.Grafico.Ultimo, 12.5f);
	EXPECT_FLOAT_EQ(Ventana->Valores[3].Datos.Grafico.Ultimo, 0.f);

	// A position whose row is gone still takes the quote; nothing is written to a missing row.
	Ventana->Valores[2].Fila = nullptr;
	// SABADELL goes from 3 to 4 with its row removed. The data and the portfolio's sum must follow
	// all the same, because they do not depend on the row.
	Ventana->ActualizaValor(Vivo(TEXT("ES0113860A34"), 4.f, HoraRespuesta()));
	EXPECT_FLOAT_EQ(Ventana->Valores[2].Datos.Grafico.Ultimo, 4.f);
	EXPECT_EQ(TextoDe(Ventana->Carteras[1].Fila.Get(), TEXT("TextEuros")), TEXT("525")) << "10 x 12,5 and 100 x 4";
}

TEST_F(FCotizacionCartera, WithTheClosedResultsShownALiveQuoteChangesNothing)
{
	UUserWidCartera* Ventana = AbreCon(DosVeces());
	ASSERT_NE(Ventana, nullptr);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButResumen")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	// Read after the switch, because the results view has totals of its own and those are the ones
	// that must not move.
	const FString Totales = TextoDe(Ventana, TEXT("TextEuros"));
	Ventana->ActualizaValor(Vivo(TEXT("ES0113900J37"), 20.f, FDateTime(2024, 3, 5, 9, 6, 0)));
	for (const FFilaValorCartera& P : Ventana->Valores)
	{
		EXPECT_EQ(P.Cambiado, 0);
		// The price sent is 20, a value that no position has, so finding it would mean that the
		// quote got through.
		EXPECT_NE(P.Datos.Grafico.Ultimo, 20.f);
	}
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextEuros")), Totales) << "the results' totals stay";
	EXPECT_EQ(TextoDe(Ventana->Resultados[0].Fila.Get(), TEXT("TextVenta")), TEXT("12,0000"));

	// Back on the positions, the reply's prices until the next quote.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButValores")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	// The quote that came while the results were shown is dropped and not kept for later, so the
	// row has the reply's 12 and not 20.
	EXPECT_EQ(TextoDe(Fila(Ventana, 0), TEXT("TextUltimo")), TEXT("12,0000"));
	EXPECT_EQ(Fila(Ventana, 0)->FinDestello, 0.f);
}

TEST_F(FCotizacionCartera, TheWidthGivesTheWideOrNarrowColumns)
{
	UUserWidCartera* Ventana = AbreCon(DosVeces());
	ASSERT_NE(Ventana, nullptr);
	// Gives -1 when the grid or the column does not exist. No expected fill is negative, so a
	// missing one fails the comparison and does not crash the test.
	auto Relleno = [](const UUserWidget* W, const TCHAR* Rejilla, int32 Columna)
	{
		const UGridPanel* G = ShellUtil::Hijo<UGridPanel>(W, Rejilla);
		return G && Columna < G->ColumnFill.Num() ? G->ColumnFill[Columna] : -1.f;
	};
	const USizeBox* Caja = ShellUtil::Hijo<USizeBox>(Ventana, TEXT("SizeBoxTicks"));
	ASSERT_NE(Caja, nullptr);
	ASSERT_NE(Marco, nullptr);

	// The frame passes its size on: wide at 800, narrow at its first 600, in both views.
	Marco->PonerTamano(800, 500);
	FUIDriver::AdvanceTime(2.f / 60.f);
	// The window takes 10 off the width it is given: 800 leaves 790.
	EXPECT_EQ(Ventana->Ancho, 790);
	EXPECT_FLOAT_EQ(Relleno(Ventana, TEXT("GridPanelValores"), 10), 2.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("cartera-ancha.png")));
	Ventana->ButResumen();
	FUIDriver::AdvanceTime(2.f / 60.f);
	// The result rows have a grid of their own, which must get the wide columns too.
	EXPECT_FLOAT_EQ(Relleno(Ventana->Resultados[0].Fila.Get(), TEXT("GridPanel"), 9), 2.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("cartera-ancha-resultados.png")));
	Ventana->ButValores();
	Marco->PonerTamano(612, 500);
	FUIDriver::AdvanceTime(2.f / 60.f);
	// 612 leaves 602, still on the wide side of the limit at 600.
	EXPECT_FLOAT_EQ(Relleno(Ventana, TEXT("GridPanelValores"), 10), 2.f) << "just wide";
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("cartera-justa.png")));
	Ventana->ButResumen();
	// The size changes while the results are on view, and 600 leaves 590, so the result rows must
	// turn narrow without a change of view.
	Marco->PonerTamano(600, 500);
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_FLOAT_EQ(Relleno(Ventana->Resultados[0].Fila.Get(), TEXT("GridPanel"), 9), 0.01f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("cartera-estrecha-resultados.png")));
	Ventana->ButValores();
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("cartera-estrecha.png")));
	// The limit is 600 after the 10 are taken off: 610 leaves 600 and is wide, 609 leaves 599 and
	// is narrow. The last case returns to wide and leaves the window at 890 for the checks after
	// the loop.
	const struct
	{
		int32 Ancho;
		float F, G;
	} Casos[] = {{610, 2.f, 1.6f}, {609, 0.01f, 0.01f}, {900, 2.f, 1.6f}};
	for (const auto& C : Casos)
	{
		Ventana->AjustaTamano(static_cast<float>(C.Ancho), 400.f, 1);
		EXPECT_EQ(Ventana->Ancho, C.Ancho - 10);
		EXPECT_EQ(Ventana->Alto, 400);
		EXPECT_FLOAT_EQ(Caja->GetWidthOverride(), static_cast<float>(C.Ancho - 10));
		EXPECT_FLOAT_EQ(Caja->GetHeightOverride(), 400.f);
		// For each grid, the columns that take the fill F and those that take G. The two differ
		// only in the wide layout, 2 against 1.6; in the narrow one both are 0.01.
		const struct
		{
			const TCHAR* Rejilla;
			std::initializer_list<int32> ConF;
			std::initializer_list<int32> ConG;
		} Rejillas[] = {{TEXT("GridPanelCarteras"), {6, 7}, {}}, {TEXT("GridPanelHistoArriba"), {6, 7}, {5}},
		    {TEXT("GridPanelHistoArriba1"), {6, 7}, {5}}, {TEXT("GridPanelValores"), {3, 8, 9, 10}, {}},
		    {TEXT("GridPanelResumen"), {7, 8, 9}, {}}};
		for (const auto& R : Rejillas)
		{
			for (const int32 Columna : R.ConF)
			{
				EXPECT_FLOAT_EQ(Relleno(Ventana, R.Rejilla, Columna), C.F) << C.Ancho << " " << FString(R.Rejilla).ToUtf8() << Columna;
			}
			for (const int32 Columna : R.ConG)
			{
				EXPECT_FLOAT_EQ(Relleno(Ventana, R.Rejilla, Columna), C.G) << C.Ancho << " " << FString(R.Rejilla).ToUtf8() << Columna;
			}
		}
		// Rows and headings are separate grids, so their columns line up only if both get the same
		// fills.
		EXPECT_FLOAT_EQ(Relleno(Fila(Ventana, 0), TEXT("GridPanel"), 8), C.F) << "the position rows follow";
		EXPECT_FLOAT_EQ(Relleno(Ventana->Carteras[0].Fila.Get(), TEXT("GridPanel"), 6), C.F) << "the portfolio rows follow";
	}
	// Given the width in use again, nothing moves, not even the height.
	Ventana->AjustaTamano(static_cast<float>(Ventana->Ancho), 300.f, 1);
	// The width passed was 890, the one already stored. Treated as a new size it would have become
	// 880, and the height would have gone to 300.
	EXPECT_EQ(Ventana->Ancho, 890);
	EXPECT_EQ(Ventana->Alto, 400);
	// The text size keeps the width.
	Ventana->ButLarge();
	EXPECT_EQ(Ventana->Ancho, 890);

	// Embedded, the box keeps its size and only the columns follow.
	UUserWidCartera* Incrustada = CreateWidget<UUserWidCartera>(Hud->GetWorld(), Hud->ClaseCartera.Get());
	ASSERT_NE(Incrustada, nullptr);
	// Set before the size is given, because AjustaTamano behaves differently for a window embedded
	// in another panel.
	Incrustada->Incrustado = true;
	const USizeBox* Suya = ShellUtil::Hijo<USizeBox>(Incrustada, TEXT("SizeBoxTicks"));
	ASSERT_NE(Suya, nullptr);
	const float AnchoAntes = Suya->GetWidthOverride();
	// 609 leaves 599, so the columns must become narrow even though the box is not touched.
	Incrustada->AjustaTamano(609.f, 400.f, 0);
	EXPECT_FLOAT_EQ(Suya->GetWidthOverride(), AnchoAntes);
	EXPECT_FLOAT_EQ(Relleno(Incrustada, TEXT("GridPanelValores"), 3), 0.01f);
}

TEST_F(FCotizacionCartera, ThemeAndTextSizeComeFromTheWindowTheFrameAndTheHomePanel)
{
	UUserWidCartera* Ventana = AbreCon(DosVeces());
	ASSERT_NE(Ventana, nullptr);
	ASSERT_NE(Marco, nullptr);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextDark")), TEXT("Dark"));

	// The window's own button: the caption names the theme it goes to.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButDark")));
	EXPECT_EQ(Ventana->Oscuro, 1);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextDark")), TEXT("Light"));
	// The two kinds of row get different backgrounds in the dark theme, so the colour is checked
	// on the window's border, on a portfolio row and on a position row.
	EXPECT_EQ(ColorFondo(Ventana, TEXT("Border3d")), ComoBorde(FColor(0xff000000u)));
	EXPECT_EQ(Ventana->Carteras[0].Fila->ColorFondo, FColor(0xff141414u));
	EXPECT_EQ(Fila(Ventana, 3)->ColorFondo, FColor(0xff000000u));
	// The frame's switch goes back to light.
	Marco->ButDark();
	// The window was darkened by its own button and not by the frame's. One press on the frame
	// must still bring it back to light, so the two do not drift apart.
	EXPECT_EQ(Ventana->Oscuro, 0);
	EXPECT_EQ(ColorFondo(Ventana, TEXT("Border3d")), ComoBorde(FColor(0xffffffffu)));
	EXPECT_EQ(Ventana->Carteras[1].Fila->ColorFondo, FColor(0xfffafafau));
	EXPECT_EQ(Fila(Ventana, 0)->ColorFondo, FColor(0xffffffffu));
	// Dark again before the results are shown, so that their rows are checked under a theme that
	// was chosen earlier.
	Marco->ButDark();
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButResumen")));
	EXPECT_EQ(Ventana->Resultados[0].Fila->ColorFondo, FColor(0xff000000u)) << "rows made later take the theme";

	// Text size: the frame opens at its medium size, the window's large one; the window's button
	// goes back to normal, then the frame's three sizes.
	auto Fuente = [Ventana] { return ShellUtil::Hijo<UTextBlock>(Ventana->Carteras[0].Fila.Get(), TEXT("TextEuros"))->GetFont().Size; };
	auto Fecha = [Ventana]
	{ return ShellUtil::Hijo<UTextBlock>(Ventana->Resultados[0].Fila.Get(), TEXT("TextFechaVenta"))->GetFont().Size; };
	EXPECT_EQ(Marco->FormatoLarge, 1);
	EXPECT_EQ(Ventana->TextoGrande, 1);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextButLarge")), TEXT("Small"));
	// The large size is 11 for the portfolio rows and 9 for the sale date, the normal one 9 and 8;
	// the two texts scale separately.
	EXPECT_EQ(Fuente(), 11.f);
	EXPECT_EQ(Fecha(), 9.f);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButLArge")));
	EXPECT_EQ(Ventana->TextoGrande, 0);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextButLarge")), TEXT("Large"));
	EXPECT_EQ(Fuente(), 9.f);
	EXPECT_EQ(Fecha(), 8.f);
	// What the window must have after each of three presses on the frame. Its own button has just
	// left it at 0, and the first press must still take it to 1.
	const int32 Tamanos[] = {1, 0, 1};
	for (const int32 Grande : Tamanos)
	{
		Marco->ButLArge();
		EXPECT_EQ(Ventana->TextoGrande, Grande) << Marco->FormatoLarge;
		EXPECT_EQ(Fuente(), Grande == 1 ? 11.f : 9.f);
	}
}

TEST_F(FCotizacionCartera, TheHomePanelPassesQuotesAndItsThemeToItsEmbeddedWindow)
{
	// The panel is made from its C++ class and not from a designed one, so the test builds the
	// widgets by hand, under the names it later reads.
	UUserWidContenido* Panel = CreateWidget<UUserWidContenido>(Hud->GetWorld(), UUserWidContenido::StaticClass());
	ASSERT_NE(Panel, nullptr);
	UVerticalBox* Raiz = Panel->WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("VerticalBoxPanel"));
	// The root has to be set before AddToViewport, which builds the screen widgets from this tree.
	Panel->WidgetTree->RootWidget = Raiz;
	for (const TCHAR* Nombre : {TEXT("TextCarteraEuros"), TEXT("TextCarteraPlus"), TEXT("TextCarteraDif"), TEXT("TextCarteraHoy"),
	         TEXT("TextCarteraHoyDif"), TEXT("TextVerCartera1")})
	{
		Raiz->AddChild(Panel->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), Nombre));
	}
	// An empty box of its own, apart from the summary texts.
	Raiz->AddChild(Panel->WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("VerticalBoxCartera")));
	Panel->AddToViewport(0);
	Hud->Contenido = Panel;
	// The session must be ready before VerCarteras, which makes the embedded window whose request
	// is answered below.
	Juego->Logeado = 1;
	Juego->IkUser = TEXT("clave");
	Juego->Personaje.IdUser = 7;
	Juego->UrlServidor = TEXT("http://datos.prueba");
	Panel->VerCarteras();
	UUserWidCartera* Ventana = Panel->Cartera.Get();
	ASSERT_NE(Ventana, nullptr);
	Responde(DosVeces());
	ASSERT_EQ(Ventana->Valores.Num(), 4);
	EXPECT_EQ(TextoDe(Panel, TEXT("TextCarteraEuros")), TEXT("1.700"));

	// The hour is the reply's own, so only the price changes, from 12 to 13.
	FDatosGrafico Q = Vivo(TEXT("ES0113900J37"), 13.f, HoraRespuesta());
	Panel->ActualizaValor(Q);
	// Checked on the second holding, which shows that the panel's quote reaches each position of
	// the value and not just the first.
	EXPECT_FLOAT_EQ(Ventana->Valores[1].Datos.Grafico.Ultimo, 13.f);
	EXPECT_NE(Fila(Ventana, 1)->FinDestello, 0.f);
	EXPECT_EQ(TextoDe(Panel, TEXT("TextCarteraEuros")), TEXT("1.810")) << "the home summary follows";

	// Here the theme travels upwards: the button belongs to the embedded window and the panel's
	// own texts must turn white. The second press takes them back to black.
	Ventana->ButDark();
	EXPECT_EQ(ColorTexto(Panel, TEXT("TextCarteraEuros")), ComoTexto(FColor(0xffffffffu)));
	Ventana->ButDark();
	EXPECT_EQ(ColorTexto(Panel, TEXT("TextCarteraEuros")), ComoTexto(FColor(0xff000000u)));
}
