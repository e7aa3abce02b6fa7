// The forum panel: its requests by kind, the tabs, each input box's send cycle, the refresh and its
// hosts' buttons.
#include "ForoPrueba.h"

#include "Chart/GraficoStockActor.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/World.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidgetAviso.h"
#include "UMG/UMG.h"

using namespace PruebaForo;

namespace
{
	// Ticks calls NativeTick by hand, so waits are counted in frames and do not depend on the
	// clock. Escribe fills an input box by its widget name. The tests press the buttons by calling
	// their handlers, then compare the exact addresses recorded in Transporte with what the panel
	// shows.
	class FPanelForo : public FForoPrueba
	{
	protected:
		// Each frame of the panel's per-frame work.
		static void Ticks(UUserWidChat* Chat, int32 N)
		{
			for (int32 I = 0; I < N; ++I)
			{
				Chat->NativeTick(FGeometry(), 1.f / 60.f);
			}
		}

		static void Escribe(UUserWidChat* Chat, const TCHAR* Caja, const FString& Texto)
		{
			// The name must be that of a text box in the layout, because the cast result is used
			// without a check.
			Cast<UEditableTextBase>(Chat->GetWidgetFromName(FName(Caja)))->SetText(FText::FromString(Texto));
		}
	};
}

TEST_F(FPanelForo, TheFirstPageIsThePanelsValueWhateverPathTheHostGave)
{
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetChat.WidgetChat_C"));
	UUserWidChat* Chat = Cast<UUserWidChat>(CreateWidget<UUserWidget>(Hud->GetWorld(), Clase));
	ASSERT_NE(Chat, nullptr);
	EXPECT_EQ(Chat->ISIN, TEXT("Todos"));
	Transporte->Reset();
	Chat->EnviarPeticion(TEXT("/OtraCosa"), 0);
	ASSERT_EQ(Transporte->Num(), 1);
	// The path "/OtraCosa" is ignored for kind 0: the address is built from the panel's own value,
	// market and session user.
	EXPECT_EQ(Transporte->Last()->Url, TEXT("http://datos.prueba/ForoUnreal?Tipo=0&ISIN=Todos&Plaza=55&IdMen=0&IdUser=42"));
	EXPECT_EQ(Transporte->Last()->Verb, TEXT("POST"));
	EXPECT_EQ(Transporte->Last()->GetHeader(TEXT("User-Agent")), TEXT("X-UnrealEngine-Agent"));
	EXPECT_EQ(Transporte->Last()->GetHeader(TEXT("Content-Type")), TEXT("application/x-www-form-urlencoded"));
	ASSERT_NE(Chat->ChatMensajes, nullptr);
	// The first request has also set up the message list. It must know the panel as its host and
	// the panel's scroll box, and sit inside VerticalBoxChat.
	EXPECT_EQ(Chat->ChatMensajes->Anfitrion.Get(), Chat);
	EXPECT_EQ(Chat->ChatMensajes->ScrollAnfitrion.Get(), Chat->GetWidgetFromName(TEXT("ScrollMensajesChat")));
	EXPECT_EQ(Chat->ChatMensajes->GetParent(), Chat->GetWidgetFromName(TEXT("VerticalBoxChat")));
	// A value code from a reply goes into the query encoded; a full address goes out as it is.
	Chat->AbrirChatValor(TEXT("ES01 13&Tipo=150"), TEXT("55"), TEXT("Raro"));
	// Blank, ampersand and equals sign become %20, %26 and %3D. Left bare, the ampersand would end
	// the ISIN and start a second Tipo in the query.
	EXPECT_TRUE(Transporte->Last()->Url.Contains(TEXT("ISIN=ES01%2013%26Tipo%3D150&Plaza=55")));
	Transporte->Reset();
	Chat->EnviarPeticion(TEXT("https://otro.sitio/ForoUnreal?Tipo=224"), 224);
	// An address that already names its server gets no data server in front of it.
	EXPECT_EQ(Transporte->Last()->Url, TEXT("https://otro.sitio/ForoUnreal?Tipo=224"));
}

TEST_F(FPanelForo, EachTabSendsItsKindAndATabBeforeAnyListOnlyChangesTheTints)
{
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetChat.WidgetChat_C"));
	UUserWidChat* Suelto = Cast<UUserWidChat>(CreateWidget<UUserWidget>(Hud->GetWorld(), Clase));
	Transporte->Reset();
	Suelto->OnButFotos();
	EXPECT_EQ(Transporte->Num(), 0);
	// With no list to load into, the kind stays 0 as well; the tints below are all that changes.
	EXPECT_EQ(Suelto->TipoLista, 0);
	const FLinearColor Elegida(0.25f, 0.28f, 0.54f, 1.0f);
	const FLinearColor Normal(0.027f, 0.34f, 0.57f, 1.0f);
	// Reads the tint from the button's normal style, which is where the panel marks the chosen
	// tab.
	auto Tinta = [](UUserWidChat* C, const TCHAR* B)
	{ return Cast<UButton>(C->GetWidgetFromName(FName(B)))->GetStyle().Normal.TintColor.GetSpecifiedColor(); };
	EXPECT_EQ(Tinta(Suelto, TEXT("ButFotos")), Elegida);
	EXPECT_EQ(Tinta(Suelto, TEXT("ButMensajes")), Normal);

	UUserWidChat* Chat = AbreForo();
	ASSERT_NE(Chat, nullptr);
	// Differs from the session's 42, to tell the two apart: the ordinary lists ask with the
	// panel's IdUser=7, while the saved messages go with the session's key and ik=42.
	Chat->IdUser = 7;
	struct FCaso
	{
		void (UUserWidChat::*Pestana)();
		const TCHAR* Boton;
		int32 Tipo;
		const TCHAR* Ruta;
	} const Casos[] = {
	    {&UUserWidChat::OnButNoticias, TEXT("ButNoticias"), 224, TEXT("/ForoUnreal?Tipo=224&ISIN=ES0113900J37&Plaza=55&IdMen=0&IdUser=7")},
	    {&UUserWidChat::OnButMejores, TEXT("ButMejores"), 23, TEXT("/ForoUnreal?Tipo=23&ISIN=ES0113900J37&Plaza=55&IdMen=0&IdUser=7")},
	    {&UUserWidChat::OnButGraficos, TEXT("ButGraficos"), 226, TEXT("/ForoUnreal?Tipo=226&ISIN=ES0113900J37&Plaza=55&IdMen=0&IdUser=7")},
	    {&UUserWidChat::OnButFotos, TEXT("ButFotos"), 228, TEXT("/ForoUnreal?Tipo=228&ISIN=ES0113900J37&Plaza=55&IdMen=0&IdUser=7")},
	    {&UUserWidChat::ButGuardo, TEXT("ButGuardo"), 150, TEXT("/ForoUnreal?Tipo=150&IdMen=0&ISIN=ES0113900J37&Uk=clave&ik=42")},
	    {&UUserWidChat::OnButMensajes, TEXT("ButMensajes"), 0, TEXT("/ForoUnreal?Tipo=0&ISIN=ES0113900J37&Plaza=55&IdMen=0&IdUser=7")},
	};
	for (const FCaso& C : Casos)
	{
		// Puts a row in first, so that the empty list after the click proves that the tab cleared
		// it.
		Chat->ChatMensajes->AnadirMensaje(FMensajeForo(), 0, 0, 1);
		Transporte->Reset();
		(Chat->*C.Pestana)();
		EXPECT_EQ(Chat->TipoLista, C.Tipo);
		// The panel and its list each hold the kind, and the two must agree after every tab
		// change.
		EXPECT_EQ(Chat->ChatMensajes->Tipo, C.Tipo);
		EXPECT_TRUE(Chat->ChatMensajes->Filas.IsEmpty()) << "the list is emptied";
		ASSERT_EQ(Transporte->Num(), 1);
		EXPECT_EQ(Transporte->Last()->Url, FString(Servidor) + C.Ruta);
		EXPECT_EQ(Tinta(Chat, C.Boton), Elegida);
		// Each case starts with the previous tab still tinted, so this also shows that the old
		// mark is taken away.
		for (const TCHAR* Otro :
		    {TEXT("ButNoticias"), TEXT("ButMejores"), TEXT("ButGraficos"), TEXT("ButFotos"), TEXT("ButGuardo"), TEXT("ButMensajes")})
		{
			if (FString(Otro) != C.Boton)
			{
				EXPECT_EQ(Tinta(Chat, Otro), Normal) << FString(Otro).ToUtf8();
			}
		}
	}
}

TEST_F(FPanelForo, EachInputBoxHasItsOwnSendCycle)
{
	UUserWidChat* Chat = AbreForo();
	ASSERT_NE(Chat, nullptr);
	Transporte->Reset();
	Escribe(Chat, TEXT("TextEnviarChat"), TEXT("a & b'c"));
	// The second box is filled before the first one sends, to show that its text and its
	// visibility survive the other's cycle.
	Escribe(Chat, TEXT("TextEnviarChat1"), TEXT("otra caja"));
	Chat->ButEnviarChat();
	ASSERT_EQ(Transporte->Num(), 1);
	// The text is prepared as in an answer: the ampersand becomes a word and the apostrophe a
	// double quote, then everything is percent-encoded.
	EXPECT_EQ(Transporte->Last()->Url,
	    TEXT("http://datos.prueba/MensajeNuevo?Tipo=Unreal&ISIN=ES0113900J37&Plaza=55&Men=a%20aajikij%20b%22c&Uk=clave&ik=42"));
	EXPECT_FALSE(Visible(Chat, TEXT("TextEnviarChat")));
	EXPECT_FALSE(Visible(Chat, TEXT("ButEnviarChat")));
	EXPECT_EQ(HijoDe(Chat, TEXT("TextEnviarChat"))->GetVisibility(), ESlateVisibility::Hidden) << "it keeps its place";
	EXPECT_EQ(TextoDe(Chat, TEXT("TextEnviandoMensaje")), TEXT("Enviando Mensaje"));
	EXPECT_TRUE(Visible(Chat, TEXT("TextEnviarChat1"))) << "the other box is not sending";
	ASSERT_TRUE(Responde(TEXT("/MensajeNuevo"), TEXT("1")));
	EXPECT_EQ(TextoDe(Chat, TEXT("TextEnviandoMensaje")), TEXT("Mensaje Enviado Correctamente"));
	EXPECT_EQ(TextoDe(Chat, TEXT("TextEnviandoMensaje1")), TEXT("")) << "only the box that sent shows the result";
	// The box comes back 199 ticks after the reply, emptied; the other keeps its text.
	Ticks(Chat, 198);
	EXPECT_FALSE(Visible(Chat, TEXT("TextEnviarChat")));
	Ticks(Chat, 1);
	EXPECT_TRUE(Visible(Chat, TEXT("TextEnviarChat")));
	EXPECT_TRUE(Visible(Chat, TEXT("ButEnviarChat")));
	EXPECT_FALSE(Visible(Chat, TEXT("TextEnviandoMensaje")));
	EXPECT_EQ(TextoDe(Chat, TEXT("TextEnviarChat")), TEXT(""));
	EXPECT_EQ(TextoDe(Chat, TEXT("TextEnviarChat1")), TEXT("otra caja"));
	// Index 0 is the first box's countdown; back at zero, it is ready for another send.
	EXPECT_EQ(Chat->CuentaAtras[0], 0);

	// Refused ("0") and unanswered: the text stays, the box comes back and sends again.
	struct FCaso
	{
		const char* Que;
		bool Responde;
		int32 Codigo;
		// The reply body. "0" with status 200 is a refusal, and "1" with status 500 is a failure
		// all the same, so success needs both a good status and a good body.
		const TCHAR* Cuerpo;
	} const Casos[] = {{"a refusal", true, 200, TEXT("0")}, {"an error status", true, 500, TEXT("1")}, {"no response", false, 0, TEXT("")}};
	for (const FCaso& C : Casos)
	{
		Juego->AvisoActual.Reset();
		Transporte->Reset();
		// Every pass sends the same "otra caja" without typing it again, which works only because
		// a failed send keeps its text.
		Chat->ButEnviarChat1();
		ASSERT_EQ(Transporte->Num(), 1) << C.Que;
		EXPECT_TRUE(Transporte->Last()->Url.Contains(TEXT("&Men=otra%20caja&"))) << C.Que;
		if (C.Responde)
		{
			// Index 0 is the message just sent, since the transport was emptied at the start of
			// the pass.
			Transporte->Respond(0, C.Codigo, C.Cuerpo);
		}
		else
		{
			Transporte->Fail(0);
		}
		Entrega();
		EXPECT_EQ(TextoDe(Chat, TEXT("TextEnviandoMensaje1")), TEXT("No se pudo enviar el mensaje")) << C.Que;
		EXPECT_EQ(Juego->AvisoActual.IsValid(), !C.Responde) << C.Que << ": the notice only without a response";
		Ticks(Chat, 199);
		EXPECT_TRUE(Visible(Chat, TEXT("TextEnviarChat1"))) << C.Que;
		EXPECT_TRUE(Visible(Chat, TEXT("ButEnviarChat1"))) << C.Que;
		EXPECT_EQ(TextoDe(Chat, TEXT("TextEnviarChat1")), TEXT("otra caja")) << C.Que;
		if (UUserWidgetAviso* Aviso = Juego->AvisoActual.Get())
		{
			// Takes the notice off the screen before the next pass looks for one of its own.
			Aviso->RemoveFromParent();
		}
	}

	// An empty box sends nothing; without a session the login window opens instead.
	Transporte->Reset();
	// This box was emptied by its successful send above, so there is nothing to send.
	Chat->ButEnviarChat();
	EXPECT_EQ(Transporte->Num(), 0);
	EXPECT_TRUE(Visible(Chat, TEXT("TextEnviarChat")));
	Juego->Logeado = 0;
	// The second box still holds its text, so here it is the missing session that stops the send.
	Chat->ButEnviarChat1();
	EXPECT_EQ(Transporte->Num(), 0);
	EXPECT_TRUE(Hud->VentanaLogin.IsValid());
	// A text with a web address still goes to the data server.
	Juego->Logeado = 1;
	Escribe(Chat, TEXT("TextEnviarChat"), TEXT("mira http://a.es"));
	Chat->ButEnviarChat();
	EXPECT_TRUE(Transporte->Last()->Url.StartsWith(TEXT("http://datos.prueba/MensajeNuevo?")));
}

TEST_F(FPanelForo, ARefreshMarkReloadsTheMessagesTabAtTheNextTick)
{
	UUserWidChat* Chat = AbreForo();
	ASSERT_TRUE(Responde(TEXT("ForoUnreal?Tipo=0"), Pagina(Mensajes(2))));
	// Leaves the messages tab, so that the refresh has to change the kind back as well as load.
	Chat->OnButFotos();
	Transporte->Reset();
	Hud->MarcaRefrescoChat();
	// Marking sends nothing by itself. The mark waits for the panel's next tick, which clears it,
	// returns to kind 0 and makes the one request.
	EXPECT_EQ(Chat->RefrescoPendiente, 1);
	Ticks(Chat, 1);
	EXPECT_EQ(Chat->RefrescoPendiente, 0);
	EXPECT_EQ(Chat->TipoLista, 0);
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_TRUE(Transporte->Last()->Url.Contains(TEXT("/ForoUnreal?Tipo=0&ISIN=ES0113900J37")));
}

TEST_F(FPanelForo, DeletingASavedMessageRemovesItAtOnce)
{
	UUserWidChat* Chat = AbreForo();
	Chat->ButGuardo();
	ASSERT_TRUE(Responde(TEXT("Tipo=150"), Pagina(Mensajes(3))));
	UUserWidChatMensajes* L = Chat->ChatMensajes.Get();
	ASSERT_EQ(L->Filas.Num(), 3);
	EXPECT_FALSE(Visible(L, TEXT("ButtonMasMensajes"))) << "saved messages come in one page";
	EXPECT_FALSE(Visible(L, TEXT("BorderNoDatos")));
	// The middle of three rows, message 2; its neighbours must survive the deletion.
	UUserWidMenChat* Fila = L->Filas[1].Widget.Get();
	EXPECT_TRUE(Visible(Fila, TEXT("ButtonBorrar")));
	Transporte->Reset();
	Fila->ButtonBorrar();
	// No reply has been given at this point, so the row goes on the click alone.
	EXPECT_EQ(L->Filas.Num(), 2) << "without waiting for the reply";
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_EQ(Transporte->Last()->Url, TEXT("http://datos.prueba/ForoUnreal?Tipo=GuardoForoBorrar&IdMen=2&Uk=clave&ik=42"));
}

TEST_F(FPanelForo, TheGeneralRoomIsTheForumOfAllValues)
{
	// With no value and no name the Hud opens the forum of all values, which starts on the list of
	// rooms, kind 20.
	Hud->AbrirForo(nullptr, nullptr, -1);
	UUserWidChat* Chat = Hud->VentanasAbiertas.Last()->WindChat.Get();
	ASSERT_NE(Chat, nullptr);
	EXPECT_EQ(Chat->TipoLista, 20) << "the all-values window opens on its rooms";
	Transporte->Reset();
	Chat->OnButChat0();
	EXPECT_EQ(Chat->ISIN, TEXT("Todos"));
	EXPECT_EQ(Chat->TipoLista, 0);
	EXPECT_EQ(Chat->Valor.NombreLargo, TEXT("IBEX 35"));
	EXPECT_EQ(Cast<UEditableTextBase>(HijoDe(Chat, TEXT("TextEnviarChat")))->GetHintText().ToString(), TEXT("Escriba en IBEX 35"));
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_EQ(Transporte->Last()->Url, TEXT("http://datos.prueba/ForoUnreal?Tipo=0&ISIN=Todos&Plaza=55&IdMen=0&IdUser=42"));
	EXPECT_TRUE(Visible(Chat, TEXT("ScrollMensajesChat")));
	// The list of rooms and the messages take turns: entering a room folds the first and shows the
	// second.
	EXPECT_FALSE(Visible(Chat, TEXT("VerticalBoxLista")));
}

TEST_F(FPanelForo, TheFramesHideButtonFoldsTheInputAndTheRoomsOfAForum)
{
	UUserWidChat* Chat = AbreForo();
	UUserWidgetVetana* Marco = Hud->VentanasAbiertas.Last().Get();
	ASSERT_EQ(Marco->WindChat.Get(), Chat);
	// The input's border sits inside BoxEnviar, so folding that box hides the whole input.
	EXPECT_EQ(HijoDe(Chat, TEXT("BorderEnviar"))->GetParent(), HijoDe(Chat, TEXT("BoxEnviar")));
	// Opened by hand, so that the first click has something to fold and the second can be seen not
	// to bring it back.
	ShellUtil::Visibilidad(Chat, TEXT("BoxSelecValor"), ESlateVisibility::Visible);
	Marco->ButOcultar();
	EXPECT_FALSE(Visible(Chat, TEXT("BoxEnviar")));
	EXPECT_FALSE(Visible(Chat, TEXT("BoxSelecValor")));
	EXPECT_FALSE(Visible(Chat, TEXT("BoxBotones")));
	// The label names what the next click will do, not the present state.
	EXPECT_EQ(TextoDe(Marco, TEXT("TextButOcultar")), TEXT("Show"));
	Marco->ButOcultar();
	EXPECT_TRUE(Visible(Chat, TEXT("BoxEnviar")));
	EXPECT_TRUE(Visible(Chat, TEXT("BoxBotones")));
	EXPECT_FALSE(Visible(Chat, TEXT("BoxSelecValor"))) << "a forum fixed on its value keeps its selector folded";
	EXPECT_EQ(TextoDe(Marco, TEXT("TextButOcultar")), TEXT("Hide"));
}

TEST_F(FPanelForo, InAThreeDChartThePanelBelongsToTheChartAndItsButtonsActOnIt)
{
	UWorld* Mundo = Hud->GetWorld();
	AGraficoStockActor* Actor = Mundo->SpawnActor<AGraficoStockActor>();
	ASSERT_NE(Actor, nullptr);
	// The chart's value and market are given before VentanaForos, because the forum it opens asks
	// for them.
	Actor->ISIN = TEXT("ES0113900J37");
	Actor->Plaza = TEXT("55");
	Actor->TipoMonitor = 3;
	Actor->VentanaForos(0);
	// The panel lives in the chart's widget component, so it is taken from there and not from the
	// Hud's windows.
	UUserWidChat* Chat = Cast<UUserWidChat>(Actor->MyWidgetGra->Widget.Get());
	ASSERT_NE(Chat, nullptr);
	EXPECT_EQ(Chat->ActorGrafico.Get(), Actor);
	EXPECT_FALSE(Juego->ActorForoPendiente.IsValid()) << "the panel took the chart over";
	ASSERT_NE(Chat->ChatMensajes, nullptr) << "the chart showed its value's forum";
	EXPECT_TRUE(Transporte->Last()->Url.Contains(TEXT("/ForoUnreal?Tipo=0&ISIN=ES0113900J37&Plaza=55")));
	Chat->ButOcultar();
	// Hiding does not fold anything here: the chart leaves its value for "Lista" and shows the
	// rooms.
	EXPECT_EQ(Actor->ISIN, TEXT("Lista"));
	EXPECT_EQ(Chat->TipoLista, 20) << "the chart rebuilt its window on the room list";
	// A panel of no chart: both buttons do nothing.
	UUserWidChat* Suelto = AbreForo(TEXT("ES0113860A34"), TEXT("SABADELL"));
	Suelto->ButCerrar();
	Suelto->ButOcultar();
	// Still on its messages after both buttons, since without a chart there is nothing for them to
	// act on.
	EXPECT_EQ(Suelto->TipoLista, 0);
}
