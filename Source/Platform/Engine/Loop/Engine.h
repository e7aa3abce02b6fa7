#pragma once

#include "Engine/Loop/GameViewportClient.h"
#include "Engine/Types/EngineTypes.h"

class UFont;
class UWorld;

// The connection to a multi-user room's server while it is tried.
class UNetDriver : public UObject
{
	DECLARE_KALV_CLASS(UNetDriver, UObject)
public:
	FName NetDriverName = FName(TEXT("PendingNetDriver"));
	// "host:port" as the travel named it.
	FString RemoteAddress;
	bool bIsPending = true;
	FName GetNetDriverName() const { return NetDriverName; }
};

// World, net driver, failure, error text.
DECLARE_MULTICAST_DELEGATE_FourParams(FOnNetworkFailure, UWorld*, UNetDriver*, ENetworkFailure::Type, const FString&);
// World, failure, error text.
DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnTravelFailure, UWorld*, ETravelFailure::Type, const FString&);

enum class EGetWorldErrorMode
{
	ReturnNull,
	LogAndReturnNull,
	Assert
};

struct FOnScreenDebugMessage
{
	int32 Key = -1;
	float TimeToDisplay = 0.f;
	float RemainingTime = 0.f;
	FColor DisplayColor;
	FString Message;
};

// The engine object of the run: the game viewport, the network and travel failure events, travel
// requests, the frame-rate cap, on-screen debug messages and the stock fonts.
class UEngine : public UObject
{
	DECLARE_KALV_CLASS(UEngine, UObject)
public:
	TObjectPtr<UGameViewportClient> GameViewport;
	// The display gamma the settings dialog sets; not saved.
	float DisplayGamma = 2.2f;

	FOnNetworkFailure& OnNetworkFailure() { return NetworkFailureEvent; }
	FOnTravelFailure& OnTravelFailure() { return TravelFailureEvent; }
	void HandleNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType, const FString& ErrorString);
	void HandleTravelFailure(UWorld* InWorld, ETravelFailure::Type FailureType, const FString& ErrorString);
	// Leaves a room: travels back to the default level, without options.
	void HandleDisconnect(UWorld* InWorld, UNetDriver* NetDriver);

	// The level opens at the start of the next frame.
	void SetClientTravel(UWorld* InWorld, const TCHAR* NextURL, ETravelType InTravelType);
	void CancelPendingMapChange();
	void SetGameDefaultMap(const FString& InMap) { GameDefaultMap = InMap; }
	const FString& GetGameDefaultMap() const { return GameDefaultMap; }

	// 0 means no cap. Real-time runs wait out the rest of each frame.
	void SetMaxFPS(float MaxFPS);
	float GetMaxFPS() const { return MaxFPS; }
	// "quit", "exit", "t.MaxFPS N", "open <level>"; false for anything else.
	bool Exec(UWorld* InWorld, const TCHAR* Cmd);

	// A key of -1 adds a new message; another key replaces that key's message.
	void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop = true,
	    const FVector2D& TextScale = FVector2D(1.0, 1.0));
	void AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop = true,
	    const FVector2D& TextScale = FVector2D(1.0, 1.0))
	{
		AddOnScreenDebugMessage(static_cast<int32>(Key), TimeToDisplay, DisplayColor, DebugMessage, bNewerOnTop, TextScale);
	}
	// Newest first when the message asked for it.
	const TArray<FOnScreenDebugMessage>& GetOnScreenDebugMessages() const { return DebugMessages; }
	void ClearOnScreenDebugMessages() { DebugMessages.Empty(); }
	void TickDebugMessages(float DeltaSeconds);

	// The 2D stack's stock fonts.
	UFont* GetTinyFont() const;
	UFont* GetSmallFont() const;
	UFont* GetMediumFont() const;
	UFont* GetLargeFont() const;
	UFont* GetSubtitleFont() const;

	UWorld* GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const;
	UWorld* GetCurrentPlayWorld() const;
	UWorld* GetWorld() const override { return GetCurrentPlayWorld(); }

private:
	FOnNetworkFailure NetworkFailureEvent;
	FOnTravelFailure TravelFailureEvent;
	FString GameDefaultMap;
	float MaxFPS = 60.f;
	TArray<FOnScreenDebugMessage> DebugMessages;
};

// The engine of the run; null before the loop starts and after it exits.
extern UEngine* GEngine;
