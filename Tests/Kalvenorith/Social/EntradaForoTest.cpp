// The forum panel's input aids and looks: emoji into the box being written in, the palette, paste,
// the back-to-top button and paging on scroll, the colour scheme, the text sizes, the sizing and the
// embedded chart.
#include "ForoPrueba.h"

#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "UMG/UMG.h"

using namespace PruebaForo;

namespace
{
	// Drives the forum panel through its click events and its own methods, then reads the outcome
	// from named child widgets, the panel's fields and the requests the test transport has
	// recorded. Tests open a window through the HUD, usually answer its first page with built
	// messages, and then act on it. Steps of one test share the game instance, the window and the
	// transport, so a step sets or resets what it counts on before it checks anything.
	class FEntradaForo : public FForoPrueba
	{
	protected:
		// Any N but 0 gives the second box. Callers use the result without a null check, so both
		// names have to exist in the layout as editable text widgets.
		static UEditableTextBase* Caja(UUserWidChat* Chat, int32 N)
		{
			return Cast<UEditableTextBase>(Chat->GetWidgetFromName(N == 0 ? TEXT("TextEnviarChat") : TEXT("TextEnviarChat1")));
		}

		static void Pulsa(UUserWidChat* Chat, const FString& Boton)
		{
			UButton* B = Cast<UButton>(Chat->GetWidgetFromName(FName(Boton)));
			// A fatal assertion returns from this helper only, which is why it has to be void; the
			// calling test carries on afterwards.
			ASSERT_NE(B, nullptr) << Boton.ToUtf8();
			// Broadcasting runs the bound handlers directly, with no pointer event or hit test, so
			// a button works here even while it is hidden.
			B->OnClicked.Broadcast();
		}

		// The general forum's window: no embedded chart.
		UUserWidChat* ForoGeneral()
		{
			// The null value is what sets this apart from AbreForo, which passes a filled one and
			// so gets a panel with a chart.
			const int32 I = Hud->AbrirForo(nullptr, nullptr, -1);
			EXPECT_NE(I, INDEX_NONE);
			return I == INDEX_NONE ? nullptr : Hud->VentanasAbiertas[I]->WindChat.Get();
		}

		// A missing border gives Transparent, so a check against a scheme colour fails instead of
		// crashing.
		static FLinearColor Borde(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UBorder* B = Cast<UBorder>(W->GetWidgetFromName(FName(Nombre)));
			return B ? B->GetBrushColor() : FLinearColor::Transparent;
		}
	};
}

TEST_F(FEntradaForo, EachEmojiButtonAppendsItsOwnCodeToTheBoxLastFocusedOnly)
{
	UUserWidChat* Chat = AbreForo();
	ASSERT_NE(Chat, nullptr);
	ASSERT_TRUE(Responde(TEXT("/ForoUnreal?Tipo=0"), Pagina(Mensajes(1))));
	for (int32 N = 1; N <= 46; ++N)
	{
		// The text is put back each round, so exactly one code must follow it: button 7 has to
		// give "hola-emo7:".
		Caja(Chat, 0)->SetText(FText::FromString(TEXT("hola")));
		// The first button's widget carries an extra "a" in its name, but its code does not: it
		// still appends "-emo1:".
		Pulsa(Chat, N == 1 ? FString(TEXT("ButEmo1a")) : FString::Printf(TEXT("ButEmo%d"), N));
		EXPECT_EQ(Caja(Chat, 0)->GetText().ToString(), FString::Printf(TEXT("hola-emo%d:"), N));
	}
	// The test has focused neither box so far, so the first one is the default target.
	EXPECT_EQ(Caja(Chat, 1)->GetText().ToString(), TEXT("")) << "the other box is left alone";

	// Once the second box has had the focus, emoji go there, and keep going there after it lost it.
	Caja(Chat, 0)->SetText(FText::FromString(TEXT("uno")));
	Caja(Chat, 1)->SetText(FText::FromString(TEXT("")));
	Caja(Chat, 1)->SetKeyboardFocus();
	Pulsa(Chat, TEXT("ButEmo14"));
	// With no box focused, the panel has to remember the last one that was. The second press must
	// therefore add to the same box, giving the code twice.
	FSlateApplication::Get().ClearKeyboardFocus();
	Pulsa(Chat, TEXT("ButEmo14"));
	EXPECT_EQ(Caja(Chat, 1)->GetText().ToString(), TEXT("-emo14:-emo14:"));
	EXPECT_EQ(Caja(Chat, 0)->GetText().ToString(), TEXT("uno"));
	Caja(Chat, 0)->SetKeyboardFocus();
	Pulsa(Chat, TEXT("ButEmo3"));
	EXPECT_EQ(Caja(Chat, 0)->GetText().ToString(), TEXT("uno-emo3:"));

	// The palette shows and hides; what it held is written into a message as codes.
	EXPECT_FALSE(Visible(Chat, TEXT("WrapBoxEmoji")));
	Pulsa(Chat, TEXT("ButVerEmojis"));
	EXPECT_TRUE(Visible(Chat, TEXT("WrapBoxEmoji")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("foro-emojis.png")));
	Pulsa(Chat, TEXT("ButVerEmojis"));
	EXPECT_FALSE(Visible(Chat, TEXT("WrapBoxEmoji")));
}

// Calls the paste handler directly with the clipboard service's text set by hand. An empty
// clipboard leaves the text as it was but still hides the button.
TEST_F(FEntradaForo, PasteAppendsTheClipboardToTheFirstBoxAndHidesItsButton)
{
	UUserWidChat* Chat = AbreForo();
	ASSERT_NE(Chat, nullptr);
	for (const TCHAR* Portapapeles : {TEXT("pegado"), TEXT("")})
	{
		Caja(Chat, 0)->SetText(FText::FromString(TEXT("a ")));
		Servicios.Clipboard->Text = Portapapeles;
		Chat->ButPaste();
		EXPECT_EQ(Caja(Chat, 0)->GetText().ToString(), FString(TEXT("a ")) + Portapapeles);
		EXPECT_FALSE(Visible(Chat, TEXT("ButPaste")));
		// Pasting hid the button, so it is shown again by hand. Otherwise the next round's hidden
		// check would prove nothing, and the keyboard steps below need it visible.
		Chat->GetWidgetFromName(TEXT("ButPaste"))->SetVisibility(ESlateVisibility::Visible);
	}
	// Once the on-screen keyboard has been gone a second, the button goes too.
	Juego->TecladoShow = true;
	FUIDriver::AdvanceTime(0.1);
	// A tick with the keyboard up leaves a time in this field; 0 means that no wait is running.
	EXPECT_NE(Chat->TiempoTeclado, 0.f);
	Juego->TecladoShow = false;
	FUIDriver::AdvanceTime(0.5);
	EXPECT_TRUE(Visible(Chat, TEXT("ButPaste")));
	// The two steps add up to 0.5 + 0.7 = 1.2 seconds without the keyboard, past the limit of one
	// second; after the first 0.5 the button had to be there still.
	FUIDriver::AdvanceTime(0.7);
	EXPECT_FALSE(Visible(Chat, TEXT("ButPaste")));
	EXPECT_EQ(Chat->TiempoTeclado, 0.f);
}

TEST_F(FEntradaForo, ScrollingShowsBackToTopAboveItsThresholdAndAsksTheNextPageOnceNearTheEnd)
{
	// Without a chart the threshold is 60, with one 350.
	UUserWidChat* General = ForoGeneral();
	ASSERT_NE(General, nullptr);
	EXPECT_EQ(General->GrafCanvas, nullptr);
	UUserWidChat* Valor = AbreForo();
	ASSERT_NE(Valor, nullptr);
	ASSERT_NE(Valor->GrafCanvas, nullptr);
	const struct
	{
		UUserWidChat* Chat;
		float Umbral;
	} Casos[] = {{General, 60.f}, {Valor, 350.f}};
	for (const auto& C : Casos)
	{
		// List type 0 is set explicitly because the button and the paging depend on the type, as
		// the 150 case below shows.
		C.Chat->TipoLista = 0;
		// The threshold itself does not count: 61 shows the button and 60 hides it in the general
		// forum, 351 and 350 do so with a chart.
		C.Chat->MyOnUserScrolledCallback(C.Umbral + 1.f);
		EXPECT_TRUE(Visible(C.Chat, TEXT("SizeBoxBoton"))) << C.Umbral;
		C.Chat->MyOnUserScrolledCallback(C.Umbral);
		EXPECT_FALSE(Visible(C.Chat, TEXT("SizeBoxBoton"))) << C.Umbral;
		EXPECT_FALSE(Visible(C.Chat, TEXT("HorizontalBoxChat"))) << "in a window the input row goes too";
	}
	// The saved messages' tab neither shows the button nor pages.
	Valor->TipoLista = 150;
	// 5000 is far above both thresholds, so only the list type can keep the button hidden.
	Valor->MyOnUserScrolledCallback(5000.f);
	EXPECT_FALSE(Visible(Valor, TEXT("SizeBoxBoton")));

	// Paging: within 200 of the end of the messages the next page is asked once.
	ASSERT_TRUE(Responde(TEXT("/ForoUnreal?Tipo=0"), Pagina(Mensajes(20, 30))));
	Valor->TipoLista = 0;
	// The messages need a layout pass before their height is known; the position computed next
	// depends on it.
	FUIDriver::AdvanceTime(2.f / 60.f);
	// With messages 1500 high in a panel of 600, for example, this gives 700: scrolling to 699
	// asks nothing and 701 asks the next page.
	const float Fin = Valor->AltoMensajes() - float(Valor->Alto) - 200.f;
	ASSERT_GT(Valor->AltoMensajes(), 0.f);
	Transporte->Reset();
	// If the messages are too short, Fin is negative, say -100. The position used is then -1,
	// already past it, and one request is expected instead of none.
	Valor->MyOnUserScrolledCallback(FMath::Max(Fin, 0.f) - 1.f);
	EXPECT_EQ(Pedidas(TEXT("/ForoUnreal?Tipo=0")).Num(), Fin > 1.f ? 0 : 1);
	Transporte->Reset();
	Valor->MyOnUserScrolledCallback(Fin + 1.f);
	// No reply has come between the two calls, so this one must find the page already on its way
	// and ask nothing.
	Valor->MyOnUserScrolledCallback(Fin + 50.f);
	const TArray<FString> Paginas = Pedidas(TEXT("/ForoUnreal?Tipo=0"));
	ASSERT_EQ(Paginas.Num(), 1) << "asked once while the page loads";
	// Twenty records built from 30 carry the ids 49 down to 30, and the next page is asked by the
	// oldest id held.
	EXPECT_TRUE(Paginas[0].Contains(TEXT("IdMen=30"))) << Paginas[0].ToUtf8();

	// Back to the top.
	Valor->MyOnUserScrolledCallback(400.f);
	Valor->ButtonSubir();
	EXPECT_FALSE(Visible(Valor, TEXT("SizeBoxBoton")));
	EXPECT_EQ(Valor->ScrollChat->GetScrollOffset(), 0.f);
}

TEST_F(FEntradaForo, TheDarkSchemeReachesBordersInputsRowsAndTheChartAndSwitchesBack)
{
	UUserWidChat* Chat = AbreForo();
	ASSERT_NE(Chat, nullptr);
	ASSERT_TRUE(Responde(TEXT("/ForoUnreal?Tipo=0"), Pagina(Mensajes(3))));
	ASSERT_EQ(Chat->ChatMensajes->Filas.Num(), 3);
	// The same row widget is read after both switches, so the rows have to be recoloured in place
	// and not made anew.
	UUserWidMenChat* Fila = Chat->ChatMensajes->Filas[0].Widget.Get();
	const FLinearColor FilaClara = Borde(Fila, TEXT("Border"));
	EXPECT_EQ(Chat->Dark, 0);
	// One expected state per press, in press order: from 0 the scheme goes to 1 and back to 0. The
	// caption names the scheme the next press brings, so Dark 1 goes with "Light".
	struct FEsquema
	{
		int32 Dark;
		const TCHAR* Rotulo;
		FColor Borde;
		FLinearColor Texto;
		float Fondo;
	} const Esquemas[] = {{1, TEXT("Light"), FColor(10, 10, 10, 255), FLinearColor(1, 1, 1, 1), 0.6f},
	    {0, TEXT("Dark"), FColor(0xFB, 0xFB, 0xFB, 0xFF), FLinearColor(0, 0, 0, 1), 1.0f}};
	for (const FEsquema& E : Esquemas)
	{
		Chat->ButDark();
		EXPECT_EQ(Chat->Dark, E.Dark);
		EXPECT_EQ(TextoDe(Chat, TEXT("TextDark")), E.Rotulo);
		// The comparison is exact, and building an FLinearColor from an FColor decodes sRGB, so
		// the byte values are converted and not just divided by 255.
		EXPECT_EQ(Borde(Chat, TEXT("Border3d")), FLinearColor(E.Borde));
		EXPECT_EQ(Borde(Chat, TEXT("BorderEnviar")), FLinearColor(E.Borde));
		for (int32 N = 0; N < 2; ++N)
		{
			EXPECT_EQ(Caja(Chat, N)->ColorAndOpacity.GetSpecifiedColor(), E.Texto);
			EXPECT_EQ(Caja(Chat, N)->BackgroundColor, FLinearColor(E.Fondo, E.Fondo, E.Fondo, 1.f));
		}
		EXPECT_EQ(Chat->ChatMensajes->Dark, E.Dark);
		EXPECT_EQ(Chat->GrafCanvas->FormatoOscuro, E.Dark);
		// The scheme is handed down from the panel to the chart widget, its inner canvas and that
		// canvas's Motor. Each holds its own copy, so each is checked.
		ASSERT_NE(Chat->GrafCanvas->GrafCanvas, nullptr);
		EXPECT_EQ(Chat->GrafCanvas->GrafCanvas->Motor.FormatoDark, E.Dark);
		EXPECT_EQ(Borde(Fila, TEXT("Border")) == FilaClara, E.Dark == 0) << "the rows follow";
		if (E.Dark == 1)
		{
			FUIDriver::AdvanceTime(2.f / 60.f);
			ASSERT_TRUE(FUIDriver::Screenshot(Captura("foro-oscuro-grafico.png")));
		}
	}
}

TEST_F(FEntradaForo, TextSizeCyclesWithItsCaptionsAndSizingFollowsTheWidthAndScale)
{
	UUserWidChat* Chat = AbreForo();
	ASSERT_NE(Chat, nullptr);
	ASSERT_TRUE(Responde(TEXT("/ForoUnreal?Tipo=0"), Pagina(Mensajes(2))));
	Chat->TamanoTexto = 0;
	// Three presses take the size from 0 to 1, 2 and back to 0. The chart receives 1 for both 1
	// and 2.
	for (const auto& [Tamano, Rotulo, Grafico] : {std::tuple{1, TEXT("Small"), 1}, {2, TEXT("XLarge"), 1}, {0, TEXT("Large"), 0}})
	{
		Chat->ButLArge();
		EXPECT_EQ(Chat->TamanoTexto, Tamano);
		EXPECT_EQ(TextoDe(Chat, TEXT("TextButLarge")), Rotulo);
		EXPECT_EQ(Chat->ChatMensajes->TamanoTexto, Tamano);
		EXPECT_EQ(Chat->GrafCanvas->TamanoTexto, Grafico) << "the chart has two sizes";
	}

	const USizeBox* Zona = Cast<USizeBox>(HijoDe(Chat, TEXT("SizeBoxChat")));
	ASSERT_NE(Zona, nullptr);
	// The stored width is the given one less 10, and the zone's width is that divided by the
	// scale: 800 at scale 2 is stored as 790 and shown as 395.
	struct FCaso
	{
		float Escala;
		bool bMovil;
		int32 Ancho, Alto;
		int32 AnchoGuardado;
		float AnchoZona;
		// Ten more than the zone's width, or twenty on a mobile: 390 gives 400 or 410, and 395
		// gives 405. The check adds 12 to the chart's own panel width to reach it.
		int32 AnchoGrafico;
		bool bPestanas;
	} const Casos[] = {
	    {1.0f, false, 400, 600, 390, 390.f, 400, true},
	    {1.0f, true, 400, 600, 390, 390.f, 410, true},
	    {1.0f, false, 310, 500, 300, 300.f, 310, false},
	    {2.0f, false, 800, 600, 790, 395.f, 405, true},
	};
	for (const FCaso& C : Casos)
	{
		// The panel takes the scale and the mobile flag from the game instance, so both are set
		// before the size is adjusted.
		Juego->EscalaActual = C.Escala;
		Juego->Mobile = C.bMovil;
		Chat->AjustaTamano(float(C.Ancho), float(C.Alto), 0);
		EXPECT_EQ(Chat->Ancho, C.AnchoGuardado) << C.Ancho;
		EXPECT_EQ(Chat->Alto, C.Alto);
		EXPECT_EQ(Zona->WidthOverride, C.AnchoZona) << C.Ancho;
		EXPECT_EQ(Zona->HeightOverride, float(C.Alto));
		EXPECT_EQ(Chat->GrafCanvas->AnchoPanel + 12, C.AnchoGrafico) << C.Ancho << " mobile " << C.bMovil;
		EXPECT_EQ(Chat->GrafCanvas->AltoPanel, 280);
		EXPECT_EQ(Visible(Chat, TEXT("BoxBotones")), C.bPestanas) << C.Ancho;
	}
	Juego->EscalaActual = 1.0f;
	Juego->Mobile = false;
	// The same width again stores the same Ancho and the new height; Ancho itself, as AplicaTamano
	// passes it, changes neither and only applies the sizes.
	Chat->AjustaTamano(400, 600, 0);
	Chat->AjustaTamano(400, 650, 0);
	EXPECT_EQ(Chat->Ancho, 390);
	EXPECT_EQ(Chat->Alto, 650);
	// 390 equals the stored width and is taken as already reduced. Taking off 10 again would
	// shrink the panel to 380, and further with each later pass.
	Chat->AjustaTamano(390, 500, 0);
	EXPECT_EQ(Chat->Ancho, 390);
	EXPECT_EQ(Chat->Alto, 650);
	EXPECT_EQ(Zona->HeightOverride, 500.f);
	Chat->AplicaTamano();
	EXPECT_EQ(Chat->Ancho, 390);
	EXPECT_EQ(Zona->HeightOverride, 650.f);
	// A width of 0 does nothing; the room list has no tabs.
	Chat->AjustaTamano(0, 10, 0);
	EXPECT_EQ(Zona->HeightOverride, 650.f);
	Chat->TipoLista = 20;
	// At scale 1 a width of 400 already had its tabs, so here it is the list type that hides them,
	// not the width.
	Chat->AjustaTamano(800, 600, 0);
	EXPECT_FALSE(Visible(Chat, TEXT("BoxBotones")));
	// Leaving full-screen view hides the input row of a window's panel.
	Chat->OcultaCajaChat();
	EXPECT_FALSE(Visible(Chat, TEXT("HorizontalBoxChat")));
}

TEST_F(FEntradaForo, AValuesPanelEmbedsItsChartOnceAndASidePanelNever)
{
	UUserWidChat* Chat = AbreForo();
	ASSERT_NE(Chat, nullptr);
	UUserWidGrafico* Grafico = Chat->GrafCanvas.Get();
	ASSERT_NE(Grafico, nullptr);
	EXPECT_EQ(Grafico->DatosValor.ISIN, TEXT("ES0113900J37"));
	EXPECT_TRUE(Grafico->Incrustado);
	EXPECT_EQ(Grafico->GetParent(), HijoDe(Chat, TEXT("HorizontalBoxCotiza")));
	EXPECT_TRUE(Visible(Chat, TEXT("HorizontalBoxCotiza")));
	EXPECT_TRUE(Grafico->Llamadas.Contains(TEXT("VerMenuPrincipal 1")));
	// The side panel below gets its text through the same method, so this is where a second chart
	// could appear; the pointer must stay the same.
	Chat->PonerTextoEntrada(TEXT("otra vez"));
	EXPECT_EQ(Chat->GrafCanvas.Get(), Grafico) << "made once";

	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetChat.WidgetChat_C"));
	UUserWidChat* Lateral = Cast<UUserWidChat>(CreateWidget<UUserWidget>(Hud->GetWorld(), Clase));
	ASSERT_NE(Lateral, nullptr);
	// The mode is set before the panel reaches the viewport or gets its text, so it already counts
	// when a chart could be made.
	Lateral->ModoLateral = 1;
	Lateral->AddToViewport(0);
	Lateral->PonerTextoEntrada(TEXT("SAN"));
	EXPECT_EQ(Lateral->GrafCanvas, nullptr);
	// This panel belongs to no HUD window, so the test takes it off the viewport itself.
	Lateral->RemoveFromParent();
}
