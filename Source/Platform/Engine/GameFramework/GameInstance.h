#pragma once

#include "Engine/Loop/TimerManager.h"

class APlayerController;
class ULocalPlayer;
class UWorld;
class UEngine;

// The one object of the run: made before the first level, Init once, kept across level changes and shut
// down at exit. It owns the local player and the timers that outlive levels.
class UGameInstance : public UObject
{
	DECLARE_KALV_CLASS(UGameInstance, UObject)
public:
	UGameInstance();
	~UGameInstance() override;

	TArray<TObjectPtr<ULocalPlayer>> LocalPlayers;
	// The loaded level's world; replaced at every level change.
	TObjectPtr<UWorld> World;

	virtual void Init() {}
	virtual void Shutdown() {}
	virtual void OnStart() {}
	// Once the first level's world is up.
	virtual void StartGameInstance() {}

	UWorld* GetWorld() const override;
	UEngine* GetEngine() const;
	FTimerManager& GetTimerManager() const { return *TimerManager; }
	ULocalPlayer* GetFirstGamePlayer() const;
	APlayerController* GetFirstLocalPlayerController(const UWorld* InWorld = nullptr) const;
	const TArray<TObjectPtr<ULocalPlayer>>& GetLocalPlayers() const { return LocalPlayers; }
	int32 GetNumLocalPlayers() const { return LocalPlayers.Num(); }
	ULocalPlayer* CreateInitialPlayer(FString& OutError);
	bool IsInitialized() const { return bInitialized; }

	// Used by the loop.
	void KalvInit();
	void KalvShutdown();

private:
	TUniquePtr<FTimerManager> TimerManager;
	bool bInitialized = false;
	bool bShutDown = false;
};
