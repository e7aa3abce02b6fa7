#pragma once

#include "Engine/Platform/PlatformBackend.h"
#include "Engine/Types/EngineTypes.h"

class UGameInstance;
class UWorld;
class UEngine;
struct FLevelLoadRequest;

struct FEngineLoopSettings
{
	// The game instance's class (UGameInstance or a subclass); UGameInstance when null.
	UClass* GameInstanceClass = nullptr;
	// Where a disconnect travels back to.
	FString DefaultMap;
	// The platform; headless when null.
	TSharedPtr<IPlatformBackend> Backend;
};

// What the last level load did, for the program and the tests.
struct FLevelLoadReport
{
	FString PackageName;
	FString ShortName;
	FString File;
	FString GameModeClass;
	int32 ActorsSpawned = 0;
	// One line per actor of the file: "<Class> <Name>".
	TArray<FString> SpawnedActors;
	// Things the file asked for that were skipped (unknown classes, properties, bad values).
	TArray<FString> Warnings;
};

// The main loop: one thread, one frame at a time. A frame runs, in order: a level change asked for during
// the previous frame, the pre-tick hook, HTTP completions, input, timers, actor and component ticks (each at
// its own interval) with overlap events, widget ticks and notifications, painting, and end-of-frame garbage
// collection. Programs run it in real time; tests drive it in fixed steps.
class FEngineLoop
{
public:
	static FEngineLoop& Get();

	// Makes the engine, the viewport and the game instance (Init runs once). False with an error.
	bool Init(const FEngineLoopSettings& Settings, FString& OutError);
	bool IsInitialized() const { return bInitialized; }
	// Loads a level at once, before the next frame: a level path ("/Game/Test/TestLevel") or a short name.
	bool LoadLevel(const FString& LevelName, const FString& Options, FString& OutError);

	// One frame of DeltaSeconds.
	void Tick(float DeltaSeconds);
	// Frames of StepSeconds until Seconds have passed or exit is asked for; returns the frames run.
	int32 AdvanceSeconds(double Seconds, float StepSeconds = 1.f / 60.f);
	int32 AdvanceFrames(int32 Frames, float StepSeconds = 1.f / 60.f);
	// Frames measured against the clock until Seconds have passed (0 or less: until exit is asked for).
	// While anything needs every frame they come at the engine's frame-rate cap; otherwise the loop
	// rests until the next input event, HTTP activity, timer or due tick.
	int32 RunRealTime(double Seconds);
	// How soon the next frame is needed: 0 for the next frame at the cadence, otherwise the seconds
	// until a timer, a tick or another part of the engine needs one (large when only input can).
	double GetSecondsUntilFrameNeeded() const;
	// Frames of the last RunRealTime that followed a rest rather than the cadence.
	int32 GetRestsTaken() const { return RestsTaken; }
	// Ends play in the world, shuts the game instance down and lets every object go.
	void Exit();
	bool IsExitRequested() const;
	// Safe in a signal handler and from any thread: a real-time run returns at once, woken from its
	// rest (Ctrl-C and SIGTERM end a program within a frame). Init clears it.
	static void Interrupt();
	static bool IsInterrupted();

	UGameInstance* GetGameInstance() const;
	UWorld* GetWorld() const;
	UEngine* GetEngine() const;
	IPlatformBackend* GetBackend() const { return Backend.Get(); }
	uint64 GetFrameCounter() const { return FrameCounter; }
	const FLevelLoadReport& GetLastLevelReport() const { return LastLevelReport; }

	// Input for the next frame.
	void QueueInputEvent(const FPlatformInputEvent& Event) { QueuedEvents.Add(Event); }
	// Travel at the start of the next frame; a newer request replaces an older one.
	void SetPendingTravel(const FString& URL, ETravelType TravelType);
	void CancelPendingTravel();
	bool HasPendingTravel() const { return bTravelPending; }
	// True while a "host:port" connection is being tried.
	bool IsConnecting() const;

	// Hooks of the frame.
	static TMulticastDelegate<void()> OnPreTick;
	static TMulticastDelegate<void(float)> OnWidgetTick;
	static TMulticastDelegate<void()> OnPaint;
	static TMulticastDelegate<void()> OnEndFrame;
	// Before a level's actors end play, and once a new level has begun play.
	static TMulticastDelegate<void(UWorld*)> OnWorldCleanup;
	static TMulticastDelegate<void(UWorld*)> OnPostLoadMap;
	// The widget layer sees input first; a preprocessor returning true keeps the event from the game.
	using FInputPreprocessor = TFunction<bool(const FPlatformInputEvent&)>;
	static int32 AddInputPreprocessor(FInputPreprocessor Preprocessor);
	static void RemoveInputPreprocessor(int32 Handle);
	// Another layer's need for frames (the widget layer's repaints and animations): seconds until it
	// needs one, 0 for the next.
	using FFrameDemand = TFunction<double()>;
	static int32 AddFrameDemand(FFrameDemand Demand);
	static void RemoveFrameDemand(int32 Handle);

private:
	void ProcessTravel();
	void ProcessConnection();
	void DispatchInput(float DeltaSeconds);
	void RouteEvent(const FPlatformInputEvent& Event);
	bool OpenLevelNow(const FString& LevelName, const FString& Options, FString& OutError);
	void DestroyWorld(EEndPlayReason::Type Reason);
	void StartConnection(const FString& Address, const FString& Options);
	// Blocks until input, HTTP activity or the deadline, whichever comes first.
	void WaitForWork(double MaxSeconds);

	bool bInitialized = false;
	TObjectPtr<UEngine> Engine;
	TObjectPtr<UGameInstance> GameInstance;
	TSharedPtr<IPlatformBackend> Backend;
	TArray<FPlatformInputEvent> QueuedEvents;
	FString PendingTravelURL;
	ETravelType PendingTravelType = TRAVEL_Absolute;
	bool bTravelPending = false;
	uint64 FrameCounter = 0;
	int32 RestsTaken = 0;
	FLevelLoadReport LastLevelReport;
	struct FPendingConnection;
	TSharedPtr<FPendingConnection> Connection;
};
