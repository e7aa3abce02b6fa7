/*
 * Exercises the first-person pawn, its widget laser and its projectile inside the running engine
 * loop. The fixture supplies the pawn and the solid boxes, and the tests advance the world in
 * fixed frames before reading motion, hover or life span, since those results appear only once a
 * frame has run. Pawns are possessed before they begin play, which is how the player's input
 * mapping reaches them. A small recorder object takes the button clicks, so the laser test can
 * tell which button was pressed and how often.
 */
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/StaticMeshActor.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedInputSubsystems.h"
#include "Shell/KalvenorithCharacter.h"
#include "Shell/KalvenorithProjectile.h"
#include "ShellTestSupport.h"

// Counts the clicks of the buttons the laser presses.
class UPulsacionesLaserPrueba : public UObject
{
	DECLARE_KALV_CLASS(UPulsacionesLaserPrueba, UObject)

public:
	// Grows by one name per click, in click order; the laser test reads the last entry for the
	// button and the count for unwanted clicks.
	TArray<FString> Pulsados;
	void Izquierda() { Pulsados.Add(TEXT("izquierda")); }
	void Derecha() { Pulsados.Add(TEXT("derecha")); }
};

IMPLEMENT_KALV_CLASS(UPulsacionesLaserPrueba)
{
	KFUNC(Izquierda);
	KFUNC(Derecha);
}

namespace
{
	// Frame length in seconds: 20 frames are a third of a second, and a ball at 3000 units per
	// second covers 50 units in one.
	constexpr float Paso = 1.f / 60.f;

	// The helpers hand back plain actors and do not remove them, so a test that spawns several
	// pawns at one spot destroys each before the next.
	class FPrimeraPersona : public FEscritorioPrueba
	{
	protected:
		static UWorld* Mundo() { return FEngineLoop::Get().GetWorld(); }

		// A first-person pawn in the hall, possessed by the player before it begins play, as a level would
		// bring it.
		AKalvenorithCharacter* Jugador(const FVector& Donde, double Yaw = 0.0)
		{
			APlayerController* Control = UGameplayStatics::GetPlayerController(Mundo(), 0);
			const FTransform T(FRotator(0.0, Yaw, 0.0), Donde);
			// Deferred spawning holds back the start of play until FinishSpawningActor, which
			// leaves room to possess the pawn in between. Both calls take the same transform.
			AKalvenorithCharacter* C = Mundo()->SpawnActorDeferred<AKalvenorithCharacter>(AKalvenorithCharacter::StaticClass(), T);
			Control->Possess(C);
			Mundo()->FinishSpawningActor(C, T);
			// The pawn's camera follows the control rotation, so the controller gets the same yaw
			// as the body.
			Control->SetControlRotation(FRotator(0.0, Yaw, 0.0));
			return C;
		}

		// A solid box: static, or a simulating body.
		AStaticMeshActor* Caja(const FVector& Donde, bool Simula)
		{
			AStaticMeshActor* A = Mundo()->SpawnActor<AStaticMeshActor>(Donde, FRotator::ZeroRotator);
			UStaticMeshComponent* M = A->GetStaticMeshComponent();
			M->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
			// The flag picks the collision profile and the simulation together: a wall the
			// projectile bounces off, or a body it pushes.
			M->SetCollisionProfileName(Simula ? UCollisionProfile::PhysicsActor_ProfileName : UCollisionProfile::BlockAll_ProfileName);
			M->SetSimulatePhysics(Simula);
			return A;
		}
	};
}

TEST_F(FPrimeraPersona, ComponentsSitWhereTheCharacterNeedsThem)
{
	AKalvenorithCharacter* C = Jugador(FVector(1300, -850, 120));
	EXPECT_FLOAT_EQ(C->GetCapsuleComponent()->GetUnscaledCapsuleRadius(), 55.f);
	EXPECT_FLOAT_EQ(C->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), 96.f);
	EXPECT_EQ(C->FirstPersonCameraComponent->GetName(), TEXT("FirstPersonCamera"));
	EXPECT_EQ(C->FirstPersonCameraComponent->GetAttachParent(), C->GetCapsuleComponent());
	EXPECT_EQ(C->FirstPersonCameraComponent->GetRelativeLocation(), FVector(-10, 0, 60));
	EXPECT_TRUE(C->FirstPersonCameraComponent->bUsePawnControlRotation);
	EXPECT_EQ(C->Mesh1P->GetName(), TEXT("CharacterMesh1P"));
	// The arms hang from the camera and so follow the view, while the laser hangs from Mando,
	// which is attached to the capsule.
	EXPECT_EQ(C->Mesh1P->GetAttachParent(), C->FirstPersonCameraComponent.Get());
	EXPECT_TRUE(C->Mesh1P->bOnlyOwnerSee);
	EXPECT_FALSE(C->Mesh1P->CastShadow || C->Mesh1P->bCastDynamicShadow);
	EXPECT_EQ(C->Mesh1P->GetRelativeLocation(), FVector(-30, 0, -150));
	EXPECT_EQ(C->Mando->GetAttachParent(), C->GetCapsuleComponent());
	EXPECT_EQ(C->Laser->GetAttachParent(), C->Mando.Get());
	EXPECT_FALSE(C->GetHasRifle());
	C->SetHasRifle(true);
	EXPECT_TRUE(C->GetHasRifle());

	// The player's pawn gets the mapping and the bindings; the shot is not bound.
	auto* Entrada =
	    ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(UGameplayStatics::GetPlayerController(Mundo(), 0)->GetLocalPlayer());
	// Checked before use: with a null ShootAction the loop below would pass for every bound action
	// and prove nothing.
	ASSERT_TRUE(C->DefaultMappingContext && C->JumpAction && C->MoveAction && C->LookAction && C->ShootAction);
	EXPECT_TRUE(Entrada->HasMappingContext(C->DefaultMappingContext.Get()));
	UEnhancedInputComponent* Componente = Cast<UEnhancedInputComponent>(C->InputComponent.Get());
	ASSERT_NE(Componente, nullptr);
	EXPECT_EQ(Componente->GetNumActionEventBindings(), 4);
	for (const auto& B : Componente->GetActionEventBindings())
	{
		EXPECT_NE(B->GetAction(), C->ShootAction.Get());
	}
}

TEST_F(FPrimeraPersona, MovesAlongItsOwnAxesAndLooksWithItsController)
{
	struct FCaso
	{
		double Yaw;
		// X is the sideways input and Y the forward one. At yaw 90 forward becomes +Y and right
		// becomes -X.
		FVector2D Valor;
		FVector Direccion;
	};
	const FCaso Casos[] = {
	    {0.0, FVector2D(1, 0), FVector(0, 1, 0)},
	    {0.0, FVector2D(0, 1), FVector(1, 0, 0)},
	    {90.0, FVector2D(0, 1), FVector(0, 1, 0)},
	    {90.0, FVector2D(1, 0), FVector(-1, 0, 0)},
	};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(testing::Message() << "yaw " << Caso.Yaw << " value " << Caso.Valor.ToString().ToUtf8());
		AKalvenorithCharacter* C = Jugador(FVector(1300, -850, 120), Caso.Yaw);
		auto* Entrada = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(
		    UGameplayStatics::GetPlayerController(Mundo(), 0)->GetLocalPlayer());
		const FVector Inicio = C->GetActorLocation();
		for (int32 I = 0; I < 20; ++I)
		{
			Entrada->InjectInputForAction(C->MoveAction.Get(), FInputActionValue(Caso.Valor));
			FEngineLoop::Get().Tick(Paso);
		}
		const FVector Recorrido = C->GetActorLocation() - Inicio;
		EXPECT_GT(Recorrido.Size(), 20.0);
		// Normalising leaves only the direction to compare. Height is part of it, so a pawn that
		// dropped noticeably while walking would fail too.
		EXPECT_LT((Recorrido.GetSafeNormal() - Caso.Direccion).Size(), 1e-3) << Recorrido.ToString().ToUtf8();
		C->Destroy();
	}

	AKalvenorithCharacter* C = Jugador(FVector(1300, -850, 120));
	APlayerController* Control = UGameplayStatics::GetPlayerController(Mundo(), 0);
	// Called directly instead of through an injected action; the controller applies the turn in
	// the next frame, hence the Tick before reading it.
	C->Look(FInputActionValue(FVector2D(2.0, 1.0)));
	FEngineLoop::Get().Tick(Paso);
	EXPECT_NEAR(Control->GetControlRotation().Yaw, 2.0 * Control->InputYawScale, 1e-4);
	// NormalizeAxis brings the angle into the range around zero, so a small downward pitch does
	// not read as nearly 360.
	EXPECT_NEAR(FRotator::NormalizeAxis(Control->GetControlRotation().Pitch), 1.0 * Control->InputPitchScale, 1e-4);

	// Without a controller it stays; a pawn of no player adds no mapping.
	Control->UnPossess();
	const FVector Quieto = C->GetActorLocation();
	C->Move(FInputActionValue(FVector2D(0, 1)));
	FEngineLoop::Get().AdvanceFrames(10, Paso);
	EXPECT_EQ(C->GetActorLocation(), Quieto);
	auto* Entrada = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Control->GetLocalPlayer());
	// The pawns possessed earlier added this same mapping. Unless it is cleared first, the last
	// check could not tell whether the unpossessed pawn had added it.
	Entrada->ClearAllMappings();
	AKalvenorithCharacter* Otro = Mundo()->SpawnActor<AKalvenorithCharacter>(FVector(1000, -850, 120), FRotator::ZeroRotator);
	ASSERT_NE(Otro, nullptr);
	EXPECT_FALSE(Entrada->HasMappingContext(Otro->DefaultMappingContext.Get()));
}

TEST_F(FPrimeraPersona, LaserReportsAndPressesTheWidgetItPointsAt)
{
	// Held here: nothing else keeps it alive across frames.
	TObjectPtr<UPulsacionesLaserPrueba> Pulsaciones = NewObject<UPulsacionesLaserPrueba>(Juego);
	// Away from the avatar the level brought, which stands at the start.
	AActor* Soporte = Mundo()->SpawnActor<AActor>();
	UWidgetComponent* Panel = NewObject<UWidgetComponent>(Soporte, FName(TEXT("Panel")));
	Soporte->SetRootComponent(Panel);
	// One pixel is one unit here, so the panel reaches 200 units to each side of its centre and
	// 100 up and down.
	Panel->SetDrawSize(FIntPoint(400, 200));
	Panel->RegisterComponent();
	Soporte->SetActorLocationAndRotation(FVector(700, -450, 250), FRotator(0, 180, 0));
	Panel->SetWidgetClass(LoadClass<UUserWidget>(nullptr, TEXT("/Game/Test/Render3D/PanelBotones.PanelBotones_C")));
	// The widget must exist before its buttons can be looked up and bound below.
	Panel->InitWidget();
	UUserWidget* W = Panel->GetUserWidgetObject();
	ASSERT_NE(W, nullptr);
	Cast<UButton>(W->GetWidgetFromName(FName(TEXT("ButIzquierda"))))
	    ->OnClicked.AddDynamic(Pulsaciones.Get(), &UPulsacionesLaserPrueba::Izquierda);
	Cast<UButton>(W->GetWidgetFromName(FName(TEXT("ButDerecha"))))
	    ->OnClicked.AddDynamic(Pulsaciones.Get(), &UPulsacionesLaserPrueba::Derecha);

	struct FApunte
	{
		// Sideways offset from the panel's centre. The expected pixel is 200 + Y: -100 gives 100
		// and 100 gives 300.
		double Y;
		double PixelX;
		const TCHAR* Nombre;
		const TCHAR* Pulsado;
	};
	// The panel faces -X: seen from the laser, its left half is on the -Y side.
	const FApunte Apuntes[] = {
	    {-100.0, 100.0, TEXT("Izquierda"), TEXT("izquierda")},
	    {100.0, 300.0, TEXT("Derecha"), TEXT("derecha")},
	};
	for (const FApunte& A : Apuntes)
	{
		SCOPED_TRACE(FString(A.Nombre).ToUtf8());
		// The laser is at the capsule's centre, 300 units in front of the panel, at the panel's height.
		AKalvenorithCharacter* C = Jugador(FVector(400, -450 + A.Y, 250));
		// Without gravity the pawn stays at height 250, level with the panel's centre, which is
		// why the hit's pixel Y is exactly 100.
		C->GetCharacterMovement()->GravityScale = 0.f;
		FEngineLoop::Get().Tick(Paso);
		EXPECT_EQ(C->Laser->GetHoveredWidgetComponent(), Panel);
		EXPECT_NEAR(C->Laser->Get2DHitLocation().X, A.PixelX, 1e-6);
		EXPECT_NEAR(C->Laser->Get2DHitLocation().Y, 100.0, 1e-6);
		UObject* Apuntado = C->Laser->GetHoveredWidget();
		ASSERT_NE(Apuntado, nullptr);
		EXPECT_TRUE(Apuntado->GetName().Contains(A.Nombre)) << Apuntado->GetName().ToUtf8();
		C->Laser->PressPointerKey(EKeys::LeftMouseButton);
		C->Laser->ReleasePointerKey(EKeys::LeftMouseButton);
		EXPECT_EQ(Pulsaciones->Pulsados.Last(), A.Pulsado);
		C->Destroy();
	}
	// Pointing past the panel, or farther than it reaches, finds nothing and presses nothing.
	AKalvenorithCharacter* Lejos = Jugador(FVector(400, -450 + 400, 250));
	// The aim is 400 units off centre while the panel ends at 200, so the laser passes beside it.
	FEngineLoop::Get().Tick(Paso);
	EXPECT_EQ(Lejos->Laser->GetHoveredWidgetComponent(), nullptr);
	EXPECT_EQ(Lejos->Laser->GetHoveredWidget(), nullptr);
	// The panel is 300 units away, so a reach of 200 falls short even with the pawn moved back in
	// line with its centre.
	Lejos->Laser->InteractionDistance = 200.f;
	Lejos->SetActorLocation(FVector(400, -450, 250));
	FEngineLoop::Get().Tick(Paso);
	EXPECT_EQ(Lejos->Laser->GetHoveredWidgetComponent(), nullptr);
	Lejos->Laser->PressPointerKey(EKeys::LeftMouseButton);
	Lejos->Laser->ReleasePointerKey(EKeys::LeftMouseButton);
	// Still the two clicks from the aimed rows, one each.
	EXPECT_EQ(Pulsaciones->Pulsados.Num(), 2);
}

TEST_F(FPrimeraPersona, ProjectileBouncesOffWallsPushesBodiesAndExpires)
{
	const FVector Salida(1000, -850, 300);
	AKalvenorithProjectile* Bala = Mundo()->SpawnActor<AKalvenorithProjectile>(Salida, FRotator::ZeroRotator);
	ASSERT_NE(Bala, nullptr);
	// Birth time of the first ball, needed at the end because the second ball's flight uses up a
	// varying number of frames.
	const double Nacida = Mundo()->GetTimeSeconds();
	EXPECT_FLOAT_EQ(Bala->GetCollisionComp()->GetUnscaledSphereRadius(), 5.f);
	EXPECT_EQ(Bala->GetCollisionComp()->GetCollisionProfileName(), FName(TEXT("Projectile")));
	EXPECT_EQ(Bala->GetRootComponent(), Bala->GetCollisionComp());
	EXPECT_EQ(Bala->GetCollisionComp()->CanCharacterStepUpOn, ECB_No);
	EXPECT_EQ(Bala->GetCollisionComp()->GetWalkableSlopeOverride().WalkableSlopeBehavior, WalkableSlope_Unwalkable);
	EXPECT_FLOAT_EQ(Bala->GetProjectileMovement()->InitialSpeed, 3000.f);
	EXPECT_FLOAT_EQ(Bala->GetProjectileMovement()->MaxSpeed, 3000.f);
	EXPECT_TRUE(Bala->GetProjectileMovement()->bShouldBounce);
	EXPECT_TRUE(Bala->GetProjectileMovement()->bRotationFollowsVelocity);
	EXPECT_FLOAT_EQ(Bala->InitialLifeSpan, 3.f);
	EXPECT_NEAR(Bala->GetProjectileMovement()->Velocity.X, 3000.0, 1e-6);

	// A static wall 400 units ahead: the ball comes back and lives on.
	Caja(Salida + FVector(400, 0, 0), false);
	TWeakObjectPtr<AKalvenorithProjectile> Viva(Bala);
	// The box's near face is 350 units away, about seven frames of flight, so 20 frames leave time
	// for the bounce and part of the way back.
	FEngineLoop::Get().AdvanceFrames(20, Paso);
	ASSERT_TRUE(Viva.IsValid());
	EXPECT_LT(Bala->GetProjectileMovement()->Velocity.X, 0.0);
	EXPECT_LT(Bala->GetActorLocation().X, Salida.X + 400.0 - 50.0);

	// A simulating box is pushed with a hundred times the ball's velocity and the ball is gone.
	AStaticMeshActor* Cuerpo = Caja(Salida + FVector(0, 600, 0), true);
	AKalvenorithProjectile* Otra = Mundo()->SpawnActor<AKalvenorithProjectile>(Salida, FRotator(0, 90, 0));
	TWeakObjectPtr<AKalvenorithProjectile> Segunda(Otra);
	FVector Golpe;
	for (int32 I = 0; I < 30 && Segunda.IsValid(); ++I)
	{
		// Read before each Tick because the ball disappears during the frame of the hit; the last
		// value kept is the velocity just before it.
		Golpe = Otra->GetProjectileMovement()->Velocity;
		FEngineLoop::Get().Tick(Paso);
	}
	EXPECT_FALSE(Segunda.IsValid());
	// The box started at rest, so its velocity times its mass is the impulse it received.
	const FVector Empuje = Cuerpo->GetStaticMeshComponent()->GetPhysicsLinearVelocity() * Cuerpo->GetStaticMeshComponent()->GetMass();
	// The hit frame's gravity bends the velocity by a few hundredths.
	EXPECT_NEAR(Empuje.Y, Golpe.Y * 100.0, 0.01 * Golpe.Size() * 100.0) << Empuje.ToString().ToUtf8();
	EXPECT_NEAR(Empuje.X, 0.0, 1e-6);
	EXPECT_LT((Empuje.GetSafeNormal() - Golpe.GetSafeNormal()).Size(), 0.02);

	// The first ball ends with its life span, not before.
	FEngineLoop::Get().AdvanceSeconds(2.8 - Mundo()->GetTimeSeconds() + Nacida, Paso);
	EXPECT_TRUE(Viva.IsValid());
	FEngineLoop::Get().AdvanceSeconds(0.3, Paso);
	EXPECT_FALSE(Viva.IsValid());
}
