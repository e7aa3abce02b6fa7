// The portfolio window against the data server process on loopback: the demo user opens it from the
// HUD, finds a row for every record the server holds, switches views, sorts, ticks a portfolio and
// reads totals that agree with the server's positions.
#include "TerminalEndToEnd.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "DataServer/Database.h"
#include "DataServer/Store.h"
#include "Market/UserWidContenido.h"
#include "Portfolio/USerWidCarteraRow.h"
#include "Portfolio/UserWidCartera.h"
#include "Portfolio/UserWidCarteraResRow.h"
#include "Portfolio/UserWidCarteraValorRow.h"
#include "Shell/ShellUtil.h"

#include <map>
#include <set>

namespace
{
	// Two tests log the demo user in, click through the portfolio window by widget path and
	// compare what it shows with an expected state. The first reads the expected records straight
	// from the server's database with the clock frozen, so that both sides stay comparable. The
	// second lets the market run and checks that updates reach both this window and the home
	// summary. The server, the terminal and the session must be up, in that order, before Ventana
	// is called, because it goes through Juego and its HUD.
	class CarterasEndToEnd : public PruebaTerminal::FTerminalEndToEnd
	{
	protected:
		// Takes the first open window whose Tipo is 4 and returns its WindCartera. The result is
		// null while no such window is open, so the waits test it before they look inside.
		UUserWidCartera* Ventana() const
		{
			for (const TObjectPtr<UUserWidgetVetana>& V : Juego->HUD->VentanasAbiertas)
			{
				if (V && V->Tipo == 4)
				{
					return V->WindCartera.Get();
				}
			}
			return nullptr;
		}

		// A missing box gives -1 and an empty one 0, so a wrong widget name cannot pass for an
		// empty list.
		static int32 Filas(const UUserWidget* W, const TCHAR* Caja)
		{
			const UPanelWidget* Panel = ShellUtil::Hijo<UPanelWidget>(W, Caja);
			return Panel ? Panel->GetChildrenCount() : -1;
		}

		// A missing text block reads as an empty string, which fails against the non-empty texts
		// expected here.
		static FString Texto(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UTextBlock* Bloque = ShellUtil::Hijo<UTextBlock>(W, Nombre);
			return Bloque ? Bloque->GetText().ToString() : FString();
		}

		// The ids of the rows in the list box, top to bottom.
		template <typename TFila>
		static TArray<int32> Ids(const UUserWidget* W)
		{
			TArray<int32> Salida;
			const UPanelWidget* Panel = ShellUtil::Hijo<UPanelWidget>(W, TEXT("VerticalBoxValoresCartera"));
			// The loop condition also covers a missing panel, which leaves the list empty.
			// Children of another row type fail the cast and are skipped, so TFila must match the
			// view that is showing.
			for (int32 I = 0; Panel && I < Panel->GetChildrenCount(); ++I)
			{
				if (const TFila* Fila = Cast<TFila>(Panel->GetChildAt(I)))
				{
					Salida.Add(Fila->Datos.IdPosicion);
				}
			}
			return Salida;
		}

		// Two frames run before the click so that pending layout is in place when the path is
		// looked up, and two after it so that its effects can be checked at once. The return value
		// is that of the click alone.
		bool Pulsa(const FString& Ruta)
		{
			FUIDriver::AdvanceTime(2.f / 60.f);
			const bool Hecho = FUIDriver::Click(Ruta);
			FUIDriver::AdvanceTime(2.f / 60.f);
			return Hecho;
		}
	};
}

TEST_F(CarterasEndToEnd, TheDemoUsersPortfoliosComeFromTheServerAndAddUp)
{
	CreaDirectorio("carteras-e2e");
	std::string Error;
	ASSERT_TRUE(ArrancaServidor(Server, {"--now", "16/12/2026 11:00:00", "--frozen-clock", "--quiet"}, Error)) << Error;
	IniciaTerminal();
	EntraComoDemo();
	ASSERT_TRUE(Espera([this] { return Juego->Logeado == 1; })) << "no session";

	// What the server holds for the demo user.
	std::vector<DataServer::PortfolioRecord> Carteras;
	std::vector<DataServer::PositionRecord> Abiertas;
	std::vector<DataServer::PositionRecord> Cerradas;
	{
		// The database objects live only inside this block. The vectors are declared outside it
		// and keep the records for the comparisons that follow.
		DataServer::Database Db(Dir + "/servidor.db");
		DataServer::Store Datos(Db);
		Carteras = Datos.Portfolios(Juego->Personaje.IdUser);
		Abiertas = Datos.OpenPositions(Juego->Personaje.IdUser);
		Cerradas = Datos.ClosedResults(Juego->Personaje.IdUser);
	}
	// These sizes keep the later checks from passing on nothing: the second portfolio is read by
	// index, and the sort loops compare neighbours, so they need at least two rows.
	ASSERT_EQ(Carteras.size(), 2u);
	ASSERT_GE(Abiertas.size(), 3u);
	ASSERT_GE(Cerradas.size(), 2u);

	// Opened from the HUD's button, like a user does.
	ASSERT_TRUE(Pulsa(TEXT("WidgetMenuAbajo/ButCarteras")));
	// The window can exist before its data arrives, so the wait asks for both. Ventana is called
	// afresh on each try, and the pointer is kept only after the wait succeeds.
	ASSERT_TRUE(Espera([this] { return Ventana() && !Ventana()->Valores.IsEmpty(); })) << "the portfolios did not come";
	UUserWidCartera* V = Ventana();
	FUIDriver::AdvanceTime(3.f / 60.f);

	// One row per record, in the server's order.
	EXPECT_EQ(Filas(V, TEXT("VerticalBoxCartera")), static_cast<int32>(Carteras.size()));
	for (size_t I = 0; I < Carteras.size(); ++I)
	{
		EXPECT_EQ(Texto(V->Carteras[I].Fila.Get(), TEXT("TextNombre")), FString(Carteras[I].Name.c_str()));
	}
	TArray<int32> EsperadasAbiertas;
	// Sorting changes the window's order, so positions are matched to server records by id from
	// here on, not by index.
	std::map<int32, DataServer::PositionRecord> PorId;
	for (const DataServer::PositionRecord& P : Abiertas)
	{
		EsperadasAbiertas.Add(static_cast<int32>(P.Id));
		PorId[static_cast<int32>(P.Id)] = P;
	}
	// Comparing whole arrays checks the order too, and fails on a missing, extra or repeated row.
	EXPECT_EQ(Ids<UUserWidCarteraValorRow>(V), EsperadasAbiertas);
	ASSERT_EQ(Juego->Posiciones.Num(), static_cast<int32>(Abiertas.size())) << "the game instance holds the window's positions";
	for (const FFilaValorCartera& P : V->Valores)
	{
		EXPECT_GT(P.Datos.Grafico.Ultimo, 0.f) << "every position's value is quoted";
	}

	// The closed results, and back.
	ASSERT_TRUE(Pulsa(TEXT("WidgetVetanaPC/WidgetCartera/ButResumen")));
	TArray<int32> EsperadasCerradas;
	for (const DataServer::PositionRecord& R : Cerradas)
	{
		EsperadasCerradas.Add(static_cast<int32>(R.Id));
	}
	// Both views fill the same list box, so the row type given to Ids has to change with the view.
	EXPECT_EQ(Ids<UUserWidCarteraResRow>(V), EsperadasCerradas);
	// TextDifAyer has two uses: in the results view it shows the number of closed operations, and
	// in the positions view, checked further down, the day's change.
	EXPECT_EQ(Texto(V, TEXT("TextDifAyer")), FString::FromInt(static_cast<int32>(Cerradas.size()))) << "every operation counted";
	ASSERT_TRUE(Pulsa(TEXT("WidgetVetanaPC/WidgetCartera/ButValores")));
	EXPECT_EQ(Ids<UUserWidCarteraValorRow>(V), EsperadasAbiertas);

	// Sorted by value, highest first, then by gain, lowest first.
	ASSERT_TRUE(Pulsa(TEXT("WidgetVetanaPC/WidgetCartera/ButEuros")));
	// Each row is compared with the one before it, and equal values are allowed: 900, 500, 500
	// passes, while 500, 900 fails.
	for (int32 I = 1; I < V->Valores.Num(); ++I)
	{
		EXPECT_GE(V->Valores[I - 1].Importes.Valor, V->Valores[I].Importes.Valor);
	}
	ASSERT_TRUE(Pulsa(TEXT("WidgetVetanaPC/WidgetCartera/ButPlus")));
	for (int32 I = 1; I < V->Valores.Num(); ++I)
	{
		EXPECT_LE(V->Valores[I - 1].Datos.Plusvalias, V->Valores[I].Datos.Plusvalias);
	}
	// The sort loops above looked only at the Valores array. This order is then compared with the
	// row widgets in the box, which have to be moved as well.
	TArray<int32> Orden;
	for (const FFilaValorCartera& P : V->Valores)
	{
		Orden.Add(P.Datos.IdPosicion);
	}
	EXPECT_EQ(Ids<UUserWidCarteraValorRow>(V), Orden) << "the rows follow the sort";

	// The second portfolio ticked: the totals are its positions' as the server keeps them, at the
	// quotes it sent.
	ASSERT_TRUE(Pulsa(TEXT("WidgetVetanaPC/VerticalBoxCartera/#1/CheckValor")));
	// The path's #1 counts from zero, so it is the same portfolio as Carteras[1]; the name check
	// above showed that both lists share one order.
	const int64_t Segunda = Carteras[1].Id;
	int32 Titulos = 0;
	float Dividendos = 0.f, Comisiones = 0.f, Hoy = 0.f, Compra = 0.f, Ayer = 0.f;
	int32 Visibles = 0;
	for (const FFilaValorCartera& P : V->Valores)
	{
		// The at call throws for an id the server does not hold, where the index operator would
		// quietly add an empty record.
		const DataServer::PositionRecord& S = PorId.at(P.Datos.IdPosicion);
		const bool Suya = S.PortfolioId == Segunda;
		// Rows of portfolios that are not ticked are collapsed, not removed. Valores therefore
		// still holds every position, and the sums have to skip the others themselves.
		EXPECT_EQ(P.Fila->GetVisibility(), Suya ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		if (!Suya)
		{
			continue;
		}
		++Visibles;
		// The cast drops the fraction before anything is multiplied: 10.7 shares at 4 euros count
		// as 10 shares worth 40, not 42.8. Dividends and commissions are amounts per position and
		// are added whole.
		const int32 N = static_cast<int32>(S.Shares);
		Titulos += N;
		Dividendos += static_cast<float>(S.Dividends);
		Comisiones += static_cast<float>(S.Commissions);
		Hoy += static_cast<float>(N) * P.Datos.Grafico.Ultimo;
		Compra += static_cast<float>(N) * static_cast<float>(S.Price);
		Ayer += static_cast<float>(N) * P.Datos.Grafico.Anterior;
	}
	ASSERT_GE(Visibles, 2) << "the second portfolio holds several positions";
	// For example, 100 shares bought at 4 with 10 of commission and 20 of dividends, now at 4.5
	// after 4.4: Hoy is 450, Compra 400 and Ayer 440. Valor is then 470 and Coste 410, which gives
	// a gain of 60, a return of about 14.63 % and a day's change of 10.
	const float Valor = Hoy + Dividendos;
	const float Coste = Compra + Comisiones;
	EXPECT_EQ(Texto(V, TEXT("TextEuros")), UUserWidCartera::TextoMiles(Valor));
	EXPECT_EQ(Texto(V, TEXT("TextPlusvalias")), UZendavoGameInstance::FormateaPrecio(Valor - Coste, 0));
	EXPECT_EQ(Texto(V, TEXT("TextRenta")), UUserWidCartera::TextoPorCiento(Valor * 100.f / Coste - 100.f));
	EXPECT_EQ(Texto(V, TEXT("TextDifAyer")), UZendavoGameInstance::FormateaPrecio(Hoy - Ayer, 0)) << "the day's change without dividends";
	EXPECT_EQ(Texto(V, TEXT("TextTitulos")), UUserWidCartera::TextoMiles(Titulos)) << "the fraction of a share is not counted";
	EXPECT_EQ(Texto(V, TEXT("TextDividendos")), UUserWidCartera::TextoMiles(Dividendos));
	EXPECT_EQ(Texto(V, TEXT("TextComisiones")), UUserWidCartera::TextoMiles(Comisiones));
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("carteras-tabla.png")));
	// The window's layouts and icons are all there (other parts of the desktop may still miss theirs).
	EXPECT_FALSE(Log.ContainsByPredicate([](const FString& L)
	    { return L.Contains(TEXT("Missing asset")) && (L.Contains(TEXT("Cartera")) || L.Contains(TEXT("show_chart"))); }));
}

TEST_F(CarterasEndToEnd, LiveQuotesMoveThePositionsAndTheHomeSummaryInEitherThemeAndSize)
{
	CreaDirectorio("carteras-vivo-e2e");
	std::string Error;
	// The market runs in real time, so that the price update moves the prices.
	ASSERT_TRUE(ArrancaServidor(Server, {"--now", "16/12/2026 11:00:00", "--quiet"}, Error)) << Error;
	IniciaTerminal();
	EntraComoDemo();
	ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session";
	AHUDZendavo* Hud = Juego->HUD.Get();
	ASSERT_NE(Hud, nullptr);

	// The home panel with its summary texts and the box of its embedded window.
	UUserWidContenido* Panel = CreateWidget<UUserWidContenido>(Hud->GetWorld(), UUserWidContenido::StaticClass());
	ASSERT_NE(Panel, nullptr);
	// The panel's tree is built by hand, so the widget names matter: Texto finds TextCarteraEuros
	// by name further down.
	UVerticalBox* Raiz = Panel->WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("VerticalBoxPanel"));
	Panel->WidgetTree->RootWidget = Raiz;
	for (const TCHAR* Nombre : {TEXT("TextCarteraEuros"), TEXT("TextCarteraPlus"), TEXT("TextCarteraDif"), TEXT("TextCarteraHoy"),
	         TEXT("TextCarteraHoyDif"), TEXT("TextVerCartera1")})
	{
		Raiz->AddChild(Panel->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), Nombre));
	}
	Raiz->AddChild(Panel->WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("VerticalBoxCartera")));
	Hud->Contenido = Panel;
	Panel->VerCarteras();
	// Panel->Cartera is a second portfolio widget with its own Valores, separate from the window
	// opened below. The end of the test compares the two.
	ASSERT_TRUE(EsperaReal([Panel] { return Panel->Cartera && !Panel->Cartera->Valores.IsEmpty(); })) << "the home summary's portfolios";

	ASSERT_TRUE(Pulsa(TEXT("WidgetMenuAbajo/ButCarteras")));
	ASSERT_TRUE(EsperaReal([this] { return Ventana() && !Ventana()->Valores.IsEmpty(); })) << "the portfolios did not come";
	UUserWidCartera* V = Ventana();

	// One portfolio ticked, then the results view, as a user does; the results in the light theme.
	ASSERT_TRUE(Pulsa(TEXT("WidgetVetanaPC/VerticalBoxCartera/#0/CheckValor")));
	EXPECT_TRUE(V->Carteras[0].Fila->Marcada);
	ASSERT_TRUE(Pulsa(TEXT("WidgetVetanaPC/WidgetCartera/ButResumen")));
	EXPECT_EQ(V->VerOperaciones, 1);
	EXPECT_EQ(Filas(V, TEXT("VerticalBoxValoresCartera")), V->Resultados.Num());
	// Ten characters is the length of a full date such as 16/12/2026; the check covers the length,
	// not the day.
	EXPECT_EQ(Texto(V->Resultados[0].Fila.Get(), TEXT("TextFechaCompra")).Len(), 10);
	FUIDriver::AdvanceTime(3.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("carteras-resultados.png")));
	ASSERT_TRUE(Pulsa(TEXT("WidgetVetanaPC/WidgetCartera/ButValores")));

	// The card layout, dark from the frame's switch; the frame's size switch from medium to large,
	// small and back to medium.
	ASSERT_TRUE(Pulsa(TEXT("WidgetVetanaPC/WidgetCartera/ButModoLista")));
	// The window stays the same while its rows change, so the wait looks at the row itself:
	// EsTabla is false once a card has taken its place.
	ASSERT_TRUE(EsperaReal([V] { return !V->Valores.IsEmpty() && V->Valores[0].Fila && !V->Valores[0].Fila->EsTabla(); }))
	    << "the cards did not come";
	ASSERT_TRUE(Pulsa(TEXT("WidgetVetanaPC/ButDark")));
	EXPECT_EQ(V->Oscuro, 1);
	// The value is read as alpha, red, green, blue: opaque black.
	EXPECT_EQ(V->Valores[0].Fila->ColorFondo, FColor(0xff000000u));
	EXPECT_EQ(V->Carteras[0].Fila->ColorFondo, Juego->ColoresFilaOscuro[1]);
	// TextoGrande holds 1 after the first click, 0 after the second and 1 after the third, so it
	// tells small from the other two sizes but not medium from large.
	for (const int32 Grande : {1, 0, 1})
	{
		ASSERT_TRUE(Pulsa(TEXT("WidgetVetanaPC/ButLArge")));
		EXPECT_EQ(V->TextoGrande, Grande);
	}

	// Twenty seconds of price updates: SANTANDER, a favourite held in both portfolios, moves.
	int32 Santander = INDEX_NONE;
	// The loop does not stop at the first match, so the last row with this ISIN is used. The index
	// stays valid because nothing sorts the list afterwards.
	for (int32 I = 0; I < V->Valores.Num(); ++I)
	{
		if (V->Valores[I].Datos.Grafico.ISIN == TEXT("ES0113900J37"))
		{
			Santander = I;
		}
	}
	ASSERT_NE(Santander, INDEX_NONE);
	// Sets keep distinct texts only, so a size of two or more means that the text changed at least
	// once during the rounds.
	std::set<std::string> Precios;
	std::set<std::string> Resumen;
	Juego->Actualizar = 1;
	// The first server time has to be read before the loop, which measures its progress by
	// UltimaHora.
	ASSERT_TRUE(EsperaReal([this] { return Juego->HoraServidorLeida; })) << "no price update";
	bool Destello = false;
	for (int32 Segundo = 0; Segundo < 20; ++Segundo)
	{
		// The time is noted before the clock advances, so each round needs a strictly newer update
		// and cannot pass on the previous one.
		const FDateTime Antes = Juego->UltimaHora;
		FUIDriver::AdvanceTime(1.0, 0.1f);
		ASSERT_TRUE(EsperaReal([&] { return Juego->UltimaHora > Antes; })) << "no newer update in second " << Segundo;
		// A flash may be over by the time a later round looks, so one sighting in any round is
		// remembered.
		Destello = Destello || V->Valores[Santander].Fila->FinDestello != 0.f;
		Precios.insert(Texto(V->Valores[Santander].Fila.Get(), TEXT("TextUltimo")).ToUtf8());
		Resumen.insert(Texto(Panel, TEXT("TextCarteraEuros")).ToUtf8());
	}
	EXPECT_GE(Precios.size(), 2u) << "the position row's price did not move";
	EXPECT_GE(Resumen.size(), 2u) << "the home summary did not move";
	EXPECT_TRUE(Destello) << "the row flashed";
	// Comparing by the same index needs lists of equal length in the same order; no sort button is
	// clicked in this test.
	ASSERT_EQ(Panel->Cartera->Valores.Num(), V->Valores.Num());
	EXPECT_FLOAT_EQ(V->Valores[Santander].Datos.Grafico.Ultimo, Panel->Cartera->Valores[Santander].Datos.Grafico.Ultimo)
	    << "both windows hold the same price";
	// The last flash ends.
	FUIDriver::AdvanceTime(0.6, 0.1f);
	EXPECT_EQ(V->Valores[Santander].Fila->FinDestello, 0.f);
	// Updates stop before the screenshot, so that no new quote changes the picture.
	Juego->Actualizar = 0;
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("carteras-tarjetas-oscuro.png")));
	EXPECT_FALSE(
	    Log.ContainsByPredicate([](const FString& L) { return L.Contains(TEXT("Missing asset")) && L.Contains(TEXT("Cartera")); }));
}
