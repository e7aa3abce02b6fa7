/*
 * Drives the Zendavo desktop shell from a headless start through to its visible effects: menu
 * bindings, layouts, scaling, session, level travel, window placement and painted pixels. The
 * tests work on a running HUD and game instance, changing their fields directly, calling the HUD's
 * methods and then reading back widget visibility and saved variables. Level travel is queued
 * first and carried out when time advances, so tests either step the frames or look at the pending
 * request. The window tests set their saved position in the fixture's preparation step, because
 * what they check is the result of startup itself.
 */
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/Pawn.h"
#include "Shell/OpenUrlIOS.h"
#include "Shell/TriggerZendavo.h"
#include "Shell/ZendavoControler.h"
#include "ShellTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace
{
	using FHud = FEscritorioPrueba;

	// True only when the button exists, shows the hand cursor and has this exact object and
	// function bound to its click. A null menu, a missing name or a widget that is not a button
	// all give false, so a failing row can mean any of these; the caller prints the button's name
	// to tell rows apart.
	bool Enlazado(UUserWidget* Menu, const TCHAR* Boton, UObject* Destino, const TCHAR* Funcion)
	{
		UButton* B = Menu ? Cast<UButton>(Menu->GetWidgetFromName(FName(Boton))) : nullptr;
		return B && B->GetCursor() == EMouseCursor::Hand && B->OnClicked.Contains(Destino, FName(Funcion));
	}
}

TEST_F(FHud, StartsWithBothMenusBuiltBoundAndOnScreen)
{
	// Assertions rather than expectations, because the lines below dereference both menus.
	ASSERT_NE(Hud->MenuArriba, nullptr);
	ASSERT_NE(Hud->MenuAbajo, nullptr);
	EXPECT_TRUE(Hud->MenuArriba->IsInViewport());
	EXPECT_TRUE(Hud->MenuAbajo->IsInViewport());
	EXPECT_EQ(Hud->BotonesEnlazados, 1);
	EXPECT_TRUE(GEngine->GameViewport->bDisableWorldRendering);
	EXPECT_EQ(FEngineLoop::Get().GetLastLevelReport().GameModeClass, TEXT("AGameZendavo"));
	struct FCaso
	{
		bool Arriba;
		const TCHAR* Boton;
		const TCHAR* Funcion;
	};
	// The first field picks the menu, true for the upper one. Handler names do not follow from
	// button names: ButFavorito1 and ButtonFavoritos share ButFavoritos, and ButConectado goes to
	// ButUser. ButConfi1 exists in both menus and is checked in each.
	const FCaso Casos[] = {{false, TEXT("ButMercado"), TEXT("ButMercados")}, {false, TEXT("ButFavorito1"), TEXT("ButFavoritos")},
	    {true, TEXT("ButtonFavoritos"), TEXT("ButFavoritos")}, {true, TEXT("ButMostrarTick"), TEXT("ButOcultarTicker")},
	    {false, TEXT("ButConectado"), TEXT("ButUser")}, {true, TEXT("ButConfi1"), TEXT("ButConfi")},
	    {false, TEXT("ButConfi1"), TEXT("ButConfi")}, {false, TEXT("ButMinAll"), TEXT("ButMinAll")},
	    {false, TEXT("ButMalla"), TEXT("ButMalla")}, {true, TEXT("ButCamaraSeguridad"), TEXT("ButCamaraSeguridad")},
	    {false, TEXT("ButBuscarUsuario1"), TEXT("ButBuscarUsuario")}};
	for (const FCaso& C : Casos)
	{
		EXPECT_TRUE(Enlazado(C.Arriba ? Hud->MenuArriba.Get() : Hud->MenuAbajo.Get(), C.Boton, Hud, C.Funcion))
		    << FString(C.Boton).ToUtf8();
	}
	for (const TCHAR* Ruta : {TEXT("WidgetMenuArribaPC/VerticalBoxContenido"), TEXT("WidgetMenuArribaPC/BorderTicker"),
	         TEXT("WidgetMenuAbajo/ScrollBoxVenMin"), TEXT("WidgetMenuAbajo/TextUserAviso"), TEXT("WidgetMenuAbajo/BorderAlarAviso")})
	{
		EXPECT_NE(FUIDriver::Find(Ruta), nullptr) << FString(Ruta).ToUtf8();
	}
	// Not logged in: the login button is offered, the user box is not.
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("ButLogin")), ESlateVisibility::Visible);
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("ButConectado")), ESlateVisibility::Collapsed);
	// Startup must leave these at exactly one, so a second pass through the same work would fail
	// here as well as a skipped one.
	EXPECT_EQ(Juego->Actualizar, 1);
	EXPECT_EQ(Juego->VentanaColocada, 1);
}

TEST_F(FHud, LayoutsSwitchTheirChildren)
{
	// Started on the 2D desktop (Modo 7).
	EXPECT_TRUE(Hud->Modo2D);
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("VerticalBoxArriba")), ESlateVisibility::Visible);
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("BorderFondo")), ESlateVisibility::Visible);
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("VerticalBoxCamaras")), ESlateVisibility::Collapsed);
	// Hidden and Collapsed are not interchangeable in these checks: a hidden widget still takes up
	// its space in the layout, a collapsed one does not.
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("ButUser3d")), ESlateVisibility::Hidden);
	EXPECT_EQ(Juego->ZendavoVariables.Entrada, 1);

	// On the desktop the 3D layout is not available: nothing changes.
	Hud->MontaMundo3D();
	EXPECT_TRUE(Hud->Modo2D);
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("BorderFondo")), ESlateVisibility::Visible);

	// Leaving mode 7 is what lets the same call take effect. Entrada then follows the layout, 1 on
	// the 2D desktop and 0 in 3D.
	Juego->Modo = 0;
	Hud->MontaMundo3D();
	EXPECT_FALSE(Hud->Modo2D);
	EXPECT_EQ(Juego->ZendavoVariables.Entrada, 0);
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("VerticalBoxArriba")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("BorderFondo")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("VerticalBoxCamaras")), ESlateVisibility::Visible);
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("ButUser3d")), ESlateVisibility::Visible);
	// Switching to 3D does not reveal everything at once: the save button stays hidden while the
	// user button beside it appears.
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("ButSave3d")), ESlateVisibility::Hidden);
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("HorizontalBox3d")), ESlateVisibility::Visible);

	// The mode is still 0 here, so the return to the desktop layout does not depend on the mode
	// the way the 3D layout does.
	Hud->MontaEscritorio(false);
	EXPECT_TRUE(Hud->Modo2D);
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("VerticalBoxArriba")), ESlateVisibility::Visible);
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("HorizontalBoxMobile")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("SubirCamara")), ESlateVisibility::Hidden);

	// Hiding the menus and showing them again restores them.
	Hud->AplicaMenus();
	// One method both hides and restores; MenusOcultos records which state holds, so calls have to
	// be paired to end where they began.
	EXPECT_EQ(Juego->MenusOcultos, 1);
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("BorderMenu")), ESlateVisibility::Collapsed);
	Hud->AplicaMenus();
	EXPECT_EQ(Juego->MenusOcultos, 0);
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("BorderVetanaSelec")), ESlateVisibility::Visible);
}

TEST_F(FHud, CompactMenuSwitchesOnlyWhenCrossing800Units)
{
	// One step of the sequence: viewport width in pixels, interface scale, and the compact flag
	// expected afterwards.
	struct FPaso
	{
		double Ancho;
		float Escala;
		int32 Compacto;
	};
	// 1400 px at 2.0 is 700 units; at 1.5 it is 933.
	const FPaso Pasos[] = {{1400, 2.0f, 1}, {1400, 1.5f, 0}, {1600, 2.0f, 1}, {1602, 2.0f, 0}, {800, 1.0f, 1}, {801, 1.0f, 0}};
	// The width that counts is pixels divided by scale, and exactly 800 is still compact: 1600 /
	// 2.0 = 800 gives 1, while 1602 / 2.0 = 801 gives 0. The expected flag alternates from row to
	// row, so every step after the first is a crossing and reordering the rows would lose that.
	for (const FPaso& P : Pasos)
	{
		SCOPED_TRACE(P.Ancho / P.Escala);
		Hud->TamanoViewport = FVector2D(P.Ancho, 720);
		Juego->EscalaActual = P.Escala;
		Hud->AplicaEscala();
		EXPECT_EQ(Hud->MenuCompacto, P.Compacto);
		const ESlateVisibility Esperada = P.Compacto ? ESlateVisibility::Collapsed : ESlateVisibility::Visible;
		EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("ButConfi")), Esperada);
		EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("TextBlockConen")), Esperada);
		if (P.Compacto == 0)
		{
			EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("HorizontalBoxArriba")), ESlateVisibility::Visible);
			EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("VerticalBoxUser")), ESlateVisibility::Visible);
		}
	}
	// Without a crossing nothing is touched.
	Hud->MenuAbajo->GetWidgetFromName(TEXT("ButAyuda"))->SetVisibility(ESlateVisibility::Collapsed);
	// The last step left the menu wide at 801 units and scale 1.0. A width of 1000 is wide too, so
	// the button collapsed by hand must stay collapsed.
	Hud->TamanoViewport = FVector2D(1000, 720);
	Hud->AplicaEscala();
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("ButAyuda")), ESlateVisibility::Collapsed);
}

TEST_F(FHud, ScaleFollowsTheSettingAndIsSaved)
{
	for (float Escala : {1.25f, 2.0f, 1.0f})
	{
		// Taken before the call so that the check is for exactly one save per change, whatever was
		// saved earlier.
		const int32 Antes = Juego->Guardados;
		Hud->PonEscala(Escala);
		EXPECT_FLOAT_EQ(GetDefault<UUserInterfaceSettings>()->ApplicationScale, Escala);
		EXPECT_FLOAT_EQ(Juego->EscalaActual, Escala);
		EXPECT_FLOAT_EQ(Juego->ZendavoVariables.EscalaDPI, Escala);
		EXPECT_EQ(Juego->Guardados, Antes + 1);
	}
	// Stored scales of zero, below one or negative are replaced by 1.0 when the login is applied,
	// both in the saved variables and in the scale in use.
	for (float Guardada : {0.0f, 0.5f, -3.0f})
	{
		Juego->ZendavoVariables.EscalaDPI = Guardada;
		Hud->AplicaLogin();
		EXPECT_FLOAT_EQ(Juego->ZendavoVariables.EscalaDPI, 1.0f);
		EXPECT_FLOAT_EQ(Juego->EscalaActual, 1.0f);
	}
}

TEST_F(FHud, MobileInsetsAndBoxPlacement)
{
	Hud->TamanoViewport = FVector2D(1000, 2300);
	Juego->EscalaActual = 1.0f;
	Hud->LeeMargenesMovil();
	EXPECT_EQ(Hud->MargenArriba, 81);
	EXPECT_EQ(Hud->MargenAbajo, 144);
	EXPECT_EQ(Hud->AltoReferencia, 2300);
	EXPECT_EQ(Hud->ModoMargenes, 1);
	EXPECT_EQ(Hud->MargenSuperiorMovil(), 82);
	EXPECT_EQ(Hud->MargenInferiorMovil(), 153);
	// The margins are divided by the scale and come out whole: 82 / 2 = 41, and 153 / 2 = 76.5
	// becomes 76. The insets are not read again in between, so the scale is applied when the
	// margin is asked for.
	Juego->EscalaActual = 2.0f;
	EXPECT_EQ(Hud->MargenSuperiorMovil(), 41);
	EXPECT_EQ(Hud->MargenInferiorMovil(), 76);
}

TEST_F(FHud, LogOutResetsTheSession)
{
	struct FCaso
	{
		bool Recordar;
		int32 Sala;
	};
	// Password not remembered, password remembered, and logged in to a room; a Sala of -1 means no
	// room. The room case has to come last, because it leaves a travel pending and the other two
	// expect none.
	for (const FCaso& C : {FCaso{false, -1}, FCaso{true, -1}, FCaso{false, 7}})
	{
		SCOPED_TRACE(C.Recordar);
		Juego->Personaje.NombreUser = TEXT("ana");
		Juego->Personaje.IdUser = 42;
		Juego->IkUser = TEXT("clave-de-sesion");
		Juego->Pass = TEXT("secreta");
		Juego->AutoLogin = C.Recordar;
		Juego->Logeado = 1;
		Juego->SesionLista = true;
		Juego->ServerID = C.Sala;
		Juego->ServerNombre = C.Sala >= 0 ? TEXT("Sala") : TEXT("");
		Juego->FotoUsuario = {1, 2, 3};
		// Stored anew on each pass, since a logout without remembering removes it.
		ASSERT_TRUE(FCredentialStore::StorePassword(TEXT("ana"), TEXT("secreta"), Juego->UrlServidor));
		Hud->CerrarSesion();
		EXPECT_TRUE(Juego->IkUser.IsEmpty());
		EXPECT_FALSE(Juego->AutoLogin);
		EXPECT_EQ(Juego->Logeado, 0);
		EXPECT_EQ(Juego->Personaje.IdUser, 0);
		EXPECT_FALSE(Juego->SesionLista);
		EXPECT_TRUE(Juego->FotoUsuario.IsEmpty());
		FString Guardada;
		// AutoLogin is cleared in every case, yet its value before the logout decides whether the
		// stored password and the one in memory survive. The session key is dropped either way.
		EXPECT_EQ(FCredentialStore::LoadPassword(TEXT("ana"), Guardada, Juego->UrlServidor), C.Recordar);
		EXPECT_EQ(Juego->Pass.IsEmpty(), !C.Recordar);
		EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("ButLogin")), ESlateVisibility::Visible);
		EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("ButConectado")), ESlateVisibility::Collapsed);
		EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("ButUser3d")), ESlateVisibility::Hidden);
		EXPECT_EQ(FEngineLoop::Get().HasPendingTravel(), C.Sala >= 0);
		if (C.Sala >= 0)
		{
			EXPECT_EQ(Juego->ServerID, -1);
			EXPECT_TRUE(Juego->ServerNombre.IsEmpty());
			EXPECT_EQ(Juego->Modo, 0);
		}
	}
}

TEST_F(FHud, MadridJumpSetsTheValueAndReachesTheHomeLevel)
{
	Hud->AbrirBolsaMadrid(TEXT("ES0113900J37"), TEXT("55"));
	EXPECT_EQ(Juego->Modo, 5);
	EXPECT_EQ(Juego->ISIN, TEXT("ES0113900J37"));
	// The game instance lets go of the old HUD as soon as the jump is requested. From here on the
	// test goes through Juego->HUD, which is valid again once the new level is up, and no longer
	// through the fixture's own pointer.
	EXPECT_FALSE(Juego->HUD.IsValid());
	EXPECT_TRUE(FEngineLoop::Get().HasPendingTravel());
	FUIDriver::AdvanceTime(3.f / 60.f);
	EXPECT_EQ(FEngineLoop::Get().GetLastLevelReport().ShortName, TEXT("BolsaMadrid"));
	ASSERT_TRUE(Juego->HUD.IsValid());
	// The new level's HUD builds the 3D layout for a value.
	EXPECT_FALSE(Juego->HUD->Modo2D);
}

TEST_F(FHud, TriggerReactsOnlyToThePlayersPawn)
{
	UWorld* Mundo = FEngineLoop::Get().GetWorld();
	APawn* Jugador = UGameplayStatics::GetPlayerPawn(Mundo, 0);
	ASSERT_NE(Jugador, nullptr);
	AActor* Objeto = Mundo->SpawnActor<AActor>();
	struct FCaso
	{
		const TCHAR* Tipo;
		bool DelJugador;
		int32 Modo;
		const TCHAR* ISIN;
	};
	// Types match without regard to case, as "sabadell" and "EVENTO" show. An empty or unknown
	// type changes nothing, and the last row has a valid type but is touched by an actor other
	// than the player's pawn, so it must change nothing either.
	const FCaso Casos[] = {{TEXT("sabadell"), true, 5, TEXT("ES0113860A34")}, {TEXT("Santander"), true, 5, TEXT("ES0113900J37")},
	    {TEXT("EVENTO"), true, 2, TEXT("ES0113860A34")}, {TEXT(""), true, 7, TEXT("-")}, {TEXT("Otra"), true, 7, TEXT("-")},
	    {TEXT("Sabadell"), false, 7, TEXT("-")}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Tipo).ToUtf8());
		// A travel left over from the previous row would make the rows that expect none fail, so
		// the request, the mode and the value are all reset first.
		FEngineLoop::Get().CancelPendingTravel();
		Juego->Modo = 7;
		Juego->ISIN = TEXT("-");
		ATriggerZendavo* Caja = Mundo->SpawnActor<ATriggerZendavo>();
		Caja->Tipo = C.Tipo;
		// Going through the delegate also proves that the trigger bound its handler when it was
		// spawned. The direct call after it passes the box itself as the other actor, which must
		// not alter the outcome.
		Caja->OnActorBeginOverlap.Broadcast(Caja, C.DelJugador ? static_cast<AActor*>(Jugador) : Objeto);
		Caja->OnOverlapBegin(Caja, Caja);
		EXPECT_EQ(Juego->Modo, C.Modo);
		EXPECT_EQ(Juego->ISIN, C.ISIN);
		EXPECT_EQ(FEngineLoop::Get().HasPendingTravel(), C.Modo != 7);
	}
	FEngineLoop::Get().CancelPendingTravel();
}

TEST_F(FHud, ControllerAndUrlOpener)
{
	AZendavoControler* Jugador = Cast<AZendavoControler>(UGameplayStatics::GetPlayerController(FEngineLoop::Get().GetWorld(), 0));
	ASSERT_NE(Jugador, nullptr);
	// The 2D desktop the level starts on keeps clicks, touches and mouse-overs away from the scene.
	EXPECT_TRUE(Jugador->bShowMouseCursor);
	EXPECT_FALSE(Jugador->bEnableClickEvents || Jugador->bEnableTouchEvents || Jugador->bEnableMouseOverEvents);
	// A controller as the class makes it.
	const AZendavoControler* Control = GetDefault<AZendavoControler>();
	ASSERT_NE(Control, nullptr);
	EXPECT_TRUE(Control->bShowMouseCursor);
	EXPECT_TRUE(Control->bEnableClickEvents);
	EXPECT_TRUE(Control->bEnableMouseOverEvents);
	EXPECT_EQ(Control->DefaultMouseCursor, EMouseCursor::Crosshairs);
	EXPECT_EQ(Jugador->NombreUser, AZendavoControler::NombrePorDefecto);

	const TCHAR* Abiertas[] = {TEXT("https://zendavo.prueba/ayuda?x=1"), TEXT("HTTP://zendavo.prueba/")};
	const TCHAR* Rechazadas[] = {TEXT(""), TEXT("file:///etc/passwd"), TEXT("javascript:alert(1)"), TEXT("zendavo://abre")};
	for (const TCHAR* U : Abiertas)
	{
		UOpenUrlIOS::LaunchURLForIos(U);
	}
	for (const TCHAR* U : Rechazadas)
	{
		UOpenUrlIOS::LaunchURLForIos(U);
	}
	// Six addresses go in and two come out: only http and https pass, in upper or lower case. The
	// count is asserted first because the next line indexes the list.
	ASSERT_EQ(Servicios.UrlLauncher->Launched.Num(), 2);
	EXPECT_EQ(Servicios.UrlLauncher->Launched[0], Abiertas[0]);
}

TEST_F(FHud, HeadlessScreenshotShowsTheMenusPainted)
{
	// Lets two frames at 60 per second go by so that the menus are laid out and painted before the
	// capture.
	FUIDriver::AdvanceTime(2.f / 60.f);
	const FString Png = FString(Carpeta.c_str()) + TEXT("/escritorio.png");
	ASSERT_TRUE(FUIDriver::Screenshot(Png));
	EXPECT_TRUE(std::filesystem::exists(Png.ToUtf8()));
	// Kept for a look when asked for.
	if (const char* Copia = std::getenv("KALV_SHELL_SHOT"))
	{
		FUIDriver::Screenshot(FString(Copia));
	}
	FVector2D Control, Abajo, Fondo;
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetMenuArribaPC/BorderBarra"), Control));
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetMenuAbajo/BorderAbajo"), Abajo));
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetMenuArribaPC/BorderFondo"), Fondo));
	const FIntPoint Tamano = FSlateApplication::Get().GetViewportSize();
	// The right end of the top bar holds no button: the bar's own colour.
	EXPECT_EQ(FUIDriver::GetPixel(Tamano.X - 4, int32(Control.Y)), FColor(0x16, 0x32, 0x4F));
	EXPECT_EQ(FUIDriver::GetPixel(int32(Abajo.X), int32(Abajo.Y)), FColor(0x0F, 0x22, 0x36));
	EXPECT_EQ(FUIDriver::GetPixel(int32(Fondo.X), int32(Fondo.Y)), FColor(0xD9, 0xDE, 0xE4));
}

namespace
{
	struct FPosicionGuardada
	{
		const char* Nombre;
		FVector2D Guardada;
		FIntPoint Aplicada; // on a 1920 x 1080 screen, for the headless window of 1280 x 720
		bool bMaximizada;
	};
	// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
	// the struct; failures then show the case's name instead of raw bytes.
	void PrintTo(const FPosicionGuardada& Caso, std::ostream* Salida) { *Salida << Caso.Nombre; }

	class FVentanaGuardada : public FEscritorioPrueba, public testing::WithParamInterface<FPosicionGuardada>
	{
	protected:
		void Prepara(UZendavoGameInstance& J) override
		{
			// The base runs first so that its own preparation cannot overwrite the position under
			// test.
			FEscritorioPrueba::Prepara(J);
			J.ZendavoVariables.VentanaPosi = GetParam().Guardada;
		}
	};
}

TEST_P(FVentanaGuardada, ThePositionIsBroughtOntoTheScreenWhenApplied)
{
	const FPosicionGuardada& Caso = GetParam();
	const TSharedPtr<FGenericWindow> Ventana = FPlatformServices::Get().GetWindow();
	ASSERT_TRUE(Ventana);
	// The expected positions hold only for this size: on a 1920 x 1080 screen the furthest corner
	// is 1920 - 1280 = 640 and 1080 - 720 = 360.
	ASSERT_EQ(Ventana->GetSize(), FIntPoint(1280, 720));
	EXPECT_EQ(Ventana->IsMaximized(), Caso.bMaximizada);
	int32 X = 0, Y = 0, W = 0, H = 0;
	ASSERT_TRUE(Ventana->GetRestoredDimensions(X, Y, W, H));
	EXPECT_EQ(FIntPoint(X, Y), Caso.Aplicada);
	// What is saved next is what was applied, not the value out of range.
	EXPECT_EQ(Juego->ZendavoVariables.VentanaPosi, FVector2D(Caso.Aplicada));
}

// Each coordinate is limited on its own, so (-3000, 5000) becomes (0, 360). Values such as 1e12 do
// not fit an int32 and must be limited before they are converted. NaN and infinity both become 0,
// so an infinite Y does not end at 360. A saved Y of -1 goes with a maximised window and a
// restored Y of 30, while -5 is merely out of range.
INSTANTIATE_TEST_SUITE_P(FHud, FVentanaGuardada,
    testing::Values(FPosicionGuardada{"inside", FVector2D(100.0, 200.0), FIntPoint(100, 200), false},
        FPosicionGuardada{"far right and above", FVector2D(1e9, -5.0), FIntPoint(640, 0), false},
        FPosicionGuardada{"far left and below", FVector2D(-3000.0, 5000.0), FIntPoint(0, 360), false},
        FPosicionGuardada{"beyond any int", FVector2D(1e12, -1e12), FIntPoint(640, 0), false},
        FPosicionGuardada{"not numbers", FVector2D(std::nan(""), std::numeric_limits<double>::infinity()), FIntPoint(0, 0), false},
        FPosicionGuardada{"maximised far right", FVector2D(1e9, -1.0), FIntPoint(640, 30), true}),
    [](const testing::TestParamInfo<FPosicionGuardada>& Info)
    {
	    std::string Nombre = Info.param.Nombre;
	    // GoogleTest accepts no spaces in test names, so "far right and above" becomes
	    // "far_right_and_above". Names must also stay unique within the suite.
	    std::replace(Nombre.begin(), Nombre.end(), ' ', '_');
	    return Nombre;
    });

TEST_F(FHud, TheFirstRunsWelcomeChartOpensOnceTheLoginIsDoneNotBefore)
{
	Juego->ZendavoVariables.PrimeraVez = true;
	Juego->Logeado = 0;
	// The window's size arrives before the login: nothing opens yet and the first run is still ahead.
	Hud->ViewportCambiado(GEngine->GameViewport->Viewport, 0);
	EXPECT_TRUE(Hud->VentanasAbiertas.IsEmpty());
	EXPECT_TRUE(Juego->ZendavoVariables.PrimeraVez);

	// Logging in alone opens nothing; applying the login does. It also clears PrimeraVez, which is
	// what keeps the later viewport change from opening another window.
	Juego->Logeado = 1;
	Hud->AplicaLogin();
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
	EXPECT_EQ(Hud->VentanasAbiertas[0]->Valor.ISIN, TEXT("ES0SI0000005"));
	EXPECT_FALSE(Juego->ZendavoVariables.PrimeraVez);
	// A later change of the viewport opens no second one.
	Hud->ViewportCambiado(GEngine->GameViewport->Viewport, 0);
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), 1);
}
