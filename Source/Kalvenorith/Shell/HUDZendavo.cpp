#include "Shell/HUDZendavo.h"

#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "CoreUObject/AssetRegistry.h"
#include "Engine/Assets/EngineMisc.h"
#include "Engine/Assets/SoundBase.h"
#include "Engine/Components/AudioComponent.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/Character.h"
#include "Engine/GameFramework/EngineUtils.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Engine/Platform/CredentialStore.h"
#include "Engine/Platform/PlatformServices.h"
#include "Engine/Platform/SWindow.h"
#include "Market/UserWidBuscar.h"
#include "Market/UserWidMalla.h"
#include "Market/UserWidTicker.h"
#include "Portfolio/UserWidDialogoAlarma.h"
#include "Portfolio/UserWidDialogoBorrarModi.h"
#include "Portfolio/UserWidDialogoComprar.h"
#include "Render2D/Texture2D.h"
#include "Scene/ActorTicker.h"
#include "Scene/MeshCotizacion.h"
#include "Session/GraficoDefectoDef.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "Shell/ThirdPersonCharacter.h"
#include "Shell/UserWidEntrada.h"
#include "Shell/UserWidLogin.h"
#include "Shell/UserWidPersonaje.h"
#include "Shell/UserWidServer.h"
#include "Shell/UserWidServerListaPeq.h"
#include "Shell/UserWidWorkSpace.h"
#include "Shell/UserWidgetConfigurar.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidUser.h"
#include "UMG/DataTable.h"
#include "UMG/UMGSettings.h"
#include "Json/JsonObjectConverter.h"

#include <cmath>
#include <limits>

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

namespace
{
	constexpr ESlateVisibility Visible = ESlateVisibility::Visible;
	constexpr ESlateVisibility Colapsado = ESlateVisibility::Collapsed;
	constexpr ESlateVisibility Oculto = ESlateVisibility::Hidden;

	using ShellUtil::Visibilidad;

	// One handler and the buttons of each menu bound to it, in binding order.
	struct FEnlaceMenu
	{
		const TCHAR* Funcion;
		TArray<const TCHAR*> Abajo;
		TArray<const TCHAR*> Arriba;
	};

	const TArray<FEnlaceMenu>& EnlacesMenus()
	{
		static const TArray<FEnlaceMenu> Tabla = {
		    {TEXT("ButMercados"), {TEXT("ButMercado")}, {}},
		    {TEXT("ButFavoritos"), {TEXT("ButFavorito"), TEXT("ButFavorito1")}, {TEXT("ButtonFavoritos")}},
		    {TEXT("ButCarteras"), {TEXT("ButCarteras"), TEXT("ButCarteras1")}, {}},
		    {TEXT("ButAlarmas"), {TEXT("ButAlarmas")}, {}},
		    {TEXT("ButSelfi"), {TEXT("ButSelfi")}, {}},
		    {TEXT("ButSave3d"), {TEXT("ButSave3d")}, {}},
		    {TEXT("ButtonServidores"), {}, {TEXT("ButtonServidores")}},
		    {TEXT("ButCambioPos"), {}, {TEXT("ButCambioPos")}},
		    {TEXT("ButCambioFavo"), {}, {TEXT("ButCambioFavo")}},
		    {TEXT("ButForo"), {TEXT("ButForo")}, {}},
		    {TEXT("ButEco"), {TEXT("ButEco")}, {}},
		    {TEXT("ButtonCambio2"), {TEXT("ButtonCambio2")}, {}},
		    {TEXT("ButMenus"), {TEXT("ButMenus")}, {}},
		    {TEXT("ButMenus1"), {TEXT("ButMenus1")}, {}},
		    {TEXT("ButLogin"), {TEXT("ButLogin")}, {}},
		    {TEXT("ButTarjeta"), {TEXT("ButTarjeta")}, {}},
		    {TEXT("But2D"), {TEXT("But2D")}, {}},
		    {TEXT("ButMinAll"), {TEXT("ButMinAll")}, {}},
		    {TEXT("ButMalla"), {TEXT("ButMalla")}, {}},
		    {TEXT("ButMaxAll"), {TEXT("ButMaxAll")}, {}},
		    {TEXT("ButSave"), {TEXT("ButSave")}, {}},
		    {TEXT("ButCambioFavorito"), {}, {TEXT("ButCambioFavorito")}},
		    {TEXT("ButCambioCartera"), {}, {TEXT("ButCambioCartera")}},
		    {TEXT("ButCambioSuben"), {}, {TEXT("ButCambioSuben")}},
		    {TEXT("ButCambioBajan"), {}, {TEXT("ButCambioBajan")}},
		    {TEXT("ButCambioMensajes"), {}, {TEXT("ButCambioMensajes")}},
		    {TEXT("ButCambioVolumen"), {}, {TEXT("ButCambioVolumen")}},
		    {TEXT("ButDark"), {}, {TEXT("ButDark")}},
		    {TEXT("ButUser3d"), {TEXT("ButUser3d")}, {}},
		    {TEXT("ButAyuda"), {TEXT("ButAyuda"), TEXT("ButAyuda1")}, {}},
		    {TEXT("ButConfi"), {TEXT("ButConfi"), TEXT("ButConfi1")}, {TEXT("ButConfi1")}},
		    {TEXT("SubirCamara"), {TEXT("SubirCamara")}, {}},
		    {TEXT("BajarCamara"), {TEXT("BajarCamara")}, {}},
		    {TEXT("ButCamaraTour"), {}, {TEXT("ButCamaraTour")}},
		    {TEXT("ButCamaraSeguridad"), {}, {TEXT("ButCamaraSeguridad")}},
		    {TEXT("ButCamaraValores"), {}, {TEXT("ButCamaraValores")}},
		    {TEXT("ButCamaraPersonaje"), {}, {TEXT("ButCamaraPersonaje")}},
		    {TEXT("ButFullScreen"), {}, {TEXT("ButFullScreen")}},
		    {TEXT("ButZendavo"), {}, {TEXT("ButZendavo")}},
		    {TEXT("ButOcultarTicker"), {}, {TEXT("ButMostrarTick")}},
		    {TEXT("ButPersonaje"), {TEXT("ButPersonaje")}, {}},
		    {TEXT("ButMovimiento"), {TEXT("ButMovimiento")}, {}},
		    {TEXT("ButUser"), {TEXT("ButConectado")}, {}},
		    {TEXT("ButBuscarValor"), {TEXT("ButBuscarValor")}, {}},
		    {TEXT("ButBuscarUsuario"), {TEXT("ButBuscarUsuario"), TEXT("ButBuscarUsuario1")}, {}},
		};
		return Tabla;
	}

	const TCHAR* const TablasEstilo[] = {TEXT("RichTextStyle"), TEXT("RichTextStylePre"), TEXT("RichTextStyleIta"), TEXT("RichTextStyle14"),
	    TEXT("RichTextStyle18"), TEXT("RichTextStylePre14"), TEXT("RichTextStylePre18"), TEXT("RichTextStylePre18W"),
	    TEXT("RichTextStyleIta14"), TEXT("RichTextStyleW"), TEXT("RichTextStylePreW"), TEXT("RichTextStyleItaW"), TEXT("RichTextStyle14W"),
	    TEXT("RichTextStyle18W"), TEXT("RichTextStylePre14W"), TEXT("RichTextStyleIta14W")};
}

AHUDZendavo::AHUDZendavo()
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.TickInterval = 0.5f;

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
		if (UDataTable* Estilos = LoadObject<UDataTable>(nullptr, *Ruta))
		{
			EstilosTexto.Add(Tabla, Estilos);
		}
	}
}

UZendavoGameInstance* AHUDZendavo::Juego() const { return ShellUtil::GetJuego(this); }

void AHUDZendavo::MundoSinPintar()
{
	if (GEngine && GEngine->GameViewport)
	{
		GEngine->GameViewport->bDisableWorldRendering = true;
	}
}

void AHUDZendavo::EntradaPersonaje(bool Activa)
{
	// The character's own Blueprint-facing functions; a character without them is left as it is.
	if (ACharacter* Personaje = UGameplayStatics::GetPlayerCharacter(this, 0))
	{
		FOutputDeviceNull Nulo;
		Personaje->CallFunctionByNameWithArguments(Activa ? TEXT("ActivaEntrada") : TEXT("DesactivaEntrada"), Nulo, nullptr, true);
	}
}

void AHUDZendavo::BeginPlay()
{
	Super::BeginPlay();
	UWorld* Mundo = GetWorld();
	UZendavoGameInstance* J = Juego();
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
	J->HUD = this;
	MontaHUD();
	// The room list (and its timer) belongs to the room windows; the HUD only starts it.
	FOutputDeviceNull Nulo;
	CallFunctionByNameWithArguments(TEXT("RellenaServidores"), Nulo, nullptr, true);
	if (J->AutoLogin)
	{
		J->Login();
	}
	if (Mundo->GetAuthGameMode() != nullptr)
	{
		J->ServerNombre.Empty();
		J->ServerID = -1;
	}
	AplicaLogin();
	J->WidgetConectando.Reset();

	TSharedPtr<FGenericWindow> Ventana = FPlatformServices::Get().GetWindow();
	if (J->VentanaColocada == 0 && !J->ZendavoVariables.PrimeraVez && Ventana)
	{
		FVector2D& Posicion = J->ZendavoVariables.VentanaPosi;
		// A saved position off every screen (or not a number) would hide the window: it is
		// brought onto the screen and kept so.
		const bool bMaximizada = Posicion.Y == -1.0;
		FIntPoint Colocada;
		FIntPoint Tamano;
		Ventana->FitToWorkArea(FVector2D(Posicion.X, bMaximizada ? 30.0 : Posicion.Y), FVector2D(Ventana->GetSize()), Colocada, Tamano);
		Posicion = FVector2D(Colocada.X, bMaximizada ? 30.0 : Colocada.Y);
		if (bMaximizada)
		{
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
		J->VentanaColocada = 1;
	}
}

void AHUDZendavo::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	FViewport::ViewportResizedEvent.Remove(ManejadorViewport);
	UGameViewportClient::OnScreenshotCaptured().Remove(ManejadorCaptura);
	if (TSharedPtr<FGenericWindow> Ventana = VentanaFoco.Pin())
	{
		Ventana->OnFocusChanged.Remove(ManejadorFoco);
	}
	Super::EndPlay(EndPlayReason);
}

void AHUDZendavo::DrawHUD() { Super::DrawHUD(); }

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
	ViewportCambiado(GEngine && GEngine->GameViewport ? GEngine->GameViewport->Viewport : nullptr, 0);
	const bool bTickerGuardado = J->ZendavoVariables.TickersVer;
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

void AHUDZendavo::EnlazaBotones()
{
	if (BotonesEnlazados != 0)
	{
		return;
	}
	for (const FEnlaceMenu& Enlace : EnlacesMenus())
	{
		const bool SoloPC =
		    FCString::Strcmp(Enlace.Funcion, TEXT("ButMinAll")) == 0 || FCString::Strcmp(Enlace.Funcion, TEXT("ButMaxAll")) == 0;
		for (const TCHAR* Boton : Enlace.Abajo)
		{
			if (SoloPC && EsMovilHUD)
			{
				Visibilidad(MenuAbajo, Boton, Colapsado);
				continue;
			}
			ShellUtil::EnlazaBoton(MenuAbajo, Boton, this, Enlace.Funcion);
		}
		for (const TCHAR* Boton : Enlace.Arriba)
		{
			ShellUtil::EnlazaBoton(MenuArriba, Boton, this, Enlace.Funcion);
		}
		if (FCString::Strcmp(Enlace.Funcion, TEXT("But2D")) == 0)
		{
			if (MenuArriba)
			{
				MenuArriba->AddToViewport(0);
			}
			if (MenuAbajo)
			{
				MenuAbajo->AddToViewport(0);
			}
		}
	}
	BotonesEnlazados = 1;
}

void AHUDZendavo::AplicaLogin()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	J->ControlVersion();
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
		if (J->Logeado == 0 && !J->ZendavoVariables.PrimeraVez && !J->AutoLogin)
		{
			ButLogin();
		}
	}
	if (J->Logeado == 1 && J->MensajesPrivados != 0)
	{
		Visibilidad(MenuAbajo, TEXT("SizeBoxMensa"), Visible);
		MensajesPrivadosHUD = J->MensajesPrivados;
		Visibilidad(MenuAbajo, TEXT("BorderUserAvisoPrivado"), Visible);
		ShellUtil::PonTexto(MenuAbajo, TEXT("TextUserAviso"), FString::FromInt(MensajesPrivadosHUD));
	}
	J->Actualizar = 1;
}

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
		J->ZendavoVariables.TickersVer = false;
		ButOcultarTicker();
	}
}

void AHUDZendavo::CierraVentanas()
{
	// Each frame closes itself and leaves the list.
	const TArray<TObjectPtr<UUserWidgetVetana>> Abiertas = VentanasAbiertas;
	for (int32 Indice = Abiertas.Num() - 1; Indice >= 0; --Indice)
	{
		if (UUserWidgetVetana* Ventana = Abiertas[Indice].Get())
		{
			Ventana->ButCerrar();
		}
	}
	VentanasAbiertas.Empty();
}

void AHUDZendavo::RestauraVentanas()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr || J->SesionLista)
	{
		return;
	}
	CierraVentanas();
	FGraficoDefectoDef Defecto;
	Defecto.GraficoAjustadoDividendo = 1;
	Defecto.TipoGrafico = 4;
	Defecto.MostrarAlarmas = 1;
	Defecto.MostrarCarteras = 1;
	Defecto.MostrarPrimer = 1;
	Defecto.VerPivotsPoint = 1;
	Defecto.MostrarSoportes = 1;
	Defecto.MostrarUltimo = 1;
	Defecto.VeoCotizacion = 1;
	Defecto.FormatoDark = 0;
	Defecto.FormatoLarge = 0;
	Defecto.MostrarPosiciones = 1;
	Defecto.Logaritmico = 0;
	FGraficoDefectoDef Leido = Defecto;
	if (FJsonObjectConverter::JsonObjectStringToUStruct(J->VenGraficoIns.Para1String, &Leido))
	{
		Defecto = Leido;
	}
	J->GraficoDefecto = Defecto;

	VentanasGuardadas = FDatosVentanas();
	FDatosVentanas Leidas;
	if (FJsonObjectConverter::JsonObjectStringToUStruct(J->VentanasValor2D, &Leidas))
	{
		VentanasGuardadas = Leidas;
	}
	for (int32 I = 0; I != VentanasGuardadas.Ventanas && I < VentanasGuardadas.Tipo.Num(); ++I)
	{
		switch (VentanasGuardadas.Tipo[I])
		{
		case 0: AbrirForo(nullptr, nullptr, I); break;
		case 1: AbrirGrafico(nullptr, nullptr, I, 0); break;
		case 2: AbrirTicks(nullptr, nullptr, I, 0); break;
		case 3: AbrirMercado(FString(), FString(), FString(), I); break;
		case 4: AbrirCarteras(I); break;
		case 5: AbrirAlarmas(I); break;
		case 6: AbrirUsuario(I, FString(), 0, 0); break;
		case 7: AbrirInformacion(nullptr, nullptr, I); break;
		case 8: AbrirNoticias(nullptr, nullptr, I); break;
		case 12: AbrirMalla(I, FString(), 0); break;
		case 13: AbrirTecnico(nullptr, nullptr, I); break;
		default: break;
		}
	}
	J->SesionLista = true;
	if (!J->DeepLinkPendiente.IsEmpty())
	{
		const bool Entregar = !J->AutoLogin || J->Personaje.NombreUser.IsEmpty() || J->Pass.IsEmpty() || J->Logeado == 1;
		if (Entregar)
		{
			J->DeepLink(J->DeepLinkPendiente);
		}
	}
	J->PedirDiaCompleto = true;
	if (UScrollBox* Barra = ShellUtil::Hijo<UScrollBox>(MenuAbajo, TEXT("ScrollBoxVenMin")))
	{
		Barra->ScrollToStart();
	}
}

void AHUDZendavo::AplicaVentanaGuardada(int32 IndiceVentana, int32 IndiceGuardado)
{
	if (!VentanasAbiertas.IsValidIndex(IndiceVentana))
	{
		return;
	}
	UUserWidgetVetana* W = VentanasAbiertas[IndiceVentana].Get();
	const FDatosVentanas& G = VentanasGuardadas;
	if (W == nullptr || IndiceGuardado < 0)
	{
		return;
	}
	if (G.GuardoSizeVentana.IsValidIndex(IndiceGuardado))
	{
		W->PonerTamano(G.GuardoSizeVentana[IndiceGuardado].X, G.GuardoSizeVentana[IndiceGuardado].Y);
	}
	if (G.GuardoPosVentana.IsValidIndex(IndiceGuardado))
	{
		W->Mover(G.GuardoPosVentana[IndiceGuardado].X, G.GuardoPosVentana[IndiceGuardado].Y);
	}
	if (UBorder* Caja = ShellUtil::Hijo<UBorder>(W, TEXT("BorderCaja")))
	{
		Caja->SetBrushColor(FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("9CBCFFCC"))));
	}
	ShellUtil::PonTexto(W, TEXT("TextDark"), TEXT("Dark"));
	if (G.FormatoDark.IsValidIndex(IndiceGuardado) && G.FormatoDark[IndiceGuardado] == 1)
	{
		W->ButDark();
	}
	W->PonerDarkTodo();
	if (G.FormatoLarge.IsValidIndex(IndiceGuardado))
	{
		W->FormatoLarge = G.FormatoLarge[IndiceGuardado];
		W->PonerTamanoTexto();
	}
	if (G.WidDerecha.IsValidIndex(IndiceGuardado) && G.WidArriba.IsValidIndex(IndiceGuardado) && G.DifXWid.IsValidIndex(IndiceGuardado) &&
	    G.DifYWid.IsValidIndex(IndiceGuardado))
	{
		W->Geometria.WidDerecha = G.WidDerecha[IndiceGuardado];
		W->Geometria.WidArriba = G.WidArriba[IndiceGuardado];
		W->Geometria.DifXWid = G.DifXWid[IndiceGuardado];
		W->Geometria.DifYWid = G.DifYWid[IndiceGuardado];
	}
	if (G.IsMaxiMini.IsValidIndex(IndiceGuardado) && G.IsMaxiMini[IndiceGuardado] == 2)
	{
		W->ButMinimize();
	}
	if (EsMovilHUD)
	{
		W->ButMinimize();
	}
	if (G.Nombre.IsValidIndex(IndiceGuardado))
	{
		ShellUtil::PonTexto(W, TEXT("TextNombreCabecera"), G.Nombre[IndiceGuardado]);
		ShellUtil::PonTexto(W->VentanaMini.Get(), TEXT("TextNombreCabecera"), G.Nombre[IndiceGuardado]);
	}
}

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
	J->AutoLogin = false;
	if (!Recordar)
	{
		J->Pass.Empty();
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
	J->GuardarPartida();
	if (J->ServerID == -1)
	{
		ButLogin();
		return;
	}
	J->ServerNombre.Empty();
	J->ServerID = -1;
	J->Modo = 0;
	J->TickerMadrid.Reset();
	UGameplayStatics::OpenLevel(this, FName(NivelBolsaMadrid), true, TEXT("IBEX35"));
}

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

// The HUD's three main views, the menus' toggles and the fitting to the viewport and scale.

namespace
{

	const TCHAR* const Botones3D[] = {TEXT("ButUser3d"), TEXT("SubirCamara"), TEXT("BajarCamara"), TEXT("ButSelfi"), TEXT("ButSave3d"),
	    TEXT("ButMovimiento"), TEXT("ButPersonaje")};

	const TCHAR* const BotonesCompactos[] = {TEXT("ButConfi"), TEXT("ButAyuda"), TEXT("ButBuscarUsuario"), TEXT("ButCarteras"),
	    TEXT("ButFavorito"), TEXT("ButTarjeta"), TEXT("TextBlockConen")};

	void AnadeLlenando(UUserWidget* Menu, const TCHAR* Caja, UWidget* Hijo)
	{
		UVerticalBox* Vertical = ShellUtil::Hijo<UVerticalBox>(Menu, Caja);
		if (Vertical == nullptr || Hijo == nullptr)
		{
			return;
		}
		if (UVerticalBoxSlot* Ranura = Vertical->AddChildToVerticalBox(Hijo))
		{
			FSlateChildSize Llenar(ESlateSizeRule::Fill);
			Llenar.Value = 1.0f;
			Ranura->SetSize(Llenar);
			Ranura->SetHorizontalAlignment(HAlign_Fill);
			Ranura->SetVerticalAlignment(VAlign_Fill);
		}
	}

	UVerticalBoxSlot* RanuraVertical(UUserWidget* Menu, const TCHAR* Nombre)
	{
		UWidget* W = ShellUtil::Hijo(Menu, Nombre);
		return W ? Cast<UVerticalBoxSlot>(W->Slot) : nullptr;
	}

	UCanvasPanelSlot* RanuraLienzo(UUserWidget* Menu, const TCHAR* Nombre)
	{
		UWidget* W = ShellUtil::Hijo(Menu, Nombre);
		return W ? Cast<UCanvasPanelSlot>(W->Slot) : nullptr;
	}

	void Colapsa(UWidget* W)
	{
		if (W)
		{
			W->SetVisibility(Colapsado);
		}
	}
}

void AHUDZendavo::MontaEscritorio(bool ConEco)
{
	UZendavoGameInstance* J = Juego();
	Modo2D = true;
	MundoSinPintar();
	EntradaPersonaje(false);
	for (const TCHAR* Boton : Botones3D)
	{
		Visibilidad(MenuAbajo, Boton, Oculto);
	}
	// The scene buttons' own row would take the window bar's room on the desktop.
	Visibilidad(MenuAbajo, TEXT("BorderMenu3d"), Colapsado);
	Visibilidad(MenuArriba, TEXT("VerticalBoxArriba"), Visible);
	Colapsa(Contenido.Get());
	Visibilidad(MenuArriba, TEXT("HorizontalBoxMobile"), Colapsado);
	Visibilidad(MenuArriba, TEXT("VerticalBoxMedio"), Visible);
	Visibilidad(MenuArriba, TEXT("VerticalBoxContenido"), Visible);
	Visibilidad(MenuArriba, TEXT("BorderFondo"), Visible);
	if (EscritorioMontado)
	{
		return;
	}
	if (UVerticalBoxSlot* Ranura = RanuraVertical(MenuArriba, TEXT("HorizontalBoxMobile")))
	{
		Ranura->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
	}
	Visibilidad(MenuAbajo, TEXT("BorderVetanaSelec"), Visible);
	Visibilidad(MenuAbajo, TEXT("BorderAbajo"), Visible);
	Colapsa(Contenido.Get());
	if (ConEco)
	{
		Colapsa(Ayuda.Get());
		if (AyudaECO)
		{
			if (AyudaECO->GetVisibility() == Visible)
			{
				AyudaECO->SetVisibility(Colapsado);
				MontaMundo3D();
				Visibilidad(MenuArriba, TEXT("VerticalBoxCamaras"), Visible);
			}
			else
			{
				AyudaECO->SetVisibility(Visible);
				ActivaAmbiente(false);
				if (J)
				{
					J->ZendavoVariables.Entrada = 2;
				}
				Visibilidad(MenuArriba, TEXT("VerticalBoxCamaras"), Colapsado);
			}
		}
		else
		{
			UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetECO.WidgetECO_C"));
			AyudaECO = Clase ? CreateWidget<UUserWidget>(GetWorld(), Clase) : nullptr;
			if (AyudaECO)
			{
				AnadeLlenando(MenuArriba, TEXT("VerticalBoxContenido"), AyudaECO.Get());
				AyudaECO->SetVisibility(Visible);
				ShellUtil::EnlazaBoton(AyudaECO.Get(), TEXT("ButMundo3D"), this, TEXT("ButEco"));
				ShellUtil::EnlazaBoton(AyudaECO.Get(), TEXT("ButMasSuben"), this, TEXT("ButMallaMasSuben"));
				ShellUtil::EnlazaBoton(AyudaECO.Get(), TEXT("ButMasBajan"), this, TEXT("ButMallaMasBajan"));
				ShellUtil::EnlazaBoton(AyudaECO.Get(), TEXT("ButListaForo"), this, TEXT("ButForo"));
				ShellUtil::EnlazaBoton(AyudaECO.Get(), TEXT("ButServidores"), this, TEXT("ButtonServidores"));
			}
			ActivaAmbiente(false);
			if (J)
			{
				J->ZendavoVariables.Entrada = 2;
			}
			Visibilidad(MenuArriba, TEXT("VerticalBoxCamaras"), Colapsado);
		}
	}
	else
	{
		Colapsa(AyudaECO.Get());
	}
	EscritorioMontado = true;
}

void AHUDZendavo::MontaPantalla2D()
{
	UZendavoGameInstance* J = Juego();
	ActivaAmbiente(false);
	Modo2D = true;
	MundoSinPintar();
	EntradaPersonaje(false);
	for (const TCHAR* Boton : Botones3D)
	{
		Visibilidad(MenuAbajo, Boton, Oculto);
	}
	// The scene buttons' own row would take the window bar's room on the desktop.
	Visibilidad(MenuAbajo, TEXT("BorderMenu3d"), Colapsado);
	Visibilidad(MenuArriba, TEXT("VerticalBoxArriba"), Visible);
	if (J)
	{
		J->ZendavoVariables.Entrada = 1;
	}
	Colapsa(Ayuda.Get());
	Colapsa(AyudaECO.Get());
	Visibilidad(MenuArriba, TEXT("HorizontalBoxMobile"), Colapsado);
	Visibilidad(MenuArriba, TEXT("VerticalBoxMedio"), Visible);
	Visibilidad(MenuArriba, TEXT("VerticalBoxContenido"), Visible);
	Visibilidad(MenuArriba, TEXT("BorderFondo"), Visible);
	Visibilidad(MenuArriba, TEXT("BorderServidores"), Colapsado);
	Visibilidad(MenuArriba, TEXT("VerticalBoxCamaras"), Colapsado);
	if (EscritorioMontado && Contenido)
	{
		Contenido->SetVisibility(Visible);
		return;
	}
	if (Contenido == nullptr)
	{
		// The home panel belongs to the market views; without its layout the desktop stays empty.
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetContenido.WidgetContenido_C"));
		if (Clase)
		{
			Visibilidad(MenuArriba, TEXT("VerticalBoxContenido"), Oculto);
			Contenido = CreateWidget<UUserWidget>(GetWorld(), Clase);
			AnadeLlenando(MenuArriba, TEXT("VerticalBoxContenido"), Contenido.Get());
			if (UCanvasPanelSlot* Caja = RanuraLienzo(Contenido.Get(), TEXT("SizeBoxCaja")))
			{
				Caja->SetPosition(FVector2D(0, 0));
				Caja->SetSize(FVector2D(0, 0));
				Caja->SetAnchors(FAnchors(0, 0, 1, 1));
			}
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButConfi"), this, TEXT("ButConfi"));
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButCarteras1"), this, TEXT("ButCarteras"));
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButVerCartera1"), this, TEXT("ButCarteras"));
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButFavorito"), this, TEXT("ButFavoritos"));
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButVerFavoritos"), this, TEXT("ButFavoritos"));
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButVerFavoritos2"), this, TEXT("ButFavoritos"));
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButBuscarUsuario"), this, TEXT("ButBuscarUsuario"));
			FOutputDeviceNull Nulo;
			Contenido->CallFunctionByNameWithArguments(TEXT("PedirHome"), Nulo, nullptr, true);
		}
	}
	EscritorioMontado = true;
}

void AHUDZendavo::MontaMundo3D()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	if (J->Modo == 7)
	{
		ButtonServidores();
		return;
	}
	ActivaAmbiente(true);
	Modo2D = false;
	MundoSinPintar();
	J->ZendavoVariables.Entrada = 0;
	EntradaPersonaje(true);
	Visibilidad(MenuArriba, TEXT("BorderServidores"), Visible);
	Visibilidad(MenuArriba, TEXT("VerticalBoxCamaras"), Visible);
	Visibilidad(MenuAbajo, TEXT("ButUser3d"), Visible);
	Visibilidad(MenuAbajo, TEXT("ButSelfi"), Visible);
	Visibilidad(MenuAbajo, TEXT("ButSave3d"), Oculto);
	Visibilidad(MenuAbajo, TEXT("SubirCamara"), Visible);
	Visibilidad(MenuAbajo, TEXT("BajarCamara"), Visible);
	Visibilidad(MenuAbajo, TEXT("ButMovimiento"), Visible);
	Visibilidad(MenuAbajo, TEXT("ButPersonaje"), Visible);
	Visibilidad(MenuArriba, TEXT("VerticalBoxArriba"), Colapsado);
	if (J->Mobile)
	{
		Visibilidad(MenuAbajo, TEXT("SubirCamara"), Oculto);
		Visibilidad(MenuAbajo, TEXT("BajarCamara"), Oculto);
	}
	Visibilidad(MenuAbajo, TEXT("BorderMenu3d"), Visible);
	Visibilidad(MenuAbajo, TEXT("HorizontalBox3d"), Visible);
	Visibilidad(MenuArriba, TEXT("HorizontalBoxMobile"), Colapsado);
	Visibilidad(MenuArriba, TEXT("VerticalBoxMedio"), Colapsado);
	Visibilidad(MenuArriba, TEXT("BorderFondo"), Colapsado);
}

void AHUDZendavo::MuestraCajasMovil()
{
	if (!EsMovilHUD)
	{
		return;
	}
	Visibilidad(MenuArriba, TEXT("HorizontalBoxMobile"), Visible);
	Visibilidad(MenuArriba, TEXT("VerticalBoxMedio"), Visible);
	Visibilidad(MenuAbajo, TEXT("HorizontalBox3d"), Colapsado);
}

void AHUDZendavo::MinimizarTodas()
{
	if (EsMovilHUD)
	{
		for (int32 I = 0; I < VentanasAbiertas.Num(); ++I)
		{
			UUserWidgetVetana* Ventana = VentanasAbiertas[I].Get();
			if (Ventana && Ventana->Geometria.IsMaxiMini < 2)
			{
				Ventana->Minimizar();
			}
		}
	}
	Visibilidad(MenuAbajo, TEXT("ButSave"), Visible);
}

void AHUDZendavo::AplicaMenus()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	UVerticalBoxSlot* RanuraMovil = RanuraVertical(MenuArriba, TEXT("HorizontalBoxMobile"));
	if (J->MenusOcultos == 0)
	{
		Visibilidad(MenuAbajo, TEXT("BorderMenu"), Colapsado);
		Visibilidad(MenuAbajo, TEXT("BorderMenuArriba"), Colapsado);
		J->MenusOcultos = 1;
		TickersGuardado = J->ZendavoVariables.TickersVer;
		J->ZendavoVariables.TickersVer = true;
		ButOcultarTicker();
		if (RanuraMovil)
		{
			RanuraMovil->SetPadding(FMargin(0));
		}
		Visibilidad(MenuAbajo, TEXT("BorderVetanaSelec"), Colapsado);
		return;
	}
	J->MenusOcultos = 0;
	float Arriba = 0.f;
	if (TickersGuardado)
	{
		J->ZendavoVariables.TickersVer = false;
		Visibilidad(MenuArriba, TEXT("VerticalBoxZendavo"), Visible);
		Arriba = 60.f;
	}
	else
	{
		J->ZendavoVariables.TickersVer = true;
	}
	ButOcultarTicker();
	ButMenus1();
	if (RanuraMovil)
	{
		RanuraMovil->SetPadding(FMargin(0.f, Arriba, 0.f, 100.f));
	}
	Visibilidad(MenuAbajo, TEXT("BorderVetanaSelec"), Visible);
}

void AHUDZendavo::ViewportCambiado(FViewport* Viewport, uint32 Sin)
{
	UZendavoGameInstance* J = Juego();
	if (Viewport)
	{
		const FIntPoint Tamano = Viewport->GetSizeXY();
		TamanoViewport = FVector2D(Tamano.X, Tamano.Y);
	}
	if (J && TamanoViewport.X != 0 && J->ZendavoVariables.PrimeraVez)
	{
		if (J->Mobile)
		{
			const double X = TamanoViewport.X;
			const float Escala = X < 650 ? 1.6f : (X < 750 ? 1.5f : 1.0f);
			GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = Escala;
			J->EscalaActual = Escala;
			J->ZendavoVariables.EscalaDPI = Escala;
			AplicaEscala();
			J->GuardarPartida();
		}
		else
		{
			FDatosGrafico Indice;
			Indice.ISIN = TEXT("ES0SI0000005");
			Indice.Plaza = TEXT("55");
			Indice.NombreLargo = TEXT("IBEX 35");
			AbrirGrafico(nullptr, &Indice, -1, 0);
			ButAyuda();
		}
		J->ZendavoVariables.PrimeraVez = false;
		J->GuardarPartida();
	}
	AplicaEscala();
	// Each frame keeps its distance to the nearer viewport edges.
	if (TamanoViewport.X > 0 && TamanoViewport.Y > 0)
	{
		for (const TObjectPtr<UUserWidgetVetana>& V : VentanasAbiertas)
		{
			if (V)
			{
				V->PonerTitulo(int32(TamanoViewport.X), int32(TamanoViewport.Y));
			}
		}
	}
}

void AHUDZendavo::AplicaEscala()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	FOutputDeviceNull Nulo;
	CallFunctionByNameWithArguments(TEXT("AnchoTicker"), Nulo, nullptr, true);
	const float Escala = J->EscalaActual > 0.f ? J->EscalaActual : 1.f;
	const double Ancho = TamanoViewport.X / Escala;
	if (Ancho > 800.0 && MenuCompacto == 1)
	{
		MenuCompacto = 0;
		for (const TCHAR* Nombre : BotonesCompactos)
		{
			Visibilidad(MenuAbajo, Nombre, Visible);
		}
		Visibilidad(MenuAbajo, TEXT("HorizontalBoxArriba"), Visible);
		Visibilidad(MenuAbajo, TEXT("VerticalBoxUser"), Visible);
	}
	else if (Ancho <= 800.0 && MenuCompacto == 0)
	{
		MenuCompacto = 1;
		for (const TCHAR* Nombre : BotonesCompactos)
		{
			Visibilidad(MenuAbajo, Nombre, Colapsado);
		}
	}
	if (Modo2D && Contenido)
	{
		Contenido->CallFunctionByNameWithArguments(
		    *FString::Printf(TEXT("AjustaTamano %d %d"), int32(TamanoViewport.X), int32(TamanoViewport.Y)), Nulo, nullptr, true);
	}
	if (J->Mobile)
	{
		LeeMargenesMovil();
		const int32 T = MargenSuperiorMovil();
		const int32 B = MargenInferiorMovil();
		if (UCanvasPanelSlot* Abajo = RanuraLienzo(MenuAbajo, TEXT("VerticalBoxAbajo")))
		{
			Abajo->SetPosition(FVector2D(0, -100 - B));
			Abajo->SetSize(FVector2D(0, 100));
		}
		if (UWidget* Principal = ShellUtil::Hijo(MenuAbajo, TEXT("HorizontalBoxPrincipal")))
		{
			if (UAlignedPanelSlot* Ranura = Cast<UAlignedPanelSlot>(Principal->Slot))
			{
				Ranura->SetPadding(FMargin(0));
			}
		}
		if (UCanvasPanelSlot* Arriba = RanuraLienzo(MenuArriba, TEXT("VerticalBoxArriba")))
		{
			Arriba->SetOffsets(FMargin(0, T, 0, B));
		}
	}
}

void AHUDZendavo::LeeMargenesMovil()
{
	MargenArriba = 81;
	MargenAbajo = 144;
	ModoMargenes = 1;
	AltoReferencia = 1100;
	MargenesMovil = TEXT("81-144-2300-1-");
	TArray<FString> Partes;
	MargenesMovil.ParseIntoArray(Partes, TEXT("-"), false);
	int32* const Destinos[] = {&MargenArriba, &MargenAbajo, &AltoReferencia, &ModoMargenes};
	for (int32 I = 0; I < 4 && I < Partes.Num(); ++I)
	{
		*Destinos[I] = FCString::Atoi(*Partes[I]);
	}
}

int32 AHUDZendavo::MargenSuperiorMovil() const
{
	const UZendavoGameInstance* J = Juego();
	const float Escala = J && J->EscalaActual > 0.f ? J->EscalaActual : 1.f;
	const int32 Divisor = MargenArriba > 0 ? FMath::Max(AltoReferencia / MargenArriba, 1) : 1;
	return int32(std::trunc(std::trunc(TamanoViewport.Y / Divisor) / Escala));
}

int32 AHUDZendavo::MargenInferiorMovil() const
{
	const UZendavoGameInstance* J = Juego();
	const float Escala = J && J->EscalaActual > 0.f ? J->EscalaActual : 1.f;
	const int32 Divisor = MargenAbajo > 0 ? FMath::Max(AltoReferencia / MargenAbajo, 1) : 1;
	return int32(std::trunc(std::trunc(TamanoViewport.Y / Divisor) / Escala));
}

void AHUDZendavo::MuestraEnCaja(UUserWidget* Widget)
{
	if (Widget == nullptr)
	{
		return;
	}
	UZendavoGameInstance* J = Juego();
	if (J && J->Mobile && J->EscalaActual >= 1.3f)
	{
		if (UCanvasPanelSlot* Caja = RanuraLienzo(Widget, TEXT("SizeBoxCaja")))
		{
			Caja->SetPosition(FVector2D(0, 0));
			Caja->SetOffsets(FMargin(0, MargenSuperiorMovil(), 0, MargenInferiorMovil()));
			Caja->SetAnchors(FAnchors(0, 0, 1, 1));
		}
	}
	Widget->AddToViewport(0);
}

void AHUDZendavo::PonEscala(float Escala)
{
	GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = Escala;
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	J->EscalaActual = Escala;
	AplicaEscala();
	J->ZendavoVariables.EscalaDPI = Escala;
	J->GuardarPartida();
}

void AHUDZendavo::PonAmbiente(int32 Ajuste)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	J->ZendavoVariables.Ambiente = Ajuste;
	if (AudioComponent == nullptr && MySoundCue)
	{
		AudioComponent = UGameplayStatics::SpawnSound2D(this, MySoundCue.Get(), 1.f, 1.f, 0.f, nullptr, false, true);
	}
	if (AudioComponent)
	{
		if (Ajuste != 0 && J->ZendavoVariables.Ambiente == 1)
		{
			AudioComponent->Play(0.f);
		}
		else
		{
			AudioComponent->Stop();
		}
	}
	J->GuardarPartida();
}

void AHUDZendavo::ActivaAmbiente(bool Encendido)
{
	UZendavoGameInstance* J = Juego();
	if (AudioComponent == nullptr && MySoundCue)
	{
		AudioComponent = UGameplayStatics::SpawnSound2D(this, MySoundCue.Get(), 0.2f, 1.f, 0.f, nullptr, false, true);
	}
	if (AudioComponent)
	{
		if (Encendido && J && J->ZendavoVariables.Ambiente == 1)
		{
			AudioComponent->Play(0.f);
		}
		else
		{
			AudioComponent->Stop();
		}
	}
}

void AHUDZendavo::ReiniciaBotonesCamara()
{
	for (const TCHAR* Nombre : {TEXT("ButCamaraPersonaje"), TEXT("ButCamaraValores"), TEXT("ButCamaraSeguridad")})
	{
		if (UButton* Boton = ShellUtil::Hijo<UButton>(MenuArriba, Nombre))
		{
			Boton->SetColorAndOpacity(FLinearColor::White);
		}
	}
}

FString AHUDZendavo::FormateaNumero(FString Texto, int32 Corte) const { return UZendavoGameInstance::FormateaNumero(Texto, Corte); }

FVentanasDef* AHUDZendavo::AparienciaDe(UZendavoGameInstance& J, int32 Tipo)
{
	switch (Tipo)
	{
	case 0: return &J.VenChatIns;
	case 1: return &J.VenGraficoIns;
	case 2: return &J.VenTicksIns;
	case 3: return &J.VenMercadoIns;
	case 4: return &J.VenCarteraIns;
	case 5: return &J.VenAlarmasIns;
	case 6:
	case 12: return &J.VenUserIns;
	case 7: return &J.VenInfoIns;
	case 8: return &J.VenNoticiasIns;
	case 13: return &J.VenTecnicoIns;
	default: return nullptr;
	}
}

namespace
{
	// Names, ISINs and markets compare without case; two empty texts are equal.
	bool Igual(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
}

void AHUDZendavo::QuitaVentana(UUserWidgetVetana* Ventana)
{
	const int32 Indice =
	    VentanasAbiertas.IndexOfByPredicate([Ventana](const TObjectPtr<UUserWidgetVetana>& W) { return W.Get() == Ventana; });
	if (Indice == INDEX_NONE)
	{
		return;
	}
	switch (Ventana->Tipo)
	{
	case 0: Ventana->WindChat = nullptr; break;
	case 1:
		if (Ventana->WindGrafico)
		{
			Ventana->WindGrafico->ButCerrar();
		}
		Ventana->WindGrafico = nullptr;
		break;
	case 12: Ventana->WindMalla = nullptr; break;
	default: break;
	}
	VentanasAbiertas.RemoveAt(Indice);
	if (!EsMovilHUD)
	{
		return;
	}
	Visibilidad(MenuArriba, TEXT("HorizontalBoxMobile"), Oculto);
	if (UWidget* Caja = ShellUtil::Hijo(MenuArriba, TEXT("HorizontalBoxMobile")))
	{
		if (UAlignedPanelSlot* Ranura = Cast<UAlignedPanelSlot>(Caja->Slot))
		{
			Ranura->SetHorizontalAlignment(HAlign_Left);
		}
	}
	if (!Modo2D)
	{
		MundoSinPintar();
		EntradaPersonaje(true);
		return;
	}
	Visibilidad(MenuArriba, TEXT("BorderFondo"), Visible);
	if (AyudaECO && AyudaECO->GetVisibility() == Visible)
	{
		MontaEscritorio(true);
	}
	else
	{
		MontaPantalla2D();
	}
}

void AHUDZendavo::NuevoMensajeForo(FMensajeForo Mensaje)
{
	UZendavoGameInstance* J = Juego();
	// A favourite counts a message once, however many forum windows do not show it.
	bool FavoritosContados = false;
	for (int32 I = 0; I < VentanasAbiertas.Num(); ++I)
	{
		UUserWidgetVetana* V = VentanasAbiertas[I].Get();
		if (V == nullptr)
		{
			continue;
		}
		if (V->Tipo == 6 && V->WindUser)
		{
			UUserWidChatMensajes* Lista = V->WindUser->ChatMensajes.Get();
			if (Lista && V->WindUser->ModoLista == 1 && Igual(V->WindUser->NombreUsuario, Mensaje.NombreUsuario))
			{
				if (Lista->Desplazamiento() > 300.0f)
				{
					Lista->Pendientes.Add(Mensaje);
				}
				else
				{
					Lista->MostrarFilas();
					Lista->AnadirMensaje(Mensaje, 0, 0, 1);
				}
			}
		}
		if (V->Tipo == 1 && V->WindGrafico && V->WindGrafico->GraficoInfor)
		{
			V->WindGrafico->GraficoInfor->NuevoMensajeForo(Mensaje);
		}
		UUserWidChat* Chat = V->WindChat.Get();
		if (V->Tipo != 0 || Chat == nullptr)
		{
			continue;
		}
		UUserWidChatMensajes* Lista = Chat->ChatMensajes.Get();
		const bool DeEsteForo = Igual(Mensaje.ISIN, Chat->ISIN) || Igual(Chat->ISIN, TEXT("Todos"));
		if (Chat->TipoLista == 0 && DeEsteForo && Lista)
		{
			if (Lista->Desplazamiento() > 600.0f)
			{
				Lista->Pendientes.Add(Mensaje);
				ShellUtil::Visibilidad(Chat, TEXT("BorderHayMensajes"), Visible);
			}
			else
			{
				Lista->MostrarFilas();
				Lista->AnadirMensaje(Mensaje, 0, 0, 1);
			}
			if (V->Geometria.IsMaxiMini == 2)
			{
				Visibilidad(V->VentanaMini.Get(), TEXT("BorderAlarAviso"), Visible);
				UTextBlock* Cuenta = ShellUtil::Hijo<UTextBlock>(V->VentanaMini.Get(), TEXT("TextAlarAviso"));
				if (Cuenta)
				{
					const int32 Antes = UZendavoGameInstance::TextoAEntero(Cuenta->GetText().ToString());
					Cuenta->SetText(FText::AsNumber(Antes + 1));
				}
			}
		}
		const bool Muestra = Chat->TipoLista == 0 && Igual(Chat->ISIN, Mensaje.ISIN) && Lista &&
		                     Lista->GetVisibility() != ESlateVisibility::Collapsed && Lista->GetVisibility() != ESlateVisibility::Hidden;
		if (Muestra || J == nullptr)
		{
			continue;
		}
		const int32 Primeros = FMath::Min(J->Favoritos.Num(), 6);
		for (int32 N = 0; N < Primeros; ++N)
		{
			if (Igual(J->Favoritos[N].ISIN, Mensaje.ISIN))
			{
				if (!FavoritosContados)
				{
					++J->Favoritos[N].MensajesNuevos;
				}
				Chat->RellenarBotonFavorito(N);
			}
		}
		FavoritosContados = true;
	}
}

void AHUDZendavo::NuevoMensajePrivado(FMensajeForo Mensaje)
{
	bool Entregado = false;
	for (const TObjectPtr<UUserWidgetVetana>& Entrada : VentanasAbiertas)
	{
		UUserWidgetVetana* V = Entrada.Get();
		UUserWidUser* Pagina = V && V->Tipo == 6 ? V->WindUser.Get() : nullptr;
		if (Pagina == nullptr || Pagina->ScrollMensajes == nullptr || !Igual(Pagina->NombreUsuario, Mensaje.EnlaceMensaje))
		{
			continue;
		}
		Pagina->MuestraPrivados(Mensaje, 0, 1);
		Entregado = true;
		if (V->Geometria.IsMaxiMini == 2)
		{
			if (UBorder* Aviso = ShellUtil::Hijo<UBorder>(V->VentanaMini.Get(), TEXT("BorderAlarAviso")))
			{
				Aviso->SetBrushColor(FLinearColor(1.0f, 0.286f, 0.0f, 1.0f));
				Aviso->SetVisibility(Visible);
			}
			if (UTextBlock* Cuenta = ShellUtil::Hijo<UTextBlock>(V->VentanaMini.Get(), TEXT("TextAlarAviso")))
			{
				Cuenta->SetText(FText::AsNumber(UZendavoGameInstance::TextoAEntero(Cuenta->GetText().ToString()) + 1));
			}
		}
	}
	UZendavoGameInstance* J = Juego();
	if (Entregado || J == nullptr)
	{
		return;
	}
	++J->MensajesPrivados;
	MensajesPrivadosHUD = J->MensajesPrivados;
	Visibilidad(MenuAbajo, TEXT("SizeBoxMensa"), Visible);
	Visibilidad(MenuAbajo, TEXT("BorderUserAvisoPrivado"), Visible);
	ShellUtil::PonTexto(MenuAbajo, TEXT("TextUserAviso"), FText::AsNumber(MensajesPrivadosHUD).ToString());
}

void AHUDZendavo::MarcaRefrescoChat()
{
	for (const TObjectPtr<UUserWidgetVetana>& Entrada : VentanasAbiertas)
	{
		UUserWidgetVetana* V = Entrada.Get();
		if (V && V->Tipo == 0 && V->WindChat && V->WindChat->ChatMensajes)
		{
			V->WindChat->Recargar = true;
		}
	}
}

namespace
{
	// The record a 3D chart shows: its quote screen's in list mode, otherwise its engine's; a
	// monitor that has drawn nothing yet gives its value's identity.
	FDatosGrafico ValorDeActor(const AGraficoStockActor* Actor)
	{
		FDatosGrafico Valor = Actor->Tipo == 11 && Actor->PantallaLista ? Actor->PantallaLista->Cotizacion : Actor->Dibujado();
		if (Valor.ISIN.IsEmpty())
		{
			Valor.ISIN = Actor->ISIN;
			Valor.Plaza = Actor->Plaza;
		}
		return Valor;
	}

	// The value a window opened from a 3D chart or for a value shows; none for a general window.
	FDatosGrafico ValorPedido(const AGraficoStockActor* Actor, const FDatosGrafico* Valor)
	{
		return Actor ? ValorDeActor(Actor) : (Valor ? *Valor : FDatosGrafico());
	}

	// Frame and content show the same value.
	template <typename T>
	void DaValor(UUserWidgetVetana* V, T* Contenido, const FDatosGrafico& Registro)
	{
		Contenido->Valor = Registro;
		V->Valor = Registro;
	}

	FDatosGrafico TodosLosValores()
	{
		FDatosGrafico Todos;
		Todos.ISIN = TEXT("Todas");
		Todos.Plaza = TEXT("55");
		return Todos;
	}

	// Sets the frame's reference of the kind and the content's reference to its frame.
	void EnlazaContenido(UUserWidgetVetana* V, int32 Tipo, UUserWidget* C)
	{
		switch (Tipo)
		{
		case 0:
			V->WindChat = Cast<UUserWidChat>(C);
			V->WindChat->VentanaPadre = V;
			break;
		case 1:
			V->WindGrafico = Cast<UUserWidGrafico>(C);
			V->WindGrafico->VentanaPadre = V;
			break;
		case 2:
			V->WindTicks = Cast<UUserWidTicks>(C);
			V->WindTicks->VentanaPadre = V;
			break;
		case 3: V->WindMercado = Cast<UUserWidMercado>(C); break;
		case 4:
			V->WindCartera = Cast<UUserWidCartera>(C);
			V->WindCartera->VentanaPadre = V;
			break;
		case 5:
			V->WindAlarmas = Cast<UUserWidAlarma>(C);
			V->WindAlarmas->VentanaPadre = V;
			break;
		case 6:
			V->WindUser = Cast<UUserWidUser>(C);
			V->WindUser->VentanaPadre = V;
			break;
		case 7: V->WindInfo = Cast<UUserWidInformacion>(C); break;
		case 8: V->WindNoticias = Cast<UUserWidNoticias>(C); break;
		case 10: V->WindFotos = Cast<UUserWidFoto>(C); break;
		case 12:
			V->WindMalla = Cast<UUserWidMalla>(C);
			V->WindMalla->VentanaPadre = V;
			break;
		case 13: V->WindTecnico = Cast<UUserWidTecnico>(C); break;
		default: break;
		}
	}

	const TCHAR* const ErrorServidor = TEXT("Error en Servidor");
	const TCHAR* const ErrorEnvio = TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo.");
}

bool AHUDZendavo::SinSesion()
{
	const UZendavoGameInstance* J = Juego();
	if (J && J->Logeado != 0)
	{
		return false;
	}
	ButLogin();
	return true;
}

void AHUDZendavo::AlFrenteOMinimiza(UUserWidgetVetana* V)
{
	// On a phone, opening a shown list or user page again folds it away.
	if (EsMovilHUD && V->Geometria.IsMaxiMini == 0)
	{
		V->Minimizar();
	}
	else
	{
		AlFrente(V);
	}
}

void AHUDZendavo::AlFrente(UUserWidgetVetana* V)
{
	if (V->EnVentanaNativa && V->VentanaNativa)
	{
		V->VentanaNativa->BringToFront(true);
	}
	else if (V->Geometria.IsMaxiMini == 2)
	{
		V->Restaurar();
	}
	else if (!EsMovilHUD)
	{
		// Added again, the frame is drawn above the others.
		V->RemoveFromParent();
		V->AddToViewport(0);
	}
}

void AHUDZendavo::CambiaA(UUserWidgetVetana* V, int32 Tipo)
{
	V->Tipo = Tipo;
	V->PonContenido(V->ContenidoDe(Tipo));
	V->PonerDarkTodo();
	V->PonerCabecera();
}

void AHUDZendavo::AlFrenteComo(UUserWidgetVetana* V, int32 Tipo)
{
	if (V->Tipo != Tipo)
	{
		CambiaA(V, Tipo);
	}
	AlFrente(V);
}

UUserWidgetVetana* AHUDZendavo::Abierta(TFunctionRef<bool(const UUserWidgetVetana&)> Es, int32* Indice) const
{
	for (int32 I = 0; I < VentanasAbiertas.Num(); ++I)
	{
		UUserWidgetVetana* V = VentanasAbiertas[I].Get();
		if (V && Es(*V))
		{
			if (Indice)
			{
				*Indice = I;
			}
			return V;
		}
	}
	return nullptr;
}

UUserWidgetVetana* AHUDZendavo::PreparaVentana(
    int32 Tipo, UClass* Clase, UClass* Esperada, const FDatosGrafico* Reuso, UUserWidget*& Contenido, int32& Indice, bool& Reusada)
{
	UZendavoGameInstance* J = Juego();
	Contenido = nullptr;
	Indice = INDEX_NONE;
	Reusada = false;
	if (J == nullptr || Clase == nullptr || !Clase->IsChildOf(Esperada))
	{
		return nullptr;
	}
	UUserWidgetVetana* V = nullptr;
	if (J->Mobile && Reuso)
	{
		Indice = VentanasAbiertas.IndexOfByPredicate(
		    [Reuso](const TObjectPtr<UUserWidgetVetana>& W) { return W && Igual(W->Valor.ISIN, Reuso->ISIN); });
		V = Indice != INDEX_NONE ? VentanasAbiertas[Indice].Get() : nullptr;
		Reusada = V != nullptr;
	}
	if (V == nullptr)
	{
		UClass* Marco = HUDWidgetVentana.Get();
		if (Marco == nullptr || !Marco->IsChildOf(UUserWidgetVetana::StaticClass()))
		{
			return nullptr;
		}
		const int32 Maximizada = AcopladaMaximizada;
		MinimizarTodas();
		AcopladaMaximizada = Maximizada;
		V = Cast<UUserWidgetVetana>(CreateWidget<UUserWidget>(GetWorld(), Marco));
		if (V == nullptr)
		{
			return nullptr;
		}
	}
	Contenido = CreateWidget<UUserWidget>(GetWorld(), Clase);
	if (Contenido == nullptr)
	{
		return nullptr;
	}
	if (Reusada && V->CajaContenido && V->CajaContenido->GetChildrenCount() > 0)
	{
		V->CajaContenido->RemoveChildAt(0);
	}
	if (!Reusada)
	{
		Indice = VentanasAbiertas.Add(V);
	}
	MuestraCajasMovil();
	EnlazaContenido(V, Tipo, Contenido);
	V->Tipo = Tipo;
	V->Acoplada = EsMovilHUD;
	return V;
}

template <typename T>
AHUDZendavo::TVentanaNueva<T> AHUDZendavo::NuevaVentana(int32 Tipo, UClass* Clase, const FDatosGrafico* Reuso)
{
	TVentanaNueva<T> N;
	UUserWidget* C = nullptr;
	UUserWidgetVetana* V = PreparaVentana(Tipo, Clase, T::StaticClass(), Reuso, C, N.Indice, N.Reusada);
	N.Contenido = Cast<T>(C);
	N.Marco = N.Contenido ? V : nullptr;
	return N;
}

void AHUDZendavo::MuestraVentana(
    UUserWidgetVetana* V, UUserWidget* Contenido, bool Reusada, bool Normal, FVector2D Tamano, FVector2D Posicion)
{
	if (Reusada)
	{
		V->PonContenido(Contenido);
		V->PonerCabecera();
		V->Restaurar();
	}
	else
	{
		Coloca(V, Contenido, Normal, Tamano, Posicion);
	}
}

template <typename T>
FDatosGrafico AHUDZendavo::RestauraGuardada(UUserWidgetVetana* V, T* Contenido, int32 Indice, int32 IndiceGuardado)
{
	const FDatosGrafico Registro = Guardado(IndiceGuardado);
	DaValor(V, Contenido, Registro);
	AplicaVentanaGuardada(Indice, IndiceGuardado);
	return Registro;
}

void AHUDZendavo::Coloca(UUserWidgetVetana* V, UUserWidget* Contenido, bool Normal, FVector2D Tamano, FVector2D Posicion)
{
	if (EsMovilHUD)
	{
		V->AcoplarMovil(0);
	}
	else if (!V->IsInViewport())
	{
		V->AddToViewport(0);
	}
	V->PonContenido(Contenido);
	if (!EsMovilHUD && Normal)
	{
		V->PonerTamano(Tamano.X, Tamano.Y);
		V->Mover(Posicion.X, Posicion.Y);
	}
}

void AHUDZendavo::Apariencia(UUserWidgetVetana* V, int32 Tipo)
{
	UZendavoGameInstance* J = Juego();
	const FVentanasDef* Ajuste = J ? AparienciaDe(*J, Tipo) : nullptr;
	if (Ajuste == nullptr)
	{
		return;
	}
	// The frame's own buttons write the setting back; read it first.
	const int32 Fuente = Ajuste->Fuente;
	if (Ajuste->Fondo == 1)
	{
		V->ButDark();
	}
	if (Fuente == 1)
	{
		V->ButLArge();
	}
}

void AHUDZendavo::Titula(UUserWidgetVetana* V, const FString& Titulo) { ShellUtil::PonTexto(V, TEXT("TextNombreCabecera"), Titulo); }

void AHUDZendavo::TitulaYColoca(UUserWidgetVetana* V)
{
	if (TamanoViewport.X != 0)
	{
		V->PonerTitulo(int32(TamanoViewport.X), int32(TamanoViewport.Y));
	}
}

FDatosGrafico AHUDZendavo::Guardado(int32 I) const
{
	FDatosGrafico Registro;
	const FDatosVentanas& G = VentanasGuardadas;
	Registro.ISIN = G.ISIN.IsValidIndex(I) ? G.ISIN[I] : FString();
	Registro.Plaza = G.Plaza.IsValidIndex(I) ? G.Plaza[I] : FString();
	Registro.NombreLargo = G.Nombre.IsValidIndex(I) ? G.Nombre[I] : FString();
	return Registro;
}

int32 AHUDZendavo::AbrirGrafico(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado, int32 IdCompartido)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return INDEX_NONE;
	}
	const bool Normal = IndiceGuardado < 0;
	if (Actor == nullptr && IdCompartido == 0 && Normal && Valor)
	{
		// Two markets of one ISIN share a chart window.
		const auto MismoValor = [Valor](const UUserWidgetVetana& W)
		{ return W.WindGrafico && Igual(W.WindGrafico->ValorMostrado().ISIN, Valor->ISIN); };
		int32 I = INDEX_NONE;
		if (UUserWidgetVetana* V = Abierta(MismoValor, &I))
		{
			AlFrenteComo(V, 1);
			return I;
		}
	}
	const FDatosGrafico Registro = Normal ? FDatosGrafico() : Guardado(IndiceGuardado);
	const auto [V, Pane, Indice, Reusada] = NuevaVentana<UUserWidGrafico>(1, ClaseGrafico.Get(), Valor);
	if (V == nullptr)
	{
		return INDEX_NONE;
	}
	if (Reusada)
	{
		V->PonerCabecera();
		V->Restaurar();
	}
	if (!Normal)
	{
		Pane->DatosValor = Registro;
	}
	else if (Actor)
	{
		Pane->ActorGrafico = Actor;
		Pane->DatosValor = ValorDeActor(Actor);
	}
	else if (IdCompartido == 0 && Valor)
	{
		Pane->DatosValor = *Valor;
		J->IndiceDefecto = Valor->ISIN;
	}
	V->Valor = Pane->DatosValor;
	if (!Reusada)
	{
		Coloca(V, Pane, Normal, FVector2D(1100, 800), FVector2D(-650, -450));
	}
	if (!Normal)
	{
		AplicaVentanaGuardada(Indice, IndiceGuardado);
		if (VentanasGuardadas.ConfiXML.IsValidIndex(IndiceGuardado))
		{
			Pane->ConfiguracionGuardada = VentanasGuardadas.ConfiXML[IndiceGuardado];
		}
	}
	if (IdCompartido != 0)
	{
		Pane->CargarGraficoCompartido(IdCompartido);
	}
	if (Normal)
	{
		Titula(V, Pane->DatosValor.Nombre);
		const int32 Fuente = J->VenGraficoIns.Fuente;
		Apariencia(V, 1);
		V->FormatoLarge = Fuente;
		Pane->TamanoTexto = Fuente;
	}
	V->PonerDarkTodo();
	TitulaYColoca(V);
	return Indice;
}

void AHUDZendavo::FavoritosForo(UUserWidChat* Chat)
{
	UZendavoGameInstance* J = Juego();
	Chat->CrearBotonesFavoritos();
	const int32 Botones = J ? FMath::Min(J->Favoritos.Num(), 6) : 0;
	for (int32 N = 0; N < Botones; ++N)
	{
		Chat->RellenarBotonFavorito(N);
	}
}

int32 AHUDZendavo::AbrirForo(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return INDEX_NONE;
	}
	const bool Normal = IndiceGuardado < 0;
	if (Normal)
	{
		const auto Toma = [Actor, Valor](const UUserWidgetVetana& W)
		{
			const UUserWidChat* Chat = W.WindChat.Get();
			return Chat && (Actor ? Igual(Chat->ISIN, Actor->ISIN)
			                      : (Valor ? Igual(Chat->ISIN, Valor->ISIN) && Chat->ForoValor == 1 : Chat->ForoValor == 0));
		};
		int32 I = INDEX_NONE;
		if (UUserWidgetVetana* V = Abierta(Toma, &I))
		{
			AlFrenteComo(V, 0);
			return I;
		}
	}
	const FDatosGrafico Registro = Normal ? FDatosGrafico() : Guardado(IndiceGuardado);
	// Named, not bound: the lambdas below capture them.
	const TVentanaNueva<UUserWidChat> Nueva = NuevaVentana<UUserWidChat>(0, ClaseChat.Get(), Valor);
	UUserWidgetVetana* const V = Nueva.Marco;
	UUserWidChat* const Chat = Nueva.Contenido;
	const int32 Indice = Nueva.Indice;
	const bool Reusada = Nueva.Reusada;
	if (V == nullptr)
	{
		return INDEX_NONE;
	}
	Chat->IdUser = J->Personaje.IdUser;
	Chat->IkUser = J->IkUser;
	auto PideMensajes = [Chat]()
	{ Chat->EnviarPeticion(TEXT("/ForoUnreal?Tipo=0&ISIN=") + Chat->ISIN + TEXT("&Plaza=") + Chat->Plaza + TEXT("&IdMen=0&IdUser=0"), 0); };
	auto ColocaForo = [&]() { MuestraVentana(V, Chat, Reusada, Normal, FVector2D(450, 700), FVector2D(-220, -400)); };
	auto ForoGeneral = [&]()
	{
		Chat->ForoValor = 0;
		FavoritosForo(Chat);
		if (J->Mobile)
		{
			ShellUtil::Visibilidad(V, TEXT("BorderAbajo"), ESlateVisibility::Collapsed);
		}
		V->VerBotonesValor(0, nullptr);
		Chat->ButLista();
	};
	if (Normal)
	{
		if (Actor || Valor)
		{
			const FDatosGrafico Registro2 = Actor ? ValorDeActor(Actor) : *Valor;
			Titula(V, Registro2.Nombre);
			Chat->Valor = Registro2;
			V->Valor = Registro2;
			Chat->PonerTextoEntrada(Registro2.NombreLargo);
			Chat->ISIN = Registro2.ISIN;
			Chat->Plaza = Registro2.Plaza;
			ColocaForo();
			PideMensajes();
			if (Actor && Reusada)
			{
				V->ButMaximize();
			}
			V->CrearAvisos();
		}
		else
		{
			Chat->ForoValor = 0;
			Chat->CrearBotonesFavoritos();
			ColocaForo();
			const int32 Botones = FMath::Min(J->Favoritos.Num(), 6);
			for (int32 N = 0; N < Botones; ++N)
			{
				Chat->RellenarBotonFavorito(N);
			}
			if (J->Mobile)
			{
				ShellUtil::Visibilidad(V, TEXT("BorderAbajo"), ESlateVisibility::Collapsed);
			}
			V->VerBotonesValor(0, nullptr);
			Chat->ButLista();
		}
		if (J->VenChatIns.Fondo == 1)
		{
			V->ButDark();
		}
		// ButLArge steps once from the preset to the setting.
		const int32 Fuente = J->VenChatIns.Fuente;
		const int32 Previo = Fuente == 0 ? 2 : (Fuente == 1 ? 0 : (Fuente == 2 ? 1 : Fuente));
		V->FormatoLarge = Previo;
		Chat->TamanoTexto = Previo;
		V->ButLArge();
		V->PonerDarkTodo();
	}
	else
	{
		Titula(V, Registro.Nombre);
		Chat->Valor = Registro;
		V->Valor = Registro;
		Chat->ISIN = Registro.ISIN;
		J->IndiceDefecto = Registro.ISIN;
		Chat->Plaza = Registro.Plaza;
		Chat->ForoValor = Registro.ISIN.IsEmpty() ? 0 : 1;
		ColocaForo();
		AplicaVentanaGuardada(Indice, IndiceGuardado);
		if (!Registro.ISIN.IsEmpty())
		{
			Chat->PonerTextoEntrada(Registro.NombreLargo);
			PideMensajes();
		}
		else
		{
			ForoGeneral();
		}
	}
	TitulaYColoca(V);
	return Indice;
}

void AHUDZendavo::AbrirTicks(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado, int32 Historico)
{
	if (SinSesion())
	{
		return;
	}
	const bool Normal = IndiceGuardado < 0;
	if (Normal && Valor)
	{
		if (UUserWidgetVetana* V =
		        Abierta([Valor](const UUserWidgetVetana& W) { return W.WindTicks && Igual(W.WindTicks->Valor.ISIN, Valor->ISIN); }))
		{
			UUserWidTicks* T = V->WindTicks.Get();
			if (V->Tipo != 2)
			{
				CambiaA(V, 2);
				return;
			}
			AlFrente(V);
			const int32 Modo = Historico == 1 ? 1 : 0;
			if (Modo != T->Modo)
			{
				if (Modo == 1)
				{
					T->ButHistorico();
				}
				else if (T->ListaTicks != 0)
				{
					T->ButTicksCambio();
				}
				else
				{
					T->Modo = 0;
					T->PideTicks(Valor->FechaHora, 0);
				}
				V->PonerDarkTodo();
			}
			return;
		}
	}
	const auto [V, T, Indice, Reusada] = NuevaVentana<UUserWidTicks>(2, ClaseTicks.Get(), Valor);
	if (V == nullptr)
	{
		return;
	}
	MuestraVentana(V, T, Reusada, Normal, FVector2D(470, 500), FVector2D(-250, -250));
	if (Normal)
	{
		DaValor(V, T, ValorPedido(Actor, Valor));
		Titula(V, T->Valor.Nombre);
		if (Historico == 1)
		{
			T->ButHistorico();
		}
		else
		{
			T->Modo = 0;
			T->PideTicks(T->Valor.FechaHora, 0);
		}
		Apariencia(V, 2);
		V->PonerDarkTodo();
	}
	else
	{
		RestauraGuardada(V, T, Indice, IndiceGuardado);
		T->PideTicks(FDateTime::Now(), 0);
	}
	TitulaYColoca(V);
	V->CrearAvisos();
	T->OcultaCabecera3d();
}

void AHUDZendavo::AbrirInformacion(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	const bool Normal = IndiceGuardado < 0;
	if (Normal && Valor)
	{
		if (UUserWidgetVetana* V = Abierta(
		        [Valor](const UUserWidgetVetana& W) { return W.Tipo == 7 && W.WindInfo && Igual(W.WindInfo->Valor.ISIN, Valor->ISIN); }))
		{
			V->PonContenido(V->WindInfo.Get());
			V->PonerDarkTodo();
			V->PonerCabecera();
			AlFrente(V);
			return;
		}
	}
	const auto [V, Info, Indice, Reusada] = NuevaVentana<UUserWidInformacion>(7, ClaseInfo.Get(), Valor);
	if (V == nullptr)
	{
		return;
	}
	MuestraVentana(V, Info, Reusada, Normal, FVector2D(400, 500), FVector2D(-200, -250));
	if (Normal)
	{
		DaValor(V, Info, ValorPedido(Actor, Valor));
		// The toggle below writes the kind's setting; the window takes the one the user had.
		const FVentanasDef Ajuste = J->VenInfoIns;
		if (Valor && Actor == nullptr)
		{
			// Marked dark so that one toggle leaves content and frame light.
			Info->Oscuro = 1;
			V->ButDark();
		}
		J->VenInfoIns = Ajuste;
		Apariencia(V, 7);
		V->PonerDarkTodo();
		Titula(V, Info->Valor.Nombre);
	}
	else
	{
		RestauraGuardada(V, Info, Indice, IndiceGuardado);
	}
	Info->PideDividendos(Info->Valor);
	TitulaYColoca(V);
	Info->OcultaCabecera3d();
}

void AHUDZendavo::AbrirNoticias(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado)
{
	UZendavoGameInstance* J = Juego();
	const bool Normal = IndiceGuardado < 0;
	if (Normal && Valor)
	{
		if (UUserWidgetVetana* V =
		        Abierta([Valor](const UUserWidgetVetana& W) { return W.WindNoticias && Igual(W.WindNoticias->Valor.ISIN, Valor->ISIN); }))
		{
			AlFrenteComo(V, 8);
			V->PonerDarkTodo();
			return;
		}
	}
	const auto [V, N, Indice, Reusada] = NuevaVentana<UUserWidNoticias>(8, ClaseNoticias.Get(), Valor);
	if (J == nullptr || V == nullptr)
	{
		return;
	}
	if (Reusada)
	{
		V->PonContenido(N);
	}
	else
	{
		Coloca(V, N, Normal, FVector2D(400, 800), FVector2D(-200, -500));
	}
	if (Normal)
	{
		if (Actor || Valor)
		{
			DaValor(V, N, ValorPedido(Actor, Valor));
		}
		Apariencia(V, 8);
		Titula(V, N->Valor.Nombre);
		N->PideNoticiasValor(Valor ? *Valor : TodosLosValores());
	}
	else
	{
		N->PideNoticiasValor(RestauraGuardada(V, N, Indice, IndiceGuardado));
	}
	if (Igual(N->Valor.ISIN, TEXT("Todas")))
	{
		Titula(V, TEXT("Noticias"));
		if (J->Mobile)
		{
			ShellUtil::Visibilidad(V, TEXT("BorderAbajo"), ESlateVisibility::Collapsed);
		}
	}
	TitulaYColoca(V);
	N->OcultaCabecera3d();
	V->PonerDarkTodo();
}

void AHUDZendavo::AbrirTecnico(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado)
{
	const bool Normal = IndiceGuardado < 0;
	if (Normal && Valor)
	{
		if (UUserWidgetVetana* V =
		        Abierta([Valor](const UUserWidgetVetana& W) { return W.WindTecnico && Igual(W.WindTecnico->Valor.ISIN, Valor->ISIN); }))
		{
			if (V->Tipo == 13)
			{
				AlFrente(V);
				V->PonerDarkTodo();
			}
			else
			{
				CambiaA(V, 13);
			}
			return;
		}
	}
	const auto [V, Tec, Indice, Reusada] = NuevaVentana<UUserWidTecnico>(13, ClaseTecnico.Get(), Valor);
	if (V == nullptr)
	{
		return;
	}
	MuestraVentana(V, Tec, Reusada, Normal, FVector2D(800, 730), FVector2D(-400, -400));
	if (Normal)
	{
		if (Actor || Valor)
		{
			DaValor(V, Tec, ValorPedido(Actor, Valor));
		}
		Apariencia(V, 13);
		Titula(V, Tec->Valor.Nombre);
		Tec->PonValor(Valor ? *Valor : TodosLosValores());
	}
	else
	{
		Tec->PonValor(RestauraGuardada(V, Tec, Indice, IndiceGuardado));
	}
	TitulaYColoca(V);
	Tec->OcultaCabecera3d();
	V->PonerDarkTodo();
}

void AHUDZendavo::AbrirAlarmas(int32 IndiceGuardado)
{
	if (SinSesion())
	{
		return;
	}
	if (UUserWidgetVetana* V = Abierta([](const UUserWidgetVetana& W) { return W.Tipo == 5; }))
	{
		if (IndiceGuardado == -2 && V->WindAlarmas)
		{
			V->WindAlarmas->PideAlarmas();
		}
		AlFrente(V);
		return;
	}
	const auto [V, A, Indice, Reusada] = NuevaVentana<UUserWidAlarma>(5, ClaseAlarmas.Get(), nullptr);
	if (V == nullptr)
	{
		return;
	}
	Coloca(V, A, IndiceGuardado < 0, FVector2D(600, 500), FVector2D(-300, -300));
	if (IndiceGuardado < 0)
	{
		Apariencia(V, 5);
	}
	else
	{
		AplicaVentanaGuardada(Indice, IndiceGuardado);
	}
	A->OcultaCabecera3d();
	A->PideAlarmas();
	Titula(V, TEXT("Alarmas"));
	TitulaYColoca(V);
}

void AHUDZendavo::AbrirCarteras(int32 IndiceGuardado)
{
	if (SinSesion())
	{
		return;
	}
	if (IndiceGuardado == -2 && Contenido)
	{
		FOutputDeviceNull Nulo;
		Contenido->CallFunctionByNameWithArguments(TEXT("PideCarteras"), Nulo, nullptr, true);
	}
	if (UUserWidgetVetana* V = Abierta([](const UUserWidgetVetana& W) { return W.Tipo == 4; }))
	{
		if (IndiceGuardado != -2)
		{
			AlFrente(V);
		}
		else if (V->WindCartera)
		{
			V->WindCartera->PideCarteras();
		}
		return;
	}
	if (IndiceGuardado == -2)
	{
		return;
	}
	const auto [V, Cartera, Indice, Reusada] = NuevaVentana<UUserWidCartera>(4, ClaseCartera.Get(), nullptr);
	if (V == nullptr)
	{
		return;
	}
	Coloca(V, Cartera, IndiceGuardado < 0, FVector2D(600, 500), FVector2D(-300, -300));
	if (IndiceGuardado < 0)
	{
		Apariencia(V, 4);
	}
	else
	{
		AplicaVentanaGuardada(Indice, IndiceGuardado);
	}
	Cartera->PideCarteras();
	Titula(V, TEXT("Carteras"));
	TitulaYColoca(V);
}

namespace
{
	void SeleccionaMercado(UUserWidMercado* Lista, const FString& Clave)
	{
		if (Lista == nullptr)
		{
			return;
		}
		struct FMercado
		{
			const TCHAR* Clave;
			void (UUserWidMercado::*Boton)();
		};
		static const FMercado Mercados[] = {{TEXT("Favoritos"), &UUserWidMercado::ButFavoritos},
		    {TEXT("ES0SI0000005"), &UUserWidMercado::ButIbex35}, {TEXT("ESI500000000"), &UUserWidMercado::ButContinuo},
		    {TEXT("BMEGrowth"), &UUserWidMercado::ButBME}, {TEXT("MAB"), &UUserWidMercado::ButMAB},
		    {TEXT("US2605661048"), &UUserWidMercado::ButDowJones}, {TEXT("US6311011026"), &UUserWidMercado::ButNasdaq}};
		for (const FMercado& M : Mercados)
		{
			if (Igual(Clave, M.Clave))
			{
				(Lista->*M.Boton)();
				return;
			}
		}
	}
}

void AHUDZendavo::AbrirMercado(FString Clave, FString Codigo, FString Titulo, int32 IndiceGuardado)
{
	if (IndiceGuardado >= 0)
	{
		Clave = VentanasGuardadas.ISIN.IsValidIndex(IndiceGuardado) ? VentanasGuardadas.ISIN[IndiceGuardado] : FString();
		Codigo = VentanasGuardadas.Plaza.IsValidIndex(IndiceGuardado) ? VentanasGuardadas.Plaza[IndiceGuardado] : FString();
	}
	if (UUserWidgetVetana* V = Abierta([](const UUserWidgetVetana& W) { return W.Tipo == 3; }))
	{
		SeleccionaMercado(V->WindMercado.Get(), Clave);
		AlFrente(V);
		return;
	}
	const auto [V, Lista, Indice, Reusada] = NuevaVentana<UUserWidMercado>(3, ClaseMercado.Get(), nullptr);
	if (V == nullptr)
	{
		return;
	}
	V->EnVentanaNativa = false;
	V->Valor.ISIN = Clave;
	V->Valor.Plaza = Codigo;
	Lista->VentanaValor = V;
	Titula(V, Igual(Clave, TEXT("Favoritos")) ? FString(TEXT("Favoritos")) : Titulo);
	Coloca(V, Lista, IndiceGuardado < 0, FVector2D(400, 550), FVector2D(-200, -250));
	Lista->OcultaCabecera3d();
	if (IndiceGuardado < 0)
	{
		Apariencia(V, 3);
		Lista->TipoFila = 0;
	}
	else
	{
		AplicaVentanaGuardada(Indice, IndiceGuardado);
	}
	TitulaYColoca(V);
	Lista->TextoTitulo = Cast<UTextBlock>(V->GetWidgetFromName(TEXT("TextNombreCabecera")));
	SeleccionaMercado(Lista, Clave);
}

void AHUDZendavo::AbrirMalla(int32 IndiceGuardado, FString Nombre, int32 Lista)
{
	MensajesPrivadosHUD = 0;
	const bool Normal = IndiceGuardado < 0;
	if (Normal)
	{
		if (UUserWidgetVetana* V = Abierta(
		        [&Nombre](const UUserWidgetVetana& W) { return W.Tipo == 12 && W.WindMalla && Igual(W.WindMalla->NombreLista, Nombre); }))
		{
			AlFrenteOMinimiza(V);
			return;
		}
	}
	else
	{
		Nombre = VentanasGuardadas.Nombre.IsValidIndex(IndiceGuardado) ? VentanasGuardadas.Nombre[IndiceGuardado] : FString();
	}
	const auto [V, Malla, Indice, Reusada] = NuevaVentana<UUserWidMalla>(12, ClaseMalla.Get(), nullptr);
	if (V == nullptr)
	{
		return;
	}
	// The name the grid is found by when it is asked for again.
	Malla->NombreLista = Nombre;
	V->VerBotonesValor(0, nullptr);
	Coloca(V, Malla, false, FVector2D(), FVector2D());
	if (Normal)
	{
		if (!EsMovilHUD)
		{
			Apariencia(V, 12);
			V->PonerTamano(550, 500);
			V->Mover(-270, -350);
		}
		Malla->PonLista(Nombre);
	}
	else
	{
		AplicaVentanaGuardada(Indice, IndiceGuardado);
		if (VentanasGuardadas.ConfiXML.IsValidIndex(IndiceGuardado))
		{
			Malla->CargarXml(VentanasGuardadas.ConfiXML[IndiceGuardado]);
		}
		else
		{
			Malla->PonLista(Nombre);
		}
	}
	Titula(V, Nombre.IsEmpty() ? FString(TEXT("Usuario")) : Nombre);
	TitulaYColoca(V);
	Malla->OcultaCabecera3d();
	if (Lista == 1)
	{
		Malla->PideListaValores(TEXT("Suben"));
	}
	else if (Lista == 2)
	{
		Malla->PideListaValores(TEXT("Bajan"));
	}
}

namespace
{
	// A saved user id: digits only; sets of older builds wrote "," every three digits.
	int32 IdGuardado(FString Texto)
	{
		Texto.ReplaceInline(TEXT(","), TEXT(""), ESearchCase::CaseSensitive);
		int64 Id = 0;
		for (const TCHAR C : Texto.GetStorage())
		{
			if (C < u'0' || C > u'9' || (Id = Id * 10 + (C - u'0')) > std::numeric_limits<int32>::max())
			{
				return 0;
			}
		}
		return int32(Id);
	}
}

void AHUDZendavo::AbrirUsuario(int32 IndiceGuardado, FString Nombre, int32 IdUsuario, int32 Seccion)
{
	if (SinSesion())
	{
		return;
	}
	UZendavoGameInstance* J = Juego();
	MensajesPrivadosHUD = 0;
	Visibilidad(MenuAbajo, TEXT("SizeBoxMensa"), Colapsado);
	Visibilidad(MenuAbajo, TEXT("BorderUserAvisoPrivado"), Oculto);
	const bool Normal = IndiceGuardado < 0;
	if (Normal)
	{
		if (UUserWidgetVetana* V = Abierta(
		        [&Nombre](const UUserWidgetVetana& W) { return W.Tipo == 6 && W.WindUser && Igual(W.WindUser->NombreUsuario, Nombre); }))
		{
			AlFrenteOMinimiza(V);
			return;
		}
	}
	else
	{
		Nombre = VentanasGuardadas.Nombre.IsValidIndex(IndiceGuardado) ? VentanasGuardadas.Nombre[IndiceGuardado] : FString();
		IdUsuario = VentanasGuardadas.Plaza.IsValidIndex(IndiceGuardado) ? IdGuardado(VentanasGuardadas.Plaza[IndiceGuardado]) : 0;
	}
	const auto [V, Usuario, Indice, Reusada] = NuevaVentana<UUserWidUser>(6, ClaseUser.Get(), nullptr);
	if (J == nullptr || V == nullptr)
	{
		return;
	}
	V->VerBotonesValor(0, nullptr);
	Coloca(V, Usuario, false, FVector2D(), FVector2D());
	if (EsMovilHUD)
	{
		Usuario->MuestraUsuario(Nombre, IdUsuario, Seccion);
		if (!Normal)
		{
			AplicaVentanaGuardada(Indice, IndiceGuardado);
		}
	}
	else
	{
		if (Normal)
		{
			Apariencia(V, 6);
			const bool Propia = Igual(Nombre, J->Personaje.NombreUser);
			V->PonerTamano(Propia ? 600 : 550, Propia ? 800 : 500);
			V->Mover(Propia ? -300 : -270, Propia ? -500 : -350);
		}
		else
		{
			AplicaVentanaGuardada(Indice, IndiceGuardado);
		}
		Usuario->MuestraUsuario(Nombre, IdUsuario, Seccion);
	}
	V->CrearAvisos();
	Titula(V, Nombre.IsEmpty() ? FString(TEXT("Usuario")) : Nombre);
	TitulaYColoca(V);
	Usuario->OcultaCabecera3d();
}

int32 AHUDZendavo::AbrirFotos(const FDatosGrafico* Valor)
{
	const auto [V, Foto, Indice, Reusada] = NuevaVentana<UUserWidFoto>(10, ClaseFoto.Get(), nullptr);
	if (V == nullptr)
	{
		return INDEX_NONE;
	}
	Coloca(V, Foto, true, FVector2D(750, 600), FVector2D(-400, -250));
	if (Valor)
	{
		Foto->Valor = *Valor;
		V->Valor = *Valor;
		// Marked dark so that one toggle leaves it light.
		Foto->Oscuro = 1;
		V->ButDark();
		Foto->PonValor(Valor->ISIN, Valor->Plaza);
		Titula(V, TEXT("Foto para ") + Valor->NombreLargo);
	}
	else
	{
		Foto->PonValor(TEXT("Todas"), TEXT("55"));
		Titula(V, TEXT("Foto"));
	}
	TitulaYColoca(V);
	Foto->OcultaCabecera3d();
	return Indice;
}

void AHUDZendavo::CapturaRecibida(int32 Ancho, int32 Alto, const TArray<FColor>& Pixeles)
{
	// The copy taken when the shot was asked for: its window may have closed since.
	TOptional<FDatosGrafico> Valor = std::move(ValorFoto);
	ValorFoto.Reset();
	const int32 Indice = AbrirFotos(Valor.IsSet() ? &Valor.GetValue() : nullptr);
	if (VentanasAbiertas.IsValidIndex(Indice) && VentanasAbiertas[Indice] && VentanasAbiertas[Indice]->WindFotos)
	{
		VentanasAbiertas[Indice]->WindFotos->VerImagen(Ancho, Alto, Pixeles);
	}
}

void AHUDZendavo::AbrirDialogoAlarma(const FDatosGrafico* Valor)
{
	if (SinSesion())
	{
		return;
	}
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/DialogoAlarma.DialogoAlarma_C"));
	UUserWidDialogoAlarma* Dialogo = Clase ? Cast<UUserWidDialogoAlarma>(CreateWidget<UUserWidget>(GetWorld(), Clase)) : nullptr;
	if (Dialogo == nullptr)
	{
		return;
	}
	Dialogo->AbrirNueva(Valor ? *Valor : FDatosGrafico());
	MuestraEnCaja(Dialogo);
}

void AHUDZendavo::AbrirDialogoComprar(const FDatosGrafico* Valor)
{
	if (SinSesion())
	{
		return;
	}
	UZendavoGameInstance* J = Juego();
	if (J && !J->Carteras.IsEmpty())
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/DialogoComprar.DialogoComprar_C"));
		UUserWidDialogoComprar* Dialogo = Clase ? Cast<UUserWidDialogoComprar>(CreateWidget<UUserWidget>(GetWorld(), Clase)) : nullptr;
		if (Dialogo)
		{
			Dialogo->AbrirComprar(Valor ? *Valor : FDatosGrafico());
			MuestraEnCaja(Dialogo);
		}
		return;
	}
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/DialogoBorrarCambiar.DialogoBorrarCambiar_C"));
	UUserWidDialogoBorrarModi* Dialogo = Clase ? Cast<UUserWidDialogoBorrarModi>(CreateWidget<UUserWidget>(GetWorld(), Clase)) : nullptr;
	if (Dialogo == nullptr)
	{
		return;
	}
	Dialogo->AbrirCrearCartera();
	Dialogo->AddToViewport(0);
	if (J)
	{
		J->MuestraAviso(1, TEXT("No Tienes Carteras"), TEXT("Tienes que crear una cartera para poder agregar valores."), FString());
	}
}

void AHUDZendavo::RefrescaAvisos()
{
	for (const TObjectPtr<UUserWidgetVetana>& Entrada : VentanasAbiertas)
	{
		UUserWidgetVetana* V = Entrada.Get();
		if (V && (V->Tipo == 0 || V->Tipo == 2 || V->Tipo == 6 || V->Tipo == 8))
		{
			V->CrearAvisos();
		}
	}
}

void AHUDZendavo::EnviaPeticionHUD(FString Ruta, int32 Tipo)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	FString Url = J->UrlServidor + Ruta + (J->Personaje.TrEsp == 1 ? TEXT("&hif=1") : TEXT("&hif=0"));
	for (const TCHAR* Blanco : {TEXT(" "), TEXT("\t"), TEXT("\r"), TEXT("\n")})
	{
		Url.ReplaceInline(Blanco, TEXT("%20"), ESearchCase::CaseSensitive);
	}
	FHttpModule& Modulo = J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	Peticion->SetVerb(TEXT("POST"));
	Peticion->SetURL(Url);
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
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

void AHUDZendavo::PideDatosEmpresaForo(FString ISIN)
{
	// The ISIN comes from outside (a deep link): encoded, it cannot add parameters.
	EnviaPeticionHUD(TEXT("/UsersFavoritosUnreal?Tipo=DatosEmpre&Merca=") + FGenericPlatformHttp::UrlEncode(ISIN), 3);
}

void AHUDZendavo::PideDatosEmpresaGrafico(FString ISIN)
{
	EnviaPeticionHUD(TEXT("/UsersFavoritosUnreal?Tipo=DatosEmpre&Merca=") + FGenericPlatformHttp::UrlEncode(ISIN), 4);
}

void AHUDZendavo::RellenaServidores()
{
	UZendavoGameInstance* J = Juego();
	UScrollBox* Caja = J ? ShellUtil::Hijo<UScrollBox>(MenuArriba.Get(), TEXT("ScrollBoxServers")) : nullptr;
	if (Caja)
	{
		const auto Rellena = [J](UUserWidServerListaPeq* Entrada, const FDatosServidor& Sala)
		{
			ShellUtil::PonTexto(Entrada, TEXT("TexServer"), Sala.Nombre);
			ShellUtil::PonTexto(Entrada, TEXT("TextUser"), FString::FromInt(Sala.Usuarios));
			UButton* Boton = ShellUtil::Hijo<UButton>(Entrada, TEXT("Button"));
			if (Boton && Sala.Id == J->ServerID)
			{
				FButtonStyle Estilo = Boton->GetStyle();
				Estilo.Normal.TintColor = FSlateColor(FLinearColor(0.827f, 0.046f, 0.077f, 0.5f));
				Boton->SetStyle(Estilo);
			}
		};
		if (Caja->GetChildrenCount() != J->Servidores.Num())
		{
			Caja->ClearChildren();
			UClass* Clase = LoadClass<UUserWidServerListaPeq>(nullptr, UUserWidServerListaPeq::Ruta);
			for (FDatosServidor& Sala : J->Servidores)
			{
				UUserWidServerListaPeq* Entrada = Clase ? CreateWidget<UUserWidServerListaPeq>(GetWorld(), Clase) : nullptr;
				if (Entrada == nullptr)
				{
					continue;
				}
				Sala.Entrada = Entrada;
				Entrada->Indice = Sala.Id;
				if (UScrollBoxSlot* Hueco = Cast<UScrollBoxSlot>(Caja->AddChild(Entrada)))
				{
					Hueco->SetPadding(FMargin(0.f, 1.f, 0.f, 0.f));
				}
				Rellena(Entrada, Sala);
			}
		}
		else
		{
			for (const FDatosServidor& Sala : J->Servidores)
			{
				if (UUserWidServerListaPeq* Entrada = Sala.Entrada.Get())
				{
					Entrada->Indice = Sala.Id;
					Rellena(Entrada, Sala);
				}
			}
		}
	}
	if (J)
	{
		J->RellenaFavoritos();
	}
	TiempoServidores = 0.f;
}

void AHUDZendavo::DatosEmpresaForoRecibidos(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	DatosEmpresaRecibidos(Respuesta, bConectado, 3);
}

void AHUDZendavo::DatosEmpresaGraficoRecibidos(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	DatosEmpresaRecibidos(Respuesta, bConectado, 4);
}

void AHUDZendavo::DatosEmpresaRecibidos(FHttpResponsePtr Respuesta, bool bConectado, int32 Tipo)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	if (!bConectado || !Respuesta)
	{
		J->MuestraAviso(0, ErrorServidor, ErrorEnvio, FString());
		return;
	}
	if (Respuesta->GetResponseCode() != 200)
	{
		return;
	}
	const FString Cuerpo = Respuesta->GetContentAsString();
	FLectorCampos Cabecera(Cuerpo);
	const bool Rechazo = Cabecera.Cabecera() == std::u16string_view(u"1");
	FLectorCampos Campos(Cuerpo);
	FDatosGrafico Registro;
	Registro.NombreLargo = Campos.LeeTexto();
	Registro.ISIN = Campos.LeeTexto();
	Registro.Plaza = Campos.LeeTexto();
	Registro.Nombre = Campos.LeeTexto();
	// A cut record names no value: it is refused like an unknown one.
	if (Rechazo || Campos.Agotado() || Registro.ISIN.IsEmpty())
	{
		J->MuestraAviso(1, ErrorServidor, TEXT("Error al pedir informacion de un valor"), FString());
		return;
	}
	const int32 Indice = Tipo == 3 ? AbrirForo(nullptr, &Registro, -1) : AbrirGrafico(nullptr, &Registro, -1, 0);
	if (VentanasAbiertas.IsValidIndex(Indice) && VentanasAbiertas[Indice] && VentanasAbiertas[Indice]->Geometria.IsMaxiMini == 2)
	{
		VentanasAbiertas[Indice]->Restaurar();
	}
}

// Hides the bar, or shows it when there are favourites to fill it with; the setting is saved.
void AHUDZendavo::ButOcultarTicker()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	TickerEsperaFavoritos = false;
	UVerticalBoxSlot* RanuraMovil = RanuraVertical(MenuArriba, TEXT("HorizontalBoxMobile"));
	if (J->ZendavoVariables.TickersVer)
	{
		Visibilidad(MenuArriba, TEXT("HorizontalBoxArriba"), Colapsado);
		J->ZendavoVariables.TickersVer = false;
		Visibilidad(MenuArriba, TEXT("HorizontalTicker"), Colapsado);
		const UWidget* Movil = ShellUtil::Hijo(MenuArriba, TEXT("HorizontalBoxMobile"));
		if (Movil && Movil->GetVisibility() == Visible)
		{
			Visibilidad(MenuArriba, TEXT("VerticalBoxZendavo"), Colapsado);
			Visibilidad(MenuArriba, TEXT("HorizontalBoxArriba"), Colapsado);
		}
		if (RanuraMovil)
		{
			RanuraMovil->SetPadding(FMargin(0.f, 0.f, 0.f, 100.f));
		}
	}
	else if (!J->Favoritos.IsEmpty())
	{
		J->ZendavoVariables.TickersVer = true;
		Visibilidad(MenuArriba, TEXT("HorizontalTicker"), Visible);
		Visibilidad(MenuArriba, TEXT("HorizontalBoxArriba"), Visible);
		if (RanuraMovil)
		{
			RanuraMovil->SetPadding(FMargin(0.f, 60.f, 0.f, 100.f));
		}
	}
	Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado);
	J->GuardarPartida();
}

// The scene's camera, avatar and level buttons.

namespace
{
	const FLinearColor TinteCamaraActiva(1.0f, 0.19f, 0.19f, 1.0f);

	AThirdPersonCharacter* PersonajeJugador(const UObject* Contexto)
	{
		return Cast<AThirdPersonCharacter>(UGameplayStatics::GetPlayerCharacter(Contexto, 0));
	}
}

void AHUDZendavo::TintaBotonCamara(const TCHAR* Nombre)
{
	ReiniciaBotonesCamara();
	if (UButton* Boton = ShellUtil::Hijo<UButton>(MenuArriba, Nombre))
	{
		Boton->SetColorAndOpacity(TinteCamaraActiva);
	}
}

void AHUDZendavo::VistaDelPersonaje()
{
	if (APlayerController* Control = UGameplayStatics::GetPlayerController(this, 0))
	{
		Control->SetViewTargetWithBlend(Control->GetPawn(), 0.f);
	}
}

void AHUDZendavo::EnlazaFoco()
{
	if (TSharedPtr<FGenericWindow> Antes = VentanaFoco.Pin())
	{
		Antes->OnFocusChanged.Remove(ManejadorFoco);
	}
	VentanaFoco.Reset();
	TSharedPtr<SWindow> Ventana = GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetWindow() : nullptr;
	if (TSharedPtr<FGenericWindow> Nativa = Ventana ? Ventana->GetNativeWindow() : nullptr)
	{
		ManejadorFoco = Nativa->OnFocusChanged.AddUObject(this, &AHUDZendavo::OnWindowFocusChanged);
		VentanaFoco = Nativa;
	}
}

void AHUDZendavo::ButSelfi()
{
	// The shot is of the interface over an empty scene.
	UGameplayStatics::SetEnableWorldRendering(this, false);
	FScreenshotRequest::RequestScreenshot(true, true);
}

void AHUDZendavo::ButUser3d()
{
	if (AThirdPersonCharacter* Personaje = PersonajeJugador(this))
	{
		Personaje->Change();
	}
}

void AHUDZendavo::SubirCamara()
{
	if (AThirdPersonCharacter* Personaje = PersonajeJugador(this))
	{
		Personaje->SubeCamara(0.f);
	}
}

void AHUDZendavo::BajarCamara()
{
	if (AThirdPersonCharacter* Personaje = PersonajeJugador(this))
	{
		Personaje->BajaCamara(0.f);
	}
}

void AHUDZendavo::ButCamaraSeguridad()
{
	APlayerController* Control = UGameplayStatics::GetPlayerController(this, 0);
	const TCHAR* const Etiquetas[] = {TEXT("CamaraSeguridad1"), TEXT("CamaraSeguridad2"), TEXT("CamaraSeguridad3")};
	// The caption names the camera the next press shows.
	const TCHAR* const Siguiente[] = {TEXT("2"), TEXT("3"), TEXT("1")};
	const int32 Indice = FMath::Clamp(IndiceSeguridad, 0, 2);
	if (UWorld* Mundo = GetWorld())
	{
		for (TActorIterator<ACameraActor> It(Mundo); It; ++It)
		{
			if (It->Tags.IsEmpty() || !It->Tags[0].ToString().Contains(Etiquetas[Indice], ESearchCase::IgnoreCase))
			{
				continue;
			}
			if (Control)
			{
				Control->SetViewTargetWithBlend(*It, 0.f);
			}
			ShellUtil::PonTexto(MenuArriba, TEXT("TextCamaraSeguridad"), Siguiente[Indice]);
		}
	}
	IndiceSeguridad = (Indice + 1) % 3;
	TintaBotonCamara(TEXT("ButCamaraSeguridad"));
}

void AHUDZendavo::ButCamaraValores()
{
	VistaDelPersonaje();
	if (AThirdPersonCharacter* Personaje = PersonajeJugador(this))
	{
		Personaje->ActivaCamaraZoom();
	}
	TintaBotonCamara(TEXT("ButCamaraValores"));
	ShellUtil::PonTexto(MenuArriba, TEXT("TextNombreCabeceraControl"), TEXT("Control Camara"));
	UZendavoGameInstance* J = Juego();
	// The hint is shown once per run, and never on a touch device.
	if (J == nullptr || J->ControlMostrado != 0)
	{
		return;
	}
	if (!J->Mobile)
	{
		if (UWidget* Control = ShellUtil::Hijo(MenuArriba, TEXT("BorderControl")))
		{
			Control->SetVisibility(ESlateVisibility::Visible);
			Control->SetRenderOpacity(1.0f);
		}
		HoraControl = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
	}
	J->ControlMostrado = 1;
}

void AHUDZendavo::ButCamaraPersonaje()
{
	if (AThirdPersonCharacter* Personaje = PersonajeJugador(this))
	{
		Personaje->DesactivaCamaraZoom();
	}
	VistaDelPersonaje();
	TintaBotonCamara(TEXT("ButCamaraPersonaje"));
	ShellUtil::PonTexto(MenuArriba, TEXT("TextNombreCabeceraControl"), TEXT("Control Personaje"));
}

void AHUDZendavo::AbreEscena(int32 Modo, const TCHAR* Nivel)
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->Modo = Modo;
	}
	UGameplayStatics::OpenLevel(this, FName(Nivel), true, TEXT("IBEX35"));
}

void AHUDZendavo::ButDowJones()
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->Modo = 1;
	}
	if (APlayerController* Control = UGameplayStatics::GetPlayerController(this, 0))
	{
		Control->ClientCancelPendingMapChange();
		Control->ClientTravel(TEXT("/Game/BolsasCity/Levels/BolsasCity"), TRAVEL_Absolute, true);
	}
}

void AHUDZendavo::ButDubai() { AbreEscena(6, TEXT("/Game/Bolsas/BolsaDubai/Levels/BolsaDubai")); }

// The Nasdaq has no hall of its own: the Dubai hall shows the Madrid index list.
void AHUDZendavo::ButNasdaq() { AbreEscena(0, TEXT("/Game/Bolsas/BolsaDubai/Levels/BolsaDubai")); }

void AHUDZendavo::ButTvStudio() { AbreEscena(4, TEXT("/Game/TV_Studio/Maps/TV_Studio")); }

void AHUDZendavo::ButWorkSpace()
{
	// No price update until the work space's HUD applies the session again.
	if (UZendavoGameInstance* J = Juego())
	{
		J->Actualizar = 0;
	}
	AbreEscena(3, TEXT("/Game/Offices/Levels/Room2"));
}

void AHUDZendavo::ButtonApagarCamara()
{
	if (AThirdPersonCharacter* Personaje = PersonajeJugador(this))
	{
		Personaje->DesactivaCamaraZoom();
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

// Buttons kept for the menus' sake that do nothing.
void AHUDZendavo::But2D() {}
void AHUDZendavo::ButCamaraTour() {}
void AHUDZendavo::ButFullScreen() {}
void AHUDZendavo::ButSpain() {}

FEventReply AHUDZendavo::MouseDown(FGeometry Geo, FPointerEvent Evento) { return UWidgetBlueprintLibrary::Handled(); }

void AHUDZendavo::ButMercados() { AbrirMercado(TEXT("ES0SI0000005"), TEXT("55"), TEXT("IBEX 35"), -1); }
void AHUDZendavo::ButFavoritos() { AbrirMercado(TEXT("Favoritos"), FString(), FString(), -1); }
void AHUDZendavo::ButCarteras() { AbrirCarteras(-1); }
void AHUDZendavo::ButForo() { AbrirForo(nullptr, nullptr, -2); }
void AHUDZendavo::ButNoticias() { AbrirNoticias(nullptr, nullptr, -1); }
void AHUDZendavo::ButMalla() { AbrirMalla(-1, TEXT("Malla"), 0); }
void AHUDZendavo::ButMallaMasSuben() { AbrirMalla(-1, TEXT("Malla"), 1); }
void AHUDZendavo::ButMallaMasBajan() { AbrirMalla(-1, TEXT("Malla"), 2); }

void AHUDZendavo::ButAlarmas()
{
	AvisosAlarmasHUD = 0;
	Visibilidad(MenuAbajo, TEXT("BorderAlarAviso"), Oculto);
	AbrirAlarmas(-1);
}

void AHUDZendavo::ButEco()
{
	EscritorioMontado = false;
	MontaEscritorio(true);
}

void AHUDZendavo::ButMenus()
{
	Visibilidad(MenuAbajo, TEXT("BorderMenu"), Colapsado);
	Visibilidad(MenuAbajo, TEXT("BorderMenuArriba"), Visible);
}

void AHUDZendavo::ButMenus1()
{
	Visibilidad(MenuAbajo, TEXT("BorderMenu"), Visible);
	Visibilidad(MenuAbajo, TEXT("BorderMenuArriba"), Colapsado);
}

void AHUDZendavo::ButTarjeta()
{
	if (UZendavoGameInstance* J = Juego())
	{
		AbrirUsuario(-1, J->Personaje.NombreUser, J->Personaje.IdUser, 5);
	}
}

void AHUDZendavo::ButUser()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	if (J->MensajesPrivados != 0)
	{
		AbrirUsuario(-1, J->Personaje.NombreUser, J->Personaje.IdUser, 2);
		J->MensajesPrivados = 0;
	}
	else
	{
		AbrirUsuario(-1, J->Personaje.NombreUser, J->Personaje.IdUser, 0);
	}
}

void AHUDZendavo::ButMinAll()
{
	// The list changes while frames minimise into the bottom bar: walk a copy.
	for (const TObjectPtr<UUserWidgetVetana>& Entrada : TArray<TObjectPtr<UUserWidgetVetana>>(VentanasAbiertas))
	{
		if (UUserWidgetVetana* V = Entrada.Get(); V && V->Geometria.IsMaxiMini != 2)
		{
			V->Minimizar();
		}
	}
}

void AHUDZendavo::ButMaxAll()
{
	for (const TObjectPtr<UUserWidgetVetana>& Entrada : TArray<TObjectPtr<UUserWidgetVetana>>(VentanasAbiertas))
	{
		if (UUserWidgetVetana* V = Entrada.Get(); V && V->Geometria.IsMaxiMini != 0)
		{
			V->Restaurar();
		}
	}
}

void AHUDZendavo::ButtonCambio2()
{
	const bool SinMundo = GEngine && GEngine->GameViewport && GEngine->GameViewport->bDisableWorldRendering;
	UWidget* Boton = ShellUtil::Hijo(MenuAbajo, TEXT("ButtonCambio2"));
	if (SinMundo && Modo2D)
	{
		MontaMundo3D();
		ShellUtil::PonTexto(MenuAbajo, TEXT("Text2d"), TEXT("2D"));
		if (Boton)
		{
			Boton->SetToolTipText(FText::FromString(TEXT("Cambiar a 2D")));
		}
	}
	else
	{
		MontaPantalla2D();
		ShellUtil::PonTexto(MenuAbajo, TEXT("Text2d"), TEXT("3D"));
		if (Boton)
		{
			Boton->SetToolTipText(FText::FromString(TEXT("Cambiar a 3D")));
		}
	}
}

void AHUDZendavo::ButEnviarChat()
{
	UUserWidget* Chat = ChatHUD.Get();
	UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(Chat, TEXT("TextEnviarChat"));
	if (Caja == nullptr || Caja->GetText().IsEmpty())
	{
		return;
	}
	Visibilidad(Chat, TEXT("TextEnviarChat"), Oculto);
	Visibilidad(Chat, TEXT("ButEnviarChat"), Oculto);
	ShellUtil::PonTexto(Chat, TEXT("TextEnviandoMensaje"), TEXT("Enviando Mensaje"));
}

void AHUDZendavo::OnSequenceStop()
{
	SequencePlayer = nullptr;
	if (UZendavoGameInstance* J = Juego())
	{
		J->ZendavoVariables.PrimeraVez = false;
	}
	ButLogin();
	ButAyuda();
	Visibilidad(MenuArriba, TEXT("BorderSettings"), Visible);
}

namespace
{
	// A widget of a layout class made for the HUD's world; null when the class does not load or is of another kind.
	template <typename T>
	T* CreaDe(const AHUDZendavo* Hud, const TCHAR* Ruta)
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, Ruta);
		return Clase ? CreateWidget<T>(Hud->GetWorld(), Clase) : nullptr;
	}
}

void AHUDZendavo::ButLogin()
{
	if (VentanaLogin.IsValid())
	{
		return;
	}
	UUserWidLogin* Ventana = CreaDe<UUserWidLogin>(this, TEXT("/Game/Geometry/Meshes/WidgetLogin.WidgetLogin_C"));
	if (Ventana == nullptr)
	{
		return;
	}
	VentanaLogin = Ventana;
	MuestraEnCaja(Ventana);
	if (UZendavoGameInstance* J = Juego())
	{
		J->TecladoShow = true;
	}
}

void AHUDZendavo::LoginTrasRegistro()
{
	UZendavoGameInstance* J = Juego();
	UUserWidLogin* Ventana = CreaDe<UUserWidLogin>(this, TEXT("/Game/Geometry/Meshes/WidgetLogin.WidgetLogin_C"));
	if (J == nullptr || Ventana == nullptr)
	{
		return;
	}
	VentanaLogin = Ventana;
	Ventana->AddToViewport(0);
	// The fresh form shows the password only when it is remembered; this login needs it either way.
	ShellUtil::PonTexto(Ventana, TEXT("EditablePass"), J->Pass);
	Ventana->ButLogin();
	J->TecladoShow = true;
}

void AHUDZendavo::ButConfi()
{
	if (UUserWidgetConfigurar* Dialogo =
	        CreaDe<UUserWidgetConfigurar>(this, TEXT("/Game/Geometry/Meshes/WidgetConfigurar.WidgetConfigurar_C")))
	{
		Dialogo->AddToViewport(0);
	}
}

void AHUDZendavo::ButAyuda()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	UUserWidEntrada* Entrada =
	    CreaDe<UUserWidEntrada>(this, J->Sin3D ? TEXT("/Game/Geometry/Meshes/WidgetEntradaSin3D.WidgetEntradaSin3D_C")
	                                           : TEXT("/Game/Geometry/Meshes/WidgetEntradaNew.WidgetEntradaNew_C"));
	if (Entrada == nullptr)
	{
		return;
	}
	Ayuda = Entrada;
	if (J->Mobile || !J->ZendavoVariables.PrimeraVez)
	{
		MuestraEnCaja(Entrada);
	}
	else
	{
		Entrada->AddToViewport(0);
	}
}

void AHUDZendavo::ButGoTo()
{
	if (UUserWidWorkSpace* Menu = CreaDe<UUserWidWorkSpace>(this, TEXT("/Game/Geometry/Meshes/WidgetGoTo.WidgetGoTo_C")))
	{
		Menu->Modo = 1;
		Menu->AddToViewport(0);
	}
}

void AHUDZendavo::ButWorkDefino()
{
	if (UUserWidWorkSpace* Menu = CreaDe<UUserWidWorkSpace>(this, TEXT("/Game/Geometry/Meshes/WidgetWorkSapace.WidgetWorkSapace_C")))
	{
		MuestraEnCaja(Menu);
	}
}

void AHUDZendavo::ButPersonaje()
{
	if (UUserWidPersonaje* Ventana = CreaDe<UUserWidPersonaje>(this, TEXT("/Game/Geometry/Meshes/WidgetPersonajes.WidgetPersonajes_C")))
	{
		Ventana->Modo = 0;
		Ventana->AddToViewport(0);
	}
}

void AHUDZendavo::ButMovimiento()
{
	if (UUserWidPersonaje* Ventana =
	        CreaDe<UUserWidPersonaje>(this, TEXT("/Game/Geometry/Meshes/WidgetPersonaMovimientos.WidgetPersonaMovimientos_C")))
	{
		Ventana->Modo = 1;
		Ventana->AddToViewport(0);
	}
}

void AHUDZendavo::ButtonServidores()
{
	if (UUserWidServer* Salas = CreaDe<UUserWidServer>(this, TEXT("/Game/Geometry/Meshes/WidServer.WidServer_C")))
	{
		Salas->AddToViewport(0);
	}
}

namespace
{
	// The children of a search list that tell values from users; the hint only in a search window.
	void PonModoBuscar(UUserWidget* Lista, bool Usuarios, bool ConPista)
	{
		ShellUtil::PonTexto(Lista, TEXT("TextNombre"), Usuarios ? TEXT("Buscar Usuario") : TEXT("Buscar Valor"));
		Visibilidad(Lista, TEXT("ImageUser"), Usuarios ? Visible : Oculto);
		Visibilidad(Lista, TEXT("ImageMercado"), Usuarios ? Oculto : Visible);
		Visibilidad(Lista, TEXT("GridPanel"), Usuarios ? Colapsado : Visible);
		Visibilidad(Lista, TEXT("GridPanelUser"), Usuarios ? Visible : Colapsado);
		if (UEditableTextBase* Caja = ConPista ? ShellUtil::Hijo<UEditableTextBase>(Lista, TEXT("TextBuscarValor")) : nullptr)
		{
			Caja->SetHintText(FText::FromString(Usuarios ? TEXT("Buscar Usuario") : TEXT("Buscar Valor")));
		}
	}
}

UUserWidBuscar* AHUDZendavo::AbreBuscar(int32 Modo)
{
	UUserWidBuscar* Ventana = CreaDe<UUserWidBuscar>(this, TEXT("/Game/Geometry/Meshes/WidgetBuscarValor.WidgetBuscarValor_C"));
	if (Ventana == nullptr)
	{
		return nullptr;
	}
	Ventana->Modo = Modo;
	MuestraEnCaja(Ventana);
	PonModoBuscar(Ventana, Modo == 1, true);
	if (UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(Ventana, TEXT("TextBuscarValor")))
	{
		Caja->SetText(FText());
		if (Modo == 1 || !EsMovilHUD)
		{
			Caja->SetKeyboardFocus();
		}
	}
	return Ventana;
}

void AHUDZendavo::ButBuscarValor() { AbreBuscar(0); }

void AHUDZendavo::ButBuscarUsuario() { AbreBuscar(1); }

void AHUDZendavo::EnlazaBusquedas()
{
	struct FEnlaceTexto
	{
		const TCHAR* Caja;
		const TCHAR* Cambio;
		const TCHAR* Fin;
	};
	for (const FEnlaceTexto& E : {FEnlaceTexto{TEXT("TextBuscarValor"), TEXT("OnLoginTextChanged"), TEXT("OnChatTextCommitted")},
	         FEnlaceTexto{TEXT("TextBuscarUsuario"), TEXT("OnLoginTextChangedUser"), TEXT("OnChatTextCommittedUser")}})
	{
		UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(MenuArriba, E.Caja);
		if (Caja == nullptr)
		{
			continue;
		}
		FOnEditableTextChangedEvent::FDelegate Cambio;
		Cambio.BindUFunction(this, FName(E.Cambio));
		Caja->OnTextChanged.AddUnique(Cambio);
		FOnEditableTextCommittedEvent::FDelegate Fin;
		Fin.BindUFunction(this, FName(E.Fin));
		Caja->OnTextCommitted.AddUnique(Fin);
	}
}

void AHUDZendavo::BuscaEnMenu(const FText& Texto, bool Usuarios)
{
	const FString Buscado = Texto.ToString();
	if (Buscado.IsEmpty())
	{
		Visibilidad(MenuArriba, TEXT("WidgetBuscarValor"), Colapsado);
		return;
	}
	Visibilidad(MenuArriba, TEXT("WidgetBuscarValor"), Visible);
	if (MenuArriba)
	{
		// Above the windows while the list is open. The box loses its focus on the way: that is no
		// commit of the user's, so it must not empty the box.
		SubiendoMenu = true;
		MenuArriba->RemoveFromParent();
		MenuArriba->AddToViewport(0);
		SubiendoMenu = false;
	}
	if (UWidget* Caja = ShellUtil::Hijo(MenuArriba, Usuarios ? TEXT("TextBuscarUsuario") : TEXT("TextBuscarValor")))
	{
		Caja->SetKeyboardFocus();
	}
	// Every change asks once; replies are the list's to order.
	if (UUserWidBuscar* Lista = ShellUtil::Hijo<UUserWidBuscar>(MenuArriba, TEXT("WidgetBuscarValor")))
	{
		Usuarios ? Lista->BuscarUsuarios(Buscado) : Lista->BuscarValores(Buscado);
	}
}

void AHUDZendavo::OnLoginTextChanged(const FText& Text) { BuscaEnMenu(Text, false); }

void AHUDZendavo::OnLoginTextChangedUser(const FText& Text)
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->TecladoShow = true;
	}
	BuscaEnMenu(Text, true);
}

void AHUDZendavo::CierraBusqueda(ETextCommit::Type Forma, bool Usuarios)
{
	if (SubiendoMenu)
	{
		return;
	}
	PonModoBuscar(ShellUtil::Hijo<UUserWidget>(MenuArriba, TEXT("WidgetBuscarValor")), Usuarios, false);
	if (Forma == ETextCommit::OnUserMovedFocus || Forma == ETextCommit::OnCleared)
	{
		if (UEditableTextBase* Caja =
		        ShellUtil::Hijo<UEditableTextBase>(MenuArriba, Usuarios ? TEXT("TextBuscarUsuario") : TEXT("TextBuscarValor")))
		{
			Caja->SetText(FText());
		}
		Visibilidad(MenuArriba, TEXT("WidgetBuscarValor"), Colapsado);
	}
}

void AHUDZendavo::OnChatTextCommitted(const FText& InText, ETextCommit::Type CommitMethod) { CierraBusqueda(CommitMethod, false); }

void AHUDZendavo::OnChatTextCommittedUser(const FText& InText, ETextCommit::Type CommitMethod)
{
	if (SubiendoMenu)
	{
		return;
	}
	if (UZendavoGameInstance* J = Juego())
	{
		J->TecladoShow = false;
	}
	CierraBusqueda(CommitMethod, true);
}

void AHUDZendavo::ButSave()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	if (J->Logeado == 0)
	{
		ButLogin();
		return;
	}
	// A set holds the first ten windows of the list.
	constexpr int32 MaximoVentanas = 10;
	TArray<const UUserWidgetVetana*> Abiertas;
	for (const TObjectPtr<UUserWidgetVetana>& Entrada : VentanasAbiertas)
	{
		if (Entrada && Abiertas.Num() < MaximoVentanas)
		{
			Abiertas.Add(Entrada.Get());
		}
	}
	FDatosVentanas Set;
	Set.Ventanas = Abiertas.Num();
	for (const UUserWidgetVetana* W : Abiertas)
	{
		const int32 Tipo = W->Tipo;
		Set.Tipo.Add(Tipo);
		FString Documento;
		if (Tipo == 1 && W->WindGrafico)
		{
			Documento = W->WindGrafico->GuardarXml(FString(), 0, 2);
		}
		else if (Tipo == 12 && W->WindMalla)
		{
			Documento = W->WindMalla->GuardarXml();
		}
		Set.ConfiXML.Add(Documento);
		FString Codigo = W->Valor.ISIN;
		FString Mercado = W->Valor.Plaza;
		if (Tipo == 0 && !(W->WindChat && W->WindChat->ForoValor == 1))
		{
			Codigo.Empty();
			Mercado.Empty();
		}
		else if (Tipo == 6)
		{
			const bool Ajena = W->WindUser && W->WindUser->OtroUsuario == 1;
			Codigo = Ajena ? W->WindUser->NombreUsuario : FString();
			// A plain number: separators would read back as another number.
			Mercado = Ajena ? FString::FromInt(W->WindUser->IdUsuario) : FString();
		}
		Set.ISIN.Add(Codigo);
		Set.Plaza.Add(Mercado);
		Set.GuardoPosVentana.Add(W->DamePosicion());
		Set.GuardoSizeVentana.Add(W->DameTamano());
		Set.IsWindow.Add(W->EnVentanaNativa);
		Set.IsMaxiMini.Add(W->Geometria.IsMaxiMini);
		Set.FormatoDark.Add(W->FormatoDark);
		Set.FormatoLarge.Add(W->FormatoLarge);
		Set.WidDerecha.Add(W->Geometria.WidDerecha);
		Set.WidArriba.Add(W->Geometria.WidArriba);
		Set.DifXWid.Add(W->Geometria.DifXWid);
		Set.DifYWid.Add(W->Geometria.DifYWid);
		const UTextBlock* Titulo = ShellUtil::Hijo<UTextBlock>(W, TEXT("TextNombreCabecera"));
		Set.Nombre.Add(Titulo ? Titulo->GetText().ToString() : FString());
	}
	FString Json;
	FJsonObjectConverter::UStructToJsonObjectString(Set, Json);
	J->VentanasValor2D = Json;
	J->Ventanas2D = FDatosVentanas();
	FJsonObjectConverter::JsonObjectStringToUStruct(J->VentanasValor2D, &J->Ventanas2D);
	J->GuardarPartida();
}

void AHUDZendavo::ButSave3d()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	const bool Valor = J->Modo == 5;
	const bool Oficina = J->Modo == 3;
	if (Valor || Oficina)
	{
		const FString Marca = Valor ? TEXT("Grafico") : TEXT("GraficoWork");
		// What a monitor's widget shows, first match first; the office tests fewer contents.
		struct FContenido
		{
			UClass* Clase;
			int32 Tipo;
			bool EnOficina;
		};
		const FContenido Contenidos[] = {{ClaseTicks.Get(), 2, true}, {ClaseChat.Get(), 0, true}, {ClaseInfo.Get(), 7, false},
		    {ClaseNoticias.Get(), 8, false}, {ClaseTecnico.Get(), 13, false}, {ClaseMercado.Get(), 3, true}, {ClaseGrafico.Get(), 1, true}};
		FDatosActorGra Set;
		for (const TWeakObjectPtr<AGraficoStockActor>& Entrada : J->GraficosMundo)
		{
			const AGraficoStockActor* A = Entrada.Get();
			if (A == nullptr || A->Tags.IsEmpty() || !A->Tags[0].ToString().Contains(Marca, ESearchCase::IgnoreCase))
			{
				continue;
			}
			const UClass* Mostrada = A->MyWidgetGra ? A->MyWidgetGra->WidgetClass : nullptr;
			int32 Tipo = 10;
			for (const FContenido& C : Contenidos)
			{
				if (C.Clase && Mostrada == C.Clase && (Valor || C.EnOficina))
				{
					Tipo = C.Tipo;
					break;
				}
			}
			Set.Tipo.Add(Tipo);
			// The monitors do not carry their contents' formats or chart ranges yet: defaults stand in.
			Set.FormatoDark.Add(0);
			Set.FormatoLarge.Add(0);
			Set.Intradia.Add(0);
			Set.TipoGrafico.Add(0);
			Set.Desde.Add(FDateTime());
			Set.Hasta.Add(FDateTime());
			Set.Nombre.Add(A->Tags[0].ToString());
			Set.ISIN.Add(A->ISIN);
			Set.Plaza.Add(A->Plaza);
			++Set.Actores;
		}
		FString& Destino = Valor ? J->VentanasValorDef : J->VentanasWorkDef;
		FJsonObjectConverter::UStructToJsonObjectString(Set, Destino);
		J->ActoresGuardados = FDatosActorGra();
		FJsonObjectConverter::JsonObjectStringToUStruct(Destino, &J->ActoresGuardados);
	}
	J->GuardarPartida();
}

namespace
{
	const TCHAR* const RankingMadrid = TEXT("&Merca=ESI500000000&Plaza=55");
}

UUserWidTicker* AHUDZendavo::NuevaFilaTicker(const FDatosGrafico& Valor, int32 Tipo)
{
	UUserWidTicker* Fila = CreaDe<UUserWidTicker>(this, TEXT("/Game/Geometry/Meshes/WidgetTicker.WidgetTicker_C"));
	if (Fila)
	{
		Fila->Tipo = Tipo;
		Fila->Inicia(Valor);
		Fila->Valor = Valor;
		FilasTicker.Add(Fila);
	}
	return Fila;
}

void AHUDZendavo::RellenaTicker(FString Texto)
{
	UZendavoGameInstance* J = Juego();
	FilasTicker.Empty();
	const int32 Corchete = Texto.Len() > 1 ? Texto.Find(TEXT("["), ESearchCase::CaseSensitive, ESearchDir::FromStart, 1) : INDEX_NONE;
	const int32 Cuenta = Corchete == INDEX_NONE ? 0 : UZendavoGameInstance::TextoAEntero(Texto.Left(Corchete));
	int32 P = Corchete;
	for (int32 I = 0; I < Cuenta && P >= 0 && P + 1 < Texto.Len(); ++I)
	{
		const FDatosGrafico Registro = UZendavoGameInstance::ParseaDatosGrafico(Texto, P + 1, P);
		// A cut list stops where it ends instead of reading past it.
		if (Registro.PosicionFin <= P)
		{
			break;
		}
		P = Registro.PosicionFin;
		NuevaFilaTicker(Registro, 0);
	}
	ColocaTicker();
	MuestraCajaTicker(CajaTickerHUD);
	if (J)
	{
		J->CajaTicker = CajaTickerHUD;
		AplicaTemaTicker(J->TemaTicker);
	}
}

void AHUDZendavo::ColocaTicker()
{
	UPanelWidget* Caja =
	    ShellUtil::Hijo<UPanelWidget>(MenuArriba, OrientacionTicker == 0 ? TEXT("HorizontalTicker") : TEXT("VerticalTicker"));
	if (Caja)
	{
		Caja->ClearChildren();
		for (int32 J = 0; J < FilasTicker.Num(); ++J)
		{
			if (UUserWidTicker* Fila = FilasTicker[J].Get())
			{
				Fila->Indice = J;
				UPanelSlot* Ranura = Caja->AddChild(Fila);
				if (UHorizontalBoxSlot* H = Cast<UHorizontalBoxSlot>(Ranura))
				{
					H->SetVerticalAlignment(VAlign_Top);
				}
				else if (UVerticalBoxSlot* V = Cast<UVerticalBoxSlot>(Ranura))
				{
					V->SetVerticalAlignment(VAlign_Top);
				}
			}
		}
		if (OrientacionTicker == 0)
		{
			Caja->SetVisibility(Visible);
		}
	}
	AnchoTicker();
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	// Walls and entries pair by position.
	for (int32 I = 0; I < J->TickersMundo.Num(); ++I)
	{
		AActorTicker* Pared = J->TickersMundo[I].Get();
		if (Pared && !Pared->Tags.IsEmpty() && Pared->Tags[0].ToString().Contains(TEXT("ActorTickerArriba"), ESearchCase::IgnoreCase) &&
		    FilasTicker.IsValidIndex(I) && FilasTicker[I] && FilasTicker[I]->Valor.Ultimo != 0)
		{
			Pared->RecargaMonitor(FilasTicker[I]->Valor);
		}
	}
}

void AHUDZendavo::AnchoTicker()
{
	const UZendavoGameInstance* J = Juego();
	if (J && J->Mobile)
	{
		return;
	}
	UCanvasPanelSlot* Ranura = RanuraLienzo(MenuArriba, TEXT("HorizontalBoxArriba"));
	if (Ranura == nullptr)
	{
		return;
	}
	const double Ancho = UWidgetLayoutLibrary::GetViewportSize(this).X;
	const double Tira = FilasTicker.Num() * 110.0;
	Ranura->SetSize(FVector2D(Ancho >= Tira + 50 ? Tira : Ancho - 50, 60));
}

void AHUDZendavo::MuestraCajaTicker(int32 Caja)
{
	for (const TObjectPtr<UUserWidTicker>& Fila : FilasTicker)
	{
		if (Fila)
		{
			Fila->PonTitulosCajas(Caja);
		}
	}
}

void AHUDZendavo::AplicaTemaTicker(int32 Tema)
{
	for (const TObjectPtr<UUserWidTicker>& Fila : FilasTicker)
	{
		if (Fila)
		{
			Fila->AplicaTema(Tema);
		}
	}
	ShellUtil::PonTexto(MenuArriba, TEXT("TextDarkBo"), Tema != 0 ? TEXT("Light") : TEXT("Dark"));
}

void AHUDZendavo::PideRanking(int32 Tipo, int32 Caja, const TCHAR* Titulo)
{
	EnviaPeticionHUD(FString::Printf(TEXT("/UsersFavoritosUnreal?Tipo=%d"), Tipo) + RankingMadrid, 0);
	CajaTickerHUD = Caja;
	ShellUtil::PonTexto(MenuArriba, TEXT("TextTickerOp"), Titulo);
	Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado);
}

void AHUDZendavo::ButCambioSuben() { PideRanking(1, 1, TEXT("+ Suben")); }
void AHUDZendavo::ButCambioBajan() { PideRanking(2, 1, TEXT("+ Bajan")); }
void AHUDZendavo::ButCambioVolumen() { PideRanking(3, 1, TEXT("+ Volumen")); }
void AHUDZendavo::ButCambioMensajes() { PideRanking(3, 3, TEXT("+ Mensajes")); }

void AHUDZendavo::ButCambioFavorito()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	FilasTicker.Empty();
	for (const FDatosGrafico& Valor : J->Favoritos)
	{
		NuevaFilaTicker(Valor, 0);
	}
	ColocaTicker();
	Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado);
	// Favourites have no gains box.
	CajaTickerHUD = J->CajaTicker == 4 ? 0 : J->CajaTicker;
	MuestraCajaTicker(CajaTickerHUD);
	AplicaTemaTicker(J->TemaTicker);
	ShellUtil::PonTexto(MenuArriba, TEXT("TextTickerOp"), TEXT("Favoritos"));
}

void AHUDZendavo::ButCambioCartera()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	FilasTicker.Empty();
	for (const FDatosCartera& Posicion : J->Posiciones)
	{
		NuevaFilaTicker(Posicion.Grafico, 1);
	}
	CajaTickerHUD = 4;
	ColocaTicker();
	MuestraCajaTicker(4);
	Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado);
	J->CajaTicker = 4;
	AplicaTemaTicker(J->TemaTicker);
	ShellUtil::PonTexto(MenuArriba, TEXT("TextTickerOp"), TEXT("Cartera"));
}

void AHUDZendavo::ButCambioPos()
{
	UZendavoGameInstance* J = Juego();
	FString Titulo;
	UUserWidTicker* Ultima = nullptr;
	for (const TObjectPtr<UUserWidTicker>& Fila : FilasTicker)
	{
		if (Fila)
		{
			Titulo = Fila->SiguienteCaja();
			Ultima = Fila.Get();
		}
	}
	if (Ultima)
	{
		ShellUtil::PonTexto(MenuArriba, TEXT("TextButPos"), Titulo);
		if (J)
		{
			J->CajaTicker = Ultima->CajaActual;
		}
	}
	Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado);
}

void AHUDZendavo::ButDark()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	J->TemaTicker = J->TemaTicker == 0 ? 1 : 0;
	AplicaTemaTicker(J->TemaTicker);
	Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado);
}

void AHUDZendavo::ButZendavo()
{
	const UZendavoGameInstance* J = Juego();
	ShellUtil::PonTexto(MenuArriba, TEXT("TexOcolya"),
	    J && J->ZendavoVariables.TickersVer && !TickerEsperaFavoritos ? TEXT("Ocultar Ticker") : TEXT("Mostrar Ticker"));
	UWidget* Panel = ShellUtil::Hijo(MenuArriba, TEXT("BorderTicker"));
	if (Panel == nullptr)
	{
		return;
	}
	if (Panel->GetVisibility() == Visible)
	{
		Panel->SetVisibility(Colapsado);
	}
	else
	{
		Panel->SetVisibility(Visible);
		HoraTicker = GetWorld() ? float(GetWorld()->GetTimeSeconds()) : 0.f;
	}
}

void AHUDZendavo::ButConfTicker() { Visibilidad(MenuArriba, TEXT("BorderTicker"), Visible); }

void AHUDZendavo::ButCambioFavo() { Visibilidad(MenuArriba, TEXT("BorderTicker"), Colapsado); }

void AHUDZendavo::RankingRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	if (!bConectado || !Respuesta)
	{
		J->MuestraAviso(0, ErrorServidor, ErrorEnvio, FString());
		return;
	}
	const FString Cuerpo = Respuesta->GetContentAsString();
	// A bare refusal is short: the bar keeps what it shows.
	if (Respuesta->GetResponseCode() == 200 && Cuerpo.Len() > 10)
	{
		RellenaTicker(Cuerpo);
	}
}

void AHUDZendavo::PingRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado) { TiempoServidores = 0.f; }
