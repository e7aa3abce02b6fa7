// The grid of charts on the desktop: its layouts, its fills from a list or the favourites, the
// one-by-one start of its charts, the staged requests of the phone, its captions, its menus on an
// empty grid, and its document written and read.
#include "../Shell/CotizacionPrueba.h"
#include "../Shell/ShellTestSupport.h"

#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Market/UserWidMalla.h"
#include "Market/UserWidMenuMalla.h"
#include "Render2D/Texture2D.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

namespace
{
	using PruebaShell::Cotizacion;

	// The list reply of the grid: a count, then ISIN and market of each value.
	FString Lista(int32 Cuantos, int32 Desde = 0)
	{
		// The ISIN is ES and ten digits, twelve characters in all, the length RespondeCotizaciones
		// cuts from an address. Desde sets the first number: Lista(2, 20) holds ES0000000020 and
		// ES0000000021, which tells one reply from another.
		FString T = FString::FromInt(Cuantos) + TEXT("[");
		for (int32 I = 0; I < Cuantos; ++I)
		{
			T += FString::Printf(TEXT("ES%010d[55["), Desde + I);
		}
		return T;
	}

	// A chart's document with one value on market 55. It has no blanks or line breaks between the
	// tags, as the tests compare the saved text character by character.
	FString Ventana(const FString& ISIN, const TCHAR* Nombre)
	{
		return FString::Printf(
		    TEXT("<Ventana><Nombre>%s</Nombre><Valores><Codigo>%s</Codigo><Plaza>55</Plaza></Valores></Ventana>"), Nombre, *ISIN);
	}

	class FMalla : public FEscritorioPrueba
	{
	protected:
		void SetUp() override
		{
			// The base goes first, because the game instance used in the next line belongs to the
			// desktop it sets up.
			FEscritorioPrueba::SetUp();
			Juego->UrlServidor = TEXT("http://datos.prueba");
		}

		// Opens a grid through the desktop's own button and takes it from the window opened last.
		// The function returns a value, so it can only use EXPECT: with no grid the test goes on
		// with null. The requests of the opening are forgotten, and the tests count from 0.
		UUserWidMalla* Abre()
		{
			Hud->ButMalla();
			UUserWidgetVetana* V = Hud->VentanasAbiertas.IsEmpty() ? nullptr : Hud->VentanasAbiertas.Last().Get();
			UUserWidMalla* M = V ? V->WindMalla.Get() : nullptr;
			EXPECT_NE(M, nullptr);
			Transporte->Reset();
			return M;
		}

		// Hands answered requests to their callbacks. The tick is of 0 seconds, so a reply can be
		// delivered without moving the clock that starts the charts.
		static void Entrega() { FHttpModule::Get().Tick(0.f); }

		// The box that holds the grid's controls, disabled while charts are still waiting for
		// their start.
		bool Habilitada(UUserWidMalla* M) const { return M->GetWidgetFromName(TEXT("VerticalBoxPrin"))->GetIsEnabled(); }

		// The list request of the grid answered.
		void RespondeLista(int32 Codigo, const FString& Cuerpo)
		{
			ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=Malla"), Codigo, Cuerpo));
			Entrega();
		}

		// Column and row of each child in the order of the panel, not sorted by place. A child in
		// no grid slot gives (-1, -1), which no layout expects.
		static TArray<FIntPoint> Celdas(UUserWidMalla* M)
		{
			TArray<FIntPoint> C;
			for (int32 K = 0; K < M->GridMalla->GetChildrenCount(); ++K)
			{
				const UGridSlot* S = Cast<UGridSlot>(M->GridMalla->GetChildAt(K)->Slot);
				C.Add(S ? FIntPoint(S->GetColumn(), S->GetRow()) : FIntPoint(-1, -1));
			}
			return C;
		}

		// Each started chart given its quote; the charts' quote requests answered as they come.
		void RespondeCotizaciones()
		{
			// The search starts over after each answer, since an answered request is no longer
			// pending; the loop ends when none is left.
			for (int32 I; (I = Transporte->FindPendingByUrlPart(TEXT("Tipo=U&"))) != INDEX_NONE;)
			{
				const FHttpTestRequest& R = (*Transporte)[I];
				// Skips the five characters of "ISIN=" and takes the twelve that follow, so the
				// quote sent back is for the value that was asked.
				const FString ISIN = R.Url.Mid(R.Url.Find(TEXT("ISIN=")) + 5, 12);
				ASSERT_TRUE(Transporte->Respond(I, 200, Cotizacion(ISIN, TEXT("55"))));
			}
			Entrega();
		}
	};
}

TEST_F(FMalla, EachLayoutPlacesItsChartsByItsTable)
{
	UUserWidMalla* M = Abre();
	for (int32 I = 0; I < 5; ++I)
	{
		M->AnadirGrafico(PruebaShell::Valor(*FString::Printf(TEXT("ES%010d"), I), TEXT("V")), FString());
	}
	// Columnas and Filas list one entry more than the layout uses. That last 0 checks that a
	// column or row left over from the layout before takes no room.
	struct FCaso
	{
		int32 Tipo;
		TArray<FIntPoint> Celdas;
		TArray<float> Columnas;
		TArray<float> Filas;
	};
	for (const FCaso& C : {FCaso{0, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}, {1, 1, 1, 0}, {1, 1, 0}},
	         FCaso{1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}, {1, 0}, {1, 1, 1, 1, 1, 0}},
	         FCaso{2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {1, 1, 1, 1, 1, 0}, {1, 0}}})
	{
		// Five charts in layout 0 run across three columns, so the fourth, index 3, wraps to
		// column 0 of row 1. Layout 1 stacks them in one column and layout 2 sets them in one row.
		M->PonTipoMalla(C.Tipo);
		EXPECT_EQ(Celdas(M), C.Celdas) << C.Tipo;
		for (int32 I = 0; I < C.Columnas.Num(); ++I)
		{
			// An index past the end of ColumnFill counts as 0, so the panel may either shorten its
			// list or keep the entry at 0.
			EXPECT_EQ(M->GridMalla->ColumnFill.IsValidIndex(I) ? M->GridMalla->ColumnFill[I] : 0.f, C.Columnas[I])
			    << C.Tipo << " column " << I;
		}
		for (int32 I = 0; I < C.Filas.Num(); ++I)
		{
			EXPECT_EQ(M->GridMalla->RowFill.IsValidIndex(I) ? M->GridMalla->RowFill[I] : 0.f, C.Filas[I]) << C.Tipo << " row " << I;
		}
	}
	// Removing the second of three in the column layout leaves the others in rows 0 and 1.
	M->ButCerrar();
	EXPECT_EQ(M->GridMalla->GetChildrenCount(), 0);
	for (int32 I = 0; I < 3; ++I)
	{
		M->AnadirGrafico(PruebaShell::Valor(*FString::Printf(TEXT("ES%010d"), I), TEXT("V")), FString());
	}
	M->PonTipoMalla(1);
	// Kept before the removal, because afterwards index 1 holds the chart that was third, as the
	// last check here shows.
	UUserWidGrafico* Segundo = M->Graficos[1];
	M->QuitarGrafico(Segundo, 0);
	EXPECT_EQ(Celdas(M), (TArray<FIntPoint>{{0, 0}, {0, 1}}));
	EXPECT_EQ(M->GridMalla->RowFill[2], 0.f) << "the row after the last takes no room";
	EXPECT_TRUE(Segundo->Cerrado);
	EXPECT_EQ(M->Graficos[1]->DatosValor.ISIN, TEXT("ES0000000002"));

	// The frame's layout button: 0, 1, 2 and round on desktop; on the phone never back to the square.
	UUserWidgetVetana* V = M->VentanaPadre;
	TArray<int32> Vistos;
	for (const bool bMovil : {false, true})
	{
		V->Movil = bMovil;
		// Both rounds start from layout 0. Five presses give 1, 2, 0, 1, 2 on the desktop and 1,
		// 2, 1, 2, 1 on the phone.
		M->PonTipoMalla(0);
		for (int32 I = 0; I < 5; ++I)
		{
			V->ButConfMalla();
			Vistos.Add(M->TipoMalla);
		}
	}
	EXPECT_EQ(Vistos, (TArray<int32>{1, 2, 0, 1, 2, 1, 2, 1, 2, 1}));
	// The caption belongs to layout 1, where the last press left the grid.
	EXPECT_EQ(Texto(TEXT("WidgetVetanaPC/TextConfiNombre")), TEXT("Vertical"));
}

TEST_F(FMalla, AListStartsItsChartsOneAtATimeAndPassesOverAFailedOne)
{
	UUserWidMalla* M = Abre();
	M->PideListaValores(TEXT("Suben"));
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_EQ((*Transporte)[0].Url, TEXT("http://datos.prueba/UsersFavoritosUnreal?Tipo=Malla&Merca=Suben"));
	EXPECT_EQ((*Transporte)[0].Verb, TEXT("GET"));
	RespondeLista(200, Lista(15));
	// Of the fifteen values numbered 0 to 14 those from 0 to 11 are kept, in the order of the
	// reply.
	ASSERT_EQ(M->Graficos.Num(), 12) << "the thirteenth and later are dropped";
	EXPECT_EQ(M->Graficos[11]->DatosValor.ISIN, TEXT("ES0000000011"));
	EXPECT_FALSE(Habilitada(M));
	EXPECT_EQ(Transporte->NumPending(), 0) << "no chart asks before its turn";

	// Each started chart loads alone; the fourth one's quote fails and the fifth starts all the same.
	TArray<double> Arranques;
	// A chart counts as loading while its state is 1 and it has requests in flight. Each
	// comparison adds 1 or 0.
	const auto Cargando = [M]
	{
		int32 N = 0;
		for (const UUserWidGrafico* G : M->Graficos)
		{
			N += G->EstadoMalla == 1 && G->PeticionesEnCurso > 0;
		}
		return N;
	};
	const auto Arrancados = [M]
	{
		int32 N = 0;
		for (const UUserWidGrafico* G : M->Graficos)
		{
			N += G->EstadoMalla != 0;
		}
		return N;
	};
	// At most 400 steps of 0.02 s, 8 seconds in all. Twelve starts at least 0.1 s apart need 1.1 s
	// or more; the cap only keeps a grid that has stopped from looping for ever.
	for (int32 Paso = 0; Paso < 400 && Arrancados() < 12; ++Paso)
	{
		const int32 Antes = Arrancados();
		FUIDriver::AdvanceTime(0.02);
		if (Arrancados() > Antes)
		{
			Arranques.Add(Hud->GetWorld()->GetTimeSeconds());
			// No step may start two charts, however late the turn came.
			ASSERT_EQ(Arrancados(), Antes + 1);
		}
		ASSERT_LE(Cargando(), 1);
		// Charts start in the order of the grid, so the one started last sits at the number of
		// started charts less one.
		UUserWidGrafico* Actual = Arrancados() ? M->Graficos[Arrancados() - 1].Get() : nullptr;
		if (Actual && Actual->EstadoMalla == 1 && Actual->PeticionesEnCurso > 0)
		{
			// Only the fourth chart gets a failed quote, and its state is not touched by the test.
			// The start of the fifth then shows that a failure frees the turn just as a finished
			// load does.
			if (Arrancados() == 4)
			{
				ASSERT_TRUE(Transporte->FailByUrlPart(Actual->DatosValor.ISIN));
				Entrega();
			}
			else
			{
				// The pane's data arrived.
				Actual->EstadoMalla = 2;
			}
		}
		if (Arrancados() < 12)
		{
			EXPECT_FALSE(Habilitada(M));
		}
	}
	ASSERT_EQ(Arranques.Num(), 12);
	for (int32 I = 1; I < Arranques.Num(); ++I)
	{
		// The small tolerance covers the rounding in a world time summed from steps of 0.02 s.
		EXPECT_GE(Arranques[I] - Arranques[I - 1], 0.1 - 1e-6) << I;
	}
	EXPECT_TRUE(Habilitada(M)) << "enabled with the last start";

	// A list of one value enables the box with its start; an empty one never disables it.
	M->PideListaValores(TEXT("Bajan"));
	EXPECT_TRUE(M->Graficos.IsEmpty());
	// The grid was already emptied by the choice, before this reply came. One value means its
	// start is both the first and the last, so the box is disabled only for that wait.
	RespondeLista(200, Lista(1));
	EXPECT_FALSE(Habilitada(M));
	FUIDriver::AdvanceTime(0.2);
	EXPECT_EQ(M->Graficos[0]->EstadoMalla, 1);
	EXPECT_TRUE(Habilitada(M));
	M->PideListaValores(TEXT("Cripto"));
	RespondeLista(200, TEXT("0["));
	EXPECT_TRUE(M->Graficos.IsEmpty());
	EXPECT_TRUE(Habilitada(M));
	// The same for the favourites.
	Juego->Favoritos = {PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN"))};
	// The favourites are known to the game instance, so the charts are added at once without a
	// list request; the box still waits for their start.
	M->CargaFavoritos();
	EXPECT_FALSE(Habilitada(M));
	FUIDriver::AdvanceTime(0.2);
	EXPECT_TRUE(Habilitada(M));
}

TEST_F(FMalla, OnlyTheLatestFillTakesAListReplyAndBadRepliesChangeNothing)
{
	UUserWidMalla* M = Abre();
	M->PideListaValores(TEXT("Suben"));
	M->PideListaValores(TEXT("Bajan"));
	// The earlier request is answered first and with a good list, so only its age can be the
	// reason to drop it. The later list starts at number 20 to be told apart from it.
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Merca=Suben"), 200, Lista(3)));
	Entrega();
	EXPECT_TRUE(M->Graficos.IsEmpty()) << "a reply for an earlier choice adds nothing";
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Merca=Bajan"), 200, Lista(2, 20)));
	Entrega();
	ASSERT_EQ(M->Graficos.Num(), 2);
	EXPECT_EQ(M->Graficos[0]->DatosValor.ISIN, TEXT("ES0000000020"));
	// The favourites chosen while a list is on its way win too.
	M->PideListaValores(TEXT("Volu"));
	Juego->Favoritos = {PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN"))};
	M->CargaFavoritos();
	// The list is still pending although the favourites have filled the grid. Its four values must
	// not be added to the single favourite.
	RespondeLista(200, Lista(4));
	ASSERT_EQ(M->Graficos.Num(), 1);
	EXPECT_EQ(M->Graficos[0]->DatosValor.ISIN, TEXT("ES0113900J37"));

	// A count is an upper limit: 5 with one whole record gives one chart, and a negative count or
	// none gives no charts. The 404 carries a good list of two, so it is the status that turns it
	// away.
	struct FCaso
	{
		const TCHAR* Nombre;
		int32 Codigo;
		const TCHAR* Cuerpo;
		int32 Graficos;
	};
	for (const FCaso& C :
	    {FCaso{TEXT("not found"), 404, TEXT("2[ES1[55[ES2[55["), 0}, FCaso{TEXT("a count above the records"), 200, TEXT("5[ES1[55["), 1},
	        FCaso{TEXT("a negative count"), 200, TEXT("-3[ES1[55["), 0}, FCaso{TEXT("no count"), 200, TEXT("basura"), 0},
	        FCaso{TEXT("an empty body"), 200, TEXT(""), 0}})
	{
		M->PideListaValores(TEXT("Ener"));
		RespondeLista(C.Codigo, C.Cuerpo);
		EXPECT_EQ(M->Graficos.Num(), C.Graficos) << FString(C.Nombre).ToUtf8();
		// The box is disabled only where a chart was added and waits for its start. A fill that
		// adds nothing must leave it usable, or the user could not choose again.
		EXPECT_EQ(Habilitada(M), C.Graficos == 0) << FString(C.Nombre).ToUtf8();
	}
	// No response: the notice, and nothing else.
	M->PideListaValores(TEXT("Reno"));
	// A request that gets no response at all is a case apart from a bad status or body.
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("Merca=Reno")));
	Entrega();
	EXPECT_TRUE(M->Graficos.IsEmpty());
	EXPECT_NE(FUIDriver::Find(TEXT("WidgetAviso")), nullptr) << "the connection notice";
}

TEST_F(FMalla, MenusOpenOnlyOverChartsExceptTheListMenu)
{
	UUserWidMalla* M = Abre();
	// Pairs each button, held as a pointer to a member function, with the anchor it should open,
	// so that one table serves both the empty grid and the grid with a chart.
	struct FCaso
	{
		void (UUserWidMalla::*Boton)();
		const TCHAR* Ancla;
	};
	const FCaso Casos[] = {{&UUserWidMalla::ButListaConfi, TEXT("MenuAnchorConfi")},
	    {&UUserWidMalla::ButListaIndi, TEXT("MenuAnchorIndica")}, {&UUserWidMalla::ButListaLineas, TEXT("MenuAnchorLineas")},
	    {&UUserWidMalla::ButListaTiempo, TEXT("MenuAnchorTiempo")}, {&UUserWidMalla::ButConfigurar, TEXT("MenuAnchorConfiGra")}};
	const auto Abierta = [M](const TCHAR* Nombre) { return Cast<UMenuAnchor>(M->GetWidgetFromName(Nombre))->IsOpen(); };
	for (const FCaso& C : Casos)
	{
		(M->*C.Boton)();
		EXPECT_FALSE(Abierta(C.Ancla)) << FString(C.Ancla).ToUtf8();
	}
	// On an empty grid the call must leave nothing behind: no open menu, no dialog and no grid
	// registered with the game instance.
	M->AbreDialogoIndicador(3);
	EXPECT_FALSE(Abierta(TEXT("MenuIndi")));
	EXPECT_EQ(M->IndicadorDialogo, nullptr);
	EXPECT_FALSE(Juego->MallaMenu.IsValid());
	// The list menu opens on an empty grid and acts on it; a list menu with no grid does nothing.
	M->ButListaPredef();
	ASSERT_TRUE(Abierta(TEXT("MenuMallaPre")));
	UUserWidMenuMalla* Menu = Cast<UUserWidMenuMalla>(Cast<UMenuAnchor>(M->GetWidgetFromName(TEXT("MenuMallaPre")))->GetMenuWidget());
	ASSERT_NE(Menu, nullptr);
	// The menu gets its grid when it opens and sends the choice to it.
	EXPECT_EQ(Menu->Malla.Get(), M);
	FUIDriver::AdvanceTime(0.05);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("malla-menu-listas.png")));
	// A choice closes the menu and asks for one list. It is the first request since the grid was
	// opened, hence the count of 1.
	Menu->ButtonVolumen();
	EXPECT_FALSE(Abierta(TEXT("MenuMallaPre")));
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_TRUE((*Transporte)[0].Url.EndsWith(TEXT("Tipo=Malla&Merca=Volu")));
	// Created on its own, this menu belongs to no grid. Both the choice that would ask for a list
	// and the one that would load the favourites must do nothing, so the count stays at 1.
	UUserWidMenuMalla* Suelto = CreateWidget<UUserWidMenuMalla>(Hud->GetWorld(), UUserWidMenuMalla::StaticClass());
	Suelto->ButtonSuben();
	Suelto->ButtonFavoritos();
	EXPECT_EQ(Transporte->Num(), 1);

	// With a chart each opens, registering the grid for its menu.
	M->AnadirGrafico(PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN")), FString());
	for (const FCaso& C : Casos)
	{
		(M->*C.Boton)();
		EXPECT_TRUE(Abierta(C.Ancla)) << FString(C.Ancla).ToUtf8();
		// Closed again so that the next anchor is judged with no other menu open.
		Cast<UMenuAnchor>(M->GetWidgetFromName(C.Ancla))->Close();
	}
	M->AbreDialogoIndicador(3);
	EXPECT_TRUE(Abierta(TEXT("MenuIndi")));
	ASSERT_NE(M->IndicadorDialogo, nullptr);
	EXPECT_EQ(M->IndicadorDialogo->Nuevo, 1);
}

TEST_F(FMalla, CaptionsAndPeriodButtonsFollowTheFirstChart)
{
	UUserWidMalla* M = Abre();
	for (const TCHAR* ISIN : {TEXT("ES0113900J37"), TEXT("ES0113860A34")})
	{
		M->AnadirGrafico(PruebaShell::Valor(ISIN, TEXT("V")), FString());
	}
	// The pause is longer than the 0.1 s between starts, so the first chart has asked for its
	// quote by now. Setting its state to 2 afterwards lets the second have its turn.
	FUIDriver::AdvanceTime(0.15);
	RespondeCotizaciones();
	M->Graficos[0]->EstadoMalla = 2;
	FUIDriver::AdvanceTime(0.15);
	RespondeCotizaciones();
	for (UUserWidGrafico* G : M->Graficos)
	{
		// Both the canvas and its record are needed below, where the record is changed through a
		// reference.
		ASSERT_TRUE(G->GrafCanvas && G->GrafCanvas->Motor.Datos) << "the chart has its record";
	}
	// A reference into the first chart: the values set in the loop are those PonTextoTiempo reads.
	// The second chart is left alone and has no say in the caption.
	FDatosGrafico& D = *M->Graficos[0]->GrafCanvas->Motor.Datos;
	// With Historico 0 the caption comes from the interval, 60 giving 1H and 240 giving 4H, and
	// one without its own text, such as 7, gives M. With Historico 1 it comes from the period: 2
	// gives S and 3 gives M.
	struct FCaso
	{
		int32 Historico;
		int32 Periodo;
		int32 Intervalo;
		const TCHAR* Texto;
	};
	for (const FCaso& C : {FCaso{0, 1, 60, TEXT("1H")}, FCaso{1, 2, 1, TEXT("S")}, FCaso{0, 1, 240, TEXT("4H")}, FCaso{1, 3, 1, TEXT("M")},
	         FCaso{0, 1, 7, TEXT("M")}})
	{
		D.Historico = C.Historico;
		D.Periodo = C.Periodo;
		D.Intervalo = C.Intervalo;
		M->PonTextoTiempo();
		EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(M, TEXT("TextBlockTiempo"))->GetText().ToString(), C.Texto) << C.Intervalo;
	}
	// On desktop a period button reaches every chart at once.
	M->OnBut5A();
	for (UUserWidGrafico* G : M->Graficos)
	{
		EXPECT_EQ(G->PeriodoHistorico, 60);
	}
	M->PonerTipoLinea(4);
	// Loading the same path again gives the same object, so the icon can be checked by comparing
	// pointers.
	EXPECT_EQ(Cast<UImage>(M->GetWidgetFromName(TEXT("ImageLineasBut")))->GetBrush().GetResourceObject(),
	    static_cast<UObject*>(LoadObject<UTexture2D>(nullptr, TEXT("/Game/Geometry/Meshes/Icons/ToolsGraArea.ToolsGraArea"))));
	// The theme and the text size reach the grid's own texts and every chart.
	M->ButDark();
	// The button names the look it would switch to, so it reads "Light" once the dark theme is on.
	// The text size button does the same with "Small".
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(M, TEXT("TextDark"))->GetText().ToString(), TEXT("Light"));
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(M, TEXT("TextBlock5A"))->GetColorAndOpacity().GetSpecifiedColor(), FLinearColor(1, 1, 1, 1));
	M->ButLarge();
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(M, TEXT("TextButLarge"))->GetText().ToString(), TEXT("Small"));
	for (UUserWidGrafico* G : M->Graficos)
	{
		EXPECT_EQ(G->TamanoTexto, 1);
	}
}

TEST_F(FMalla, OnThePhoneARangeGoesChartByChartAfterThePreviousHasItsHistory)
{
	// Set before the grid is opened, so that the window and the grid are made for the phone.
	Juego->Mobile = true;
	UUserWidMalla* M = Abre();
	ASSERT_EQ(M->GridMalla, Cast<UGridPanel>(M->GetWidgetFromName(TEXT("GridMalla"))));
	for (const TCHAR* ISIN : {TEXT("ES0113900J37"), TEXT("ES0113860A34"), TEXT("ES0144580Y14")})
	{
		M->AnadirGrafico(PruebaShell::Valor(ISIN, TEXT("V")), TEXT("<Ventana></Ventana>"));
		EXPECT_TRUE(M->Graficos.Last()->DocumentoPendiente.IsEmpty()) << "the phone drops a chart's document";
	}
	// One chart per round: time for its start, its quote, then state 2 by hand to free the turn
	// for the next.
	for (int32 I = 0; I < 3; ++I)
	{
		FUIDriver::AdvanceTime(0.15);
		RespondeCotizaciones();
		M->Graficos[I]->EstadoMalla = 2;
	}
	for (UUserWidGrafico* G : M->Graficos)
	{
		ASSERT_TRUE(G->GrafCanvas && G->GrafCanvas->Motor.Datos);
		// Both are put back so that a range reaching a chart shows as 60 in place of 1, and no
		// chart seems to have its history already.
		G->GrafCanvas->Motor.Datos->HistoricoCargado = 0;
		G->PeriodoHistorico = 1;
	}
	Transporte->Reset();
	M->OnBut5A();
	FUIDriver::AdvanceTime(0.1);
	EXPECT_EQ(M->Graficos[0]->PeriodoHistorico, 60) << "the first at once";
	EXPECT_FALSE(Habilitada(M));
	// Half a second is several times the step that suffices elsewhere in this test, so the second
	// chart is held back by the missing history and not by the clock.
	FUIDriver::AdvanceTime(0.5);
	EXPECT_EQ(M->Graficos[1]->PeriodoHistorico, 1) << "the second waits for the first's history";
	// Set by hand in place of an arrived history; it releases the next chart and no more, so the
	// third keeps its 1.
	M->Graficos[0]->GrafCanvas->Motor.Datos->HistoricoCargado = 1;
	FUIDriver::AdvanceTime(0.1);
	EXPECT_EQ(M->Graficos[1]->PeriodoHistorico, 60);
	EXPECT_EQ(M->Graficos[2]->PeriodoHistorico, 1);
	M->Graficos[1]->GrafCanvas->Motor.Datos->HistoricoCargado = 1;
	// Long enough for two steps: one gives the third chart its range, the next finds no chart
	// left, sets PasoHistorico to -1 and enables the box. The third's own history is not waited
	// for.
	FUIDriver::AdvanceTime(0.2);
	EXPECT_EQ(M->Graficos[2]->PeriodoHistorico, 60);
	EXPECT_EQ(M->PasoHistorico, -1);
	EXPECT_TRUE(Habilitada(M)) << "enabled once the step passed the last chart";
}

TEST_F(FMalla, TheDocumentIsWrittenAndReadBackChartByChart)
{
	UUserWidMalla* M = Abre();
	// An empty grid still writes its three switches, with the menus shown, the positions off and
	// layout 0.
	EXPECT_EQ(
	    M->GuardarXml(), TEXT("<Malla><MallaVerMenus>1</MallaVerMenus><MallaVerPosis>0</MallaVerPosis><TipoMalla>0</TipoMalla></Malla>"));
	// Menus hidden, positions on, the row layout, two charts not started yet (their documents kept).
	const FString A = Ventana(TEXT("ES0113900J37"), TEXT("A"));
	const FString B = Ventana(TEXT("ES0113860A34"), TEXT("B"));
	// No time passes in this test, so these charts are not started and the grid writes back the
	// text each was given.
	M->AnadirGrafico(PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("A")), A);
	M->AnadirGrafico(PruebaShell::Valor(TEXT("ES0113860A34"), TEXT("B")), B);
	M->OcultaMenus();
	M->ButPosi();
	M->PonTipoMalla(2);
	// The switches and the layout come first, then the charts in grid order, each with its own
	// document unchanged.
	EXPECT_EQ(M->GuardarXml(),
	    TEXT("<Malla><MallaVerMenus>0</MallaVerMenus><MallaVerPosis>1</MallaVerPosis><TipoMalla>2</TipoMalla>") + A + B + TEXT("</Malla>"));

	// A missing MallaVerMenus reads as 0 and a missing MallaVerPosis as -1. Layout 9 falls back to
	// 0, and so does a menu switch that is no number. The root is also accepted in lower case, and
	// a chart without values is passed over while the next one is kept.
	struct FCaso
	{
		const TCHAR* Nombre;
		FString Texto;
		TArray<FString> Valores;
		TArray<FString> Documentos;
		int32 Tipo;
		int32 Menus;
		int32 Posis;
	};
	const FString C = Ventana(TEXT("ES0144580Y14"), TEXT("C"));
	const FString SinValores = TEXT("<Ventana><Nombre>X</Nombre></Ventana>");
	// One chart more than the grid holds. Its case lists no values, since only the number of
	// charts is checked for it.
	FString Trece = TEXT("<Malla>");
	for (int32 I = 0; I < 13; ++I)
	{
		Trece += Ventana(FString::Printf(TEXT("ES%010d"), I), TEXT("N"));
	}
	Trece += TEXT("</Malla>");
	const FCaso Casos[] = {
	    {TEXT("three charts"),
	        TEXT("<Malla><MallaVerMenus>1</MallaVerMenus><MallaVerPosis>0</MallaVerPosis><TipoMalla>1</TipoMalla>") + A + B + C +
	            TEXT("</Malla>"),
	        {TEXT("ES0113900J37"), TEXT("ES0113860A34"), TEXT("ES0144580Y14")}, {A, B, C}, 1, 1, 0},
	    {TEXT("missing switches"), TEXT("<Malla>") + A + TEXT("</Malla>"), {TEXT("ES0113900J37")}, {A}, 0, 0, -1},
	    {TEXT("a chart without values"), TEXT("<malla>") + SinValores + B + TEXT("</malla>"), {TEXT("ES0113860A34")}, {B}, 0, 0, -1},
	    {TEXT("an unknown layout"), TEXT("<Malla><TipoMalla>9</TipoMalla><MallaVerMenus>x</MallaVerMenus></Malla>"), {}, {}, 0, 0, -1},
	    {TEXT("thirteen charts"), Trece, {}, {}, 0, 0, -1},
	};
	for (const FCaso& K : Casos)
	{
		// The charts of the case before are closed, so the counts below are those of this document
		// alone.
		M->ButCerrar();
		M->CargarXml(K.Texto);
		EXPECT_EQ(M->Cargando, 0);
		EXPECT_EQ(M->TipoMalla, K.Tipo) << FString(K.Nombre).ToUtf8();
		EXPECT_EQ(M->MallaVerMenus, K.Menus) << FString(K.Nombre).ToUtf8();
		EXPECT_EQ(M->MallaVerPosis, K.Posis) << FString(K.Nombre).ToUtf8();
		// Only a switch of exactly 1 shows the menus; the box must follow the value that was read.
		EXPECT_EQ(Vis(M, TEXT("BoxMenuPrin")), K.Menus == 1 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed)
		    << FString(K.Nombre).ToUtf8();
		if (K.Texto == Trece)
		{
			EXPECT_EQ(M->Graficos.Num(), 12) << "the thirteenth is dropped";
			continue;
		}
		ASSERT_EQ(M->Graficos.Num(), K.Valores.Num()) << FString(K.Nombre).ToUtf8();
		for (int32 I = 0; I < K.Valores.Num(); ++I)
		{
			EXPECT_EQ(M->Graficos[I]->DatosValor.ISIN, K.Valores[I]) << FString(K.Nombre).ToUtf8();
			EXPECT_EQ(M->Graficos[I]->DatosValor.Plaza, TEXT("55")) << FString(K.Nombre).ToUtf8();
			EXPECT_EQ(M->Graficos[I]->DocumentoPendiente, K.Documentos[I]) << FString(K.Nombre).ToUtf8() << " chart " << I;
		}
	}
	// A missing switch is written back as it was read.
	M->ButCerrar();
	M->CargarXml(TEXT("<Malla></Malla>"));
	EXPECT_TRUE(M->GuardarXml().StartsWith(
	    TEXT("<Malla><MallaVerMenus>0</MallaVerMenus><MallaVerPosis>-1</MallaVerPosis><TipoMalla>0</TipoMalla>")));
	// Text that is not XML changes nothing.
	M->AnadirGrafico(PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("A")), FString());
	// The grid holds one chart and its switches at this point. Comparing the whole saved text
	// shows that a broken document neither removes the chart nor resets a switch.
	const FString Antes = M->GuardarXml();
	for (const TCHAR* Roto : {TEXT("no es xml"), TEXT("<Malla><Ventana>"), TEXT("")})
	{
		M->CargarXml(Roto);
		EXPECT_EQ(M->Cargando, 0);
		EXPECT_EQ(M->GuardarXml(), Antes) << FString(Roto).ToUtf8();
	}
}

TEST_F(FMalla, AMinimisedGridKeepsItsDocumentUntilRestored)
{
	UUserWidMalla* M = Abre();
	UUserWidgetVetana* V = M->VentanaPadre;
	ASSERT_NE(V, nullptr);
	V->ButMinimize();
	// Confirms the minimised state first, since on an open window the document would be loaded at
	// once.
	ASSERT_EQ(V->Geometria.IsMaxiMini, 2);
	const FString Documento = TEXT("<Malla><MallaVerMenus>1</MallaVerMenus><MallaVerPosis>0</MallaVerPosis><TipoMalla>1</TipoMalla>") +
	                          Ventana(TEXT("ES0113900J37"), TEXT("A")) + TEXT("</Malla>");
	M->CargarXml(Documento);
	EXPECT_TRUE(M->Graficos.IsEmpty());
	EXPECT_EQ(M->Cargando, 1) << "the charts wait for the restore";
	// While Cargando is 1 the grid has no charts to write, so it returns the text it keeps. Saving
	// at this moment would otherwise lose the chart.
	EXPECT_EQ(M->GuardarXml(), Documento) << "saved as it was given";
	// The restore loads the kept document and then empties it, which ends the wait.
	V->Restaurar();
	EXPECT_EQ(M->Cargando, 0);
	EXPECT_TRUE(M->XmlGuardado.IsEmpty());
	ASSERT_EQ(M->Graficos.Num(), 1);
	EXPECT_EQ(M->TipoMalla, 1);
	// The layout is changed from the document's 1 to 2, because with the same value the kept text
	// and a newly written one could not be told apart.
	M->PonTipoMalla(2);
	EXPECT_NE(M->GuardarXml().Find(TEXT("<TipoMalla>2</TipoMalla>")), INDEX_NONE) << "no longer the kept text";
}
