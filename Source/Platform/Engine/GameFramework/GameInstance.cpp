/*
 * Keeps the objects that live for the whole run: the game instance holds the local players, each
 * player holds its subsystems, and a child finds its owner by casting its outer object. KalvInit
 * and KalvShutdown wrap the overridable Init and Shutdown, and two flags let each run once. World
 * lookups climb from player to game instance, whose World can be null or invalid, so callers must
 * accept null.
 */
#include "Engine/GameFramework/GameInstance.h"

#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Platform/GenericPlatformMisc.h"

IMPLEMENT_KALV_CLASS(UGameInstance)
{
	KPROP(LocalPlayers);
	KPROP(World);
}

UGameInstance::UGameInstance() : TimerManager(MakeUnique<FTimerManager>()) {}

UGameInstance::~UGameInstance() = default;

UWorld* UGameInstance::GetWorld() const { return (World && IsValid(World.Get())) ? World.Get() : nullptr; }

UEngine* UGameInstance::GetEngine() const { return GEngine; }

ULocalPlayer* UGameInstance::GetFirstGamePlayer() const { return LocalPlayers.IsEmpty() ? nullptr : LocalPlayers[0].Get(); }

APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* InWorld) const
{
	const UWorld* W = InWorld ? InWorld : GetWorld();
	return W ? W->GetFirstPlayerController() : nullptr;
}

ULocalPlayer* UGameInstance::CreateInitialPlayer(FString& OutError)
{
	// An existing player is returned as it is, so a repeated call adds no second one and leaves
	// OutError untouched.
	if (ULocalPlayer* Existing = GetFirstGamePlayer())
	{
		return Existing;
	}
	ULocalPlayer* Player = NewObject<ULocalPlayer>(this, FName(TEXT("LocalPlayer_0")));
	if (!Player)
	{
		OutError = TEXT("could not make the local player");
		return nullptr;
	}
	LocalPlayers.Add(Player);
	return Player;
}

void UGameInstance::KalvInit()
{
	if (bInitialized)
	{
		return;
	}
	// Set before Init runs, so an override that reaches KalvInit again returns at once.
	bInitialized = true;
	Init();
}

void UGameInstance::KalvShutdown()
{
	if (!bInitialized || bShutDown)
	{
		return;
	}
	bShutDown = true;
	// The override runs first, while subsystems and timers still exist for it to use.
	Shutdown();
	for (const TObjectPtr<ULocalPlayer>& P : LocalPlayers)
	{
		if (P)
		{
			P->DeinitializeSubsystems();
		}
	}
	TimerManager->ClearAll();
}

IMPLEMENT_KALV_CLASS(ULocalPlayerSubsystem) {}

ULocalPlayer* ULocalPlayerSubsystem::GetLocalPlayer() const { return Cast<ULocalPlayer>(GetOuter()); }

IMPLEMENT_KALV_CLASS(ULocalPlayer)
{
	KPROP(Subsystems);
	KPROP(ControllerId);
}

UGameInstance* ULocalPlayer::GetGameInstance() const { return Cast<UGameInstance>(GetOuter()); }

UWorld* ULocalPlayer::GetWorld() const
{
	const UGameInstance* GI = GetGameInstance();
	return GI ? GI->GetWorld() : nullptr;
}

APlayerController* ULocalPlayer::GetPlayerController(const UWorld* InWorld) const
{
	const UWorld* W = InWorld ? InWorld : GetWorld();
	if (!W)
	{
		return nullptr;
	}
	for (APlayerController* PC : W->GetPlayerControllers())
	{
		if (PC->GetLocalPlayer() == this)
		{
			return PC;
		}
	}
	return nullptr;
}

FString ULocalPlayer::GetNickname() const { return FString(TEXT("Player")); }

FUniqueNetIdRepl ULocalPlayer::GetPreferredUniqueNetId() const
{
	return FUniqueNetIdRepl(FName(TEXT("NULL")), FPlatformMisc::GetLoginId());
}

ULocalPlayerSubsystem* ULocalPlayer::GetSubsystemBase(UClass* SubsystemClass)
{
	// A player already marked as garbage gets no subsystem, not even one it made earlier.
	if (!SubsystemClass || !SubsystemClass->IsChildOf(ULocalPlayerSubsystem::StaticClass()) || IsGarbage())
	{
		return nullptr;
	}
	// The key is the class name, so asking for a base class does not find a subsystem stored under
	// a derived one.
	const FName Key = SubsystemClass->GetFName();
	if (TObjectPtr<ULocalPlayerSubsystem>* Found = Subsystems.Find(Key); Found && IsValid(Found->Get()))
	{
		return Found->Get();
	}
	ULocalPlayerSubsystem* Created = NewObject<ULocalPlayerSubsystem>(this, SubsystemClass);
	if (Created)
	{
		// Stored before Initialize, so a subsystem that asks for its own class while starting
		// finds itself instead of creating a second.
		Subsystems.Add(Key, Created);
		Created->Initialize();
	}
	return Created;
}

void ULocalPlayer::DeinitializeSubsystems()
{
	for (auto& Pair : Subsystems)
	{
		if (Pair.Value)
		{
			Pair.Value->Deinitialize();
		}
	}
	Subsystems.Empty();
}

void ULocalPlayer::BeginDestroy() { Super::BeginDestroy(); }
