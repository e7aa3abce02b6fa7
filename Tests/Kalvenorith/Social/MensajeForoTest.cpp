// One forum message: its answer box and requests, and what it opens or changes for its owner.
#include "ForoPrueba.h"

#include "ChartWindows/UserWidGrafico.h"
#include "Market/UserWidContenido.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidgetAviso.h"
#include "Social/UserWidReporte.h"
#include "UMG/UMG.h"

using namespace PruebaForo;

namespace
{
	// Rows come from two sources. Mensaje feeds a record through a server reply page, so the text
	// parsing takes part. EnLista puts a ready FMensajeForo straight into a list, which lets a
	// test choose the host and the list kind. The tests then call the row's button handlers
	// directly and read the effect from Transporte (requests), Servicios (browser and clipboard),
	// Hud (windows) and Juego (session and notice).
	class FMensajeDeForo : public FForoPrueba
	{
	protected:
		// Santander's forum with one message of that record; its widget.
		UUserWidMenChat* Mensaje(const FRegistro& R, UUserWidChat** Chat = nullptr)
		{
			UUserWidChatMensajes* L = ForoCon(Pagina({R}), Chat);
			// Null unless the page gave exactly one row, so callers assert on the result before
			// using it.
			return L && L->Filas.Num() == 1 ? L->Filas[0].Widget.Get() : nullptr;
		}

		// A list of that kind hosted by Owner, holding one message of the record.
		UUserWidMenChat* EnLista(UUserWidget* Owner, int32 Tipo, const FMensajeForo& M, UUserWidChatMensajes** Lista = nullptr)
		{
			UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidChatMensajes.WidChatMensajes_C"));
			UUserWidChatMensajes* L = Cast<UUserWidChatMensajes>(CreateWidget<UUserWidget>(Hud->GetWorld(), Clase));
			// Host and kind are set before the message is added, so that both are in place while
			// the row is being built.
			L->Anfitrion = Owner;
			L->Tipo = Tipo;
			L->AnadirMensaje(M, 1, 0, 0);
			if (Lista)
			{
				*Lista = L;
			}
			// The caller normally gets the row alone, so the fixture keeps its own pointer to the
			// list for the length of the test.
			Listas.Add(L);
			return L->Filas.IsEmpty() ? nullptr : L->Filas.Last().Widget.Get();
		}

		UUserWidGrafico* Grafico()
		{
			UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"));
			UUserWidGrafico* G = Cast<UUserWidGrafico>(CreateWidget<UUserWidget>(Hud->GetWorld(), Clase));
			Propios.Add(G);
			return G;
		}

		// Id and Adjunto are independent: Registro(2, "31") is message 2, and opening its chart
		// asks for 31, not 2. Tests that don't care about the attachment leave it at "0".
		static FMensajeForo Registro(int32 Id, const TCHAR* Adjunto = TEXT("0"))
		{
			FMensajeForo M;
			M.IdMensaje = Id;
			M.ISIN = TEXT("ES0113900J37");
			M.Plaza = TEXT("55");
			M.NombreUsuario = TEXT("ana");
			M.Adjunto = Adjunto;
			return M;
		}

		// Returns a copy, so a result is a snapshot and must be asked for again after each click.
		TArray<FString> Abiertas() const { return Servicios.UrlLauncher->Launched; }

		TArray<TObjectPtr<UUserWidChatMensajes>> Listas;
		TArray<TObjectPtr<UUserWidget>> Propios;
	};
}

TEST_F(FMensajeDeForo, AnAnswerGoesToTheMessageItAnswersOrToItsOwn)
{
	struct FCaso
	{
		int32 Id;
		int32 Responde;
		// The message id expected in IDMen. With Responde 57, message 5 sends 57; with Responde 0
		// it answers nothing, so its own id 5 goes out.
		int32 Destino;
	} const Casos[] = {{5, 57, 57}, {5, 0, 5}};
	for (const FCaso& C : Casos)
	{
		FRegistro R;
		R.Id = C.Id;
		R.Responde = C.Responde;
		R.ISIN = TEXT("ES0113900J37");
		UUserWidMenChat* W = Mensaje(R);
		ASSERT_NE(W, nullptr);
		W->ButResponder();
		EXPECT_TRUE(Visible(W, TEXT("BorderResponder")));
		EXPECT_FALSE(Visible(W, TEXT("HorizontalBoxControl")));
		Cast<UEditableTextBase>(HijoDe(W, TEXT("TextEnviarChat")))->SetText(FText::FromString(TEXT("a & b'c http://x")));
		// Drops the requests made while the forum opened, so the count of one below covers the
		// answer alone.
		Transporte->Reset();
		W->ButEnviarChat();
		ASSERT_EQ(Transporte->Num(), 1);
		// The ampersand travels as the word aajikij and the apostrophe as a double quote, and then
		// the whole text is percent-encoded: "b'c" becomes b%22c and "://" becomes %3A%2F%2F. The
		// doubled percent signs are Printf's way of writing one.
		EXPECT_EQ(
		    Transporte->Last()->Url, FString::Printf(TEXT("http://datos.prueba/MensajeNuevo?Tipo=1&IDMen=%d&ISIN=ES0113900J37&Plaza=55"
		                                                  "&Men=a%%20aajikij%%20b%%22c%%20http%%3A%%2F%%2Fx&Uk=clave&ik=42"),
		                                 C.Destino));
		EXPECT_FALSE(Visible(W, TEXT("BorderResponder"))) << "closed at once";
		EXPECT_EQ(TextoDe(W, TEXT("TextEnviarChat")), TEXT("a & b'c http://x")) << "the text stays";
		// Closes this case's window before the next case opens its own forum.
		Hud->VentanasAbiertas.Last()->ButCerrar();
	}
}

TEST_F(FMensajeDeForo, TheAnswerBoxAndItsReplies)
{
	// The default record supplies the IdMen=1 seen in the save request near the end.
	UUserWidMenChat* W = Mensaje(FRegistro());
	ASSERT_NE(W, nullptr);
	// An empty answer sends nothing and the box stays open.
	W->ButResponder();
	Transporte->Reset();
	W->ButEnviarChat();
	EXPECT_EQ(Transporte->Num(), 0);
	EXPECT_TRUE(Visible(W, TEXT("BorderResponder")));
	// Without a session the login window opens.
	Cast<UEditableTextBase>(HijoDe(W, TEXT("TextEnviarChat")))->SetText(FText::FromString(TEXT("  ")));
	// The box already holds text here, so the missing session is the one thing left that can stop
	// the send.
	Juego->Logeado = 0;
	W->ButEnviarChat();
	EXPECT_EQ(Transporte->Num(), 0);
	EXPECT_TRUE(Hud->VentanaLogin.IsValid());
	Juego->Logeado = 1;
	// Spaces only are sent; the reply with status 200 closes the box that was opened again.
	W->ButEnviarChat();
	ASSERT_EQ(Transporte->Num(), 1);
	// The two blanks arrive as %20%20, which shows that the text is not trimmed before the check
	// for an empty answer.
	EXPECT_TRUE(Transporte->Last()->Url.Contains(TEXT("&Men=%20%20&")));
	// Sending has already closed the box, so it is opened again; otherwise the check after the
	// reply would pass without the reply doing anything. The body is arbitrary because status 200
	// alone decides.
	W->ButResponder();
	ASSERT_TRUE(Responde(TEXT("/MensajeNuevo"), TEXT("cualquiera")));
	EXPECT_FALSE(Visible(W, TEXT("BorderResponder")));
	// Another status leaves it; no response shows the notice.
	W->ButResponder();
	W->ButEnviarChat();
	W->ButResponder();
	// The body "1" comes with status 500, so the box staying open shows that the status counts and
	// not the body.
	ASSERT_TRUE(Responde(TEXT("/MensajeNuevo"), TEXT("1"), 500));
	EXPECT_TRUE(Visible(W, TEXT("BorderResponder")));
	// Clears any earlier notice, so the one found below must come from the failed save.
	Juego->AvisoActual.Reset();
	W->ButGuardar();
	EXPECT_EQ(Transporte->Last()->Url, TEXT("http://datos.prueba/ForoUnreal?Tipo=GuardoForoGuardo&IdMen=1&Uk=clave&ik=42"));
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("GuardoForoGuardo")));
	// The failure is delivered here, which is why the notice is looked for only afterwards.
	Entrega();
	ASSERT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(TextoDe(Juego->AvisoActual.Get(), TEXT("TextMensaje1")), TEXT("Error en la conexion a Internet."));
}

TEST_F(FMensajeDeForo, TheTextFrameShowsTheCopyButtonAndCopyingTakesTheWrittenText)
{
	FRegistro R;
	R.Texto = TEXT("<b>a</b> & b");
	UUserWidMenChat* W = Mensaje(R);
	ASSERT_NE(W, nullptr);
	UBorder* Marco = Cast<UBorder>(HijoDe(W, TEXT("BorderRich")));
	W->BorderUp(FGeometry(), FPointerEvent());
	EXPECT_TRUE(Visible(W, TEXT("ButCopiar")));
	// The frame itself marks the state: a faint grey while the copy button is up, and white with
	// zero alpha, thus invisible, once a second release has folded it.
	EXPECT_EQ(Marco->GetBrushColor(), FLinearColor(0.2f, 0.2f, 0.2f, 0.2f));
	W->BorderUp(FGeometry(), FPointerEvent());
	EXPECT_FALSE(Visible(W, TEXT("ButCopiar")));
	EXPECT_EQ(Marco->GetBrushColor(), FLinearColor(1, 1, 1, 0));
	// A third release brings the button back, so that its disappearance after ButCopiar is the
	// work of the copy.
	W->BorderUp(FGeometry(), FPointerEvent());
	W->ButCopiar();
	// The clipboard gets the tags and the bare ampersand exactly as the record held them, not the
	// formatted text on screen.
	EXPECT_EQ(Servicios.Clipboard->Text, TEXT("<b>a</b> & b"));
	EXPECT_FALSE(Visible(W, TEXT("ButCopiar")));
	EXPECT_FALSE(W->BorderDown(FGeometry(), FPointerEvent()).NativeReply.IsEventHandled()) << "the scroll box below gets it";
}

TEST_F(FMensajeDeForo, ThePictureOpensByKindAndOwner)
{
	UUserWidGrafico* Pane = Grafico();
	// A forum panel that is no chart, whatever its object name.
	UUserWidChat* Chat = AbreForo();
	// A plain UUserWidget whose object name merely resembles a chart's. It shows that the host is
	// judged by its class and not by its name.
	UUserWidget* Parecido = CreateWidget<UUserWidget>(Hud->GetWorld(), UUserWidget::StaticClass(), FName(TEXT("WidgetGraficoFalso")));
	Propios.Add(Parecido);
	FMensajeForo Foto = Registro(1, TEXT("10"));
	Foto.Imagen = TEXT("foto1.png");
	FMensajeForo Compartido = Registro(2, TEXT("31"));

	// A photo opens full size in the browser, even in a forum.
	UUserWidMenChat* W = EnLista(Chat, 0, Foto);
	ASSERT_NE(W, nullptr);
	// Adding the message turned the bare file name into the address of the small picture. Opening
	// it swaps the folder GrafUserMenPeq for GrafUserMen and keeps the file name.
	EXPECT_EQ(W->Mensaje.Imagen, TEXT("http://web.prueba/GrafUserMenPeq/foto1.png"));
	W->MouseDownImage(FGeometry(), FPointerEvent());
	ASSERT_EQ(Abiertas().Num(), 1);
	EXPECT_EQ(Abiertas().Last(), TEXT("http://web.prueba/GrafUserMen/foto1.png"));
	W->ButImagen();
	EXPECT_EQ(Abiertas().Num(), 1) << "the layout's button leaves a photo alone";
	// This is the second browser launch of the test, and the count of 2 at the very end relies on
	// it.
	W->ButtonVerWeb();
	EXPECT_EQ(Abiertas().Last(), TEXT("http://web.prueba/GrafUserMen/foto1.png"));

	// A shared chart loads into a chart owner, else opens in a chart window of its own.
	UUserWidMenChat* EnGrafico = EnLista(Pane, 226, Compartido);
	EnGrafico->MouseDownImage(FGeometry(), FPointerEvent());
	EXPECT_EQ(Pane->Veces(TEXT("CargarGraficoCompartido 31")), 1);
	// Taken after the chart host's turn; from here on, just the forum's shared chart may add a
	// window.
	const int32 Ventanas = Hud->VentanasAbiertas.Num();
	UUserWidMenChat* EnForo = EnLista(Chat, 0, Compartido);
	EnForo->ButtonVer();
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), Ventanas + 1);
	UUserWidGrafico* Nuevo = Hud->VentanasAbiertas.Last()->WindGrafico.Get();
	ASSERT_NE(Nuevo, nullptr);
	EXPECT_EQ(Nuevo->Veces(TEXT("CargarGraficoCompartido 31")), 1);

	// The chart lists act on their chart only: an owner named like one is not one.
	for (UUserWidget* Owner : {static_cast<UUserWidget*>(Pane), Parecido})
	{
		UUserWidMenChat* Grafico50 = EnLista(Owner, 50, Registro(7, TEXT("7")));
		UUserWidMenChat* Confi60 = EnLista(Owner, 60, Registro(8, TEXT("8")));
		Grafico50->MouseDownImage(FGeometry(), FPointerEvent());
		Confi60->MouseDownImage(FGeometry(), FPointerEvent());
		Grafico50->ButtonVer();
		Grafico50->ButtonBorrar();
		Confi60->ButtonBorrar();
		Confi60->ButtonCopiar();
	}
	// Two loads because both the press on the picture and ButtonVer open a list 50 chart. List 60
	// got a single press, hence one CargarConfi. The second pass of the loop, with the look-alike
	// owner, adds nothing to these counts.
	EXPECT_EQ(Pane->Veces(TEXT("CargarGraficoCompartido 7")), 2);
	EXPECT_EQ(Pane->Veces(TEXT("CargarConfi 8")), 1);
	EXPECT_EQ(Pane->Veces(TEXT("BorrarMensajeCompartido 7")), 1);
	EXPECT_EQ(Pane->Veces(TEXT("BorrarConfi 8")), 1);
	EXPECT_EQ(Pane->Veces(TEXT("CopiarConfi 8")), 1);
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), Ventanas + 1) << "the look-alike owner opened nothing";
	EXPECT_EQ(Abiertas().Num(), 2) << "nor the browser";
}

TEST_F(FMensajeDeForo, OnATouchDeviceTheReleaseOpensThePictureNotThePress)
{
	UUserWidChat* Chat = AbreForo();
	FMensajeForo Foto = Registro(1, TEXT("10"));
	Foto.Imagen = TEXT("f.png");
	for (const bool bMovil : {false, true})
	{
		// Set before EnLista, because the row chooses its mouse event while it is being built.
		Juego->Mobile = bMovil;
		// Emptied for each device kind, so that one launch is expected in both passes.
		Servicios.UrlLauncher->Launched.Reset();
		UUserWidMenChat* W = EnLista(Chat, 0, Foto);
		UBorder* Imagen = Cast<UBorder>(HijoDe(W, TEXT("BorderImage")));
		ASSERT_NE(Imagen, nullptr);
		EXPECT_EQ(Imagen->OnMouseButtonDownEvent.IsBound(), !bMovil);
		// Exactly one of the two delegates is bound. The line that fires the event picks that one,
		// since Execute must not be called on an unbound delegate.
		EXPECT_EQ(Imagen->OnMouseButtonUpEvent.IsBound(), bMovil);
		(bMovil ? Imagen->OnMouseButtonUpEvent : Imagen->OnMouseButtonDownEvent).Execute(FGeometry(), FPointerEvent());
		EXPECT_EQ(Abiertas().Num(), 1) << bMovil;
	}
}

TEST_F(FMensajeDeForo, TheValueOpensItsForumFromTheForumOfAllValuesOnTheDesktopElseItsChart)
{
	UUserWidChat* Chat = AbreForo();
	FMensajeForo Sabadell = Registro(1);
	Sabadell.ISIN = TEXT("ES0113860A34");
	Sabadell.TickerValor = TEXT("Sabadell");
	UUserWidContenido* Panel = CreateWidget<UUserWidContenido>(Hud->GetWorld(), UUserWidContenido::StaticClass());
	struct FCaso
	{
		const TCHAR* Foro;
		bool Modo2D;
		bool Panel;
		int32 Tipo;
	} const Casos[] = {{TEXT("Todos"), true, true, 0}, {TEXT("Todos"), false, true, 1}, {TEXT("Todos"), true, false, 1},
	    {TEXT("ES0113900J37"), true, true, 1}};
	for (const FCaso& C : Casos)
	{
		Hud->Modo2D = C.Modo2D;
		Hud->Contenido = C.Panel ? Panel : nullptr;
		Chat->ISIN = C.Foro;
		UUserWidChatMensajes* L = nullptr;
		UUserWidMenChat* W = EnLista(Chat, 0, Sabadell, &L);
		L->ISIN = TEXT("Todos");
		// Walks a copy, because closing a window changes VentanasAbiertas. The host's own window
		// is spared, since the row still needs its panel.
		for (UUserWidgetVetana* V : TArray<TObjectPtr<UUserWidgetVetana>>(Hud->VentanasAbiertas))
		{
			if (V->WindChat.Get() != Chat)
			{
				V->ButCerrar();
			}
		}
		W->ButtonTicker();
		const UUserWidgetVetana* Nueva = Hud->VentanasAbiertas.Last().Get();
		EXPECT_EQ(Nueva->Tipo, C.Tipo) << FString(C.Foro).ToUtf8() << C.Modo2D << C.Panel;
		// The value comes from the message, whichever forum it was shown in.
		EXPECT_EQ(Nueva->Valor.ISIN, TEXT("ES0113860A34"));
	}
	// Leaves the Hud without a pointer to the panel made for this test.
	Hud->Contenido = nullptr;
}

TEST_F(FMensajeDeForo, OnlyTheLastConfigurationMadeTheDefaultIsActive)
{
	UUserWidGrafico* Pane = Grafico();
	// Configuration 4 starts as the default, so row A must show as active before anything is
	// clicked.
	Juego->ConfiguracionDefecto = 4;
	UUserWidChatMensajes* L = nullptr;
	FMensajeForo A = Registro(4, TEXT("4"));
	A.NombreUsuario = TEXT("DEMO");
	FMensajeForo B = Registro(5, TEXT("5"));
	B.NombreUsuario = TEXT("zendavo");
	FMensajeForo Ajena = Registro(6, TEXT("6"));
	UUserWidMenChat* WA = EnLista(Pane, 60, A, &L);
	L->AnadirMensaje(B, 1, 0, 0);
	L->AnadirMensaje(Ajena, 1, 0, 0);
	// Finds the row of message 5 by looking at which end message 6 landed. The assert two lines
	// below then fixes that message 6, added last, stands first.
	UUserWidMenChat* WB = L->Filas[0].Widget.Get()->Mensaje.IdMensaje == 6 ? L->Filas[1].Widget.Get() : L->Filas[0].Widget.Get();
	UUserWidMenChat* WC = L->Filas[0].Widget.Get();
	ASSERT_EQ(WC->Mensaje.IdMensaje, 6);
	EXPECT_EQ(TextoDe(WA, TEXT("TextBlockDefecto")), TEXT("ACTIVADA")) << "the user's default";
	EXPECT_FALSE(HijoDe(WA, TEXT("ButtonDefecto"))->GetIsEnabled());
	EXPECT_TRUE(Visible(WB, TEXT("ButtonDefecto"))) << "the maker's own";
	EXPECT_FALSE(Visible(WC, TEXT("ButtonDefecto"))) << "another user's is copied, not made default";
	EXPECT_TRUE(Visible(WC, TEXT("ButtonCopiar")));
	EXPECT_FALSE(Visible(WC, TEXT("ButtonBorrar")));
	WB->ButtonDefecto();
	EXPECT_EQ(Pane->Veces(TEXT("DefectoConfi 5")), 1);
	EXPECT_EQ(TextoDe(WB, TEXT("TextBlockDefecto")), TEXT("ACTIVADA"));
	EXPECT_FALSE(HijoDe(WB, TEXT("ButtonDefecto"))->GetIsEnabled());
	// Making 5 the default must also give row A its label and its enabled button back, or two rows
	// would look active at once.
	EXPECT_EQ(TextoDe(WA, TEXT("TextBlockDefecto")), TEXT("Por Defecto"));
	EXPECT_TRUE(HijoDe(WA, TEXT("ButtonDefecto"))->GetIsEnabled());
}

TEST_F(FMensajeDeForo, TheAuthorsTheLinkAndTheReport)
{
	FRegistro R;
	R.Id = 3;
	R.Autor = 77;
	R.Nombre = TEXT("luisa");
	R.Responde = 2;
	R.AutorRespuesta = TEXT("pedro");
	R.Texto = TEXT("Lee https://ejemplo.es/nota?a=1&b=2 hoy");
	UUserWidMenChat* W = Mensaje(R);
	ASSERT_NE(W, nullptr);
	EXPECT_TRUE(Visible(W, TEXT("ButVerLink")));
	W->ButVerLink();
	ASSERT_EQ(Abiertas().Num(), 1);
	// The link ends at the blank before "hoy", and its own ampersand is kept as written.
	EXPECT_EQ(Abiertas()[0], TEXT("https://ejemplo.es/nota?a=1&b=2"));
	W->ButNombre();
	EXPECT_EQ(Hud->VentanasAbiertas.Last()->Tipo, 6);
	EXPECT_EQ(Hud->VentanasAbiertas.Last()->WindUser->NombreUsuario, TEXT("luisa"));
	EXPECT_EQ(Hud->VentanasAbiertas.Last()->WindUser->IdUsuario, 77);
	// The name of the answered author opens a page too, but for pedro, not for the message's
	// author.
	W->ButUserRespuesta();
	EXPECT_EQ(Hud->VentanasAbiertas.Last()->WindUser->NombreUsuario, TEXT("pedro"));
	W->ButBlock();
	UUserWidReporte* Reporte = nullptr;
	// The report dialog is not among the Hud's windows, so it is searched for in the viewport; the
	// first match is kept.
	for (UUserWidget* V : FSlateApplication::Get().GetViewportWidgets())
	{
		Reporte = Reporte ? Reporte : Cast<UUserWidReporte>(V);
	}
	ASSERT_NE(Reporte, nullptr);
	EXPECT_EQ(Reporte->Mensaje.IdMensaje, 3);
	EXPECT_EQ(Reporte->Mensaje.NombreUsuario, TEXT("luisa"));
	// A link that is not a web address is not opened.
	W->Mensaje.EnlaceMensaje = TEXT("file:///etc/passwd");
	W->ButVerLink();
	EXPECT_EQ(Abiertas().Num(), 1);
}
