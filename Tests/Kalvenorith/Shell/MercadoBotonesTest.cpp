/*
 * Calls the button handlers of the market widgets and checks what each press leaves behind: the
 * requests recorded by the transport, the names written to Llamadas, and the windows the HUD has
 * open. The tests share one fixture with a logged-in user, whose key and id reappear in the
 * expected addresses. Widgets are built on the HUD's world, and a test advances the driver's clock
 * where a reply, a layout or a level change needs a frame to take effect. Several checks count
 * requests or calls, so the log is reset or its length noted just before the press being tested.
 */
#include "Chart/GraficoStockActor.h"
#include "Engine/Components/WidgetComponent.h"
#include "Market/UserWidHistoRow.h"
#include "Market/UserWidInformacion.h"
#include "Market/UserWidMalla.h"
#include "Market/UserWidMenuMalla.h"
#include "Market/UserWidMenuMercados.h"
#include "Market/UserWidMercado.h"
#include "Market/UserWidMercadoRow.h"
#include "Market/UserWidNoticias.h"
#include "Market/UserWidTickRow.h"
#include "Market/UserWidTicker.h"
#include "Market/UserWidTicks.h"
#include "Market/UserWidValorBotonRow.h"
#include "Shell/ShellUtil.h"
#include "ShellTestSupport.h"

namespace
{
	using PruebaShell::Valor;

	class FMercadoBotones : public FEscritorioPrueba
	{
	protected:
		void SetUp() override
		{
			// The base set-up has to run first, because the lines below write through Juego, which
			// this class does not declare itself.
			FEscritorioPrueba::SetUp();
			// These values come back in the expected strings: the server at the start of each
			// address, IkUser as Uk=clave and IdUser as ik=77. Changing one here means changing
			// those strings too.
			Juego->UrlServidor = TEXT("http://datos.prueba");
			Juego->Logeado = 1;
			Juego->IkUser = TEXT("clave");
			Juego->Personaje.IdUser = 77;
		}

		UWorld* Mundo() const { return Hud->GetWorld(); }

		// Builds a widget and puts it on the viewport. A path loads a widget blueprint, needed
		// where a test looks up named children; a null path uses the native class of T. A failure
		// is recorded but does not stop the test, and null is returned, so a caller that goes on
		// to use the widget should assert first.
		template <typename T>
		T* Crea(const TCHAR* Ruta)
		{
			UClass* Clase = Ruta ? LoadClass<UUserWidget>(nullptr, Ruta) : T::StaticClass();
			T* W = Clase ? CreateWidget<T>(Mundo(), Clase) : nullptr;
			EXPECT_NE(W, nullptr);
			if (W)
			{
				W->AddToViewport(0);
			}
			return W;
		}

		UUserWidMercado* Lista()
		{
			UUserWidMercado* L = Crea<UUserWidMercado>(TEXT("/Game/Geometry/Meshes/WidgetMercado.WidgetMercado_C"));
			// One frame passes before the list is handed over, so the test starts from a widget
			// that has already been through a turn.
			FUIDriver::AdvanceTime(1.f / 60.f);
			return L;
		}

		static FDatosGrafico ConId(FDatosGrafico V, int32 Id)
		{
			// V is a copy, so the caller's quote keeps its own id. The price follows from the id:
			// 12 gives 22 and 34 gives 44, which is above zero for the ids used here.
			V.IdValor = Id;
			// A favourite with no price is never listed.
			V.Ultimo = 10.f + float(Id);
			return V;
		}

		static FString TextoDe(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UTextBlock* T = ShellUtil::Hijo<UTextBlock>(W, Nombre);
			// The marker tells a missing text block apart from one whose text is empty.
			return T ? T->GetText().ToString() : TEXT("<none>");
		}

		int32 AbiertasDeTipo(int32 Tipo) const
		{
			int32 N = 0;
			for (const UUserWidgetVetana* V : Hud->VentanasAbiertas)
			{
				// The null test comes before Tipo is read, so an empty slot in the array counts as
				// zero.
				N += V && V->Tipo == Tipo ? 1 : 0;
			}
			return N;
		}

		void CierraVentanas()
		{
			// The loop runs over a copy of the array, because closing a window can take it out of
			// VentanasAbiertas, and that would disturb a loop over the original.
			for (const TObjectPtr<UUserWidgetVetana>& V : TArray<TObjectPtr<UUserWidgetVetana>>(Hud->VentanasAbiertas))
			{
				V->ButCerrar();
			}
			FUIDriver::AdvanceTime(1.f / 60.f);
		}
	};
}

TEST_F(FMercadoBotones, TheMarketsMenuTitlesTheListAndAsksForItsMarket)
{
	UUserWidMercado* L = Lista();
	ASSERT_NE(L, nullptr);
	UUserWidMenuMercados* Menu = Crea<UUserWidMenuMercados>(nullptr);
	ASSERT_NE(Menu, nullptr);
	Menu->Lista = L;
	// A title looked up once is kept up to date.
	L->TituloTexto = ShellUtil::Hijo<UTextBlock>(L, TEXT("TextNombre"));
	// One case per menu button: the handler as a member pointer, the long title, the short
	// caption, the list code, and the end of the address that follows "Tipo=0&".
	struct FCaso
	{
		void (UUserWidMenuMercados::*Boton)();
		const TCHAR* Titulo;
		const TCHAR* Corto;
		int32 Codigo;
		const TCHAR* Pedido;
	};
	// Four of the cases share code 1 and Plaza=55 and differ in Merca, so the whole address is
	// compared and not just the code.
	const FCaso Casos[] = {
	    {&UUserWidMenuMercados::ButBME, TEXT("BME Growth"), TEXT("BME GROW."), 1, TEXT("Plaza=55&Merca=BMEGrowth&hif=1")},
	    {&UUserWidMenuMercados::ButContinuo, TEXT("MERCADO CONTINUO"), TEXT("M.CONTINUO"), 1, TEXT("Plaza=55&Merca=ESI500000000&hif=1")},
	    {&UUserWidMenuMercados::ButDowJones, TEXT("DOW JONES"), TEXT("DOW JONES"), 6, TEXT("Plaza=145&Merca=US2605661048&hif=1")},
	    {&UUserWidMenuMercados::ButIbex35, TEXT("IBEX 35"), TEXT("IBEX 35"), 1, TEXT("Plaza=55&Merca=ES0SI0000005&hif=1")},
	    {&UUserWidMenuMercados::ButMAB, TEXT("MAB"), TEXT("MAB"), 1, TEXT("Plaza=55&Merca=MAB&hif=1")},
	    {&UUserWidMenuMercados::ButNasdaq, TEXT("NASDAQ"), TEXT("NASDAQ"), 7, TEXT("Plaza=67&Merca=US6311011026&hif=1")},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Titulo).ToUtf8());
		// Zero is the code of no case. Without this reset, a button that failed to set the code
		// would still pass after another one with code 1.
		L->CodigoLista = 0;
		Transporte->Reset();
		(Menu->*C.Boton)();
		EXPECT_EQ(TextoDe(L, TEXT("TextNombre")), C.Titulo);
		EXPECT_EQ(TextoDe(L, TEXT("TextBlockMercado")), C.Corto);
		EXPECT_EQ(L->CodigoLista, C.Codigo);
		// This must be an assert, since the next line reads request 0.
		ASSERT_EQ(Transporte->Num(), 1);
		EXPECT_EQ((*Transporte)[0].Url, FString(TEXT("http://datos.prueba/UsersFavoritosUnreal?Tipo=0&")) + C.Pedido);
	}
	// A menu with no list does nothing.
	Menu->Lista = nullptr;
	// The last case left one request recorded; clearing it lets the zero below prove that the
	// press sent nothing.
	Transporte->Reset();
	Menu->ButIbex35();
	EXPECT_EQ(Transporte->Num(), 0);
}

// ButQuitarFila is tried on three rows: one in a grid cell, one in a chart window and one that
// belongs to no chart. The first press removes a chart, and the other two must leave the windows
// and the grid as they were.
TEST_F(FMercadoBotones, QuitarActsOnlyInAGridCell)
{
	Hud->ButMalla();
	UUserWidMalla* Malla = Hud->VentanasAbiertas.Last()->WindMalla;
	ASSERT_NE(Malla, nullptr);
	Malla->AnadirGrafico(Valor(TEXT("ES0113900J37"), TEXT("SAN")), FString());
	Malla->AnadirGrafico(Valor(TEXT("ES0113860A34"), TEXT("SAB")), FString());
	// The first cell starts in the grid's next turn.
	FUIDriver::AdvanceTime(0.2);
	ASSERT_EQ(Malla->Graficos.Num(), 2);
	UUserWidGrafico* Celda = Malla->Graficos[0];
	ASSERT_TRUE(Celda->GrafCanvas) << "the cell was built";
	// The quote row is read after the cell has been given its data, and the asserts below stop the
	// test if the row or its button is absent.
	Celda->PonerDatos(Valor(TEXT("ES0113900J37"), TEXT("SAN")));
	UUserWidMercadoRow* Fila = Celda->FilaCotizacion;
	ASSERT_NE(Fila, nullptr);
	ASSERT_NE(Fila->ButQuitar, nullptr);
	EXPECT_EQ(Fila->ButQuitar->GetVisibility(), ESlateVisibility::Visible) << "shown in a grid";
	Fila->ButQuitarFila();
	ASSERT_EQ(Malla->Graficos.Num(), 1);
	// With SAN at 0 and SAB at 1, removing cell 0 moves SAB down to 0. Checking the ISIN shows
	// that the right chart went, which the count alone would not.
	EXPECT_EQ(Malla->Graficos[0]->DatosValor.ISIN, TEXT("ES0113860A34"));
	EXPECT_FALSE(Celda->IsInViewport());
	EXPECT_EQ(Malla->Llamadas.Last(), TEXT("ColocaGraficos")) << "the rest laid out again";

	// The quote row of a chart window, and a row of no chart, change nothing.
	FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SAN"));
	// The result is an index into VentanasAbiertas, or INDEX_NONE when no window was opened, so it
	// is checked before it is used.
	const int32 I = Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	ASSERT_NE(I, INDEX_NONE);
	UUserWidGrafico* Pane = Hud->VentanasAbiertas[I]->WindGrafico;
	Pane->PonerDatos(Santander);
	ASSERT_NE(Pane->FilaCotizacion, nullptr);
	// Counted after the chart window has opened, so the total includes that window and would drop
	// if the press closed it.
	const int32 Ventanas = Hud->VentanasAbiertas.Num();
	Pane->FilaCotizacion->ButQuitarFila();
	UUserWidMercadoRow* Suelta = Crea<UUserWidMercadoRow>(TEXT("/Game/Geometry/Meshes/WidgetMercadoRow.WidgetMercadoRow_C"));
	ASSERT_NE(Suelta, nullptr);
	Suelta->ButQuitarFila();
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), Ventanas);
	EXPECT_NE(Pane->GetParent(), nullptr) << "still in its window";
	EXPECT_EQ(Malla->Graficos.Num(), 1);
}

TEST_F(FMercadoBotones, CerrarActsOnlyForAThreeDOwner)
{
	for (const bool bLista : {true, false})
	{
		SCOPED_TRACE(bLista ? "market list" : "trades window");
		AGraficoStockActor* A = Mundo()->SpawnActor<AGraficoStockActor>();
		ASSERT_NE(A, nullptr);
		// Each pass sets one of L and T and leaves the other null. The same flag picks the widget
		// in each conditional below, so the null one is not used.
		UUserWidMercado* L = bLista ? Lista() : nullptr;
		UUserWidTicks* T = bLista ? nullptr : Crea<UUserWidTicks>(TEXT("/Game/Geometry/Meshes/WidgetTicks.WidgetTicks_C"));
		// No owner: nothing.
		A->MenuAbierto = 1;
		// MenuAbierto 1 and Tipo 2 differ from the values a close leaves, 0 and 9, so a press that
		// wrongly acted without an owner would show.
		A->Tipo = 2;
		bLista ? L->ButCerrar() : T->ButCerrar();
		EXPECT_EQ(A->MenuAbierto, 1);
		EXPECT_EQ(A->Tipo, 2);
		// Shown on the chart's work window: the window closes, and the trades go back to the chart first.
		bLista ? (void)(L->Monitor = A) : (void)(T->Propietario = A);
		bLista ? L->ButCerrar() : T->ButCerrar();
		EXPECT_EQ(A->MenuAbierto, 0);
		EXPECT_TRUE(A->MyWidgetGra->bHiddenInGame);
		// Closing the list leaves the actor's Tipo at 2, while closing the trades window sets it
		// to 9. The starting value 2 is what separates the two results.
		EXPECT_EQ(A->Tipo, bLista ? 2 : 9);
		A->Destroy();
	}
}

TEST_F(FMercadoBotones, FifteenAndThirtyMinutesChangeTheKindAndNoTint)
{
	UUserWidTicks* T = Crea<UUserWidTicks>(TEXT("/Game/Geometry/Meshes/WidgetTicks.WidgetTicks_C"));
	ASSERT_NE(T, nullptr);
	// Takes the normal brush's draw type from six buttons, in a fixed order that makes index 0
	// ButTicks. A button that is not found gives NoDrawType, so the array keeps its length and two
	// snapshots can be compared directly.
	const auto Dibujos = [T]
	{
		TArray<ESlateBrushDrawType::Type> D;
		for (const TCHAR* B : {TEXT("ButTicks"), TEXT("ButSec"), TEXT("But1M"), TEXT("But5M"), TEXT("But1H"), TEXT("ButVol")})
		{
			const UButton* Boton = ShellUtil::Hijo<UButton>(T, B);
			D.Add(Boton ? Boton->WidgetStyle.Normal.DrawAs : ESlateBrushDrawType::NoDrawType);
		}
		return D;
	};
	const TArray<ESlateBrushDrawType::Type> Marcados = Dibujos();
	EXPECT_EQ(Marcados[0], ESlateBrushDrawType::RoundedBox) << "one by one is marked";
	// The minutes go to PasoGrupo and the kind goes to the call: 15 minutes is kind 4 and 30
	// minutes is kind 5. The snapshot must stay equal, so the mark remains on ButTicks.
	T->But15M();
	EXPECT_EQ(T->PasoGrupo, 15);
	EXPECT_EQ(T->Llamadas.Last(), TEXT("AgrupaTicks 4"));
	EXPECT_EQ(Dibujos(), Marcados);
	T->But30M();
	EXPECT_EQ(T->PasoGrupo, 30);
	EXPECT_EQ(T->Llamadas.Last(), TEXT("AgrupaTicks 5"));
	EXPECT_EQ(Dibujos(), Marcados);

	UUserWidMercado* L = Lista();
	ASSERT_NE(L, nullptr);
	Transporte->Reset();
	// On the market list the handlers with the same names just store 4 or 5 in CodigoLista; they
	// neither ask the server nor log a call.
	L->But15M();
	EXPECT_EQ(L->CodigoLista, 4);
	L->But30M();
	EXPECT_EQ(L->CodigoLista, 5);
	EXPECT_EQ(Transporte->Num(), 0) << "nothing else";
	EXPECT_TRUE(L->Llamadas.IsEmpty());
}

TEST_F(FMercadoBotones, TheListWidgetsStartFromTheirDefaults)
{
	const UUserWidMercado* L = Lista();
	ASSERT_NE(L, nullptr);
	EXPECT_EQ(L->CodigoLista, 0);
	EXPECT_EQ(L->Ancho, -1);
	EXPECT_EQ(L->Alto, -1);
	EXPECT_FALSE(L->Monitor.IsValid());
	const UUserWidMercadoRow* R = Crea<UUserWidMercadoRow>(TEXT("/Game/Geometry/Meshes/WidgetMercadoRow.WidgetMercadoRow_C"));
	ASSERT_NE(R, nullptr);
	EXPECT_EQ(R->Indice, -1);
	EXPECT_EQ(R->AnchoNombre, 450);
	// The hexadecimal colours read alpha, red, green, blue: 0xff505050 is opaque with 80 in each
	// channel.
	EXPECT_EQ(R->ColorFondo, FColor(0xffffffffu));
	EXPECT_EQ(R->ColorTexto, FColor(0xff000000u));
	EXPECT_EQ(R->ColorTexto2, FColor(0xff505050u));
	EXPECT_FALSE(R->Lista.IsValid());
	EXPECT_FALSE(R->Grafico.IsValid());
	const UUserWidValorBotonRow* B = Crea<UUserWidValorBotonRow>(nullptr);
	ASSERT_NE(B, nullptr);
	EXPECT_EQ(B->Indice, 0);
	EXPECT_TRUE(B->ISIN.IsEmpty() && B->Plaza.IsEmpty());
	// The start date is taken from the clock, so it cannot be compared with a constant. Reading
	// the clock before the widget is made and again afterwards gives two bounds it must lie
	// between.
	const FDateTime Antes = FDateTime::Now();
	const UUserWidTicks* T = Crea<UUserWidTicks>(TEXT("/Game/Geometry/Meshes/WidgetTicks.WidgetTicks_C"));
	ASSERT_NE(T, nullptr);
	EXPECT_EQ(T->VistaPendiente, 0);
	EXPECT_EQ(T->PasoGrupo, 5);
	EXPECT_GE(T->FechaInicioHisto, Antes);
	EXPECT_LE(T->FechaInicioHisto, FDateTime::Now());
	EXPECT_EQ(T->Ancho, -1);
	EXPECT_EQ(T->Alto, -1);
	EXPECT_TRUE(T->Datos.ISIN.IsEmpty());
	EXPECT_FALSE(T->Propietario.IsValid());
	// Both row types share the same defaults but have no common base that holds them. The casts to
	// UUserWidget give the list one element type; inside the loop one of the two Casts succeeds,
	// and the conditionals read from that one.
	for (const UUserWidget* W :
	    {static_cast<UUserWidget*>(Crea<UUserWidTickRow>(nullptr)), static_cast<UUserWidget*>(Crea<UUserWidHistoRow>(nullptr))})
	{
		ASSERT_NE(W, nullptr);
		const UUserWidTickRow* Tick = Cast<UUserWidTickRow>(W);
		const UUserWidHistoRow* Histo = Cast<UUserWidHistoRow>(W);
		EXPECT_EQ(Tick ? Tick->Indice : Histo->Indice, -1);
		EXPECT_EQ(Tick ? Tick->ColorImpar : Histo->ColorImpar, FColor(0xffffffffu));
		EXPECT_EQ(Tick ? Tick->ColorPar : Histo->ColorPar, FColor(0xfff5f5f5u));
		EXPECT_EQ(Tick ? Tick->ColorTexto : Histo->ColorTexto, FColor(0xff000000u));
	}
	const UUserWidTickRow* Tick = Crea<UUserWidTickRow>(nullptr);
	EXPECT_FALSE(Tick->Pulsado);
	EXPECT_EQ(Tick->Desplegado, -1);
	// A grid before any frame sizes it.
	const UUserWidMalla* Malla = Crea<UUserWidMalla>(TEXT("/Game/Geometry/Meshes/Malla.Malla_C"));
	ASSERT_NE(Malla, nullptr);
	EXPECT_EQ(Malla->AnchoCelda, -1);
	EXPECT_EQ(Malla->AltoMalla, -1);
	EXPECT_EQ(Malla->PasoHistorico, -1);
	EXPECT_EQ(Malla->PasoIntradia, -1);
	EXPECT_EQ(Malla->PasoIndicador, -1);
	EXPECT_EQ(Malla->PeriodoPendiente, -1);
}

TEST_F(FMercadoBotones, TheValueButtonRowHandsEachButtonToItsList)
{
	UUserWidMercado* L = Lista();
	ASSERT_NE(L, nullptr);
	FDatosGrafico Sabadell = ConId(Valor(TEXT("ES0113860A34"), TEXT("SAB")), 34);
	// The name carries address syntax on purpose. If it reached the travel address, the check for
	// empty options at the end of this test would fail.
	Sabadell.NombreLargo = TEXT("Banco Sabadell?Modo=7&Tipo=0");
	for (const FDatosGrafico& V : {ConId(Valor(TEXT("ES0113900J37"), TEXT("SAN")), 12), Sabadell})
	{
		// The list is filled by hand, without a server reply. The same quotes go into Favoritos,
		// so a removal confirmed later has an entry to take out.
		L->Filas.AddDefaulted_GetRef().Datos = V;
		Juego->Favoritos.Add(V);
	}
	UUserWidValorBotonRow* Barra = Crea<UUserWidValorBotonRow>(nullptr);
	ASSERT_NE(Barra, nullptr);
	Barra->Lista = L;
	// Index 1 is Sabadell, id 34. The strip carries the index as well as the ISIN and market, and
	// the three must describe the same row.
	Barra->Indice = 1;
	Barra->ISIN = Sabadell.ISIN;
	Barra->Plaza = Sabadell.Plaza;
	// Ventana is the kind of window expected, or -1 for none. Pedido is the address after the
	// server name, or null when no request is checked.
	struct FCaso
	{
		void (UUserWidValorBotonRow::*Boton)();
		int32 Ventana;
		const TCHAR* Pedido;
	};
	const FCaso Casos[] = {
	    {&UUserWidValorBotonRow::ButGrafico, 1, nullptr},
	    {&UUserWidValorBotonRow::ButChat, 0, nullptr},
	    {&UUserWidValorBotonRow::ButTicks, 2, nullptr},
	    {&UUserWidValorBotonRow::ButCerrar, -1, nullptr},
	    {&UUserWidValorBotonRow::ButFavoritos, -1,
	        TEXT("/CotizacionComprar?Tipo=Unreal&Estado=FavoritoAdd&ISIN=ES0113860A34&Plaza=55&Uk=clave&ik=77")},
	    {&UUserWidValorBotonRow::ButBorrar, -1, TEXT("/CotizacionComprar?Tipo=Unreal&Estado=FavoritoBorro&IdVal=34&Uk=clave&ik=77&hif=1")},
	};
	for (const FCaso& C : Casos)
	{
		Transporte->Reset();
		L->Llamadas.Reset();
		// The strip is attached again on each pass, because the list operations clear
		// BarraAcciones and the next button would otherwise start without it.
		L->Filas[1].BarraAcciones = Barra;
		(Barra->*C.Boton)();
		if (C.Ventana >= 0)
		{
			EXPECT_EQ(AbiertasDeTipo(C.Ventana), 1) << C.Ventana;
			ASSERT_FALSE(Hud->VentanasAbiertas.IsEmpty());
			EXPECT_EQ(Hud->VentanasAbiertas.Last()->Valor.ISIN, TEXT("ES0113860A34")) << "the strip's row";
		}
		if (C.Pedido)
		{
			// The home panel's refresh of a changed favourites list is its own request.
			TArray<FString> Pedidos;
			for (int32 I = 0; I < Transporte->Num(); ++I)
			{
				if (!(*Transporte)[I].Url.Contains(TEXT("Tipo=Home3")))
				{
					Pedidos.Add((*Transporte)[I].Url);
				}
			}
			// Comparing whole arrays also catches a second request, which a search for the
			// expected one would miss.
			EXPECT_EQ(Pedidos, TArray<FString>({FString(TEXT("http://datos.prueba")) + C.Pedido}));
		}
		const bool bFavorito = C.Boton == &UUserWidValorBotonRow::ButFavoritos;
		// Every list operation forgets the strip and redraws; the favourite button leaves the strip open.
		EXPECT_EQ(L->Filas[1].BarraAcciones.Get(), bFavorito ? Barra : nullptr);
		EXPECT_EQ(L->Llamadas.Contains(TEXT("RellenaLista")), !bFavorito);
		// Closing the windows between passes keeps the count of 1 for a window kind true for the
		// next case.
		CierraVentanas();
	}
	// A removal stands only once the server has it; a refusal or no answer leaves both lists.
	EXPECT_EQ(Juego->Favoritos.Num(), 2) << "nothing is gone before the server answers";
	L->Llamadas.Reset();
	Transporte->Respond(0, 404, TEXT("0"));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_FALSE(L->Llamadas.Contains(TEXT("ButFavoritos")));
	EXPECT_EQ(Juego->Favoritos.Num(), 2);
	// Each press sends a new request and the transport is not reset here, so the answer goes to
	// the last one, at Num() - 1.
	Barra->ButBorrar();
	Transporte->Fail(Transporte->Num() - 1);
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Juego->Favoritos.Num(), 2);
	EXPECT_TRUE(Juego->AvisoActual.IsValid()) << "no answer shows the connection notice";
	Barra->ButBorrar();
	Transporte->Respond(Transporte->Num() - 1, 200, TEXT("1"));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_TRUE(L->Llamadas.Contains(TEXT("RespuestaBorrado")));
	EXPECT_EQ(L->CodigoLista, 10) << "the favourites list again";
	// Id 34 has gone and id 12 remains, so the removal followed the strip's row and not the first
	// favourite.
	ASSERT_EQ(Juego->Favoritos.Num(), 1);
	EXPECT_EQ(Juego->Favoritos[0].IdValor, 12);
	// The quote row's own remove button asks its list the same way.
	UUserWidMercadoRow* Fila = Crea<UUserWidMercadoRow>(TEXT("/Game/Geometry/Meshes/WidgetMercadoRow.WidgetMercadoRow_C"));
	Fila->Lista = L;
	Fila->Indice = 0;
	Transporte->Reset();
	Fila->ButBorrar();
	// Row 0 is now the favourite with id 12. The closing & in the searched text keeps a longer id
	// such as 120 from matching.
	EXPECT_NE(Transporte->FindByUrlPart(TEXT("Estado=FavoritoBorro&IdVal=12&")), INDEX_NONE);

	// The 3D scene of the value: through the game instance, with no name of the server's in the address.
	const TObjectPtr<UUserWidMercado> Sigue = L;
	// The list is cut down to Sabadell alone, so the strip's index has to become 0 to point at it.
	L->Filas.Reset();
	L->Filas.AddDefaulted_GetRef().Datos = Sabadell;
	Barra->Indice = 0;
	Barra->ButMundo();
	EXPECT_EQ(Juego->Modo, 5);
	EXPECT_EQ(Juego->ISIN, TEXT("ES0113860A34"));
	EXPECT_EQ(Juego->PlazaDefecto, TEXT("55"));
	// The press only queues the level change; the frames below carry it out, and after that the
	// level report and the world can be read.
	ASSERT_TRUE(FEngineLoop::Get().HasPendingTravel());
	FUIDriver::AdvanceTime(3.f / 60.f);
	EXPECT_EQ(FEngineLoop::Get().GetLastLevelReport().PackageName, TEXT("/Game/FirstPersonBP/Maps/FirstPersonExampleMap"));
	EXPECT_TRUE(FEngineLoop::Get().GetWorld()->GetTravelOptions().IsEmpty()) << FEngineLoop::Get().GetWorld()->GetTravelOptions().ToUtf8();
	EXPECT_EQ(Juego->Modo, 5);
}

TEST_F(FMercadoBotones, AHistoryRowOpensTheTradesOfItsDay)
{
	UUserWidTicks* T = Crea<UUserWidTicks>(TEXT("/Game/Geometry/Meshes/WidgetTicks.WidgetTicks_C"));
	ASSERT_NE(T, nullptr);
	T->ModoHistorico = 1;
	UPanelWidget* Lista = ShellUtil::Hijo<UPanelWidget>(T, TEXT("ScrollTicks"));
	ASSERT_NE(Lista, nullptr);
	// Four children are added so that the later count of 2 proves the trades view cut the list
	// down.
	for (int32 I = 0; I < 4; ++I)
	{
		Lista->AddChild(CreateWidget<UUserWidTickRow>(Mundo(), UUserWidTickRow::StaticClass()));
	}
	for (int32 I = 0; I < 2; ++I)
	{
		// The first on the screen, to be clicked.
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetHistoRow.WidgetHistoRow_C"));
		UUserWidHistoRow* Fila = CreateWidget<UUserWidHistoRow>(Mundo(), Clase);
		if (I == 0 && Fila)
		{
			Fila->AddToViewport(0);
		}
		ASSERT_NE(Fila, nullptr);
		Fila->Lista = T;
		Fila->Indice = I;
		// The dates are one day apart, 4 March for row 0 and 5 March for row 1, so the request
		// shows which row was used. Its text is day first and drops the time.
		Fila->Fecha = FDateTime(2024, 3, 4 + I, 17, 35, 0);
		T->FilasHisto.Add(Fila);
	}
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetHistoRow/ButtonClick")));
	EXPECT_EQ(T->ModoHistorico, 0) << "the trades view";
	EXPECT_EQ(T->Llamadas.Last(), TEXT("PideTicks 04/03/2024 1"));
	EXPECT_EQ(Lista->GetChildrenCount(), 2) << "the list keeps its first two children";
	// Row 1 was not put on the viewport, so its handler is called directly instead of through a
	// click.
	T->FilasHisto[1]->ButtonClick();
	EXPECT_EQ(T->Llamadas.Last(), TEXT("PideTicks 05/03/2024 1"));
	// A row of no window, or of a place the window has not, does nothing.
	const int32 Antes = T->Llamadas.Num();
	// The window holds two history rows, so index 7 is out of range and must be ignored.
	T->AbreDiaHistorico(7);
	T->FilasHisto[0]->Lista = nullptr;
	T->FilasHisto[0]->ButtonClick();
	EXPECT_EQ(T->Llamadas.Num(), Antes);
}

TEST_F(FMercadoBotones, TheGridsListMenuRefillsItsGrid)
{
	Hud->ButMalla();
	UUserWidMalla* Malla = Hud->VentanasAbiertas.Last()->WindMalla;
	ASSERT_NE(Malla, nullptr);
	// Creating the menu takes the grid from Juego->MallaMenu and clears that field. The field
	// therefore has to be set just before each creation, and each press below gets a menu of its
	// own.
	const auto Menu = [this, Malla]
	{
		Juego->MallaMenu = Malla;
		UUserWidMenuMalla* M = CreateWidget<UUserWidMenuMalla>(Mundo(), UUserWidMenuMalla::StaticClass());
		EXPECT_EQ(M->Malla.Get(), Malla);
		EXPECT_FALSE(Juego->MallaMenu.IsValid());
		EXPECT_FALSE(Juego->GraficoMenu.IsValid());
		return M;
	};
	// The grid starts with one chart, so finding it empty after the press shows that it was
	// cleared and not merely left alone.
	Malla->AnadirGrafico(Valor(TEXT("ES0113900J37"), TEXT("SAN")), FString());
	Juego->Favoritos.Reset();
	Menu()->ButtonFavoritos();
	EXPECT_TRUE(Malla->Graficos.IsEmpty()) << "no favourites, no charts";
	Juego->Favoritos = {Valor(TEXT("ES0113860A34"), TEXT("SAB")), Valor(TEXT("ES0113900J37"), TEXT("SAN"))};
	Menu()->ButtonFavoritos();
	ASSERT_EQ(Malla->Graficos.Num(), 2);
	EXPECT_EQ(Malla->Graficos[0]->DatosValor.ISIN, TEXT("ES0113860A34"));
	EXPECT_EQ(Malla->Graficos[1]->DatosValor.ISIN, TEXT("ES0113900J37"));
	// At most twelve charts.
	Juego->Favoritos.SetNum(14);
	// Growing the array to 14 adds twelve default entries after the two real ones; the grid then
	// stops at 12 charts.
	Menu()->ButtonFavoritos();
	EXPECT_EQ(Malla->Graficos.Num(), 12);
	// Clave is the word logged after PideListaValores. It is not always the button's name:
	// ButtonVolumen gives "Volu".
	struct FCaso
	{
		void (UUserWidMenuMalla::*Boton)();
		const TCHAR* Clave;
	};
	for (const FCaso& C : {FCaso{&UUserWidMenuMalla::ButtonSuben, TEXT("Suben")}, FCaso{&UUserWidMenuMalla::ButtonBajan, TEXT("Bajan")},
	         FCaso{&UUserWidMenuMalla::ButtonVolumen, TEXT("Volu")}, FCaso{&UUserWidMenuMalla::ButtonBancos, TEXT("Bancos")},
	         FCaso{&UUserWidMenuMalla::ButtonEner, TEXT("Ener")}, FCaso{&UUserWidMenuMalla::ButtonReno, TEXT("Reno")},
	         FCaso{&UUserWidMenuMalla::ButtonCripto, TEXT("Cripto")}, FCaso{&UUserWidMenuMalla::ButtonPharma, TEXT("Pharma")}})
	{
		(Menu()->*C.Boton)();
		EXPECT_EQ(Malla->Llamadas.Last(), FString(TEXT("PideListaValores ")) + C.Clave);
	}
}
