/*
 * Exercises the HUD's window openers on a test desktop, from the first open to reuse, restore from
 * a saved set, and close. The tests act through the HUD or through simulated clicks, then read the
 * frames in VentanasAbiertas, the viewport's widget order, the recorded call texts in Llamadas and
 * the requests held by the transport. The position of a frame in VentanasAbiertas follows the
 * order of opening, and many checks index by it. Login state has to be set before the account
 * windows are opened, since they otherwise bring up only the login.
 */
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "CoreUObject/UObjectArray.h"
#include "Portfolio/UserWidDialogoAlarma.h"
#include "Portfolio/UserWidDialogoBorrarModi.h"
#include "Portfolio/UserWidDialogoComprar.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidLogin.h"
#include "Shell/UserWidgetAviso.h"
#include "ShellTestSupport.h"
#include "Social/UserWidChatMensajes.h"
#include "Json/JsonObjectConverter.h"

#include <chrono>
#include <cstdlib>
#include <functional>

namespace
{
	using FAbrir = FEscritorioPrueba;
	using PruebaShell::Valor;

	FString Titulo(UUserWidget* Ventana)
	{
		UTextBlock* T = Ventana ? Cast<UTextBlock>(Ventana->GetWidgetFromName(TEXT("TextNombreCabecera"))) : nullptr;
		return T ? T->GetText().ToString() : FString(TEXT("<none>"));
	}

	// The frame drawn above every other one.
	UUserWidgetVetana* Delante()
	{
		UUserWidgetVetana* Ultima = nullptr;
		for (UUserWidget* W : FSlateApplication::Get().GetViewportWidgets())
		{
			if (UUserWidgetVetana* V = Cast<UUserWidgetVetana>(W))
			{
				// The viewport list runs from the bottom to the top, so the last match is the
				// front frame. Menus, dialogs and other widgets fail the cast and are skipped.
				Ultima = V;
			}
		}
		return Ultima;
	}

	// Lets the engine reclaim what nothing holds, then counts what is left.
	int32 ObjetosVivos()
	{
		// The frame runs first, so that whatever the tick releases is already unreferenced when
		// the collection starts.
		FUIDriver::AdvanceTime(1.f / 60.f);
		CollectGarbage();
		return FUObjectArray::Get().GetObjectCount();
	}

	// One opener for a value, with the kind it opens.
	struct FApertura
	{
		const char* Nombre;
		// The value the opened frame must carry in its own Tipo.
		int32 Tipo;
		// True when opening for a second value gives a second window; false when the kind keeps
		// one window whatever value is passed.
		bool PorValor;
		// Takes the HUD, the value and the window index argument. The tests pass -1 or -2 as the
		// index, and in both cases an open window that matches is reused.
		std::function<void(AHUDZendavo*, const FDatosGrafico*, int32)> Abre;
	};

	// Adapts openers with different parameters to one signature, so that one loop can run them
	// all. Kinds that are not per value drop the value argument. The user page takes the value's
	// name as its user name, so SANTANDER and SABADELL give two pages although the number 7 is the
	// same.
	TArray<FApertura> Aperturas()
	{
		return {
		    {"chart", 1, true, [](AHUDZendavo* H, const FDatosGrafico* V, int32 I) { H->AbrirGrafico(nullptr, V, I, 0); }},
		    {"forum", 0, true, [](AHUDZendavo* H, const FDatosGrafico* V, int32 I) { H->AbrirForo(nullptr, V, I); }},
		    {"trades", 2, true, [](AHUDZendavo* H, const FDatosGrafico* V, int32 I) { H->AbrirTicks(nullptr, V, I, 0); }},
		    {"information", 7, true, [](AHUDZendavo* H, const FDatosGrafico* V, int32 I) { H->AbrirInformacion(nullptr, V, I); }},
		    {"news", 8, true, [](AHUDZendavo* H, const FDatosGrafico* V, int32 I) { H->AbrirNoticias(nullptr, V, I); }},
		    {"technical", 13, true, [](AHUDZendavo* H, const FDatosGrafico* V, int32 I) { H->AbrirTecnico(nullptr, V, I); }},
		    {"alarms", 5, false, [](AHUDZendavo* H, const FDatosGrafico*, int32 I) { H->AbrirAlarmas(I); }},
		    {"portfolios", 4, false, [](AHUDZendavo* H, const FDatosGrafico*, int32 I) { H->AbrirCarteras(I); }},
		    {"market list", 3, false,
		        [](AHUDZendavo* H, const FDatosGrafico*, int32 I)
		        { H->AbrirMercado(TEXT("ES0SI0000005"), TEXT("55"), TEXT("IBEX 35"), I); }},
		    {"grid", 12, false, [](AHUDZendavo* H, const FDatosGrafico*, int32 I) { H->AbrirMalla(I, TEXT("Malla"), 0); }},
		    {"user page", 6, true,
		        [](AHUDZendavo* H, const FDatosGrafico* V, int32 I) { H->AbrirUsuario(I, V ? V->Nombre : FString(), 7, 0); }},
		};
	}
}

// Runs two rounds over the openers. The first only warms up classes and styles and sets the object
// count to compare with; the second checks each kind from open to close and demands the same count
// afterwards.
TEST_F(FAbrir, EachKindOpensOnceFrontsItsWindowAndClosesWithoutLeavingObjects)
{
	Juego->Logeado = 1;
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	const FDatosGrafico Sabadell = Valor(TEXT("ES0113860A34"), TEXT("SABADELL"));
	// Classes and styles load once; count from after a first round.
	for (const FApertura& A : Aperturas())
	{
		A.Abre(Hud, &Santander, -1);
	}
	// Walks a copy of the list, because ButCerrar takes the frame out of VentanasAbiertas and
	// would change the array under the loop.
	for (const TObjectPtr<UUserWidgetVetana>& V : TArray<TObjectPtr<UUserWidgetVetana>>(Hud->VentanasAbiertas))
	{
		V->ButCerrar();
	}
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 0);
	const int32 Base = ObjetosVivos();

	for (const FApertura& A : Aperturas())
	{
		SCOPED_TRACE(A.Nombre);
		A.Abre(Hud, &Santander, -1);
		// Stops the test here on a wrong count, since the next line reads element 0.
		ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
		UUserWidgetVetana* Primera = Hud->VentanasAbiertas[0].Get();
		EXPECT_EQ(Primera->Tipo, A.Tipo);
		ASSERT_NE(Primera->ContenidoActual(), nullptr);
		EXPECT_EQ(Primera->CajaContenido->GetContent(), Primera->ContenidoActual());
		// A window of another value, or the list's own second open, goes beside it.
		A.Abre(Hud, &Sabadell, -1);
		// For the chart, SANTANDER and then SABADELL make 2 windows; for the alarms the second
		// open finds the first window and the count stays 1.
		const int32 Esperadas = A.PorValor ? 2 : 1;
		ASSERT_EQ(Hud->VentanasAbiertas.Num(), Esperadas);
		// Holds for both sorts of kind: with one window, the last element is the first window
		// itself.
		EXPECT_EQ(Delante(), Hud->VentanasAbiertas.Last().Get());
		// The same value again fronts the first window...
		A.Abre(Hud, &Santander, -1);
		EXPECT_EQ(Hud->VentanasAbiertas.Num(), Esperadas);
		EXPECT_EQ(Delante(), Primera);
		// ...also when it is minimised, and with -2 (which only reloads an open portfolio window).
		Primera->Minimizar();
		A.Abre(Hud, &Santander, A.Tipo == 4 ? -1 : -2);
		// IsMaxiMini is 0 for a normal frame and 2 for a minimised one, so 0 shows that the open
		// undid the Minimizar above.
		EXPECT_EQ(Primera->Geometria.IsMaxiMini, 0);
		EXPECT_TRUE(Primera->Llamadas.Contains(TEXT("Restaurar")));
		EXPECT_EQ(Primera->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
		EXPECT_EQ(Hud->VentanasAbiertas.Num(), Esperadas);
		for (const TObjectPtr<UUserWidgetVetana>& V : TArray<TObjectPtr<UUserWidgetVetana>>(Hud->VentanasAbiertas))
		{
			V->ButCerrar();
		}
		EXPECT_EQ(Hud->VentanasAbiertas.Num(), 0);
		// The comparison is exact, so a single object kept alive by a closed window fails it, and
		// the trace above names the opener.
		EXPECT_EQ(ObjetosVivos(), Base) << "a closed window left objects behind";
	}
}

// Opens one window per case in a fixed order and compares its size, position and title with the
// table. The checks after the loop pick windows by their place in that table.
TEST_F(FAbrir, NewWindowsTakeTheirKindsGeometryTitleAndAppearance)
{
	// Room for the largest default window.
	FSlateApplication::Get().SetViewportSize(FIntPoint(1920, 1080));
	Juego->Logeado = 1;
	// The page opened for this same name is expected at 600 by 800, the one for luis at 550 by
	// 500.
	Juego->Personaje.NombreUser = TEXT("ana");
	// Set before any window opens, because the trades window reads its appearance from here when
	// it is made. The chart's own settings stay untouched, which lets the end of the test tell the
	// two apart.
	Juego->VenTicksIns.Fondo = 1;
	Juego->VenTicksIns.Fuente = 1;
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	struct FCaso
	{
		std::function<void()> Abre;
		FVector2D Tamano;
		FVector2D Posicion;
		const TCHAR* Titulo;
	};
	// Keep the order when adding a case: later checks rely on index 2 being the trades, 3 the
	// market list, 8 the grid, 9 the information and 10 the news. New cases belong at the end.
	const FCaso Casos[] = {
	    {[&] { Hud->AbrirGrafico(nullptr, &Santander, -1, 0); }, {1100, 800}, {-650, -450}, TEXT("SANTANDER")},
	    {[&] { Hud->AbrirForo(nullptr, &Santander, -1); }, {450, 700}, {-220, -400}, TEXT("SANTANDER")},
	    {[&] { Hud->AbrirTicks(nullptr, &Santander, -1, 0); }, {470, 500}, {-250, -250}, TEXT("SANTANDER")},
	    {[&] { Hud->AbrirMercado(TEXT("Favoritos"), FString(), FString(), -1); }, {400, 550}, {-200, -250}, TEXT("Favoritos")},
	    {[&] { Hud->AbrirCarteras(-1); }, {600, 500}, {-300, -300}, TEXT("Carteras")},
	    {[&] { Hud->AbrirAlarmas(-1); }, {600, 500}, {-300, -300}, TEXT("Alarmas")},
	    {[&] { Hud->AbrirUsuario(-1, TEXT("ana"), 1, 0); }, {600, 800}, {-300, -500}, TEXT("ana")},
	    {[&] { Hud->AbrirUsuario(-1, TEXT("luis"), 2, 0); }, {550, 500}, {-270, -350}, TEXT("luis")},
	    {[&] { Hud->AbrirMalla(-1, TEXT("Malla"), 1); }, {550, 500}, {-270, -350}, TEXT("Malla")},
	    {[&] { Hud->AbrirInformacion(nullptr, &Santander, -1); }, {400, 500}, {-200, -250}, TEXT("SANTANDER")},
	    {[&] { Hud->AbrirNoticias(nullptr, nullptr, -1); }, {400, 800}, {-200, -500}, TEXT("Noticias")},
	    {[&] { Hud->AbrirTecnico(nullptr, &Santander, -1); }, {800, 730}, {-400, -400}, TEXT("SANTANDER")},
	    {[&] { Hud->AbrirFotos(nullptr); }, {750, 600}, {-400, -250}, TEXT("Foto")},
	};
	for (const FCaso& C : Casos)
	{
		const int32 Antes = Hud->VentanasAbiertas.Num();
		C.Abre();
		// Each case must add a window, so no case may match one that an earlier case left open.
		ASSERT_EQ(Hud->VentanasAbiertas.Num(), Antes + 1) << FString(C.Titulo).ToUtf8();
		UUserWidgetVetana* V = Hud->VentanasAbiertas.Last().Get();
		EXPECT_EQ(V->DameTamano(), C.Tamano) << FString(C.Titulo).ToUtf8();
		EXPECT_EQ(V->DamePosicion(), C.Posicion) << FString(C.Titulo).ToUtf8();
		EXPECT_EQ(Titulo(V), C.Titulo);
		EXPECT_EQ(Titulo(V->VentanaMini.Get()), C.Titulo) << "the tile takes the title";
	}
	// The trades window took its dark, one-size-up appearance; the chart its own light one.
	UUserWidgetVetana* Ticks = Hud->VentanasAbiertas[2].Get();
	EXPECT_EQ(Ticks->FormatoDark, 1);
	EXPECT_EQ(Ticks->FormatoLarge, 1);
	EXPECT_EQ(Hud->VentanasAbiertas[0]->FormatoDark, 0);
	// The contents got their requests.
	EXPECT_NE(Transporte->FindByUrlPart(TEXT("/ForoUnreal?Tipo=0&ISIN=ES0113900J37&Plaza=55&IdMen=0&IdUser=0")), INDEX_NONE);
	// The grid was opened with 1 as its last argument, which must lead to the request for the list
	// named Suben.
	EXPECT_TRUE(Hud->VentanasAbiertas[8]->WindMalla->Llamadas.Contains(TEXT("PideListaValores Suben")));
	// The news were opened with a null value, so the request falls back to Todas on market 55.
	EXPECT_TRUE(Hud->VentanasAbiertas[10]->WindNoticias->Llamadas.Contains(TEXT("PideNoticiasValor Todas 55")));
	EXPECT_EQ(Hud->VentanasAbiertas[9]->WindInfo->Oscuro, 0) << "opened for a value, the information turns light";
	// The market list's favourites button retitles the one list window.
	Hud->AbrirMercado(TEXT("ES0SI0000005"), TEXT("55"), TEXT("IBEX 35"), -1);
	EXPECT_EQ(Titulo(Hud->VentanasAbiertas[3].Get()), TEXT("IBEX 35"));
	EXPECT_EQ(Hud->VentanasAbiertas[3]->Valor.ISIN, TEXT("ES0SI0000005"));
}

// Follows one frame through changes of content: forum opener, chart opener and technical opener
// must all find frame 0 and never add a second one.
TEST_F(FAbrir, AChartWindowShowingItsForumIsSwitchedBackAndFound)
{
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	const int32 I = Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	ASSERT_EQ(I, 0);
	UUserWidgetVetana* V = Hud->VentanasAbiertas[0].Get();
	// The same ISIN on another market shares the window.
	const FDatosGrafico Otro = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("MC"));
	EXPECT_EQ(Hud->AbrirGrafico(nullptr, &Otro, -1, 0), 0);
	// Shown as its forum tab, the frame is found by the forum opener and switched back by the chart's.
	UUserWidChat* Foro = Cast<UUserWidChat>(CreateWidget<UUserWidget>(Hud->GetWorld(), Hud->ClaseChat.Get()));
	ASSERT_NE(Foro, nullptr);
	// The tab is put together by hand. The content's ISIN, the frame's pointer to it and Tipo all
	// have to agree for the frame to pass as a forum window.
	Foro->ISIN = Santander.ISIN;
	V->WindChat = Foro;
	V->Tipo = 0;
	V->PonContenido(Foro);
	EXPECT_EQ(Hud->AbrirForo(nullptr, &Santander, -1), 0);
	EXPECT_EQ(V->Tipo, 0);
	// Tipo is 0 at this point, but the frame still holds its chart pane in WindGrafico, and the
	// opener must reuse that pane.
	EXPECT_EQ(Hud->AbrirGrafico(nullptr, &Santander, -1, 0), 0);
	EXPECT_EQ(V->Tipo, 1);
	EXPECT_EQ(V->CajaContenido->GetContent(), V->WindGrafico.Get());
	EXPECT_TRUE(V->Llamadas.Contains(TEXT("PonerCabecera")));
	// The technical opener switches a window of another kind without raising it.
	const int32 Llamadas = V->Llamadas.Num();
	UUserWidTecnico* Tecnico = Cast<UUserWidTecnico>(CreateWidget<UUserWidget>(Hud->GetWorld(), Hud->ClaseTecnico.Get()));
	Tecnico->Valor = Santander;
	V->WindTecnico = Tecnico;
	V->Minimizar();
	Hud->AbrirTecnico(nullptr, &Santander, -1);
	EXPECT_EQ(V->Tipo, 13);
	EXPECT_EQ(V->Geometria.IsMaxiMini, 2) << "switched, not brought to the front";
	EXPECT_GT(V->Llamadas.Num(), Llamadas);
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), 1);
	// Closing a chart window closes its pane.
	UUserWidGrafico* Pane = V->WindGrafico.Get();
	// The frame was left as a technical window, so it is marked as a chart again before the close
	// under test.
	V->Tipo = 1;
	V->ButCerrar();
	EXPECT_TRUE(Pane->Llamadas.Contains(TEXT("ButCerrar")));
	EXPECT_EQ(V->WindGrafico, nullptr);
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), 0);
}

// Opens the same value three times and changes only the last argument: 0 for trades, 1 for
// history, then 0 again. The window count stays 1, so the same content switches mode.
TEST_F(FAbrir, TradesSwitchBetweenHistoryAndTradesOnASecondOpen)
{
	Juego->Logeado = 1;
	FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	// The first request takes its day from here: 16 December 2026 becomes PideTicks 16/12/2026 0.
	Santander.FechaHora = FDateTime(2026, 12, 16, 11, 0, 0);
	Hud->AbrirTicks(nullptr, &Santander, -1, 0);
	UUserWidTicks* T = Hud->VentanasAbiertas[0]->WindTicks.Get();
	ASSERT_NE(T, nullptr);
	EXPECT_EQ(T->ModoHistorico, 0);
	EXPECT_TRUE(T->Llamadas.Contains(TEXT("PideTicks 16/12/2026 0")));
	Hud->AbrirTicks(nullptr, &Santander, -1, 1);
	EXPECT_EQ(T->ModoHistorico, 1);
	EXPECT_EQ(T->Llamadas.Last(), TEXT("ButHistorico"));
	T->EnVivo = 1;
	Hud->AbrirTicks(nullptr, &Santander, -1, 0);
	EXPECT_EQ(T->Llamadas.Last(), TEXT("ButTicksCambio"));
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), 1);
}

TEST_F(FAbrir, RestoresASavedSetEntryByEntry)
{
	Juego->Logeado = 1;
	FDatosVentanas Set;
	const int32 Tipos[] = {1, 0, 2, 3, 4, 5, 6, 7, 8, 12, 13, 0};
	const TCHAR* const ISINs[] = {TEXT("ES0113900J37"), TEXT("ES0113860A34"), TEXT("ES0113900J37"), TEXT("ES0SI0000005"), TEXT(""),
	    TEXT(""), TEXT(""), TEXT("ES0113900J37"), TEXT("Todas"), TEXT(""), TEXT("ES0113900J37"), TEXT("")};
	for (int32 I = 0; I < int32(std::size(Tipos)); ++I)
	{
		Set.Tipo.Add(Tipos[I]);
		Set.ISIN.Add(ISINs[I]);
		Set.Plaza.Add(TEXT("55"));
		Set.Nombre.Add(FString::Printf(TEXT("Guardada %d"), I));
		Set.ConfiXML.Add(I == 0 ? FString(TEXT("<Ventana/>")) : FString());
		Set.IsMaxiMini.Add(I == 2 ? 2 : 0);
		// Sizes and positions differ per entry, so that mixed-up entries show. Entry 3 gets 330 by
		// 230 at (-103, -53).
		Set.GuardoSizeVentana.Add(FVector2D(300 + 10 * I, 200 + 10 * I));
		Set.GuardoPosVentana.Add(FVector2D(-100 - I, -50 - I));
		Set.FormatoDark.Add(I == 1 ? 1 : 0);
		Set.FormatoLarge.Add(1);
	}
	// Taken from the array itself, so the stored count cannot disagree with the number of entries.
	Set.Ventanas = Set.Tipo.Num();
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Set, Juego->VentanasValor2D));
	Juego->SesionLista = false;
	Hud->RestauraVentanas();
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), Set.Ventanas);
	for (int32 I = 0; I < Set.Ventanas; ++I)
	{
		UUserWidgetVetana* V = Hud->VentanasAbiertas[I].Get();
		EXPECT_EQ(V->Tipo, Tipos[I]) << I;
		// The saved name titles the window, except where the opener titles it after the restore.
		const TCHAR* Propio = Tipos[I] == 3   ? TEXT("IBEX 35")
		                      : Tipos[I] == 4 ? TEXT("Carteras")
		                      : Tipos[I] == 5 ? TEXT("Alarmas")
		                      : Tipos[I] == 8 ? TEXT("Noticias")
		                                      : nullptr;
		// Entry 0 keeps Guardada 0, while entry 3 is a market list and shows IBEX 35.
		EXPECT_EQ(Titulo(V), Propio ? FString(Propio) : FString::Printf(TEXT("Guardada %d"), I));
		EXPECT_EQ(V->FormatoLarge, 1) << I;
	}
	EXPECT_EQ(Hud->VentanasAbiertas[0]->WindGrafico->ConfiguracionPendiente, TEXT("<Ventana/>")) << "applied once its data comes";
	EXPECT_EQ(Hud->VentanasAbiertas[0]->WindGrafico->DatosValor.NombreLargo, TEXT("Guardada 0"));
	EXPECT_EQ(Hud->VentanasAbiertas[1]->WindChat->ForoValor, 1);
	EXPECT_EQ(Hud->VentanasAbiertas[11]->WindChat->ForoValor, 0) << "no ISIN: the general forum";
	EXPECT_TRUE(Hud->VentanasAbiertas[11]->WindChat->Llamadas.Contains(TEXT("ButLista")));
	EXPECT_EQ(Hud->VentanasAbiertas[2]->Geometria.IsMaxiMini, 2) << "restored minimised";
	EXPECT_TRUE(Hud->VentanasAbiertas[3]->WindMercado->Llamadas.Contains(TEXT("ButIbex35")));
	// Restoring must load the alarms once, not once for the window and again for its saved state.
	EXPECT_EQ(Hud->VentanasAbiertas[5]->WindAlarmas->Cargas, 1);
	EXPECT_EQ(Hud->VentanasAbiertas[9]->WindMalla->NombreLista, TEXT("Guardada 9"));
	// A restored window takes its saved geometry and colours, not the kind's defaults.
	for (int32 I = 0; I < Set.Ventanas; ++I)
	{
		// Holds for entry 2 too: although it comes back minimised, it must report its saved 320 by
		// 220.
		EXPECT_EQ(Hud->VentanasAbiertas[I]->DameTamano(), Set.GuardoSizeVentana[I]) << I;
		EXPECT_EQ(Hud->VentanasAbiertas[I]->DamePosicion(), Set.GuardoPosVentana[I]) << I;
		EXPECT_EQ(Hud->VentanasAbiertas[I]->FormatoDark, Set.FormatoDark[I]) << I;
	}
	// Restoring again closes the set first.
	Juego->SesionLista = false;
	Hud->RestauraVentanas();
	// Still twelve; without the closing first there would be twenty-four.
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), Set.Ventanas);
}

// Runs six openers that need an account, each from a screen without a login window, and counts
// what appears in the viewport.
TEST_F(FAbrir, LoggedOutTheAccountWindowsAndDialogsOpenOnlyTheLogin)
{
	Juego->Logeado = 0;
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	const std::function<void()> Casos[] = {[&] { Hud->AbrirTicks(nullptr, &Santander, -1, 0); }, [&] { Hud->AbrirCarteras(-1); },
	    [&] { Hud->AbrirAlarmas(-1); }, [&] { Hud->AbrirUsuario(-1, TEXT("ana"), 1, 0); }, [&] { Hud->AbrirDialogoAlarma(&Santander); },
	    [&] { Hud->AbrirDialogoComprar(&Santander); }};
	for (const std::function<void()>& Abre : Casos)
	{
		const int32 EnPantalla = FSlateApplication::Get().GetViewportWidgets().Num();
		Abre();
		ASSERT_TRUE(Hud->VentanaLogin.IsValid());
		EXPECT_EQ(Hud->VentanasAbiertas.Num(), 0);
		EXPECT_EQ(FSlateApplication::Get().GetViewportWidgets().Num(), EnPantalla + 1) << "only the login window";
		// Taken down and forgotten after each case, so the next opener has to bring the login up
		// itself and the count starts again from a screen without it.
		Hud->VentanaLogin->RemoveFromParent();
		Hud->VentanaLogin.Reset();
	}
}

TEST_F(FAbrir, DialogsPrepareTheValueOrAskForAPortfolioFirst)
{
	Juego->Logeado = 1;
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	// Finds the first widget of that class on screen and gives null when there is none, which also
	// serves to prove that a dialog did not open.
	auto Dialogo = [](UClass* Clase) -> UUserWidget*
	{
		for (UUserWidget* W : FSlateApplication::Get().GetViewportWidgets())
		{
			if (W->IsA(Clase))
			{
				return W;
			}
		}
		return nullptr;
	};
	Hud->AbrirDialogoAlarma(&Santander);
	UUserWidDialogoAlarma* Alarma = Cast<UUserWidDialogoAlarma>(Dialogo(UUserWidDialogoAlarma::StaticClass()));
	ASSERT_NE(Alarma, nullptr);
	EXPECT_EQ(Alarma->ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(Alarma->Modificar, 0);
	// No portfolio: the create dialog and the notice.
	Hud->AbrirDialogoComprar(&Santander);
	// Without a portfolio the buy dialog must not appear at all, not even behind the create
	// dialog.
	EXPECT_EQ(Dialogo(UUserWidDialogoComprar::StaticClass()), nullptr);
	UUserWidDialogoBorrarModi* Crear = Cast<UUserWidDialogoBorrarModi>(Dialogo(UUserWidDialogoBorrarModi::StaticClass()));
	ASSERT_NE(Crear, nullptr);
	EXPECT_EQ(Crear->Modo, 3);
	ASSERT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(Juego->AvisoActual->Titulo, TEXT("No Tienes Carteras"));
	EXPECT_EQ(Juego->AvisoActual->Mensaje, TEXT("Tienes que crear una cartera para poder agregar valores."));
	// An empty portfolio record is enough: what decides between the two dialogs is whether the
	// list has an entry.
	Juego->Carteras.Add(MakeUnique<FDatosCartera>());
	Hud->AbrirDialogoComprar(&Santander);
	UUserWidDialogoComprar* Comprar = Cast<UUserWidDialogoComprar>(Dialogo(UUserWidDialogoComprar::StaticClass()));
	ASSERT_NE(Comprar, nullptr);
	EXPECT_EQ(Comprar->ISIN, Santander.ISIN);
}

// Lays out three frames so that they overlap, fronts the trades window again and checks the
// drawing order besides taking the picture.
TEST_F(FAbrir, HeadlessScreenshotOfThreeWindowsTheFrontOneOnTop)
{
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	const FDatosGrafico Sabadell = Valor(TEXT("ES0113860A34"), TEXT("SABADELL"));
	AbreTresVentanas(Santander, Sabadell);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 3);
	// Side by side, overlapped by the trades window in the middle.
	Hud->VentanasAbiertas[1]->Mover(-630, -330);
	// From x -630 a width of 420 reaches -210, which is 90 past the left edge of the trades window
	// at -300, so the two overlap.
	Hud->VentanasAbiertas[1]->PonerTamano(420, 560);
	Hud->VentanasAbiertas[2]->Mover(200, -300);
	Hud->VentanasAbiertas[0]->Mover(-300, -200);
	FMensajeForo Mensaje;
	Mensaje.ISIN = Santander.ISIN;
	Mensaje.NombreUsuario = TEXT("ana");
	Mensaje.TextoMensaje = TEXT("Buenos resultados del trimestre.");
	Hud->NuevoMensajeForo(Mensaje);
	// The trades window is fronted again: it is drawn over the two it overlaps.
	Hud->AbrirTicks(nullptr, &Sabadell, -1, 0);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("tres-ventanas.png")));
	UUserWidgetVetana* Ticks = Hud->VentanasAbiertas[0].Get();
	EXPECT_EQ(Delante(), Ticks);
	// Where the trades window overlaps the forum, the trades window's title bar is what shows.
	FVector2D Centro;
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetVetanaPC/TextNombreCabecera"), Centro));
	const TArray<UUserWidget*> Pantalla = FSlateApplication::Get().GetViewportWidgets();
	// Stricter than Delante, which compares frames only: here the trades window has to be above
	// every widget in the viewport.
	EXPECT_EQ(Pantalla.Last(), Ticks);
}

// Opens the window once with each setting. The content, the frame and the stored setting must then
// all hold the same number.
TEST_F(FAbrir, TheInformationWindowKeepsTheUsersAppearanceSetting)
{
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	for (const int32 Fondo : {0, 1})
	{
		Juego->VenInfoIns.Fondo = Fondo;
		Hud->AbrirInformacion(nullptr, &Santander, -1);
		UUserWidgetVetana* V = Hud->VentanasAbiertas.Last().Get();
		EXPECT_EQ(V->WindInfo->Oscuro, Fondo);
		EXPECT_EQ(V->FormatoDark, Fondo);
		EXPECT_EQ(Juego->VenInfoIns.Fondo, Fondo) << "opening the window does not rewrite the setting";
		// Closed before the next turn, so that the second setting is read by a new window and not
		// by one that is reused.
		V->ButCerrar();
	}
}

// Drives minimise, restore, dark mode and close through widget paths, with a frame advanced after
// each click so that its effects are in place before they are checked.
TEST_F(FAbrir, TheFramesButtonsAndTileWorkByClick)
{
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	UUserWidgetVetana* V = Hud->VentanasAbiertas[0].Get();
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButMinimize")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(V->Geometria.IsMaxiMini, 2);
	// The #0 step picks the first child of the bottom bar's box, which is the tile of the one
	// minimised window.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ScrollBoxVenMin/#0/BorderARRIBA")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(V->Geometria.IsMaxiMini, 0);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButDark")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(V->FormatoDark, 1);
	EXPECT_EQ(Juego->VenGraficoIns.Fondo, 1) << "the kind's setting follows";
	// Read after the dark click, so that only a save caused by closing counts.
	const int32 Guardados = Juego->Guardados;
	// V must not be used once the frame is closed; a weak pointer can still be asked whether the
	// object is gone.
	const TWeakObjectPtr<UUserWidgetVetana> Cerrada = V;
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButCerrar")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), 0);
	EXPECT_EQ(Juego->Guardados, Guardados + 1) << "closing saves";
	EXPECT_FALSE(Cerrada.IsValid()) << "nothing holds the closed frame";
	EXPECT_EQ(FUIDriver::Find(TEXT("WidgetMenuAbajo/ScrollBoxVenMin/#0/BorderARRIBA")), nullptr) << "the tile left the bottom bar";
}
