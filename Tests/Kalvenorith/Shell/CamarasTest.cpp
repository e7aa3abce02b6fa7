/*
 * Drives the HUD's camera, focus and selfie controls in the Madrid level and reads the results
 * back from the player controller, the avatar, the menu widgets and the engine. A test presses a
 * button by widget path or calls the HUD handler directly, advances frames where the effect needs
 * them, then compares view target, caption and tint. State sits in two places with different
 * lifetimes: the camera index and hint clock belong to the HUD and start afresh with a new level,
 * while the flag for an already spent hint belongs to the game instance and survives it. Rows in
 * the tables build on one another, so their order matters.
 */
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "EscenaMadridPrueba.h"
#include "Shell/ShellUtil.h"
#include "Shell/ThirdPersonCharacter.h"
#include "Shell/UserWidLogin.h"
#include "Social/UserWidFoto.h"

#include <cstdlib>
#include <filesystem>

namespace
{
	// Compared exactly with the button colour, so any change to the tint in the shell has to be
	// repeated here.
	const FLinearColor Tinte(1.0f, 0.19f, 0.19f, 1.0f);
	const TCHAR* const BotonesCamara[] = {TEXT("ButCamaraPersonaje"), TEXT("ButCamaraValores"), TEXT("ButCamaraSeguridad")};

	// The Madrid hall in 3D, its camera buttons on screen.
	class FCamaras : public FEscenaMadrid
	{
	protected:
		void SetUp() override
		{
			FEscenaMadrid::SetUp();
			// A fatal failure in the base set-up only leaves that function, so it has to be
			// checked here before frames run on a half-built scene.
			if (HasFatalFailure())
			{
				return;
			}
			FUIDriver::AdvanceTime(2.f / 60.f);
		}

		// Builds the path the click and text helpers take: "ButCamaraValores" becomes
		// "WidgetMenuArribaPC/ButCamaraValores".
		static FString Arriba(const TCHAR* Nombre) { return FString(TEXT("WidgetMenuArribaPC/")) + Nombre; }

		// Which of the three camera buttons carries the active tint.
		TArray<FString> Tintados() const
		{
			TArray<FString> Salida;
			for (const TCHAR* Nombre : BotonesCamara)
			{
				UButton* B = ShellUtil::Hijo<UButton>(Hud->MenuArriba.Get(), Nombre);
				EXPECT_NE(B, nullptr) << FString(Nombre).ToUtf8();
				if (B && B->GetColorAndOpacity() == Tinte)
				{
					Salida.Add(Nombre);
				}
				else if (B)
				{
					// A button without the tint must be exactly white, so a third colour is
					// reported here instead of passing as merely inactive.
					EXPECT_EQ(B->GetColorAndOpacity(), FLinearColor::White) << FString(Nombre).ToUtf8();
				}
			}
			return Salida;
		}

		AActor* Vista() const { return Control ? Control->GetViewTarget() : nullptr; }
	};
}

TEST_F(FCamaras, SecurityButtonCyclesTheTaggedCamerasAndWraps)
{
	struct FPulsacion
	{
		const TCHAR* Camara;
		const TCHAR* Rotulo;
	};
	// The caption names the camera the next press will show, not the current one: on
	// CamaraSeguridad1 it reads 2, and on the third it wraps to 1. The fourth row proves that the
	// cycle starts over.
	const FPulsacion Pulsaciones[] = {{TEXT("CamaraSeguridad1"), TEXT("2")}, {TEXT("CamaraSeguridad2"), TEXT("3")},
	    {TEXT("CamaraSeguridad3"), TEXT("1")}, {TEXT("CamaraSeguridad1"), TEXT("2")}};
	int32 Indice = 0;
	for (const FPulsacion& Pul : Pulsaciones)
	{
		SCOPED_TRACE(FString(Pul.Camara).ToUtf8());
		ASSERT_TRUE(FUIDriver::Click(Arriba(TEXT("ButCamaraSeguridad"))));
		FUIDriver::AdvanceTime(1.f / 60.f);
		ASSERT_NE(Vista(), nullptr);
		EXPECT_EQ(Vista()->GetName(), Pul.Camara);
		EXPECT_TRUE(Vista()->IsA<ACameraActor>());
		EXPECT_EQ(Texto(Arriba(TEXT("TextCamaraSeguridad"))), Pul.Rotulo);
		// The index has already moved on when the press is over. The four presses expect 1, 2, 0
		// and 1, since 3 % 3 is 0 and 4 % 3 is 1.
		EXPECT_EQ(Hud->IndiceSeguridad, ++Indice % 3);
		EXPECT_EQ(Tintados(), TArray<FString>{TEXT("ButCamaraSeguridad")});
		// The player sees from there.
		EXPECT_LT((Control->GetCameraView().Location - Vista()->GetActorLocation()).Size(), 1e-6);
	}

	// Back to the avatar: its view, its button, its caption.
	ASSERT_TRUE(FUIDriver::Click(Arriba(TEXT("ButCamaraPersonaje"))));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Vista(), P);
	EXPECT_EQ(Tintados(), TArray<FString>{TEXT("ButCamaraPersonaje")});
	EXPECT_EQ(Texto(Arriba(TEXT("TextNombreCabeceraControl"))), TEXT("Control Personaje"));
}

TEST_F(FCamaras, SecurityButtonWithoutTaggedCamerasOnlyAdvances)
{
	// With the tags gone no level camera can match, which leaves the camera spawned below as the
	// sole candidate.
	for (TActorIterator<ACameraActor> It(Mundo()); It; ++It)
	{
		It->Tags.Reset();
	}
	// A camera whose tag only contains the name still counts.
	ACameraActor* Extra = Mundo()->SpawnActor<ACameraActor>(FVector(900, -600, 300), FRotator::ZeroRotator);
	// Matches the second camera although the case differs and other text surrounds the name, so
	// the search is a substring test that ignores case.
	Extra->Tags.Add(FName(TEXT("PuertaCAMARASEGURIDAD2Norte")));
	Hud->ButCamaraSeguridad();
	// Nothing matches camera 1: the view stays on the avatar and the caption reads 1, where a
	// found camera would have given 2. The index and the tint move on all the same, so the next
	// press looks for camera 2.
	EXPECT_EQ(Vista(), P);
	EXPECT_EQ(Texto(Arriba(TEXT("TextCamaraSeguridad"))), TEXT("1"));
	EXPECT_EQ(Hud->IndiceSeguridad, 1);
	EXPECT_EQ(Tintados(), TArray<FString>{TEXT("ButCamaraSeguridad")});
	Hud->ButCamaraSeguridad();
	EXPECT_EQ(Vista(), Extra);
	EXPECT_EQ(Texto(Arriba(TEXT("TextCamaraSeguridad"))), TEXT("3"));
	Hud->ButCamaraSeguridad();
	// The third press looks for camera 3, finds none and keeps the previous view, while the index
	// still wraps from 2 to 0.
	EXPECT_EQ(Vista(), Extra);
	EXPECT_EQ(Hud->IndiceSeguridad, 0);
}

TEST_F(FCamaras, ValuesButtonShowsTheHintOncePerRun)
{
	ASSERT_TRUE(FUIDriver::Click(Arriba(TEXT("ButCamaraValores"))));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(P->CamaraZoomActiva, 1);
	// The view target remains the avatar; the picture moves because the avatar's zoom camera
	// component takes over, which the location check below confirms.
	EXPECT_EQ(Vista(), P);
	EXPECT_LT((Control->GetCameraView().Location - P->CamaraZoom->GetComponentLocation()).Size(), 1e-6);
	EXPECT_EQ(Tintados(), TArray<FString>{TEXT("ButCamaraValores")});
	EXPECT_EQ(Texto(Arriba(TEXT("TextNombreCabeceraControl"))), TEXT("Control Camara"));
	EXPECT_EQ(Vis(Hud->MenuArriba.Get(), TEXT("BorderControl")), ESlateVisibility::Visible);
	EXPECT_GT(Hud->HoraControl, 0.0);
	// The clock holds the world time at which the hint appeared, within two frames at 60 per
	// second. Zero stands for no hint running, hence the separate check that it is positive.
	EXPECT_NEAR(Hud->HoraControl, Mundo()->GetTimeSeconds(), 1.0 / 30.0);
	EXPECT_EQ(Juego->ControlMostrado, 1);
	const FString Png = FString(Carpeta.c_str()) + TEXT("/camara-valores.png");
	ASSERT_TRUE(FUIDriver::Screenshot(Png));
	// The extra copy is written only when a destination is configured, and its result is not
	// asserted, unlike the screenshot above.
	if (const char* Destino = PruebaShell::DestinoCapturas())
	{
		FUIDriver::Screenshot(FString((std::string(Destino) + "/camara-valores.png").c_str()));
	}
	// The clock fades the hint out.
	FUIDriver::AdvanceTime(4.5, 0.1f);
	EXPECT_EQ(Vis(Hud->MenuArriba.Get(), TEXT("BorderControl")), ESlateVisibility::Collapsed);

	// Switching the camera off brings the follow camera back and leaves the buttons as they were.
	Hud->ButtonApagarCamara();
	EXPECT_EQ(P->CamaraZoomActiva, 0);
	EXPECT_TRUE(P->FollowCamera->IsActive());
	EXPECT_EQ(Tintados(), TArray<FString>{TEXT("ButCamaraValores")});
	EXPECT_EQ(Texto(Arriba(TEXT("TextNombreCabeceraControl"))), TEXT("Control Camara"));

	// A second press shows no hint, also in a new level of the same run.
	Hud->ButCamaraValores();
	EXPECT_EQ(Vis(Hud->MenuArriba.Get(), TEXT("BorderControl")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Hud->HoraControl, 0.0);
	// The level change needs frames to complete, after which the game instance must hold a
	// different HUD. That HUD has a fresh index and clock, yet shows no hint because the game
	// instance remembers it.
	UGameplayStatics::OpenLevel(Mundo(), FName(TEXT("/Game/Bolsas/BolsaMadrid/level/BolsaMadrid")));
	FUIDriver::AdvanceTime(3.f / 60.f);
	AHUDZendavo* Nuevo = Juego->HUD.Get();
	ASSERT_NE(Nuevo, nullptr);
	ASSERT_NE(Nuevo, Hud);
	Nuevo->ButCamaraValores();
	EXPECT_EQ(Vis(Nuevo->MenuArriba.Get(), TEXT("BorderControl")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Nuevo->HoraControl, 0.0);
	EXPECT_EQ(Nuevo->IndiceSeguridad, 0);
}

TEST_F(FCamaras, ValuesHintIsNotShownOnATouchDevice)
{
	// On a touch device the press still sets the shown flag, so the hint counts as spent even
	// though it never became visible.
	Juego->Mobile = true;
	Hud->ButCamaraValores();
	EXPECT_EQ(Vis(Hud->MenuArriba.Get(), TEXT("BorderControl")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Hud->HoraControl, 0.0);
	EXPECT_EQ(Juego->ControlMostrado, 1);
}

TEST_F(FCamaras, HeightAndViewButtonsMoveTheFollowCamera)
{
	struct FBoton
	{
		const TCHAR* Nombre;
		float Altura;
		float Brazo;
	};
	// The bottom menu's buttons, in this order.
	const FBoton Botones[] = {{TEXT("SubirCamara"), 110.f, 400.f}, {TEXT("SubirCamara"), 120.f, 400.f}, {TEXT("BajarCamara"), 110.f, 400.f},
	    {TEXT("ButUser3d"), 190.f, 40.f}, {TEXT("ButUser3d"), 80.f, 400.f}};
	for (const FBoton& B : Botones)
	{
		SCOPED_TRACE(FString(B.Nombre).ToUtf8());
		ASSERT_TRUE(FUIDriver::Click(FString(TEXT("WidgetMenuAbajo/")) + B.Nombre));
		FUIDriver::AdvanceTime(1.f / 60.f);
		EXPECT_FLOAT_EQ(P->AlturaCamara, B.Altura);
		EXPECT_FLOAT_EQ(P->CameraBoom->TargetArmLength, B.Brazo);
	}
	// Another pawn than the avatar: the buttons leave everything alone.
	Control->UnPossess();
	// The handlers are called by name on the HUD, without clicks, so the check covers their own
	// test of the pawn. The height must stay at the 80 left by the last row above.
	for (const TCHAR* Manejador : {TEXT("SubirCamara"), TEXT("BajarCamara"), TEXT("ButUser3d"), TEXT("ButCamaraValores"),
	         TEXT("ButCamaraPersonaje"), TEXT("ButtonApagarCamara")})
	{
		FOutputDeviceNull Nulo;
		Hud->CallFunctionByNameWithArguments(Manejador, Nulo, nullptr, true);
	}
	EXPECT_FLOAT_EQ(P->AlturaCamara, 80.f);
	EXPECT_EQ(P->CamaraZoomActiva, 0);
}

TEST_F(FCamaras, FocusSetsTheFrameCap)
{
	TSharedPtr<FGenericWindow> Ventana = FPlatformServices::Get().GetWindow();
	ASSERT_TRUE(Ventana.IsValid());
	struct FFoco
	{
		bool Foco;
		float Cuadros;
	};
	// Unfocused means 30 frames per second and focused 60. The repeated false checks that a second
	// notice of the same state changes nothing.
	for (const FFoco F : {FFoco{false, 30.f}, FFoco{true, 60.f}, FFoco{false, 30.f}, FFoco{false, 30.f}, FFoco{true, 60.f}})
	{
		Ventana->NotifyFocusChanged(F.Foco);
		EXPECT_FLOAT_EQ(GEngine->GetMaxFPS(), F.Cuadros) << F.Foco;
	}
	// A HUD gone from the level no longer listens.
	GEngine->SetMaxFPS(45.f);
	UGameplayStatics::OpenLevel(Mundo(), FName(TEXT("/Game/Bolsas/BolsaMadrid/level/BolsaMadrid")));
	FUIDriver::AdvanceTime(3.f / 60.f);
	ASSERT_NE(Juego->HUD.Get(), Hud);
	Ventana->NotifyFocusChanged(false);
	EXPECT_FLOAT_EQ(GEngine->GetMaxFPS(), 30.f);
	Ventana->NotifyFocusChanged(true);
	EXPECT_FLOAT_EQ(GEngine->GetMaxFPS(), 60.f);
}

TEST_F(FCamaras, SelfiTakesAShotWithTheInterfaceAndOpensItInAPhotoWindow)
{
	namespace fs = std::filesystem;
	const fs::path Carpetas = fs::path(Carpeta) / "Screenshots";
	// The second pass checks that the file number advances, from ScreenShot00000 to
	// ScreenShot00001, instead of the first shot being overwritten.
	for (int32 Vez = 0; Vez < 2; ++Vez)
	{
		SCOPED_TRACE(Vez);
		// Taking a selfie leaves world rendering off, as checked after the click, so it is
		// switched on again for the second pass to prove the same thing.
		UGameplayStatics::SetEnableWorldRendering(Mundo(), true);
		const int32 Antes = Hud->VentanasAbiertas.Num();
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButSelfi")));
		FUIDriver::AdvanceTime(1.f / 60.f);
		EXPECT_FALSE(UGameplayStatics::GetEnableWorldRendering(Mundo()));
		// The shot is delivered at the end of a painted frame.
		for (int32 I = 0; I < 10 && Hud->VentanasAbiertas.Num() == Antes; ++I)
		{
			FUIDriver::AdvanceTime(1.f / 60.f);
		}
		const fs::path Archivo = Carpetas / (Vez == 0 ? "ScreenShot00000.png" : "ScreenShot00001.png");
		EXPECT_TRUE(fs::exists(Archivo)) << Archivo;
		EXPECT_GT(fs::file_size(Archivo), 1000u);
		UUserWidFoto* Foto = nullptr;
		for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
		{
			// Type 10 windows carry the photo widget. The last match in the array wins, so the
			// second pass does not settle for the first entry it meets.
			if (V && V->Tipo == 10)
			{
				Foto = V->WindFotos.Get();
			}
		}
		ASSERT_NE(Foto, nullptr);
		const FIntPoint Tamano = FSlateApplication::Get().GetViewportSize();
		EXPECT_EQ(Foto->Ancho, Tamano.X);
		EXPECT_EQ(Foto->Alto, Tamano.Y);
		// The image must be shown at the full viewport size: a viewport of 1280 by 720 expects
		// "VerImagen 1280 720" as the last logged call.
		EXPECT_EQ(Foto->Llamadas.Last(), FString::Printf(TEXT("VerImagen %d %d"), Tamano.X, Tamano.Y));
	}
	const FString Png = FString(Carpeta.c_str()) + TEXT("/selfi.png");
	ASSERT_TRUE(FUIDriver::Screenshot(Png));
	if (const char* Destino = PruebaShell::DestinoCapturas())
	{
		FUIDriver::Screenshot(FString((std::string(Destino) + "/selfi.png").c_str()));
		// With an error code passed in, a failed copy does not throw, so an unwritable destination
		// cannot fail the test.
		std::error_code Ignorado;
		fs::copy_file(
		    Carpetas / "ScreenShot00000.png", fs::path(Destino) / "selfi-captura.png", fs::copy_options::overwrite_existing, Ignorado);
	}
}
