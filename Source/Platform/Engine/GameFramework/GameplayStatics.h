/*
 * Declares stateless helpers that gameplay code calls without holding a world, an engine or a
 * player itself. Most take a context object and look up its world on each call, so nothing is
 * remembered between calls and a context from another world gives that world's answer. Lookups
 * return plain pointers that may be null.
 */
#pragma once

// The classes these helpers hand out come with them, so a caller can use what it gets.
#include "Engine/Assets/EngineMisc.h"
#include "Engine/Components/AudioComponent.h"
#include "Engine/GameFramework/Character.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/GameStateBase.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/Types/EngineTypes.h"

class AActor;
class ACharacter;
class AGameModeBase;
class AGameStateBase;
class APawn;
class APlayerController;
class UAudioComponent;
class UGameInstance;
class USoundBase;
class USoundConcurrency;

// The engine's static helpers, each reaching the world through a context object (any object of a world).
class UGameplayStatics : public UBlueprintFunctionLibrary
{
	DECLARE_KALV_CLASS(UGameplayStatics, UBlueprintFunctionLibrary)
public:
	// Opens a level at the start of the next frame: a level path, a short name, or "host:port" to join a room.
	static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true, FString Options = FString());
	// Empty when the context has no world; the flag selects the map's name over its package name.
	static FString GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString = true);

	// The three array searches replace the content of OutActors and never append to it.
	static void GetAllActorsOfClass(const UObject* WorldContextObject, UClass* ActorClass, TArray<AActor*>& OutActors);
	static void GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors);
	static void GetAllActorsOfClassWithTag(const UObject* WorldContextObject, UClass* ActorClass, FName Tag, TArray<AActor*>& OutActors);
	// Stops at the first match, so it is cheaper than filling an array when one actor is enough.
	static AActor* GetActorOfClass(const UObject* WorldContextObject, UClass* ActorClass);

	// Index 0 is the first controller in the world's list; an index outside the list gives null.
	static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
	static ACharacter* GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex);
	static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
	static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
	static AGameModeBase* GetGameMode(const UObject* WorldContextObject);
	static AGameStateBase* GetGameState(const UObject* WorldContextObject);

	// Whether the 3D world is drawn (the interface always is).
	static void SetEnableWorldRendering(const UObject* WorldContextObject, bool bEnable);
	static bool GetEnableWorldRendering(const UObject* WorldContextObject);
	// Returns whether a world was found to receive the request.
	static bool SetGamePaused(const UObject* WorldContextObject, bool bPaused);
	static bool IsGamePaused(const UObject* WorldContextObject);
	static double GetTimeSeconds(const UObject* WorldContextObject);
	static double GetRealTimeSeconds(const UObject* WorldContextObject);
	static double GetWorldDeltaSeconds(const UObject* WorldContextObject);

	// Sounds play as state only.
	static UAudioComponent* SpawnSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f,
	    float PitchMultiplier = 1.f, float StartTime = 0.f, USoundConcurrency* ConcurrencySettings = nullptr,
	    bool bPersistAcrossLevelTransition = false, bool bAutoDestroy = true);
	// Prepares the component without starting it, unlike SpawnSound2D; use it when more has to be
	// set before Play.
	static UAudioComponent* CreateSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f,
	    float PitchMultiplier = 1.f, float StartTime = 0.f, USoundConcurrency* ConcurrencySettings = nullptr,
	    bool bPersistAcrossLevelTransition = false, bool bAutoDestroy = true);
	// For sounds that need no further control, since no component is handed back.
	static void PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f,
	    float StartTime = 0.f, USoundConcurrency* ConcurrencySettings = nullptr, const AActor* OwningActor = nullptr,
	    bool bIsUISound = true);

	// Must be paired with FinishSpawningActor; properties set between the two calls are in place
	// before the spawn is finished.
	static AActor* BeginDeferredActorSpawnFromClass(const UObject* WorldContextObject, UClass* ActorClass, const FTransform& SpawnTransform,
	    ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined,
	    AActor* Owner = nullptr);
	static AActor* FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform);
	// For plain objects only: an actor class gives null and a warning.
	static UObject* SpawnObject(UClass* ObjectClass, UObject* Outer);

	// Both projection calls need a player, whose view they use, and return false without one; the
	// output is then not written.
	static bool ProjectWorldToScreen(
	    APlayerController const* Player, const FVector& WorldPosition, FVector2D& ScreenPosition, bool bPlayerViewportRelative = false);
	static bool DeprojectScreenToWorld(
	    APlayerController const* Player, const FVector2D& ScreenPosition, FVector& WorldPosition, FVector& WorldDirection);
	// A fixed answer, with no check at run time.
	static FString GetPlatformName() { return TEXT("Linux"); }
};
