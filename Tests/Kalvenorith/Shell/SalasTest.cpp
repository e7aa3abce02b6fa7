/*
 * Checks how the terminal lists the rooms, joins them and leaves them, with a data server object
 * living in the test process. HTTP requests wait in the test transport until a test answers them,
 * from that server through Sirve or with a body written by hand, and the next frame delivers the
 * reply. Joining a room is different: it opens a real loopback connection, so those tests tick the
 * engine through Espera until the system has answered. Tests that need rooms call PideSalas first,
 * then click widgets by path and compare the game instance, the HUD and the current world.
 */
#include "DataServer/Service.h"
#include "ServidorEnProceso.h"
#include "Shell/UserWidServer.h"
#include "Shell/UserWidServerListaPeq.h"
#include "Shell/UserWidgetAviso.h"
#include "ShellTestSupport.h"
#include "Social/UserWidSiguiendo.h"

#include <chrono>
#include <thread>

namespace
{
	// The same level the base fixture loads, so a test that expects a return to it must also see
	// the world pointer change.
	const TCHAR* const Madrid = TEXT("/Game/Bolsas/BolsaMadrid/level/BolsaMadrid");

	// The rooms of the server's demo data, with their ports really listening on loopback.
	class FSalas : public FEscritorioPrueba
	{
	protected:
		void SetUp() override
		{
			// Has to come first: it starts the engine loop and creates Juego, Hud and Transporte,
			// which the lines below and the tests use.
			FEscritorioPrueba::SetUp();
			Servidor = ServidorEnProceso();
			std::string Error;
			ASSERT_TRUE(Servidor->StartRooms(Error)) << Error;
			// Where the engine goes after a failed connection; the failure tests expect this map.
			GEngine->SetGameDefaultMap(Madrid);
			// A failure without a driver leaves the address empty, so only one with a remote
			// address ends the wait in the closed port test.
			GEngine->OnNetworkFailure().AddLambda([this](UWorld*, UNetDriver* Driver, ENetworkFailure::Type, const FString&)
			    { DireccionFallida = Driver ? Driver->RemoteAddress : FString(); });
		}

		void TearDown() override
		{
			Servidor.reset();
			FEscritorioPrueba::TearDown();
		}

		// Answers a pending request for that path with the server's own reply.
		bool Sirve(const TCHAR* Parte)
		{
			// INDEX_NONE means the terminal has sent no such request, or it was answered already;
			// the caller asserts on the false.
			const int32 I = Transporte->FindPendingByUrlPart(Parte);
			if (I == INDEX_NONE)
			{
				return false;
			}
			ServirConServidor(*Servidor, *Transporte, I, Juego->UrlServidor);
			// The reply is only queued until a frame runs; without this one the caller would still
			// see the old state.
			FUIDriver::AdvanceTime(1.f / 60.f);
			return true;
		}

		void PideSalas()
		{
			Juego->EnviaPeticion(TEXT("/UsersFavoritosUnreal?Tipo=ServerLista"), 7);
			ASSERT_TRUE(Sirve(TEXT("Tipo=ServerLista")));
		}

		UScrollBox* Entradas() const { return FUIDriver::Find<UScrollBox>(TEXT("WidgetMenuArribaPC/ScrollBoxServers")); }

		int32 IndiceSala(const TCHAR* Nombre) const
		{
			// The position also serves as the entry's place in the scroll box, because entries are
			// built in list order; the tests put it in the "#%d" part of a click path.
			return Juego->Servidores.IndexOfByPredicate([Nombre](const FDatosServidor& S) { return S.Nombre == Nombre; });
		}

		// Ticks until Hecho holds, bounded in real time: a connect is answered by the system.
		template <typename FHecho>
		bool Espera(FHecho Hecho, double Segundos = 15.0)
		{
			// A steady clock keeps the limit right even if the system's time is changed during the
			// wait.
			const auto Hasta = std::chrono::steady_clock::now() + std::chrono::duration<double>(Segundos);
			// The condition is tested before the deadline, so one that already holds succeeds
			// without a tick.
			while (!Hecho())
			{
				if (std::chrono::steady_clock::now() >= Hasta)
				{
					return false;
				}
				// Engine time moves 20 ms a pass while the thread may sleep little more than 1 ms,
				// so it can run well ahead of the real time that bounds the wait.
				FEngineLoop::Get().Tick(0.02f);
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			return true;
		}

		std::unique_ptr<DataServer::Service> Servidor;
		FString DireccionFallida;
	};
}

TEST_F(FSalas, TheRoomListFillsTheHudEntriesAndARefreshKeepsTheirLimits)
{
	// Set before the list arrives, since the entries take their tint from it as they are filled.
	Juego->ServerID = 2;
	PideSalas();
	ASSERT_EQ(Juego->Servidores.Num(), 4);
	EXPECT_EQ(Hud->TiempoServidores, 0.f);
	UScrollBox* Caja = Entradas();
	ASSERT_NE(Caja, nullptr);
	ASSERT_EQ(Caja->GetChildrenCount(), 4);
	for (int32 I = 0; I < 4; ++I)
	{
		UUserWidServerListaPeq* Entrada = Cast<UUserWidServerListaPeq>(Caja->GetChildAt(I));
		ASSERT_NE(Entrada, nullptr);
		EXPECT_EQ(Entrada->Tipo, 0);
		EXPECT_EQ(Entrada->Indice, Juego->Servidores[I].Id);
		EXPECT_EQ(Juego->Servidores[I].Entrada.Get(), Entrada);
		EXPECT_EQ(Cast<UScrollBoxSlot>(Entrada->Slot)->GetPadding(), FMargin(0.f, 1.f, 0.f, 0.f));
		EXPECT_EQ(Cast<UTextBlock>(Entrada->GetWidgetFromName(TEXT("TexServer")))->GetText().ToString(), Juego->Servidores[I].Nombre);
		const FLinearColor Tinte =
		    Cast<UButton>(Entrada->GetWidgetFromName(TEXT("Button")))->GetStyle().Normal.TintColor.GetSpecifiedColor();
		// Compares two booleans, so it fails both when room 2 lacks the tint and when another room
		// has it.
		EXPECT_EQ(Tinte == FLinearColor(0.827f, 0.046f, 0.077f, 0.5f), Juego->Servidores[I].Id == 2) << I;
	}

	// The same count: users and names are taken, limits kept; the entries stay.
	UWidget* Primera = Caja->GetChildAt(0);
	// Kept to compare after the refresh, whose body claims a limit of 999 for each room.
	const int32 Limite = Juego->Servidores[0].MaxUsuarios;
	Hud->TiempoServidores = 30.f;
	Juego->EnviaPeticion(TEXT("/UsersFavoritosUnreal?Tipo=ServerLista"), 7);
	FString Cuerpo = TEXT("4[");
	for (const FDatosServidor& S : Juego->Servidores)
	{
		// Eight fields a room, each closed by "[": id, name, host, port, users, limit, ISIN and
		// market. The leading "4[" is the room count, equal to the current one, which selects the
		// refresh in place.
		Cuerpo += FString::Printf(
		    TEXT("%d[%s bis[%s[%d[%d[%d[%s[%s["), S.Id, *S.Nombre, *S.Host, S.Puerto, S.Usuarios + 1, 999, *S.ISIN, *S.Plaza);
	}
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=ServerLista"), 200, Cuerpo));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Juego->Servidores[0].MaxUsuarios, Limite);
	EXPECT_TRUE(Juego->Servidores[0].Nombre.EndsWith(TEXT(" bis")));
	// The same pointer proves the widget was reused; a rebuilt entry could show the same text and
	// still lose the pointer's hover or press.
	EXPECT_EQ(Caja->GetChildAt(0), Primera);
	EXPECT_EQ(Cast<UTextBlock>(Cast<UUserWidget>(Primera)->GetWidgetFromName(TEXT("TextUser")))->GetText().ToString(),
	    FString::FromInt(Juego->Servidores[0].Usuarios));
	EXPECT_EQ(Hud->TiempoServidores, 0.f);

	// Ten characters or fewer: the list stays, the entries are refreshed and the clock restarts.
	Hud->TiempoServidores = 30.f;
	Juego->EnviaPeticion(TEXT("/UsersFavoritosUnreal?Tipo=ServerLista"), 7);
	// Six characters. Read as a list it would announce one room and replace the four.
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=ServerLista"), 200, TEXT("1[9[x[")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Juego->Servidores.Num(), 4);
	EXPECT_EQ(Hud->TiempoServidores, 0.f);
	// An error status changes nothing and leaves the clock alone.
	Hud->TiempoServidores = 30.f;
	Juego->EnviaPeticion(TEXT("/UsersFavoritosUnreal?Tipo=ServerLista"), 7);
	// The body is as short as an ignored one, so the status alone decides here: with 200 the clock
	// would have gone back to 0, with 500 it stays at 30.
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=ServerLista"), 500, TEXT("0")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Hud->TiempoServidores, 30.f);

	// Another count rebuilds the list and every entry; a count the body does not hold reads what is there.
	Juego->EnviaPeticion(TEXT("/UsersFavoritosUnreal?Tipo=ServerLista"), 7);
	// The count differs from the four held, so the list is rebuilt, yet only one record follows.
	// Reading stops at the end of the body: one room, id 7, port 9, 1 user of 10.
	ASSERT_TRUE(
	    Transporte->RespondByUrlPart(TEXT("Tipo=ServerLista"), 200, TEXT("1000000[7[Sala Nueva[127.0.0.1[9[1[10[ES0113900J37[55[")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_EQ(Juego->Servidores.Num(), 1);
	EXPECT_EQ(Juego->Servidores[0].Id, 7);
	// A rebuilt room takes its limit from the body, unlike a refreshed one.
	EXPECT_EQ(Juego->Servidores[0].MaxUsuarios, 10);
	EXPECT_EQ(Caja->GetChildrenCount(), 1);
}

TEST_F(FSalas, ARoomEntryJoinsTheRoomBehindTheConnectingScreen)
{
	// Without a login the click would open the login window and no connection would start.
	Juego->Logeado = 1;
	PideSalas();
	const int32 I = IndiceSala(TEXT("Sala Santander"));
	ASSERT_NE(I, INDEX_NONE);
	// A copy, so the later comparisons do not depend on what happens to the list.
	const FDatosServidor Sala = Juego->Servidores[I];
	// Opening a level replaces the world, so a different pointer is the sign that the travel has
	// finished.
	UWorld* Antes = Juego->GetWorld();
	ASSERT_TRUE(FUIDriver::Click(FString::Printf(TEXT("WidgetMenuArribaPC/ScrollBoxServers/#%d/Button"), I)));
	EXPECT_EQ(Juego->Modo, 5);
	EXPECT_EQ(Juego->ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(Juego->PlazaDefecto, TEXT("55"));
	EXPECT_EQ(Juego->ServerID, Sala.Id);
	// The room's id is held in two places, and both must change together on joining and on
	// leaving.
	EXPECT_EQ(Juego->ZendavoVariables.ServerID, Sala.Id);
	EXPECT_EQ(Juego->ServerNombre, TEXT("Sala Santander"));
	ASSERT_TRUE(Juego->WidgetConectando.IsValid());
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Texto(TEXT("WidgetConectando/TextMensaje3")), TEXT("Conectando al servidor Sala Santander"));
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("rooms-connecting.png")));

	// The room's server takes the connection; the client's level opens again as the room's, with its name.
	ASSERT_TRUE(Espera([&] { return Juego->GetWorld() != Antes; }));
	EXPECT_EQ(Juego->GetWorld()->GetTravelOptions(), TEXT("Sala Santander"));
	EXPECT_FALSE(Juego->WidgetConectando.IsValid()) << "the screen went with the old level";
	// A failed connection also ends in a new world, the default one; the empty address tells the
	// two outcomes apart.
	EXPECT_TRUE(DireccionFallida.IsEmpty());
	EXPECT_EQ(Juego->Modo, 5);
	EXPECT_NE(Transporte->FindByUrlPart(TEXT("/ValoresPidoUnreal?Tipo=1&ISIN=ES0113900J37&Plaza=55")), INDEX_NONE);
}

TEST_F(FSalas, AFullRoomAClosedPortAndALoggedOutUser)
{
	Juego->Logeado = 1;
	// A value that neither a join (5 for Santander) nor a reset (0) would leave, so finding it
	// again shows the click changed nothing.
	Juego->Modo = 7;
	PideSalas();
	// The full room: the notice, and nothing else.
	ASSERT_TRUE(
	    FUIDriver::Click(FString::Printf(TEXT("WidgetMenuArribaPC/ScrollBoxServers/#%d/Button"), IndiceSala(TEXT("Sala Sabadell")))));
	ASSERT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(Juego->AvisoActual->Tipo, 1);
	EXPECT_EQ(Juego->AvisoActual->Titulo, TEXT("Servidor Completo"));
	EXPECT_EQ(Juego->AvisoActual->Mensaje,
	    TEXT("Se ha superado el limite de usuarios en el servidor. Pruebe mas tarde o entre en otro servidor."));
	EXPECT_EQ(Juego->Modo, 7);
	EXPECT_EQ(Juego->ServerID, -1);
	EXPECT_FALSE(FEngineLoop::Get().HasPendingTravel());
	// Taken away so the notice does not stand over the entry clicked next.
	Juego->AvisoActual->RemoveFromParent();

	// Logged out, an entry opens the login window instead.
	Juego->Logeado = 0;
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuArribaPC/ScrollBoxServers/#0/Button")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_NE(FUIDriver::Find(TEXT("WidgetLogin")), nullptr);
	EXPECT_FALSE(Juego->WidgetConectando.IsValid());
	EXPECT_FALSE(FEngineLoop::Get().HasPendingTravel());
	FUIDriver::Find(TEXT("WidgetLogin"))->RemoveFromParent();
	Juego->Logeado = 1;

	// The closed port: the failure text in the screen, no room remembered.
	const int32 I = IndiceSala(TEXT("Sala Cerrada"));
	const FDatosServidor Sala = Juego->Servidores[I];
	ASSERT_TRUE(FUIDriver::Click(FString::Printf(TEXT("WidgetMenuArribaPC/ScrollBoxServers/#%d/Button"), I)));
	// The id is stored at the click, before the connection's outcome is known; the failure puts it
	// back to -1 below.
	EXPECT_EQ(Juego->ZendavoVariables.ServerID, Sala.Id);
	EXPECT_EQ(Juego->Modo, 0) << "the room's value is the default index";
	ASSERT_TRUE(Espera([&] { return !DireccionFallida.IsEmpty(); }));
	EXPECT_EQ(DireccionFallida, FString::Printf(TEXT("127.0.0.1:%d"), Sala.Puerto));
	EXPECT_EQ(Juego->Modo, 0);
	EXPECT_EQ(Juego->ServerID, -1);
	EXPECT_EQ(Juego->ZendavoVariables.ServerID, -1);
	ASSERT_TRUE(Juego->WidgetConectando.IsValid());
	EXPECT_EQ(Texto(TEXT("WidgetConectando/TextMensaje3")), TEXT("No se pudo conectar al servidor"));
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("rooms-failed.png")));
	// The engine goes back to the default level.
	UWorld* Antes = Juego->GetWorld();
	ASSERT_TRUE(Espera([&] { return Juego->GetWorld() != Antes; }));
	EXPECT_EQ(Juego->GetWorld()->GetMapPackageName(), Madrid);
}

TEST_F(FSalas, TheRoomWindowListsTheRoomsAndPlayingAloneLeavesTheRoom)
{
	Juego->Logeado = 1;
	PideSalas();
	// Puts the user in the first room by its id alone; no connection is needed for the window to
	// mark it as in use.
	Juego->ServerID = Juego->Servidores[0].Id;
	Juego->ZendavoVariables.ServerID = Juego->ServerID;
	Hud->ButtonServidores();
	FUIDriver::AdvanceTime(2.f / 60.f);
	UScrollBox* Filas = FUIDriver::Find<UScrollBox>(TEXT("WidServer/ScrollMensajes"));
	ASSERT_NE(Filas, nullptr);
	ASSERT_EQ(Filas->GetChildrenCount(), 4);
	for (int32 I = 0; I < 4; ++I)
	{
		UUserWidSiguiendo* Fila = Cast<UUserWidSiguiendo>(Filas->GetChildAt(I));
		ASSERT_NE(Fila, nullptr);
		EXPECT_EQ(Fila->Id, Juego->Servidores[I].Id);
		EXPECT_EQ(Fila->ModoLista, 2);
		EXPECT_EQ(Cast<UTextBlock>(Fila->GetWidgetFromName(TEXT("UserName")))->GetText().ToString(), Juego->Servidores[I].Nombre);
		// True for the first row only: its button must be collapsed, and the other three must not
		// be.
		EXPECT_EQ(Fila->GetWidgetFromName(TEXT("ButBorrar"))->GetVisibility() == ESlateVisibility::Collapsed, I == 0)
		    << "the room in use offers no join";
	}
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("rooms-window.png")));
	// A row joins its room: the full one answers with its notice.
	ASSERT_TRUE(FUIDriver::Click(FString::Printf(TEXT("WidServer/ScrollMensajes/#%d/ButBorrar"), IndiceSala(TEXT("Sala Sabadell")))));
	ASSERT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(Juego->AvisoActual->Titulo, TEXT("Servidor Completo"));
	Juego->AvisoActual->RemoveFromParent();

	UWorld* Antes = Juego->GetWorld();
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidServer/ButSolo")));
	// The room is forgotten during the click itself; the level opens again in the frames that
	// follow.
	EXPECT_EQ(Juego->ServerID, -1);
	EXPECT_EQ(Juego->ZendavoVariables.ServerID, -1);
	EXPECT_TRUE(Juego->ServerNombre.IsEmpty());
	EXPECT_EQ(Juego->Modo, 0);
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_NE(Juego->GetWorld(), Antes);
	EXPECT_EQ(Juego->GetWorld()->GetMapPackageName(), Madrid);
	// A room's level carries the room's name here; playing alone carries the index instead.
	EXPECT_EQ(Juego->GetWorld()->GetTravelOptions(), TEXT("IBEX35"));
	EXPECT_EQ(FUIDriver::Find(TEXT("WidServer")), nullptr);
	// The exchange entered from the desktop shows its world, as one entered at the start does.
	FUIDriver::AdvanceTime(5.f / 60.f);
	// Read through Juego, because Hud still holds the pointer SetUp took from the level just
	// replaced.
	ASSERT_TRUE(Juego->HUD.IsValid());
	EXPECT_FALSE(Juego->HUD->Modo2D);
	EXPECT_FALSE(GEngine->GameViewport->bDisableWorldRendering) << "no black scene behind the 3D layout";
	// Its one switch leads back to the desktop; no second "2D" button beside it.
	EXPECT_EQ(Texto(TEXT("WidgetMenuAbajo/Text2d")), TEXT("2D"));
	UWidget* Muerto = FUIDriver::Find(TEXT("WidgetMenuAbajo/But2D"));
	ASSERT_NE(Muerto, nullptr);
	EXPECT_EQ(Muerto->GetVisibility(), ESlateVisibility::Collapsed);
}

TEST_F(FSalas, AFavouriteEntryOpensTheChartOnTheDesktopAndTheWorkMonitorsIn3D)
{
	FDatosGrafico Favorito;
	Favorito.ISIN = TEXT("ES0113900J37");
	Favorito.Plaza = TEXT("55");
	Favorito.NombreLargo = TEXT("Santander");
	Juego->Favoritos = {Favorito};
	UClass* Clase = LoadClass<UUserWidServerListaPeq>(nullptr, UUserWidServerListaPeq::Ruta);
	// Made directly and never added to the screen, so the test calls ButClick itself instead of
	// clicking by path.
	UUserWidServerListaPeq* Entrada = CreateWidget<UUserWidServerListaPeq>(Juego->GetWorld(), Clase);
	Entrada->PonFavorito(0, Favorito.ISIN, Favorito.Plaza);
	Hud->Modo2D = true;
	Entrada->ButClick();
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
	Hud->Modo2D = false;
	Entrada->ButClick();
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), 1) << "in 3D the value goes to the work monitors";
	// Only index 0 exists in Favoritos, although the ISIN and market given are still those of a
	// real favourite.
	Entrada->PonFavorito(3, Favorito.ISIN, Favorito.Plaza);
	Hud->Modo2D = true;
	Entrada->ButClick();
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), 1) << "an index beyond the favourites does nothing";
}

TEST_F(FSalas, ANetworkFailureWithoutAConnectingScreenOnlyResetsTheSceneAndGoesBack)
{
	Juego->Modo = 5;
	UWorld* Antes = Juego->GetWorld();
	// Called directly with no driver, so no socket is involved and a fixed number of frames is
	// enough to reach the default level.
	Juego->FalloRed(Antes, nullptr, ENetworkFailure::ConnectionLost, TEXT("lost"));
	EXPECT_EQ(Juego->Modo, 0);
	EXPECT_EQ(Juego->ServerID, -1);
	EXPECT_FALSE(Juego->WidgetConectando.IsValid());
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_NE(Juego->GetWorld(), Antes);
	EXPECT_EQ(Juego->GetWorld()->GetMapPackageName(), Madrid);
}

TEST_F(FSalas, TheRoomListArrivingLeavesTheTopBarsButtonsWhereThePointerRestsAtEveryScale)
{
	const FVector2D Vista = Hud->TamanoViewport;
	ASSERT_GT(Vista.X, 0.0);
	for (const float Escala : {1.0f, 1.25f, 1.5f})
	{
		SCOPED_TRACE(Escala);
		Hud->PonEscala(Escala);
		FUIDriver::AdvanceTime(2.f / 60.f);
		// Button centres before the list arrives, the positions every later check in this pass is
		// held to.
		TMap<FString, FVector2D> Antes;
		for (const TCHAR* Boton : {TEXT("ButConfi1"), TEXT("ButFullScreen"), TEXT("ButZendavo")})
		{
			FVector2D Centro;
			ASSERT_TRUE(FUIDriver::GetCenter(FString(TEXT("WidgetMenuArribaPC/")) + Boton, Centro)) << FString(Boton).ToUtf8();
			Antes.Add(Boton, Centro);
		}
		// The last button is wholly on the screen.
		const UWidget* Ultimo = FUIDriver::Find(TEXT("WidgetMenuArribaPC/ButZendavo"));
		const FGeometry& G = Ultimo->GetCachedGeometry();
		// Half a pixel of slack absorbs rounding at the fractional scales.
		EXPECT_LE(G.GetAbsolutePosition().X + G.GetAbsoluteSize().X, Vista.X + 0.5);

		FUIDriver::MouseMove(Antes[TEXT("ButConfi1")]);
		// Both the data and the widgets go, so the reply finds a different count and has to build
		// the entries anew, at each scale.
		Juego->Servidores.Empty();
		Entradas()->ClearChildren();
		PideSalas();
		ASSERT_GT(Entradas()->GetChildrenCount(), 0);
		FUIDriver::AdvanceTime(2.f / 60.f);
		for (const auto& [Boton, Centro] : Antes)
		{
			FVector2D Ahora;
			ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetMenuArribaPC/") + Boton, Ahora));
			// No tolerance here: the list's arrival must not shift a button at all.
			EXPECT_EQ(Ahora, Centro) << Boton.ToUtf8();
		}
		// The click meant for "Config" opens the settings, not a room.
		FUIDriver::MouseDown(Antes[TEXT("ButConfi1")]);
		FUIDriver::MouseUp(Antes[TEXT("ButConfi1")]);
		FUIDriver::AdvanceTime(2.f / 60.f);
		UUserWidget* Dialogo = FUIDriver::Find<UUserWidget>(TEXT("WidgetConfigurar"));
		ASSERT_NE(Dialogo, nullptr);
		// Closed so the next scale starts with the bar uncovered.
		Dialogo->RemoveFromParent();
		FUIDriver::AdvanceTime(1.f / 60.f);
	}
	Hud->PonEscala(1.0f);
}
