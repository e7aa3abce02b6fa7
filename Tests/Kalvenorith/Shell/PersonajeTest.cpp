#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/Loop/InputInjection.h"
#include "EscenaMadridPrueba.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedInputSubsystems.h"
#include "Scene/ActorAgenda.h"
#include "Scene/ActorNoticia.h"
#include "Scene/ActorTicker.h"
#include "Shell/ThirdPersonCharacter.h"
#include "Shell/UserWidLogin.h"

#include <cmath>

// A game state whose avatar switches are recorded.
class AEstadoPersonajesPrueba : public AGameStateBase
{
	DECLARE_KALV_CLASS(AEstadoPersonajesPrueba, AGameStateBase)

public:
	TArray<FString> Llamadas;
	void InvisibleActivoALL() { Llamadas.Add(TEXT("InvisibleActivoALL")); }
	void InvisilbleDesActivoALL() { Llamadas.Add(TEXT("InvisilbleDesActivoALL")); }
};

IMPLEMENT_KALV_CLASS(AEstadoPersonajesPrueba)
{
	KFUNC(InvisibleActivoALL);
	KFUNC(InvisilbleDesActivoALL);
}

namespace
{
	constexpr float Paso = 1.f / 60.f;

	// The Madrid hall in 3D with the avatar taking input, as the terminal shows it.
	class FPersonaje : public FEscenaMadrid
	{
	protected:
		void SetUp() override
		{
			FEscenaMadrid::SetUp();
			if (HasFatalFailure())
			{
				return;
			}
			Entrada = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Control->GetLocalPlayer());
			ASSERT_NE(Entrada, nullptr);
		}

		// The value given to the action for that many frames, as a key held that long would.
		void Inyecta(const UInputAction* Accion, const FInputActionValue& Valor, int32 Cuadros = 1)
		{
			for (int32 I = 0; I < Cuadros; ++I)
			{
				Entrada->InjectInputForAction(Accion, Valor);
				FEngineLoop::Get().Tick(Paso);
			}
		}

		FVector Zoom() const { return P->CamaraZoom->GetComponentLocation(); }

		// The hall's three boards, moved to the given distance in front of the values camera.
		void PonPaneles(double Distancia)
		{
			Agenda = Juego->BuscaActorAgenda(TEXT("AgendaIbex"));
			Noticias = Juego->BuscaActorNoticia(TEXT("NoticiasIbex"));
			Ticker = Juego->BuscaActorTicker(TEXT("TickerTexturaLista"));
			ASSERT_TRUE(Agenda && Noticias && Ticker);
			Ticker->Tipo = 5;
			Ticker->ScrollActivo = true;
			for (AActor* Panel : {static_cast<AActor*>(Agenda), static_cast<AActor*>(Noticias), static_cast<AActor*>(Ticker)})
			{
				Panel->SetActorLocation(FVector(Panel->GetActorLocation().X, Zoom().Y + Distancia, Panel->GetActorLocation().Z));
			}
		}

		// The wall's steps wait in RuedaPendiente: a kind that never scrolls keeps them there.
		FIntVector Pasos() const
		{
			return FIntVector(static_cast<int32>(Agenda->PasosScroll), Noticias->PasoScroll, Ticker->RuedaPendiente);
		}

		AActorAgenda* Agenda = nullptr;
		AActorNoticia* Noticias = nullptr;
		AActorTicker* Ticker = nullptr;

		UEnhancedInputLocalPlayerSubsystem* Entrada = nullptr;
	};
}

TEST_F(FPersonaje, StartsWithItsComponentsSettingsAndBindings)
{
	EXPECT_FLOAT_EQ(P->GetCapsuleComponent()->GetUnscaledCapsuleRadius(), 42.f);
	EXPECT_FLOAT_EQ(P->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), 96.f);
	EXPECT_FALSE(P->bUseControllerRotationPitch || P->bUseControllerRotationYaw || P->bUseControllerRotationRoll);
	const UCharacterMovementComponent* M = P->GetCharacterMovement();
	EXPECT_TRUE(M->bOrientRotationToMovement);
	EXPECT_FLOAT_EQ(M->JumpZVelocity, 400.f);
	EXPECT_FLOAT_EQ(M->AirControl, 0.35f);
	EXPECT_FLOAT_EQ(M->MaxWalkSpeed, 500.f);
	EXPECT_FLOAT_EQ(M->MinAnalogWalkSpeed, 20.f);
	EXPECT_FLOAT_EQ(M->BrakingDecelerationWalking, 2000.f);

	EXPECT_EQ(P->CameraBoom->GetName(), TEXT("CameraBoom"));
	EXPECT_EQ(P->CameraBoom->GetAttachParent(), P->GetCapsuleComponent());
	EXPECT_FLOAT_EQ(P->CameraBoom->TargetArmLength, 400.f);
	EXPECT_FALSE(P->CameraBoom->bUsePawnControlRotation);
	EXPECT_EQ(P->FollowCamera->GetAttachParent(), P->CameraBoom.Get());
	EXPECT_EQ(P->FollowCamera->GetAttachSocketName(), USpringArmComponent::SocketName);
	EXPECT_TRUE(P->FollowCamera->bUsePawnControlRotation);
	EXPECT_TRUE(P->FollowCamera->IsActive());
	EXPECT_EQ(P->FollowCamera->GetRelativeLocation(), FVector(0, 0, 100));
	EXPECT_EQ(P->CamaraZoom->GetAttachParent(), P->GetCapsuleComponent());
	EXPECT_EQ(P->CamaraZoom->GetRelativeLocation(), FVector(-200, 0, 0));
	EXPECT_FALSE(P->CamaraZoom->IsActive());
	EXPECT_FLOAT_EQ(P->AlturaCamara, 100.f);
	EXPECT_EQ(P->CamaraZoomActiva, 0);

	// The mapping comes from the content files and is added at start.
	ASSERT_TRUE(P->DefaultMappingContext && P->JumpAction && P->BailarAction && P->MoveAction && P->WheelAction && P->LookAction);
	int32 Prioridad = -1;
	EXPECT_TRUE(Entrada->HasMappingContext(P->DefaultMappingContext.Get(), Prioridad));
	EXPECT_EQ(Prioridad, 0);
	const TArray<FKey> Teclas = Entrada->QueryKeysMappedToAction(P->MoveAction.Get());
	for (const FKey& K : {EKeys::W, EKeys::A, EKeys::S, EKeys::D})
	{
		EXPECT_TRUE(Teclas.Contains(K)) << K.ToString().ToUtf8();
	}
	EXPECT_TRUE(Entrada->QueryKeysMappedToAction(P->JumpAction.Get()).Contains(EKeys::SpaceBar));
	UEnhancedInputComponent* Componente = Cast<UEnhancedInputComponent>(P->InputComponent.Get());
	ASSERT_NE(Componente, nullptr);
	// Jump twice (pressed, released), the dance twice, move, look and wheel; both touch events.
	EXPECT_EQ(Componente->GetNumActionEventBindings(), 7);
	EXPECT_EQ(Componente->GetNumTouchBindings(), 2);
}

TEST_F(FPersonaje, WalksWhereTheControllerLooksOnlyWhileTheSceneIsDrawn)
{
	struct FCaso
	{
		double Yaw;
		FVector2D Valor;
		FVector Direccion;
		bool Mundo;
	};
	const FCaso Casos[] = {
	    {0.0, FVector2D(0, 1), FVector(1, 0, 0), true},
	    {0.0, FVector2D(1, 0), FVector(0, 1, 0), true},
	    {0.0, FVector2D(0, -1), FVector(-1, 0, 0), true},
	    {90.0, FVector2D(0, 1), FVector(0, 1, 0), true},
	    {90.0, FVector2D(1, 0), FVector(-1, 0, 0), true},
	    {0.0, FVector2D(0, 1), FVector::ZeroVector, false},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(testing::Message() << "yaw " << C.Yaw << " value " << C.Valor.ToString().ToUtf8() << " drawn " << C.Mundo);
		UGameplayStatics::SetEnableWorldRendering(Mundo(), C.Mundo);
		// Pitch must not tilt the walk.
		Control->SetControlRotation(FRotator(-30.0, C.Yaw, 0.0));
		const FVector Inicio = P->GetActorLocation();
		Inyecta(P->MoveAction.Get(), FInputActionValue(C.Valor), 30);
		const FVector Recorrido = P->GetActorLocation() - Inicio;
		if (C.Direccion.IsZero())
		{
			EXPECT_LT(Recorrido.Size(), 1e-6);
		}
		else
		{
			EXPECT_GT(Recorrido.Size(), 50.0);
			EXPECT_LT((Recorrido.GetSafeNormal() - C.Direccion).Size(), 1e-3) << Recorrido.ToString().ToUtf8();
			EXPECT_LE(P->GetVelocity().Size(), 500.0 + 1e-3);
		}
		// Braking brings it to rest before the next case.
		FEngineLoop::Get().AdvanceSeconds(1.0, Paso);
		EXPECT_LT(P->GetVelocity().Size(), 1e-3);
	}
}

TEST_F(FPersonaje, JumpsWithItsJumpSpeedAndLands)
{
	const double Suelo = P->GetActorLocation().Z;
	// The space bar through the mapping, held for a few frames.
	FInputInjection::KeyDown(EKeys::SpaceBar);
	FEngineLoop::Get().AdvanceFrames(3, Paso);
	FInputInjection::KeyUp(EKeys::SpaceBar);
	double Cima = Suelo;
	for (int32 I = 0; I < 90; ++I)
	{
		FEngineLoop::Get().Tick(Paso);
		Cima = FMath::Max(Cima, P->GetActorLocation().Z);
	}
	// v² / 2g with 400 and 980: about 82 units, a little less in fixed steps.
	EXPECT_NEAR(Cima - Suelo, 400.0 * 400.0 / (2.0 * 980.0), 8.0);
	EXPECT_NEAR(P->GetActorLocation().Z, Suelo, 1e-3);
	EXPECT_TRUE(P->GetCharacterMovement()->IsMovingOnGround());
}

TEST_F(FPersonaje, LooksWithTheControllerOnADesktopAndChangesHeightOnATouchDevice)
{
	Control->SetControlRotation(FRotator::ZeroRotator);
	Inyecta(P->LookAction.Get(), FInputActionValue(FVector2D(2.0, 1.0)));
	const FRotator Giro = Control->GetControlRotation();
	EXPECT_NEAR(Giro.Yaw, 2.0 * 0.4 * Control->InputYawScale, 1e-4);
	EXPECT_NEAR(FRotator::NormalizeAxis(Giro.Pitch), 1.0 * 0.5 * Control->InputPitchScale, 1e-4);
	EXPECT_FLOAT_EQ(P->AlturaCamara, 100.f);

	// On a touch device the vertical part moves the camera instead, four units per unit.
	Juego->Mobile = true;
	Control->SetControlRotation(FRotator::ZeroRotator);
	struct FCaso
	{
		double Y;
		float Altura;
	};
	const FCaso Casos[] = {{2.5, 90.f}, {-5.0, 110.f}, {0.0, 110.f}};
	for (const FCaso& C : Casos)
	{
		Inyecta(P->LookAction.Get(), FInputActionValue(FVector2D(1.0, C.Y)));
		EXPECT_FLOAT_EQ(P->AlturaCamara, C.Altura) << C.Y;
		EXPECT_FLOAT_EQ(static_cast<float>(P->FollowCamera->GetRelativeLocation().Z), C.Altura);
	}
	EXPECT_NEAR(FRotator::NormalizeAxis(Control->GetControlRotation().Pitch), 0.0, 1e-6);
	EXPECT_GT(Control->GetControlRotation().Yaw, 0.0);

	// With the scene off nothing turns.
	UGameplayStatics::SetEnableWorldRendering(Mundo(), false);
	const FRotator Antes = Control->GetControlRotation();
	Inyecta(P->LookAction.Get(), FInputActionValue(FVector2D(3.0, 3.0)));
	EXPECT_EQ(Control->GetControlRotation(), Antes);
}

TEST_F(FPersonaje, CameraHeightStopsAtItsFloorAndAtTheSceneCeiling)
{
	struct FCaso
	{
		int32 Modo;
		float Desde;
		bool Sube;
		float Primero;
		float Segundo;
	};
	const FCaso Casos[] = {
	    {1, 5.f, false, -5.f, -5.f},
	    {1, 795.f, true, 805.f, 805.f},
	    {0, 790.f, true, 800.f, 800.f},
	    {3, 245.f, true, 255.f, 255.f},
	    {4, 240.f, true, 250.f, 250.f},
	    {5, 100.f, true, 110.f, 120.f},
	    {3, 100.f, false, 90.f, 80.f},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(testing::Message() << "scene " << C.Modo << " from " << C.Desde);
		Juego->Modo = C.Modo;
		P->AlturaCamara = C.Desde;
		C.Sube ? P->SubeCamara(0.f) : P->BajaCamara(0.f);
		EXPECT_FLOAT_EQ(P->AlturaCamara, C.Primero);
		C.Sube ? P->SubeCamara(0.f) : P->BajaCamara(0.f);
		EXPECT_FLOAT_EQ(P->AlturaCamara, C.Segundo);
		EXPECT_EQ(P->FollowCamera->GetRelativeLocation(), FVector(0, 0, C.Segundo));
	}
	// A given step is taken as it is; in the close view the camera sits in front of the head.
	Juego->Modo = 1;
	P->Change();
	P->SubeCamara(25.f);
	EXPECT_EQ(P->FollowCamera->GetRelativeLocation(), FVector(-145, 0, 105));
}

TEST_F(FPersonaje, ViewSwitchTogglesTheCloseViewAndHidesTheAvatars)
{
	AEstadoPersonajesPrueba* Estado = Mundo()->SpawnActor<AEstadoPersonajesPrueba>();
	Mundo()->GameState = Estado;
	struct FPasoVista
	{
		int32 Modo;
		float Brazo;
		FVector Camara;
		bool CuerpoVisible;
		const TCHAR* LlamadaEstado;
	};
	// Each row is one press; the rooms (scenes 0 and 5) hide everyone through the game state.
	const FPasoVista Pasos[] = {
	    {1, 40.f, FVector(-145, 0, 80), false, nullptr},
	    {1, 400.f, FVector(0, 0, 80), true, nullptr},
	    {0, 40.f, FVector(-145, 0, 190), true, TEXT("InvisibleActivoALL")},
	    {0, 400.f, FVector(0, 0, 80), true, TEXT("InvisilbleDesActivoALL")},
	    {5, 40.f, FVector(-145, 0, 190), true, TEXT("InvisibleActivoALL")},
	    {3, 400.f, FVector(0, 0, 80), true, nullptr},
	};
	P->FollowCamera->SetRelativeRotation(FRotator(10.0, 370.0, 0.0));
	P->AlturaCamara = 300.f;
	int32 Llamadas = 0;
	for (const FPasoVista& V : Pasos)
	{
		SCOPED_TRACE(testing::Message() << "scene " << V.Modo << " arm " << V.Brazo);
		Juego->Modo = V.Modo;
		P->Change();
		EXPECT_FLOAT_EQ(P->CameraBoom->TargetArmLength, V.Brazo);
		EXPECT_EQ(P->FollowCamera->GetRelativeLocation(), V.Camara);
		EXPECT_FLOAT_EQ(P->AlturaCamara, static_cast<float>(V.Camara.Z));
		EXPECT_EQ(P->GetMesh()->IsVisible(), V.CuerpoVisible);
		// The rotation is kept, normalised.
		EXPECT_NEAR(P->FollowCamera->GetRelativeRotation().Yaw, 10.0, 1e-9);
		EXPECT_NEAR(P->FollowCamera->GetRelativeRotation().Pitch, 10.0, 1e-9);
		if (V.LlamadaEstado)
		{
			++Llamadas;
			ASSERT_EQ(Estado->Llamadas.Num(), Llamadas);
			EXPECT_EQ(Estado->Llamadas.Last(), V.LlamadaEstado);
		}
		EXPECT_EQ(Estado->Llamadas.Num(), Llamadas);
	}
}

TEST_F(FPersonaje, ValuesCameraFliesInsideItsBox)
{
	P->ActivaCamaraZoom();
	EXPECT_EQ(P->CamaraZoomActiva, 1);
	EXPECT_TRUE(P->CamaraZoom->IsActive());
	EXPECT_FALSE(P->FollowCamera->IsActive());
	EXPECT_LT((Zoom() - FVector(1353, -1049, 350)).Size(), 1e-6);
	EXPECT_NEAR(P->CamaraZoom->GetComponentRotation().Yaw, 90.0, 1e-6);
	// The player's view is the values camera now.
	EXPECT_LT((Control->GetCameraView().Location - Zoom()).Size(), 1e-6);

	// Facing +Y: forward is +Y, right is -X, up is +Z.
	enum EAccion
	{
		Mover,
		Mirar,
		Rueda
	};
	struct FCaso
	{
		EAccion Accion;
		bool Movil;
		FVector Desde;
		FVector Valor;
		FVector Hasta;
	};
	const FCaso Casos[] = {
	    {Mover, false, FVector(1353, -1049, 350), FVector(0, 1, 0), FVector(1353, -1049 + 3.45, 350)},
	    {Mover, false, FVector(1353, -1049, 350), FVector(2, 0, 0), FVector(1353 - 6.9, -1049, 350)},
	    {Mover, true, FVector(1353, -1049, 350), FVector(1, 1, 0), FVector(1353 - 0.12, -1049 + 0.22, 350)},
	    // From the edge a move of +20 along X stops at X 2200.
	    {Mover, false, FVector(2190, -500, 650), FVector(-20.0 / 3.45, 0, 0), FVector(2200, -500, 650)},
	    {Mover, false, FVector(1000, -410, 350), FVector(0, 10, 0), FVector(1000, -400, 350)},
	    {Mirar, false, FVector(1353, -1049, 350), FVector(1, 2, 0), FVector(1353 + 9.45, -1049, 350 + 18.9)},
	    {Mirar, true, FVector(1353, -1049, 350), FVector(1, 2, 0), FVector(1353 - 3.55, -1049, 350 - 5.5)},
	    {Mirar, false, FVector(1353, -1049, 690), FVector(0, 5, 0), FVector(1353, -1049, 700)},
	    {Rueda, false, FVector(1353, -1049, 350), FVector(2, 0, 0), FVector(1353, -1049 + 40.9, 350)},
	    {Rueda, true, FVector(1353, -1049, 350), FVector(2, 0, 0), FVector(1353, -1047, 350)},
	    {Rueda, false, FVector(1353, -1290, 350), FVector(-1, 0, 0), FVector(1353, -1300, 350)},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(testing::Message() << "action " << int(C.Accion) << " mobile " << C.Movil << " from " << C.Desde.ToString().ToUtf8());
		Juego->Mobile = C.Movil;
		P->CamaraZoom->SetWorldLocation(C.Desde);
		switch (C.Accion)
		{
		case Mover: Inyecta(P->MoveAction.Get(), FInputActionValue(FVector2D(C.Valor.X, C.Valor.Y))); break;
		case Mirar: Inyecta(P->LookAction.Get(), FInputActionValue(FVector2D(C.Valor.X, C.Valor.Y))); break;
		case Rueda: Inyecta(P->WheelAction.Get(), FInputActionValue(static_cast<float>(C.Valor.X))); break;
		}
		EXPECT_LT((Zoom() - C.Hasta).Size(), 1e-4) << Zoom().ToString().ToUtf8();
	}
	// The character itself stayed where it was.
	EXPECT_LT(P->GetVelocity().Size(), 1e-6);

	// A second press changes nothing; switching back gives the follow camera the view again.
	P->CamaraZoom->SetWorldLocation(FVector(700, -700, 200));
	P->ActivaCamaraZoom();
	EXPECT_LT((Zoom() - FVector(700, -700, 200)).Size(), 1e-6);
	P->DesactivaCamaraZoom();
	EXPECT_EQ(P->CamaraZoomActiva, 0);
	EXPECT_TRUE(P->FollowCamera->IsActive());
	EXPECT_FALSE(P->CamaraZoom->IsActive());
	EXPECT_LT((Control->GetCameraView().Location - P->FollowCamera->GetComponentLocation()).Size(), 1e-6);
}

TEST_F(FPersonaje, OneFingerLooksOrPansAndTwoFingersZoom)
{
	// A horizontal swipe with the follow camera turns the avatar's view and leaves the camera height.
	Juego->Modo = 3;
	Control->SetControlRotation(FRotator::ZeroRotator);
	FInputInjection::TouchBegin(0, 400.f, 300.f);
	FEngineLoop::Get().Tick(Paso);
	EXPECT_TRUE(P->Tocando);
	EXPECT_EQ(P->PosDedo1, FVector2D(400, 300));
	FInputInjection::TouchMove(0, 380.f, 300.f);
	// The controller turns with the input on the next frame.
	FEngineLoop::Get().AdvanceFrames(2, Paso);
	EXPECT_NEAR(FRotator::NormalizeAxis(Control->GetControlRotation().Yaw), 20.0 * -0.05 * Control->InputYawScale, 1e-4);
	EXPECT_NEAR(FRotator::NormalizeAxis(Control->GetControlRotation().Pitch), 0.0, 1e-9);
	EXPECT_FLOAT_EQ(P->AlturaCamara, 100.f);
	// A vertical one tilts it.
	FInputInjection::TouchMove(0, 380.f, 290.f);
	FEngineLoop::Get().AdvanceFrames(2, Paso);
	EXPECT_NEAR(FRotator::NormalizeAxis(Control->GetControlRotation().Pitch), 10.0 * -0.05 * Control->InputPitchScale, 1e-4);

	// Pinching with the follow camera changes nothing.
	const FRotator Giro = Control->GetControlRotation();
	const FVector Antes = Zoom();
	FInputInjection::TouchBegin(1, 480.f, 290.f);
	FEngineLoop::Get().Tick(Paso);
	EXPECT_TRUE(P->DosDedos);
	EXPECT_FLOAT_EQ(P->DistanciaDedos, 100.f);
	FInputInjection::TouchMove(1, 450.f, 290.f);
	FInputInjection::TouchMove(0, 390.f, 290.f);
	FEngineLoop::Get().Tick(Paso);
	EXPECT_EQ(Zoom(), Antes);
	EXPECT_EQ(Control->GetControlRotation(), Giro);

	// Lifting the second finger goes on from where the first one is, without a jump.
	FInputInjection::TouchEnd(1, 450.f, 290.f);
	FEngineLoop::Get().Tick(Paso);
	EXPECT_FALSE(P->DosDedos);
	EXPECT_FLOAT_EQ(P->DistanciaDedos, 0.f);
	EXPECT_EQ(P->PosDedo1, FVector2D(390, 290));
	FEngineLoop::Get().Tick(Paso);
	EXPECT_EQ(Control->GetControlRotation(), Giro);

	// With the values camera, spreading the fingers by 30 pixels flies 30 units forward.
	P->ActivaCamaraZoom();
	const FVector Inicio = Zoom();
	FInputInjection::TouchBegin(1, 450.f, 290.f);
	FEngineLoop::Get().Tick(Paso);
	EXPECT_FLOAT_EQ(P->DistanciaDedos, 60.f);
	EXPECT_EQ(Zoom(), Inicio);
	FInputInjection::TouchMove(1, 480.f, 290.f);
	FEngineLoop::Get().Tick(Paso);
	EXPECT_LT((Zoom() - (Inicio + FVector(0, 30, 0))).Size(), 1e-4) << Zoom().ToString().ToUtf8();
	EXPECT_FLOAT_EQ(P->DistanciaDedos, 90.f);
	// Pinching flies back.
	FInputInjection::TouchMove(1, 440.f, 290.f);
	FEngineLoop::Get().Tick(Paso);
	EXPECT_LT((Zoom() - (Inicio + FVector(0, -10, 0))).Size(), 1e-4) << Zoom().ToString().ToUtf8();

	FInputInjection::TouchEnd(1, 440.f, 290.f);
	FEngineLoop::Get().Tick(Paso);
	const FVector Suelto = Zoom();
	FEngineLoop::Get().Tick(Paso);
	EXPECT_EQ(Zoom(), Suelto);
	FInputInjection::TouchEnd(0, 390.f, 290.f);
	FEngineLoop::Get().Tick(Paso);
	EXPECT_FALSE(P->Tocando);
}

TEST_F(FPersonaje, TouchPanSpeedFollowsTheDistanceToTheBoards)
{
	P->ActivaCamaraZoom();
	struct FBanda
	{
		double H;
		double K;
	};
	const FBanda Bandas[] = {
	    {1200, 1.6}, {1101, 1.6}, {1100, 1.1}, {900, 1.1}, {700, 0.6}, {550, 0.5}, {450, 0.4}, {401, 0.4}, {399.9, 0.3}};
	Juego->Modo = 3;
	for (const FBanda& B : Bandas)
	{
		SCOPED_TRACE(testing::Message() << "h " << B.H);
		P->CamaraZoom->SetWorldLocation(FVector(1353, -B.H, 350));
		const FVector Derecha = P->CamaraZoom->GetRightVector();
		FInputInjection::TouchBegin(0, 500.f, 300.f);
		FEngineLoop::Get().Tick(Paso);
		// Ten pixels to the left.
		FInputInjection::TouchMove(0, 490.f, 300.f);
		FEngineLoop::Get().Tick(Paso);
		const FVector Hasta = AThirdPersonCharacter::LimitaCamaraZoom(FVector(1353, -B.H, 350) + Derecha * (B.K * 10.0));
		EXPECT_LT((Zoom() - Hasta).Size(), 1e-4) << Zoom().ToString().ToUtf8();
		FInputInjection::TouchEnd(0, 490.f, 300.f);
		FEngineLoop::Get().Tick(Paso);
	}
}

TEST_F(FPersonaje, VerticalDragsScrollTheMadridBoardsOnly)
{
	P->ActivaCamaraZoom();
	// 100 units in front of the values camera: a gathered drag of more than 100 pixels scrolls one step. The drag
	// is added once per board met, agenda, news, ticker wall in that order.
	PonPaneles(100.0);
	ASSERT_FALSE(HasFatalFailure());
	struct FArrastre
	{
		int32 Modo;
		float Dy;
		bool NoticiasTocado;
		FIntVector Pasos;
		float Acumulado;
		bool CamaraQuieta;
	};
	const FArrastre Arrastres[] = {
	    // The calendar board scrolls only under the pointer or a finger: here it is not touched.
	    {0, 60.f, false, FIntVector(0, 1, 0), 60.f, false},
	    {0, 60.f, false, FIntVector(0, 1, 1), 0.f, false},
	    {0, -120.f, false, FIntVector(0, 0, 0), 0.f, false},
	    // The touched news board takes the drag: the wall is not reached and the camera stays.
	    {0, 40.f, true, FIntVector(0, 0, 0), 80.f, true},
	    // Scene 3 never scrolls a board.
	    {3, 300.f, true, FIntVector(0, 0, 0), 80.f, false},
	};
	float Y = 600.f;
	FInputInjection::TouchBegin(0, 500.f, Y);
	FEngineLoop::Get().Tick(Paso);
	// The finger stays down: the gathered drag carries over from row to row.
	for (const FArrastre& A : Arrastres)
	{
		SCOPED_TRACE(testing::Message() << "scene " << A.Modo << " dy " << A.Dy);
		Juego->Modo = A.Modo;
		Noticias->bTocado = A.NoticiasTocado;
		P->CamaraZoom->SetWorldLocation(FVector(1353, -1049, 350));
		Y -= A.Dy;
		FInputInjection::TouchMove(0, 500.f, Y);
		FEngineLoop::Get().Tick(Paso);
		EXPECT_EQ(Pasos(), A.Pasos);
		EXPECT_FLOAT_EQ(P->AcumuladoPanel, A.Acumulado);
		EXPECT_EQ(Zoom() == FVector(1353, -1049, 350), A.CamaraQuieta) << Zoom().ToString().ToUtf8();
	}
	// Lifting the first finger ends the touch of the news board and the wall; the agenda keeps its own.
	Agenda->ScrollActivo = true;
	Ticker->ScrollActivo = true;
	FInputInjection::TouchEnd(0, 500.f, Y);
	FEngineLoop::Get().Tick(Paso);
	EXPECT_FALSE(Noticias->bTocado);
	EXPECT_FALSE(Ticker->ScrollActivo);
	EXPECT_TRUE(Agenda->ScrollActivo);
	// Without its scroll list on screen a touched board lets the drag through.
	Juego->Modo = 0;
	Agenda->Scroll->SetVisibility(false);
	FInputInjection::TouchBegin(0, 500.f, 300.f);
	FEngineLoop::Get().Tick(Paso);
	P->CamaraZoom->SetWorldLocation(FVector(1353, -1049, 350));
	FInputInjection::TouchMove(0, 500.f, 290.f);
	FEngineLoop::Get().Tick(Paso);
	EXPECT_NE(Zoom(), FVector(1353, -1049, 350));

	// The wheel leaves the values camera while a board is touched.
	FInputInjection::TouchEnd(0, 500.f, 290.f);
	FEngineLoop::Get().Tick(Paso);
	for (int32 Cual = 0; Cual < 3; ++Cual)
	{
		SCOPED_TRACE(Cual);
		Agenda->ScrollActivo = Cual == 0;
		Noticias->bTocado = Cual == 1;
		Ticker->ScrollActivo = Cual == 2;
		Ticker->Scroll->SetVisibility(true);
		const FVector Antes = Zoom();
		Inyecta(P->WheelAction.Get(), FInputActionValue(1.f));
		EXPECT_EQ(Zoom(), Antes);
	}
	// Untouched, the boards leave the wheel to the values camera.
	Ticker->ScrollActivo = false;
	const FVector Suelto = Zoom();
	Inyecta(P->WheelAction.Get(), FInputActionValue(1.f));
	EXPECT_LT((Zoom() - (Suelto + P->CamaraZoom->GetForwardVector() * 20.45)).Size(), 1e-4);
	// A touched calendar with more lines than it shows takes the drag itself: it scrolls, the camera stays.
	FString Dia = TEXT("20[");
	for (int32 I = 0; I < 20; ++I)
	{
		Dia += FString::Printf(TEXT("E%d[05/03/2024 10:30:00[0[1[Dato %d[1[2,5[2,1[1,9["), I, I);
	}
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/UsersFavoritosUnreal?Tipo=11&Fecha="), 200, Dia + TEXT("0[0[")));
	FEngineLoop::Get().Tick(Paso);
	ASSERT_EQ(Agenda->Filas.Num(), 21);
	ASSERT_TRUE(Agenda->Scroll->IsVisible());
	Agenda->ScrollActivo = true;
	FInputInjection::TouchBegin(0, 500.f, 600.f);
	FEngineLoop::Get().Tick(Paso);
	P->CamaraZoom->SetWorldLocation(FVector(1353, -1049, 350));
	P->AcumuladoPanel = 0.f;
	FInputInjection::TouchMove(0, 500.f, 480.f);
	FEngineLoop::Get().Tick(Paso);
	EXPECT_EQ(Agenda->PasosScroll, 1.0f);
	EXPECT_EQ(Zoom(), FVector(1353, -1049, 350));
	FInputInjection::TouchEnd(0, 500.f, 480.f);
	FEngineLoop::Get().Tick(Paso);
}

TEST_F(FPersonaje, InputSwitchesOnAndOffWithTheDesktop)
{
	struct FCaso
	{
		bool Movil;
		bool Activa;
	};
	UTouchInterface* Mandos = NewObject<UTouchInterface>(P);
	P->TouchInterfacePc = Mandos;
	for (const FCaso C : {FCaso{false, false}, FCaso{false, true}, FCaso{true, false}, FCaso{true, true}})
	{
		SCOPED_TRACE(testing::Message() << "mobile " << C.Movil << " on " << C.Activa);
		Juego->Mobile = C.Movil;
		Control->ActivateTouchInterface(nullptr);
		C.Activa ? P->ActivaEntrada() : P->DesactivaEntrada();
		EXPECT_TRUE(Control->bShowMouseCursor);
		EXPECT_EQ(Control->bEnableClickEvents, C.Activa);
		EXPECT_EQ(Control->bEnableTouchEvents, C.Activa);
		EXPECT_EQ(Control->bEnableMouseOverEvents, C.Activa);
		EXPECT_EQ(P->InputEnabled(), C.Activa);
		EXPECT_EQ(Control->CurrentTouchInterface.Get(), C.Movil && C.Activa ? Mandos : nullptr);
	}
	// With its input off the avatar does not walk.
	P->DesactivaEntrada();
	const FVector Inicio = P->GetActorLocation();
	Inyecta(P->MoveAction.Get(), FInputActionValue(FVector2D(0, 1)), 10);
	EXPECT_EQ(P->GetActorLocation(), Inicio);
}
