// The login window driven as a user would, in-process, against a data server on loopback.
#include "TerminalEndToEnd.h"

#include "DataServer/Database.h"
#include "DataServer/Store.h"
#include "Shell/UserWidLogin.h"
#include "Shell/UserWidgetAviso.h"

#include <fstream>
#include <sstream>

using namespace PruebaTerminal;

namespace
{
	// Opened as binary so the search sees the bytes exactly as stored. A file that can't be opened
	// gives an empty string.
	std::string Contents(const std::filesystem::path& File)
	{
		std::ifstream In(File, std::ios::binary);
		std::stringstream Text;
		Text << In.rdbuf();
		return Text.str();
	}

	// Keeps what the login tests share: Arranca brings up server and desktop with nobody logged
	// in, LoginAMano fills in and sends the form, and Conectado tells when the session is there.
	// The server works on a database file in the test's directory, which lets a test add lists to
	// it or search it directly. Hud is set by Arranca, so that call comes first in each test.
	class LoginEndToEnd : public FTerminalEndToEnd
	{
	protected:
		// Extra passes further options to the server, such as a minimum version.
		void Arranca(std::vector<std::string> Extra = {})
		{
			CreaDirectorio("login-e2e");
			std::string Error;
			ASSERT_TRUE(ArrancaServidor(Server, Extra, Error)) << Error;
			IniciaTerminal();
			Juego->UrlCondiciones = Url + TEXT("/Condiciones");
			// Set before the desktop loads, so that no login starts by itself and each test makes
			// its own.
			Juego->AutoLogin = false;
			CargaEscritorio();
			FUIDriver::AdvanceTime(2.f / 60.f);
			Hud = Juego->HUD.Get();
			ASSERT_NE(Hud, nullptr);
		}

		// True means only that the form was filled in and sent; the caller still has to wait for
		// the session. The chain stops at the first step that fails, so the button isn't clicked
		// on a half-filled form.
		bool LoginAMano(const FString& Nombre, const FString& Password)
		{
			Hud->ButLogin();
			if (!Hud->VentanaLogin.IsValid())
			{
				return false;
			}
			FUIDriver::AdvanceTime(1.f / 60.f);
			// The box may already hold a name, and the typed one has to stand alone.
			ShellUtilLimpia(TEXT("WidgetLogin/EditableNombre"));
			return FUIDriver::Type(TEXT("WidgetLogin/EditableNombre"), Nombre) &&
			       FUIDriver::Type(TEXT("WidgetLogin/EditablePass"), Password) && FUIDriver::Click(TEXT("WidgetLogin/ButLogin"));
		}

		// A missing box is passed over here; the typing that follows then reports it.
		static void ShellUtilLimpia(const FString& Ruta)
		{
			if (UEditableTextBase* Caja = FUIDriver::Find<UEditableTextBase>(Ruta))
			{
				Caja->SetText(FText());
			}
		}

		// The window must have closed too, so a session whose login window is still up does not
		// count.
		bool Conectado() const { return Juego->Logeado == 1 && !Hud->VentanaLogin.IsValid(); }

		// Hidden for a missing menu or widget: the tests expect Visible or Collapsed, so an absent
		// button fails either check.
		ESlateVisibility Vis(const TCHAR* Nombre) const
		{
			UWidget* W = Hud->MenuAbajo ? Hud->MenuAbajo->GetWidgetFromName(FName(Nombre)) : nullptr;
			return W ? W->GetVisibility() : ESlateVisibility::Hidden;
		}

		bool EnTexto(const std::string& Texto, const std::string& Buscado) const { return Texto.find(Buscado) != std::string::npos; }

		AHUDZendavo* Hud = nullptr;
	};
}

TEST_F(LoginEndToEnd, RegisterLogOutAndLogInAgainByHand)
{
	Arranca();
	const FString Nombre = TEXT("Nuevo Socio");
	const FString Clave = TEXT("Clave-de-Socio7");

	// Register from the login window of the bottom menu.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButLogin")));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/ButRegistro")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetLogin/EditableNombreRegistro"), Nombre));
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetLogin/EditablePassRegistro"), Clave));
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetLogin/EditablePassRegistro1"), Clave));
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetLogin/EditableEmail"), TEXT("socio@correo.prueba")));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/CheckAceptar")));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/ButRegistrar")));
	// The fresh window logs in at once.
	ASSERT_TRUE(Espera([this] { return Conectado(); })) << "no session after the registration";
	// Kept to check that later logins return the same user and to attach the lists to it.
	const int32 IdUsuario = Juego->Personaje.IdUser;
	EXPECT_GT(IdUsuario, 0);
	EXPECT_FALSE(Juego->IkUser.IsEmpty());
	EXPECT_EQ(Juego->NombreLogin, Nombre);
	EXPECT_TRUE(Juego->Favoritos.IsEmpty());
	EXPECT_EQ(Vis(TEXT("ButLogin")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Vis(TEXT("ButConectado")), ESlateVisibility::Visible);
	EXPECT_TRUE(Juego->Pass.IsEmpty()) << "kept without being asked to remember it";

	// The user's lists on the server: a favourite, a portfolio with a position, an alarm.
	{
		// Opened beside the running server, in a block of its own so that it closes before the
		// terminal goes on. One of each kind is added, which gives the counts of 1 expected after
		// login.
		DataServer::Database Db(Dir + "/servidor.db");
		DataServer::Store Datos(Db);
		Datos.AddFavourite(IdUsuario, "ES0SI0000005", "55");
		const int64_t Cartera = Datos.CreatePortfolio(IdUsuario, "Mi cartera", 0);
		Datos.AddPosition(IdUsuario, {0, Cartera, "ES0113900J37", "55", 100, 4.5, 9.95, 0, 0});
		Datos.AddAlarm(IdUsuario, {0, "ES0SI0000005", "55", 20000, 0, {0, 0, 0}}, 0);
	}

	// Log out: the login window comes back.
	Hud->CerrarSesion();
	EXPECT_EQ(Juego->Logeado, 0);
	EXPECT_TRUE(Juego->IkUser.IsEmpty());
	EXPECT_EQ(Vis(TEXT("ButLogin")), ESlateVisibility::Visible);
	ASSERT_TRUE(Hud->VentanaLogin.IsValid());
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Find(TEXT("WidgetLogin/ButLogin")) != nullptr);
	// Closes the window that the logout opened, so the login by hand starts from the menu's
	// action.
	Hud->VentanaLogin->ButCerrar();

	// Log in by hand, twice: each login replaces the lists.
	for (int32 Vez = 0; Vez < 2; ++Vez)
	{
		SCOPED_TRACE(Vez);
		// Without this the second round would find the first round's session and could pass before
		// its own login was answered.
		Juego->Logeado = 0;
		ASSERT_TRUE(LoginAMano(Nombre, Clave));
		ASSERT_TRUE(Espera([this] { return Conectado(); })) << "no session after logging in by hand";
		EXPECT_EQ(Juego->Personaje.IdUser, IdUsuario);
		EXPECT_EQ(Juego->Personaje.NombreUser, Nombre);
		// Were the lists added to instead of replaced, the second round would find 2 here.
		ASSERT_EQ(Juego->Favoritos.Num(), 1);
		EXPECT_EQ(Juego->Favoritos[0].ISIN, TEXT("ES0SI0000005"));
		EXPECT_GT(Juego->Favoritos[0].Ultimo, 0.f);
		EXPECT_EQ(Juego->Posiciones.Num(), 1);
		EXPECT_EQ(Juego->Alarmas.Num(), 1);
		EXPECT_EQ(Juego->Carteras.Num(), 1);
		EXPECT_EQ(Vis(TEXT("ButConectado")), ESlateVisibility::Visible);
		EXPECT_EQ(Vis(TEXT("ButLogin")), ESlateVisibility::Collapsed);
	}
	// The terminal ends before the files are searched, so the search covers what it leaves behind.
	// Juego is cleared because it belongs to the engine just ended.
	FEngineLoop::Get().Exit();
	FSlateApplication::Get().Reset();
	Juego = nullptr;

	// The server holds the user once, as a salted hash.
	{
		DataServer::Database Db(Dir + "/servidor.db");
		auto Lock = Db.Lock();
		// COUNT gives a row even when no user matches, so Step alone proves nothing; the count of
		// 1 does, and it also ties both lengths to that user.
		auto Filas = Db.Prepare("SELECT COUNT(*), length(pw_salt), length(pw_hash) FROM users WHERE name = ?");
		Filas.Bind(1, Nombre.ToUtf8());
		ASSERT_TRUE(Filas.Step());
		EXPECT_EQ(Filas.Int(0), 1);
		EXPECT_EQ(Filas.Int(1), 16);
		EXPECT_EQ(Filas.Int(2), 32);
		EXPECT_FALSE(EnTexto(Db.Dump(), Clave.ToUtf8()));
	}
	// Nowhere in the log, the server's record of requests, the save or the credential store.
	EXPECT_FALSE(EnElLog(Clave));
	EXPECT_FALSE(EnTexto(Http(Server.GetPort(), "GET", "/__stats"), Clave.ToUtf8()));
	int32 Archivos = 0;
	for (const auto& Entrada : std::filesystem::recursive_directory_iterator(Dir + "/saved"))
	{
		if (Entrada.is_regular_file())
		{
			++Archivos;
			EXPECT_FALSE(EnTexto(Contents(Entrada.path()), Clave.ToUtf8())) << Entrada.path();
			// The password without its last character, so a cut copy is found as well.
			EXPECT_FALSE(EnTexto(Contents(Entrada.path()), "Clave-de-Socio")) << Entrada.path();
		}
	}
	// An empty directory would pass the loop without checking anything.
	EXPECT_GT(Archivos, 0) << "nothing was saved";
}

TEST_F(LoginEndToEnd, WebSignInThroughTheBrowserForm)
{
	Arranca();
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButLogin")));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetLogin/ButFace")));
	ASSERT_EQ(Servicios.UrlLauncher->Launched.Num(), 1);
	const FString Pagina = Servicios.UrlLauncher->Launched[0];
	const FString Prefijo = Url + TEXT("/LogZendavo?&IdTick=");
	ASSERT_TRUE(Pagina.StartsWith(Prefijo)) << Pagina.ToUtf8();
	// The ticket is all that follows the prefix; it links the page in the browser to the terminal
	// that is waiting.
	const std::string Ticket = Pagina.RightChop(Prefijo.Len()).ToUtf8();

	// The browser shows the form, then posts it.
	const std::string Formulario = Http(Server.GetPort(), "GET", Pagina.RightChop(Url.Len()).ToUtf8());
	EXPECT_TRUE(EnTexto(Formulario, "value=\"" + Ticket + "\"")) << Formulario;
	// Polls keep answering "0" until then.
	FUIDriver::AdvanceTime(6.0, 0.1f);
	EXPECT_EQ(Juego->Logeado, 0);
	const std::string Hecho = Http(Server.GetPort(), "POST", "/LogZendavo", "IdTick=" + Ticket + "&Nombre=demo&Contra=" + Password);
	EXPECT_TRUE(EnTexto(Hecho, "Usuario conectado")) << Hecho;

	ASSERT_TRUE(Espera([this] { return Conectado(); })) << "the poll did not log in";
	EXPECT_EQ(Juego->Personaje.NombreUser, TEXT("demo"));
	EXPECT_TRUE(Juego->AutoLogin);
	// After a web login Pass holds the user's id and a key in request form, not a typed password:
	// id 7 would give "&ik=7&uk=" and the key.
	EXPECT_TRUE(Juego->Pass.StartsWith(TEXT("&ik=") + FString::FromInt(Juego->Personaje.IdUser) + TEXT("&uk=")));
	EXPECT_EQ(Juego->Favoritos.Num(), 5);
	// The ticket was handed out once; an unknown one is no different.
	EXPECT_EQ(Http(Server.GetPort(), "GET", "/Login?Estado=LogGooEspe&Uk=" + Ticket), "0");
	EXPECT_EQ(Http(Server.GetPort(), "GET", "/Login?Estado=LogGooEspe&Uk=11112222333344445555"), "0");
	// The session key and the ticket stay out of the server's record of requests.
	const std::string Estadisticas = Http(Server.GetPort(), "GET", "/__stats");
	EXPECT_FALSE(EnTexto(Estadisticas, Ticket));
	EXPECT_FALSE(EnTexto(Estadisticas, Juego->IkUser.ToUtf8()));
	EXPECT_FALSE(EnElLog(Juego->IkUser));
}

TEST_F(LoginEndToEnd, AnOldClientGetsTheForcedUpdate)
{
	// A minimum of 200 makes the server treat this terminal as out of date.
	Arranca({"--min-version", "200", "--update-url", "http://127.0.0.1/actualiza"});
	// The anonymous version check at start already says so.
	ASSERT_TRUE(Espera([this] { return Juego->AvisoActual.IsValid(); }));
	EXPECT_EQ(Juego->AvisoActual->Tipo, 5);
	EXPECT_EQ(Juego->AvisoActual->Titulo, TEXT("Version Antigua"));
	EXPECT_EQ(Juego->AvisoActual->Enlace, TEXT("http://127.0.0.1/actualiza"));
	// And the login is refused as too old, leaving the session empty.
	ASSERT_TRUE(LoginAMano(TEXT("demo"), FString(Password.c_str())));
	// Remembered to check that the refusal leaves this same window open, neither closed nor
	// replaced.
	UUserWidLogin* Ventana = Hud->VentanaLogin.Get();
	// Waits until the server has counted the login request. Logeado is 0 from the start, so
	// checking it sooner would pass without any refusal; the half second after it lets the reply
	// reach the terminal.
	ASSERT_TRUE(Espera([this] { return Http(Server.GetPort(), "GET", "/__stats").find("LogUnreal\":1") != std::string::npos; }));
	FUIDriver::AdvanceTime(0.5, 0.05f);
	EXPECT_EQ(Juego->Logeado, 0);
	EXPECT_TRUE(Juego->IkUser.IsEmpty());
	EXPECT_EQ(Hud->VentanaLogin.Get(), Ventana);
	EXPECT_EQ(Juego->AvisoActual->Tipo, 5);
}
