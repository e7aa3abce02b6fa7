/*
 * Drives the chart pane widget through a fake HTTP transport: a test opens a pane, answers its
 * requests by hand and checks what it then asks, shows and stores. The usual path is quote
 * request, quote reply, request for today's series, series reply, with Entrega after a reply so
 * that the pane handles it before the next step. The tests read the pane's fields and its log of
 * called methods, counted with Veces. The later ones feed live quotes straight into the pane, from
 * the home panel and from the grid, and compare the painted pixels.
 */
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "CotizacionPrueba.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidMalla.h"
#include "Market/UserWidMercadoRow.h"
#include "Render2D/Texture2D.h"
#include "ShellTestSupport.h"

#include <cstdlib>
#include <string>
#include <vector>

using PruebaShell::Cotizacion;
using PruebaShell::PaginaIntradia;

namespace
{
	// The tests index the transport's log from 0 because it holds just the requests of the pane
	// opened last: AbreGrafico leaves the quote request at index 0, or nothing when the code is
	// refused. AbreConSerie and Incrusta reset the log themselves.
	class FPanelGrafico : public FEscritorioGraficos
	{
	protected:
		// A search that found nothing returns INDEX_NONE. Turning it into a text makes the
		// comparison fail with a readable message instead of indexing outside the log.
		FString Url(int32 Indice) const { return Indice == INDEX_NONE ? FString(TEXT("<none>")) : (*Transporte)[Indice].Url; }

		// A pane whose quote and today's series have arrived.
		UUserWidGrafico* AbreConSerie(const TCHAR* Hora = TEXT("2024-03-05 17:35:09"))
		{
			// The two replies can't be given together: the series request exists only once the
			// quote reply has been delivered. The default hour is after noon, so the pane starts
			// with five-minute bars.
			UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
			if (!Pane || !Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"), Hora)))
			{
				// A null return stands for any step that failed, so callers assert on the pointer
				// before they use it.
				return nullptr;
			}
			Entrega();
			if (!Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 200,
			        PaginaIntradia({TEXT("05/03/2024 09:05:00"), TEXT("05/03/2024 09:06:00"), TEXT("05/03/2024 17:35:00")})))
			{
				return nullptr;
			}
			Entrega();
			// With the quote and series requests forgotten, a test can expect a count of 0 for
			// "nothing asked" and find the next request at index 0.
			Transporte->Reset();
			return Pane;
		}

		// A pane made as the grid, the home panel or the forum make theirs, shown on the viewport.
		UUserWidGrafico* Incrusta(TFunctionRef<void(UUserWidGrafico&)> Modo)
		{
			// Builds the widget from its blueprint class without a frame window around it. The
			// order below matters: value and mode go in first, because showing the pane constructs
			// it, and construction reads both and sends the quote request.
			UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"));
			UUserWidGrafico* Pane = Clase ? Cast<UUserWidGrafico>(CreateWidget<UUserWidget>(Hud->GetWorld(), Clase)) : nullptr;
			EXPECT_NE(Pane, nullptr);
			if (!Pane)
			{
				return nullptr;
			}
			Pane->DatosValor.ISIN = TEXT("ES0113900J37");
			Pane->DatosValor.Plaza = TEXT("55");
			Modo(*Pane);
			// Emptied before the pane is shown, not after, so that the quote request sent by its
			// construction is the one at index 0.
			Transporte->Reset();
			Pane->AddToViewport(0);
			return Pane;
		}

		// Looks the child up by name. A missing child is reported as a failure here and Visible is
		// returned, so the caller can go on without a null check.
		static ESlateVisibility VisDe(UUserWidget* W, const TCHAR* Nombre)
		{
			UWidget* Hijo = W ? W->GetWidgetFromName(FName(Nombre)) : nullptr;
			EXPECT_NE(Hijo, nullptr) << FString(Nombre).ToUtf8();
			return Hijo ? Hijo->GetVisibility() : ESlateVisibility::Visible;
		}

		// A null target gives 0 by 0, which fails the size comparison instead of crashing the
		// test.
		static FIntPoint TamanoDe(UCanvasRenderTarget2D* T)
		{
			int32 W = 0, H = 0;
			if (T)
			{
				T->GetSize(W, H);
			}
			return FIntPoint(W, H);
		}

		// Gives null both when no child has the name and when the child isn't a button. The pane
		// itself must not be null.
		static UButton* Boton(UUserWidGrafico* Pane, const TCHAR* Nombre) { return Cast<UButton>(Pane->GetWidgetFromName(FName(Nombre))); }
	};
}

// The market code decides the host and the form of the series address: 55 goes to a static page on
// the Web host, 65 to a query on the Intradia host. The quote request has the same form for both.
TEST_F(FPanelGrafico, TheQuoteAsksTheSeriesFromTheHostOfItsKind)
{
	struct FCaso
	{
		const TCHAR* Plaza;
		FString Serie;
	};
	const FCaso Casos[] = {
	    {TEXT("55"), FString(Web) + TEXT("/GrafIntraPruNu/GrINuES0113900J3755.html")},
	    {TEXT("65"), FString(Intradia) + TEXT("/DatosIntradia.aspx?ISIN=ES0113900J37&Plaza=65")},
	};
	for (const FCaso& C : Casos)
	{
		UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), C.Plaza);
		ASSERT_NE(Pane, nullptr);
		ASSERT_EQ(Transporte->Num(), 1);
		const FHttpTestRequest& Valor = (*Transporte)[0];
		EXPECT_EQ(Valor.Url, Juego->UrlServidor + TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=") + C.Plaza + TEXT("&hif=0"));
		EXPECT_EQ(Valor.Verb, TEXT("GET"));
		EXPECT_EQ(Valor.GetHeader(TEXT("Content-Type")), TEXT("application/json"));
		// Esperando stays 1 from the quote request through the series request, with no gap between
		// them in which the pane would look finished.
		EXPECT_EQ(Pane->Esperando, 1);
		ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), C.Plaza)));
		Entrega();
		EXPECT_EQ(Pane->Construido, 1);
		EXPECT_EQ(Pane->DatosValor.NombreLargo, TEXT("BANCO EJEMPLO SA"));
		ASSERT_EQ(Transporte->Num(), 2) << FString(C.Plaza).ToUtf8();
		EXPECT_EQ(Url(1), C.Serie);
		// The series is still awaited.
		EXPECT_EQ(Pane->Esperando, 1);
	}
}

// The hour of the quote picks the bar size, with the cut exactly at noon: 11:59:00 gives
// one-minute bars and 12:00:00 already gives five-minute bars.
TEST_F(FPanelGrafico, MorningAndAfternoonQuotesChooseTheBarInterval)
{
	const std::pair<const TCHAR*, int32> Casos[] = {{TEXT("2024-03-05 11:59:00"), 1}, {TEXT("2024-03-05 12:00:00"), 5}};
	for (const auto& [Hora, Intervalo] : Casos)
	{
		UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
		ASSERT_NE(Pane, nullptr);
		ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"), Hora)));
		Entrega();
		// The chart's data exist once the quote has been delivered. The interval must agree in two
		// places, the chart's data and the pane's own copy of the value.
		ASSERT_NE(Pane->GrafCanvas->Motor.Datos, nullptr);
		EXPECT_EQ(Pane->GrafCanvas->Motor.Datos->Intervalo, Intervalo) << FString(Hora).ToUtf8();
		EXPECT_EQ(Pane->DatosValor.Intervalo, Intervalo) << FString(Hora).ToUtf8();
	}
}

// The page answered here names a day but holds no bars. That counts as empty, so the pane goes on
// to the page of several days and keeps waiting.
TEST_F(FPanelGrafico, AnEmptyIntradayPageFallsBackToSeveralDays)
{
	UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
	ASSERT_NE(Pane, nullptr);
	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 200, TEXT("{05/03/2024[}")));
	Entrega();
	const int32 Dias = Transporte->FindPendingByUrlPart(TEXT("/GrafIntraHis/InTodNewES0113900J3755.html"));
	ASSERT_NE(Dias, INDEX_NONE);
	EXPECT_TRUE(Url(Dias).StartsWith(Web));
	EXPECT_EQ(Pane->Esperando, 1);
	// With bars the several-day page is not needed.
	UUserWidGrafico* Otro = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
	// A second pane for the same value starts from a new log, so the zero pending requests
	// expected below concern this pane alone.
	ASSERT_NE(Otro, nullptr);
	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 200,
	    PaginaIntradia({TEXT("05/03/2024 09:05:00"), TEXT("05/03/2024 09:06:00"), TEXT("05/03/2024 09:07:00")})));
	Entrega();
	EXPECT_EQ(Transporte->NumPending(), 0);
	EXPECT_EQ(Otro->Esperando, 0);
	EXPECT_EQ(Otro->GrafCanvas->Motor.Datos->Intradia.Num(), 3);
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("panel-grafico-intradia.png")));
}

// Esperando is a flag and PeticionesEnCurso a count. The flag and the waiting circle go off when
// the count is back at 0, and a failed connection or a 500 status lowers it just as a good reply
// does.
TEST_F(FPanelGrafico, WaitingEndsWithTheLastRequestWhateverBecameOfIt)
{
	UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
	ASSERT_NE(Pane, nullptr);
	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	// A historic and a several-day request on top of today's series: three outstanding.
	Pane->PedirHistorico(12);
	Pane->GrafCanvas->Motor.Datos->IntradiaCargado = 1;
	EXPECT_EQ(Transporte->NumPending(), 2);
	ASSERT_NE(Pane->CircularEspera, nullptr);
	EXPECT_EQ(Pane->CircularEspera->GetVisibility(), ESlateVisibility::Visible);
	// Reversed: the newest first, one failing, one with another status.
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("/GrafHisto/")));
	Entrega();
	// The historic request has failed but today's series is still out, so the end of the newest
	// request must not end the wait.
	EXPECT_EQ(Pane->Esperando, 1);
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 500, TEXT("")));
	Entrega();
	EXPECT_EQ(Pane->Esperando, 0);
	EXPECT_EQ(Pane->PeticionesEnCurso, 0);
	EXPECT_EQ(Pane->CircularEspera->GetVisibility(), ESlateVisibility::Hidden);
	// Pressing the period again asks again.
	Pane->PedirHistorico(12);
	// The failed page wasn't taken as loaded, so the same period sends its request again and 12 is
	// noted once more as the period to show on arrival.
	EXPECT_NE(Transporte->FindPendingByUrlPart(TEXT("/GrafHisto/GrHES0113900J3755.html")), INDEX_NONE);
	EXPECT_EQ(Pane->PeriodoPendiente, 12);
}

// Replies can overtake a change of value. The pane has to recognise that a series belongs to the
// value it showed before and drop it, without ending the wait for the new quote.
TEST_F(FPanelGrafico, AReplyForAnotherValueChangesNothing)
{
	UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
	ASSERT_NE(Pane, nullptr);
	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	FDatosGrafico Otro;
	Otro.ISIN = TEXT("ES0178430E18");
	Otro.Plaza = TEXT("55");
	// Changes the value in the same pane while the first value's series is still pending; from
	// here on that series is out of date.
	Pane->PedirValor(Otro);
	EXPECT_NE(Transporte->FindPendingByUrlPart(TEXT("ISIN=ES0178430E18&Plaza=55")), INDEX_NONE);
	// The old value's series arrives after the change.
	ASSERT_TRUE(Transporte->RespondByUrlPart(
	    TEXT("/GrafIntraPruNu/GrINuES0113900J37"), 200, PaginaIntradia({TEXT("05/03/2024 09:05:00"), TEXT("05/03/2024 09:06:00")})));
	Entrega();
	// Bars of the old value here would be drawn under the new value's name.
	EXPECT_TRUE(Pane->GrafCanvas->Motor.Datos->Intradia.IsEmpty());
	EXPECT_EQ(Pane->Esperando, 1) << "the new quote is still awaited";
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("ISIN=ES0178430E18"), 200, Cotizacion(TEXT("ES0178430E18"), TEXT("55"))));
	Entrega();
	EXPECT_EQ(Pane->GrafCanvas->Motor.Datos->ISIN, TEXT("ES0178430E18"));
	// The new value then follows the normal path: its quote reply leads to the request for its own
	// series.
	EXPECT_NE(Transporte->FindPendingByUrlPart(TEXT("/GrafIntraPruNu/GrINuES0178430E1855.html")), INDEX_NONE);
}

// The codes go into the address as they are, so one with a character that would alter it stops the
// request: "&" would begin another parameter, "../" would climb the path. A space and an empty
// code are refused too, and the pane doesn't wait.
TEST_F(FPanelGrafico, ACodeThatIsNotPlainIsNeverRequested)
{
	for (const TCHAR* ISIN : {TEXT("ES01&Plaza=1"), TEXT("../x"), TEXT("ES 01"), TEXT("")})
	{
		UUserWidGrafico* Pane = AbreGrafico(ISIN, TEXT("55"));
		ASSERT_NE(Pane, nullptr);
		EXPECT_EQ(Transporte->Num(), 0) << FString(ISIN).ToUtf8();
		EXPECT_EQ(Pane->Esperando, 0);
	}
	// The market code goes through the same check as the ISIN: a good ISIN with "5&5" asks
	// nothing.
	UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("5&5"));
	ASSERT_NE(Pane, nullptr);
	EXPECT_EQ(Transporte->Num(), 0);
}

// The quote reply is the moment at which the indicators are set. A desktop pane gets two EMA and a
// BOLL, a mobile one goes without the BOLL, and a pane with a document waiting gets none of the
// defaults because the document brings its own.
TEST_F(FPanelGrafico, DefaultIndicatorsFollowTheDocumentAndTheDevice)
{
	struct FCaso
	{
		bool bDocumento;
		bool bMovil;
		std::vector<int32> Tipos;
	};
	const FCaso Casos[] = {
	    {false, false, {ETipoIndicador::EMA, ETipoIndicador::EMA, ETipoIndicador::BOLL}},
	    {false, true, {ETipoIndicador::EMA, ETipoIndicador::EMA}},
	    {true, false, {}},
	};
	for (const FCaso& C : Casos)
	{
		Juego->EsMovil = C.bMovil;
		UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
		ASSERT_NE(Pane, nullptr);
		if (C.bDocumento)
		{
			// Has to be in place before the reply is delivered, since handling the reply is what
			// loads the document. This one is an empty window, so the list stays empty.
			Pane->DocumentoPendiente = TEXT("<Ventana/>");
		}
		ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
		Entrega();
		const TArray<FGraficoIndicador*>& Lista = Pane->GrafCanvas->Motor.Indicadores;
		ASSERT_EQ(Lista.Num(), static_cast<int32>(C.Tipos.size()));
		for (int32 I = 0; I < Lista.Num(); ++I)
		{
			EXPECT_EQ(Lista[I]->Indicador, C.Tipos[I]);
		}
		if (Lista.Num() == 3)
		{
			EXPECT_FLOAT_EQ(Lista[0]->Lineas[0].Valor, 100.0f);
			EXPECT_EQ(Lista[1]->Lineas[0].Color, 0xff0000ffu);
			EXPECT_FALSE(Lista[2]->Lineas[1].Visible);
			EXPECT_FALSE(Lista[2]->Lineas[2].Visible);
		}
		EXPECT_EQ(Pane->Veces(TEXT("CargarXml")), C.bDocumento ? 1 : 0);
		// Set in the document case as well, although no indicator was added: it says that the step
		// is done, not that the list has entries.
		EXPECT_EQ(Pane->IndicadoresPuestos, 1);
	}
	Juego->EsMovil = false;
}

TEST_F(FPanelGrafico, TheQuoteReplyMakesTheQuoteRowAndShowsTheName)
{
	UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
	ASSERT_NE(Pane, nullptr);
	EXPECT_EQ(Pane->FilaCotizacion, nullptr);
	ASSERT_NE(Pane->VentanaPadre, nullptr);
	UTextBlock* Titulo = Cast<UTextBlock>(Pane->VentanaPadre->GetWidgetFromName(TEXT("TextNombreCabecera")));
	ASSERT_NE(Titulo, nullptr);
	// A marker text, so that the short name found after the reply must have been written by the
	// reply and not when the window opened.
	Titulo->SetText(FText::FromString(TEXT("antes")));
	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	EXPECT_EQ(Titulo->GetText().ToString(), TEXT("EJEMPLO")) << "the frame shows the value's short name";
	UUserWidMercadoRow* Fila = Pane->FilaCotizacion.Get();
	ASSERT_NE(Fila, nullptr);
	EXPECT_EQ(Fila->GetParent(), Pane->GetWidgetFromName(TEXT("HorizontalBoxCotiza")));
	EXPECT_EQ(Fila->TipoFila, 2);
	// The row holds a link back to its pane, and its layout follows the chart's VeoCotizacion.
	EXPECT_EQ(Fila->Grafico.Get(), Pane);
	EXPECT_FLOAT_EQ(Fila->Datos.Anterior, 4.40f);
	EXPECT_EQ(Fila->Disposicion, Pane->GrafCanvas->Motor.VeoCotizacion);
	EXPECT_EQ(VisDe(Fila, TEXT("ButQuitar")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Cast<UTextBlock>(Pane->GetWidgetFromName(TEXT("TextNombre")))->GetText().ToString(), TEXT("BANCO EJEMPLO SA"));
	// A second quote reply fills the same row again.
	Pane->PedirCotizacion();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("ValoresPidoUnreal"), 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	// The row is made once and filled again. A new row per reply would leave two in the box and
	// break the pointers that others hold to the first.
	EXPECT_EQ(Pane->FilaCotizacion.Get(), Fila);
	// Two fillings: one by the first reply, one by the second. The log is searched by the start of
	// the text, so whatever follows the method's name doesn't matter.
	EXPECT_EQ(Fila->Llamadas.FilterByPredicate([](const FString& L) { return L.StartsWith(TEXT("Inicia")); }).Num(), 2);
}

// The three ways of embedding are told apart by one flag each, set before construction. The table
// gives what each one leaves visible, and the same checks run for the three.
TEST_F(FPanelGrafico, EachEmbeddingChangesItsOwnChildren)
{
	struct FCaso
	{
		const char* Nombre;
		// A plain function pointer is enough because the lambdas in the table capture nothing.
		void (*Pon)(UUserWidGrafico&);
		int32 VeoCotizacion;
		ESlateVisibility Menu, Cerrar, Quitar;
		int32 TipoGrafico;
	};
	// The grid's cell takes the saved default, off here; the forum always shows the quote.
	const auto Plegado = [](ESlateVisibility V) { return V == ESlateVisibility::Collapsed; };
	// Menu stands for two boxes, the main menu and the bottom bar, which go together. The home
	// panel draws type 4 whatever the saved default is, while the grid and the forum take the
	// saved 2.
	const FCaso Casos[] = {
	    {"grid", [](UUserWidGrafico& P) { P.ModoMalla = 1; }, 0, ESlateVisibility::Collapsed, ESlateVisibility::Visible,
	        ESlateVisibility::Visible, 2},
	    {"home", [](UUserWidGrafico& P) { P.ModoInicio = 1; }, 0, ESlateVisibility::Visible, ESlateVisibility::Collapsed,
	        ESlateVisibility::Collapsed, 4},
	    {"forum", [](UUserWidGrafico& P) { P.ModoForo = 1; }, 1, ESlateVisibility::Visible, ESlateVisibility::Visible,
	        ESlateVisibility::Collapsed, 2},
	};
	// The quote is saved as off so that the forum's 1 can't come from the default.
	Juego->GraficoDefecto.VeoCotizacion = 0;
	Juego->GraficoDefecto.TipoGrafico = 2;
	for (const FCaso& C : Casos)
	{
		UUserWidGrafico* Pane = Incrusta(C.Pon);
		ASSERT_NE(Pane, nullptr);
		ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
		Entrega();
		ASSERT_NE(Pane->FilaCotizacion, nullptr) << C.Nombre;
		EXPECT_EQ(Pane->FilaCotizacion->Disposicion, C.VeoCotizacion) << C.Nombre;
		// Compared as collapsed or not collapsed, because a shown box may use another of the
		// visible states, such as one that lets clicks through. The two buttons below must match
		// exactly.
		EXPECT_EQ(Plegado(VisDe(Pane, TEXT("BoxMenuPrin"))), Plegado(C.Menu)) << C.Nombre;
		EXPECT_EQ(Plegado(VisDe(Pane, TEXT("HorizontalBoxAbajo"))), Plegado(C.Menu)) << C.Nombre;
		EXPECT_EQ(VisDe(Pane, TEXT("ButCerrarr")), C.Cerrar) << C.Nombre;
		EXPECT_EQ(VisDe(Pane->FilaCotizacion.Get(), TEXT("ButQuitar")), C.Quitar) << C.Nombre;
		EXPECT_EQ(Pane->GrafCanvas->Motor.TipoGrafico, C.TipoGrafico) << C.Nombre;
		EXPECT_EQ(Pane->MenuVisible, C.Menu == ESlateVisibility::Visible ? 1 : 0) << C.Nombre;
		EXPECT_FALSE(Pane->PanelMostrado) << C.Nombre;
		Pane->RemoveFromParent();
	}
	// A grid cell's separator follows its theme.
	UUserWidGrafico* Oscura = Incrusta(
	    [](UUserWidGrafico& P)
	    {
		    P.ModoMalla = 1;
		    P.FormatoOscuro = 1;
	    });
	ASSERT_NE(Oscura, nullptr);
	UBorder* Sepa = Cast<UBorder>(Oscura->GetWidgetFromName(TEXT("BorderSepa")));
	ASSERT_NE(Sepa, nullptr);
	// FromHex reads red, green, blue and then alpha, so this is an opaque light grey.
	EXPECT_EQ(Sepa->GetBrushColor(), FLinearColor(FColor::FromHex(TEXT("ccccccFF"))));
	EXPECT_EQ(Cast<UAlignedPanelSlot>(Sepa->Slot)->Padding, FMargin(1));
	UWidget* Borde3d = Oscura->GetWidgetFromName(TEXT("Border3d"));
	EXPECT_EQ(Cast<UAlignedPanelSlot>(Borde3d->Slot)->Padding, FMargin(1));
}

// A grid creates many cells and wants to build them in its own order. Construido set beforehand
// makes the construction on showing do nothing, and RepintadoSuspendido turns Recalcular and
// Repintar into calls without effect.
TEST_F(FPanelGrafico, AGridCellWithRepaintsSuspendedWaitsForTheGrid)
{
	UUserWidGrafico* Pane = Incrusta(
	    [](UUserWidGrafico& P)
	    {
		    P.ModoMalla = 1;
		    P.Construido = 1;
		    P.RepintadoSuspendido = 1;
	    });
	ASSERT_NE(Pane, nullptr);
	EXPECT_EQ(Transporte->Num(), 0) << "the automatic construction does nothing";
	EXPECT_EQ(Pane->GrafCanvas, nullptr);
	Pane->Recalcular(0);
	Pane->Repintar();
	// Both calls above must leave no trace: the cell's state is still 0 and no repaint has been
	// counted.
	EXPECT_EQ(Pane->EstadoMalla, 0);
	EXPECT_EQ(Pane->Repintados, 0);
	// The grid constructs it itself, one cell at a time.
	Pane->Construido = 0;
	// Both marks have to be cleared before NativeConstruct is called by hand; with Construido
	// still at 1 the call would return without asking for the quote.
	Pane->RepintadoSuspendido = 0;
	Pane->NativeConstruct();
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_NE(Url(0).Find(TEXT("ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=55")), INDEX_NONE);
	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	Pane->Recalcular(0);
	// The same call that did nothing while suspended now takes the cell to state 2.
	EXPECT_EQ(Pane->EstadoMalla, 2);
}

// The decision is taken when the quote reply arrives, from the width known by then. A given 712
// leaves 700 and stays closed, 713 leaves 701 and opens, so the pane must be wider than 700. On
// mobile even 2000 doesn't open it.
TEST_F(FPanelGrafico, TheSidePanelOpensOnlyOnAWideDesktopPane)
{
	struct FCaso
	{
		bool bMovil;
		int32 Ancho;
		bool bAbre;
	};
	// The pane's width is the size given minus 12.
	const FCaso Casos[] = {{false, 712, false}, {false, 713, true}, {true, 2000, false}};
	for (const FCaso& C : Casos)
	{
		// This is the Mobile flag. The default indicators are tested with another one, EsMovil,
		// and the two are set separately.
		Juego->Mobile = C.bMovil;
		UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
		ASSERT_NE(Pane, nullptr);
		// Has to come before the reply: a width given later would be too late for the opening
		// tested here.
		Pane->PonerTamanoGrafico(C.Ancho, 500, 1);
		ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
		Entrega();
		EXPECT_EQ(Pane->Veces(TEXT("VerInformacion")), C.bAbre ? 1 : 0) << C.Ancho;
		UUserWidget* Split = Cast<UUserWidget>(Pane->Divisor);
		EXPECT_EQ(VisDe(Split, TEXT("VerticalBoxLista")), C.bAbre ? ESlateVisibility::Visible : ESlateVisibility::Collapsed) << C.Ancho;
		EXPECT_EQ(Pane->GraficoInfor->Llamadas.Contains(TEXT("ButIndicadores")), C.bAbre) << "not the first run";
		UWidget* Caja = Pane->GraficoInfor->GetParent();
		ASSERT_NE(Caja, nullptr);
		// The information panel is moved, not copied: its box hangs from the divider's list when
		// the side panel opens and from somewhere else when it doesn't.
		EXPECT_EQ(Caja->GetParent() == Split->GetWidgetFromName(TEXT("VerticalBoxLista")), C.bAbre) << C.Ancho;
	}
	Juego->Mobile = false;
}

// Covers two levels: PonerTamanoGrafico, which sizes the pane and its borders, and AjustarCanvas,
// which sizes the render targets and marks of one canvas.
TEST_F(FPanelGrafico, SizingTheChartFollowsWidthAndHeightRules)
{
	UUserWidGrafico* Pane = AbreConSerie();
	ASSERT_NE(Pane, nullptr);
	// Side borders from a width of 500 on.
	for (const auto& [Ancho, Vis] : {std::pair{500, ESlateVisibility::Visible}, std::pair{499, ESlateVisibility::Collapsed}})
	{
		Pane->PonerTamanoGrafico(Ancho, 400, 1);
		// The limit applies to the width given, not to what is left of it: 500 shows the borders
		// with a panel of 488, 499 hides them with 487.
		EXPECT_EQ(Pane->AnchoPanel, Ancho - 12);
		EXPECT_EQ(Pane->AltoPanel, 400);
		for (const TCHAR* Borde : {TEXT("Border_1"), TEXT("Border_3"), TEXT("Border_5"), TEXT("Border_269"), TEXT("Border_7")})
		{
			EXPECT_EQ(VisDe(Pane, Borde), Vis) << Ancho;
		}
	}
	USizeBox* Caja = Cast<USizeBox>(Pane->GetWidgetFromName(TEXT("SizeBoxGrafico")));
	ASSERT_NE(Caja, nullptr);
	// The last size of the loop remains: 499 less 12 is 487, at the full height of 400.
	EXPECT_FLOAT_EQ(Caja->GetWidthOverride(), 487.f);
	EXPECT_FLOAT_EQ(Caja->GetHeightOverride(), 400.f);
	Pane->PonerTamanoGrafico(0, 300, 1);
	EXPECT_EQ(Pane->AltoPanel, 400) << "width 0 does nothing";
	Pane->ModoMalla = 1;
	Pane->PonerTamanoGrafico(800, 300, 1);
	EXPECT_EQ(Pane->AltoPanel, 400) << "a grid cell keeps its height";
	Pane->ModoMalla = 0;

	// The top border goes below a height of 170; an indicator pane keeps a fixed one.
	struct FCaso
	{
		float Alto;
		bool bPanel;
		ESlateVisibility Info;
		int32 Margen;
		int32 AnchoCabecera;
	};
	// The scale takes 54 of the 600, which leaves 546 for the header and the cursor line. At a
	// height of 170 the margin of 18 leaves a vertical cursor of 152; at 169 the margin is 0 and
	// it keeps 169. An indicator pane has a header of 140 and no margin, even at 130.
	const FCaso Casos[] = {{170.f, false, ESlateVisibility::Visible, 18, 546}, {169.f, false, ESlateVisibility::Collapsed, 0, 546},
	    {130.f, true, ESlateVisibility::Visible, 0, 140}, {4.f, false, ESlateVisibility::Collapsed, 0, 546}};
	UGraficoCanvas* Canvas = Pane->GrafCanvas.Get();
	for (const FCaso& C : Casos)
	{
		Canvas->Motor.PanelIndicador = C.bPanel;
		Pane->AjustarCanvas(600.f, C.Alto, Canvas);
		EXPECT_EQ(Canvas->ImageInfo->GetVisibility(), C.Info) << C.Alto;
		EXPECT_EQ(Canvas->Motor.MargenSuperior, C.Margen) << C.Alto;
		EXPECT_EQ(Canvas->Motor.AnchoEscala, 54);
		EXPECT_EQ(TamanoDe(Canvas->CanvasRender).X, 600);
		// A render target can't shrink below 10: the case with a height of 4 gets a texture and a
		// vertical cursor of 10.
		EXPECT_EQ(TamanoDe(Canvas->CanvasRender).Y, static_cast<int32>(FMath::Max(C.Alto, 10.f))) << C.Alto;
		EXPECT_EQ(TamanoDe(Canvas->CanvasRenderBorderTop).X, C.AnchoCabecera) << C.Alto;
		EXPECT_EQ(Canvas->SlotCursorYimg->GetSize(), FVector2D(546, 1));
		EXPECT_EQ(Canvas->SlotCursorXimg->GetSize().Y, FMath::Max(C.Alto, 10.f) - C.Margen) << C.Alto;
	}
	// Put back because this is the pane's main chart, marked as an indicator pane just for one of
	// the cases.
	Canvas->Motor.PanelIndicador = 0;
}

// What a pane does by itself on each frame, with no event to start it: it takes over its laid-out
// size, hides the cursor marks after a rest and ends the price flashes. The steps share one clock,
// moved by AdvanceTime.
TEST_F(FPanelGrafico, EachFrameFollowsSizesEndsTheHoverAndTheFlashes)
{
	UUserWidGrafico* Pane = AbreConSerie();
	ASSERT_NE(Pane, nullptr);
	// The cached geometry is filled by layout, so some frames have to pass before a size can be
	// read from it.
	FUIDriver::AdvanceTime(3.f / 60.f);
	UGraficoCanvas* Canvas = Pane->GrafCanvas.Get();
	const FVector2D Tamano = Canvas->GetCachedGeometry().GetLocalSize();
	ASSERT_GT(Tamano.Y, 169.0);
	EXPECT_FLOAT_EQ(Canvas->TamanoX, static_cast<float>(Tamano.X));
	EXPECT_FLOAT_EQ(Canvas->TamanoY, static_cast<float>(Tamano.Y));
	EXPECT_EQ(TamanoDe(Canvas->CanvasRender).X, static_cast<int32>(Tamano.X));
	const int32 AnchoFila = static_cast<int32>(Pane->GetWidgetFromName(TEXT("HorizontalBoxCotiza"))->GetCachedGeometry().GetLocalSize().X);
	EXPECT_GT(AnchoFila, 0);
	EXPECT_EQ(Pane->FilaCotizacion->AnchoPx, AnchoFila);
	// The number of logged calls serves as a measure: if a frame with the same size laid the row
	// out again, the log would grow.
	const int32 Ajustes = Pane->FilaCotizacion->Llamadas.Num();
	FUIDriver::AdvanceTime(3.f / 60.f);
	EXPECT_EQ(Pane->FilaCotizacion->Llamadas.Num(), Ajustes) << "an unchanged size lays nothing out again";

	// The pointer rested: the cursor marks go half a second after its last move.
	const float Ahora = static_cast<float>(Pane->GetWorld()->GetTimeSeconds());
	// Stamps the last pointer move with the world's present time. The checks come 0.4 and 0.6
	// seconds later, on either side of the half second.
	Pane->HoraRaton = Ahora;
	Canvas->CursorXimg->SetVisibility(ESlateVisibility::Visible);
	Canvas->BorderHoraGra->SetVisibility(ESlateVisibility::Visible);
	Canvas->Motor.BarraRaton = 3;
	FUIDriver::AdvanceTime(0.4);
	EXPECT_EQ(Canvas->CursorXimg->GetVisibility(), ESlateVisibility::Visible);
	FUIDriver::AdvanceTime(0.2);
	EXPECT_EQ(Canvas->CursorXimg->GetVisibility(), ESlateVisibility::Hidden);
	EXPECT_EQ(Canvas->BorderHoraGra->GetVisibility(), ESlateVisibility::Hidden);
	// No bar is under the pointer; 0 would be the first bar, so the empty value has to be
	// negative.
	EXPECT_EQ(Canvas->Motor.BarraRaton, -1);

	// A changed price flashes until its stamp has passed.
	FDatosGrafico Nuevo = Pane->DatosValor;
	Nuevo.Ultimo += 0.1f;
	// Filling the row with a changed last price sets the end time of that cell's flash. The ask is
	// the same as before, so its stamp stays at 0, which means no flash.
	Pane->FilaCotizacion->Inicia(Nuevo);
	const float Fin = Pane->FilaCotizacion->FinFlashUltimo;
	EXPECT_GT(Fin, 0.f);
	EXPECT_EQ(Pane->FilaCotizacion->FinFlashVenta, 0.f);
	// After 0.3 seconds the stamp is untouched, and at 0.7 in all it is back to 0, so the flash
	// ends somewhere between the two.
	FUIDriver::AdvanceTime(0.3);
	EXPECT_EQ(Pane->FilaCotizacion->FinFlashUltimo, Fin);
	FUIDriver::AdvanceTime(0.4);
	EXPECT_EQ(Pane->FilaCotizacion->FinFlashUltimo, 0.f);
	EXPECT_FALSE(Pane->bTicksEveryFrame) << "an idle pane lets the loop rest";
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("panel-grafico-ventana.png")));
}

namespace
{
	// A button counts as chosen when its normal brush is a rounded box with exactly this tint. A
	// null button counts as not chosen.
	bool Marcado(UButton* B)
	{
		return B && B->GetStyle().Normal.DrawAs == ESlateBrushDrawType::RoundedBox &&
		       B->GetStyle().Normal.TintColor.GetSpecifiedColor() == FLinearColor(0.4f, 0.4f, 0.77f, 1.0f);
	}

	// A daily page of weekly records, the close rising a tenth of a cent a week.
	FString PaginaDiaria(int32 Dias)
	{
		// The close depends on the record's index alone: record 0 closes at 4.0 and record 100 at
		// 4.1.
		return PruebaShell::PaginaDiaria(
		    PruebaShell::SemanasDesde2014(Dias), [](int32 I) { return 4.0f + 0.001f * static_cast<float>(I); });
	}
}

// Runs each period twice, by its button and by the combo item, and expects the same mark, request
// and pending code. Those that today's series can serve ask for nothing and leave no pending code.
TEST_F(FPanelGrafico, EachPeriodButtonAndComboItemAppliesItsCode)
{
	struct FCaso
	{
		const TCHAR* Boton;
		// The combo item that chooses the same; null for none.
		const TCHAR* Item;
		// The page asked for, or null when the loaded series serves.
		const TCHAR* Peticion;
		int32 Pendiente;
	};
	// The table keeps bare pointers into these two strings, so they must live as long as it does;
	// building them inside the table would leave the pointers dangling.
	const FString Dias = TEXT("/GrafIntraHis/InTodNewES0113900J3755.html");
	const FString Historico = TEXT("/GrafHisto/GrHES0113900J3755.html");
	// The code alone doesn't name a period: 60 is both sixty days and five years in months. The
	// page requested tells them apart. ButA uses 1 and ButALL 1000, which aren't lengths in
	// months.
	const FCaso Casos[] = {
	    {TEXT("But1h"), nullptr, nullptr, 0},
	    {TEXT("But1d"), TEXT("1D"), nullptr, 0},
	    {TEXT("But2d"), TEXT("2D"), *Dias, 2},
	    {TEXT("But5d"), TEXT("5D"), *Dias, 5},
	    {TEXT("But15d"), TEXT("15D"), *Dias, 15},
	    {TEXT("But30d"), TEXT("30D"), *Dias, 30},
	    {TEXT("But60d"), TEXT("60D"), *Dias, 60},
	    {TEXT("But6M"), TEXT("6M"), *Historico, 6},
	    {TEXT("ButA"), TEXT("a"), *Historico, 1},
	    {TEXT("But1A"), TEXT("1A"), *Historico, 12},
	    {TEXT("But2A"), TEXT("2A"), *Historico, 24},
	    {TEXT("But5A"), TEXT("5A"), *Historico, 60},
	    {TEXT("But10A"), TEXT("10A"), *Historico, 120},
	    {TEXT("ButALL"), TEXT("ALL"), *Historico, 1000},
	};
	for (const FCaso& C : Casos)
	{
		for (const bool bCombo : {false, true})
		{
			if (bCombo && !C.Item)
			{
				continue;
			}
			const std::string Nombre = FString(C.Boton).ToUtf8() + (bCombo ? " (combo)" : "");
			// A new pane for each press, because a page loaded or awaited by the one before would
			// change whether a request is sent.
			UUserWidGrafico* Pane = AbreConSerie();
			ASSERT_NE(Pane, nullptr);
			UButton* B = Boton(Pane, C.Boton);
			ASSERT_NE(B, nullptr) << Nombre;
			if (bCombo)
			{
				Pane->ComboTiempo(C.Item, ESelectInfo::OnMouseClick);
			}
			else
			{
				B->OnClicked.Broadcast();
			}
			EXPECT_TRUE(Marcado(B)) << Nombre;
			// A button that should have lost the mark, But1h, is checked against the pressed one;
			// when But1h itself is pressed, But1d takes its place. Comparing through FString
			// compares the text and not the addresses.
			EXPECT_FALSE(Marcado(Boton(Pane, C.Boton == FString(TEXT("But1h")) ? TEXT("But1d") : TEXT("But1h")))) << Nombre;
			ASSERT_EQ(Transporte->Num(), C.Peticion ? 1 : 0) << Nombre;
			if (C.Peticion)
			{
				EXPECT_EQ(Url(0), FString(Web) + C.Peticion) << Nombre;
				EXPECT_EQ(Pane->Esperando, 1) << Nombre;
			}
			EXPECT_EQ(Pane->PeriodoPendiente, C.Pendiente) << Nombre;
		}
	}
	// No item stands for the last hour.
	UUserWidGrafico* Pane = AbreConSerie();
	ASSERT_NE(Pane, nullptr);
	Pane->ComboTiempo(TEXT("1H"), ESelectInfo::OnMouseClick);
	// An unknown item ends before Periodo is called, so the period shown stays as it was.
	EXPECT_EQ(Pane->Veces(TEXT("Periodo")), 0);
	EXPECT_EQ(Transporte->Num(), 0);
}

// Follows one pane through three presses: the last hour from the series already there, the whole
// history with a request, and two years from the history that request brought.
TEST_F(FPanelGrafico, TheLastHourAndLongerPeriodsShowWhatTheirCodesAsk)
{
	// With today's series only, the last hour needs no request and shows one-minute bars.
	UUserWidGrafico* Pane = AbreConSerie(TEXT("2024-03-05 17:35:09"));
	ASSERT_NE(Pane, nullptr);
	// A reference, not a copy: it shows each later change, and it relies on the pane refilling the
	// same object when the history arrives.
	const FDatosGrafico& D = *Pane->GrafCanvas->Motor.Datos;
	EXPECT_EQ(D.Intervalo, 5);
	Boton(Pane, TEXT("But1h"))->OnClicked.Broadcast();
	EXPECT_EQ(Transporte->Num(), 0);
	// The last hour goes down to one-minute bars although the afternoon quote had set five, and
	// the window shown is exactly sixty minutes long.
	EXPECT_EQ(D.Intervalo, 1);
	EXPECT_EQ(D.FechaFin - D.FechaInicio, FTimespan::FromMinutes(60));
	EXPECT_EQ(Cast<UTextBlock>(Pane->GetWidgetFromName(TEXT("TextBlockTiempo")))->GetText().ToString(), TEXT("1M"));

	// "ButALL" the first time asks the daily page; its arrival shows monthly bars over the whole history.
	Boton(Pane, TEXT("ButALL"))->OnClicked.Broadcast();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafHisto/"), 200, PaginaDiaria(520)));
	Entrega();
	// The arrival moves the code from pending to applied: PeriodoPendiente returns to 0 and
	// PeriodoHistorico takes the 1000.
	EXPECT_EQ(Pane->PeriodoPendiente, 0);
	EXPECT_EQ(Pane->PeriodoHistorico, 1000);
	EXPECT_EQ(D.Historico, 1);
	EXPECT_EQ(D.Periodo, 3);
	EXPECT_EQ(Cast<UTextBlock>(Pane->GetWidgetFromName(TEXT("TextBlockTiempo")))->GetText().ToString(), TEXT("M"));
	EXPECT_EQ(Pane->Esperando, 0);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("panel-grafico-todo.png")));
	// Pressed again, the loaded history serves.
	Transporte->Reset();
	Boton(Pane, TEXT("But2A"))->OnClicked.Broadcast();
	EXPECT_EQ(Transporte->Num(), 0);
	// Two years go back to daily bars, Periodo 1, from the monthly 3, with the data already in
	// memory.
	EXPECT_EQ(D.Periodo, 1);
	EXPECT_EQ(Pane->PeriodoHistorico, 24);
}

// A choice made before there is a series can't be applied at once, so it waits in
// PeriodoPendiente. When the series comes, the number of days is taken from DiasPendientes, which
// is 0 unless a document set it, and the pane falls back to one day.
TEST_F(FPanelGrafico, FiveDaysBeforeTodaysSeriesTakesTheDocumentsDaysAndMarksOneDay)
{
	UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
	ASSERT_NE(Pane, nullptr);
	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	Boton(Pane, TEXT("But5d"))->OnClicked.Broadcast();
	EXPECT_EQ(Pane->PeriodoPendiente, 5);
	EXPECT_TRUE(Marcado(Boton(Pane, TEXT("But5d"))));
	// Today's series is asked again; both requests get the page.
	while (Transporte->FindPendingByUrlPart(TEXT("/GrafIntraPruNu/")) != INDEX_NONE)
	{
		// Each answer takes one request out of the pending ones, which is what ends the loop. If
		// an answer can't be given the assertion leaves the test, so the loop can't run forever.
		ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 200,
		    PaginaIntradia({TEXT("05/03/2024 09:05:00"), TEXT("05/03/2024 09:06:00"), TEXT("05/03/2024 17:35:00")})));
		Entrega();
	}
	EXPECT_EQ(Transporte->FindPendingByUrlPart(TEXT("/GrafIntraHis/")), INDEX_NONE) << "no days came from a document";
	EXPECT_EQ(Pane->PeriodoPendiente, 0);
	// The mark is moved along with the fallback; left on five days it would name a period the
	// chart isn't showing.
	EXPECT_TRUE(Marcado(Boton(Pane, TEXT("But1d"))));
	EXPECT_FALSE(Marcado(Boton(Pane, TEXT("But5d"))));
	// Days from a document ask for the several-day page instead.
	Pane->DiasPendientes = 5;
	Pane->PeriodoPendiente = 5;
	// Asks for today's page anew. With DiasPendientes at 5 its arrival leads to the several-day
	// page, where the run above stopped at one day.
	Pane->RecargarIntradia();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 200, PaginaIntradia({TEXT("05/03/2024 09:05:00")})));
	Entrega();
	EXPECT_NE(Transporte->FindPendingByUrlPart(TEXT("/GrafIntraHis/InTodNewES0113900J3755.html")), INDEX_NONE);
}

TEST_F(FPanelGrafico, LabelsAndIconsFollowTheBarSizeAndTheChartType)
{
	struct FEtiqueta
	{
		int32 Historico;
		int32 Valor;
		const TCHAR* Texto;
	};
	// The same number means different things by kind of series: 2 is "2M" for minutes and "S" for
	// weekly bars, and 1 is "1M" or "1D". Sizes without a label, 3 minutes or period 4, give an
	// empty text.
	const FEtiqueta Etiquetas[] = {{0, 1, TEXT("1M")}, {0, 2, TEXT("2M")}, {0, 5, TEXT("5M")}, {0, 10, TEXT("10M")}, {0, 15, TEXT("15M")},
	    {0, 30, TEXT("30M")}, {0, 60, TEXT("1H")}, {0, 120, TEXT("2H")}, {0, 240, TEXT("4H")}, {0, 3, TEXT("")}, {1, 1, TEXT("1D")},
	    {1, 2, TEXT("S")}, {1, 3, TEXT("M")}, {1, 4, TEXT("")}};
	for (const FEtiqueta& E : Etiquetas)
	{
		FDatosGrafico D;
		D.Historico = E.Historico;
		(E.Historico ? D.Periodo : D.Intervalo) = E.Valor;
		EXPECT_EQ(UUserWidGrafico::TextoTiempo(D), FString(E.Texto)) << E.Historico << " " << E.Valor;
	}
	UUserWidGrafico* Pane = AbreConSerie();
	ASSERT_NE(Pane, nullptr);
	UTextBlock* Tiempo = Cast<UTextBlock>(Pane->GetWidgetFromName(TEXT("TextBlockTiempo")));
	// The pane began with five minutes from its afternoon quote. TextoTiempo gives an empty text
	// for 3, and an empty text must not wipe the label.
	Pane->PonerIntervalo(3);
	EXPECT_EQ(Tiempo->GetText().ToString(), TEXT("5M")) << "a size without a label leaves the one shown";
	Pane->PonerIntervalo(240);
	EXPECT_EQ(Tiempo->GetText().ToString(), TEXT("4H"));

	// The order of the last two matters: type 1 comes right after 5 and expects the icon of 5 to
	// remain. Types 0 and 3 share an icon.
	const std::pair<int32, const TCHAR*> Iconos[] = {{0, TEXT("/Game/Geometry/Logos/show_chart_24dp.show_chart_24dp")},
	    {2, TEXT("/Game/Geometry/Logos/candlestick_chart_24dp.candlestick_chart_24dp")},
	    {3, TEXT("/Game/Geometry/Logos/show_chart_24dp.show_chart_24dp")},
	    {4, TEXT("/Game/Geometry/Logos/area_chart_24dp.area_chart_24dp")},
	    {5, TEXT("/Game/Geometry/Meshes/Icons/ToolsGraHeiken.ToolsGraHeiken")},
	    {1, TEXT("/Game/Geometry/Meshes/Icons/ToolsGraHeiken.ToolsGraHeiken")}};
	for (const auto& [Tipo, Ruta] : Iconos)
	{
		Pane->PonerTipoLinea(Tipo);
		// Loading by the same path returns the object already in memory, so the images can be
		// compared by pointer.
		UTexture2D* Icono = LoadObject<UTexture2D>(nullptr, Ruta);
		ASSERT_NE(Icono, nullptr) << FString(Ruta).ToUtf8();
		// Type 1 has no icon of its own: the last one stays.
		for (const TCHAR* Imagen : {TEXT("ImageLineasBut"), TEXT("ImageLineasBut_2")})
		{
			EXPECT_EQ(Cast<UImage>(Pane->GetWidgetFromName(Imagen))->GetBrush().GetResourceObject(), Icono) << Tipo;
		}
	}
}

TEST_F(FPanelGrafico, TheTypeButtonCyclesAndOnlyTheMenuPathSavesTheDefaults)
{
	UUserWidGrafico* Pane = AbreConSerie();
	ASSERT_NE(Pane, nullptr);
	// A reference to the chart's field, so it reads the type left by each click and lets the test
	// set one directly.
	int32& Tipo = Pane->GrafCanvas->Motor.TipoGrafico;
	Tipo = 0;
	std::vector<int32> Vistos;
	for (int32 I = 0; I < 5; ++I)
	{
		Boton(Pane, TEXT("ButListaLineas1"))->OnClicked.Broadcast();
		Vistos.push_back(Tipo);
	}
	// Starting from 0, five clicks come round to 0 again. Type 1 isn't in the cycle.
	EXPECT_EQ(Vistos, (std::vector<int32>{2, 3, 4, 5, 0}));
	EXPECT_EQ(Pane->Veces(TEXT("GuardarDefecto")), 5);
	Tipo = 1;
	Pane->ButListaLineas1();
	// From a type outside the cycle the button has no next step: the type stays and nothing is
	// saved.
	EXPECT_EQ(Tipo, 1);
	EXPECT_EQ(Pane->Veces(TEXT("GuardarDefecto")), 5);

	struct FCaso
	{
		const TCHAR* Item;
		int32 Tipo;
	};
	for (const FCaso& C : {FCaso{TEXT("Velas"), 2}, FCaso{TEXT("Linea"), 0}, FCaso{TEXT("Area"), 4}, FCaso{TEXT("Heiken Ashi"), 5}})
	{
		Pane->SelectLinea(C.Item, ESelectInfo::OnMouseClick);
		EXPECT_EQ(Tipo, C.Tipo) << FString(C.Item).ToUtf8();
	}
	EXPECT_EQ(Pane->Veces(TEXT("GuardarDefecto")), 5) << "the combo leaves the saved defaults";
	Pane->PonerTipoLinea(2);
	EXPECT_EQ(Pane->Veces(TEXT("GuardarDefecto")), 6) << "the menu saves them";

	// The interval combo and menu: texts and codes.
	const FDatosGrafico& D = *Pane->GrafCanvas->Motor.Datos;
	// The unknown text comes after "1 H" on purpose: 60 must remain, which shows that it was
	// ignored rather than replaced by a default.
	for (const auto& [Texto, Minutos] : {std::pair{TEXT("2 M"), 2}, std::pair{TEXT("1 H"), 60}, std::pair{TEXT("nada"), 60}})
	{
		Pane->SelectTiempo(Texto, ESelectInfo::OnMouseClick);
		EXPECT_EQ(D.Intervalo, Minutos) << FString(Texto).ToUtf8();
	}
	Pane->SelectTiempo(TEXT("Semana"), ESelectInfo::OnMouseClick);
	EXPECT_EQ(D.Periodo, 2);
	Pane->PonerPeriodo(3);
	EXPECT_EQ(D.Periodo, 3);
}

// The combo has to agree with the chart from construction on, before the quote arrives, and after
// each way of changing the type. Setting it from code also raises its selection event, and that
// echo must not save the defaults again.
TEST_F(FPanelGrafico, TheTypeComboShowsTheTypeTheChartDraws)
{
	struct FCaso
	{
		int32 Defecto;
		bool bInicio;
		const TCHAR* Item;
	};
	// Type 3 has no item: an empty combo rather than another type's name.
	const FCaso Casos[] = {{0, false, TEXT("Linea")}, {2, false, TEXT("Velas")}, {4, false, TEXT("Area")}, {5, false, TEXT("Heiken Ashi")},
	    {3, false, TEXT("")}, {0, true, TEXT("Area")}};
	for (const FCaso& C : Casos)
	{
		Juego->GraficoDefecto.TipoGrafico = C.Defecto;
		// The home case saves type 0 and expects Area, because the home panel replaces the saved
		// type with its own.
		UUserWidGrafico* Pane =
		    C.bInicio ? Incrusta([](UUserWidGrafico& P) { P.ModoInicio = 1; }) : AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
		ASSERT_NE(Pane, nullptr);
		UComboBoxString* Combo = Cast<UComboBoxString>(Pane->GetWidgetFromName(TEXT("ComboBoxLineas")));
		ASSERT_NE(Combo, nullptr);
		EXPECT_EQ(Combo->GetSelectedOption(), FString(C.Item)) << C.Defecto << " built";
		ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
		Entrega();
		EXPECT_EQ(Combo->GetSelectedOption(), FString(C.Item)) << C.Defecto << " with its quote";
		Pane->RemoveFromParent();
	}

	UUserWidGrafico* Pane = AbreConSerie();
	ASSERT_NE(Pane, nullptr);
	UComboBoxString* Combo = Cast<UComboBoxString>(Pane->GetWidgetFromName(TEXT("ComboBoxLineas")));
	ASSERT_NE(Combo, nullptr);
	const int32 Guardados = Pane->Veces(TEXT("GuardarDefecto"));
	// The menu, the cycling button and the combo itself: the combo follows, and echoing it saves nothing.
	Pane->PonerTipoLinea(4);
	EXPECT_EQ(Combo->GetSelectedOption(), FString(TEXT("Area")));
	Boton(Pane, TEXT("ButListaLineas1"))->OnClicked.Broadcast();
	EXPECT_EQ(Combo->GetSelectedOption(), FString(TEXT("Heiken Ashi")));
	Pane->PonerTipoLinea(3);
	EXPECT_EQ(Combo->GetSelectedOption(), FString(TEXT("")));
	// Three savings for three changes: the menu to 4, the button from 4 to 5, the menu to 3. An
	// echo that saved would make it more.
	EXPECT_EQ(Pane->Veces(TEXT("GuardarDefecto")), Guardados + 3);
	// Chooses as a user does from the open list. It changes the chart but saves nothing, so the
	// count below is still three above the start.
	Combo->SelectFromList(Combo->FindOptionIndex(TEXT("Linea")));
	EXPECT_EQ(Pane->GrafCanvas->Motor.TipoGrafico, 0);
	EXPECT_EQ(Combo->GetSelectedOption(), FString(TEXT("Linea")));
	EXPECT_EQ(Pane->Veces(TEXT("GuardarDefecto")), Guardados + 3);
}

namespace
{
	// A live quote of the pane's value, a little later and dearer than the one shown.
	FDatosGrafico Tick(const UUserWidGrafico& Pane, FTimespan Despues, float Subida)
	{
		// Starts from the quote the pane shows now, so successive ticks build on each other. Last
		// price, bid and ask rise together and the high follows if passed; the low isn't touched,
		// even when Subida is negative.
		FDatosGrafico Q = Pane.DatosValor;
		Q.Ultimo += Subida;
		Q.FechaHora += Despues;
		Q.Volumen += 500;
		Q.Compra += Subida;
		Q.Venta += Subida;
		Q.Maximo = FMath::Max(Q.Maximo, Q.Ultimo);
		return Q;
	}
}

// A live quote after a long silence can't just be appended, since the bars between are lost. Up to
// ten whole minutes the quote extends the chart; from eleven on the series is emptied and asked
// again.
TEST_F(FPanelGrafico, ALiveQuoteExtendsTheLastBarUntilElevenMinutesPassed)
{
	struct FCaso
	{
		FTimespan Desde;
		bool bRecarga;
	};
	// Whole minutes count: ten and a half are ten.
	const FCaso Casos[] = {{FTimespan::FromSeconds(630), false}, {FTimespan::FromMinutes(11), true}};
	for (const FCaso& C : Casos)
	{
		UUserWidGrafico* Pane = AbreConSerie();
		ASSERT_NE(Pane, nullptr);
		FGraficoMotor& M = Pane->GrafCanvas->Motor;
		ASSERT_FALSE(M.Barras.IsEmpty());
		const int32 Barras = M.Datos->Intradia.Num();
		// Pretends that the last answer came that long ago: 630 seconds are 10.5 minutes, which
		// count as 10.
		Pane->HoraUltimaRespuesta = FDateTime::Now() - C.Desde;
		const FDatosGrafico Q = Tick(*Pane, FTimespan::FromSeconds(20), 0.07f);
		ASSERT_TRUE(Pane->RecibeCotizacion(Q));
		// Taking the quote renews the time in both cases, so the next tick doesn't ask for a
		// reload again. Five seconds leave room for a slow run.
		EXPECT_LT((FDateTime::Now() - Pane->HoraUltimaRespuesta).GetTotalSeconds(), 5.0);
		if (C.bRecarga)
		{
			EXPECT_EQ(Transporte->FindPendingByUrlPart(TEXT("/GrafIntraPruNu/GrINuES0113900J3755.html")), 0);
			EXPECT_EQ(Pane->PeriodoPendiente, 100);
			EXPECT_TRUE(M.Datos->Intradia.IsEmpty());
			EXPECT_EQ(M.Datos->FechaHora, Q.FechaHora);
		}
		else
		{
			EXPECT_EQ(Transporte->Num(), 0);
			EXPECT_FLOAT_EQ(M.Barras.Last().Cierre, Q.Ultimo);
			// The tick goes into the raw series as one more record, while the last painted bar
			// takes its price as the close.
			EXPECT_EQ(M.Datos->Intradia.Num(), Barras + 1);
		}
		// The quote row shows the new figures either way.
		EXPECT_FLOAT_EQ(Pane->DatosValor.Ultimo, Q.Ultimo);
		EXPECT_FLOAT_EQ(Pane->DatosValor.Compra, Q.Compra);
		EXPECT_EQ(Pane->DatosValor.Volumen, Q.Volumen);
		EXPECT_FLOAT_EQ(Pane->FilaCotizacion->Datos.Ultimo, Q.Ultimo);
	}
}

// A tick must be strictly later than the quote shown to change it: the same second is refused like
// an older one. The call still returns true, so its result doesn't tell whether the figures
// changed.
TEST_F(FPanelGrafico, AnOlderTickOrAnIndexsBookLeaveTheRowAsItWas)
{
	UUserWidGrafico* Pane = AbreConSerie();
	ASSERT_NE(Pane, nullptr);
	const auto Inicias = [Pane]
	{ return Pane->FilaCotizacion->Llamadas.FilterByPredicate([](const FString& L) { return L.StartsWith(TEXT("Inicia")); }).Num(); };
	const int32 Antes = Inicias();
	const float Ultimo = Pane->DatosValor.Ultimo;
	for (const FTimespan Despues : {FTimespan::Zero(), FTimespan::FromSeconds(-30)})
	{
		ASSERT_TRUE(Pane->RecibeCotizacion(Tick(*Pane, Despues, 0.05f)));
		EXPECT_FLOAT_EQ(Pane->DatosValor.Ultimo, Ultimo);
		EXPECT_EQ(Inicias(), Antes);
	}
	// An index has no book: its bid and ask never follow the ticks.
	Pane->DatosValor.TipoValor = TEXT("501");
	const FDatosGrafico Q = Tick(*Pane, FTimespan::FromSeconds(5), 0.05f);
	// Copied before the tick, which carries a higher bid and ask, so that the checks below can
	// tell an untouched book from an updated one.
	const FDatosGrafico Libro = Pane->DatosValor;
	Pane->RecibeCotizacion(Q);
	EXPECT_FLOAT_EQ(Pane->DatosValor.Ultimo, Q.Ultimo);
	EXPECT_FLOAT_EQ(Pane->DatosValor.Compra, Libro.Compra);
	EXPECT_FLOAT_EQ(Pane->DatosValor.Venta, Libro.Venta);
	EXPECT_EQ(Pane->DatosValor.CompraVolumen, Libro.CompraVolumen);
	EXPECT_EQ(Pane->DatosValor.VentaVolumen, Libro.VentaVolumen);
	EXPECT_EQ(Inicias(), Antes + 1);
	// Nothing shown, nothing to update.
	Pane->GrafCanvas->Motor.Datos = nullptr;
	// Called directly with a later hour, so that the missing chart data are the one reason for it
	// to do nothing.
	Pane->ActualizarCotizacion(9.f, 1, Q.FechaHora + FTimespan::FromMinutes(1), 9.f, 1.f, 9.f, 1, 9.f, 1);
	EXPECT_FLOAT_EQ(Pane->DatosValor.Ultimo, Q.Ultimo);
	// Points the chart at its own data again, so the pane isn't left without them at the end of
	// the test.
	Pane->GrafCanvas->Motor.Datos = &Pane->GrafCanvas->Motor.DatosPropios;
}

// Sends the same quotes by the two routes, the home panel and the grid. Both compare ISIN and
// market, the ISIN without regard to case, before they pass a quote on to the pane.
TEST_F(FPanelGrafico, OnlyTheSameIsinOnTheSameMarketReachesAPane)
{
	UUserWidGrafico* Pane = AbreConSerie();
	ASSERT_NE(Pane, nullptr);
	UUserWidContenido* Inicio = NewObject<UUserWidContenido>(Hud);
	// The panel is a bare object that was never shown; the pointer to its chart is all this route
	// needs.
	Inicio->GrafCanvas0 = Pane;
	UUserWidMalla* Malla = Cast<UUserWidMalla>(
	    CreateWidget<UUserWidget>(Hud->GetWorld(), LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/Malla.Malla_C"))));
	ASSERT_NE(Malla, nullptr);
	UUserWidGrafico* Celda = AbreConSerie();
	ASSERT_NE(Celda, nullptr);
	// Taken out of its window before it becomes a child of the grid, which looks for its cells
	// among those children.
	Celda->RemoveFromParent();
	Malla->GridMalla->AddChild(Celda);
	struct FCaso
	{
		const TCHAR* ISIN;
		const TCHAR* Plaza;
		bool bLlega;
	};
	const FCaso Casos[] = {
	    {TEXT("ES0113900J37"), TEXT("22"), false}, {TEXT("es0113900j37"), TEXT("55"), true}, {TEXT("ES0178430E18"), TEXT("55"), false}};
	for (const FCaso& C : Casos)
	{
		for (UUserWidGrafico* Destino : {Pane, Celda})
		{
			// Taken anew for each delivery because the log goes on growing: a match must add
			// exactly one call and a mismatch none.
			const int32 Antes = Destino->Veces(TEXT("ActualizarCotizacion"));
			FDatosGrafico Q = Tick(*Destino, FTimespan::FromSeconds(3), 0.01f);
			Q.ISIN = C.ISIN;
			Q.Plaza = C.Plaza;
			if (Destino == Pane)
			{
				Inicio->ActualizaValor(Q);
			}
			else
			{
				Malla->ActualizaValor(Q);
			}
			EXPECT_EQ(Destino->Veces(TEXT("ActualizarCotizacion")), Antes + (C.bLlega ? 1 : 0))
			    << FString(C.ISIN).ToUtf8() << " " << FString(C.Plaza).ToUtf8();
		}
	}
}

// Ticks change the chart step by step, and the result must equal a full calculation from the same
// bars, pixel by pixel, in the chart and in an indicator pane. It catches a step that forgets part
// of what a full calculation does.
TEST_F(FPanelGrafico, HalfAMinuteOfTicksPaintsWhatAPaneRebuiltFromTheFinalBarsPaints)
{
	UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
	ASSERT_NE(Pane, nullptr);
	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"), TEXT("2024-03-05 15:04:45"))));
	Entrega();
	float Precio = 4.4f;
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 200,
	    PruebaShell::PaginaIntradia(PruebaShell::MinutosDesdeLasNueve(361),
	        [&Precio](int32 I)
	        {
		        // Four steps of 0.01 up and three of 0.012 down make a net 0.004 every seven bars,
		        // a slow rise with turns for the indicators to follow. The running price is
		        // captured by reference, so it carries over between calls.
		        Precio += I % 7 < 4 ? 0.01f : -0.012f;
		        return Precio;
	        })));
	Entrega();
	Transporte->Reset();
	FGraficoMotor& M = Pane->GrafCanvas->Motor;
	ASSERT_EQ(M.Indicadores.Num(), 3) << "the default indicators";
	// An indicator pane follows the same bars.
	FGraficoIndicador Ajustes;
	Ajustes.Indicador = ETipoIndicador::RSI;
	Ajustes.Lineas[0].Valor = 14;
	Pane->AnadirIndicador(&Ajustes);
	ASSERT_EQ(Pane->CanvasArray.Num(), 1);
	UGraficoCanvas* Panel = Pane->CanvasArray[0];
	FUIDriver::AdvanceTime(2.f / 60.f);

	const auto Pixeles = [&]()
	{
		// Index 0 is the chart and index 1 the indicator pane, in this and in the comparison
		// below.
		std::vector<TArray<FColor>> P(2);
		EXPECT_TRUE(Pane->GrafCanvas->CanvasGrafico->ReadPixels(P[0]));
		EXPECT_TRUE(Panel->CanvasGrafico->ReadPixels(P[1]));
		return P;
	};
	const std::vector<TArray<FColor>> Inicial = Pixeles();
	const int32 BarrasAntes = M.Barras.Num();
	// A tick a second, the price wandering; a five-minute bar opens half-way.
	for (int32 K = 1; K <= 30; ++K)
	{
		// The quote starts at 15:04:45, so tick 15 reaches 15:05:00 and opens the new bar; tick 30
		// ends at 15:05:15, still inside it. Three rises of 0.01 and two falls of 0.015 cancel out
		// every five ticks.
		FDatosGrafico Q = Tick(*Pane, FTimespan::FromSeconds(1), (K % 5 < 3 ? 0.01f : -0.015f));
		// Replaces the fixed 500 of Tick with a growing step: 100 on the first tick, 3000 on the
		// last. The total volume has to keep rising.
		Q.Volumen = Pane->DatosValor.Volumen + 100 * K;
		ASSERT_TRUE(Pane->RecibeCotizacion(Q));
		FUIDriver::AdvanceTime(1.f);
	}
	FUIDriver::AdvanceTime(2.f / 60.f);
	// Makes sure that the run covered both ways of taking a tick, changing the last bar and
	// opening another.
	ASSERT_EQ(M.Barras.Num(), BarrasAntes + 1);
	Pane->Repintar();
	const std::vector<TArray<FColor>> Vivo = Pixeles();
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("panel-grafico-ticks.png")));

	// The same pane made again from the bars the ticks left.
	Pane->Recalcular(0);
	// The order counts: the bars are rebuilt first, the indicators are calculated from those bars,
	// and the repaint then draws both.
	Pane->RecalcularIndicadores();
	Pane->Repintar();
	FUIDriver::AdvanceTime(2.f / 60.f);
	const std::vector<TArray<FColor>> Rehecho = Pixeles();
	for (SIZE_T I = 0; I < Vivo.size(); ++I)
	{
		SCOPED_TRACE(I == 0 ? "chart" : "indicator pane");
		// Equal sizes are asserted first because the loop below indexes both pictures with one
		// counter.
		ASSERT_EQ(Vivo[I].Num(), Rehecho[I].Num());
		ASSERT_GT(Vivo[I].Num(), 0);
		// Without this the test would also pass if the ticks had painted nothing at all.
		EXPECT_NE(Vivo[I], Inicial[I]) << "the ticks changed the picture";
		int32 Distintos = 0;
		for (int32 P = 0; P < Vivo[I].Num(); ++P)
		{
			Distintos += Vivo[I][P] == Rehecho[I][P] ? 0 : 1;
		}
		// Counting the differences reports one number; comparing the arrays directly would print
		// them pixel by pixel on failure.
		EXPECT_EQ(Distintos, 0);
	}
}
