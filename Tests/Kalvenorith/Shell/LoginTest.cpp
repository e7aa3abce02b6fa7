/*
 * Drives the login window the way a user does, typing and clicking through FUIDriver, and answers
 * its requests from a fake transport. The tests follow the three ways in, by password, by
 * registration and by a web page that is polled for, down to the state they leave in Juego: who is
 * logged in, and what is remembered. They check the exact address and body sent, and that the
 * passwords typed stay out of the log. Hud keeps at most one login window, so a test closes the
 * current one before it needs a new one.
 */
#include "Render2D/Texture2D.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidLogin.h"
#include "Shell/UserWidgetAviso.h"
#include "ShellTestSupport.h"
#include "UMG/WidgetLayout.h"

#include <fstream>

namespace
{
	using FLogin = FEscritorioPrueba;

	// Every log line, to prove no password reaches one.
	class FLineasLog
	{
	public:
		FLineasLog()
		{
			// The listener holds this, so the object must stay where it was built for as long as
			// it is registered. Lines are stored from here on; create it before the action to be
			// watched.
			Id = FLogSink::AddListener([this](const FLogCategory&, ELogVerbosity, const FString& Texto) { Lineas.Add(Texto); });
		}
		// The listener has to go with the object, or the next log line would write into a
		// destroyed array.
		~FLineasLog() { FLogSink::RemoveListener(Id); }
		bool Contiene(const FString& Texto) const
		{
			// CaseSensitive is given explicitly because FString::Contains ignores case by default.
			return Lineas.ContainsByPredicate([&Texto](const FString& L) { return L.Contains(Texto, ESearchCase::CaseSensitive); });
		}
		TArray<FString> Lineas;

	private:
		int32 Id = 0;
	};

	// Builds a successful login reply. The third field, where the photo test puts an address, is
	// left empty, so there is no photo to fetch. An IdUsuario of 0 makes the same text a refusal.
	const FString Respuesta(int32 IdUsuario, const TCHAR* Clave)
	{
		return FString::FromInt(IdUsuario) + TEXT("[") + Clave +
		       TEXT("[[{}[0[0[1/1/2026 1:1:1[1/1/2026 1:1:1[1/1/2026 1:1:1[5[0[0[0[0[0[0[0[0[0[ana@correo.es[Ana[");
	}
}

// Loads each layout without opening it, so a broken binding is reported here under its own path
// and not by a later test.
TEST_F(FLogin, TheLayoutsLoadCleanlyOnTheirClasses)
{
	for (const TCHAR* Ruta :
	    {TEXT("/Game/Geometry/Meshes/WidgetLogin.WidgetLogin_C"), TEXT("/Game/Geometry/Meshes/WidgetEntradaNew.WidgetEntradaNew_C"),
	        TEXT("/Game/Geometry/Meshes/WidgetEntradaSin3D.WidgetEntradaSin3D_C"),
	        TEXT("/Game/Geometry/Meshes/WidgetConfigurar.WidgetConfigurar_C")})
	{
		SCOPED_TRACE(FString(Ruta).ToUtf8());
		UClass* Clase = LoadClass<UUserWidget>(nullptr, Ruta);
		ASSERT_NE(Clase, nullptr);
		// Equality would mean that the layout sits on the plain base class and has none of its
		// window's own behaviour.
		EXPECT_NE(Clase->GetNativeClass(), UUserWidget::StaticClass());
		// The message after << is evaluated just when the check fails, that is when the list has
		// an entry 0 to read.
		EXPECT_TRUE(KalvGetWidgetLayoutErrors(Clase).IsEmpty()) << KalvGetWidgetLayoutErrors(Clase)[0].ToUtf8();
	}
}

// TecladoShow follows the window: set when it opens, cleared when it closes.
TEST_F(FLogin, TheBottomMenuOpensOneLoginWindowAtATime)
{
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButLogin")));
	// A weak pointer, so the window can still be asked about after it was closed and perhaps
	// destroyed.
	const TWeakObjectPtr<UUserWidLogin> Ventana = Hud->VentanaLogin;
	ASSERT_TRUE(Ventana.IsValid());
	EXPECT_TRUE(Ventana->IsInViewport());
	EXPECT_TRUE(Juego->TecladoShow);
	// Opening again while a window is up must give back the same one.
	Hud->ButLogin();
	EXPECT_EQ(Hud->VentanaLogin.Get(), Ventana.Get());
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/ButCerrar")));
	// Both outcomes count as closed: the object is gone, or it still exists but is no longer on
	// screen.
	EXPECT_FALSE(Ventana.IsValid() && Ventana->IsInViewport());
	EXPECT_FALSE(Hud->VentanaLogin.IsValid());
	EXPECT_FALSE(Juego->TecladoShow);
	Hud->ButLogin();
	ASSERT_TRUE(Hud->VentanaLogin.IsValid());
	EXPECT_NE(Hud->VentanaLogin.Get(), Ventana.Get());
}

// Runs one complete login per reply and compares the text shown, the button, the window and the
// notice. The credentials must be in the POST body and not in the address.
TEST_F(FLogin, TheLoginSendsTheCredentialsInTheBodyAndReadsEachReply)
{
	struct FCaso
	{
		int32 Estado;
		FString Cuerpo;
		// Compared just while the window stays open; the last case closes it, so its text and
		// button state go unread.
		const TCHAR* Info;
		bool bBotonActivo;
		bool bCerrada;
		// The Tipo of the notice expected, or -1 when there should be none.
		int32 Aviso;
	};
	// Replies 5, 6 and 2 leave the connecting text and the disabled button as they were, and 2
	// also raises a notice. A refusal or a server error enables the button again so the user can
	// retry.
	const FCaso Casos[] = {
	    {200, TEXT("1["), TEXT("Fallo en usuario o password"), true, false, -1},
	    {200, TEXT("3["), TEXT("EMAIL no validado"), true, false, -1},
	    {200, TEXT("5["), TEXT("Conectando con servidor..."), false, false, -1},
	    {200, TEXT("6["), TEXT("Conectando con servidor..."), false, false, -1},
	    {500, TEXT("x"), TEXT("Error desconocido"), true, false, -1},
	    {200, TEXT("2["), TEXT("Conectando con servidor..."), false, false, 5},
	    // No user in the reply: a refusal, whatever else it carries.
	    {200, Respuesta(0, TEXT("K")), TEXT("Fallo en usuario o password"), true, false, -1},
	    {200, Respuesta(7, TEXT("CLAVE")), TEXT("Usuario conectado"), false, true, -1},
	};
	// Created before the loop, so it holds the lines of every case when it is searched at the end.
	FLineasLog Log;
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Cuerpo.ToUtf8());
		// Clears what an earlier case may have left, so that a login, a name or a notice found
		// below belongs to this one.
		Juego->Logeado = 0;
		Juego->Personaje.NombreUser.Empty();
		Juego->AvisoActual.Reset();
		Hud->ButLogin();
		const TWeakObjectPtr<UUserWidLogin> Ventana = Hud->VentanaLogin;
		ASSERT_TRUE(Ventana.IsValid());
		FUIDriver::AdvanceTime(1.f / 60.f);
		// Requests are numbered from 0, so the count before the click is also the index of the
		// request that it sends.
		const int32 Antes = Transporte->Num();
		const int32 Guardados = Juego->Guardados;
		ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetLogin/EditableNombre"), TEXT("José María")));
		ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetLogin/EditablePass"), TEXT("Clave&Secreta 9")));
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/ButLogin")));
		ASSERT_EQ(Transporte->Num(), Antes + 1);
		const FHttpTestRequest& Peticion = (*Transporte)[Antes];
		EXPECT_EQ(Peticion.Verb, TEXT("POST"));
		EXPECT_EQ(Peticion.Url, Juego->UrlServidor + TEXT("/Login?Estado=LogUnreal&Version=112"));
		// Texts are encoded as UTF-8 bytes: é becomes %C3%A9, í becomes %C3%AD. Unencoded, the "&"
		// in the password would end the Contra field after "Clave".
		EXPECT_EQ(Peticion.GetContentAsString(), TEXT("Nombre=Jos%C3%A9%20Mar%C3%ADa&Contra=Clave%26Secreta%209"));
		EXPECT_EQ(Texto(TEXT("WidgetLogin/TextInfo")), TEXT("Conectando con servidor..."));
		// Disabled while the request is in flight, which stops a second click from sending another
		// login.
		EXPECT_FALSE(FUIDriver::Find(TEXT("WidgetLogin/ButLogin"))->GetIsEnabled());

		Transporte->Respond(Antes, C.Estado, C.Cuerpo);
		FUIDriver::AdvanceTime(1.f / 60.f);
		EXPECT_EQ(Ventana.IsValid() && Ventana->IsInViewport(), !C.bCerrada);
		EXPECT_EQ(Hud->VentanaLogin.IsValid(), !C.bCerrada);
		if (!C.bCerrada)
		{
			EXPECT_EQ(Texto(TEXT("WidgetLogin/TextInfo")), C.Info);
			EXPECT_EQ(FUIDriver::Find(TEXT("WidgetLogin/ButLogin"))->GetIsEnabled(), C.bBotonActivo);
			EXPECT_EQ(Juego->Logeado, 0);
			// Guardados counts saves; a login that did not succeed must not save anything.
			EXPECT_EQ(Juego->Guardados, Guardados);
			// Closed here because Hud->ButLogin would otherwise hand the same window to the next
			// case.
			Ventana->ButCerrar();
		}
		else
		{
			EXPECT_EQ(Juego->Logeado, 1);
			EXPECT_EQ(Juego->Personaje.IdUser, 7);
			// The reply carries the name "Ana", so this one can come just from what was typed. The
			// user number comes from the reply.
			EXPECT_EQ(Juego->Personaje.NombreUser, TEXT("José María"));
		}
		EXPECT_EQ(Juego->AvisoActual.IsValid() ? Juego->AvisoActual->Tipo : -1, C.Aviso);
		if (Juego->AvisoActual.IsValid())
		{
			// Takes the notice off the screen so that it is not over the window in the next case.
			Juego->AvisoActual->RemoveFromParent();
		}
	}
	EXPECT_FALSE(Log.Contiene(TEXT("Clave&Secreta 9")));
	// The encoded form is searched for as well, as it would appear if the request body were
	// logged.
	EXPECT_FALSE(Log.Contiene(TEXT("Clave%26Secreta")));
}

// Covers what is prefilled, what is sent and what stays in Pass afterwards, with the box ticked
// and unticked.
TEST_F(FLogin, RememberedTokensAndTheRememberBox)
{
	struct FCaso
	{
		const TCHAR* Pass;
		bool bRecordar;
		const TCHAR* Ruta;
		const TCHAR* Cuerpo;
	};
	// A Pass that starts with "&ik=" is a token from an earlier web sign-in. It goes to another
	// address, without a name, and its leading "&" is dropped. Other texts are sent as a password.
	const FCaso Casos[] = {
	    {TEXT("&ik=5&uk=abc"), true, TEXT("/Login?Estado=LogUnrealGoo&Version=112"), TEXT("ik=5&uk=abc")},
	    {TEXT("clave-larga"), true, TEXT("/Login?Estado=LogUnreal&Version=112"), TEXT("Nombre=ana&Contra=clave-larga")},
	    {TEXT("clave-larga"), false, TEXT("/Login?Estado=LogUnreal&Version=112"), TEXT("Nombre=ana&Contra=clave-larga")},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Pass).ToUtf8());
		Juego->Personaje.NombreUser = TEXT("ana");
		Juego->Pass = C.Pass;
		Juego->AutoLogin = true;
		Hud->ButLogin();
		UUserWidLogin* Ventana = Hud->VentanaLogin.Get();
		ASSERT_NE(Ventana, nullptr);
		// The form shows what is remembered.
		EXPECT_EQ(Texto(TEXT("WidgetLogin/EditableNombre")), TEXT("ana"));
		EXPECT_EQ(Texto(TEXT("WidgetLogin/EditablePass")), C.Pass);
		EXPECT_TRUE(FUIDriver::Find<UCheckBox>(TEXT("WidgetLogin/CheckRecordar"))->IsChecked());
		if (!C.bRecordar)
		{
			// The box starts ticked because AutoLogin is set, so one click unticks it.
			ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/CheckRecordar")));
		}
		Ventana->ButLogin();
		const FHttpTestRequest* Peticion = Transporte->Last();
		ASSERT_NE(Peticion, nullptr);
		EXPECT_EQ(Peticion->Url, Juego->UrlServidor + C.Ruta);
		EXPECT_EQ(Peticion->GetContentAsString(), C.Cuerpo);
		// Sent with the password, then forgotten unless it is to be remembered.
		EXPECT_EQ(Juego->AutoLogin, C.bRecordar);
		// The request has gone out already, so clearing Pass does not affect it.
		EXPECT_EQ(Juego->Pass, C.bRecordar ? FString(C.Pass) : FString());
		Ventana->ButCerrar();
	}
	// Without automatic login the form starts empty.
	Juego->AutoLogin = false;
	// Pass holds a text that must not appear, which shows that AutoLogin and not Pass decides
	// whether the form is filled.
	Juego->Pass = TEXT("otra");
	Hud->ButLogin();
	EXPECT_EQ(Texto(TEXT("WidgetLogin/EditablePass")), TEXT(""));
	EXPECT_FALSE(FUIDriver::Find<UCheckBox>(TEXT("WidgetLogin/CheckRecordar"))->IsChecked());
}

// A plain TEST, as the check is a static function that needs no window. It returns the message to
// show, and an empty text means that the data is valid.
TEST(LoginRegistro, ChecksInOrder)
{
	struct FCaso
	{
		const TCHAR* Nombre;
		const TCHAR* Pass;
		const TCHAR* Pass1;
		const TCHAR* Email;
		bool bAceptado;
		const TCHAR* Texto;
	};
	// Both limits are inclusive: names of 4 and 20 characters and passwords of 8 and 20 pass,
	// while 21 fails. "Ñoño" counts as four characters, not as its six UTF-8 bytes. The passwords
	// are compared with case. An address needs an "@" and a dot, but the dot may come before the
	// "@", as in "a.b@correo".
	const FCaso Casos[] = {
	    // The first failing check speaks, however many others fail too.
	    {TEXT("ana"), TEXT("x"), TEXT("y"), TEXT("z"), false, TEXT("Nombre minimo de 4 Caracteres")},
	    {TEXT("abcdefghijklmnopqrstu"), TEXT("x"), TEXT("y"), TEXT("z"), false, TEXT("Nombre maximo de 20 Caracteres")},
	    {TEXT("Ñoño"), TEXT("1234567"), TEXT("y"), TEXT("z"), false, TEXT("Password minimo de 8 Caracteres")},
	    {TEXT("anabel"), TEXT("123456789012345678901"), TEXT("y"), TEXT("z"), false, TEXT("Password maximo de 20 Caracteres")},
	    {TEXT("anabel"), TEXT("ClaveLarga"), TEXT("clavelarga"), TEXT("z"), false, TEXT("No son iguales las Passwords")},
	    {TEXT("anabel"), TEXT("ClaveLarga"), TEXT("ClaveLarga"), TEXT("ana.correo.es"), false, TEXT("El Email no es correcto")},
	    {TEXT("anabel"), TEXT("ClaveLarga"), TEXT("ClaveLarga"), TEXT("ana@correo"), false, TEXT("El Email no es correcto")},
	    {TEXT("anabel"), TEXT("ClaveLarga"), TEXT("ClaveLarga"), TEXT("a.b@correo"), false,
	        TEXT("Tienes que aceptar las condiciones de uso")},
	    {TEXT("anabel"), TEXT("ClaveLarga"), TEXT("ClaveLarga"), TEXT("a.b@correo"), true, TEXT("")},
	    {TEXT("abcd"), TEXT("12345678"), TEXT("12345678"), TEXT("a@b.es"), true, TEXT("")},
	    {TEXT("abcdefghijklmnopqrst"), TEXT("12345678901234567890"), TEXT("12345678901234567890"), TEXT("a@b.es"), true, TEXT("")},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(UUserWidLogin::CompruebaRegistro(C.Nombre, C.Pass, C.Pass1, C.Email, C.bAceptado), C.Texto) << FString(C.Nombre).ToUtf8();
	}
}

// A successful registration closes its window and opens another that logs in by itself. This is
// run with and without remembering, and then with two failures.
TEST_F(FLogin, RegistrationSendsOnlyWhenValidAndLogsInThroughAFreshWindow)
{
	FLineasLog Log;
	for (const bool bRecordar : {false, true})
	{
		SCOPED_TRACE(bRecordar);
		// The previous pass ended logged in.
		Juego->Logeado = 0;
		Juego->AutoLogin = bRecordar;
		Hud->ButLogin();
		const TWeakObjectPtr<UUserWidLogin> Ventana = Hud->VentanaLogin;
		ASSERT_TRUE(Ventana.IsValid());
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/ButRegistro")));
		EXPECT_EQ(Vis(Ventana.Get(), TEXT("BorderLogin")), ESlateVisibility::Collapsed);
		EXPECT_EQ(Vis(Ventana.Get(), TEXT("BorderRegistro")), ESlateVisibility::Visible);
		FUIDriver::AdvanceTime(1.f / 60.f);
		ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetLogin/EditableNombreRegistro"), TEXT("Nuevo Socio")));
		ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetLogin/EditablePassRegistro"), TEXT("Secreto-2026")));
		ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetLogin/EditablePassRegistro1"), TEXT("Secreto-2026")));
		ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetLogin/EditableEmail"), TEXT("socio@correo.es")));
		const int32 Antes = Transporte->Num();
		// The first press comes before the conditions are accepted, so it must give the message
		// and send nothing.
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/ButRegistrar")));
		EXPECT_EQ(Texto(TEXT("WidgetLogin/TextInfoRegistro")), TEXT("Tienes que aceptar las condiciones de uso"));
		EXPECT_EQ(Transporte->Num(), Antes);
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/CheckAceptar")));
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/ButRegistrar")));
		ASSERT_EQ(Transporte->Num(), Antes + 1);
		EXPECT_EQ((*Transporte)[Antes].Verb, TEXT("POST"));
		EXPECT_EQ((*Transporte)[Antes].Url, Juego->UrlServidor + TEXT("/Login?Estado=RegisUnreal"));
		EXPECT_EQ((*Transporte)[Antes].GetContentAsString(), TEXT("Nombre=Nuevo%20Socio&Contra=Secreto-2026&Email=socio%40correo.es"));
		EXPECT_EQ(Texto(TEXT("WidgetLogin/TextInfoRegistro")), TEXT("Registrando usuario..."));
		EXPECT_FALSE(FUIDriver::Find(TEXT("WidgetLogin/ButRegistrar"))->GetIsEnabled());

		// "0" is the answer for success; the failures further down send "1[" instead.
		Transporte->Respond(Antes, 200, TEXT("0"));
		FUIDriver::AdvanceTime(1.f / 60.f);
		EXPECT_FALSE(Ventana.IsValid() && Ventana->IsInViewport());
		UUserWidLogin* Nueva = Hud->VentanaLogin.Get();
		ASSERT_NE(Nueva, nullptr);
		// The login is sent by a new window, not by the old one switched back to its login panel.
		EXPECT_NE(Nueva, Ventana.Get());
		EXPECT_TRUE(Juego->TecladoShow);
		// The fresh window logged in at once with what was registered.
		ASSERT_EQ(Transporte->Num(), Antes + 2);
		EXPECT_EQ((*Transporte)[Antes + 1].GetContentAsString(), TEXT("Nombre=Nuevo%20Socio&Contra=Secreto-2026"));
		EXPECT_EQ(Juego->AutoLogin, bRecordar);
		// The password passes from one window to the next in any case, but it stays in Pass just
		// when it is to be remembered.
		EXPECT_EQ(Juego->Pass, bRecordar ? TEXT("Secreto-2026") : TEXT(""));
		Transporte->Respond(Antes + 1, 200, Respuesta(31, TEXT("K31")));
		FUIDriver::AdvanceTime(1.f / 60.f);
		EXPECT_EQ(Juego->Logeado, 1);
		EXPECT_FALSE(Hud->VentanaLogin.IsValid());
		EXPECT_EQ(Juego->Pass, bRecordar ? TEXT("Secreto-2026") : TEXT(""));
	}
	// This password has no character that percent-encoding changes, so one search covers the typed
	// form and the sent form.
	EXPECT_FALSE(Log.Contiene(TEXT("Secreto-2026")));

	// A refused registration and a server error keep the window, with the button usable again.
	for (const auto& [Estado, Texto] :
	    {TPair<int32, const TCHAR*>{200, TEXT("Fallo al registrar usuario")}, {503, TEXT("Error desconocido")}})
	{
		Hud->ButLogin();
		UUserWidLogin* Ventana = Hud->VentanaLogin.Get();
		Ventana->ButRegistro();
		// The fields are filled directly here, without the driver's typing, which the loop above
		// has already covered.
		ShellUtil::PonTexto(Ventana, TEXT("EditableNombreRegistro"), TEXT("Otro Socio"));
		ShellUtil::PonTexto(Ventana, TEXT("EditablePassRegistro"), TEXT("Secreto-2027"));
		ShellUtil::PonTexto(Ventana, TEXT("EditablePassRegistro1"), TEXT("Secreto-2027"));
		ShellUtil::PonTexto(Ventana, TEXT("EditableEmail"), TEXT("otro@correo.es"));
		FUIDriver::Find<UCheckBox>(TEXT("WidgetLogin/CheckAceptar"))->SetIsChecked(true);
		Ventana->ButRegistrar();
		// Both cases send the same body, so the status alone makes the difference between the two
		// messages.
		ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("RegisUnreal"), Estado, TEXT("1[")));
		FUIDriver::AdvanceTime(1.f / 60.f);
		EXPECT_TRUE(Ventana->IsInViewport());
		// The loop's own Texto hides the fixture's helper of that name, so the helper needs its
		// class in front.
		EXPECT_EQ(FEscritorioPrueba::Texto(TEXT("WidgetLogin/TextInfoRegistro")), Texto);
		EXPECT_TRUE(FUIDriver::Find(TEXT("WidgetLogin/ButRegistrar"))->GetIsEnabled());
		// Back to the login form.
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/ButCancelarRegistro")));
		EXPECT_EQ(Vis(Ventana, TEXT("BorderLogin")), ESlateVisibility::Visible);
		EXPECT_EQ(Vis(Ventana, TEXT("BorderRegistro")), ESlateVisibility::Collapsed);
		Ventana->ButCerrar();
	}
}

// The page opened in the browser and the polls share one ticket, which is how the server can tell
// which window is waiting. The test runs the clock by hand to check when polls go out.
TEST_F(FLogin, WebSignInPollsEveryFiveSecondsUntilTheServerHandsOutTheSession)
{
	Hud->ButLogin();
	UUserWidLogin* Ventana = Hud->VentanaLogin.Get();
	ASSERT_NE(Ventana, nullptr);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/ButFace")));
	ASSERT_EQ(Servicios.UrlLauncher->Launched.Num(), 1);
	const FString Pagina = Servicios.UrlLauncher->Launched[0];
	const FString Prefijo = Juego->UrlServidor + TEXT("/LogZendavo?&IdTick=");
	ASSERT_TRUE(Pagina.StartsWith(Prefijo)) << Pagina.ToUtf8();
	const FString Ticket = Pagina.RightChop(Prefijo.Len());
	EXPECT_EQ(Ticket, Ventana->Ticket);
	EXPECT_EQ(Ticket.Len(), 32);
	// The length test comes first because all_of gives true for an empty range, so an empty ticket
	// would pass.
	EXPECT_TRUE(Ticket.Len() > 0 && std::all_of(*Ticket, *Ticket + Ticket.Len(), [](TCHAR C) { return C >= '0' && C <= '9'; }));
	EXPECT_EQ(Vis(Ventana, TEXT("BorderLogin")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Vis(Ventana, TEXT("BorderEspera")), ESlateVisibility::Visible);

	const FString Sondeo = TEXT("/Login?Estado=LogGooEspe&Uk=") + Ticket;
	// Counts all polls sent so far, answered or not. Comparing the end of the address also checks
	// that each carries this ticket.
	auto Sondeos = [&]
	{ return Transporte->Requests().FilterByPredicate([&](const FHttpTestRequest& P) { return P.Url.EndsWith(Sondeo); }).Num(); };
	// The first poll goes out at once, without waiting five seconds.
	EXPECT_EQ(Sondeos(), 1);
	// "0" makes the next poll due five seconds after the last one went out.
	ASSERT_TRUE(Transporte->RespondByUrlPart(Sondeo, 200, TEXT("0")));
	FUIDriver::AdvanceTime(0.1, 0.1f);
	// 1 means waiting for the next poll to fall due, 2 means a poll is in flight, and 0, further
	// down, that the waiting is over.
	EXPECT_EQ(Ventana->EstadoEspera, 1);
	// 0.1 + 4.5 makes 4.6 seconds since the first poll, so none is due yet; one second more makes
	// 5.6 and the second poll goes out.
	FUIDriver::AdvanceTime(4.5, 0.1f);
	EXPECT_EQ(Sondeos(), 1);
	FUIDriver::AdvanceTime(1.0, 0.1f);
	EXPECT_EQ(Sondeos(), 2);
	EXPECT_EQ(Ventana->EstadoEspera, 2);
	// None goes out while one is in flight; a late "0" sends the next on the next frame.
	FUIDriver::AdvanceTime(8.0, 0.1f);
	EXPECT_EQ(Sondeos(), 2);
	ASSERT_TRUE(Transporte->RespondByUrlPart(Sondeo, 200, TEXT("0")));
	// More than five seconds have passed since the second poll was sent, so the next is overdue
	// and does not wait a further five.
	FUIDriver::AdvanceTime(0.2, 0.1f);
	EXPECT_EQ(Sondeos(), 3);
	const int32 Antes = Transporte->Num();
	// The fields are the name, ik and uk. They are stored in Pass as "&ik=7&uk=cafe01", the token
	// form that ButLogin sends to its own address.
	ASSERT_TRUE(Transporte->RespondByUrlPart(Sondeo, 200, TEXT("ana[7[cafe01[")));
	FUIDriver::AdvanceTime(0.1, 0.1f);
	EXPECT_EQ(Ventana->EstadoEspera, 0);
	EXPECT_EQ(Juego->Personaje.NombreUser, TEXT("ana"));
	EXPECT_EQ(Juego->Pass, TEXT("&ik=7&uk=cafe01"));
	// Turned on here without the box being ticked.
	EXPECT_TRUE(Juego->AutoLogin);
	ASSERT_EQ(Transporte->Num(), Antes + 1);
	EXPECT_EQ((*Transporte)[Antes].Url, Juego->UrlServidor + TEXT("/Login?Estado=LogUnrealGoo&Version=112"));
	EXPECT_EQ((*Transporte)[Antes].GetContentAsString(), TEXT("ik=7&uk=cafe01"));
	// Six seconds is longer than the interval, so a poll still scheduled would show up.
	FUIDriver::AdvanceTime(6.0, 0.1f);
	EXPECT_EQ(Sondeos(), 3);

	// Every sign-in draws a new ticket.
	EXPECT_NE(UUserWidLogin::NuevoTicket(), UUserWidLogin::NuevoTicket());
}

// Also checks which buttons leave the window open: the conditions page does, while password
// recovery and cancelling the wait close it.
TEST_F(FLogin, ThePageButtonsOpenTheirPages)
{
	Juego->Mobile = true;
	Hud->ButLogin();
	UUserWidLogin* Ventana = Hud->VentanaLogin.Get();
	Ventana->ButGoogle();
	EXPECT_TRUE(Servicios.UrlLauncher->Launched.IsEmpty()) << "no external sign-in on touch devices";
	Juego->Mobile = false;
	Ventana->ButGoogle();
	ASSERT_EQ(Servicios.UrlLauncher->Launched.Num(), 1);
	// Just the start is compared, since the ticket at the end differs each time.
	EXPECT_TRUE(Servicios.UrlLauncher->Launched[0].StartsWith(
	    Juego->UrlServidor + TEXT("/Identity/Account/ExternalLogin?provider=Google&IdTick=")));
	Ventana->ButCondiciones();
	ASSERT_EQ(Servicios.UrlLauncher->Launched.Num(), 2);
	EXPECT_EQ(Servicios.UrlLauncher->Launched[1], Juego->UrlCondiciones);
	EXPECT_TRUE(Ventana->IsInViewport());
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/ButCancelarEspera")));
	EXPECT_FALSE(Hud->VentanaLogin.IsValid());

	Hud->ButLogin();
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/ButRecuperar")));
	ASSERT_EQ(Servicios.UrlLauncher->Launched.Num(), 3);
	EXPECT_EQ(Servicios.UrlLauncher->Launched[2], Juego->UrlServidor + TEXT("/Identity/Account/ForgotPassword"));
	EXPECT_FALSE(Hud->VentanaLogin.IsValid());
}

// Here the texts travel in the address, so an unencoded "&" in one of them would add a parameter
// to the request.
TEST_F(FLogin, ThePlatformLoginEncodesItsFourTexts)
{
	Hud->ButLogin();
	UUserWidLogin* Ventana = Hud->VentanaLogin.Get();
	const int32 Antes = Transporte->Num();
	Ventana->LoginExpecial(TEXT("Ana&Version=1"), TEXT("a@b.es"), TEXT("u id"), TEXT("http://f/x.png?a=1&b=2"));
	ASSERT_EQ(Transporte->Num(), Antes + 1);
	const FHttpTestRequest& Peticion = (*Transporte)[Antes];
	EXPECT_EQ(Peticion.Url, Juego->UrlServidor + TEXT("/Login?Estado=LoginFireBase&Nombre=Ana%26Version%3D1&Email=a%40b.es&Uk=u%20id&Foto="
	                                                  "http%3A%2F%2Ff%2Fx.png%3Fa%3D1%26b%3D2&Version=112"));
	// The name contains "&Version=1". Encoded it stays part of Nombre, and the Version read back
	// is the window's own.
	EXPECT_EQ(Peticion.GetURLParameter(TEXT("Version")), TEXT("112"));
	EXPECT_EQ(Ventana->ViaEspecial, 1);
	// The server answers that no platform identity can be checked.
	Transporte->Respond(Antes, 200, TEXT("1["));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Texto(TEXT("WidgetLogin/TextInfo")), TEXT("Fallo en usuario o password"));
	EXPECT_EQ(Juego->Logeado, 0);
}

// Goes from the login reply, whose third field is the photo address, through the download to the
// icon in the bottom menu.
TEST_F(FLogin, ThePhotoReachesTheBottomMenu)
{
	std::ifstream Archivo(std::string(KALV_SOURCE_DIR) + "/Content/Geometry/Logos/volume_up.png", std::ios::binary);
	// The extra parentheses around the first iterator keep the line from being read as a function
	// declaration.
	const std::string Bytes((std::istreambuf_iterator<char>(Archivo)), std::istreambuf_iterator<char>());
	ASSERT_FALSE(Bytes.empty());
	Juego->RespuestaLogin(TEXT("9[K9[http://fotos.prueba/ana.png[{}[0[0[a[b[c[0[0[0[0[0[0[0[0[0[0[a@b.es[ana["), 0);
	const int32 Foto = Transporte->FindByUrlPart(TEXT("fotos.prueba/ana.png"));
	ASSERT_NE(Foto, INDEX_NONE);
	Transporte->RespondBytes(Foto, 200, TArray<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size())));
	FUIDriver::AdvanceTime(1.f / 60.f);
	UImage* Icono = FUIDriver::Find<UImage>(TEXT("WidgetMenuAbajo/ImageIconoUser"));
	ASSERT_NE(Icono, nullptr);
	const UTexture2D* Textura = Cast<UTexture2D>(Icono->GetBrush().GetResourceObject());
	ASSERT_NE(Textura, nullptr);
	EXPECT_EQ(Textura->GetSizeX(), 32);
	// FotoUsuario keeps the file as it was received, not the decoded pixels, so its size is that
	// of the PNG.
	EXPECT_EQ(Juego->FotoUsuario.Num(), int32(Bytes.size()));

	// What does not decode leaves the image empty.
	Juego->RespuestaLogin(TEXT("9[K9[http://fotos.prueba/rota.png[{}[0[0[a[b[c[0[0[0[0[0[0[0[0[0[0[a@b.es[ana["), 0);
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("rota.png"), 200, TEXT("no es una imagen")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	// The icon held the first photo until now, so null shows that it was cleared and not just left
	// alone.
	EXPECT_EQ(Icono->GetBrush().GetResourceObject(), nullptr);
}

// Saves pictures of both panels and checks on the rendered screen, not just by a flag, that the
// password is masked.
TEST_F(FLogin, HeadlessScreenshotsOfTheLoginAndRegistrationPanels)
{
	Hud->ButLogin();
	UUserWidLogin* Ventana = Hud->VentanaLogin.Get();
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetLogin/EditableNombre"), TEXT("José María")));
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetLogin/EditablePass"), TEXT("Visible1234")));
	ShellUtil::PonTexto(Ventana, TEXT("TextInfo"), TEXT("Fallo en usuario o password"));
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("login.png")));
	// Masked: the screen is the same whatever characters of that length the box holds, and it would
	// not be were the box showing them.
	UEditableTextBase* Caja = FUIDriver::Find<UEditableTextBase>(TEXT("WidgetLogin/EditablePass"));
	ASSERT_NE(Caja, nullptr);
	EXPECT_TRUE(Caja->GetIsPassword());
	// Takes a picture and returns the bytes of its file, so two screens can be compared with a
	// plain string comparison.
	auto Pantalla = [this](const char* Nombre)
	{
		const std::string Ruta = Carpeta + "/" + Nombre;
		EXPECT_TRUE(FUIDriver::Screenshot(FString(Ruta.c_str())));
		std::ifstream Archivo(Ruta, std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(Archivo)), std::istreambuf_iterator<char>());
	};
	const std::string Antes = Pantalla("pass-a.png");
	Caja->SetText(FText::FromString(TEXT("zzzzzzzzzzz")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Pantalla("pass-b.png"), Antes);
	Caja->SetIsPassword(false);
	FUIDriver::AdvanceTime(1.f / 60.f);
	// The counter-check: with masking off the picture has to change, which proves that the
	// comparison above can see the box's content.
	EXPECT_NE(Pantalla("pass-c.png"), Antes);
	// Masked again before the test goes on to the other panel.
	Caja->SetIsPassword(true);

	Ventana->ButRegistro();
	ShellUtil::PonTexto(Ventana, TEXT("EditableNombreRegistro"), TEXT("Nuevo Socio"));
	ShellUtil::PonTexto(Ventana, TEXT("EditablePassRegistro"), TEXT("Secreto-2026"));
	ShellUtil::PonTexto(Ventana, TEXT("EditablePassRegistro1"), TEXT("Secreto-2026"));
	ShellUtil::PonTexto(Ventana, TEXT("EditableEmail"), TEXT("socio@correo.es"));
	ShellUtil::PonTexto(Ventana, TEXT("TextInfoRegistro"), TEXT("Tienes que aceptar las condiciones de uso"));
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("registro.png")));
	EXPECT_TRUE(FUIDriver::Find<UEditableTextBase>(TEXT("WidgetLogin/EditablePassRegistro"))->GetIsPassword());
	EXPECT_TRUE(FUIDriver::Find<UEditableTextBase>(TEXT("WidgetLogin/EditablePassRegistro1"))->GetIsPassword());
	// The e-mail box is the contrast: it must stay readable while the two password boxes are
	// masked.
	EXPECT_FALSE(FUIDriver::Find<UEditableTextBase>(TEXT("WidgetLogin/EditableEmail"))->GetIsPassword());
}
