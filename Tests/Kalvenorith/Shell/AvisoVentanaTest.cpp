// A window frame's notice toggle against the data server's own handlers, in-process.
#include "ChartWindows/UserWidToogle.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "DataServer/Database.h"
#include "DataServer/Service.h"
#include "DataServer/Store.h"
#include "ServidorEnProceso.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidgetAviso.h"
#include "ShellTestSupport.h"

namespace
{
	// Joins the desktop fixture to a data server living in the same process. Requests of the
	// client wait in Transporte until Sirve or RecargaVentana passes them to Servidor, so a test
	// can look at the screen between the click and the answer. The toggles follow Juego->Alarmas
	// and not the server, which is why a test has to reload that list before it expects a toggle
	// to change.
	class FAvisoVentana : public FEscritorioPrueba
	{
	protected:
		void SetUp() override
		{
			FEscritorioPrueba::SetUp();
			Servidor = ServidorEnProceso();
			// A second account, so that the user page test has a real id that is not the logged
			// user's.
			OtraId = *Servidor->Users().CreateAccount("Otra", "otra@example.org", "otra-pass");
			// The login goes straight to the server and its body is fed to RespuestaLogin, without
			// passing through Transporte. Afterwards Juego->Personaje.IdUser is an id the server
			// knows, which the alarm lookups below rely on.
			const DataServer::Reply R =
			    Servidor->Handle(DataServer::Request::From("POST", "/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112"));
			ASSERT_EQ(R.Status, 200);
			ASSERT_TRUE(Juego->RespuestaLogin(FString(R.Body.c_str()), 0));
			ASSERT_EQ(Juego->Logeado, 1);
			// Keeps the highest alarm id present before the test does anything. AvisosDe counts
			// just the ids above it, which relies on new alarms getting higher ids: with 3 as the
			// highest here, the first notice created is counted from 4 on.
			for (const DataServer::AlarmRecord& A : Servidor->Data().Alarms(Juego->Personaje.IdUser))
			{
				UltimaSembrada = std::max(UltimaSembrada, A.Id);
			}
		}

		// The alarm list reloaded as the server keeps it (what the alarms window's reply brings), then
		// every toggle redrawn.
		void Recarga()
		{
			// The list is rebuilt whole. Without emptying it, an alarm deleted on the server would
			// stay here and keep its toggle on.
			Juego->Alarmas.Empty();
			for (const DataServer::AlarmRecord& A : Servidor->Data().Alarms(Juego->Personaje.IdUser))
			{
				FDatosAlarma& Alarma = Juego->Alarmas.AddDefaulted_GetRef();
				Alarma.IdAlarma = int32(A.Id);
				Alarma.Tipo = int32(A.Kind);
				Alarma.ISIN = FString(A.Text1.c_str());
				Alarma.Plaza = FString(A.Text2.c_str());
			}
			// Must follow the refill, since the toggles are redrawn from the list.
			Hud->RefrescaAvisos();
		}

		// Answers the alarm window's pending list request as the server does; false when none waits.
		bool RecargaVentana()
		{
			const int32 I = Transporte->FindPendingByUrlPart(TEXT("/CarterasUnreal?Tipo=1"));
			if (I == INDEX_NONE)
			{
				return false;
			}
			ServirConServidor(*Servidor, *Transporte, I, Juego->UrlServidor);
			FUIDriver::AdvanceTime(1.f / 60.f);
			return true;
		}

		// Answers the frame's pending notice requests as the server does; returns their paths.
		TArray<FString> Sirve()
		{
			TArray<FString> Rutas;
			for (const int32 I : Transporte->PendingIndices())
			{
				const FHttpTestRequest R = (*Transporte)[I];
				// Other requests are left pending. The list request of the alarms window is one of
				// them, and RecargaVentana answers it when the test wants it answered.
				if (!R.Url.Contains(TEXT("/CotizacionComprar?")))
				{
					continue;
				}
				// Everything travels in the address: the verb is POST and the content type is that
				// of a form, but the body stays empty.
				EXPECT_EQ(R.Verb, TEXT("POST"));
				EXPECT_TRUE(R.Body.IsEmpty());
				EXPECT_EQ(R.GetHeader(TEXT("Content-Type")), TEXT("application/x-www-form-urlencoded"));
				EXPECT_EQ(R.GetHeader(TEXT("User-Agent")), TEXT("X-UnrealEngine-Agent"));
				Rutas.Add(ServirConServidor(*Servidor, *Transporte, I, Juego->UrlServidor));
			}
			FUIDriver::AdvanceTime(1.f / 60.f);
			return Rutas;
		}

		// Null when the frame has no such widget or it is of another class.
		static UUserWidToogle* Interruptor(UUserWidgetVetana* V)
		{
			return Cast<UUserWidToogle>(V->GetWidgetFromName(TEXT("WidToogleAlarma")));
		}

		static FString Consejo(UUserWidgetVetana* V)
		{
			// A missing box gives a text that no expected tooltip equals, so the test fails with a
			// readable difference instead of a crash.
			UWidget* Caja = V->GetWidgetFromName(TEXT("VerticalBoxAlarma"));
			return Caja ? Caja->GetToolTipText().ToString() : FString(TEXT("<none>"));
		}

		// The closing part of a notice request's path, built from the current session of Juego at
		// the time of the call.
		FString Sesion() const { return TEXT("&Uk=") + Juego->IkUser + TEXT("&ik=") + FString::FromInt(Juego->Personaje.IdUser); }

		UUserWidgetVetana* Alarmas() const
		{
			for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
			{
				// This 5 is a window kind. Window kinds and alarm kinds are numbered apart: a
				// trades window is window kind 2 and creates alarms of kind 5, while the alarms
				// window is window kind 5.
				if (V && V->Tipo == 5)
				{
					return V.Get();
				}
			}
			return nullptr;
		}

		int32 AvisosDe(int64_t Tipo)
		{
			// Counts on the server's side, so a created notice shows up here before the client has
			// reloaded its list.
			int32 N = 0;
			for (const DataServer::AlarmRecord& A : Servidor->Data().Alarms(Juego->Personaje.IdUser))
			{
				// The demo's seeded alarms are not the toggles' doing.
				N += A.Kind == Tipo && A.Id > UltimaSembrada;
			}
			return N;
		}

		std::unique_ptr<DataServer::Service> Servidor;
		int64_t OtraId = 0;
		int64_t UltimaSembrada = 0;
	};

	// The value whose windows the tests open; its ISIN and Plaza come back in the expected request
	// paths.
	FDatosGrafico Santander()
	{
		FDatosGrafico V;
		V.ISIN = TEXT("ES0113900J37");
		V.Plaza = TEXT("55");
		V.Nombre = TEXT("SANTANDER");
		return V;
	}
}

TEST_F(FAvisoVentana, ATradesWindowCreatesItsNoticeShowsItAfterTheReloadAndDeletesIt)
{
	const FDatosGrafico Valor = Santander();
	Hud->AbrirTicks(nullptr, &Valor, -1, 0);
	UUserWidgetVetana* V = Hud->VentanasAbiertas.Last().Get();
	ASSERT_EQ(V->Tipo, 2);
	ASSERT_NE(Interruptor(V), nullptr);
	EXPECT_EQ(Vis(V, TEXT("VerticalBoxAlarma")), ESlateVisibility::Visible);
	EXPECT_EQ(Consejo(V), TEXT("Avisar nueva venta"));
	EXPECT_FALSE(Interruptor(V)->Encendido);
	// The later counts of 1 and 0 mean something only if the test starts with no notice of this
	// kind.
	ASSERT_EQ(AvisosDe(5), 0);

	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidToogleAlarma/Button")));
	EXPECT_FALSE(Interruptor(V)->Encendido) << "the click itself changes nothing on screen";
	const TArray<FString> Alta = Sirve();
	ASSERT_EQ(Alta.Num(), 1);
	// The whole path is compared, so the order of the parameters counts as well as their values.
	EXPECT_EQ(
	    Alta[0], TEXT("/CotizacionComprar?Estado=AlarNue&ConEmail=0&Email=No&Sonido=1&Prio=0&ISIN=ES0113900J37&Plaza=55&Precio=0&Tipo=5") +
	                 Sesion());
	EXPECT_EQ(AvisosDe(5), 1);
	// The "0" of the server opens the alarms window, which asks for its list.
	UUserWidgetVetana* Lista = Alarmas();
	ASSERT_NE(Lista, nullptr);
	EXPECT_FALSE(Interruptor(V)->Encendido) << "on only once the list is reloaded";
	// The window's own reload, answered by the server, fills the list and redraws the toggle.
	ASSERT_TRUE(RecargaVentana());
	EXPECT_TRUE(Interruptor(V)->Encendido);
	// The alarms window lists all alarms of the user, so its row count is compared with the
	// server's full list and not with AvisosDe, which leaves the seeded ones out.
	ASSERT_EQ(Lista->WindAlarmas->Filas.Num(), int32(Servidor->Data().Alarms(Juego->Personaje.IdUser).size()))
	    << "the demo's alarms and the new notice";
	EXPECT_EQ(Lista->WindAlarmas->Filas.Last().Alarma.Tipo, 5);

	// On an existing notice the click sends the delete form with its id, never a second create.
	const int32 Id = Juego->IdAlarma(5, Valor.ISIN);
	// IdAlarma gives -1 when no alarm matches, and the delete form below needs a real id.
	ASSERT_NE(Id, -1);
	V->ButAviso();
	const TArray<FString> Baja = Sirve();
	ASSERT_EQ(Baja.Num(), 1);
	EXPECT_EQ(Baja[0], TEXT("/CotizacionComprar?Tipo=Unreal&Estado=AlarBor&IdAlar=") + FString::FromInt(Id) + Sesion());
	EXPECT_EQ(AvisosDe(5), 0);
	EXPECT_NE(Transporte->FindPendingByUrlPart(TEXT("/CarterasUnreal?Tipo=1")), INDEX_NONE) << "the open alarms window reloads";
	// The window's own reload is left pending on purpose; Recarga brings the shortened list in by
	// another way, and the toggle goes off.
	Recarga();
	EXPECT_FALSE(Interruptor(V)->Encendido);

	// A refusal changes nothing; no response at all shows the server notice.
	const int32 Ventanas = Hud->VentanasAbiertas.Num();
	// The reloaded list has no notice of this kind any more, so the click is a create again. The
	// answer "1" is written by hand and the request does not reach the server.
	V->ButAviso();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Estado=AlarNue"), 200, TEXT("1")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), Ventanas);
	EXPECT_FALSE(Juego->AvisoActual.IsValid());
	// The refusal left the list as it was, so the same button sends one more create, this time to
	// be failed at the transport.
	V->ButAviso();
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("Estado=AlarNue")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(Juego->AvisoActual.IsValid());
	// The connection-failure notice shows its own fixed text.
	EXPECT_EQ(Juego->AvisoActual->Titulo, TEXT("Error en la conexion a Internet."));
}

TEST_F(FAvisoVentana, AReplyOfZeroOpensTheAlarmsWindowAndTheGeneralForumHasNoToggle)
{
	const FDatosGrafico Valor = Santander();
	Hud->AbrirNoticias(nullptr, &Valor, -1);
	UUserWidgetVetana* Noticias = Hud->VentanasAbiertas.Last().Get();
	ASSERT_EQ(Noticias->Tipo, 8);
	Noticias->CrearAvisos();
	EXPECT_EQ(Consejo(Noticias), TEXT("Avisar nueva noticia"));
	// Makes sure no alarms window is open yet, so the one found after the reply was opened by that
	// reply.
	ASSERT_EQ(Alarmas(), nullptr);
	Noticias->ButAviso();
	const TArray<FString> Alta = Sirve();
	ASSERT_EQ(Alta.Num(), 1);
	// A news window is window kind 8 and asks for alarm kind 10.
	EXPECT_TRUE(Alta[0].Contains(TEXT("&Tipo=10&")));
	EXPECT_NE(Alarmas(), nullptr) << "opened although it was closed";
	Recarga();
	EXPECT_TRUE(Interruptor(Noticias)->Encendido);

	// The value's forum is kind 4; the general forum hides the box and looks nothing up.
	Hud->AbrirForo(nullptr, &Valor, -1);
	UUserWidgetVetana* Foro = Hud->VentanasAbiertas.Last().Get();
	ASSERT_EQ(Foro->Tipo, 0);
	EXPECT_EQ(Vis(Foro, TEXT("VerticalBoxAlarma")), ESlateVisibility::Visible);
	Foro->ButAviso();
	// One request is both answered and counted here; the forum window, window kind 0, must have
	// created an alarm of kind 4.
	ASSERT_EQ(Sirve().Num(), 1);
	EXPECT_EQ(AvisosDe(4), 1);
	Hud->AbrirForo(nullptr, nullptr, -1);
	UUserWidgetVetana* General = Hud->VentanasAbiertas.Last().Get();
	ASSERT_EQ(General->Tipo, 0);
	// ForoValor 0 tells the general forum from a value's forum, since both are window kind 0.
	ASSERT_EQ(General->WindChat->ForoValor, 0);
	EXPECT_EQ(Vis(General, TEXT("VerticalBoxAlarma")), ESlateVisibility::Collapsed);
	// The box starts out collapsed, and the redraw turns it to hidden. Both states are checked
	// because only the second one takes up room in the layout.
	Recarga();
	EXPECT_EQ(Vis(General, TEXT("VerticalBoxAlarma")), ESlateVisibility::Hidden) << "hidden, keeping its space";
	EXPECT_FALSE(Interruptor(General)->Encendido);
	General->ButAviso();
	EXPECT_TRUE(Sirve().IsEmpty());
}

TEST_F(FAvisoVentana, UserPagesChooseTheirKindByTheNameWithoutCase)
{
	// Fixes the user's own name in lower case, so that "DEMO" below differs from it in nothing but
	// case.
	Juego->Personaje.NombreUser = TEXT("demo");
	const int32 Propio = Juego->Personaje.IdUser;
	struct FCaso
	{
		const TCHAR* Nombre;
		int64_t Id;
		int32 Tipo;
		const TCHAR* Consejo;
	};
	// The page whose name equals the user's own gets kind 7, for private messages; another name
	// gets kind 8, for forum messages. Each kind has its own tooltip.
	const FCaso Casos[] = {
	    {TEXT("DEMO"), Propio, 7, TEXT("Avisar nuevo privado")}, {TEXT("Otra"), OtraId, 8, TEXT("Avisar nuevo mensaje en foro")}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Tipo);
		Hud->AbrirUsuario(-1, C.Nombre, int32(C.Id), 0);
		UUserWidgetVetana* V = Hud->VentanasAbiertas.Last().Get();
		ASSERT_EQ(V->Tipo, 6);
		V->CrearAvisos();
		EXPECT_EQ(Consejo(V), C.Consejo);
		V->ButAviso();
		const TArray<FString> Alta = Sirve();
		ASSERT_EQ(Alta.Num(), 1);
		// For a user page the ISIN field carries the user's id and Plaza carries the name.
		EXPECT_TRUE(Alta[0].Contains(FString::Printf(TEXT("&ISIN=%lld&Plaza=%s&Precio=0&Tipo=%d&"), (long long)C.Id, C.Nombre, C.Tipo)))
		    << Alta[0].ToUtf8();
		EXPECT_EQ(AvisosDe(C.Tipo), 1);
		Recarga();
		EXPECT_TRUE(Interruptor(V)->Encendido);
	}
	// The page's name is encoded: it cannot add parameters of its own.
	Hud->AbrirUsuario(-1, TEXT("x&Tipo=7"), 999, 0);
	UUserWidgetVetana* Rara = Hud->VentanasAbiertas.Last().Get();
	Rara->ButAviso();
	// The address is read from the transport before any answer, because here the encoding itself
	// is under test.
	const int32 I = Transporte->FindPendingByUrlPart(TEXT("Estado=AlarNue"));
	ASSERT_NE(I, INDEX_NONE);
	// The "&" and "=" of the name turn into %26 and %3D, so "x&Tipo=7" stays inside Plaza and the
	// request's own Tipo is 8, the kind for a name that is not the user's.
	EXPECT_TRUE((*Transporte)[I].Url.Contains(TEXT("&Plaza=x%26Tipo%3D7&Precio=0&Tipo=8&"))) << (*Transporte)[I].Url.ToUtf8();
}
