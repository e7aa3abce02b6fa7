/*
 * Checks that a click on a destination of the go-to menu opens the expected map with the expected
 * scene mode, and that the TV studio is drawn with the avatar in the centre of the view. The
 * destinations are walked in one running game, so each round starts in the level the previous
 * round opened. A click only requests the travel, and advancing simulated frames carries it out.
 * The level change brings a new HUD, so that is read again from Juego after every travel.
 */
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Shell/ThirdPersonCharacter.h"
#include "Shell/UserWidLogin.h"
#include "Shell/UserWidWorkSpace.h"
#include "ShellTestSupport.h"

#include <cstdlib>

namespace
{
	using FNiveles = FEscritorioPrueba;

	struct FNivel
	{
		const TCHAR* Boton;
		int32 Modo;
		const TCHAR* Paquete;
		// True when the travel options must contain IBEX35; false requires that they do not.
		bool Opciones;
	};

	// ButDubai and ButNasdaq open the same package, so only the mode, 6 or 0, tells them apart.
	const FNivel Niveles[] = {
	    {TEXT("ButtonWork1"), 3, TEXT("/Game/Offices/Levels/Room2"), true},
	    {TEXT("ButDubai"), 6, TEXT("/Game/Bolsas/BolsaDubai/Levels/BolsaDubai"), true},
	    {TEXT("ButtonWork3"), 4, TEXT("/Game/TV_Studio/Maps/TV_Studio"), true},
	    {TEXT("ButtonWork4"), 1, TEXT("/Game/BolsasCity/Levels/BolsasCity"), false},
	    {TEXT("ButNasdaq"), 0, TEXT("/Game/Bolsas/BolsaDubai/Levels/BolsaDubai"), true},
	};

	// Looked up on each call and not kept, so checks made after a travel read the current world.
	UWorld* Mundo() { return FEngineLoop::Get().GetWorld(); }
}

TEST_F(FNiveles, EachGoToButtonOpensItsLevelWithItsScene)
{
	for (const FNivel& N : Niveles)
	{
		SCOPED_TRACE(FString(N.Boton).ToUtf8());
		AHUDZendavo* Actual = Juego->HUD.Get();
		ASSERT_NE(Actual, nullptr);
		if (UUserWidget* Login = Actual->VentanaLogin.Get())
		{
			Login->RemoveFromParent();
		}
		// No row uses 7, so a click that left the mode untouched would fail below.
		Juego->Modo = 7;
		Juego->Actualizar = 1;
		// Weak, so the old menu can still be asked about after its level has gone.
		TWeakObjectPtr<UUserWidget> MenuViejo = Actual->MenuArriba.Get();
		Actual->ButGoTo();
		FUIDriver::AdvanceTime(1.f / 60.f);
		ASSERT_TRUE(FUIDriver::Click(FString(TEXT("WidgetGoTo/")) + N.Boton));
		// Asked for, not yet open: the scene is set first, and the work space stops the update first.
		EXPECT_TRUE(FEngineLoop::Get().HasPendingTravel());
		EXPECT_EQ(Juego->Modo, N.Modo);
		// Strcmp gives 0 on a match: ButtonWork1 must clear the flag, and the other rows must keep
		// the 1 set above.
		EXPECT_EQ(Juego->Actualizar, FCString::Strcmp(N.Boton, TEXT("ButtonWork1")) == 0 ? 0 : 1);
		EXPECT_EQ(FUIDriver::Find(TEXT("WidgetGoTo")), nullptr) << "the menu closes";
		FUIDriver::AdvanceTime(3.f / 60.f);
		EXPECT_EQ(FEngineLoop::Get().GetLastLevelReport().PackageName, N.Paquete);
		EXPECT_EQ(Mundo()->GetTravelOptions().Contains(TEXT("IBEX35")), N.Opciones) << Mundo()->GetTravelOptions().ToUtf8();
		EXPECT_EQ(Juego->Modo, N.Modo);
		AHUDZendavo* Nuevo = Juego->HUD.Get();
		ASSERT_NE(Nuevo, nullptr);
		EXPECT_NE(Nuevo, Actual);
		// The old level's menus left the viewport with it: only the new HUD's are on screen.
		EXPECT_TRUE(!MenuViejo.IsValid() || !MenuViejo->IsInViewport());
		ASSERT_NE(Nuevo->MenuArriba.Get(), nullptr);
		EXPECT_TRUE(Nuevo->MenuArriba->IsInViewport());
		ASSERT_NE(Cast<AThirdPersonCharacter>(UGameplayStatics::GetPlayerCharacter(Mundo(), 0)), nullptr);
		// Every scene has its three security cameras.
		APlayerController* Control = UGameplayStatics::GetPlayerController(Mundo(), 0);
		// The first camera is listed again at the end because a fourth press must wrap round to
		// it.
		for (const TCHAR* Camara : {TEXT("CamaraSeguridad1"), TEXT("CamaraSeguridad2"), TEXT("CamaraSeguridad3"), TEXT("CamaraSeguridad1")})
		{
			Nuevo->ButCamaraSeguridad();
			ASSERT_NE(Control->GetViewTarget(), nullptr);
			EXPECT_EQ(Control->GetViewTarget()->GetName(), Camara);
		}
	}
}

TEST_F(FNiveles, TheTvStudioSeenFromTheAvatar)
{
	if (UUserWidget* Login = Hud->VentanaLogin.Get())
	{
		Login->RemoveFromParent();
	}
	Hud->ButTvStudio();
	FUIDriver::AdvanceTime(3.f / 60.f);
	ASSERT_EQ(FEngineLoop::Get().GetLastLevelReport().ShortName, TEXT("TV_Studio"));
	AHUDZendavo* Estudio = Juego->HUD.Get();
	ASSERT_NE(Estudio, nullptr);
	Estudio->MontaMundo3D();
	if (UUserWidget* Login = Estudio->VentanaLogin.Get())
	{
		Login->RemoveFromParent();
	}
	// The pixel check at the end needs the 3D scene to be drawn.
	UGameplayStatics::SetEnableWorldRendering(Mundo(), true);
	AThirdPersonCharacter* P = Cast<AThirdPersonCharacter>(UGameplayStatics::GetPlayerCharacter(Mundo(), 0));
	ASSERT_NE(P, nullptr);
	// Turned to the studio's screens, seen a little from above and behind.
	P->SetActorRotation(FRotator(0.0, -90.0, 0.0));
	UGameplayStatics::GetPlayerController(Mundo(), 0)->SetControlRotation(FRotator(-15.0, -90.0, 0.0));
	FUIDriver::AdvanceTime(2.f / 60.f);
	const FString Png = FString(Carpeta.c_str()) + TEXT("/estudio-tv.png");
	ASSERT_TRUE(FUIDriver::Screenshot(Png));
	if (const char* Destino = PruebaShell::DestinoCapturas())
	{
		FUIDriver::Screenshot(FString((std::string(Destino) + "/estudio-tv.png").c_str()));
	}
	// The avatar stands in the middle of the view, in front of the camera, in its own colour.
	FVector2D Donde;
	ASSERT_TRUE(UGameplayStatics::ProjectWorldToScreen(UGameplayStatics::GetPlayerController(Mundo(), 0), P->GetActorLocation(), Donde));
	const FIntPoint Tamano = FSlateApplication::Get().GetViewportSize();
	// The tolerance is a tenth of the width: at 1280 pixels, X must lie within 128 of 640.
	EXPECT_NEAR(Donde.X, Tamano.X / 2.0, Tamano.X / 10.0);
	const FColor Cuerpo = FUIDriver::GetPixel(int32(Donde.X), int32(Donde.Y));
	// With blue at 100, red must be at least 161.
	EXPECT_GT(Cuerpo.R, Cuerpo.B + 60) << Cuerpo.ToString().ToUtf8();
}
