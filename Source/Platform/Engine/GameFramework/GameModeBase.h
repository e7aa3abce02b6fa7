#pragma once

#include "Engine/GameFramework/Actor.h"

class AController;
class AGameStateBase;
class AHUD;
class APawn;
class APlayerController;
class UGameInstance;

// The level's rules: which HUD, controller, pawn and game state the players get.
class AGameModeBase : public AActor
{
	DECLARE_KALV_CLASS(AGameModeBase, AActor)
public:
	// Its own tick has nothing to do every frame.
	bool KalvTickCanRest() const override { return true; }
	AGameModeBase();

	TSubclassOf<AHUD> HUDClass;
	TSubclassOf<APlayerController> PlayerControllerClass;
	TSubclassOf<APawn> DefaultPawnClass;
	TSubclassOf<AGameStateBase> GameStateClass;
	TObjectPtr<AGameStateBase> GameState;
	FString OptionsString;
	bool bStartPlayersAsSpectators = false;

	// Before the level's actors: keeps the options of the travel URL.
	virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
	virtual void InitGameState();
	virtual void StartPlay() {}
	// A player joins: the controller, its HUD and its pawn.
	virtual APlayerController* Login(const FString& Options, FString& ErrorMessage);
	virtual void PostLogin(APlayerController* NewPlayer);
	virtual void RestartPlayer(AController* NewPlayer);
	virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
	virtual AActor* FindPlayerStart(AController* Player, const FString& IncomingName = FString());
	virtual UClass* GetDefaultPawnClassForController(AController* InController) { return DefaultPawnClass.Get(); }
	template <typename T>
	T* GetGameState() const
	{
		return Cast<T>(GameState.Get());
	}
	UGameInstance* GetGameInstance() const;
	int32 GetNumPlayers() const;
	static FString ParseOption(const FString& Options, const FString& Key);
	static bool HasOption(const FString& Options, const FString& Key);
};

// The engine's match-based game mode; the same rules here.
class AGameMode : public AGameModeBase
{
	DECLARE_KALV_CLASS(AGameMode, AGameModeBase)
};
