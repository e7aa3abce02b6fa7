// The HUD's reflection, construction, start-up and session; its other concerns are in HUDZendavo*.cpp beside it.

#include "Shell/HUDZendavo.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "CoreUObject/AssetRegistry.h"
#include "Engine/Assets/EngineMisc.h"
#include "Engine/Assets/SoundBase.h"
#include "Engine/GameFramework/Character.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Engine/Platform/CredentialStore.h"
#include "Engine/Platform/PlatformServices.h"
#include "Engine/Platform/SWindow.h"
#include "Market/UserWidContenido.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavoInterno.h"
#include "Shell/ShellUtil.h"
#include "UMG/DataTable.h"

using namespace HUDZendavoInterno;

namespace
{
	// Each name serves twice in the constructor: it forms the asset path, so RichTextStyle becomes
	// /Game/Geometry/Meshes/RichTextStyle.RichTextStyle, and it is the key in EstilosTexto.
	// Renaming an entry changes both.
	const TCHAR* const TablasEstilo[] = {TEXT("RichTextStyle"), TEXT("RichTextStylePre"), TEXT("RichTextStyleIta"), TEXT("RichTextStyle14"),
	    TEXT("RichTextStyle18"), TEXT("RichTextStylePre14"), TEXT("RichTextStylePre18"), TEXT("RichTextStylePre18W"),
	    TEXT("RichTextStyleIta14"), TEXT("RichTextStyleW"), TEXT("RichTextStylePreW"), TEXT("RichTextStyleItaW"), TEXT("RichTextStyle14W"),
	    TEXT("RichTextStyle18W"), TEXT("RichTextStylePre14W"), TEXT("RichTextStyleIta14W")};
}

IMPLEMENT_KALV_CLASS(AHUDZendavo)
{
	KPROP(Contenido);
	KPROP(Ayuda);
	KPROP(AyudaECO);
	KPROP(SequencePlayer);
	KPROP(MySoundCue);
	KPROP(AudioComponent);
	KPROP(HUDWidgetVentana);
	KPROP(HUDMenuPrincipalArriba);
	KPROP(MenuArriba);
	KPROP(MenuAbajo);
	KPROP(VentanasAbiertas);
	KFUNC(ButMercados);
	KFUNC(ButFavoritos);
	KFUNC(ButCarteras);
	KFUNC(ButAlarmas);
	KFUNC(ButSelfi);
	KFUNC(ButSave3d);
	KFUNC(ButtonServidores);
	// BeginPlay calls this function by its text name, so the name here and the string there have
	// to change together.
	KFUNC(RellenaServidores);
	KFUNC(ButCambioPos);
	KFUNC(ButCambioFavo);
	KFUNC(ButForo);
	KFUNC(ButEco);
	KFUNC(ButtonCambio2);
	KFUNC(ButMenus);
	KFUNC(ButMenus1);
	KFUNC(ButLogin);
	KFUNC(ButTarjeta);
	KFUNC(But2D);
	KFUNC(ButMinAll);
	KFUNC(ButMalla);
	KFUNC(ButMaxAll);
	KFUNC(ButSave);
	KFUNC(ButCambioFavorito);
	KFUNC(ButCambioCartera);
	KFUNC(ButCambioSuben);
	KFUNC(ButCambioBajan);
	KFUNC(ButCambioMensajes);
	KFUNC(ButCambioVolumen);
	KFUNC(ButDark);
	KFUNC(ButUser3d);
	KFUNC(ButAyuda);
	KFUNC(ButConfi);
	KFUNC(SubirCamara);
	KFUNC(BajarCamara);
	KFUNC(ButCamaraTour);
	KFUNC(ButCamaraSeguridad);
	KFUNC(ButCamaraValores);
	KFUNC(ButCamaraPersonaje);
	KFUNC(ButFullScreen);
	KFUNC(ButZendavo);
	KFUNC(ButOcultarTicker);
	KFUNC(ButPersonaje);
	KFUNC(ButMovimiento);
	KFUNC(ButUser);
	KFUNC(ButBuscarValor);
	KFUNC(ButBuscarUsuario);
	KFUNC(ButMallaMasSuben);
	KFUNC(ButMallaMasBajan);
	KFUNC(ButConfTicker);
	KFUNC(ButDowJones);
	KFUNC(ButDubai);
	KFUNC(ButEnviarChat);
	KFUNC(ButGoTo);
	KFUNC(ButNasdaq);
	KFUNC(ButNoticias);
	KFUNC(ButSpain);
	KFUNC(ButTvStudio);
	KFUNC(ButWorkDefino);
	KFUNC(ButWorkSpace);
	KFUNC(ButtonApagarCamara);
	KFUNC(OnChatTextCommitted);
	KFUNC(OnChatTextCommittedUser);
	KFUNC(OnLoginTextChanged);
	KFUNC(OnLoginTextChangedUser);
	KFUNC(OnSequenceStop);
	KFUNC(OnWindowFocusChanged);
	KFUNC(MontaMundo3D);
	KFUNC(MontaPantalla2D);
}

// The asset lookups sit in the constructor because ConstructorHelpers finders may only run while
// an object is being constructed. Nothing here touches the game instance or the world; that waits
// for BeginPlay.
AHUDZendavo::AHUDZendavo()
{
	PrimaryActorTick.bCanEverTick = true;
	// With a tick every half second, no clock driven from Tick can be finer than that.
	PrimaryActorTick.TickInterval = 0.5f;

	// Pairs the member to fill with the path of its class, so one loop serves them all and a new
	// window content needs only one more row.
	struct FClaseContenido
	{
		TSubclassOf<UUserWidget>* Miembro;
		const TCHAR* Ruta;
	};
	const FClaseContenido Clases[] = {
	    {&ClaseTicksRow, TEXT("/Game/Geometry/Meshes/WidgetTicksRow")},
	    {&ClaseMercadoRow, TEXT("/Game/Geometry/Meshes/WidgetMercadoRow")},
	    {&ClaseHistoRow, TEXT("/Game/Geometry/Meshes/WidgetHistoRow")},
	    {&ClaseMenChat, TEXT("/Game/Geometry/Meshes/WidgetMenChat")},
	    {&ClaseMenuAbajo, TEXT("/Game/Geometry/WidgetMenuAbajo")},
	    {&ClaseCartera, TEXT("/Game/Geometry/Meshes/WidgetCartera")},
	    {&ClaseAlarmas, TEXT("/Game/Geometry/Meshes/WidgetAlarmas")},
	    {&ClaseMalla, TEXT("/Game/Geometry/Meshes/Malla")},
	    {&ClaseUser, TEXT("/Game/Geometry/Meshes/WidgetUser")},
	    {&ClaseTicks, TEXT("/Game/Geometry/Meshes/WidgetTicks")},
	    {&ClaseInfo, TEXT("/Game/Geometry/Meshes/WidgetInfo")},
	    {&ClaseNoticias, TEXT("/Game/Geometry/Meshes/WidgetNoticias")},
	    {&ClaseTecnico, TEXT("/Game/Geometry/Meshes/WidgetTecnico")},
	    {&ClaseFoto, TEXT("/Game/Geometry/Meshes/WidgetFoto")},
	    {&ClaseGrafico, TEXT("/Game/Geometry/Meshes/BlueGrafico")},
	    {&ClaseMercado, TEXT("/Game/Geometry/Meshes/WidgetMercado")},
	    {&ClaseChat, TEXT("/Game/Geometry/Meshes/WidgetChat")},
	};
	for (const FClaseContenido& Clase : Clases)
	{
		ConstructorHelpers::FClassFinder<UUserWidget> Buscador(Clase.Ruta);
		// A class that is not found leaves its member null and the loop goes on, so users must
		// test the member first, as MontaHUD does with ClaseMenuAbajo.
		if (Buscador.Succeeded())
		{
			*Clase.Miembro = Buscador.Class;
		}
	}
	EstrellaBu = LoadObject<UTexture2D>(nullptr, TEXT("/Game/Geometry/Meshes/EstrellaBu.EstrellaBu"));
	EstrellaVa = LoadObject<UTexture2D>(nullptr, TEXT("/Game/Geometry/Meshes/EstrellaVa.EstrellaVa"));
	for (const TCHAR* Tabla : TablasEstilo)
	{
		const FString Ruta = FString::Printf(TEXT("/Game/Geometry/Meshes/%s.%s"), Tabla, Tabla);
		// A table that fails to load gets no entry at all, so a lookup by name can miss.
		if (UDataTable* Estilos = LoadObject<UDataTable>(nullptr, *Ruta))
		{
			EstilosTexto.Add(Tabla, Estilos);
		}
	}
}

UZendavoGameInstance* AHUDZendavo::Juego() const { return ShellUtil::GetJuego(this); }

// Switches the world off whatever view is showing, which BeginPlay needs before any layout is
// built. PintaMundoSegunPantalla writes the same flag from the current state, so its next call
// replaces this setting.
void AHUDZendavo::MundoSinPintar()
{
	if (GEngine && GEngine->GameViewport)
	{
		GEngine->GameViewport->bDisableWorldRendering = true;
	}
}

// Works the flag out afresh from the current state instead of toggling it, so it can be called any
// number of times and in any order with the window changes.
void AHUDZendavo::PintaMundoSegunPantalla()
{
	if (!GEngine || !GEngine->GameViewport)
	{
		return;
	}
	const TSharedPtr<FGenericWindow> Ventana = FPlatformServices::Get().GetWindow();
	// A frame covers the scene only when it is both maximised and in the viewport; a maximised
	// frame that is not in the viewport hides nothing here. Null entries in the list are skipped.
	const bool Tapado = VentanasAbiertas.ContainsByPredicate(
	    [](const TObjectPtr<UUserWidgetVetana>& V) { return V && V->Geometria.IsMaxiMini == 1 && V->IsInViewport(); });
	// Any one reason is enough to stop drawing. In the 3D scene with no covering frame and the OS
	// window minimised, the flag is true; once the window is restored, the next call makes it
	// false. Without an OS window the last reason does not apply.
	GEngine->GameViewport->bDisableWorldRendering = Modo2D || Tapado || (Ventana && Ventana->IsMinimized());
}

void AHUDZendavo::EntradaPersonaje(bool Activa)
{
	// The character's own Blueprint-facing functions; a character without them is left as it is.
	if (ACharacter* Personaje = UGameplayStatics::GetPlayerCharacter(this, 0))
	{
		FOutputDeviceNull Nulo;
		// The final true lets the call reach functions that are not marked as console commands.
		Personaje->CallFunctionByNameWithArguments(Activa ? TEXT("ActivaEntrada") : TEXT("DesactivaEntrada"), Nulo, nullptr, true);
	}
}

// The order matters: the frame and menu classes are chosen first because MontaHUD creates the top
// menu from them, and AplicaLogin follows MontaHUD because it writes into the menus. The OS window
// is placed last.
void AHUDZendavo::BeginPlay()
{
	Super::BeginPlay();
	UWorld* Mundo = GetWorld();
	UZendavoGameInstance* J = Juego();
	// Without a world or a game instance nothing is set up, so the focus, screenshot and viewport
	// handlers stay unbound.
	if (Mundo == nullptr || J == nullptr)
	{
		return;
	}
	const TCHAR* RutaVentana = J->Mobile ? TEXT("/Game/Geometry/Meshes/WidgetVetana.WidgetVetana_C")
	                                     : TEXT("/Game/Geometry/Meshes/WidgetVetanaPC.WidgetVetanaPC_C");
	const TCHAR* RutaMenu = J->Mobile ? TEXT("/Game/Geometry/WidgetMenuArriba.WidgetMenuArriba_C")
	                                  : TEXT("/Game/Geometry/WidgetMenuArribaPC.WidgetMenuArribaPC_C");
	HUDWidgetVentana = LoadClass<UUserWidget>(nullptr, RutaVentana);
	HUDMenuPrincipalArriba = LoadClass<UUserWidget>(nullptr, RutaMenu);
	MundoSinPintar();
	// The game instance must know this HUD before the calls below, since Login and the room list
	// may need to reach it.
	J->HUD = this;
	MontaHUD();
	// The room list (and its timer) belongs to the room windows; the HUD only starts it.
	FOutputDeviceNull Nulo;
	CallFunctionByNameWithArguments(TEXT("RellenaServidores"), Nulo, nullptr, true);
	if (J->AutoLogin)
	{
		J->Login();
	}
	// The game mode exists only where the level is run with authority, never on a client joined to
	// a room. A HUD that finds one is therefore not in a room, and any remembered room is cleared.
	if (Mundo->GetAuthGameMode() != nullptr)
	{
		J->ServerNombre.Empty();
		J->ServerID = -1;
	}
	AplicaLogin();
	J->WidgetConectando.Reset();

	TSharedPtr<FGenericWindow> Ventana = FPlatformServices::Get().GetWindow();
	// The flag lives in the game instance, which outlasts a level change, so the window is placed
	// once per run and a later HUD does not move it again.
	if (J->VentanaColocada == 0 && !J->ZendavoVariables.PrimeraVez && Ventana)
	{
		// This is a reference, so the corrected position below goes straight into the settings
		// held by the game instance.
		FVector2D& Posicion = J->ZendavoVariables.VentanaPosi;
		// A saved position off every screen (or not a number) would hide the window: it is
		// brought onto the screen and kept so.
		const bool bMaximizada = Posicion.Y == -1.0;
		FIntPoint Colocada;
		FIntPoint Tamano;
		// A Y of -1 is a marker and not a coordinate, so it must not be fitted as one: a saved
		// (200, -1) is fitted as (200, 30), while a saved (200, 150) is fitted as it stands.
		Ventana->FitToWorkArea(FVector2D(Posicion.X, bMaximizada ? 30.0 : Posicion.Y), FVector2D(Ventana->GetSize()), Colocada, Tamano);
		Posicion = FVector2D(Colocada.X, bMaximizada ? 30.0 : Colocada.Y);
		if (bMaximizada)
		{
			// The move comes before Maximize so that the window fills the screen it was saved on.
			Ventana->MoveWindowTo(Colocada.X, 30);
			Ventana->Maximize();
		}
		else
		{
			Ventana->MoveWindowTo(Colocada.X, Colocada.Y);
		}
		J->VentanaColocada = 1;
	}
	else if (J->VentanaColocada == 0)
	{
		// On a first run there is no saved place to restore. The flag is still set, so that a
		// later level does not move the window once PrimeraVez is false.
		J->VentanaColocada = 1;
	}
}

// The viewport, screenshot and focus events outlive this HUD, so its handlers are taken off before
// the level goes.
void AHUDZendavo::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	FViewport::ViewportResizedEvent.Remove(ManejadorViewport);
	UGameViewportClient::OnScreenshotCaptured().Remove(ManejadorCaptura);
	// The window is held weakly and may already be gone, in which case there is no event left to
	// unbind from.
	if (TSharedPtr<FGenericWindow> Ventana = VentanaFoco.Pin())
	{
		Ventana->OnFocusChanged.Remove(ManejadorFoco);
	}
	Super::EndPlay(EndPlayReason);
}

void AHUDZendavo::DrawHUD() { Super::DrawHUD(); }

// Can run again on the same HUD: each handler is removed before it is added, and each menu is
// created only while its pointer is null. Otherwise one screenshot or resize would be handled
// twice.
void AHUDZendavo::MontaHUD()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	UGameViewportClient::OnScreenshotCaptured().Remove(ManejadorCaptura);
	ManejadorCaptura = UGameViewportClient::OnScreenshotCaptured().AddUObject(this, &AHUDZendavo::CapturaRecibida);
	EnlazaFoco();
	J->HUD = this;
	EsMovilHUD = J->Mobile;
	UWorld* Mundo = GetWorld();
	if (MenuArriba == nullptr && HUDMenuPrincipalArriba.Get() != nullptr)
	{
		MenuArriba = CreateWidget<UUserWidget>(Mundo, HUDMenuPrincipalArriba.Get());
	}
	if (MenuAbajo == nullptr && ClaseMenuAbajo.Get() != nullptr)
	{
		MenuAbajo = CreateWidget<UUserWidget>(Mundo, ClaseMenuAbajo.Get());
	}
	EnlazaBotones();
	EnlazaBusquedas();
	J->EscalaActual = UWidgetLayoutLibrary::GetViewportScale(this);
	TamanoViewport = UWidgetLayoutLibrary::GetViewportSize(this);
	FViewport::ViewportResizedEvent.Remove(ManejadorViewport);
	ManejadorViewport = FViewport::ViewportResizedEvent.AddUObject(this, &AHUDZendavo::ViewportCambiado);
	// No resize event has fired yet, so the handler is called by hand to lay the menus out for the
	// current size.
	ViewportCambiado(GEngine && GEngine->GameViewport ? GEngine->GameViewport->Viewport : nullptr, 0);
	const bool bTickerGuardado = J->ZendavoVariables.TickersVer;
	// ButOcultarTicker works as a press that flips the setting, so the value is inverted first for
	// the press to land on the saved choice: a saved true becomes false here and true again when
	// the strip can show.
	J->ZendavoVariables.TickersVer = !J->ZendavoVariables.TickersVer;
	ButOcultarTicker();
	// Before the login there is nothing to show, which would turn the saved choice off for good:
	// it is kept and the login's favourites show the strip.
	if (bTickerGuardado && !J->ZendavoVariables.TickersVer)
	{
		J->ZendavoVariables.TickersVer = true;
		TickerEsperaFavoritos = true;
		J->GuardarPartida();
	}
}

// Brings the screen in line with the session. PonUsuario runs before the view is chosen, because
// for a logged-in user it builds a view and turns the character's input on, and the branches below
// have the last word on both.
void AHUDZendavo::AplicaLogin()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	J->ControlVersion();
	// The negated test also catches a value that is not a number, which fails every comparison:
	// 0.5 and NaN both become 1.0, while 1.25 is kept.
	if (!(J->ZendavoVariables.EscalaDPI >= 1.0f))
	{
		J->ZendavoVariables.EscalaDPI = 1.0f;
	}
	PonEscala(J->ZendavoVariables.EscalaDPI);
	ACharacter* Personaje = UGameplayStatics::GetPlayerCharacter(this, 0);
	PonUsuario();
	if (J->ZendavoVariables.PrimeraVez)
	{
		MontaPantalla2D();
	}
	else if (J->Modo == 7)
	{
		Modo2D = false;
		MontaEscritorio(false);
		MontaPantalla2D();
		if (Personaje)
		{
			// PonUsuario has just given a logged-in user's character its input back; the 2D
			// desktop takes it away again, so this cannot move above that call.
			EntradaPersonaje(false);
			FOutputDeviceNull Nulo;
			Personaje->CallFunctionByNameWithArguments(TEXT("InvisilbleActivo"), Nulo, nullptr, true);
		}
	}
	else
	{
		MontaMundo3D();
		FOutputDeviceNull Nulo;
		J->CallFunctionByNameWithArguments(TEXT("PreparaMundo"), Nulo, nullptr, true);
		// With AutoLogin set, BeginPlay makes the login call itself, so no login window is opened.
		if (J->Logeado == 0 && !J->ZendavoVariables.PrimeraVez && !J->AutoLogin)
		{
			ButLogin();
		}
	}
	if (J->Logeado == 1 && J->MensajesPrivados != 0)
	{
		Visibilidad(MenuAbajo, TEXT("SizeBoxMensa"), Visible);
		// The HUD keeps its own copy of the count for the badge, apart from the game instance's
		// figure.
		MensajesPrivadosHUD = J->MensajesPrivados;
		Visibilidad(MenuAbajo, TEXT("BorderUserAvisoPrivado"), Visible);
		ShellUtil::PonTexto(MenuAbajo, TEXT("TextUserAviso"), FString::FromInt(MensajesPrivadosHUD));
	}
	J->Actualizar = 1;
	if (J->ZendavoVariables.PrimeraVez && J->Logeado == 1)
	{
		ViewportCambiado(GEngine && GEngine->GameViewport ? GEngine->GameViewport->Viewport : nullptr, 0);
	}
}

// Shows the logged-in or logged-out side of the bottom menu. Any Logeado other than 1 counts as
// logged out and returns early, leaving the view and the character alone.
void AHUDZendavo::PonUsuario()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	if (J->Logeado != 1)
	{
		Visibilidad(MenuAbajo, TEXT("ButLogin"), Visible);
		Visibilidad(MenuAbajo, TEXT("ButConectado"), Colapsado);
		return;
	}
	if (J->Modo == 7)
	{
		MontaPantalla2D();
	}
	else
	{
		MontaMundo3D();
	}
	FOutputDeviceNull Nulo;
	J->CallFunctionByNameWithArguments(TEXT("PreparaMundo"), Nulo, nullptr, true);
	if (ACharacter* Personaje = UGameplayStatics::GetPlayerCharacter(this, 0))
	{
		Personaje->CallFunctionByNameWithArguments(TEXT("PongoNombre"), Nulo, nullptr, true);
		Personaje->CallFunctionByNameWithArguments(TEXT("InvisilbleDesActivo"), Nulo, nullptr, true);
		EntradaPersonaje(true);
	}
	Visibilidad(MenuAbajo, TEXT("ButLogin"), Colapsado);
	Visibilidad(MenuAbajo, TEXT("ButConectado"), Visible);
	Visibilidad(MenuAbajo, TEXT("ButTarjeta"), J->Mobile ? Colapsado : Visible);
	ShellUtil::PonTexto(MenuAbajo, TEXT("TextNombreUser"), J->Personaje.NombreUser);
	if (!J->FotoUsuario.IsEmpty())
	{
		UImage* Icono = ShellUtil::Hijo<UImage>(MenuAbajo, TEXT("ImageIconoUser"));
		// The picture is decoded only when there is an image widget to take it, and a failed
		// decode leaves the icon as it was.
		UTexture2D* Foto = Icono ? J->DecodificaImagen(J->FotoUsuario) : nullptr;
		if (Foto)
		{
			Icono->SetBrushFromTexture(Foto, false);
		}
	}
	ButCambioFavorito();
	Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado);
	if (TickerEsperaFavoritos && !J->Favoritos.IsEmpty())
	{
		// Set to false first so that the flip in ButOcultarTicker turns the strip on. This has to
		// follow the line that collapses BorderTicker, or the strip would be hidden again.
		J->ZendavoVariables.TickersVer = false;
		ButOcultarTicker();
	}
}

// Clears the user from the menu, the game instance and the home panel, then ends in one of two
// ways: outside a room it offers the login in the same level, and inside one it leaves for the
// home level.
void AHUDZendavo::CerrarSesion()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	Visibilidad(MenuAbajo, TEXT("ButLogin"), Visible);
	Visibilidad(MenuAbajo, TEXT("ButConectado"), Colapsado);
	Visibilidad(MenuAbajo, TEXT("ButTarjeta"), Colapsado);
	J->Personaje.IdUser = 0;
	J->IdUserNew.Empty();
	J->SesionLista = false;
	// A closed session must not be resumable: the key goes, and so does the automatic login. The password
	// stays in protected storage only when the user asked to be remembered.
	const bool Recordar = J->AutoLogin;
	J->IkUser.Empty();
	// Recordar had to be read before this line, which clears the flag it comes from.
	J->AutoLogin = false;
	if (!Recordar)
	{
		J->Pass.Empty();
		// The stored password is looked up by user name and server address, so both must still be
		// filled here; only IdUser was reset above.
		FCredentialStore::Forget(J->Personaje.NombreUser, J->UrlServidor);
	}
	if (ACharacter* Personaje = UGameplayStatics::GetPlayerCharacter(this, 0))
	{
		EntradaPersonaje(false);
		FOutputDeviceNull Nulo;
		Personaje->CallFunctionByNameWithArguments(TEXT("InvisilbleActivo"), Nulo, nullptr, true);
	}
	Visibilidad(MenuAbajo, TEXT("ButUser3d"), Oculto);
	J->Logeado = 0;
	J->FotoUsuario.Empty();
	CierraVentanas();
	// The home panel's portfolio summary is left with no rows.
	if (const UUserWidContenido* Panel = Cast<UUserWidContenido>(Contenido.Get()); Panel && Panel->Cartera)
	{
		Panel->Cartera->Carteras.Empty();
		Panel->Cartera->Valores.Empty();
		Panel->Cartera->Resultados.Empty();
		// The rows are rebuilt only after all three arrays are empty, so the list cannot show
		// values of the closed session.
		Panel->Cartera->RehacerLista();
	}
	// Saved before the two exits split, so both leave the same cleared state behind.
	J->GuardarPartida();
	// A ServerID of -1 means no room, so the level can stay. With a ServerID of 3, for instance,
	// the code goes on to forget the room and load the home level.
	if (J->ServerID == -1)
	{
		ButLogin();
		return;
	}
	J->ServerNombre.Empty();
	J->ServerID = -1;
	J->Modo = 0;
	J->TickerMadrid.Reset();
	// The true asks for absolute travel, which drops the options of the previous level's address.
	UGameplayStatics::OpenLevel(this, FName(NivelBolsaMadrid), true, TEXT("IBEX35"));
}

// The value to show is left in the game instance, because this HUD goes away with its level and
// cannot hand it over itself. The old HUD pointer is cleared before the travel starts.
void AHUDZendavo::AbrirBolsaMadrid(FString ValorISIN, FString Plaza)
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->TickerMadrid.Reset();
		J->HUD.Reset();
		J->TickersMundo.Empty();
		J->Modo = 5;
		J->ISIN = ValorISIN;
		J->PlazaDefecto = Plaza;
	}
	UGameplayStatics::OpenLevel(this, FName(NivelBolsaMadrid), true);
}

void AHUDZendavo::PonSonido(int32 Valor)
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->ZendavoVariables.Sonido = Valor;
		J->GuardarPartida();
	}
}

FString AHUDZendavo::FormateaNumero(FString Texto, int32 Corte) const { return UZendavoGameInstance::FormateaNumero(Texto, Corte); }

// Builds the address, picks the completion handler from Tipo and sends the request. The call
// returns at once, and the answer arrives later in the handler.
void AHUDZendavo::EnviaPeticionHUD(FString Ruta, int32 Tipo)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	// The flag is appended with an ampersand, so Ruta must already carry a query: "lista?x=1" ends
	// as "lista?x=1&hif=1" when TrEsp is 1.
	FString Url = J->UrlServidor + Ruta + (J->Personaje.TrEsp == 1 ? TEXT("&hif=1") : TEXT("&hif=0"));
	// Only these four whitespace characters are escaped, each to %20, so callers must encode other
	// reserved characters in their values themselves.
	for (const TCHAR* Blanco : {TEXT(" "), TEXT("\t"), TEXT("\r"), TEXT("\n")})
	{
		Url.ReplaceInline(Blanco, TEXT("%20"), ESearchCase::CaseSensitive);
	}
	// A module set on the game instance takes the place of the shared one.
	FHttpModule& Modulo = J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	Peticion->SetVerb(TEXT("POST"));
	Peticion->SetURL(Url);
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	// Kinds 0 and 1 share the ranking handler. A kind not listed is still sent, but its answer
	// goes unhandled. The object binding is weak, so an answer that comes after the HUD is gone is
	// dropped.
	switch (Tipo)
	{
	case 3: Peticion->OnProcessRequestComplete().BindUObject(this, &AHUDZendavo::DatosEmpresaForoRecibidos); break;
	case 4: Peticion->OnProcessRequestComplete().BindUObject(this, &AHUDZendavo::DatosEmpresaGraficoRecibidos); break;
	case 0:
	case 1: Peticion->OnProcessRequestComplete().BindUObject(this, &AHUDZendavo::RankingRecibido); break;
	case 10: Peticion->OnProcessRequestComplete().BindUObject(this, &AHUDZendavo::PingRecibido); break;
	default: break;
	}
	Peticion->ProcessRequest();
}

// Moves the focus handler to the viewport's current OS window, taking it off the earlier one first
// so that a repeated call never leaves two bindings.
void AHUDZendavo::EnlazaFoco()
{
	if (TSharedPtr<FGenericWindow> Antes = VentanaFoco.Pin())
	{
		Antes->OnFocusChanged.Remove(ManejadorFoco);
	}
	// Cleared before the search, so that if no native window is found EndPlay has nothing to
	// unbind.
	VentanaFoco.Reset();
	TSharedPtr<SWindow> Ventana = GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetWindow() : nullptr;
	if (TSharedPtr<FGenericWindow> Nativa = Ventana ? Ventana->GetNativeWindow() : nullptr)
	{
		ManejadorFoco = Nativa->OnFocusChanged.AddUObject(this, &AHUDZendavo::OnWindowFocusChanged);
		VentanaFoco = Nativa;
	}
}

// A window in the background draws at half the rate.
void AHUDZendavo::OnWindowFocusChanged(bool bIsFocused)
{
	if (GEngine)
	{
		GEngine->SetMaxFPS(bIsFocused ? 60.f : 30.f);
	}
}
