/*
 * Ties a pawn to the controller that possesses it and passes input between the two. Possession by
 * a player controller builds the input component its bindings live in, and losing the controller
 * destroys it. Movement input adds up in the pawn until it is consumed, while look input goes on
 * to the player controller, whose rotation comes back through FaceRotation.
 */
#include "Engine/GameFramework/Pawn.h"

#include "Engine/Components/CharacterMovementComponent.h"
#include "Engine/Components/ShapeComponent.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"

IMPLEMENT_KALV_CLASS(APawn)
{
	KPROP(bUseControllerRotationPitch);
	KPROP(bUseControllerRotationYaw);
	KPROP(bUseControllerRotationRoll);
	KPROP(BaseEyeHeight);
	KPROP(Controller);
}

APawn::APawn() { PrimaryActorTick.bCanEverTick = true; }

UObject* APawn::GetControllerObject() const { return Controller.Get(); }

bool APawn::IsPlayerControlled() const { return Controller && IsValid(Controller.Get()) && Controller->IsA<APlayerController>(); }

APlayerController* APawn::GetLocalViewingPlayerController() const { return Cast<APlayerController>(Controller.Get()); }

void APawn::PossessedBy(AController* NewController)
{
	Controller = NewController;
	// For any other controller neither Restart nor the binding setup runs from here, so the pawn
	// gets no input component.
	if (NewController && NewController->IsA<APlayerController>())
	{
		PawnClientRestart();
	}
}

void APawn::UnPossessed()
{
	// PawnClientRestart builds a component when there is none, so removing this one lets the next
	// player bind afresh.
	DestroyPlayerInputComponent();
	Controller = nullptr;
}

void APawn::PawnClientRestart()
{
	Restart();
	// A further restart keeps the component it finds, so bindings are not made twice.
	if (!InputComponent)
	{
		if (UInputComponent* Created = CreatePlayerInputComponent())
		{
			// Stored before the setup call, so an override can already reach it through
			// InputComponent.
			InputComponent = Created;
			SetupPlayerInputComponent(Created);
		}
	}
}

UInputComponent* APawn::CreatePlayerInputComponent()
{
	UInputComponent* Created =
	    NewObject<UInputComponent>(this, FInputClassSettings::DefaultInputComponentClass(), FName(TEXT("PawnInputComponent0")));
	if (Created)
	{
		Created->RegisterComponent();
	}
	return Created;
}

void APawn::DestroyPlayerInputComponent()
{
	if (InputComponent)
	{
		InputComponent->DestroyComponent();
		InputComponent = nullptr;
	}
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
	if (ScaleValue == 0.f || WorldDirection.IsZero())
	{
		return;
	}
	if (!bForce && Controller && Controller->IsMoveInputIgnored())
	{
		return;
	}
	// The sum is neither normalised nor clamped: forward 1 and right 1 in one frame give a length
	// of about 1.41.
	ControlInputVector += WorldDirection * static_cast<double>(ScaleValue);
}

FVector APawn::ConsumeMovementInputVector()
{
	// A second call with no input in between returns zero and overwrites the last vector with zero
	// too.
	LastControlInputVector = ControlInputVector;
	ControlInputVector = FVector::ZeroVector;
	return LastControlInputVector;
}

void APawn::AddControllerPitchInput(float Val)
{
	if (APlayerController* PC = Cast<APlayerController>(Controller.Get()); PC && Val != 0.f)
	{
		PC->AddPitchInput(Val);
	}
}

void APawn::AddControllerYawInput(float Val)
{
	if (APlayerController* PC = Cast<APlayerController>(Controller.Get()); PC && Val != 0.f)
	{
		PC->AddYawInput(Val);
	}
}

void APawn::AddControllerRollInput(float Val)
{
	if (APlayerController* PC = Cast<APlayerController>(Controller.Get()); PC && Val != 0.f)
	{
		PC->AddRollInput(Val);
	}
}

FRotator APawn::GetControlRotation() const { return Controller ? Controller->GetControlRotation() : FRotator::ZeroRotator; }

// A pawn without a controller aims along its own rotation, where GetControlRotation would answer
// zero.
FRotator APawn::GetBaseAimRotation() const { return Controller ? Controller->GetControlRotation() : GetActorRotation(); }

FRotator APawn::GetViewRotation() const { return Controller ? Controller->GetControlRotation() : GetActorRotation(); }

void APawn::FaceRotation(FRotator NewControlRotation, float DeltaTime)
{
	if (!bUseControllerRotationPitch && !bUseControllerRotationYaw && !bUseControllerRotationRoll)
	{
		return;
	}
	// Axes that are not selected keep the actor's value: with yaw alone, a control rotation of
	// pitch -30 and yaw 90 turns the pawn to yaw 90 and leaves its pitch.
	FRotator Current = GetActorRotation();
	if (bUseControllerRotationPitch)
	{
		Current.Pitch = NewControlRotation.Pitch;
	}
	if (bUseControllerRotationYaw)
	{
		Current.Yaw = NewControlRotation.Yaw;
	}
	if (bUseControllerRotationRoll)
	{
		Current.Roll = NewControlRotation.Roll;
	}
	SetActorRotation(Current);
}

UPawnMovementComponent* APawn::GetMovementComponent() const { return FindComponentByClass<UPawnMovementComponent>(); }

FVector APawn::GetPawnViewLocation() const { return GetActorLocation() + FVector(0.0, 0.0, BaseEyeHeight); }

void APawn::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	OutLocation = GetPawnViewLocation();
	OutRotation = GetViewRotation();
}

FVector APawn::GetVelocity() const
{
	if (const UPawnMovementComponent* Movement = GetMovementComponent())
	{
		return Movement->Velocity;
	}
	return Super::GetVelocity();
}

void APawn::EnableInput(APlayerController* PlayerController)
{
	if (PlayerController && PlayerController == Controller.Get())
	{
		bInputEnabled = true;
		return;
	}
	Super::EnableInput(PlayerController);
}

void APawn::DisableInput(APlayerController* PlayerController)
{
	if (PlayerController && PlayerController == Controller.Get())
	{
		// The flag alone changes; BuildInputStack reads it, and the component keeps its bindings
		// meanwhile.
		bInputEnabled = false;
		return;
	}
	Super::DisableInput(PlayerController);
}

void APawn::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Other end reasons leave the possession link as it is.
	if (EndPlayReason == EEndPlayReason::Destroyed)
	{
		DetachFromControllerPendingDestroy();
	}
	Super::EndPlay(EndPlayReason);
}

void APawn::DetachFromControllerPendingDestroy()
{
	// A controller that has since taken another pawn must not lose it here, hence the check that
	// it still holds this one.
	if (AController* C = Controller.Get(); C && IsValid(C) && C->GetPawn() == this)
	{
		C->UnPossess();
	}
	Controller = nullptr;
}

IMPLEMENT_KALV_CLASS(ADefaultPawn) { KPROP(CollisionComponent); }

ADefaultPawn::ADefaultPawn()
{
	CollisionComponent = CreateDefaultSubobject<USphereComponent>(TEXT("CollisionComponent0"));
	CollisionComponent->InitSphereRadius(35.f);
	CollisionComponent->SetCollisionProfileName(FName(TEXT("Pawn")));
	RootComponent = CollisionComponent.Get();
}
