/*
 * Builds a first-person pawn and turns its input actions into movement and view rotation. The
 * constructor creates the components and loads the input assets. BeginPlay then registers the
 * mapping context with the local player, while SetupPlayerInputComponent ties actions to handlers.
 * Once both are in place, input reaches Move and Look, which pass it on as movement input or
 * controller rotation.
 */
#include "Shell/KalvenorithCharacter.h"

#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedInputSubsystems.h"

IMPLEMENT_KALV_CLASS(AKalvenorithCharacter)
{
	KPROP(Mesh1P);
	KPROP(FirstPersonCameraComponent);
	KPROP(DefaultMappingContext);
	KPROP(JumpAction);
	KPROP(MoveAction);
	KPROP(ShootAction);
	KPROP(Laser);
	KPROP(Mando);
	KPROP(LookAction);
	KPROP(bHasRifle);
	KFUNC(GetHasRifle);
	KFUNC(SetHasRifle);
}

namespace
{
	// The finder's result is returned unchecked, so a failed lookup shows up as a null property;
	// BeginPlay tests the mapping context for this reason.
	template <typename T>
	T* Carga(const TCHAR* Ruta)
	{
		ConstructorHelpers::FObjectFinder<T> Buscador(Ruta);
		return Buscador.Object;
	}
}

AKalvenorithCharacter::AKalvenorithCharacter()
{
	GetCapsuleComponent()->InitCapsuleSize(55.f, 96.f);

	FirstPersonCameraComponent = CreateDefaultSubobject<UCameraComponent>(TEXT("FirstPersonCamera"));
	FirstPersonCameraComponent->SetupAttachment(GetCapsuleComponent());
	// Measured from the capsule's centre: with a half-height of 96, an offset of 60 puts the eyes
	// 156 units above its bottom.
	FirstPersonCameraComponent->SetRelativeLocation(FVector(-10.0, 0.0, 60.0));
	// Makes the camera follow the controller's rotation, so the pitch added by Look tilts the
	// view.
	FirstPersonCameraComponent->bUsePawnControlRotation = true;

	Mesh1P = CreateDefaultSubobject<USkeletalMeshComponent>(TEXT("CharacterMesh1P"));
	Mesh1P->SetOnlyOwnerSee(true);
	Mesh1P->SetupAttachment(FirstPersonCameraComponent.Get());
	Mesh1P->bCastDynamicShadow = false;
	Mesh1P->CastShadow = false;
	// Relative to the camera, so the arms follow the view; with the camera level, 60 - 150 puts
	// their origin 90 below the capsule's centre.
	Mesh1P->SetRelativeLocation(FVector(-30.0, 0.0, -150.0));

	Mando = CreateDefaultSubobject<UMotionControllerComponent>(TEXT("Mando"));
	Mando->SetupAttachment(GetCapsuleComponent());
	Laser = CreateDefaultSubobject<UWidgetInteractionComponent>(TEXT("Laser"));
	Laser->SetupAttachment(Mando.Get());

	DefaultMappingContext = Carga<UInputMappingContext>(TEXT("/Game/Input/IMC_Default.IMC_Default"));
	JumpAction = Carga<UInputAction>(TEXT("/Game/Input/Actions/IA_Jump.IA_Jump"));
	MoveAction = Carga<UInputAction>(TEXT("/Game/Input/Actions/IA_Move.IA_Move"));
	ShootAction = Carga<UInputAction>(TEXT("/Game/Input/Actions/IA_Shoot.IA_Shoot"));
	LookAction = Carga<UInputAction>(TEXT("/Game/Input/Actions/IA_Look.IA_Look"));
}

void AKalvenorithCharacter::BeginPlay()
{
	Super::BeginPlay();
	APlayerController* Control = GetController<APlayerController>();
	// The input subsystem belongs to a local player, so a pawn without a player controller
	// registers nothing.
	auto* Subsistema = Control ? ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Control->GetLocalPlayer()) : nullptr;
	if (Subsistema && DefaultMappingContext)
	{
		Subsistema->AddMappingContext(DefaultMappingContext.Get(), 0);
	}
}

void AKalvenorithCharacter::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	// BindAction exists only on the enhanced component; with any other class the cast gives null
	// and no action is bound.
	UEnhancedInputComponent* Entrada = Cast<UEnhancedInputComponent>(PlayerInputComponent);
	if (Entrada == nullptr)
	{
		return;
	}
	Entrada->BindAction(JumpAction.Get(), ETriggerEvent::Triggered, this, &ACharacter::Jump);
	Entrada->BindAction(JumpAction.Get(), ETriggerEvent::Completed, this, &ACharacter::StopJumping);
	Entrada->BindAction(MoveAction.Get(), ETriggerEvent::Triggered, this, &AKalvenorithCharacter::Move);
	Entrada->BindAction(LookAction.Get(), ETriggerEvent::Triggered, this, &AKalvenorithCharacter::Look);
}

void AKalvenorithCharacter::Move(const FInputActionValue& Value)
{
	if (Controller == nullptr)
	{
		return;
	}
	const FVector2D V = Value.Get<FVector2D>();
	const bool Raiz = GetRootComponent() != nullptr;
	// Y drives forward and X drives right, so (0.5, 1) means full forward and half right. World
	// axes stand in when there is no root to take a direction from.
	AddMovementInput(Raiz ? GetActorForwardVector() : FVector(1.0, 0.0, 0.0), static_cast<float>(V.Y));
	AddMovementInput(Raiz ? GetActorRightVector() : FVector(0.0, 1.0, 0.0), static_cast<float>(V.X));
}

void AKalvenorithCharacter::Look(const FInputActionValue& Value)
{
	if (Controller == nullptr)
	{
		return;
	}
	const FVector2D V = Value.Get<FVector2D>();
	AddControllerYawInput(static_cast<float>(V.X));
	AddControllerPitchInput(static_cast<float>(V.Y));
}
