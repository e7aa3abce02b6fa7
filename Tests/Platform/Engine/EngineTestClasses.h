/*
 * Gives the engine tests small classes that record what the engine does to them, and a fixture
 * that runs a level. Tickers and the HUD count ticks, the game instance counts starts, stops and
 * network failures, and the sink turns input callbacks into texts and vectors a test can compare.
 * SetUp must succeed before World, Instance or Find is used, since they read the running loop.
 */
#pragma once

#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/HUD.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/EngineLoop.h"
#include "Engine/Platform/PlatformServices.h"
#include "Input/InputActionValue.h"

#include <gtest/gtest.h>

// Counts its ticks and those of its component, each at the interval the level gives it.
class UKalvTestTickComponent : public UActorComponent
{
	DECLARE_KALV_CLASS(UKalvTestTickComponent, UActorComponent)
public:
	UKalvTestTickComponent();
	int32 Ticks = 0;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override { ++Ticks; }
};

// An actor whose intervals come from the level and which logs overlaps; BeginPlay applies the
// former and binds the latter.
class AKalvTestTicker : public AActor
{
	DECLARE_KALV_CLASS(AKalvTestTicker, AActor)
public:
	AKalvTestTicker();
	float Interval = 0.f;
	float ComponentInterval = 0.f;
	FString Etiqueta;
	int32 Ticks = 0;
	float LastDelta = 0.f;
	int32 BeginPlays = 0;
	TObjectPtr<USceneComponent> Root;
	TObjectPtr<UKalvTestTickComponent> Counter;
	TArray<FString> Log;

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
	void EndPlay(const EEndPlayReason::Type Reason) override;
	void OnBegin(AActor* Overlapped, AActor* Other) { Log.Add(TEXT("begin ") + Other->GetName()); }
	void OnEnd(AActor* Overlapped, AActor* Other) { Log.Add(TEXT("end ") + Other->GetName()); }
	void Ping() { ++Pings; }
	int32 Pings = 0;

	// Static so the count outlives the actors. Nothing here sets it back to zero, so compare it
	// with a value read beforehand.
	static int32 EndPlays;
};

// A subclass, for iteration by class.
class AKalvTestMonitor : public AKalvTestTicker
{
	DECLARE_KALV_CLASS(AKalvTestMonitor, AKalvTestTicker)
};

// A HUD that ticks twice a second, as the game's does.
class AKalvTestHUD : public AHUD
{
	DECLARE_KALV_CLASS(AKalvTestHUD, AHUD)
public:
	AKalvTestHUD();
	int32 Ticks = 0;
	TArray<float> Deltas;
	void Tick(float DeltaSeconds) override
	{
		++Ticks;
		Deltas.Add(DeltaSeconds);
	}
};

class UKalvTestGameInstance : public UGameInstance
{
	DECLARE_KALV_CLASS(UKalvTestGameInstance, UGameInstance)
public:
	int32 Inits = 0;
	// Static, as the instance that counts its shutdown may be gone when the count is read.
	static int32 Shutdowns;
	int32 Failures = 0;
	FString LastFailure;
	void Init() override { ++Inits; }
	void Shutdown() override { ++Shutdowns; }
	void OnFailure(UWorld* World, class UNetDriver* Driver, ENetworkFailure::Type Type, const FString& Text)
	{
		++Failures;
		LastFailure = Text;
	}
};

// Records what input handlers receive.
class UKalvTestSink : public UObject
{
	DECLARE_KALV_CLASS(UKalvTestSink, UObject)
public:
	TArray<FString> Events;
	// Filled by OnMove and OnTouchPressed; OnMove adds no event, so Events stays free of movement.
	TArray<FVector> Values;
	void OnActorClicked(AActor* Actor, FKey Key) { Events.Add(TEXT("clicked ") + Actor->GetName() + TEXT(" ") + Key.ToString()); }
	void OnActorReleased(AActor* Actor, FKey Key) { Events.Add(TEXT("released ") + Actor->GetName()); }
	void OnComponentClicked(UPrimitiveComponent* Component, FKey Key) { Events.Add(TEXT("component ") + Component->GetName()); }
	void OnCursorOver(AActor* Actor) { Events.Add(TEXT("over ") + Actor->GetName()); }
	void OnCursorOut(AActor* Actor) { Events.Add(TEXT("out ") + Actor->GetName()); }
	void OnTouchBegin(ETouchIndex::Type Finger, AActor* Actor)
	{
		// Finger 1 on the actor Pantalla gives "touch 1 Pantalla".
		Events.Add(FString::Printf(TEXT("touch %d "), static_cast<int32>(Finger)) + Actor->GetName());
	}
	void OnTouchPressed(ETouchIndex::Type Finger, FVector Location)
	{
		Events.Add(FString::Printf(TEXT("finger %d"), static_cast<int32>(Finger)));
		Values.Add(Location);
	}
	void OnStarted() { Events.Add(TEXT("started")); }
	void OnTriggered() { Events.Add(TEXT("triggered")); }
	void OnCompleted() { Events.Add(TEXT("completed")); }
	void OnMove(const FInputActionValue& Value) { Values.Add(Value.Get<FVector>()); }
};

// Boots the loop on the test level with recording platform services, and takes it down afterwards.
class FEngineWorldTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;
	UWorld* World() const { return FEngineLoop::Get().GetWorld(); }
	// The cast is unchecked and holds because SetUp names UKalvTestGameInstance in the loop
	// settings.
	UKalvTestGameInstance* Instance() const { return static_cast<UKalvTestGameInstance*>(FEngineLoop::Get().GetGameInstance()); }
	template <typename T>
	T* Find(const TCHAR* Name) const
	{
		// Takes the first actor of class T or a subclass with this name; with no match the result
		// is null.
		for (TActorIterator<T> It(World()); It; ++It)
		{
			if (It->GetName() == Name)
			{
				return *It;
			}
		}
		return nullptr;
	}
	// A member, so it outlives TearDown, where the loop exits on these services before the
	// defaults return.
	FRecordingPlatformServices Services;
};
