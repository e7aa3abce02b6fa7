// The scene's camera, avatar and level buttons.

#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/EngineUtils.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/HUDZendavoInterno.h"
#include "Shell/ShellUtil.h"
#include "Shell/ThirdPersonCharacter.h"

using namespace HUDZendavoInterno;

namespace
{
	const FLinearColor TinteCamaraActiva(1.0f, 0.19f, 0.19f, 1.0f);

	// Gives nullptr when the first player has no character or one of another class, so each caller
	// tests the result.
	AThirdPersonCharacter* PersonajeJugador(const UObject* Contexto)
	{
		return Cast<AThirdPersonCharacter>(UGameplayStatics::GetPlayerCharacter(Contexto, 0));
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

// All the camera buttons go back to white first, so at most one stays tinted.
void AHUDZendavo::TintaBotonCamara(const TCHAR* Nombre)
{
	ReiniciaBotonesCamara();
	if (UButton* Boton = ShellUtil::Hijo<UButton>(MenuArriba, Nombre))
	{
		Boton->SetColorAndOpacity(TinteCamaraActiva);
	}
}

// A blend time of 0 makes the view jump to the pawn at once, also from a security camera.
void AHUDZendavo::VistaDelPersonaje()
{
	if (APlayerController* Control = UGameplayStatics::GetPlayerController(this, 0))
	{
		Control->SetViewTargetWithBlend(Control->GetPawn(), 0.f);
	}
}

void AHUDZendavo::ButSelfi()
{
	// The shot is of the interface over an empty scene.
	UGameplayStatics::SetEnableWorldRendering(this, false);
	// The request is only queued and the picture is taken later in the frame loop, so world
	// rendering cannot be switched on again in this method without the scene returning to the
	// shot.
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

// Each press shows the next of three tagged cameras, in a circle.
void AHUDZendavo::ButCamaraSeguridad()
{
	APlayerController* Control = UGameplayStatics::GetPlayerController(this, 0);
	const TCHAR* const Etiquetas[] = {TEXT("CamaraSeguridad1"), TEXT("CamaraSeguridad2"), TEXT("CamaraSeguridad3")};
	// The caption names the camera the next press shows.
	const TCHAR* const Siguiente[] = {TEXT("2"), TEXT("3"), TEXT("1")};
	// Keeps both array reads within bounds: a stored -1 is used as 0 and a stored 7 as 2.
	const int32 Indice = FMath::Clamp(IndiceSeguridad, 0, 2);
	if (UWorld* Mundo = GetWorld())
	{
		for (TActorIterator<ACameraActor> It(Mundo); It; ++It)
		{
			// Only a camera's first tag is tested, by substring and ignoring case. The loop does
			// not stop at a match, so with several matching cameras the last one visited keeps the
			// view.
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
	// Moves on even if no camera was found, so a level lacking one does not hold up the cycle.
	// From index 2, (2 + 1) % 3 gives 0, in step with the caption "1".
	IndiceSeguridad = (Indice + 1) % 3;
	TintaBotonCamara(TEXT("ButCamaraSeguridad"));
}

// The view returns to the pawn before the zoom is switched on, because a security camera may still
// be the view target.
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
	// A touch device skips the hint but still marks it as shown below. HoraControl keeps the game
	// time at which the hint appeared.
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

// The mode goes into the game instance before the level opens, because that object outlives the
// level change and this HUD does not. The same option text is passed for each scene.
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
	// Travels through the player controller instead of OpenLevel. A map change still pending is
	// cancelled first so that it does not compete with this one, and absolute travel drops the
	// options of the current address.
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

// Ends the zoom only; the view target, the button tint and the caption stay as they were.
void AHUDZendavo::ButtonApagarCamara()
{
	if (AThirdPersonCharacter* Personaje = PersonajeJugador(this))
	{
		Personaje->DesactivaCamaraZoom();
	}
}
