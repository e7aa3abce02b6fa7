/*
 * Serves gameplay calls by turning a context object into its world and passing the request on to
 * that world, the engine or a player controller. World queries answer null, zero, false or an
 * empty result when no world is found, so callers need no check beforehand. Actor searches clear
 * the caller's array and then walk the world, while the sound calls build on each other from
 * PlaySound2D through SpawnSound2D to CreateSound2D. The system library at the end offers
 * process-wide services such as quitting, printing and console commands.
 */
#include "Engine/GameFramework/GameplayStatics.h"

#include "Engine/Components/AudioComponent.h"
#include "Engine/GameFramework/Character.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/GameStateBase.h"
#include "Engine/GameFramework/KismetSystemLibrary.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Platform/GenericPlatformMisc.h"
#include "Engine/Platform/PlatformProcess.h"

DEFINE_LOG_CATEGORY_STATIC(LogGameplayStatics, Log, All);

IMPLEMENT_KALV_CLASS(UGameplayStatics) {}

IMPLEMENT_KALV_CLASS(UKismetSystemLibrary) {}

namespace
{
	// The one place where a context becomes a world. A null context and an object outside a world
	// both come back as null, so one check in the caller covers both.
	UWorld* WorldOf(const UObject* WorldContextObject) { return WorldContextObject ? WorldContextObject->GetWorld() : nullptr; }
}

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
	if (!GEngine)
	{
		UE_LOG(LogGameplayStatics, Warning, TEXT("OpenLevel %s before the engine runs"), *LevelName.ToString());
		return;
	}
	FString URL = LevelName.ToString();
	if (!Options.IsEmpty())
	{
		// Adds the question mark only when the caller left it out: level Arena gives
		// "Arena?Team=2" for both "Team=2" and "?Team=2".
		URL += Options.StartsWith(TEXT("?")) ? Options : TEXT("?") + Options;
	}
	// Only hands the request to the engine, so the current level is still there when this returns.
	// A null context is not refused; the request then carries a null world.
	GEngine->SetClientTravel(WorldOf(WorldContextObject), *URL, bAbsolute ? TRAVEL_Absolute : TRAVEL_Relative);
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString)
{
	const UWorld* World = WorldOf(WorldContextObject);
	if (!World)
	{
		return FString();
	}
	return bRemovePrefixString ? World->GetMapName() : World->GetMapPackageName();
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, UClass* ActorClass, TArray<AActor*>& OutActors)
{
	// Cleared before the checks, so a failed search leaves an empty array and not the results of
	// an earlier call.
	OutActors.Reset();
	const UWorld* World = WorldOf(WorldContextObject);
	if (!World || !ActorClass)
	{
		return;
	}
	for (TActorIterator<AActor> It(World, ActorClass); It; ++It)
	{
		OutActors.Add(*It);
	}
}

void UGameplayStatics::GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors)
{
	OutActors.Reset();
	const UWorld* World = WorldOf(WorldContextObject);
	// An empty tag name finds nothing and returns before any actor is visited; it does not mean
	// "every actor".
	if (!World || Tag.IsNone())
	{
		return;
	}
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (It->ActorHasTag(Tag))
		{
			OutActors.Add(*It);
		}
	}
}

void UGameplayStatics::GetAllActorsOfClassWithTag(
    const UObject* WorldContextObject, UClass* ActorClass, FName Tag, TArray<AActor*>& OutActors)
{
	OutActors.Reset();
	const UWorld* World = WorldOf(WorldContextObject);
	if (!World || !ActorClass || Tag.IsNone())
	{
		return;
	}
	// The iterator filters by class, so the tag test runs only on actors of that class.
	for (TActorIterator<AActor> It(World, ActorClass); It; ++It)
	{
		if (It->ActorHasTag(Tag))
		{
			OutActors.Add(*It);
		}
	}
}

AActor* UGameplayStatics::GetActorOfClass(const UObject* WorldContextObject, UClass* ActorClass)
{
	const UWorld* World = WorldOf(WorldContextObject);
	if (!World || !ActorClass)
	{
		return nullptr;
	}
	// Takes whatever the iterator meets first and stops there. With several matches the choice
	// follows the iteration order, so callers should expect exactly one.
	TActorIterator<AActor> It(World, ActorClass);
	return It ? *It : nullptr;
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const UWorld* World = WorldOf(WorldContextObject);
	if (!World)
	{
		return nullptr;
	}
	const TArray<APlayerController*> Controllers = World->GetPlayerControllers();
	// The index check covers negative numbers too: with one controller, index 0 gives it, while -1
	// and 1 both give null.
	return Controllers.IsValidIndex(PlayerIndex) ? Controllers[PlayerIndex] : nullptr;
}

ACharacter* UGameplayStatics::GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const APlayerController* PC = GetPlayerController(WorldContextObject, PlayerIndex);
	// Null also when the player has a pawn that is not a character; GetPlayerPawn still returns
	// that pawn.
	return PC ? Cast<ACharacter>(PC->GetPawn()) : nullptr;
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const APlayerController* PC = GetPlayerController(WorldContextObject, PlayerIndex);
	return PC ? PC->GetPawn() : nullptr;
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetGameInstance() : nullptr;
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetAuthGameMode() : nullptr;
}

AGameStateBase* UGameplayStatics::GetGameState(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetGameState() : nullptr;
}

void UGameplayStatics::SetEnableWorldRendering(const UObject* WorldContextObject, bool bEnable)
{
	if (GEngine && GEngine->GameViewport)
	{
		// The viewport stores the opposite meaning, hence the negation. There is one game
		// viewport, so the switch acts on it whichever world the context belongs to.
		GEngine->GameViewport->bDisableWorldRendering = !bEnable;
	}
}

bool UGameplayStatics::GetEnableWorldRendering(const UObject* WorldContextObject)
{
	// Without an engine or viewport the answer is false, the same as when rendering is switched
	// off.
	return GEngine && GEngine->GameViewport && !GEngine->GameViewport->bDisableWorldRendering;
}

bool UGameplayStatics::SetGamePaused(const UObject* WorldContextObject, bool bPaused)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (!World)
	{
		return false;
	}
	World->SetPaused(bPaused);
	// True means that a world was found and asked, not that its paused state changed.
	return true;
}

bool UGameplayStatics::IsGamePaused(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World && World->IsPaused();
}

double UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	// Zero stands for a missing world as well as for a world whose clock has just started, so it
	// cannot be used to tell the two apart.
	return World ? World->GetTimeSeconds() : 0.0;
}

double UGameplayStatics::GetRealTimeSeconds(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetRealTimeSeconds() : 0.0;
}

double UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetDeltaSeconds() : 0.0;
}

UAudioComponent* UGameplayStatics::CreateSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier,
    float PitchMultiplier, float StartTime, USoundConcurrency* ConcurrencySettings, bool bPersistAcrossLevelTransition, bool bAutoDestroy)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (!World || !Sound)
	{
		return nullptr;
	}
	// The world is the outer object, so the sound belongs to no actor.
	UAudioComponent* Audio = NewObject<UAudioComponent>(World);
	Audio->Sound = Sound;
	Audio->VolumeMultiplier = VolumeMultiplier;
	Audio->PitchMultiplier = PitchMultiplier;
	Audio->bAutoDestroy = bAutoDestroy;
	// A 2D sound has no place in the level, so it is marked as interface sound and spatialization
	// is turned off.
	Audio->bIsUISound = true;
	Audio->bAllowSpatialization = false;
	Audio->bPersistAcrossLevelTransition = bPersistAcrossLevelTransition;
	// Registered only after its settings are filled in, so the world receives a configured
	// component. It is still silent: the caller has to start it with Play, as SpawnSound2D does.
	World->KalvAddSound(Audio);
	return Audio;
}

UAudioComponent* UGameplayStatics::SpawnSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier,
    float PitchMultiplier, float StartTime, USoundConcurrency* ConcurrencySettings, bool bPersistAcrossLevelTransition, bool bAutoDestroy)
{
	UAudioComponent* Audio = CreateSound2D(WorldContextObject, Sound, VolumeMultiplier, PitchMultiplier, StartTime, ConcurrencySettings,
	    bPersistAcrossLevelTransition, bAutoDestroy);
	if (Audio)
	{
		Audio->Play(StartTime);
	}
	return Audio;
}

void UGameplayStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier, float PitchMultiplier,
    float StartTime, USoundConcurrency* ConcurrencySettings, const AActor* OwningActor, bool bIsUISound)
{
	// The component is not returned, so the caller cannot stop or adjust the sound. For that
	// reason it is created to destroy itself and not to persist across a level change.
	SpawnSound2D(WorldContextObject, Sound, VolumeMultiplier, PitchMultiplier, StartTime, ConcurrencySettings, false, true);
}

AActor* UGameplayStatics::BeginDeferredActorSpawnFromClass(const UObject* WorldContextObject, UClass* ActorClass,
    const FTransform& SpawnTransform, ESpawnActorCollisionHandlingMethod CollisionHandlingOverride, AActor* Owner)
{
	UWorld* World = WorldOf(WorldContextObject);
	// First half of a two-step spawn: the caller sets up the returned actor and then passes it to
	// FinishSpawningActor.
	return World ? World->SpawnActorDeferred<AActor>(ActorClass, SpawnTransform, Owner, nullptr, CollisionHandlingOverride) : nullptr;
}

AActor* UGameplayStatics::FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform)
{
	if (Actor && Actor->GetWorld())
	{
		Actor->GetWorld()->FinishSpawningActor(Actor, SpawnTransform);
	}
	// The actor comes back even when it has no world and nothing was finished, so a non-null
	// result does not prove that the spawn completed.
	return Actor;
}

UObject* UGameplayStatics::SpawnObject(UClass* ObjectClass, UObject* Outer)
{
	// Actors have to be spawned through a world, so they are refused here; a null class ends in
	// the same warning.
	if (!ObjectClass || ObjectClass->IsChildOf(AActor::StaticClass()))
	{
		UE_LOG(LogGameplayStatics, Warning, TEXT("SpawnObject needs a class that is not an actor"));
		return nullptr;
	}
	return NewObject<UObject>(Outer, ObjectClass);
}

bool UGameplayStatics::ProjectWorldToScreen(
    APlayerController const* Player, const FVector& WorldPosition, FVector2D& ScreenPosition, bool bPlayerViewportRelative)
{
	// With no player the result is false and ScreenPosition keeps its old value, so test the
	// result before using it.
	return Player && Player->ProjectWorldLocationToScreen(WorldPosition, ScreenPosition, bPlayerViewportRelative);
}

bool UGameplayStatics::DeprojectScreenToWorld(
    APlayerController const* Player, const FVector2D& ScreenPosition, FVector& WorldPosition, FVector& WorldDirection)
{
	return Player && Player->DeprojectScreenPositionToWorld(
	                     static_cast<float>(ScreenPosition.X), static_cast<float>(ScreenPosition.Y), WorldPosition, WorldDirection);
}

// System library.

void UKismetSystemLibrary::QuitGame(const UObject* WorldContextObject, APlayerController* SpecificPlayer,
    EQuitPreference::Type QuitPreference, bool bIgnorePlatformRestrictions)
{
	// False asks for an orderly exit and not a forced one, so code after this call still runs.
	FGenericPlatformMisc::RequestExit(false, TEXT("QuitGame"));
}

void UKismetSystemLibrary::LaunchURL(const FString& URL)
{
	FString Error;
	FPlatformProcess::LaunchURL(*URL, nullptr, &Error);
}

bool UKismetSystemLibrary::CanLaunchURL(const FString& URL) { return FPlatformProcess::CanLaunchURL(*URL); }

void UKismetSystemLibrary::PrintString(const UObject* WorldContextObject, const FString& InString, bool bPrintToScreen, bool bPrintToLog,
    FLinearColor TextColor, float Duration, const FName Key)
{
	if (bPrintToLog)
	{
		UE_LOG(LogGameplayStatics, Log, TEXT("%s"), *InString);
	}
	if (bPrintToScreen && GEngine)
	{
		// Key -1 adds a new message on each call and replaces none already shown. The linear color
		// is converted to sRGB bytes for display.
		GEngine->AddOnScreenDebugMessage(-1, Duration, TextColor.ToFColor(true), InString);
	}
}

void UKismetSystemLibrary::ExecuteConsoleCommand(
    const UObject* WorldContextObject, const FString& Command, APlayerController* SpecificPlayer)
{
	// A given player takes the command; the engine is used only when there is none, and it may
	// then receive a null world.
	if (SpecificPlayer)
	{
		SpecificPlayer->ConsoleCommand(Command);
	}
	else if (GEngine)
	{
		GEngine->Exec(WorldOf(WorldContextObject), *Command);
	}
}

double UKismetSystemLibrary::GetGameTimeInSeconds(const UObject* WorldContextObject)
{
	return UGameplayStatics::GetTimeSeconds(WorldContextObject);
}

// Read from the process environment, so the name is whatever the launching session set there.
FString UKismetSystemLibrary::GetPlatformUserName() { return FGenericPlatformMisc::GetEnvironmentVariable(TEXT("USER")); }

FString UKismetSystemLibrary::GetProjectContentDirectory() { return FPaths::ProjectContentDir(); }

FString UKismetSystemLibrary::GetProjectSavedDirectory() { return FPaths::ProjectSavedDir(); }
