// The HUD's clocks, the once-a-second price update handed to every open window, the alarm
// badges and the favourites strip, on the home level in fixed time steps.
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/Platform/NotificationManager.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidMercadoRow.h"
#include "Market/UserWidTicker.h"
#include "Scene/ActorTicker.h"
#include "Scene/ActorTicker3D.h"
#include "Scene/ActorTickerMadrid.h"
#include "Scene/MeshCotizacion.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidLogin.h"
#include "Shell/UserWidServerListaPeq.h"
#include "ShellTestSupport.h"
#include "Social/UserWidChatMensajes.h"

#include <cstdlib>

namespace
{
	using FActualizacion = FEscritorioPrueba;

	const TCHAR* const RutaVentana = TEXT("/Game/Geometry/Meshes/WidgetVetanaPC.WidgetVetanaPC_C");

	template <typename T>
	T* Crea(const TCHAR* Ruta)
	{
		// A path that does not load, or a widget of another class than T, gives null, so callers
		// have to check before use.
		UClass* Clase = LoadClass<UUserWidget>(nullptr, Ruta);
		return Clase ? Cast<T>(CreateWidget<UUserWidget>(GEngine->GameViewport->GetWorld(), Clase)) : nullptr;
	}

	// List entries whose rows show the values, as a list reply leaves them.
	void ConFilas(UUserWidMercado* Lista, const TArray<FDatosGrafico>& Valores)
	{
		for (const FDatosGrafico& V : Valores)
		{
			// The reference stays good for this turn only, because the next AddDefaulted_GetRef
			// may move the array's memory.
			FFilaMercado& F = Lista->Filas.AddDefaulted_GetRef();
			F.Datos = V;
			UUserWidMercadoRow* Fila = Crea<UUserWidMercadoRow>(TEXT("/Game/Geometry/Meshes/WidgetMercadoRow.WidgetMercadoRow_C"));
			Fila->Inicia(V);
			F.Fila = Fila;
		}
		// Called once after all rows exist, so the list is laid out from a complete Filas.
		Lista->RellenaLista();
	}

	// Anterior stays 0 unless given, which leaves the value without a previous close. The tests
	// pass 20 where a chart needs one.
	FDatosGrafico Valor(const TCHAR* ISIN, const TCHAR* Plaza, float Anterior = 0.f)
	{
		FDatosGrafico V;
		V.ISIN = ISIN;
		V.Plaza = Plaza;
		V.Anterior = Anterior;
		V.NombreLargo = FString(ISIN) + TEXT(" SA");
		return V;
	}

	// A frame of that kind holding the content, put on the HUD's open-window list.
	UUserWidgetVetana* Abre(AHUDZendavo* Hud, int32 Tipo, UUserWidget* Contenido, const FDatosGrafico& ValorVentana = FDatosGrafico())
	{
		// Builds the frame by hand instead of going through the HUD's openers, so a test can
		// supply content it has already filled.
		UUserWidgetVetana* V = Crea<UUserWidgetVetana>(RutaVentana);
		EXPECT_NE(V, nullptr);
		V->Tipo = Tipo;
		V->Valor = ValorVentana;
		// Sets just the pointer that belongs to the kind. Content of the wrong class turns into
		// null through the cast, and a kind not listed gets no pointer, though PonContenido still
		// receives the widget.
		switch (Tipo)
		{
		case 0: V->WindChat = Cast<UUserWidChat>(Contenido); break;
		case 1: V->WindGrafico = Cast<UUserWidGrafico>(Contenido); break;
		case 2: V->WindTicks = Cast<UUserWidTicks>(Contenido); break;
		case 3: V->WindMercado = Cast<UUserWidMercado>(Contenido); break;
		case 4: V->WindCartera = Cast<UUserWidCartera>(Contenido); break;
		case 5: V->WindAlarmas = Cast<UUserWidAlarma>(Contenido); break;
		case 6: V->WindUser = Cast<UUserWidUser>(Contenido); break;
		case 12: V->WindMalla = Cast<UUserWidMalla>(Contenido); break;
		case 13: V->WindTecnico = Cast<UUserWidTecnico>(Contenido); break;
		default: break;
		}
		V->PonContenido(Contenido);
		V->AddToViewport(0);
		// The HUD's list is where the update looks for open windows; a frame that is only in the
		// viewport would not be found there.
		Hud->VentanasAbiertas.Add(V);
		return V;
	}

	UUserWidGrafico* Grafico(const FDatosGrafico& V)
	{
		UUserWidGrafico* G = Crea<UUserWidGrafico>(TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"));
		EXPECT_NE(G, nullptr);
		// The chart's own record decides which quotes it takes, so ISIN and market must be set
		// before a reply is parsed.
		G->DatosValor = V;
		return G;
	}

	// Fourteen fields of one quote of the update's reply.
	FString Registro(const TCHAR* ISIN, const TCHAR* Plaza, const TCHAR* Ultimo, const TCHAR* Volumen = TEXT("7.000"))
	{
		// Every field ends with a bracket, the last one too. Numbers use a decimal comma and dots
		// for thousands: 21,00 is read as 21 and 7.000 as 7000.
		return FString(ISIN) + TEXT("[") + Plaza + TEXT("[") + Ultimo + TEXT("[") + Volumen +
		       TEXT("[18/12/2026 16:05:00[30,00[1,00[0[20,5[10[0[20,1[20[0[");
	}

	FString Respuesta(const FString& Registros, int32 N, const TCHAR* Hora, const FString& Cola = TEXT("N[0["))
	{
		// The leading 0 and the count share the first field. One quote at 16:06 gives
		// 01[18/12/2026 16:06:00[ followed by the quote and the tail. The default tail carries no
		// private message and 0 as the newest forum id.
		return TEXT("0") + FString::FromInt(N) + TEXT("[") + Hora + TEXT("[") + Registros + Cola;
	}

	// Counts what the transport has recorded since its last Reset, by a piece of the URL, so a
	// test resets first to count only its own requests.
	int32 Peticiones(const FHttpTestTransport& T, const TCHAR* Ruta)
	{
		int32 N = 0;
		for (const FHttpTestRequest& R : T.Requests())
		{
			N += R.Url.Contains(Ruta) ? 1 : 0;
		}
		return N;
	}

	// World time, the same clock that the HUD's fade and flash times are compared with, so test
	// values must be set from it and not from the wall clock.
	double Ahora() { return GEngine->GameViewport->GetWorld()->GetTimeSeconds(); }
}

// Calls the HUD's Tick directly with chosen steps first, then lets the loop run. Each count builds
// on the accumulator that the previous step left behind, so the calls cannot be reordered.
TEST_F(FActualizacion, OneRequestASecondAndADeltaOfExactlyOneFiresOnTheSecondTick)
{
	Transporte->Reset();
	Juego->Actualizar = 1;
	// Straight calls: 1.0 is not more than a second; the next tick is.
	Hud->Acumulador1s = 0.f;
	Hud->TicksActualizacion = 0;
	Hud->Tick(1.0f);
	EXPECT_EQ(Peticiones(*Transporte, TEXT("/ValoresActuUnreal")), 0);
	// Together with the first call this makes 2.0, which is more than a second, and one request
	// goes out, not two.
	Hud->Tick(1.0f);
	EXPECT_EQ(Peticiones(*Transporte, TEXT("/ValoresActuUnreal")), 1);
	// Half-second ticks post on every second one.
	Hud->Tick(0.5f);
	EXPECT_EQ(Peticiones(*Transporte, TEXT("/ValoresActuUnreal")), 1);
	Hud->Tick(0.5f);
	EXPECT_EQ(Peticiones(*Transporte, TEXT("/ValoresActuUnreal")), 2);
	// A late tick and an early one still make the second; two short ones do not.
	Hud->Tick(0.45f);
	Hud->Tick(0.35f);
	// The pair adds up to 0.8 s and posts, while the next pair adds up to 0.7 s and does not, so
	// the limit for two ticks lies between those sums.
	EXPECT_EQ(Peticiones(*Transporte, TEXT("/ValoresActuUnreal")), 3);
	Hud->Tick(0.3f);
	Hud->Tick(0.4f);
	EXPECT_EQ(Peticiones(*Transporte, TEXT("/ValoresActuUnreal")), 3) << "0.7 s is no second";

	// Driven by the loop in tenths: one a second, and none while the update is off.
	Transporte->Reset();
	FUIDriver::AdvanceTime(10.0, 0.1f);
	const int32 EnDiez = Peticiones(*Transporte, TEXT("/ValoresActuUnreal"));
	// Nine is accepted as well as ten, since the time left over from the calls above and the
	// rounding of summed tenths can shift one post out of the ten seconds.
	EXPECT_GE(EnDiez, 9);
	EXPECT_LE(EnDiez, 10);
	// Five ISIN and market pairs that are asked for even when no window shows a value. The direct
	// step to &Hora= proves that nothing else was added.
	const TCHAR* Claves =
	    TEXT("Valores=[ES0SI0000005[55[DE0008469008[22[US2605661048[145[394751213801333[3801[401495613801333[3801[&Hora=");
	EXPECT_TRUE(Transporte->Last()->GetContentAsString().StartsWith(Claves)) << Transporte->Last()->GetContentAsString().ToUtf8();
	EXPECT_EQ(Transporte->Last()->Verb, TEXT("POST"));
	Juego->Actualizar = 0;
	Transporte->Reset();
	FUIDriver::AdvanceTime(3.0, 0.1f);
	EXPECT_EQ(Peticiones(*Transporte, TEXT("/ValoresActuUnreal")), 0);
}

// Puts a different value in each place that can show one, then compares the whole key list. The
// order is open windows, wall tickers, scene charts, favourites, alarms, strip entries, the Madrid
// board and the home panel.
TEST_F(FActualizacion, TheBodyCarriesEveryShownValueOnceInOrder)
{
	UUserWidMercado* Lista = Crea<UUserWidMercado>(TEXT("/Game/Geometry/Meshes/WidgetMercado.WidgetMercado_C"));
	ASSERT_NE(Lista, nullptr);
	// A1 and a1 on the same market count as one value; the first spelling is the one that is sent.
	ConFilas(Lista, {Valor(TEXT("A1"), TEXT("55")), Valor(TEXT("a1"), TEXT("55")), Valor(TEXT("B2"), TEXT("55"))});
	Abre(Hud, 3, Lista);
	Abre(Hud, 1, Grafico(Valor(TEXT("C3"), TEXT("22"))));
	UUserWidChat* Foro = Crea<UUserWidChat>(TEXT("/Game/Geometry/Meshes/WidgetChat.WidgetChat_C"));
	ASSERT_NE(Foro, nullptr);
	Foro->Valor = Valor(TEXT("D4"), TEXT("55"));
	Abre(Hud, 0, Foro);

	UWorld* Mundo = GEngine->GameViewport->GetWorld();
	AActorTicker* Pared = Mundo->SpawnActor<AActorTicker>();
	Pared->Tipo = 2;
	Pared->CreaFila(Valor(TEXT("E5"), TEXT("55")), -17.5f);
	// Repeats one of the fixed pairs in lower case and must therefore add nothing to the body.
	Pared->CreaFila(Valor(TEXT("es0si0000005"), TEXT("55")), -27.7f);
	AActorTicker* Sola = Mundo->SpawnActor<AActorTicker>();
	// With Tipo 0 the ticker's value comes from its Monitor, while the one above with Tipo 2 gives
	// the values of its rows.
	Sola->Tipo = 0;
	Sola->Monitor->ISIN = TEXT("F6");
	Sola->Monitor->Plaza = TEXT("55");
	Juego->TickersMundo = {Pared, Sola};
	AGraficoStockActor* Monitor = Mundo->SpawnActor<AGraficoStockActor>();
	Monitor->ISIN = TEXT("G7");
	Monitor->Plaza = TEXT("55");
	Juego->GraficosMundo = {Monitor};
	Juego->Favoritos = {Valor(TEXT("H8"), TEXT("55"))};
	Juego->Alarmas.AddDefaulted();
	Juego->Alarmas[0].Grafico = Valor(TEXT("I9"), TEXT("55"));
	UUserWidTicker* Entrada = NewObject<UUserWidTicker>(Hud);
	Entrada->Valor = Valor(TEXT("J10"), TEXT("55"));
	Hud->FilasTicker = {Entrada};
	AActorTickerMadrid* Tablero = Mundo->SpawnActor<AActorTickerMadrid>();
	// Only the element of kind 5 is asked for. The value NO sits in an element of kind 3 and must
	// stay out of the body.
	Tablero->Elementos = {{3, Valor(TEXT("NO"), TEXT("55"))}, {5, Valor(TEXT("K11"), TEXT("55"))}};
	Juego->TickerMadrid = Tablero;
	UUserWidContenido* Panel = NewObject<UUserWidContenido>(Hud);
	Panel->GrafCanvas0 = Grafico(Valor(TEXT("L12"), TEXT("55")));
	Hud->Contenido = Panel;

	const FString Cuerpo = Juego->CuerpoActualizacion();
	EXPECT_TRUE(Cuerpo.StartsWith(TEXT("Valores=[ES0SI0000005[55[DE0008469008[22[US2605661048[145[394751213801333[3801[401495613801333[3801"
	                                   "[A1[55[B2[55[C3[22[D4[55[E5[55[F6[55[G7[55[H8[55[I9[55[J10[55[K11[55[L12[55[&Hora=")))
	    << Cuerpo.ToUtf8();
	// Cuantos is the number of pairs: the five fixed ones plus the twelve from A1 to L12.
	EXPECT_TRUE(Cuerpo.Contains(TEXT("&Cuantos=17&Foro=0&Not=35754&Men=0&bhes=0&IDB=0"))) << Cuerpo.ToUtf8();

	// A 3D market list whose widget is not there yet: nothing is posted that second.
	Monitor->MyWidgetGra = NewObject<UWidgetComponent>(Monitor);
	Monitor->MyWidgetGra->SetWidgetClass(LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetMercado.WidgetMercado_C")));
	// The component has a widget class but no widget yet, so the list's values cannot be read. An
	// empty body stands for that case, and PideActualizacion must not post it.
	EXPECT_TRUE(Juego->CuerpoActualizacion().IsEmpty());
	Transporte->Reset();
	Juego->Actualizar = 1;
	Juego->PideActualizacion(1.f);
	EXPECT_EQ(Transporte->Num(), 0);
	Hud->Contenido = nullptr;
}

// Opens windows of several kinds on one value, mixed with another value and another market, and
// answers two requests in reverse order. Later it minimises the trades window and feeds it new
// volumes to follow the tile's badge.
TEST_F(FActualizacion, EveryOpenWindowGetsTheQuoteItShowsAndAnOlderLateReplyChangesNothing)
{
	Hud->Modo2D = true;
	UUserWidContenido* Panel = NewObject<UUserWidContenido>(Hud);
	Hud->Contenido = Panel;
	UUserWidGrafico* Chart = Grafico(Valor(TEXT("ES0113900J37"), TEXT("55"), 20.f));
	UUserWidgetVetana* VentanaChart = Abre(Hud, 1, Chart);
	UUserWidGrafico* OtroChart = Grafico(Valor(TEXT("OTRO"), TEXT("55"), 20.f));
	Abre(Hud, 1, OtroChart);
	UUserWidTecnico* Tecnico = Crea<UUserWidTecnico>(TEXT("/Game/Geometry/Meshes/WidgetTecnico.WidgetTecnico_C"));
	// The lower-case ISIN is deliberate: this chart must still take the quote.
	Tecnico->GrafCanvas = Grafico(Valor(TEXT("es0113900j37"), TEXT("55"), 20.f));
	Abre(Hud, 13, Tecnico);
	UUserWidChat* Foro = Crea<UUserWidChat>(TEXT("/Game/Geometry/Meshes/WidgetChat.WidgetChat_C"));
	// Same ISIN but market 22, so this chart must not move when the quote for market 55 arrives.
	Foro->GrafCanvas = Grafico(Valor(TEXT("ES0113900J37"), TEXT("22"), 20.f));
	Abre(Hud, 0, Foro);
	UUserWidMercado* Lista = Crea<UUserWidMercado>(TEXT("/Game/Geometry/Meshes/WidgetMercado.WidgetMercado_C"));
	ConFilas(Lista, {Valor(TEXT("ES0113900J37"), TEXT("55"))});
	Abre(Hud, 3, Lista);
	ASSERT_NE(Chart->GraficoInfor, nullptr);
	ASSERT_NE(Chart->GraficoInfor->Mercado, nullptr);
	ConFilas(Chart->GraficoInfor->Mercado, {Valor(TEXT("ES0113900J37"), TEXT("55"))});
	UUserWidMalla* Malla = Crea<UUserWidMalla>(TEXT("/Game/Geometry/Meshes/Malla.Malla_C"));
	Abre(Hud, 12, Malla);
	UUserWidCartera* Cartera = Crea<UUserWidCartera>(TEXT("/Game/Geometry/Meshes/WidgetCartera.WidgetCartera_C"));
	Abre(Hud, 4, Cartera);
	FFilaValorCartera Posicion;
	Posicion.Datos.Titulos = 10;
	Posicion.Datos.Grafico = Valor(TEXT("ES0113900J37"), TEXT("55"), 20.f);
	Cartera->Valores.Add(Posicion);
	UUserWidTicks* Ticks = Crea<UUserWidTicks>(TEXT("/Game/Geometry/Meshes/WidgetTicks.WidgetTicks_C"));
	Ticks->Datos = Valor(TEXT("ES0113900J37"), TEXT("55"));
	UUserWidgetVetana* VentanaTicks = Abre(Hud, 2, Ticks);
	UUserWidTicker* Entrada = NewObject<UUserWidTicker>(Hud);
	Entrada->Valor = Valor(TEXT("ES0113900J37"), TEXT("55"));
	Hud->FilasTicker = {Entrada};
	Juego->Favoritos = {Valor(TEXT("ES0113900J37"), TEXT("55"), 20.f)};

	Transporte->Reset();
	Juego->Actualizar = 1;
	Juego->PideActualizacion(1.f);
	Juego->PideActualizacion(1.f);
	ASSERT_EQ(Transporte->Num(), 2) << "requests do not wait for each other";
	// Marks the last reply as recent, so that what follows is not handled as the first reply after
	// a long gap.
	Juego->HoraRespuesta = FDateTime::Now();
	// The newer reply comes first; the older one arrives late.
	Transporte->Respond(1, 200, Respuesta(Registro(TEXT("ES0113900J37"), TEXT("55"), TEXT("21,00")), 1, TEXT("18/12/2026 16:06:00")));
	// This reply is stamped 16:05:59, a second before the one already applied, so its price of 19
	// must be dropped everywhere.
	Transporte->Respond(0, 200, Respuesta(Registro(TEXT("ES0113900J37"), TEXT("55"), TEXT("19,00")), 1, TEXT("18/12/2026 16:05:59")));
	FUIDriver::AdvanceTime(1.f / 60.f);

	EXPECT_EQ(Juego->UltimaHora, FDateTime(2026, 12, 18, 16, 6, 0));
	EXPECT_FLOAT_EQ(Juego->Favoritos[0].Ultimo, 21.f);
	// Comparing the filtered list as a whole proves two things at once: the quote was applied, and
	// it was applied only once.
	EXPECT_EQ(Chart->Llamadas.FilterByPredicate([](const FString& L) { return L.StartsWith(TEXT("ActualizarCotizacion")); }),
	    TArray<FString>({TEXT("ActualizarCotizacion 21.0000 7000")}));
	// The frame's change comes from the chart's own record, which has a previous close.
	EXPECT_TRUE(VentanaChart->Llamadas.Contains(TEXT("VerDiferencia ES0113900J37 0.0000")));
	EXPECT_FALSE(OtroChart->Llamadas.ContainsByPredicate([](const FString& L) { return L.StartsWith(TEXT("ActualizarCotizacion")); }));
	EXPECT_TRUE(Tecnico->GrafCanvas->Llamadas.Contains(TEXT("ActualizarCotizacion 21.0000 7000"))) << "the ISIN matches in any case";
	EXPECT_FALSE(
	    Foro->GrafCanvas->Llamadas.ContainsByPredicate([](const FString& L) { return L.StartsWith(TEXT("ActualizarCotizacion")); }))
	    << "another market";
	EXPECT_FLOAT_EQ(Chart->GraficoInfor->Mercado->Filas[0].Fila->Datos.Ultimo, 21.f) << "the chart's side list";
	EXPECT_FLOAT_EQ(Lista->Filas[0].Fila->Datos.Ultimo, 21.f);
	EXPECT_FLOAT_EQ(Lista->Filas[0].Datos.Ultimo, 0.f) << "the entry keeps the price it was listed with";
	EXPECT_TRUE(Malla->Llamadas.Contains(TEXT("ActualizaValor ES0113900J37"))) << Malla->Llamadas.Num();
	EXPECT_FLOAT_EQ(Cartera->Valores[0].Datos.Grafico.Ultimo, 21.f) << "the portfolio window's position takes the quote";
	// The trades frame is given the arriving quote itself, so its call shows 21, whereas the
	// chart's frame was given the chart's record.
	EXPECT_TRUE(VentanaTicks->Llamadas.Contains(TEXT("VerDiferencia ES0113900J37 21.0000")));
	EXPECT_EQ(Panel->Llamadas, TArray<FString>({TEXT("ActualizaValor ES0113900J37")}));
	EXPECT_EQ(Entrada->Llamadas.FilterByPredicate([](const FString& L) { return L.StartsWith(TEXT("Inicia")); }),
	    TArray<FString>({TEXT("Inicia ES0113900J37 21.0000")}));
	EXPECT_EQ(Ticks->UltimoVolumen, 0) << "nothing is recorded while the trades window is open";

	// Minimised, the trades window's tile counts each new volume, up to 99.
	VentanaTicks->Minimizar();
	Juego->HoraRespuesta = FDateTime::Now();
	// Sends the volumes 8000 to 8100, 101 different ones, so an uncapped badge would end at 101.
	for (int32 I = 0; I < 101; ++I)
	{
		// All these replies carry the same 16:07:00. An equal time is still accepted; only an
		// earlier one is refused.
		Juego->ParseaActualizacion(Respuesta(
		    Registro(TEXT("ES0113900J37"), TEXT("55"), TEXT("21,00"), *FString::FromInt(8000 + I)), 1, TEXT("18/12/2026 16:07:00")));
		if (I == 0)
		{
			EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(VentanaTicks->VentanaMini.Get(), TEXT("TextAlarAviso"))->GetText().ToString(), TEXT("1"));
			EXPECT_EQ(
			    ShellUtil::Hijo(VentanaTicks->VentanaMini.Get(), TEXT("BorderAlarAviso"))->GetVisibility(), ESlateVisibility::Visible);
			// The same volume again adds nothing.
			Juego->ParseaActualizacion(
			    Respuesta(Registro(TEXT("ES0113900J37"), TEXT("55"), TEXT("21,00"), TEXT("8000")), 1, TEXT("18/12/2026 16:07:00")));
			EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(VentanaTicks->VentanaMini.Get(), TEXT("TextAlarAviso"))->GetText().ToString(), TEXT("1"));
		}
	}
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(VentanaTicks->VentanaMini.Get(), TEXT("TextAlarAviso"))->GetText().ToString(), TEXT("99"));
	// The last volume is still recorded after the badge has stopped at 99, so repeats are
	// recognised beyond the cap.
	EXPECT_EQ(Ticks->UltimoVolumen, 8100);
	Hud->Contenido = nullptr;
}

// Moves, minimises and maximises the platform window through its notifications and counts saves.
// The watch compares states over time, so every change is followed by enough frames for it to
// notice.
TEST_F(FActualizacion, TheWindowWatchSavesAMovedOrMaximisedWindow)
{
	TSharedPtr<FGenericWindow> Ventana = FPlatformServices::Get().GetWindow();
	ASSERT_TRUE(Ventana.IsValid());
	// Lets the watch take in the starting position first, so that a save caused by start-up is not
	// counted below.
	FUIDriver::AdvanceTime(1.0, 0.1f);
	const int32 Antes = Juego->Guardados;
	FUIDriver::AdvanceTime(1.0, 0.1f);
	EXPECT_EQ(Juego->Guardados, Antes) << "a window that stays put is not saved";

	Ventana->NotifyMoved(Ventana->GetPosition().X + 1, Ventana->GetPosition().Y);
	// 0.6 s is enough for the watch to see the move, and a shift of a single pixel already has to
	// cause one save.
	FUIDriver::AdvanceTime(0.6, 0.1f);
	EXPECT_EQ(Juego->Guardados, Antes + 1);
	EXPECT_EQ(Juego->ZendavoVariables.VentanaPosi, FVector2D(Ventana->GetPosition().X, Ventana->GetPosition().Y));

	// Minimised: nothing is saved, however it moves.
	Ventana->NotifyMinimized(true);
	Ventana->NotifyMoved(Ventana->GetPosition().X + 40, Ventana->GetPosition().Y + 40);
	FUIDriver::AdvanceTime(1.0, 0.1f);
	EXPECT_EQ(Juego->Guardados, Antes + 1);
	EXPECT_EQ(Hud->VentanaMinimizada, 1);
	Ventana->NotifyMinimized(false);
	Ventana->NotifyMaximized(true);
	FUIDriver::AdvanceTime(0.6, 0.1f);
	EXPECT_EQ(Hud->VentanaMinimizada, 0);
	EXPECT_EQ(Juego->ZendavoVariables.VentanaPosi.Y, -1.0) << "the mark from which the next start maximises";
	// Only more than before, not exactly one more: the position changed while minimised and the
	// maximising may each cause a save.
	EXPECT_GT(Juego->Guardados, Antes + 1);
	EXPECT_TRUE(GEngine->GameViewport->bDisableWorldRendering);
}

// Steps world time past each limit and looks on both sides of it. The clocks are started by hand
// with the current time, as if the menu or ticker had just been shown.
TEST_F(FActualizacion, MenuFadesPrivateBlinkAndTickerFlashesEnd)
{
	UUserWidget* Arriba = Hud->MenuArriba.Get();
	UWidget* Control = ShellUtil::Hijo(Arriba, TEXT("BorderControl"));
	ASSERT_NE(Control, nullptr);
	Control->SetVisibility(ESlateVisibility::Visible);
	// From this start the control is fully opaque at 1.5 s, at 0.6 opacity after 3 s and collapsed
	// after 4.5 s.
	Hud->HoraControl = Ahora();
	FUIDriver::AdvanceTime(1.5, 0.1f);
	EXPECT_FLOAT_EQ(Control->GetRenderOpacity(), 1.0f);
	FUIDriver::AdvanceTime(1.5, 0.1f);
	EXPECT_FLOAT_EQ(Control->GetRenderOpacity(), 0.6f);
	EXPECT_EQ(Control->GetVisibility(), ESlateVisibility::Visible);
	FUIDriver::AdvanceTime(1.5, 0.1f);
	EXPECT_EQ(Control->GetVisibility(), ESlateVisibility::Collapsed);
	// Zero means that no fade is running, so the clock must be cleared when the control collapses.
	EXPECT_EQ(Hud->HoraControl, 0.0);

	ShellUtil::Visibilidad(Arriba, TEXT("BorderTicker"), ESlateVisibility::Visible);
	Hud->HoraTicker = float(Ahora());
	// The ticker bar has to be there at 7 s and gone at 8.5 s.
	FUIDriver::AdvanceTime(7.0, 0.1f);
	EXPECT_EQ(Vis(Arriba, TEXT("BorderTicker")), ESlateVisibility::Visible);
	FUIDriver::AdvanceTime(1.5, 0.1f);
	EXPECT_EQ(Vis(Arriba, TEXT("BorderTicker")), ESlateVisibility::Collapsed);

	// Unread private messages: the notice swaps red and black about every half second.
	UBorder* Aviso = ShellUtil::Hijo<UBorder>(Hud->MenuAbajo.Get(), TEXT("BorderUserAvisoPrivado"));
	ASSERT_NE(Aviso, nullptr);
	Juego->MensajesPrivados = 2;
	TArray<FLinearColor> Colores;
	for (int32 I = 0; I < 4; ++I)
	{
		// Samples are 0.6 s apart and the colour swaps about every half second, so each sample
		// should show the other colour. Neighbours are compared because either colour may come
		// first.
		FUIDriver::AdvanceTime(0.6, 0.1f);
		Colores.Add(Aviso->GetBrushColor());
	}
	const FLinearColor Rojo(1.f, 0.f, 0.f, 1.f);
	const FLinearColor Negro(0.f, 0.f, 0.f, 1.f);
	for (int32 I = 1; I < Colores.Num(); ++I)
	{
		EXPECT_TRUE((Colores[I] == Rojo && Colores[I - 1] == Negro) || (Colores[I] == Negro && Colores[I - 1] == Rojo)) << I;
	}
	Juego->MensajesPrivados = 0;
	// Gives the notice one more interval to settle after the count drops to 0; the colour it then
	// has must not change again.
	FUIDriver::AdvanceTime(0.6, 0.1f);
	const FLinearColor Quieto = Aviso->GetBrushColor();
	FUIDriver::AdvanceTime(1.2, 0.1f);
	EXPECT_EQ(Aviso->GetBrushColor(), Quieto);

	// A passed flash end gives the entry its theme back; an entry with no end is left alone.
	UUserWidTicker* Flash = NewObject<UUserWidTicker>(Hud);
	UUserWidTicker* Quieta = NewObject<UUserWidTicker>(Hud);
	Flash->Tema = 0;
	// Any one slot will do. The end lies 0.3 s ahead, so it passes during the second that is
	// advanced below.
	Flash->FinesFlash[3] = float(Ahora() + 0.3);
	Flash->FinBotones = float(Ahora() + 0.3);
	Flash->BotonesAbiertos = 1;
	Hud->FilasTicker = {Flash, Quieta};
	FUIDriver::AdvanceTime(1.0, 0.1f);
	// One call exactly, although both the flash and the buttons ran out. Clearing the end times to
	// 0 is what stops the theme from being applied again on each later tick.
	EXPECT_EQ(Flash->Llamadas, TArray<FString>({TEXT("AplicaTema 0")}));
	EXPECT_EQ(Flash->FinesFlash[3], 0.f);
	EXPECT_EQ(Flash->FinBotones, 0.f);
	EXPECT_EQ(Flash->BotonesAbiertos, 0);
	EXPECT_TRUE(Quieta->Llamadas.IsEmpty());
}

// Zero starts the clock. Nothing is asked at 59 s, one request is out by 61 s, and -1 marks the
// clock as stopped until something restarts it.
TEST_F(FActualizacion, RoomListClockAsksOnceAfterSixtySecondsAndStops)
{
	Transporte->Reset();
	Hud->TiempoServidores = 0.f;
	FUIDriver::AdvanceTime(59.0, 0.5f);
	EXPECT_EQ(Peticiones(*Transporte, TEXT("/UsersFavoritosUnreal?Tipo=ServerLista")), 0);
	FUIDriver::AdvanceTime(2.0, 0.5f);
	EXPECT_EQ(Peticiones(*Transporte, TEXT("/UsersFavoritosUnreal?Tipo=ServerLista")), 1);
	EXPECT_EQ(Hud->TiempoServidores, -1.f);
	FUIDriver::AdvanceTime(70.0, 0.5f);
	EXPECT_EQ(Peticiones(*Transporte, TEXT("/UsersFavoritosUnreal?Tipo=ServerLista")), 1) << "the reply restarts it, not the clock";
}

// Follows the two badge counters through price alarms and private messages, first without and then
// with a window open that can show them. The counters add up through the whole test.
TEST_F(FActualizacion, BadgesCountOnlyWithoutAnAlarmWindow)
{
	FDatosAlarma Alarma;
	Alarma.IdAlarma = 5;
	Alarma.Tipo = 0;
	Alarma.Precio = 10.f;
	Alarma.Grafico = Valor(TEXT("ES0113900J37"), TEXT("55"));
	// Two alarms alike except for their id. The quote of 10.01 passes the price of 10 for both, so
	// the badge goes straight to 2.
	Juego->Alarmas = {Alarma, Alarma};
	Juego->Alarmas[1].IdAlarma = 6;
	FDatosGrafico Cotizacion = Valor(TEXT("ES0113900J37"), TEXT("55"));
	Cotizacion.Ultimo = 10.01f;
	Juego->CompruebaAlarmas(Cotizacion);
	EXPECT_EQ(Hud->AvisosAlarmasHUD, 2);
	EXPECT_EQ(Vis(Hud->MenuAbajo.Get(), TEXT("BorderAlarAviso")), ESlateVisibility::Visible);
	EXPECT_EQ(Texto(TEXT("WidgetMenuAbajo/TextAlarAviso")), TEXT("2"));

	UUserWidAlarma* Ventana = Crea<UUserWidAlarma>(TEXT("/Game/Geometry/Meshes/WidgetAlarmas.WidgetAlarmas_C"));
	Abre(Hud, 5, Ventana);
	Ventana->Filas.Add({nullptr, Juego->Alarmas[0], 0});
	Ventana->Filas[0].Alarma.ISIN = TEXT("ES0113900J37");
	Ventana->Filas[0].Alarma.Plaza = TEXT("55");
	// Arms the first alarm again so that the same quote can set it off a second time. The badge
	// staying at 2 is then due to the open window and not to a spent alarm.
	Juego->Alarmas[0].Disparada = 0;
	Juego->CompruebaAlarmas(Cotizacion);
	EXPECT_EQ(Hud->AvisosAlarmasHUD, 2) << "the open alarm window shows it instead";
	EXPECT_FLOAT_EQ(Ventana->Filas[0].Alarma.Grafico.Ultimo, 10.01f) << "the window took the quote";

	// A private message: its own badge, and the alarm badge.
	FMensajeForo Privado;
	Privado.IdUsuario = 31;
	Privado.EnlaceMensaje = TEXT("juan");
	Juego->AvisaPrivado(Privado);
	EXPECT_EQ(Hud->MensajesPrivadosHUD, 1);
	EXPECT_EQ(Texto(TEXT("WidgetMenuAbajo/TextUserAviso")), TEXT("1"));
	// The open alarm window keeps price alarms off this badge, but a private message still raises
	// it from 2 to 3.
	EXPECT_EQ(Hud->AvisosAlarmasHUD, 3);
	// A user page of the sender open and not minimised takes it; minimised, it does not.
	UUserWidUser* Pagina = Crea<UUserWidUser>(TEXT("/Game/Geometry/Meshes/WidgetUser.WidgetUser_C"));
	// Matches the sender's id in the message, which is how the page is recognised as the right
	// one.
	Pagina->IdUsuario = 31;
	UUserWidgetVetana* VentanaPagina = Abre(Hud, 6, Pagina);
	Juego->AvisaPrivado(Privado);
	EXPECT_EQ(Hud->MensajesPrivadosHUD, 1);
	VentanaPagina->Minimizar();
	Juego->AvisaPrivado(Privado);
	EXPECT_EQ(Hud->MensajesPrivadosHUD, 2);
}

// Feeds replies with no quotes, just message tails, and checks that a forum message is counted,
// shown and added to its alarm once, even when the server sends it again after a gap.
TEST_F(FActualizacion, ForumAndPrivateMessagesOfTheReplyReachTheWatchOnce)
{
	Hud->Modo2D = true;
	UUserWidContenido* Panel = NewObject<UUserWidContenido>(Hud);
	Hud->Contenido = Panel;
	FDatosAlarma Foro;
	Foro.IdAlarma = 9;
	// For this kind of alarm Precio serves as a counter of messages: it goes from 0 to 1 when the
	// message for its ISIN arrives.
	Foro.Tipo = 4;
	Foro.ISIN = TEXT("ES0113900J37");
	Juego->Alarmas = {Foro};
	Juego->HoraRespuesta = FDateTime::Now();
	// The first field is the message id. It takes two characters, so the end of the test can cut
	// it with Mid(2) and send the same text as message 78.
	const FString Mensaje = TEXT("77[ES0113900J37[55[SAN[12[1,5[0[[0[3[4[pepe[av[Hola[18/12/2026 16:05:00[0[");
	// The tail starts with S when a private message precedes the forum part and with N when there
	// is none.
	const FString Privado = TEXT("S[501[Que tal[16:05[ana[31[");
	Juego->ParseaActualizacion(Respuesta(FString(), 0, TEXT("18/12/2026 16:06:00"), Privado + Mensaje));
	EXPECT_EQ(Juego->MensajesHoy, 1);
	EXPECT_EQ(Juego->UltimoForo, 77);
	EXPECT_EQ(Hud->MensajesPrivadosHUD, 1);
	EXPECT_FLOAT_EQ(Juego->Alarmas[0].Precio, 1.f);
	EXPECT_EQ(Panel->Llamadas, TArray<FString>({TEXT("NuevoMensajeForo 77")}));
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(Panel, TEXT("TextBlockMenHoy")), nullptr) << "the panel stand-in has no layout";

	// The same newest id again: nothing new.
	Juego->ParseaActualizacion(Respuesta(FString(), 0, TEXT("18/12/2026 16:06:01"), TEXT("N[77[")));
	// After a gap the id starts again, and the message already handed out is not handed out twice.
	Juego->HoraRespuesta = FDateTime::Now() - FTimespan(0, 11, 0);
	// The last reply lies eleven minutes back here, which is long enough to count as a gap and set
	// the newest id back to 0.
	Juego->ParseaActualizacion(Respuesta(FString(), 0, TEXT("18/12/2026 16:18:00"), TEXT("N[77[")));
	EXPECT_EQ(Juego->UltimoForo, 0);
	Juego->ParseaActualizacion(Respuesta(FString(), 0, TEXT("18/12/2026 16:18:01"), TEXT("N[") + Mensaje));
	EXPECT_EQ(Juego->UltimoForo, 77);
	// The id climbs back to 77, but the day's count, the panel's calls and the alarm's counter
	// must all stay as they were.
	EXPECT_EQ(Juego->MensajesHoy, 1);
	EXPECT_EQ(Panel->Llamadas.Num(), 1);
	EXPECT_FLOAT_EQ(Juego->Alarmas[0].Precio, 1.f);
	// A newer message is.
	Juego->ParseaActualizacion(Respuesta(FString(), 0, TEXT("18/12/2026 16:18:02"), TEXT("N[78") + Mensaje.Mid(2)));
	EXPECT_EQ(Juego->MensajesHoy, 2);
	EXPECT_EQ(Panel->Llamadas.Num(), 2);
	Hud->Contenido = nullptr;
}

// Adds favourites under each outcome: logged out, accepted, refused with two statuses, and no
// answer. Only the accepted one may change the list.
TEST_F(FActualizacion, FavouritesAddedRefusedAndLoggedOut)
{
	Transporte->Reset();
	Juego->Logeado = 0;
	Juego->AnadirFavorito(TEXT("ES0113900J37"), TEXT("55"));
	EXPECT_EQ(Peticiones(*Transporte, TEXT("FavoritoAdd")), 0);
	EXPECT_TRUE(Hud->VentanaLogin.IsValid()) << "logged out, the login window opens";

	Juego->Logeado = 1;
	Juego->IkUser = TEXT("clave");
	Juego->Personaje.IdUser = 42;
	// One favourite is there beforehand, so the test can see that the new one goes to the front
	// and not to the end.
	Juego->Favoritos = {Valor(TEXT("VIEJO"), TEXT("55"))};
	Juego->AnadirFavorito(TEXT("ES0113900J37"), TEXT("55"));
	const int32 Indice = Transporte->FindByUrlPart(TEXT("FavoritoAdd"));
	ASSERT_NE(Indice, INDEX_NONE);
	// The session's key and user number from above must come out as Uk and ik at the end of the
	// address.
	EXPECT_TRUE((*Transporte)[Indice].Url.EndsWith(
	    TEXT("/CotizacionComprar?Tipo=Unreal&Estado=FavoritoAdd&ISIN=ES0113900J37&Plaza=55&Uk=clave&ik=42")));
	Transporte->Respond(Indice, 200,
	    TEXT("ES0113900J37[BANCO EJEMPLO[x[55[A[10,00[10,50[12,00[9,00[1.500[x[2026-12-18 10:15:30[10,50[Corto[3[x[11,10[200[11,00[300["));
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_EQ(Juego->Favoritos.Num(), 2);
	EXPECT_EQ(Juego->Favoritos[0].ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(Juego->Favoritos[0].NombreLargo, TEXT("BANCO EJEMPLO"));

	// Refused by the server, with and without an error status: nothing is added.
	for (const int32 Codigo : {200, 403})
	{
		Juego->AnadirFavorito(TEXT("XX"), TEXT("55"));
		// A body of 0 is a refusal even with status 200, so the status alone must not decide
		// whether the value is added.
		ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("ISIN=XX"), Codigo, TEXT("0")));
		FUIDriver::AdvanceTime(1.f / 60.f);
		EXPECT_EQ(Juego->Favoritos.Num(), 2) << Codigo;
	}
	// No answer at all: the notice of a failed send.
	Juego->AnadirFavorito(TEXT("YY"), TEXT("55"));
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("ISIN=YY")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(Juego->Favoritos.Num(), 2);
}

// Uses one rising, one unchanged and one falling favourite to check the strip's texts and colours,
// then puts two toasts over it and finally empties it on both layouts.
TEST_F(FActualizacion, TheStripIsRebuiltFromFavouritesWithItsColoursAndAToastPaintsOverIt)
{
	Juego->Favoritos = {Valor(TEXT("ES0113900J37"), TEXT("55"), 10.f), Valor(TEXT("ES0144580Y14"), TEXT("55"), 10.f),
	    Valor(TEXT("ES0148396007"), TEXT("55"), 10.f)};
	Juego->Favoritos[0].NombreLargo = TEXT("BANCO EJEMPLO");
	Juego->Favoritos[0].Ultimo = 10.15f;
	Juego->Favoritos[0].Diferencia = 1.5f;
	Juego->Favoritos[1].NombreLargo = TEXT("ELECTRICA");
	Juego->Favoritos[1].Ultimo = 10.f;
	Juego->Favoritos[2].NombreLargo = TEXT("TEXTIL");
	Juego->Favoritos[2].Ultimo = 9.8f;
	Juego->Favoritos[2].Diferencia = -2.f;
	Juego->RellenaFavoritos();
	// The second call on the same list would double the entries to six if the old ones were not
	// cleared first.
	Juego->RellenaFavoritos();
	UScrollBox* Tira = ShellUtil::Hijo<UScrollBox>(Hud->MenuArriba.Get(), TEXT("ScrollBoxFavoritos"));
	ASSERT_NE(Tira, nullptr);
	ASSERT_EQ(Tira->GetChildrenCount(), 3) << "rebuilt, not appended";
	struct FCaso
	{
		const TCHAR* Nombre;
		const TCHAR* Cambio;
		FColor Color;
	};
	const FCaso Casos[] = {{TEXT("BANCO EJEMPLO"), TEXT("1,50%"), Juego->ColorSubeOscuro},
	    {TEXT("ELECTRICA"), TEXT("0,00%"), Juego->ColorIgualOscuro}, {TEXT("TEXTIL"), TEXT("-2,00%"), Juego->ColorBajaOscuro}};
	for (int32 I = 0; I < 3; ++I)
	{
		UUserWidServerListaPeq* Entrada = Cast<UUserWidServerListaPeq>(Tira->GetChildAt(I));
		ASSERT_NE(Entrada, nullptr);
		EXPECT_EQ(Entrada->Tipo, 1);
		// The entry keeps its position in Favoritos, so the strip has to be rebuilt whenever that
		// list changes order.
		EXPECT_EQ(Entrada->Indice, I);
		EXPECT_EQ(Entrada->ISIN, Juego->Favoritos[I].ISIN);
		EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(Entrada, TEXT("TexServer"))->GetText().ToString(), Casos[I].Nombre);
		UTextBlock* Cambio = ShellUtil::Hijo<UTextBlock>(Entrada, TEXT("TextUser"));
		EXPECT_EQ(Cambio->GetText().ToString(), Casos[I].Cambio);
		const FColor C = Casos[I].Color;
		// The channels are divided by 255 without the sRGB conversion that building a linear
		// colour from an FColor does. A channel of 128 is expected as about 0.50, not 0.22.
		EXPECT_EQ(Cambio->GetColorAndOpacity().GetSpecifiedColor(), FLinearColor(C.R / 255.f, C.G / 255.f, C.B / 255.f, C.A / 255.f)) << I;
		UScrollBoxSlot* Hueco = Cast<UScrollBoxSlot>(Entrada->Slot);
		ASSERT_NE(Hueco, nullptr);
		EXPECT_EQ(Hueco->GetPadding(), FMargin(0.f, 1.f, 0.f, 0.f));
	}

	// A price alarm's toast over the desktop, and a new trade's below it with the warning image.
	FDatosAlarma Alarma;
	Alarma.IdAlarma = 3;
	Alarma.Tipo = 0;
	Alarma.Aviso = 1;
	Alarma.Precio = 4.25f;
	Alarma.Grafico.NombreLargo = TEXT("ACME");
	Juego->NotificaAlarma(Alarma);
	Alarma.IdAlarma = 4;
	Alarma.Tipo = 5;
	Juego->NotificaAlarma(Alarma);
	// Gives both toasts time to appear before they are counted and the picture is taken.
	FUIDriver::AdvanceTime(0.7, 0.1f);
	ASSERT_EQ(FSlateNotificationManager::Get().GetNotifications().Num(), 2);
	ASSERT_TRUE(
	    FUIDriver::Screenshot(FString((PruebaShell::CarpetaCapturas(Carpeta, "KALV_SHELL_SHOT_DIR") + "/favoritos-aviso.png").c_str())));

	// Emptied, the strip stays empty; on a touch layout the old entries stay but it is collapsed.
	Juego->Favoritos.Empty();
	Juego->RellenaFavoritos();
	EXPECT_EQ(Tira->GetChildrenCount(), 0);
	Juego->Favoritos = {Valor(TEXT("ES0113900J37"), TEXT("55"))};
	Juego->RellenaFavoritos();
	Juego->Mobile = true;
	Juego->Favoritos.Empty();
	Juego->RellenaFavoritos();
	// With Mobile set, the strip is hidden without being cleared, so the entry from the previous
	// fill is still a child.
	EXPECT_EQ(Tira->GetChildrenCount(), 1);
	EXPECT_EQ(Tira->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Vis(Hud->MenuArriba.Get(), TEXT("ButtonFavoritos")), ESlateVisibility::Collapsed);
	Juego->Mobile = false;
	// The notification manager is shared by the whole process, so toasts left here would be
	// counted by later tests.
	FSlateNotificationManager::Get().Reset();
}

// Places one object of each scene kind on the value, with neighbours on another market or value,
// and parses the same reply twice: first with world rendering off, then on. Only the second may
// reach the scene.
TEST_F(FActualizacion, SceneObjectsGetQuotesOnlyWhileTheWorldIsPainted)
{
	UWorld* Mundo = GEngine->GameViewport->GetWorld();
	AGraficoStockActor* Lista3D = Mundo->SpawnActor<AGraficoStockActor>();
	Lista3D->Tipo = 3;
	AGraficoStockActor* Grafico3D = Mundo->SpawnActor<AGraficoStockActor>();
	Grafico3D->Tipo = 1;
	Grafico3D->MyWidgetGra = NewObject<UWidgetComponent>(Grafico3D);
	UUserWidGrafico* Pantalla = Grafico(Valor(TEXT("ES0113900J37"), TEXT("55")));
	Grafico3D->MyWidgetGra->SetWidget(Pantalla);
	AGraficoStockActor* OtraPlaza3D = Mundo->SpawnActor<AGraficoStockActor>();
	OtraPlaza3D->Tipo = 1;
	OtraPlaza3D->MyWidgetGra = NewObject<UWidgetComponent>(OtraPlaza3D);
	UUserWidGrafico* OtraPlaza = Grafico(Valor(TEXT("ES0113900J37"), TEXT("22")));
	OtraPlaza3D->MyWidgetGra->SetWidget(OtraPlaza);
	AActorTicker* Pared = Mundo->SpawnActor<AActorTicker>();
	AActorTickerMadrid* Tablero = Mundo->SpawnActor<AActorTickerMadrid>();
	AActorTicker3D* Igual = Mundo->SpawnActor<AActorTicker3D>();
	Igual->ISIN = TEXT("ES0113900J37");
	Igual->Plaza = TEXT("55");
	AActorTicker3D* Otro = Mundo->SpawnActor<AActorTicker3D>();
	Otro->ISIN = TEXT("OTRO");
	Otro->Plaza = TEXT("55");
	// The same ISIN on another market is another value.
	AActorTicker3D* OtraPlazaMonitor = Mundo->SpawnActor<AActorTicker3D>();
	// This call is itself recorded, so the count of 1 checked at the end means that the reply
	// added nothing.
	OtraPlazaMonitor->ActualizaValor(Valor(TEXT("ES0113900J37"), TEXT("22")));
	// A 3D candle chart drawn by its own engine, and a quote screen.
	AGraficoStockActor* Velas3D = Mundo->SpawnActor<AGraficoStockActor>();
	Velas3D->Tipo = 9;
	Velas3D->ISIN = TEXT("ES0113900J37");
	{
		// The inner block keeps this name from hiding the Registro function, which is needed again
		// below. The chart's engine takes ownership of the record through the move.
		TUniquePtr<FDatosGrafico> Registro = MakeUnique<FDatosGrafico>(Valor(TEXT("ES0113900J37"), TEXT("55")));
		Registro->Ultimo = 20.f;
		Velas3D->Motor.AdoptaDatos(std::move(Registro));
	}
	// Quote screens showing a row of the value at 20: of a chart in list mode, of that chart on
	// another market, and of an actor that hands its screen nothing.
	const auto Fila = [](UObject* Dueno, const TCHAR* Plaza)
	{
		UMeshCotizacion* P = NewObject<UMeshCotizacion>(Dueno);
		P->Tipo = 4;
		P->PonMaterial(0, 0);
		FDatosGrafico V = Valor(TEXT("es0113900j37"), Plaza);
		// Every screen starts at 20, so 21 afterwards shows that the quote was taken and 20 that
		// it was passed over.
		V.Ultimo = 20.f;
		V.Anterior = 19.f;
		P->PonValor(V, 0);
		return P;
	};
	AGraficoStockActor* Lista11 = Mundo->SpawnActor<AGraficoStockActor>();
	Lista11->Tipo = 11;
	Lista11->PantallaLista = Fila(Lista11, TEXT("55"));
	AGraficoStockActor* OtraPlaza11 = Mundo->SpawnActor<AGraficoStockActor>();
	OtraPlaza11->Tipo = 11;
	OtraPlaza11->PantallaLista = Fila(OtraPlaza11, TEXT("22"));
	UMeshCotizacion* Suelta = Fila(Mundo->SpawnActor<AActor>(), TEXT("55"));
	// This screen belongs to a plain actor that forwards nothing, so it can be reached only
	// through this list.
	Juego->PantallasMundo = {Suelta};
	Juego->GraficosMundo = {Lista3D, Grafico3D, OtraPlaza3D, Velas3D, Lista11, OtraPlaza11};
	Juego->TickersMundo = {Pared};
	Juego->MonitoresMundo = {Igual, Otro, OtraPlazaMonitor};
	Juego->TickerMadrid = Tablero;
	Hud->Modo2D = false;
	Juego->HoraRespuesta = FDateTime::Now();
	const FString Una = Respuesta(Registro(TEXT("ES0113900J37"), TEXT("55"), TEXT("21,00")), 1, TEXT("18/12/2026 16:06:00"));

	// The HUD turned world rendering off: the scene is not fed.
	ASSERT_TRUE(GEngine->GameViewport->bDisableWorldRendering);
	Juego->ParseaActualizacion(Una);
	EXPECT_TRUE(Lista3D->Llamadas.IsEmpty());
	EXPECT_EQ(Suelta->Datos.Ultimo, 20.f);
	EXPECT_TRUE(Pared->Llamadas.IsEmpty());

	GEngine->GameViewport->bDisableWorldRendering = false;
	// The same reply can be used again because its time is equal to the last one and not earlier.
	Juego->ParseaActualizacion(Una);
	EXPECT_EQ(Lista3D->Llamadas, TArray<FString>({TEXT("ActualizaMercado ES0113900J37")}));
	// A 3D chart takes the quotes of its own value on its own market.
	EXPECT_TRUE(Pantalla->Llamadas.Contains(TEXT("ActualizarCotizacion 21.0000 7000")));
	EXPECT_EQ(OtraPlaza->Veces(TEXT("ActualizarCotizacion")), 0);
	// Read from the engine's record, since this chart has no widget whose calls could be checked.
	EXPECT_EQ(Velas3D->Motor.Datos->Ultimo, 21.f) << "the candle chart's engine took the tick";
	// The quote screens take the quote of their value on their market only.
	EXPECT_EQ(Lista11->PantallaLista->Datos.Ultimo, 21.f);
	EXPECT_EQ(OtraPlaza11->PantallaLista->Datos.Ultimo, 20.f);
	EXPECT_EQ(Suelta->Datos.Ultimo, 21.f);
	EXPECT_EQ(Tablero->Llamadas, TArray<FString>({TEXT("ActualizaValor ES0113900J37")}));
	EXPECT_EQ(Pared->Llamadas, TArray<FString>({TEXT("ActualizaValor ES0113900J37")}));
	EXPECT_EQ(Igual->Llamadas, TArray<FString>({TEXT("ActualizaValor ES0113900J37")}));
	EXPECT_TRUE(Otro->Llamadas.IsEmpty());
	EXPECT_EQ(OtraPlazaMonitor->Llamadas.Num(), 1);
	// A single-value monitor adds no key of its own.
	EXPECT_FALSE(Juego->CuerpoActualizacion().Contains(TEXT("[OTRO[")));
	// The viewport belongs to the engine and not to this test, so the flag goes back to the value
	// the test found.
	GEngine->GameViewport->bDisableWorldRendering = true;
}
