/*
 * Checks the commands of a chart pane, from its menus, sharing and size changes to wheel zoom, the
 * compact layout and the side panel. Tables of cases drive many of the tests: each round sets a
 * known state, runs one command and compares visibilities, fields or recorded calls. Abre gives a
 * pane inside a window frame, while Incrusta makes one without a frame, optionally inside a parent
 * widget. Two probe widgets watch from outside: one records which pane Juego->GraficoMenu named
 * while a menu was being built, the other counts the wheel events that reach a parent.
 */
#include "../Chart/GraficoTestSupport.h"
#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Market/UserWidMercadoRow.h"
#include "PanePrueba.h"
#include "ShellTestSupport.h"
#include "UMG/Panels.h"

#include <cstdlib>
#include <string>

// A menu that notes which pane the hand-over field named when it was built.
class UMenuComandosPrueba : public UUserWidget
{
	DECLARE_KALV_CLASS(UMenuComandosPrueba, UUserWidget)

public:
	// Weak, so the probe does not keep a closed pane alive.
	TWeakObjectPtr<UUserWidGrafico> Objetivo;
	int32 Construcciones = 0;

	void NativeConstruct() override
	{
		Super::NativeConstruct();
		++Construcciones;
		// Read during construction on purpose: a pane that wrote GraficoMenu only after opening
		// its anchor would leave the previous target here and fail the test.
		if (UZendavoGameInstance* J = Cast<UZendavoGameInstance>(FEngineLoop::Get().GetGameInstance()))
		{
			Objetivo = J->GraficoMenu;
		}
	}
};

IMPLEMENT_KALV_CLASS(UMenuComandosPrueba) {}

// A parent that takes every wheel event that reaches it.
class UFondoRuedaPrueba : public UUserWidget
{
	DECLARE_KALV_CLASS(UFondoRuedaPrueba, UUserWidget)

public:
	int32 Ruedas = 0;

	FReply NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override
	{
		++Ruedas;
		// Handling the event ends its way up the widget tree, so one turn of the wheel adds
		// exactly one.
		return FReply::Handled();
	}
};

IMPLEMENT_KALV_CLASS(UFondoRuedaPrueba) {}

namespace
{
	const TCHAR* const ClasePane = TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C");

	class FComandos : public FPanePrueba
	{
	protected:
		// A pane made as the grid or the home panel make theirs, inside Padre's box or on the viewport.
		UUserWidGrafico* Incrusta(const TCHAR* ISIN, UUserWidget* Padre = nullptr)
		{
			UClass* Clase = LoadClass<UUserWidget>(nullptr, ClasePane);
			UUserWidGrafico* Pane = Clase ? Cast<UUserWidGrafico>(CreateWidget<UUserWidget>(Hud->GetWorld(), Clase)) : nullptr;
			// ASSERT cannot be used in a function that returns a value, so the failure is recorded
			// here and the null result lets each caller stop with its own ASSERT.
			EXPECT_NE(Pane, nullptr);
			if (!Pane)
			{
				return nullptr;
			}
			// The value is filled in before the pane joins a parent or the viewport, so it is
			// already there when the widget is built.
			Pane->DatosValor.ISIN = ISIN;
			Pane->DatosValor.Plaza = TEXT("55");
			if (Padre)
			{
				// The box becomes the root before Padre goes to the viewport, so that Padre is
				// built with the pane already inside it.
				UVerticalBox* Caja = Padre->WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("CajaPadre"));
				Padre->WidgetTree->RootWidget = Caja;
				// Fill gives the pane all the height of the box instead of only the height it asks
				// for.
				Caja->AddChildToVerticalBox(Pane)->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
				Padre->AddToViewport(0);
			}
			else
			{
				Pane->AddToViewport(0);
			}
			Datos(Pane, ISIN);
			// Two frames let the layout settle; Centro depends on the geometry cached by then.
			FUIDriver::AdvanceTime(2.f / 60.f);
			return Pane;
		}

		static UMenuAnchor* Ancla(UUserWidget* Pane, const TCHAR* Nombre)
		{
			return Cast<UMenuAnchor>(Pane->GetWidgetFromName(FName(Nombre)));
		}

		// Null means that the anchor is missing, that it shows no menu or that its menu is of
		// another class. It can therefore be read as "closed" only after the test has set the
		// anchor's MenuClass to the probe.
		static UMenuComandosPrueba* Menu(UUserWidget* Pane, const TCHAR* Nombre)
		{
			UMenuAnchor* A = Ancla(Pane, Nombre);
			return A ? Cast<UMenuComandosPrueba>(A->GetMenuWidget()) : nullptr;
		}

		// Calls through reflection, so a function that is not exposed by that name fails as well.
		// The last argument admits functions not marked Exec. The ASSERT leaves only this helper;
		// the calling test carries on.
		static void Llama(UObject* O, const TCHAR* Funcion)
		{
			FOutputDeviceNull Nulo;
			ASSERT_TRUE(O->CallFunctionByNameWithArguments(Funcion, Nulo, nullptr, true)) << FString(Funcion).ToUtf8();
		}

		static FString TextoDe(UUserWidget* W, const TCHAR* Nombre)
		{
			UTextBlock* T = W ? Cast<UTextBlock>(W->GetWidgetFromName(FName(Nombre))) : nullptr;
			// The marker keeps a missing text block from passing for one with empty text.
			return T ? T->GetText().ToString() : FString(TEXT("<none>"));
		}

		static void Pon(UUserWidget* W, const TCHAR* Nombre, ESlateVisibility V)
		{
			if (UWidget* Hijo = W->GetWidgetFromName(FName(Nombre)))
			{
				Hijo->SetVisibility(V);
			}
		}

		// Uses the geometry of the last layout, so a frame must have been advanced since the
		// widget was shown.
		static FVector2D Centro(UWidget* W) { return W->GetCachedGeometry().GetAbsolutePositionAtCoordinates(FVector2D(0.5, 0.5)); }

		// A selected drawing on the main chart, as a click on it leaves it.
		static FDatosDibujo* Selecciona(UUserWidGrafico* Pane)
		{
			FGraficoMotor& M = Pane->GrafCanvas->Motor;
			// An existing drawing is used again, so calling this in a loop adds at most one.
			if (M.Dibujos.IsEmpty())
			{
				FDatosDibujo* D = new FDatosDibujo();
				D->Nombre = TEXT("Linea");
				M.Dibujos.Add(D);
			}
			FDatosDibujo* D = M.Dibujos[0];
			// The selection is held twice, as a flag on the drawing and as a pointer in the
			// engine. Both are set because the tests check that both are cleared.
			D->Seleccionado = 1;
			M.DibujoSeleccionado = D;
			return D;
		}

		static constexpr ESlateVisibility Vi = ESlateVisibility::Visible;
		static constexpr ESlateVisibility Co = ESlateVisibility::Collapsed;
	};
}

TEST_F(FComandos, EachOpenerMakesThePaneTheMenusTargetAndOpensItsAnchor)
{
	struct FCaso
	{
		const TCHAR* Funcion;
		const TCHAR* Ancla;
		// Whether the opened menu must hold the keyboard focus. The comparison below works both
		// ways, so false requires that it does not.
		bool bFoco;
		// Ends the drawing edit first.
		bool bCierraDibujo;
	};
	const FCaso Casos[] = {
	    {TEXT("ButListaTiempo"), TEXT("MenuAnchorTiempo"), true, false},
	    {TEXT("ButListaLineas"), TEXT("MenuAnchorLineas"), true, true},
	    {TEXT("ButListaConfi"), TEXT("MenuAnchorConfi"), true, true},
	    {TEXT("ButListaDibujo"), TEXT("MenuDibujo"), true, true},
	    {TEXT("ButConfigurar"), TEXT("MenuAnchorConfiGra"), true, false},
	    {TEXT("ButCompartir"), TEXT("MenuDibujoCompartir"), false, false},
	};
	UUserWidGrafico* Otro = Incrusta(TEXT("ES0178430E18"));
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	ASSERT_NE(Otro, nullptr);
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Funcion).ToUtf8());
		UMenuAnchor* A = Ancla(Pane, C.Ancla);
		ASSERT_NE(A, nullptr);
		// The probe replaces the anchor's own menu, which is what lets Menu find it and read its
		// target.
		A->MenuClass = UMenuComandosPrueba::StaticClass();
		// The last menu opened by another pane named that pane.
		Juego->GraficoMenu = Otro;
		// Selected again in each round, because the openers marked bCierraDibujo clear the
		// selection.
		FDatosDibujo* D = Selecciona(Pane);
		Llama(Pane, C.Funcion);
		UMenuComandosPrueba* M = Menu(Pane, C.Ancla);
		ASSERT_NE(M, nullptr) << "the anchor is open";
		EXPECT_EQ(M->Objetivo.Get(), Pane) << "the menu found this pane when it was built";
		EXPECT_EQ(Juego->GraficoMenu.Get(), Pane);
		EXPECT_EQ(FSlateApplication::Get().GetKeyboardFocusedWidget() == M, C.bFoco);
		EXPECT_EQ(Pane->GrafCanvas->Motor.DibujoSeleccionado == nullptr, C.bCierraDibujo);
		// D is read after the command: ending the edit must deselect the drawing, not delete it.
		EXPECT_EQ(D->Seleccionado == 0, C.bCierraDibujo);
		// Closed so that the next opener starts with no menu left over from this one.
		A->Close();
	}
	// A closed pane opens nothing and names itself to no menu.
	Pane->ButCerrar();
	// Naming the other pane first makes a write by the closed pane visible in the last check.
	Juego->GraficoMenu = Otro;
	for (const FCaso& C : Casos)
	{
		Llama(Pane, C.Funcion);
		EXPECT_EQ(Menu(Pane, C.Ancla), nullptr) << FString(C.Funcion).ToUtf8();
	}
	EXPECT_EQ(Juego->GraficoMenu.Get(), Otro);
}

TEST_F(FComandos, SharingReopensItsDialogForTheChartOrTheConfigurationAndTheClosersCloseTheirAnchors)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	for (const TCHAR* Nombre : {TEXT("MenuDibujoCompartir"), TEXT("MenuAnchorConfiGra"), TEXT("MenuAnchorConfi")})
	{
		ASSERT_NE(Ancla(Pane, Nombre), nullptr);
		Ancla(Pane, Nombre)->MenuClass = UMenuComandosPrueba::StaticClass();
	}
	Pane->ButCompartir();
	UMenuComandosPrueba* Primero = Menu(Pane, TEXT("MenuDibujoCompartir"));
	ASSERT_NE(Primero, nullptr);
	EXPECT_EQ(Pane->TipoCompartir, 0);
	// From the configurations menu: the dialog is built again, now for the configuration.
	Pane->ButConfigurar();
	ASSERT_NE(Menu(Pane, TEXT("MenuAnchorConfiGra")), nullptr);
	Pane->CompartirConfiguracion();
	UMenuComandosPrueba* Segundo = Menu(Pane, TEXT("MenuDibujoCompartir"));
	ASSERT_NE(Segundo, nullptr);
	// A different pointer shows that the dialog was built anew and not just left open. Primero is
	// compared by address only.
	EXPECT_NE(Segundo, Primero);
	EXPECT_EQ(Pane->TipoCompartir, 1);
	EXPECT_EQ(Menu(Pane, TEXT("MenuAnchorConfiGra")), nullptr) << "the configurations menu closes";
	// Sharing the chart again must bring the type back from 1 to 0, so the configuration choice
	// does not stick.
	Pane->ButCompartir();
	EXPECT_EQ(Pane->TipoCompartir, 0);
	EXPECT_NE(Menu(Pane, TEXT("MenuDibujoCompartir")), Segundo);
	Pane->CerrarMenuCompartir();
	EXPECT_EQ(Menu(Pane, TEXT("MenuDibujoCompartir")), nullptr);
	// The side panel's saved-configurations tab takes over from the configurations menu.
	Pane->ButConfigurar();
	ASSERT_NE(Menu(Pane, TEXT("MenuAnchorConfiGra")), nullptr);
	Pane->VerInformacion(2);
	EXPECT_EQ(Menu(Pane, TEXT("MenuAnchorConfiGra")), nullptr);
	// A toggle of the display menu saves the defaults and closes the menu.
	Pane->ButListaConfi();
	ASSERT_NE(Menu(Pane, TEXT("MenuAnchorConfi")), nullptr);
	// The count is taken just before the call, so earlier saves do not matter and exactly one more
	// is required.
	const int32 Guardados = Pane->Veces(TEXT("GuardarDefecto"));
	Pane->CerrarMenuConfi();
	EXPECT_EQ(Pane->Veces(TEXT("GuardarDefecto")), Guardados + 1);
	EXPECT_EQ(Menu(Pane, TEXT("MenuAnchorConfi")), nullptr);
}

TEST_F(FComandos, FullSizeInAFrameHidesTheBottomBoxOnlyOnANarrowScreen)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	UUserWidgetVetana* Marco = Pane->VentanaPadre;
	ASSERT_NE(Marco, nullptr);
	EXPECT_EQ(Vis(Pane, TEXT("ButFullSize")), Co) << "a desktop offers no full size";
	struct FCaso
	{
		double AnchoPixeles;
		float Escala;
		// "BoxAbajo" after entering (shown before) and after leaving (collapsed before).
		ESlateVisibility AbajoDentro, AbajoFuera;
	};
	// The width counts in layout units: pixels divided by the interface scale.
	const FCaso Casos[] = {
	    {1200, 2.0f, Co, Co},
	    {1400, 2.0f, Vi, Co},
	    {1600, 2.0f, Vi, Vi},
	    {650, 1.0f, Co, Co},
	};
	// The cases give widths of 600, 700, 800 and 650 units. Entering collapses the box at 600 and
	// 650 but leaves it at 700, while leaving shows it again only at 800. The limit for entering
	// thus lies between 650 and 700, and the one for leaving between 700 and 800.
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.AnchoPixeles / C.Escala);
		Hud->TamanoViewport.X = C.AnchoPixeles;
		Juego->EscalaActual = C.Escala;
		Pon(Marco, TEXT("BoxAbajo"), Vi);
		Pane->ButFullSize();
		EXPECT_EQ(Pane->PantallaCompleta, 1);
		EXPECT_EQ(Marco->Geometria.IsMaxiMini, 1) << "the frame is maximised";
		EXPECT_EQ(Vis(Pane, TEXT("HorizontalBoxCotiza")), Co);
		EXPECT_EQ(Vis(Marco, TEXT("BoxCabecera")), Co);
		EXPECT_EQ(Vis(Marco, TEXT("BoxAbajo")), C.AbajoDentro);
		// Collapsed by hand so that the check after leaving shows whether the command itself
		// brings the box back.
		Pon(Marco, TEXT("BoxAbajo"), Co);
		Pane->ButFullSize();
		EXPECT_EQ(Pane->PantallaCompleta, 0);
		EXPECT_EQ(Vis(Pane, TEXT("HorizontalBoxCotiza")), Vi);
		EXPECT_EQ(Vis(Marco, TEXT("BoxCabecera")), Vi);
		EXPECT_EQ(Vis(Marco, TEXT("BoxAbajo")), C.AbajoFuera);
		// Puts the frame back to its normal size, so the next case again has to maximise it.
		Marco->Restaurar();
	}
	Juego->EscalaActual = 1.0f;
	// A frame already maximised keeps its place.
	Marco->Maximizar();
	// A copy, not a reference, so that a change of place or size made by the command would show.
	const FGeometriaVentana Antes = Marco->Geometria;
	Pane->ButFullSize();
	EXPECT_EQ(Marco->Geometria.IsMaxiMini, 1);
	EXPECT_EQ(Marco->Geometria.Tamano, Antes.Tamano);
	EXPECT_EQ(Marco->Geometria.Posicion, Antes.Posicion);
	// Out of a frame only the quote row goes.
	UUserWidGrafico* Suelto = Incrusta(TEXT("ES0178430E18"));
	ASSERT_NE(Suelto, nullptr);
	Suelto->ButFullSize();
	EXPECT_EQ(Suelto->PantallaCompleta, 1);
	EXPECT_EQ(Vis(Suelto, TEXT("HorizontalBoxCotiza")), Co);
}

TEST_F(FComandos, LargePressedTwiceReturnsCaptionRowAndSidePanelToTheirFirstSize)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	ASSERT_NE(Pane->FilaCotizacion, nullptr);
	ASSERT_NE(Pane->GraficoInfor, nullptr);
	UButton* Boton = Cast<UButton>(Pane->GetWidgetFromName(TEXT("ButLArge")));
	ASSERT_NE(Boton, nullptr);
	// The label names the size the next press will give, so it reads "Large" while the pane is
	// small.
	EXPECT_EQ(TextoDe(Pane, TEXT("TextButLarge")), TEXT("Large"));
	struct FPaso
	{
		int32 Grande;
		const TCHAR* Texto;
	};
	for (const FPaso& P : {FPaso{1, TEXT("Small")}, FPaso{0, TEXT("Large")}})
	{
		// The log is emptied before each press, so the comparison below accepts exactly one
		// AplicaTamano call with the new value.
		Pane->FilaCotizacion->Llamadas.Reset();
		// Fires the button's own click event, which also proves that the command is bound to it.
		Boton->OnClicked.Broadcast();
		EXPECT_EQ(Pane->FormatoGrande, P.Grande);
		EXPECT_EQ(TextoDe(Pane, TEXT("TextButLarge")), P.Texto);
		EXPECT_EQ(Pane->FilaCotizacion->Grande, P.Grande);
		EXPECT_EQ(Pane->FilaCotizacion->Llamadas, TArray<FString>({FString::Printf(TEXT("AplicaTamano %d"), P.Grande)}));
		EXPECT_EQ(Pane->GraficoInfor->FormatoLarge, P.Grande);
	}
}

TEST_F(FComandos, TheWheelZoomsTheChartOnceAndGoesOnToTheParent)
{
	UFondoRuedaPrueba* Padre = CreateWidget<UFondoRuedaPrueba>(Hud->GetWorld(), UFondoRuedaPrueba::StaticClass());
	ASSERT_NE(Padre, nullptr);
	UUserWidGrafico* Pane = Incrusta(TEXT("ES0113900J37"), Padre);
	ASSERT_NE(Pane, nullptr);
	FGraficoMotor& M = Pane->GrafCanvas->Motor;
	struct FCaso
	{
		const char* Donde;
		UWidget* Sobre;
		float Delta;
		bool bZoom;
	};
	// A delta of 0.5 becomes 0 when cast to int32, so it must move nothing, yet the event must
	// still reach the parent.
	const FCaso Casos[] = {
	    {"chart", Pane->GrafCanvas.Get(), 1.0f, true},
	    {"header", Pane->GetWidgetFromName(TEXT("TextNombre")), 1.0f, true},
	    {"chart, zooming out", Pane->GrafCanvas.Get(), -1.0f, true},
	    {"chart, a fraction of a notch", Pane->GrafCanvas.Get(), 0.5f, false},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Donde);
		ASSERT_NE(C.Sobre, nullptr);
		const FDateTime Antes = M.Datos->FechaInicio;
		// Only the difference counts, since the parent's counter runs on through all the cases.
		const int32 Ruedas = Padre->Ruedas;
		FUIDriver::Wheel(Centro(C.Sobre), C.Delta);
		EXPECT_EQ(Padre->Ruedas, Ruedas + 1) << "the reply is unhandled";
		const FDateTime Tras = M.Datos->FechaInicio;
		EXPECT_EQ(Tras != Antes, C.bZoom);
		// One step, not one per widget on the way.
		M.Datos->FechaInicio = Antes;
		M.Recalcula(1);
		// Works out the expected date: from the old start, one direct step must land on the date
		// the wheel gave. A zoom applied by two widgets on the way would end elsewhere. For the
		// 0.5 case the step is 0 and the date has to stay at Antes.
		M.Zoom(static_cast<int32>(C.Delta), 0);
		EXPECT_EQ(M.Datos->FechaInicio, Tras);
	}
	// The reflected handler answers the same way.
	const FEventReply Respuesta = Pane->OnMouseWh(FGeometry(), FPointerEvent());
	EXPECT_FALSE(Respuesta.NativeReply.IsEventHandled());
}

TEST_F(FComandos, ApplyHandsTheSetUpOnlyToTheEditedThreeDChart)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	AGraficoStockActor* Objeto = Hud->GetWorld()->SpawnActor<AGraficoStockActor>();
	ASSERT_NE(Objeto, nullptr);
	Objeto->ISIN = TEXT("US0378331005");
	Objeto->Plaza = TEXT("22");
	// The actor gets 2 and the pane 4, so it is plain afterwards whose chart type the actor holds.
	Objeto->Motor.TipoGrafico = 2;
	Pane->GrafCanvas->Motor.TipoGrafico = 4;
	Pane->GrafCanvas->Motor.FormatoDark = 1;
	// An ordinary pane: the 3D chart keeps its own.
	Pane->ButAplicar();
	EXPECT_EQ(Objeto->ISIN, TEXT("US0378331005"));
	EXPECT_EQ(Objeto->Motor.TipoGrafico, 2);
	// The pane that edits it.
	Pane->ObjetoOrigen = Objeto;
	Pane->ButAplicar();
	EXPECT_EQ(Objeto->ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(Objeto->Plaza, TEXT("55"));
	EXPECT_EQ(Objeto->Motor.TipoGrafico, 4);
	EXPECT_EQ(Objeto->Motor.FormatoDark, 1);
	ASSERT_NE(Objeto->Motor.Datos, nullptr);
	EXPECT_EQ(Objeto->Motor.Datos->Diarias.Num(), Pane->GrafCanvas->Motor.Datos->Diarias.Num());
	// A 3D chart gone since: nothing to hand over.
	Objeto->Destroy();
	Pane->ButAplicar();
	EXPECT_FALSE(Pane->ObjetoOrigen.IsValid());
}

TEST_F(FComandos, MainMenuTogglesAndTheCompactLayoutIsForcedByTheFlagOrTheHomeMode)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	struct FCaso
	{
		const char* Que;
		uint8 MenuAntes;
		uint8 Inicio;
		int32 Modo;
		uint8 MenuDespues;
		// "BoxMenuPrin", "HorizontalBoxAbajo", "ButConfigurar", "ButListaLineas1", "ButGrafico".
		ESlateVisibility Caja, Abajo, Configurar, Lineas1, Grafico;
	};
	// MenuVisible flips in all five rows, even where the compact layout keeps "BoxMenuPrin"
	// collapsed: the third row goes from 0 to 1 with the box still hidden. The last row passes
	// mode 0 but has ModoInicio at 1, and gets the same layout as mode 1.
	const FCaso Casos[] = {
	    {"the canvas's info button hides the menu", 1, 0, 0, 0, Co, Co, Vi, Co, Co},
	    {"and shows it again", 0, 0, 0, 1, Vi, Vi, Vi, Co, Co},
	    {"the forum's compact layout", 0, 0, 1, 1, Co, Vi, Co, Vi, Vi},
	    {"compact from a shown menu", 1, 0, 1, 0, Co, Vi, Co, Vi, Vi},
	    {"the home panel", 1, 1, 0, 0, Co, Vi, Co, Vi, Vi},
	};
	// The order must match Antes and Esperado below, as one index K runs through all three.
	const TCHAR* const Nombres[] = {
	    TEXT("BoxMenuPrin"), TEXT("HorizontalBoxAbajo"), TEXT("ButConfigurar"), TEXT("ButListaLineas1"), TEXT("ButGrafico")};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		// The starting layout is the ordinary one: the first two boxes follow the menu flag,
		// "ButConfigurar" is shown and the last two buttons are collapsed. This undoes what the
		// previous case left.
		const ESlateVisibility Antes[] = {C.MenuAntes ? Vi : Co, C.MenuAntes ? Vi : Co, Vi, Co, Co};
		for (int32 K = 0; K < 5; ++K)
		{
			Pon(Pane, Nombres[K], Antes[K]);
		}
		Pane->MenuVisible = C.MenuAntes;
		Pane->ModoInicio = C.Inicio;
		Pane->VerMenuPrincipal(C.Modo);
		EXPECT_EQ(Pane->MenuVisible, C.MenuDespues);
		const ESlateVisibility Esperado[] = {C.Caja, C.Abajo, C.Configurar, C.Lineas1, C.Grafico};
		for (int32 K = 0; K < 5; ++K)
		{
			EXPECT_EQ(Vis(Pane, Nombres[K]), Esperado[K]) << FString(Nombres[K]).ToUtf8();
		}
	}
	Pane->ModoInicio = 0;
}

TEST_F(FComandos, TheGridSwitchesTheQuoteColumnsOnRowAndEngine)
{
	UUserWidGrafico* Pane = Incrusta(TEXT("ES0113900J37"));
	ASSERT_NE(Pane, nullptr);
	ASSERT_NE(Pane->FilaCotizacion, nullptr);
	UUserWidMercadoRow* Fila = Pane->FilaCotizacion.Get();
	struct FCaso
	{
		const TCHAR* Funcion;
		int32 Veo;
	};
	// Switches off, on and off again, so the change is seen in both directions.
	for (const FCaso& C :
	    {FCaso{TEXT("DesactivarModoMalla"), 0}, FCaso{TEXT("ActivarModoMalla"), 1}, FCaso{TEXT("DesactivarModoMalla"), 0}})
	{
		SCOPED_TRACE(FString(C.Funcion).ToUtf8());
		Fila->Llamadas.Reset();
		Llama(Pane, C.Funcion);
		EXPECT_EQ(Pane->GrafCanvas->Motor.VeoCotizacion, C.Veo);
		// Comparing the whole log means that a second layout call in the same switch would also
		// fail.
		EXPECT_EQ(Fila->Llamadas, TArray<FString>({FString::Printf(TEXT("AplicaDisposicion %d 1"), C.Veo)}));
		EXPECT_EQ(Fila->Disposicion, C.Veo);
	}
}

TEST_F(FComandos, TheChartButtonOpensTheWindowOfTheValueShown)
{
	UUserWidGrafico* Celda = Incrusta(TEXT("ES0178430E18"));
	ASSERT_NE(Celda, nullptr);
	const int32 Abiertas = Hud->VentanasAbiertas.Num();
	// Finds a window by the ISIN of its chart, passing over empty entries and windows that have no
	// chart.
	const auto Ventana = [this]() -> UUserWidgetVetana*
	{
		for (const auto& V : Hud->VentanasAbiertas)
		{
			if (V.Get() && V->WindGrafico && V->WindGrafico->DatosValor.ISIN == TEXT("ES0178430E18"))
			{
				return V.Get();
			}
		}
		return nullptr;
	};
	// The embedded pane shows the same value but is not a window, so the search must find nothing
	// yet.
	EXPECT_EQ(Ventana(), nullptr);
	Llama(Celda, TEXT("ButGrafico"));
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), Abiertas + 1);
	UUserWidgetVetana* V = Ventana();
	ASSERT_NE(V, nullptr);
	EXPECT_NE(V->WindGrafico.Get(), Celda) << "a window of its own";
	EXPECT_EQ(V->WindGrafico->DatosValor.Plaza, TEXT("55"));
	// Again: the open window comes forward.
	Celda->ButGrafico();
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), Abiertas + 1);
}

TEST_F(FComandos, TheInfoButtonTogglesTheSidePanelAndItsIconAndModesOneAndTwoAlwaysShowIt)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	// The list belongs to the widget tree of Divisor, so it is looked up there and not by name on
	// the pane.
	UWidget* Lista = Cast<UUserWidget>(Pane->Divisor)->GetWidgetFromName(TEXT("VerticalBoxLista"));
	UImage* Icono = Cast<UImage>(Pane->GetWidgetFromName(TEXT("ImageOpenCarpeta")));
	ASSERT_NE(Lista, nullptr);
	ASSERT_NE(Icono, nullptr);
	const auto Textura = [Icono]
	{
		const UObject* T = Icono->GetBrush().GetResourceObject();
		// A brush without a texture gives an empty name, which matches neither icon.
		return T ? T->GetName() : FString();
	};
	// From hidden and from shown, each mode in turn.
	struct FCaso
	{
		bool bVisibleAntes;
		int32 Modo;
		bool bVisibleDespues;
	};
	// Both starting states are paired with each mode: 0 reverses the state, while 1 and 2 end
	// shown from either one.
	const FCaso Casos[] = {{false, 0, true}, {true, 0, false}, {false, 1, true}, {true, 1, true}, {false, 2, true}, {true, 2, true}};
	for (const FCaso& C : Casos)
	{
		// The button toggles, so it is pressed only when the panel is not yet in the wanted state;
		// otherwise it would leave it.
		if (Lista->IsVisible() != C.bVisibleAntes)
		{
			Llama(Pane, TEXT("ButInfo"));
		}
		ASSERT_EQ(Lista->IsVisible(), C.bVisibleAntes);
		Pane->VerInformacion(C.Modo);
		EXPECT_EQ(Lista->IsVisible(), C.bVisibleDespues) << C.Modo << " " << C.bVisibleAntes;
		EXPECT_EQ(Textura(), C.bVisibleDespues ? TEXT("right_panel_open_24dp") : TEXT("left_panel_open_24dp"))
		    << C.Modo << " " << C.bVisibleAntes;
	}
}

TEST_F(FComandos, HeadlessScreenshotsOfALargePaneAndOfTheCompactMenu)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	Pane->ButLArge();
	Pane->Repintar();
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("pane-large.png")));
	// Starts from a hidden menu, as in the forum case of the table above: mode 1 turns the flag to
	// 1 and gives the compact layout.
	Pane->MenuVisible = 0;
	Pane->VerMenuPrincipal(1);
	FUIDriver::AdvanceTime(0.3);
	// Repainted after frames have passed in the new layout, then given four more frames before the
	// picture is taken.
	Pane->Repintar();
	FUIDriver::AdvanceTime(4.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("pane-compact-menu.png")));
}
