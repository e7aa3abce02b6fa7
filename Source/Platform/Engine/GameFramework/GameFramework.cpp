/*
 * Implements the stock gameplay actors: character, HUD, game state, game mode and the placed
 * helpers. The game mode runs the start of a session: InitGame stores the options, InitGameState
 * spawns the game state, Login spawns a controller, and PostLogin gives it a HUD and, unless
 * players start as spectators, a pawn through RestartPlayer. The character turns a jump press into
 * a request that its movement component collects on the next tick. The placed helpers are little
 * more than constructors that create one component and make it the root.
 */
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/Character.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/GameStateBase.h"
#include "Engine/GameFramework/HUD.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/PlayerStart.h"
#include "Engine/GameFramework/StaticMeshActor.h"
#include "Engine/GameFramework/TriggerBox.h"
#include "Engine/GameFramework/World.h"

DEFINE_LOG_CATEGORY_STATIC(LogGameMode, Log, All);

// Character.

const FName ACharacter::CapsuleComponentName(TEXT("CollisionCylinder"));
// These are the object names passed to CreateDefaultSubobject, so changing one breaks whatever
// finds the component by name.
const FName ACharacter::MeshComponentName(TEXT("CharacterMesh0"));
const FName ACharacter::CharacterMovementComponentName(TEXT("CharMoveComp"));

// The braces form a body in which KPROP names the members to register. The jump flag and the
// running jump count are not registered.
IMPLEMENT_KALV_CLASS(ACharacter)
{
	KPROP(CapsuleComponent);
	KPROP(Mesh);
	KPROP(CharacterMovement);
	KPROP(JumpMaxCount);
}

ACharacter::ACharacter()
{
	// The capsule comes first because the movement and the mesh below are both given its pointer.
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(CapsuleComponentName);
	// Radius and half height: the capsule is 68 units wide and 176 tall, and the actor's location
	// is its centre, 88 above its foot.
	CapsuleComponent->InitCapsuleSize(34.f, 88.f);
	CapsuleComponent->SetCollisionProfileName(UCollisionProfile::Pawn_ProfileName);
	RootComponent = CapsuleComponent.Get();

	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(CharacterMovementComponentName);
	// The movement moves the capsule, and since that is the root, the whole actor goes with it.
	CharacterMovement->SetUpdatedComponent(CapsuleComponent.Get());

	Mesh = CreateDefaultSubobject<USkeletalMeshComponent>(MeshComponentName);
	Mesh->SetupAttachment(CapsuleComponent.Get());
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const { return CharacterMovement.Get(); }

void ACharacter::Jump() { bPressedJump = true; }

void ACharacter::StopJumping() { bPressedJump = false; }

// With JumpMaxCount at 1, a count of 0 passes and a count of 1 fails until Landed resets it.
// Standing on the ground is required whatever the count.
bool ACharacter::CanJump() const { return CharacterMovement && JumpCurrentCount < JumpMaxCount && CharacterMovement->IsMovingOnGround(); }

void ACharacter::CheckJumpInput(float DeltaTime)
{
	// CanJump is also the null test for CharacterMovement, so an override must keep that test. The
	// count rises only when DoJump reports success. The request is dropped either way, so a press
	// made in the air is not saved for the landing.
	if (bPressedJump && CanJump() && CharacterMovement->DoJump())
	{
		++JumpCurrentCount;
	}
	// The engine's default hold time is 0: a press makes at most one jump.
	bPressedJump = false;
}

// Without an override, an axis adds to the current velocity; with one, it replaces it. Moving at
// (300, 0, -200), a launch of (0, 0, 500) with only bZOverride set gives (300, 0, 500); with
// neither set it gives (300, 0, 300).
void ACharacter::LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride)
{
	if (!CharacterMovement)
	{
		return;
	}
	FVector Final = LaunchVelocity;
	const FVector Current = CharacterMovement->Velocity;
	if (!bXYOverride)
	{
		Final.X += Current.X;
		Final.Y += Current.Y;
	}
	if (!bZOverride)
	{
		Final.Z += Current.Z;
	}
	CharacterMovement->Launch(Final);
}

// An override must call Super, or the count stays at its maximum and CanJump keeps refusing.
void ACharacter::Landed(const FHitResult& Hit) { JumpCurrentCount = 0; }

void ACharacter::PawnClientRestart() { Super::PawnClientRestart(); }

// HUD.

IMPLEMENT_KALV_CLASS(AHUD)
{
	KPROP(PlayerOwner);
	KPROP(bShowHUD);
	KPROP(bShowDebugInfo);
}

AHUD::AHUD()
{
	PrimaryActorTick.bCanEverTick = true;
	// Hides the actor itself, not what it draws: PostRender looks at bShowHUD and ignores this
	// flag.
	bHidden = true;
}

APawn* AHUD::GetOwningPawn() const { return PlayerOwner ? PlayerOwner->GetPawn() : nullptr; }

void AHUD::PostRender()
{
	if (bShowHUD)
	{
		DrawHUD();
	}
}

// Game state.

IMPLEMENT_KALV_CLASS(AGameStateBase) { KPROP(AuthorityGameMode); }

// Server time is simply the local world's time, or 0 without a world.
double AGameStateBase::GetServerWorldTimeSeconds() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetTimeSeconds() : 0.0;
}

// Game mode.

IMPLEMENT_KALV_CLASS(AGameModeBase)
{
	KPROP(HUDClass);
	KPROP(PlayerControllerClass);
	KPROP(DefaultPawnClass);
	KPROP(GameStateClass);
	KPROP(GameState);
	KPROP(OptionsString);
	KPROP(bStartPlayersAsSpectators);
}

IMPLEMENT_KALV_CLASS(AGameMode) {}

// Nothing is spawned from these classes until InitGameState, Login and the later steps, so a
// subclass can replace them in its own constructor.
AGameModeBase::AGameModeBase()
{
	PrimaryActorTick.bCanEverTick = true;
	bHidden = true;
	HUDClass = AHUD::StaticClass();
	PlayerControllerClass = APlayerController::StaticClass();
	DefaultPawnClass = ADefaultPawn::StaticClass();
	GameStateClass = AGameStateBase::StaticClass();
}

UGameInstance* AGameModeBase::GetGameInstance() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetGameInstance() : nullptr;
}

int32 AGameModeBase::GetNumPlayers() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetPlayerControllers().Num() : 0;
}

void AGameModeBase::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) { OptionsString = Options; }

void AGameModeBase::InitGameState()
{
	UWorld* World = GetWorld();
	if (!World || !GameStateClass)
	{
		return;
	}
	FActorSpawnParameters Params;
	Params.Owner = this;
	// The typed null selects the overload that takes a transform, rather than the one with a
	// location and a rotation.
	GameState = Cast<AGameStateBase>(World->SpawnActor(GameStateClass.Get(), static_cast<const FTransform*>(nullptr), Params));
	if (GameState)
	{
		// Both links are made after the spawn returns, so code that runs during the spawn cannot
		// rely on them.
		GameState->AuthorityGameMode = this;
		World->GameState = GameState;
	}
}

APlayerController* AGameModeBase::Login(const FString& Options, FString& ErrorMessage)
{
	UWorld* World = GetWorld();
	if (!World)
	{
		ErrorMessage = TEXT("no world");
		return nullptr;
	}
	UClass* Class = PlayerControllerClass ? PlayerControllerClass.Get() : APlayerController::StaticClass();
	APlayerController* PC = Cast<APlayerController>(World->SpawnActor(Class, static_cast<const FTransform*>(nullptr)));
	if (!PC)
	{
		ErrorMessage = FString::Printf(TEXT("could not spawn a player controller of class %s"), *Class->GetName());
		return nullptr;
	}
	// Player is set before InitInputSystem so that the input setup can see it. Without a game
	// instance the login still succeeds, with Player left as it was.
	if (UGameInstance* GI = World->GetGameInstance())
	{
		PC->Player = GI->GetFirstGamePlayer();
	}
	PC->InitInputSystem();
	return PC;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
	if (!NewPlayer)
	{
		return;
	}
	NewPlayer->ClientSetHUD(HUDClass.Get());
	if (!bStartPlayersAsSpectators)
	{
		RestartPlayer(NewPlayer);
	}
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
	UWorld* World = GetWorld();
	if (!NewPlayer || !World)
	{
		return;
	}
	// A pawn the level placed for the first player is taken over rather than a new one spawned.
	for (TActorIterator<APawn> It(World); It; ++It)
	{
		APawn* Placed = *It;
		// A pawn that already has a controller is passed over, so it is not taken from whoever
		// holds it.
		if (Placed->AutoPossessPlayer == EAutoReceiveInput::Player0 && !Placed->GetController())
		{
			NewPlayer->Possess(Placed);
			return;
		}
	}
	AActor* StartSpot = FindPlayerStart(NewPlayer);
	if (APawn* Pawn = SpawnDefaultPawnFor(NewPlayer, StartSpot))
	{
		NewPlayer->Possess(Pawn);
	}
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
	UWorld* World = GetWorld();
	UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
	if (!World || !PawnClass)
	{
		return nullptr;
	}
	const FVector Location = StartSpot ? StartSpot->GetActorLocation() : FVector::ZeroVector;
	// Only the yaw is kept, so the pawn stands upright: a start pitched by 20 and yawed by 90
	// gives a rotation of (0, 90, 0).
	const FRotator Rotation(0.0, StartSpot ? StartSpot->GetActorRotation().Yaw : 0.0, 0.0);
	FActorSpawnParameters Params;
	// An occupied start moves the pawn aside if it can, but never prevents the spawn.
	Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
	APawn* Pawn = Cast<APawn>(World->SpawnActor(PawnClass, &Location, &Rotation, Params));
	if (!Pawn)
	{
		UE_LOG(LogGameMode, Warning, TEXT("Could not spawn the default pawn of class %s"), *PawnClass->GetName());
	}
	return Pawn;
}

// A start whose tag matches the name wins at once; otherwise the first one found is used, and null
// means the level has none. With starts tagged A and B, the name B gives B and the name C gives A.
AActor* AGameModeBase::FindPlayerStart(AController* Player, const FString& IncomingName)
{
	UWorld* World = GetWorld();
	AActor* First = nullptr;
	for (TActorIterator<APlayerStart> It(World); It; ++It)
	{
		if (!IncomingName.IsEmpty() && It->PlayerStartTag == FName(IncomingName))
		{
			return *It;
		}
		if (!First)
		{
			First = *It;
		}
	}
	return First;
}

// For "?Level=2?Listen", the key Level gives "2" and Listen gives an empty string. A missing key
// gives an empty string too, so use HasOption to tell them apart. The first match wins, and names
// are trimmed but values are not.
FString AGameModeBase::ParseOption(const FString& Options, const FString& Key)
{
	TArray<FString> Parts;
	Options.ParseIntoArray(Parts, TEXT("?"));
	for (const FString& Part : Parts)
	{
		FString Name;
		FString Value;
		if (Part.Split(TEXT("="), &Name, &Value))
		{
			if (Name.TrimStartAndEnd() == Key)
			{
				return Value;
			}
		}
		else if (Part.TrimStartAndEnd() == Key)
		{
			return FString();
		}
	}
	return FString();
}

bool AGameModeBase::HasOption(const FString& Options, const FString& Key)
{
	TArray<FString> Parts;
	Options.ParseIntoArray(Parts, TEXT("?"));
	for (const FString& Part : Parts)
	{
		// Starts as the whole part because Split leaves its outputs alone when there is no "=",
		// which is how a bare option such as Listen still matches.
		FString Name = Part;
		FString Value;
		Part.Split(TEXT("="), &Name, &Value);
		if (Name.TrimStartAndEnd() == Key)
		{
			return true;
		}
	}
	return false;
}

// Placed helpers.

IMPLEMENT_KALV_CLASS(APlayerStart)
{
	KPROP(PlayerStartTag);
	KPROP(CapsuleComponent);
}

APlayerStart::APlayerStart()
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(TEXT("CollisionCapsule"));
	CapsuleComponent->InitCapsuleSize(40.f, 92.f);
	// Without collision the marker cannot block the pawn spawned on it. At 40 by 92 it encloses
	// the default character capsule of 34 by 88.
	CapsuleComponent->SetCollisionProfileName(UCollisionProfile::NoCollision_ProfileName);
	RootComponent = CapsuleComponent.Get();
	bHidden = true;
}

IMPLEMENT_KALV_CLASS(ACameraActor) { KPROP(CameraComponent); }

ACameraActor::ACameraActor()
{
	CameraComponent = CreateDefaultSubobject<UCameraComponent>(TEXT("CameraComponent"));
	// With the camera as root, moving the actor moves the view.
	RootComponent = CameraComponent.Get();
}

IMPLEMENT_KALV_CLASS(ATriggerBase) { KPROP(CollisionComponent); }

// Creates no component: the box, sphere and capsule subclasses make their own shape and store it
// as both CollisionComponent and the root.
ATriggerBase::ATriggerBase() { bHidden = true; }

IMPLEMENT_KALV_CLASS(ATriggerBox) {}

ATriggerBox::ATriggerBox()
{
	UBoxComponent* Box = CreateDefaultSubobject<UBoxComponent>(TEXT("CollisionComp"));
	// The profile is found by name, so this text must match the profile's name.
	Box->SetCollisionProfileName(FName(TEXT("Trigger")));
	CollisionComponent = Box;
	RootComponent = Box;
}

IMPLEMENT_KALV_CLASS(ATriggerSphere) {}

ATriggerSphere::ATriggerSphere()
{
	USphereComponent* Sphere = CreateDefaultSubobject<USphereComponent>(TEXT("CollisionComp"));
	Sphere->SetCollisionProfileName(FName(TEXT("Trigger")));
	CollisionComponent = Sphere;
	RootComponent = Sphere;
}

IMPLEMENT_KALV_CLASS(ATriggerCapsule) {}

ATriggerCapsule::ATriggerCapsule()
{
	UCapsuleComponent* Capsule = CreateDefaultSubobject<UCapsuleComponent>(TEXT("CollisionComp"));
	Capsule->SetCollisionProfileName(FName(TEXT("Trigger")));
	CollisionComponent = Capsule;
	RootComponent = Capsule;
}

IMPLEMENT_KALV_CLASS(AStaticMeshActor) { KPROP(StaticMeshComponent); }

AStaticMeshActor::AStaticMeshActor()
{
	StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("StaticMeshComponent0"));
	RootComponent = StaticMeshComponent.Get();
}
