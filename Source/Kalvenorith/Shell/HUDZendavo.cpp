#include "Shell/HUDZendavo.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "CoreUObject/AssetRegistry.h"
#include "Engine/AudioComponent.h"
#include "Engine/Character.h"
#include "Engine/CredentialStore.h"
#include "Engine/Engine.h"
#include "Engine/EngineMisc.h"
#include "Engine/GameModeBase.h"
#include "Engine/GameViewportClient.h"
#include "Engine/GameplayStatics.h"
#include "Engine/PlatformServices.h"
#include "Engine/SoundBase.h"
#include "Engine/World.h"
#include "Render2D/Texture2D.h"
#include "Session/GraficoDefectoDef.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidEntrada.h"
#include "Shell/UserWidLogin.h"
#include "Shell/UserWidgetConfigurar.h"
#include "UMG/DataTable.h"
#include "UMG/UMGSettings.h"
#include "Json/JsonObjectConverter.h"

#include <cmath>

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
	J->EscalaActual = UWidgetLayoutLibrary::GetViewportScale(this);
	TamanoViewport = UWidgetLayoutLibrary::GetViewportSize(this);
	FViewport::ViewportResizedEvent.Remove(ManejadorViewport);
	ManejadorViewport = FViewport::ViewportResizedEvent.AddUObject(this, &AHUDZendavo::ViewportCambiado);
	ViewportCambiado(GEngine && GEngine->GameViewport ? GEngine->GameViewport->Viewport : nullptr, 0);
	J->ZendavoVariables.TickersVer = !J->ZendavoVariables.TickersVer;
	ButOcultarTicker();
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
}

void AHUDZendavo::CierraVentanas()
{
	// The frames close themselves; until they can, a closed window simply leaves the screen.
	for (int32 Indice = VentanasAbiertas.Num() - 1; Indice >= 0; --Indice)
	{
		if (UUserWidgetVetana* Ventana = VentanasAbiertas[Indice].Get())
		{
			Ventana->RemoveFromParent();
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
		case 6: AbrirUsuario(I, FString(), 0, 0); break;
		default:
			// The other kinds' openers belong to their own windows.
			break;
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
	if (UBorder* Caja = ShellUtil::Hijo<UBorder>(W, TEXT("BorderCaja")))
	{
		Caja->SetBrushColor(FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("9CBCFFCC"))));
	}
	ShellUtil::PonTexto(W, TEXT("TextDark"), TEXT("Dark"));
	if (G.FormatoLarge.IsValidIndex(IndiceGuardado))
	{
		W->TamanoTexto = G.FormatoLarge[IndiceGuardado];
	}
	if (G.WidDerecha.IsValidIndex(IndiceGuardado) && G.WidArriba.IsValidIndex(IndiceGuardado) && G.DifXWid.IsValidIndex(IndiceGuardado) &&
	    G.DifYWid.IsValidIndex(IndiceGuardado))
	{
		W->BordeDerecho = G.WidDerecha[IndiceGuardado];
		W->BordeInferior = G.WidArriba[IndiceGuardado];
		W->DistanciaBordeX = G.DifXWid[IndiceGuardado];
		W->DistanciaBordeY = G.DifYWid[IndiceGuardado];
	}
	if (G.IsMaxiMini.IsValidIndex(IndiceGuardado) && G.IsMaxiMini[IndiceGuardado] == 2)
	{
		W->Minimizar();
	}
	if (EsMovilHUD)
	{
		W->Minimizar();
	}
	if (G.Nombre.IsValidIndex(IndiceGuardado))
	{
		ShellUtil::PonTexto(W, TEXT("TextNombreCabecera"), G.Nombre[IndiceGuardado]);
		ShellUtil::PonTexto(W->Miniatura.Get(), TEXT("TextNombreCabecera"), G.Nombre[IndiceGuardado]);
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
			if (Ventana && Ventana->EstadoVentana < 2)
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

void AHUDZendavo::QuitaVentana(UUserWidgetVetana* Ventana)
{
	const int32 Indice =
	    VentanasAbiertas.IndexOfByPredicate([Ventana](const TObjectPtr<UUserWidgetVetana>& W) { return W.Get() == Ventana; });
	if (Indice == INDEX_NONE)
	{
		return;
	}
	VentanasAbiertas.RemoveAt(Indice);
}

void AHUDZendavo::CapturaRecibida(int32 Ancho, int32 Alto, const TArray<FColor>& Pixeles) {}

int32 AHUDZendavo::AbrirGrafico(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado, int32 IdCompartido)
{
	return INDEX_NONE;
}

int32 AHUDZendavo::AbrirForo(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado) { return INDEX_NONE; }

void AHUDZendavo::AbrirTicks(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado, int32 Historico) {}

// The message lists take these over once message delivery is built.
void AHUDZendavo::NuevoMensajeForo(FMensajeForo Mensaje) {}

void AHUDZendavo::NuevoMensajePrivado(FMensajeForo Mensaje) {}

void AHUDZendavo::MarcaRefrescoChat() {}

void AHUDZendavo::AbrirUsuario(int32 IndiceGuardado, FString Nombre, int32 IdUsuario, int32 Seccion) {}

// The strip follows the setting: the handler flips it and shows or hides the ticker bar.
void AHUDZendavo::ButOcultarTicker()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	J->ZendavoVariables.TickersVer = !J->ZendavoVariables.TickersVer;
	Visibilidad(MenuArriba, TEXT("VerticalBoxZendavo"), J->ZendavoVariables.TickersVer ? Visible : Colapsado);
}

// Handlers whose behaviour lives with the windows they open.
void AHUDZendavo::ButMercados() {}
void AHUDZendavo::ButFavoritos() {}
void AHUDZendavo::ButCarteras() {}
void AHUDZendavo::ButAlarmas() {}
void AHUDZendavo::ButSelfi() {}
void AHUDZendavo::ButSave3d() {}
void AHUDZendavo::ButtonServidores() {}
void AHUDZendavo::ButCambioPos() {}
void AHUDZendavo::ButCambioFavo() {}
void AHUDZendavo::ButForo() {}
void AHUDZendavo::ButEco() {}
void AHUDZendavo::ButtonCambio2() {}
void AHUDZendavo::ButMenus() {}
void AHUDZendavo::ButMenus1() {}
void AHUDZendavo::ButTarjeta() {}
void AHUDZendavo::But2D() {}
void AHUDZendavo::ButMinAll() {}
void AHUDZendavo::ButMalla() {}
void AHUDZendavo::ButMaxAll() {}
void AHUDZendavo::ButSave() {}
void AHUDZendavo::ButCambioFavorito() {}
void AHUDZendavo::ButCambioCartera() {}
void AHUDZendavo::ButCambioSuben() {}
void AHUDZendavo::ButCambioBajan() {}
void AHUDZendavo::ButCambioMensajes() {}
void AHUDZendavo::ButCambioVolumen() {}
void AHUDZendavo::ButDark() {}
void AHUDZendavo::ButUser3d() {}
void AHUDZendavo::SubirCamara() {}
void AHUDZendavo::BajarCamara() {}
void AHUDZendavo::ButCamaraTour() {}
void AHUDZendavo::ButCamaraSeguridad() {}
void AHUDZendavo::ButCamaraValores() {}
void AHUDZendavo::ButCamaraPersonaje() {}
void AHUDZendavo::ButFullScreen() {}
void AHUDZendavo::ButZendavo() {}
void AHUDZendavo::ButPersonaje() {}
void AHUDZendavo::ButMovimiento() {}
void AHUDZendavo::ButUser() {}
void AHUDZendavo::ButBuscarValor() {}
void AHUDZendavo::ButBuscarUsuario() {}
void AHUDZendavo::ButMallaMasSuben() {}
void AHUDZendavo::ButMallaMasBajan() {}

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
