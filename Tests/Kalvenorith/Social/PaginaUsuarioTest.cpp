// The user page: the profile reply, the list replies, sending privately, following and ignoring,
// and the report dialog's account removal.
#include "ForoPrueba.h"

#include "Backend/UIDriver.h"

#include "Shell/ShellUtil.h"
#include "Social/UserWidReporte.h"
#include "Social/UserWidSiguiendo.h"
#include "Social/UserWidUser.h"
#include "UMG/UMG.h"

namespace
{
	// A profile of sixteen fields followed by an empty message list, padded to Longitud characters.
	FString Perfil(int32 Votos, int32 Puntos, const FString& Conectado, int32 Id = 7, int32 Longitud = 0)
	{
		// Fields end with "[". The reply has the points before the votes, the reverse of this
		// function's parameters: Perfil(21, 100, ...) writes "100[21[". The fixed values 1500, 12
		// and 3 are the sent messages, the followers and those who ignore the user.
		FString Cuerpo = FString::Printf(
		    TEXT("Ana[/Fotos/ana.png[%d[0[0[%d[%d[1500[0[%s[Sala 2[Miembro desde 2020[0[12[3[0["), Id, Puntos, Votos, *Conectado);
		// The count of the message list that follows the profile. It is this "0[" that LeePerfil
		// hands back as the rest.
		Cuerpo += TEXT("0[");
		// Blanks lengthen the body without adding a field. A Longitud no greater than the natural
		// length, such as the default 0, leaves it as it is.
		while (Cuerpo.Len() < Longitud)
		{
			Cuerpo += TEXT(" ");
		}
		return Cuerpo;
	}

	// Abre opens a user page through the Hud as the application does, and the tests then answer
	// its requests by hand with Responde. Nothing is filled in until the matching reply has been
	// given, so the order of the replies is part of each test.
	class FPaginaUsuario : public FForoPrueba
	{
	protected:
		UUserWidUser* Abre(const TCHAR* Nombre, int32 Id, int32 Vista)
		{
			// The view picks what the page loads after the profile: the tests use 0 for the
			// messages, 1 for the private conversation and 3 for the followed users.
			Hud->AbrirUsuario(-1, Nombre, Id, Vista);
			UUserWidUser* P = Hud->VentanasAbiertas.Num() ? Hud->VentanasAbiertas.Last()->WindUser.Get() : nullptr;
			// EXPECT and not ASSERT, because an ASSERT returns without a value and cannot stand in
			// a function that returns one. Callers check the pointer where they need to.
			EXPECT_NE(P, nullptr);
			return P;
		}

		static TArray<UWidget*> Filas(const UUserWidUser* P)
		{
			// These are the box's children from top to bottom, which is the order on screen and
			// may differ from that of the reply.
			const UPanelWidget* Caja = Cast<UPanelWidget>(HijoDe(P, TEXT("VerticalBoxChat")));
			return Caja ? Caja->GetAllChildren() : TArray<UWidget*>();
		}
	};
}

TEST(FPerfilUsuario, TheReplyIsReadOnlyInsideItsWindowAndAnUnknownUserKeepsOnlyNameAndAvatar)
{
	const FString Base = Perfil(21, 100, TEXT("1"));
	struct FCaso
	{
		int32 Longitud;
		bool bLeido;
	};
	// A reply is accepted from 20 to 6000 characters, both included; the cases stand on each side
	// of the two limits.
	const FCaso Casos[] = {{19, false}, {20, true}, {6000, true}, {6001, false}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Longitud);
		// The short cases cut the normal reply and the long ones pad it. Cut at 19 it still holds
		// a complete name and avatar, "Ana[/Fotos/ana.png[", yet it must be refused for its
		// length.
		FString Cuerpo = C.Longitud >= Base.Len() ? Perfil(21, 100, TEXT("1"), 7, C.Longitud) : Base.Left(C.Longitud);
		ASSERT_EQ(Cuerpo.Len(), C.Longitud);
		FDatosUsuario U;
		FString Resto;
		EXPECT_EQ(UUserWidUser::LeePerfil(Cuerpo, U, Resto), C.bLeido);
		// A refused reply leaves the name empty, not half filled.
		EXPECT_EQ(U.Nombre, C.bLeido ? TEXT("Ana") : TEXT(""));
	}
	FDatosUsuario U;
	FString Resto;
	ASSERT_TRUE(UUserWidUser::LeePerfil(Base, U, Resto));
	EXPECT_EQ(U.IdUsuario, 7);
	EXPECT_EQ(U.Puntos, 100);
	EXPECT_EQ(U.Votos, 21);
	EXPECT_EQ(U.MensajesEnviados, 1500);
	EXPECT_EQ(U.Seguidores, 12);
	EXPECT_EQ(U.LeIgnoran, 3);
	EXPECT_EQ(U.Donde, TEXT("Sala 2"));
	EXPECT_EQ(Resto, TEXT("0["));

	FDatosUsuario Nadie;
	// Id 0 stands for an unknown user. Resto still holds "0[" from the read above, so finding it
	// empty shows that the call clears it.
	ASSERT_TRUE(UUserWidUser::LeePerfil(Perfil(30, 90, TEXT("1"), 0), Nadie, Resto));
	EXPECT_EQ(Nadie.Nombre, TEXT("Ana"));
	EXPECT_EQ(Nadie.Avatar, TEXT("/Fotos/ana.png"));
	EXPECT_EQ(Nadie.Votos, 0) << "the rest of an unknown user's reply is not read";
	EXPECT_TRUE(Resto.IsEmpty());
	EXPECT_EQ(FDatosUsuario().Avatar, TEXT("//images//user_comment.png"));
}

TEST_F(FPaginaUsuario, TheProfileShowsRatingCountsAndOnLineState)
{
	struct FCaso
	{
		int32 Votos;
		int32 Puntos;
		const TCHAR* Conectado;
		const TCHAR* Media; // null: no rating shown
		const TCHAR* On;
		const TCHAR* Donde;
	};
	// The rating is points divided by votes with one decimal, and it needs more than 20 votes:
	// 100/21 gives 4.8 and 24/25 gives 1.0, while 20 votes show none. A connection field of "1"
	// means on line and shows the room; other text means off line and takes the room's place, even
	// when it is empty.
	const FCaso Casos[] = {
	    {20, 100, TEXT("1"), nullptr, TEXT("ON:"), TEXT("Sala 2")},
	    {21, 100, TEXT("1"), TEXT("4.8"), TEXT("ON:"), TEXT("Sala 2")},
	    {25, 24, TEXT("Hace 3 dias"), TEXT("1.0"), TEXT("OFF:"), TEXT("Hace 3 dias")},
	    {21, 100, TEXT(""), TEXT("4.8"), TEXT("OFF:"), TEXT("")},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Votos);
		UUserWidUser* P = Abre(TEXT("Ana"), 7, 0);
		ASSERT_NE(P, nullptr);
		ASSERT_EQ(Pedidas(TEXT("Tipo=U1")).Last(), TEXT("http://datos.prueba/ForoUnreal?Tipo=U1&Per=Ana&Plaza=55&IdMen=0&Uk=clave&ik=42"));
		ASSERT_TRUE(Responde(TEXT("Tipo=U1"), Perfil(C.Votos, C.Puntos, C.Conectado)));
		// The name is shown in lower case although the reply says "Ana".
		EXPECT_EQ(TextoDe(P, TEXT("UserName")), TEXT("ana"));
		EXPECT_EQ(Visible(P, TEXT("TextEstrellasPun")), C.Media != nullptr);
		if (C.Media)
		{
			EXPECT_EQ(TextoDe(P, TEXT("TextEstrellasPun")), C.Media);
			EXPECT_EQ(TextoDe(P, TEXT("TextEstrellasNum")), FString::Printf(TEXT("(%d)"), C.Votos));
		}
		// 1500 is written with a dot between the thousands.
		EXPECT_EQ(TextoDe(P, TEXT("TextMenEnviados")), TEXT("1.500"));
		EXPECT_EQ(TextoDe(P, TEXT("TextOn")), C.On);
		EXPECT_EQ(TextoDe(P, TEXT("TextDonde")), C.Donde);
		EXPECT_EQ(Visible(P, TEXT("ImageVerde")), FString(C.On) == TEXT("ON:"));
		EXPECT_FALSE(Visible(P, TEXT("BoxSelecValor"))) << "another user's page";
		// The -1 makes a missing message list fail this check instead of crashing the test.
		EXPECT_EQ(P->ChatMensajes ? P->ChatMensajes->IdAmigo : -1, 7);
		// The next case opens the same user again, so this window is closed first.
		Hud->VentanasAbiertas.Last()->ButCerrar();
	}
	// A name with a blank and an ampersand travels encoded.
	Abre(TEXT("a b&c"), 8, 0);
	EXPECT_TRUE(Pedidas(TEXT("Tipo=U1")).Last().Contains(TEXT("&Per=a%20b%26c&")));
}

TEST_F(FPaginaUsuario, FollowedListPutsOnLineUsersFirstAndWritesTheTimeAway)
{
	struct FCaso
	{
		int32 Minutos;
		const TCHAR* Texto;
	};
	// Each unit is cut to whole numbers, not rounded: 1439 minutes are 23.98 hours and show as 23.
	// The unit changes at exactly 60 and exactly 1440.
	const FCaso Casos[] = {
	    {5, TEXT("5 Min.")}, {59, TEXT("59 Min.")}, {60, TEXT("1 Horas")}, {1439, TEXT("23 Horas")}, {1440, TEXT("1 Dias")}};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(UUserWidUser::TextoMinutos(C.Minutos), C.Texto) << C.Minutos;
	}
	// 42 is the id of the logged-in user, so this is the own page.
	UUserWidUser* P = Abre(TEXT("demo"), 42, 3);
	ASSERT_NE(P, nullptr);
	ASSERT_TRUE(Responde(TEXT("Tipo=U1"), Perfil(0, 0, TEXT("1"), 42)));
	EXPECT_EQ(Pedidas(TEXT("Tipo=Si1")).Last(), TEXT("http://datos.prueba/ForoUnreal?Tipo=Si1&Uk=clave&ik=42"));
	// Reply order: luis (off), eva (on, 4 min.), pep (off, exactly 5), rosa (on); a count of 9 for 4 records.
	ASSERT_TRUE(
	    Responde(TEXT("Tipo=Si1"), TEXT("9[0[1[Sala[luis[120[x[0[[0[2[Sala 1[eva[4[x[0[[0[3[Sala[pep[5[x[0[[0[4[Sala 3[rosa[0[x[0[[")));
	// A record has eight fields, with the name in the fourth and the minutes away in the fifth.
	// Reading stops when the body runs out, so the count of 9 yields four rows.
	ASSERT_EQ(P->FilasSiguiendo.Num(), 4);
	const TArray<UWidget*> Orden = Filas(P);
	ASSERT_EQ(Orden.Num(), 4);
	// Less than 5 minutes away counts as on line, so eva with 4 is on and pep with 5 is off.
	// Within each group the later record stands higher: rosa above eva, pep above luis.
	const TCHAR* Nombres[] = {TEXT("rosa"), TEXT("eva"), TEXT("pep"), TEXT("luis")};
	// The 8 above pep is the wider gap that separates the first off-line row from the on-line
	// ones.
	const float Arriba[] = {2, 2, 8, 2};
	for (int32 I = 0; I < 4; ++I)
	{
		const UUserWidSiguiendo* F = Cast<UUserWidSiguiendo>(Orden[I]);
		ASSERT_NE(F, nullptr);
		EXPECT_EQ(F->Nombre, Nombres[I]) << I;
		EXPECT_EQ(Cast<UVerticalBoxSlot>(Orden[I]->Slot)->Padding.Top, Arriba[I]) << I;
	}
	const UUserWidSiguiendo* Eva = Cast<UUserWidSiguiendo>(Orden[1]);
	EXPECT_EQ(TextoDe(Eva, TEXT("TextOn")), TEXT("ON:"));
	EXPECT_EQ(TextoDe(Eva, TEXT("TextDonde")), TEXT("Sala 1"));
	// Off line, the field shows the time away instead of the room: luis's 120 minutes become 2
	// hours.
	EXPECT_EQ(TextoDe(Cast<UUserWidSiguiendo>(Orden[3]), TEXT("TextDonde")), TEXT("2 Horas"));
	EXPECT_EQ(TextoDe(Cast<UUserWidSiguiendo>(Orden[2]), TEXT("TextOn")), TEXT("OFF:"));

	// Ignored list: no private button, no "where" box; a count beyond the body reads what is there.
	P->ButIgnorados();
	ASSERT_TRUE(Responde(TEXT("Tipo=Si2"), TEXT("3[0[5[Sala[malo[1[x[0[[0[6[Sala[otro")));
	// The second record breaks off after its name, so it gives no row, and neither does the third
	// one announced by the count.
	ASSERT_EQ(P->FilasSiguiendo.Num(), 1);
	const UUserWidSiguiendo* Malo = P->FilasSiguiendo[0]->Widget;
	EXPECT_EQ(HijoDe(Malo, TEXT("ButMensaPrivado"))->GetVisibility(), ESlateVisibility::Hidden);
	EXPECT_EQ(HijoDe(Malo, TEXT("HorizontalBoxDonde"))->GetVisibility(), ESlateVisibility::Hidden);
	// Collapsed, unlike the two Hidden widgets above, so this button takes no space in the row.
	EXPECT_EQ(HijoDe(Malo, TEXT("ButBorrar"))->GetVisibility(), ESlateVisibility::Collapsed);
	// A negative count gives no rows even though a complete record follows it.
	EXPECT_EQ(UUserWidUser::LeeLista(TEXT("-2[0[5[Sala[malo[1[x[0[["), 4, nullptr).Num(), 0);
}

TEST_F(FPaginaUsuario, IgnoringAppendsEveryTimeAndStopIgnoringRemovesEveryCopy)
{
	UUserWidUser* P = Abre(TEXT("Ana"), 7, 0);
	ASSERT_TRUE(Responde(TEXT("Tipo=U1"), Perfil(0, 0, TEXT("1"))));
	// Another user's id is there from the start, to show that removing 7 leaves the others alone.
	Juego->UsuariosBloqueados = {3};
	P->ButIgnorar();
	P->ButIgnorar();
	EXPECT_EQ(Juego->UsuariosBloqueados, TArray<int32>({3, 7, 7}));
	// The ampersand in the search text keeps the IgnBorr requests from matching.
	EXPECT_EQ(Pedidas(TEXT("Tipo=Ign&")).Last(), TEXT("http://datos.prueba/ForoUnreal?Tipo=Ign&IdAmigo=7&Uk=clave&ik=42"));
	// One call takes out both copies of 7 left by the two clicks.
	P->QuitarIgnorado(7);
	EXPECT_EQ(Juego->UsuariosBloqueados, TArray<int32>({3}));
	EXPECT_EQ(Pedidas(TEXT("Tipo=IgnBorr")).Last(), TEXT("http://datos.prueba/ForoUnreal?Tipo=IgnBorr&IdAmigo=7&Uk=clave&ik=42"));
	// A follow done opens the own page on the followed users.
	P->ButSeguir();
	ASSERT_TRUE(Responde(TEXT("Tipo=Seg&"), TEXT("1")));
	UUserWidUser* Propia = Hud->VentanasAbiertas.Last()->WindUser.Get();
	// The followed users appear on a page of their own; Ana's page is not reused.
	ASSERT_NE(Propia, P);
	EXPECT_EQ(Propia->IdUsuario, 42);
	EXPECT_EQ(Propia->Modo, 3);
}

TEST_F(FPaginaUsuario, APrivateMessageTravelsEncodedAndAlwaysBringsTheSendButtonBack)
{
	UUserWidUser* P = Abre(TEXT("Ana"), 7, 1);
	ASSERT_TRUE(Responde(TEXT("Tipo=U1"), Perfil(0, 0, TEXT("1"))));
	// The partner's name, avatar and id come first, then the count, then six fields for each
	// message. The fourth field is the sender: 42 puts "hola" on the right, 7 puts "que tal" on
	// the left. The 2 in the third field of "hola" goes with the read mark.
	ASSERT_TRUE(Responde(TEXT("Tipo=Us1"), TEXT("Ana[/Fotos/ana.png[7[2[hola[ayer[2[42[demo[11[que tal[hoy[0[7[Ana[12[")));
	ASSERT_EQ(P->FilasPrivados.Num(), 2);
	EXPECT_TRUE(Visible(P, TEXT("BoxEnviar")));
	const TArray<UWidget*> Orden = Filas(P);
	ASSERT_EQ(Orden.Num(), 2);
	EXPECT_EQ(Cast<UVerticalBoxSlot>(Orden[0]->Slot)->HorizontalAlignment, HAlign_Right) << "the own message";
	EXPECT_EQ(Cast<UVerticalBoxSlot>(Orden[1]->Slot)->HorizontalAlignment, HAlign_Left);
	EXPECT_TRUE(Visible(Cast<UUserWidget>(Orden[0]), TEXT("ImageVisto"))) << "read by the partner";
	ASSERT_TRUE(FUIDriver::Screenshot(PruebaShell::Captura(Carpeta, "usuario-conversacion.png")));
	UEditableTextBase* Caja = Cast<UEditableTextBase>(HijoDe(P, TEXT("TextEnviarChat")));
	ASSERT_NE(Caja, nullptr);
	struct FCaso
	{
		const TCHAR* Texto;
		const TCHAR* Men;
		int32 Codigo; // 0: no response
	};
	// Text typed, text expected in the query, and status. The ampersand becomes the word aajikij
	// and the apostrophe a double quote before the encoding, hence it%22s.
	const FCaso Casos[] = {{TEXT("a & b"), TEXT("a%20aajikij%20b"), 200}, {TEXT("it's"), TEXT("it%22s"), 403}, {TEXT("x"), TEXT("x"), 0}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Texto).ToUtf8());
		Caja->SetText(FText::FromString(C.Texto));
		const int32 Antes = P->FilasPrivados.Num();
		P->ButEnviarChat();
		// The button is hidden while the request is under way, so the same text cannot be sent
		// twice by a second click.
		EXPECT_EQ(HijoDe(P, TEXT("ButEnviarChat"))->GetVisibility(), ESlateVisibility::Hidden);
		const TArray<FString> Envios = Pedidas(TEXT("Tipo=UnrealUs"));
		ASSERT_FALSE(Envios.IsEmpty());
		EXPECT_TRUE(Envios.Last().Contains(FString(TEXT("&IdUsu=7&Men=")) + C.Men + TEXT("&Uk=clave"))) << Envios.Last().ToUtf8();
		if (C.Codigo == 0)
		{
			ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("Tipo=UnrealUs")));
			Entrega();
		}
		else
		{
			// A good reply brings the text, the new message's id and its time, which is enough to
			// add the row without loading the conversation again.
			ASSERT_TRUE(Responde(TEXT("Tipo=UnrealUs"), C.Codigo == 200 ? TEXT("a & b[13[ahora[") : TEXT("0"), C.Codigo));
		}
		EXPECT_TRUE(Visible(P, TEXT("ButEnviarChat")));
		EXPECT_EQ(P->FilasPrivados.Num(), Antes + (C.Codigo == 200 ? 1 : 0));
		EXPECT_EQ(TextoDe(P, TEXT("TextEnviarChat")), C.Codigo == 200 ? TEXT("") : C.Texto) << "a failed text stays";
	}
	// An empty text sends nothing; logged out, the login window opens instead.
	const int32 Enviados = Pedidas(TEXT("Tipo=UnrealUs")).Num();
	Caja->SetText(FText::GetEmpty());
	P->ButEnviarChat();
	// Text is put back so that only the missing session can stop this second attempt.
	Caja->SetText(FText::FromString(TEXT("hola")));
	Juego->Logeado = 0;
	P->ButEnviarChat();
	EXPECT_EQ(Pedidas(TEXT("Tipo=UnrealUs")).Num(), Enviados);
	Juego->Logeado = 1;
}

TEST_F(FPaginaUsuario, TheAccountGoesOnlyWhenTheServerSaysSo)
{
	struct FCaso
	{
		int32 Codigo; // 0: no response
		bool bBorrada;
	};
	const FCaso Casos[] = {{500, false}, {0, false}, {200, true}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Codigo);
		// The whole session is set again in each pass, since a successful removal wipes it when
		// the dialog closes.
		Juego->Logeado = 1;
		Juego->IkUser = TEXT("clave");
		Juego->Personaje.NombreUser = TEXT("demo");
		Juego->Personaje.IdUser = 42;
		Juego->Pass = TEXT("secreto");
		UUserWidUser* P = Abre(TEXT("demo"), 42, 0);
		ASSERT_NE(P, nullptr);
		P->ButBorrar();
		TArray<UUserWidget*> Dialogos;
		UWidgetBlueprintLibrary::GetAllWidgetsOfClass(Hud, Dialogos, UUserWidReporte::StaticClass());
		// Exactly one dialog is required, so one left over from an earlier pass would make the
		// test fail here.
		UUserWidReporte* R = Dialogos.Num() == 1 ? Cast<UUserWidReporte>(Dialogos[0]) : nullptr;
		ASSERT_NE(R, nullptr);
		EXPECT_EQ(TextoDe(R, TEXT("TextNombreCabecera")), TEXT("DAR DE BAJA USUARIO"));
		EXPECT_EQ(TextoDe(R, TEXT("TextDarBaja")), TEXT("DAR DE BAJA demo"));
		R->ButtonDarBaja();
		EXPECT_FALSE(Visible(R, TEXT("ButtonDarBaja")));
		// The request carries the key and the id, so it has to go out while the session still
		// exists.
		EXPECT_EQ(Pedidas(TEXT("Tipo=Baja")).Last(), TEXT("http://datos.prueba/ForoUnreal?Tipo=Baja&Uk=clave&ik=42"));
		if (C.Codigo == 0)
		{
			ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("Tipo=Baja")));
			Entrega();
		}
		else
		{
			ASSERT_TRUE(Responde(TEXT("Tipo=Baja"), C.Codigo == 200 ? TEXT("1") : TEXT("0"), C.Codigo));
		}
		EXPECT_EQ(R->CuentaBorrada, C.bBorrada ? 1 : 0);
		EXPECT_EQ(Visible(R, TEXT("ButtonDarBaja")), !C.bBorrada) << "a failed removal may be confirmed again";
		EXPECT_EQ(TextoDe(R, TEXT("TextBloquearA")), C.bBorrada ? TEXT("Baja realizada correctamente") : TEXT(""));
		// The session is examined only after the dialog has been closed. Following a failure,
		// closing must leave the login, password and name as they were.
		R->ButCerrar();
		EXPECT_EQ(Juego->Logeado, C.bBorrada ? 0 : 1);
		EXPECT_EQ(Juego->Pass, C.bBorrada ? TEXT("") : TEXT("secreto"));
		EXPECT_EQ(Juego->Personaje.NombreUser, C.bBorrada ? TEXT("") : TEXT("demo"));
		EXPECT_EQ(Juego->IkUser.IsEmpty(), C.bBorrada);
		// Runs backwards because closing a window takes it out of the array; the lower indexes
		// stay valid.
		for (int32 I = Hud->VentanasAbiertas.Num() - 1; I >= 0; --I)
		{
			Hud->VentanasAbiertas[I]->ButCerrar();
		}
	}
}

TEST_F(FPaginaUsuario, AnotherUsersPageLooksRight)
{
	UUserWidUser* P = Abre(TEXT("Ana"), 7, 0);
	ASSERT_TRUE(Responde(TEXT("Tipo=U1"), Perfil(40, 150, TEXT("1"))));
	ASSERT_TRUE(FUIDriver::Screenshot(PruebaShell::Captura(Carpeta, "usuario-otro.png")));
	// The page has two button rows, one for other users and one for the own page, and another
	// user's page shows the first alone.
	EXPECT_TRUE(Visible(P, TEXT("HorizontalUserNormal")));
	EXPECT_FALSE(Visible(P, TEXT("HorizontalUserYo")));
}

TEST_F(FPaginaUsuario, OnATouchDeviceTypingLiftsTheInputAboveTheKeyboardAndSendingLowersIt)
{
	UUserWidUser* P = Abre(TEXT("Ana"), 7, 1);
	ASSERT_TRUE(Responde(TEXT("Tipo=U1"), Perfil(0, 0, TEXT("1"))));
	ASSERT_TRUE(Responde(TEXT("Tipo=Us1"), TEXT("Ana[/Fotos/ana.png[7[0[")));
	UEditableTextBase* Caja = Cast<UEditableTextBase>(HijoDe(P, TEXT("TextEnviarChat")));
	// The lift is made with the bottom padding of the slot that holds the input box, so that slot
	// is what gets measured.
	const UVerticalBoxSlot* Hueco = Cast<UVerticalBoxSlot>(HijoDe(P, TEXT("BoxEnviar"))->Slot);
	ASSERT_NE(Caja, nullptr);
	ASSERT_NE(Hueco, nullptr);
	for (const bool bMovil : {false, true})
	{
		SCOPED_TRACE(bMovil);
		Juego->Mobile = bMovil;
		// Broadcasting the change stands for typing one letter. The keyboard flag goes up on both
		// devices, but only the touch device gets the 300 of padding.
		Caja->OnTextChanged.Broadcast(FText::FromString(TEXT("h")));
		EXPECT_TRUE(Juego->TecladoShow);
		EXPECT_EQ(Hueco->GetPadding().Bottom, bMovil ? 300.f : 0.f);
		// Committing with Enter must undo both the flag and the padding, or the input would stay
		// raised above an absent keyboard.
		Caja->OnTextCommitted.Broadcast(FText::FromString(TEXT("hola")), ETextCommit::OnEnter);
		EXPECT_FALSE(Juego->TecladoShow);
		EXPECT_EQ(Hueco->GetPadding().Bottom, 0.f);
	}
	Juego->Mobile = false;
}
