/*
 * Drives the menus that open from a chart pane or from a grid of charts: saved configurations,
 * intervals, switches and chart type. A test opens a pane or builds a grid, opens a menu through
 * its anchor, fires a button's click and then checks the charts' state, the fields shared through
 * Juego and the requests recorded by Transporte. Replies are put in by hand and followed by a tick
 * of the HTTP module, so the state can be checked before and after each one. A grid reaches its
 * menu through Juego->MallaMenu, which has to be set before the anchor opens.
 */
#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UUUserWidgetMenuConfi.h"
#include "ChartWindows/UUserWidgetMenuLineas.h"
#include "ChartWindows/UserWidgetMenuConfiGra.h"
#include "ChartWindows/UserWidgetMenuTiempo.h"
#include "Market/UserWidMalla.h"
#include "PanePrueba.h"
#include "Session/ZendavoGameInstance.h"
#include "UMG/UMG.h"

#include <string>

namespace
{
	// The lookups by name give null or a marker text when a widget is missing, so a renamed widget
	// shows as a failed check in the test that needs it.
	class FConfiguraciones : public FPanePrueba
	{
	protected:
		// Null comes back for a null owner, an unknown anchor name or a menu of another class, so
		// callers check the result first. The anchor must already be open; the tests let a frame
		// pass between opening it and asking.
		template <typename T>
		static T* MenuDe(UUserWidget* Dueno, const TCHAR* Ancla)
		{
			UMenuAnchor* A = Dueno ? Cast<UMenuAnchor>(Dueno->GetWidgetFromName(FName(Ancla))) : nullptr;
			return A ? Cast<T>(A->GetMenuWidget()) : nullptr;
		}

		// Fires the click delegate directly, with no pointer, hit test or visibility check, so a
		// collapsed button would fire too. The ASSERT leaves only this helper: after a failed
		// lookup the calling test still goes on.
		static void Pulsa(UUserWidget* W, const TCHAR* Boton)
		{
			UButton* B = W ? Cast<UButton>(W->GetWidgetFromName(FName(Boton))) : nullptr;
			ASSERT_NE(B, nullptr) << FString(Boton).ToUtf8();
			B->OnClicked.Broadcast();
		}

		static FString TextoDe(UUserWidget* W, const TCHAR* Nombre)
		{
			UTextBlock* T = W ? Cast<UTextBlock>(W->GetWidgetFromName(FName(Nombre))) : nullptr;
			return T ? T->GetText().ToString() : FString(TEXT("<none>"));
		}

		// Replaces the whole list and keeps the given order and any duplicate ids, which the
		// deletion test needs. The list owns its entries, so a pointer to an entry from before the
		// call is dead after it.
		void PonConfiguraciones(const TArray<TPair<int32, FString>>& Lista)
		{
			Juego->Configuraciones.Reset();
			for (const auto& [Id, Nombre] : Lista)
			{
				TUniquePtr<FDatosCartera> C = MakeUnique<FDatosCartera>();
				C->IdCartera = Id;
				C->Nombre = Nombre;
				Juego->Configuraciones.Add(std::move(C));
			}
		}

		// Keeps list order and duplicates, so a comparison shows both what is left and where it
		// stands.
		TArray<int32> Ids() const
		{
			TArray<int32> Out;
			for (const TUniquePtr<FDatosCartera>& C : Juego->Configuraciones)
			{
				Out.Add(C->IdCartera);
			}
			return Out;
		}

		// A grid of that many charts, each with its series.
		UUserWidMalla* Rejilla(int32 Cuantos)
		{
			UUserWidMalla* Malla = Cast<UUserWidMalla>(
			    CreateWidget<UUserWidget>(Juego, LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/Malla.Malla_C"))));
			// An ASSERT can't stand in a function that returns a value, so this only records the
			// failure.
			EXPECT_NE(Malla, nullptr);
			Malla->AddToViewport(5);
			for (int32 I = 0; I < Cuantos; ++I)
			{
				FDatosGrafico V;
				V.ISIN = ISINPrueba;
				V.Plaza = TEXT("55");
				Malla->AnadirGrafico(V, FString());
			}
			FUIDriver::AdvanceTime(1.f / 60.f);
			for (UUserWidGrafico* G : Malla->GraficosEnOrden())
			{
				// Started at once, as the grid starts each in its turn.
				G->Construido = 0;
				// These flags go in before the direct call to NativeConstruct, which would
				// otherwise run with whatever the grid had left in them.
				G->RepintadoSuspendido = 0;
				G->EstadoMalla = 1;
				G->NativeConstruct();
				Datos(G);
			}
			return Malla;
		}

		// Counts the requests whose address contains the text. It looks at all that the transport
		// has recorded, so a test resets the transport just before the action it wants to measure.
		int32 Pedidas(const FString& Parte) const
		{
			int32 N = 0;
			for (const FHttpTestRequest& R : Transporte->Requests())
			{
				N += R.Url.Contains(Parte) ? 1 : 0;
			}
			return N;
		}
	};

	// Each round puts in its list before opening the menu and closes the menu at the end, so every
	// list size is checked on a fresh opening.
	TEST_F(FConfiguraciones, TheMenuShowsTheFirstTenEntriesTruncatedAtAHeightByTheirNumber)
	{
		UUserWidGrafico* Pane = Abre();
		ASSERT_NE(Pane, nullptr);
		struct FCaso
		{
			int32 Entradas;
			// The expected heights fit 120 plus 28.1 for each shown entry, rounded: one entry
			// gives 148, five give 260.5 and so 261, ten give 401. Twelve entries count as ten.
			int32 Alto;
		} Casos[] = {{0, 120}, {1, 148}, {5, 261}, {10, 401}, {12, 401}};
		for (const FCaso& C : Casos)
		{
			TArray<TPair<int32, FString>> Lista;
			for (int32 I = 0; I < C.Entradas; ++I)
			{
				// Fifteen characters stay whole, sixteen are cut.
				Lista.Add({100 + I, I % 2 ? FString(TEXT("Quince letras..")) : FString::Printf(TEXT("Configuracion%03d"), I)});
			}
			PonConfiguraciones(Lista);
			Pane->ButConfigurar();
			FUIDriver::AdvanceTime(1.f / 60.f);
			UUserWidgetMenuConfiGra* M = MenuDe<UUserWidgetMenuConfiGra>(Pane, TEXT("MenuAnchorConfiGra"));
			ASSERT_NE(M, nullptr);
			const UCanvasPanelSlot* Hueco = Cast<UCanvasPanelSlot>(M->GetWidgetFromName(TEXT("SizeBox"))->Slot);
			EXPECT_EQ(Hueco->GetSize(), FVector2D(190, C.Alto)) << C.Entradas;
			for (int32 K = 1; K <= 10; ++K)
			{
				const bool bMostrado = K <= C.Entradas;
				// Button numbers run one ahead of the entries, because Button1 is not part of the
				// list: entry 1 is on Button2 and entry 10 on Button11, while the text blocks
				// carry the entry's own number.
				EXPECT_EQ(Vis(M, *FString::Printf(TEXT("Button%d"), K + 1)) == ESlateVisibility::Visible, bMostrado)
				    << C.Entradas << " " << K;
				if (bMostrado)
				{
					const FString Nombre = Lista[K - 1].Value;
					// The two dots come on top of the fifteen characters: "Configuracion000" has
					// sixteen and shows as "Configuracion00..", seventeen in all.
					EXPECT_EQ(
					    TextoDe(M, *FString::Printf(TEXT("TextBlock%d"), K)), Nombre.Len() > 15 ? Nombre.Left(15) + TEXT("..") : Nombre);
				}
			}
			EXPECT_EQ(Vis(M, TEXT("Button1")), ESlateVisibility::Visible);
			EXPECT_EQ(Vis(M, TEXT("ButtonSave")), ESlateVisibility::Visible);
			// No default is set in this test, so there is none to drop; the test that sets default
			// 8 expects this button visible.
			EXPECT_EQ(Vis(M, TEXT("ButtonBorrarDefecto")), ESlateVisibility::Collapsed);
			EXPECT_EQ(TextoDe(M, TEXT("TexConfDefecto")), TEXT("Zendavo Estandar"));
			if (C.Entradas == 12)
			{
				// The tenth entry loads its own id; the menu goes.
				Pulsa(M, TEXT("Button11"));
				// Ids start at 100, so the tenth entry, at index 9, has id 109.
				EXPECT_EQ(Transporte->Last()->Url, Juego->UrlWeb + TEXT("/Configuraciones/109Confi.xml"));
				EXPECT_FALSE(Cast<UMenuAnchor>(Pane->GetWidgetFromName(TEXT("MenuAnchorConfiGra")))->IsOpen());
				FUIDriver::AdvanceTime(2.f / 60.f);
				// The press has closed the menu, so it's opened again for the screenshot.
				Pane->ButConfigurar();
				FUIDriver::AdvanceTime(2.f / 60.f);
				ASSERT_TRUE(FUIDriver::Screenshot(Captura("configuration-menu.png")));
			}
			Cast<UMenuAnchor>(Pane->GetWidgetFromName(TEXT("MenuAnchorConfiGra")))->Close();
		}
	}

	// DefectoConfi sends one request; the number read from its reply becomes the default and names
	// the document of a second request; that document is then stored and loaded into the chart.
	// The rounds answer the two requests one after the other and check the state between them.
	TEST_F(FConfiguraciones, TheDefaultIsAChainWhoseDocumentIsFetchedByTheNumberRead)
	{
		UUserWidGrafico* Pane = Abre();
		ASSERT_NE(Pane, nullptr);
		PonConfiguraciones({{7, TEXT("Configuracion larga")}});
		const FString Documento = TEXT("<Ventana><TipoGrafico>0</TipoGrafico></Ventana>");
		struct FCaso
		{
			const TCHAR* Respuesta;
			// The id comes from the reply, not from the 7 passed in. A reply that isn't wholly a
			// number reads as 0, so "7.5" gives default 0 and asks for 0Confi.xml, neither 7 nor
			// the text as it came.
			int32 Id;
		} Casos[] = {{TEXT("7"), 7}, {TEXT("abc"), 0}, {TEXT("../../etc/passwd"), 0}, {TEXT("7.5"), 0}};
		for (const FCaso& C : Casos)
		{
			// The pane's own requests of its opening are never answered here.
			Transporte->Reset();
			// The reset above drops requests that would have brought these counters down, so they
			// are cleared by hand; Esperando is checked against exact values further on.
			Pane->PeticionesEnCurso = 0;
			Pane->Esperando = 0;
			// A pending document is planted here to see that loading the fetched one clears it.
			Pane->ConfiguracionPendiente = TEXT("<Ventana></Ventana>");
			Pane->DefectoConfi(7);
			// The name is found by id in the local list and shown before any reply. The pane cuts
			// it at ten characters, where the menu cuts at fifteen.
			EXPECT_EQ(Pane->TextoConfi(), TEXT("Configurac..")) << "ten characters and two dots";
			ASSERT_EQ(Transporte->Num(), 1);
			EXPECT_EQ((*Transporte)[0].Url, Juego->UrlServidor + FString::Printf(TEXT("/MensajeNuevo?Tipo=DefectoConfi&Cual=7&Uk=%s&ik=%d"),
			                                                         *Juego->IkUser, Juego->Personaje.IdUser));
			Transporte->Respond(0, 200, C.Respuesta);
			FHttpModule::Get().Tick(0.f);
			EXPECT_EQ(Juego->ConfiguracionDefecto, C.Id) << FString(C.Respuesta).ToUtf8();
			ASSERT_EQ(Transporte->Num(), 2);
			EXPECT_EQ((*Transporte)[1].Url, Juego->UrlWeb + FString::Printf(TEXT("/Configuraciones/%dConfi.xml"), C.Id))
			    << FString(C.Respuesta).ToUtf8();
			EXPECT_EQ(Pane->Esperando, 1);
			// The pane's count goes on growing from round to round, so only the difference across
			// the reply tells that the document was loaded once.
			const int32 Cargas = Pane->Veces(TEXT("CargarXml 1"));
			Transporte->Respond(1, 200, Documento);
			FHttpModule::Get().Tick(0.f);
			EXPECT_EQ(Juego->ConfiguracionXML, Documento);
			EXPECT_EQ(Pane->Veces(TEXT("CargarXml 1")), Cargas + 1);
			EXPECT_TRUE(Pane->ConfiguracionPendiente.IsEmpty());
			EXPECT_EQ(Pane->Esperando, 0);
		}
		// A refusal changes nothing and leaves the waiting circle off.
		Transporte->Reset();
		Juego->ConfiguracionDefecto = 7;
		Pane->DefectoConfi(7);
		Transporte->Respond(0, 404, TEXT("0"));
		FHttpModule::Get().Tick(0.f);
		// The body "0" would read as a number, so a default still at 7 shows that a failed status
		// keeps the body from being used. No document is asked for either.
		EXPECT_EQ(Juego->ConfiguracionDefecto, 7);
		EXPECT_EQ(Transporte->Num(), 1);
	}

	// The label and the deletion change locally before the server answers, while a copy is looked
	// for only after its reply, because the reply carries the new id and name.
	TEST_F(FConfiguraciones, TheStandardButtonSaysSoAtOnceAndCopiesAndDeletesKeepTheList)
	{
		UUserWidGrafico* Pane = Abre();
		ASSERT_NE(Pane, nullptr);
		PonConfiguraciones({{5, TEXT("Medias")}, {8, TEXT("Bandas")}, {5, TEXT("Medias otra vez")}});
		Juego->ConfiguracionDefecto = 8;
		Pane->VerNombreConfi(8);
		Pane->ButConfigurar();
		FUIDriver::AdvanceTime(1.f / 60.f);
		UUserWidgetMenuConfiGra* M = MenuDe<UUserWidgetMenuConfiGra>(Pane, TEXT("MenuAnchorConfiGra"));
		ASSERT_NE(M, nullptr);
		EXPECT_EQ(TextoDe(M, TEXT("TexConfDefecto")), TEXT("Bandas"));
		ASSERT_EQ(Vis(M, TEXT("ButtonBorrarDefecto")), ESlateVisibility::Visible);
		Transporte->Reset();
		Pulsa(M, TEXT("ButtonBorrarDefecto"));
		EXPECT_EQ(Pane->TextoConfi(), TEXT("Estandar")) << "before any reply";
		ASSERT_EQ(Transporte->Num(), 1);
		// Only the start of the address is compared, since the user's own values follow it.
		EXPECT_TRUE((*Transporte)[0].Url.StartsWith(Juego->UrlServidor + TEXT("/MensajeNuevo?Tipo=DefectoConfi&Cual=0&Uk=")));

		// Deleting an id that stands twice takes the first entry only.
		Pane->BorrarConfi(5);
		EXPECT_EQ(Ids(), TArray<int32>({8, 5}));
		// Both entries had id 5, so the ids alone can't tell which one went; the name left behind
		// shows that it was the first.
		EXPECT_EQ(Juego->Configuraciones[1]->Nombre, TEXT("Medias otra vez"));
		EXPECT_TRUE(Transporte->Last()->Url.StartsWith(Juego->UrlServidor + TEXT("/MensajeNuevo?Tipo=BorrarConfi&Cual=5&Uk=")));

		// A copy's reply: the id before the first "[", the name up to the second.
		struct FCaso
		{
			const TCHAR* Respuesta;
			// An id that isn't a number doesn't stop the copy: "x[Otra[mas[" still adds an entry,
			// with id 0 and the name "Otra", and what follows the second bracket is dropped.
			int32 Id;
			const TCHAR* Nombre;
		} Casos[] = {{TEXT("12[Copia de Ana["), 12, TEXT("Copia de Ana")}, {TEXT("x[Otra[mas["), 0, TEXT("Otra")}};
		for (const FCaso& C : Casos)
		{
			Pane->CopiarConfi(3);
			EXPECT_TRUE(Transporte->Last()->Url.StartsWith(Juego->UrlServidor + TEXT("/MensajeNuevo?Tipo=CopiarConfi&Cual=3&Uk=")));
			// Requests pile up after the last reset and earlier ones stay unanswered, so the
			// newest has to be addressed by the last index.
			Transporte->Respond(Transporte->Num() - 1, 200, C.Respuesta);
			FHttpModule::Get().Tick(0.f);
			EXPECT_EQ(Juego->Configuraciones.Last()->IdCartera, C.Id);
			EXPECT_EQ(Juego->Configuraciones.Last()->Nombre, C.Nombre);
		}
		// No response: the notice; what was deleted stays deleted.
		const int32 Antes = Juego->Configuraciones.Num();
		Pane->BorrarConfi(8);
		Transporte->Fail(Transporte->Num() - 1);
		FHttpModule::Get().Tick(0.f);
		// The list held ids 8, 5, 12 and 0, so three are left. The entry is not put back when the
		// request fails.
		EXPECT_EQ(Juego->Configuraciones.Num(), Antes - 1);
		ASSERT_TRUE(Juego->AvisoActual.IsValid());
	}

	TEST_F(FConfiguraciones, FromAGridTheMenuHidesItsOwnButtonsAndLoadsOnEveryChart)
	{
		Abre();
		UUserWidMalla* Malla = Rejilla(3);
		ASSERT_NE(Malla, nullptr);
		PonConfiguraciones({{41, TEXT("Tendencia")}});
		// A chart and a grid are both named on purpose: the menu must go into grid mode all the
		// same and clear both fields, leaving no owner behind for the next menu that opens.
		Juego->GraficoMenu = Malla->GraficosEnOrden()[1];
		Juego->MallaMenu = Malla;
		Cast<UMenuAnchor>(Malla->GetWidgetFromName(TEXT("MenuAnchorConfiGra")))->Open(true);
		FUIDriver::AdvanceTime(1.f / 60.f);
		UUserWidgetMenuConfiGra* M = MenuDe<UUserWidgetMenuConfiGra>(Malla, TEXT("MenuAnchorConfiGra"));
		ASSERT_NE(M, nullptr);
		EXPECT_TRUE(M->ModoMalla);
		EXPECT_EQ(Juego->GraficoMenu.Get(), nullptr);
		EXPECT_EQ(Juego->MallaMenu.Get(), nullptr);
		EXPECT_EQ(Vis(M, TEXT("Button1")), ESlateVisibility::Collapsed);
		EXPECT_EQ(Vis(M, TEXT("ButtonSave")), ESlateVisibility::Collapsed);
		Transporte->Reset();
		// Button2 is the first entry of the list, id 41. The charts don't share a download, so
		// three charts make three requests for the same document.
		Pulsa(M, TEXT("Button2"));
		EXPECT_EQ(Pedidas(TEXT("/Configuraciones/41Confi.xml")), 3) << "one request per chart";
		for (UUserWidGrafico* G : Malla->GraficosEnOrden())
		{
			EXPECT_EQ(G->TextoConfi(), TEXT("Tendencia"));
		}
		EXPECT_FALSE(Cast<UMenuAnchor>(Malla->GetWidgetFromName(TEXT("MenuAnchorConfiGra")))->IsOpen());
	}

	// First checks the rule alone over a table of ranges, then its effect in a pane's menu, then
	// in a grid's menu.
	TEST_F(FConfiguraciones, TheIntervalMenuOffersWhatTheRangeCanShow)
	{
		using R = UUserWidgetMenuTiempo::FRango;
		// The expected lists have to keep this order, because the arrays are compared element by
		// element.
		const TArray<FString> Todos = {TEXT("Button1Min"), TEXT("Button2Min"), TEXT("Button5Min"), TEXT("Button10Min"), TEXT("Button15Min"),
		    TEXT("Button30Min"), TEXT("Button1Hora"), TEXT("Button2Hora"), TEXT("Button4Hora"), TEXT("Button1Dia"), TEXT("ButtonSemana"),
		    TEXT("ButtonMes")};
		struct FCaso
		{
			const char* Que;
			// Rows with a first value of false offer only minutes and hours; rows with true offer
			// only days, weeks and months. The fourth value is true in the phone rows, where
			// longer ranges lose more of the small sizes: thirty days start at 30 minutes where a
			// wider screen starts at 10, and 4600 days leave only the month.
			R Rango;
			TArray<FString> Ofrecidos;
		} Casos[] = {
		    {"one day", {false, 1, 1, false, 1},
		        {TEXT("Button1Min"), TEXT("Button2Min"), TEXT("Button5Min"), TEXT("Button10Min"), TEXT("Button15Min"), TEXT("Button30Min"),
		            TEXT("Button1Hora"), TEXT("Button2Hora"), TEXT("Button4Hora")}},
		    {"five days", {false, 1, 5, false, 5},
		        {TEXT("Button5Min"), TEXT("Button10Min"), TEXT("Button15Min"), TEXT("Button30Min"), TEXT("Button1Hora"),
		            TEXT("Button2Hora"), TEXT("Button4Hora")}},
		    {"five days on a phone", {false, 1, 5, true, 5},
		        {TEXT("Button5Min"), TEXT("Button10Min"), TEXT("Button15Min"), TEXT("Button30Min"), TEXT("Button1Hora"),
		            TEXT("Button2Hora"), TEXT("Button4Hora")}},
		    {"thirty days on a phone", {false, 1, 30, true, 30},
		        {TEXT("Button30Min"), TEXT("Button1Hora"), TEXT("Button2Hora"), TEXT("Button4Hora")}},
		    {"thirty days", {false, 1, 30, false, 30},
		        {TEXT("Button10Min"), TEXT("Button15Min"), TEXT("Button30Min"), TEXT("Button1Hora"), TEXT("Button2Hora"),
		            TEXT("Button4Hora")}},
		    {"a year", {true, 12, 1, false, 365}, {TEXT("Button1Dia"), TEXT("ButtonSemana"), TEXT("ButtonMes")}},
		    {"ten years", {true, 120, 1, false, 3650}, {TEXT("ButtonSemana"), TEXT("ButtonMes")}},
		    {"all history", {true, 1000, 1, false, 9000}, {TEXT("ButtonSemana"), TEXT("ButtonMes")}},
		    {"three years on a phone", {true, 1000, 1, true, 1100}, {TEXT("ButtonSemana"), TEXT("ButtonMes")}},
		    {"over 4500 days on a phone", {true, 12, 1, true, 4600}, {TEXT("ButtonMes")}},
		    {"a year on a phone", {true, 12, 1, true, 365}, {TEXT("Button1Dia"), TEXT("ButtonSemana"), TEXT("ButtonMes")}},
		};
		for (const FCaso& C : Casos)
		{
			TArray<FString> Ofrecidos;
			for (const FString& B : Todos)
			{
				if (!UUserWidgetMenuTiempo::Colapsado(*B, C.Rango))
				{
					Ofrecidos.Add(B);
				}
			}
			EXPECT_EQ(Ofrecidos, C.Ofrecidos) << C.Que;
		}

		// On a pane: the one-day chart's menu shows only sizes, and a size reaches that pane only.
		UUserWidGrafico* Pane = Abre();
		ASSERT_NE(Pane, nullptr);
		// Held as a reference to the pane's own data and read again at the end of the test, after
		// the grid's menu has been used.
		FDatosGrafico& D = *Pane->GrafCanvas->Motor.Datos;
		D.Historico = 0;
		// Together these make the same case as the "one day" row: the one-minute size is offered
		// and the daily one isn't.
		D.RangoIntradia = 1;
		Pane->ButListaTiempo();
		FUIDriver::AdvanceTime(1.f / 60.f);
		UUserWidgetMenuTiempo* M = MenuDe<UUserWidgetMenuTiempo>(Pane, TEXT("MenuAnchorTiempo"));
		ASSERT_NE(M, nullptr);
		EXPECT_EQ(Vis(M, TEXT("Button1Min")), ESlateVisibility::Visible);
		EXPECT_EQ(Vis(M, TEXT("Button1Dia")), ESlateVisibility::Collapsed);
		ASSERT_TRUE(FUIDriver::Screenshot(Captura("interval-menu.png")));
		Pulsa(M, TEXT("Button15Min"));
		EXPECT_EQ(D.Intervalo, 15);
		EXPECT_FALSE(Cast<UMenuAnchor>(Pane->GetWidgetFromName(TEXT("MenuAnchorTiempo")))->IsOpen());

		// From a grid: every chart, and the grid's anchor closes.
		UUserWidMalla* Malla = Rejilla(2);
		for (UUserWidGrafico* G : Malla->GraficosEnOrden())
		{
			G->GrafCanvas->Motor.Datos->Historico = 0;
		}
		UMenuAnchor* Ancla = Cast<UMenuAnchor>(Malla->GetWidgetFromName(TEXT("MenuAnchorTiempo")));
		Juego->MallaMenu = Malla;
		Ancla->Open(true);
		FUIDriver::AdvanceTime(1.f / 60.f);
		Pulsa(MenuDe<UUserWidgetMenuTiempo>(Malla, TEXT("MenuAnchorTiempo")), TEXT("Button30Min"));
		for (UUserWidGrafico* G : Malla->GraficosEnOrden())
		{
			EXPECT_EQ(G->GrafCanvas->Motor.Datos->Intervalo, 30);
		}
		// Still the 15 set through the pane's own menu; the 30 went only to the charts of the grid
		// named in MallaMenu.
		EXPECT_EQ(D.Intervalo, 15) << "the pane outside the grid";
		EXPECT_FALSE(Ancla->IsOpen());
	}

	TEST_F(FConfiguraciones, TogglesFlipEachChartsOwnSwitchReloadForDividendsAndSaveTheDefaults)
	{
		UUserWidGrafico* Pane = Abre();
		ASSERT_NE(Pane, nullptr);
		FGraficoMotorCanvas& M = Pane->GrafCanvas->Motor;
		// From here on Abre means this lambda, which hides the fixture's method of the same name
		// used above to open the pane. It opens the menu anew on each call, since a press closes
		// it.
		const auto Abre = [&]() -> UUUUserWidgetMenuConfi*
		{
			Pane->ButListaConfi();
			FUIDriver::AdvanceTime(1.f / 60.f);
			return MenuDe<UUUUserWidgetMenuConfi>(Pane, TEXT("MenuAnchorConfi"));
		};
		// The logarithmic scale goes 0, 2, 0, its check mark following; each flip saves the defaults.
		M.Escala = 0;
		// The scale starts at 0, so three presses must give 2, 0 and 2; the value 1 is never
		// expected.
		for (const int32 Esperado : {2, 0, 2})
		{
			UUUUserWidgetMenuConfi* Menu = Abre();
			ASSERT_NE(Menu, nullptr);
			// Read before the press, so the mark shows the scale left by the round before: hidden,
			// visible, hidden.
			EXPECT_EQ(Vis(Menu, TEXT("Image3")), M.Escala == 0 ? ESlateVisibility::Hidden : ESlateVisibility::Visible);
			Pulsa(Menu, TEXT("ButtonConfiEscala"));
			EXPECT_EQ(M.Escala, Esperado);
			EXPECT_EQ(Juego->GraficoDefecto.Logaritmico, Esperado);
			// The saved defaults are searched as plain text, so the space after the colon counts:
			// another JSON layout would fail here even with the right value.
			EXPECT_TRUE(Juego->VenGraficoIns.Para1String.Contains(FString::Printf(TEXT("\"Logaritmico\": %d"), Esperado)))
			    << Juego->VenGraficoIns.Para1String.ToUtf8();
			EXPECT_FALSE(Cast<UMenuAnchor>(Pane->GetWidgetFromName(TEXT("MenuAnchorConfi")))->IsOpen());
			FUIDriver::AdvanceTime(1.f / 60.f);
		}
		Pane->ButListaConfi();
		FUIDriver::AdvanceTime(2.f / 60.f);
		ASSERT_TRUE(FUIDriver::Screenshot(Captura("toggle-menu.png")));
		Cast<UMenuAnchor>(Pane->GetWidgetFromName(TEXT("MenuAnchorConfi")))->Close();

		// The dividend switch downloads the history again, even though it was loaded.
		M.Datos->Historico = 1;
		// The history is marked as loaded so that a press which only repainted would send nothing
		// and fail the count below.
		M.Datos->HistoricoCargado = 1;
		M.AjustoDividendos = 1;
		Transporte->Reset();
		Pulsa(Abre(), TEXT("ButtonConfiDivide"));
		EXPECT_EQ(M.AjustoDividendos, 0);
		EXPECT_EQ(Juego->GraficoDefecto.GraficoAjustadoDividendo, 0);
		EXPECT_EQ(Pedidas(TEXT("/GrafHisto/")), 1) << "the daily history asked for again";
		EXPECT_EQ(Pane->Esperando, 1) << "a series is awaited";

		// Two grid charts that differ still differ; the check mark follows the last.
		UUserWidMalla* Malla = Rejilla(2);
		TArray<UUserWidGrafico*> Graficos = Malla->GraficosEnOrden();
		// The two start at opposite values. If each flips its own they end at 0 and 1; one value
		// written to both would leave them equal.
		Graficos[0]->GrafCanvas->Motor.VerPivotsPoint = 1;
		Graficos[1]->GrafCanvas->Motor.VerPivotsPoint = 0;
		Juego->MallaMenu = Malla;
		UMenuAnchor* Ancla = Cast<UMenuAnchor>(Malla->GetWidgetFromName(TEXT("MenuAnchorConfi")));
		Ancla->Open(true);
		FUIDriver::AdvanceTime(1.f / 60.f);
		UUUUserWidgetMenuConfi* Menu = MenuDe<UUUUserWidgetMenuConfi>(Malla, TEXT("MenuAnchorConfi"));
		ASSERT_NE(Menu, nullptr);
		EXPECT_TRUE(Menu->Multi);
		EXPECT_EQ(Vis(Menu, TEXT("Image2")), ESlateVisibility::Visible) << "the first chart's switch";
		Pulsa(Menu, TEXT("ButtonConfiPivots"));
		EXPECT_EQ(Graficos[0]->GrafCanvas->Motor.VerPivotsPoint, 0);
		EXPECT_EQ(Graficos[1]->GrafCanvas->Motor.VerPivotsPoint, 1);
		// The first chart is now at 0 and the last at 1, so a visible mark can't come from the
		// first.
		EXPECT_EQ(Vis(Menu, TEXT("Image2")), ESlateVisibility::Visible);
		EXPECT_FALSE(Ancla->IsOpen());

		// An empty grid leaves the menu inert.
		UUserWidMalla* Vacia = Rejilla(0);
		Juego->MallaMenu = Vacia;
		Cast<UMenuAnchor>(Vacia->GetWidgetFromName(TEXT("MenuAnchorConfi")))->Open(true);
		FUIDriver::AdvanceTime(1.f / 60.f);
		UUUUserWidgetMenuConfi* Inerte = MenuDe<UUUUserWidgetMenuConfi>(Vacia, TEXT("MenuAnchorConfi"));
		ASSERT_NE(Inerte, nullptr);
		// There is no first chart to read the switches from, so the menu exists but doesn't go
		// into grid mode.
		EXPECT_FALSE(Inerte->Multi);
		EXPECT_EQ(Juego->MallaMenu.Get(), nullptr) << "the field is cleared even so";
	}

	// Each button stands for one fixed type number, which must reach the pane's chart and the
	// saved default alike. The round ends on type 3, so the pane differs from what the grid is
	// given later.
	TEST_F(FConfiguraciones, TheChartTypeMenuServesAPaneOrEveryChartOfAGrid)
	{
		UUserWidGrafico* Pane = Abre();
		ASSERT_NE(Pane, nullptr);
		for (const auto& [Boton, Tipo] : TArray<TPair<const TCHAR*, int32>>{{TEXT("ButtonLinea"), 0}, {TEXT("ButtonVelas"), 2},
		         {TEXT("ButtonHeiken"), 5}, {TEXT("ButtonArea"), 4}, {TEXT("ButtonLineaVR"), 3}})
		{
			Pane->ButListaLineas();
			FUIDriver::AdvanceTime(1.f / 60.f);
			UUUserWidgetMenuLineas* M = MenuDe<UUUserWidgetMenuLineas>(Pane, TEXT("MenuAnchorLineas"));
			ASSERT_NE(M, nullptr);
			// Taken in the third round, when the pane already has type 2 from the press before.
			if (Tipo == 5)
			{
				ASSERT_TRUE(FUIDriver::Screenshot(Captura("chart-type-menu.png")));
			}
			Pulsa(M, Boton);
			EXPECT_EQ(Pane->GrafCanvas->Motor.TipoGrafico, Tipo);
			EXPECT_EQ(Juego->GraficoDefecto.TipoGrafico, Tipo);
			FUIDriver::AdvanceTime(1.f / 60.f);
		}
		UUserWidMalla* Malla = Rejilla(2);
		Juego->MallaMenu = Malla;
		Cast<UMenuAnchor>(Malla->GetWidgetFromName(TEXT("MenuAnchorLineas")))->Open(true);
		FUIDriver::AdvanceTime(1.f / 60.f);
		Pulsa(MenuDe<UUUserWidgetMenuLineas>(Malla, TEXT("MenuAnchorLineas")), TEXT("ButtonVelas"));
		for (UUserWidGrafico* G : Malla->GraficosEnOrden())
		{
			EXPECT_EQ(G->GrafCanvas->Motor.TipoGrafico, 2);
		}
		// The pane keeps the 3 of its last press, although the grid's menu has just set 2 on its
		// own charts.
		EXPECT_EQ(Pane->GrafCanvas->Motor.TipoGrafico, 3);
	}
}
