#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/OnlineReplStructs.h"

class APlayerController;
class UGameInstance;
class ULocalPlayer;

// A per-player service that lives as long as its local player (across level changes).
class ULocalPlayerSubsystem : public UObject
{
	DECLARE_KALV_CLASS(ULocalPlayerSubsystem, UObject)
public:
	ULocalPlayer* GetLocalPlayer() const;
	virtual void Initialize() {}
	virtual void Deinitialize() {}
};

// The person at this machine: created with the game instance and kept across levels.
class ULocalPlayer : public UObject
{
	DECLARE_KALV_CLASS(ULocalPlayer, UObject)
public:
	TMap<FName, TObjectPtr<ULocalPlayerSubsystem>> Subsystems;
	int32 ControllerId = 0;

	UGameInstance* GetGameInstance() const;
	APlayerController* GetPlayerController(const class UWorld* InWorld = nullptr) const;
	UWorld* GetWorld() const override;
	int32 GetControllerId() const { return ControllerId; }
	FString GetNickname() const;
	// The id this player is known by to the engine's networking: without an online service, the
	// null service's id of the machine's user, the same in every run.
	FUniqueNetIdRepl GetPreferredUniqueNetId() const;

	// The subsystem of a class, made on first use.
	ULocalPlayerSubsystem* GetSubsystemBase(UClass* SubsystemClass);
	template <typename T>
	T* GetSubsystem()
	{
		return static_cast<T*>(GetSubsystemBase(T::StaticClass()));
	}
	template <typename T>
	static T* GetSubsystem(const ULocalPlayer* LocalPlayer)
	{
		return LocalPlayer ? const_cast<ULocalPlayer*>(LocalPlayer)->GetSubsystem<T>() : nullptr;
	}
	void DeinitializeSubsystems();
	void BeginDestroy() override;
};
