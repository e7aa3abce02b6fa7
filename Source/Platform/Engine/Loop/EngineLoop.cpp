/*
 * Runs the game frame by frame and decides how long to rest between frames. AdvanceFrames and
 * RunRealTime both drive Tick, which first opens a requested level or moves a server join along,
 * then goes through input, timers, actors, widgets and painting, and ends with garbage collection.
 * Init has to succeed before the others do any work, and Exit releases what Init made.
 * SetPendingTravel only records a wish that the next Tick carries out, while LoadLevel swaps the
 * world before it returns. Code that runs across either must fetch the world again instead of
 * keeping a pointer.
 */
#include "Engine/Loop/EngineLoop.h"

#include "Engine/Assets/ClassDefaults.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/LevelLoader.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Platform/NotificationManager.h"
#include "Engine/Platform/PlatformServices.h"

#if __has_include("Http/HttpModule.h")
#include "Http/HttpModule.h"
#define KALV_HAS_HTTP_MODULE 1
#else
#define KALV_HAS_HTTP_MODULE 0
#endif

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogEngineLoop, Log, All);

TMulticastDelegate<void()> FEngineLoop::OnPreTick;
TMulticastDelegate<void(float)> FEngineLoop::OnWidgetTick;
TMulticastDelegate<void()> FEngineLoop::OnPaint;
TMulticastDelegate<void()> FEngineLoop::OnEndFrame;
// Fires while the old world and its actors are still intact, just before DestroyWorld, on a level
// change and on Exit.
TMulticastDelegate<void(UWorld*)> FEngineLoop::OnWorldCleanup;
// Fires last in OpenLevelNow, after play has begun and LastLevelReport is stored, so a listener
// can read the report of the level it is told about.
TMulticastDelegate<void(UWorld*)> FEngineLoop::OnPostLoadMap;

namespace
{
	struct FPreprocessorEntry
	{
		int32 Handle;
		FEngineLoop::FInputPreprocessor Function;
	};
	// The list is built on first use, so a static object elsewhere can register before this file's
	// own globals are constructed.
	TArray<FPreprocessorEntry>& Preprocessors()
	{
		static TArray<FPreprocessorEntry> List;
		return List;
	}

	struct FDemandEntry
	{
		int32 Handle;
		// Returns the seconds until its owner needs a frame; zero or less means at once.
		FEngineLoop::FFrameDemand Function;
	};
	TArray<FDemandEntry>& FrameDemands()
	{
		static TArray<FDemandEntry> List;
		return List;
	}

	// Nothing due is known: the loop still looks round this often, for work that reports no deadline.
	constexpr double LongestRestSeconds = 1.0;

	// An interrupt from a signal handler: a flag and a byte down a pipe the rest polls, since the
	// signal may land on another thread and leave the loop's poll asleep.
	std::atomic<bool> GLoopInterrupted{false};
	std::atomic<int> GInterruptWrite{-1};
	int GInterruptRead = -1;

	// The pipe is made once and kept for later runs. Flag and pipe must both be cleared: an old
	// flag would end RunRealTime before its first frame, and an old byte would wake the first rest
	// at once.
	void PrepareInterrupt()
	{
		if (GInterruptRead < 0)
		{
			int Fds[2];
			// Non-blocking at both ends: the drain loop below stops when the pipe is empty, and a
			// signal handler cannot hang on a full one.
			if (::pipe2(Fds, O_NONBLOCK | O_CLOEXEC) == 0)
			{
				GInterruptRead = Fds[0];
				GInterruptWrite.store(Fds[1]);
			}
		}
		char Drain[64];
		while (GInterruptRead >= 0 && ::read(GInterruptRead, Drain, sizeof(Drain)) > 0)
		{
		}
		GLoopInterrupted.store(false);
	}

	// How long a room's server has to answer before the join counts as failed.
	constexpr double ConnectTimeoutSeconds = 10.0;

	using FClock = std::chrono::steady_clock;

	// Owns the list getaddrinfo returns. FPendingConnection::Next points into it, so the list has
	// to be held for as long as addresses are being tried.
	struct FAddressList
	{
		addrinfo* Head = nullptr;
		int Error = 0;
		~FAddressList()
		{
			if (Head)
			{
				freeaddrinfo(Head);
			}
		}
	};

	// A host name looked up on a thread of its own; the thread outlives a join that is given up.
	struct FResolveState
	{
		std::atomic<bool> bDone{false};
		// Written by the lookup thread before it sets bDone; the game thread may read it only
		// after seeing bDone true.
		std::shared_ptr<FAddressList> Result;
	};

	// Failure is reported in the list's Error; the returned pointer itself is not null. With
	// bNumericOnly a host name fails straight away instead of blocking on a lookup. AF_UNSPEC lets
	// both IPv4 and IPv6 addresses into the list.
	std::shared_ptr<FAddressList> Resolve(const std::string& Host, int32 Port, bool bNumericOnly)
	{
		auto List = std::make_shared<FAddressList>();
		addrinfo Hints{};
		Hints.ai_family = AF_UNSPEC;
		Hints.ai_socktype = SOCK_STREAM;
		Hints.ai_flags = bNumericOnly ? AI_NUMERICHOST : 0;
		const std::string Service = std::to_string(Port);
		List->Error = getaddrinfo(Host.c_str(), Service.c_str(), &Hints, &List->Head);
		return List;
	}
}

// A join of a room's server being tried: name resolution, then a non-blocking connect per address.
struct FEngineLoop::FPendingConnection
{
	FString Address;
	FString Options;
	std::string Host;
	int32 Port = 0;
	TObjectPtr<UNetDriver> NetDriver;
	std::shared_ptr<FResolveState> Resolving;
	std::shared_ptr<FAddressList> Addresses;
	// The next address to try, inside Addresses; null once the list is used up.
	addrinfo* Next = nullptr;
	// -1 while no connect is in flight, which tells ProcessConnection to start on the next
	// address.
	int Socket = -1;
	// Set when the join is created, so the timeout covers the name lookup and all addresses
	// together, not each one.
	FClock::time_point Started = FClock::now();
	FString LastError;

	// Dropping the connection is all it takes to give up a join. A successful join is dropped too,
	// so the socket serves only to find out whether the server answers.
	~FPendingConnection() { CloseSocket(); }
	void CloseSocket()
	{
		if (Socket >= 0)
		{
			::close(Socket);
			Socket = -1;
		}
	}
};

FEngineLoop& FEngineLoop::Get()
{
	static FEngineLoop Instance;
	return Instance;
}

// Handles count up from 1 and are not handed out again after removal. Frame demands have their own
// counter, so the same number can stand for an entry in each list.
int32 FEngineLoop::AddInputPreprocessor(FInputPreprocessor Preprocessor)
{
	static int32 NextHandle = 0;
	const int32 Handle = ++NextHandle;
	Preprocessors().Add({Handle, std::move(Preprocessor)});
	return Handle;
}

void FEngineLoop::RemoveInputPreprocessor(int32 Handle)
{
	Preprocessors().RemoveAll([Handle](const FPreprocessorEntry& E) { return E.Handle == Handle; });
}

int32 FEngineLoop::AddFrameDemand(FFrameDemand Demand)
{
	static int32 NextHandle = 0;
	const int32 Handle = ++NextHandle;
	FrameDemands().Add({Handle, std::move(Demand)});
	return Handle;
}

void FEngineLoop::RemoveFrameDemand(int32 Handle)
{
	FrameDemands().RemoveAll([Handle](const FDemandEntry& E) { return E.Handle == Handle; });
}

// Sets the flag before writing the byte, so a loop woken by the byte finds the flag set. It sticks
// to atomics and write because it may run inside a signal handler.
void FEngineLoop::Interrupt()
{
	GLoopInterrupted.store(true);
	if (const int Fd = GInterruptWrite.load(); Fd >= 0)
	{
		const char Byte = 1;
		// The result does not matter: if the pipe is full, the bytes already in it wake the poll.
		[[maybe_unused]] const ssize_t Written = ::write(Fd, &Byte, 1);
	}
}

bool FEngineLoop::IsInterrupted() { return GLoopInterrupted.load(); }

bool FEngineLoop::Init(const FEngineLoopSettings& Settings, FString& OutError)
{
	if (bInitialized)
	{
		OutError = TEXT("the loop is already running");
		return false;
	}
	PrepareInterrupt();
	UClass* InstanceClass = Settings.GameInstanceClass ? Settings.GameInstanceClass : UGameInstance::StaticClass();
	if (!InstanceClass->IsChildOf(UGameInstance::StaticClass()))
	{
		OutError = FString::Printf(TEXT("%s is not a game instance class"), *InstanceClass->GetName());
		return false;
	}
	Backend = Settings.Backend ? Settings.Backend : MakeShared<FHeadlessBackend>().ToSharedPtr();
	if (!Backend->Startup(OutError))
	{
		OutError = FString::Printf(TEXT("the %s platform did not start: %s"), Backend->GetName(), *OutError);
		Backend.Reset();
		return false;
	}
	// An exit request left from an earlier run would stop RunRealTime before its first frame.
	FPlatformServices::Get().ClearExitRequest();
	if (TSharedPtr<FGenericWindow> Window = Backend->GetMainWindow())
	{
		FPlatformServices::Get().SetWindow(Window);
	}

	Engine = NewObject<UEngine>(nullptr, FName(TEXT("GameEngine")));
	// Every Tick ends in CollectGarbage; the root keeps the engine out of its reach until Exit
	// removes it. GEngine is set before the game instance is made, so the instance's own code can
	// already use it.
	Engine->AddToRoot();
	GEngine = Engine.Get();
	Engine->SetGameDefaultMap(Settings.DefaultMap);
	Engine->GameViewport = NewObject<UGameViewportClient>(Engine.Get(), FName(TEXT("GameViewport")));
	Engine->GameViewport->KalvSetNativeWindow(Backend->GetMainWindow());

	GameInstance = NewObject<UGameInstance>(Engine.Get(), InstanceClass, FName(TEXT("GameInstance")));
	if (!GameInstance)
	{
		OutError = FString::Printf(TEXT("could not make a game instance of class %s"), *InstanceClass->GetName());
		Engine->RemoveFromRoot();
		Engine->MarkAsGarbage();
		Engine = nullptr;
		GEngine = nullptr;
		return false;
	}
	GameInstance->AddToRoot();
	KalvApplyClassDefaults(GameInstance.Get());
	GameInstance->CreateInitialPlayer(OutError);

	// An empty world until the first level opens, so nothing ever sees none.
	UWorld* Empty = NewObject<UWorld>(GameInstance.Get(), FName(TEXT("Untitled")));
	// The empty package name marks a world with no level file behind it. ProcessConnection checks
	// for it before it reopens the current level.
	Empty->KalvSetup(GameInstance.Get(), FString(), TEXT("Untitled"), FString());
	GameInstance->World = Empty;
	Empty->KalvBeginPlay();

	bInitialized = true;
	FrameCounter = 0;
	// bInitialized is already true here, so code run by KalvInit can call LoadLevel without being
	// refused.
	GameInstance->KalvInit();
	return true;
}

bool FEngineLoop::LoadLevel(const FString& LevelName, const FString& Options, FString& OutError)
{
	if (!bInitialized)
	{
		OutError = TEXT("the loop is not running");
		return false;
	}
	return OpenLevelNow(LevelName, Options, OutError);
}

UGameInstance* FEngineLoop::GetGameInstance() const { return GameInstance.Get(); }

UWorld* FEngineLoop::GetWorld() const { return GameInstance ? GameInstance->GetWorld() : nullptr; }

UEngine* FEngineLoop::GetEngine() const { return Engine.Get(); }

bool FEngineLoop::IsExitRequested() const { return FPlatformServices::Get().IsExitRequested(); }

// Only one travel is held: a second call before the next Tick replaces the first.
void FEngineLoop::SetPendingTravel(const FString& URL, ETravelType TravelType)
{
	PendingTravelURL = URL;
	PendingTravelType = TravelType;
	bTravelPending = true;
}

// Drops a travel that has not started yet; a server join already under way goes on.
void FEngineLoop::CancelPendingTravel()
{
	bTravelPending = false;
	PendingTravelURL.Empty();
}

bool FEngineLoop::IsConnecting() const { return Connection.IsValid(); }

// The frame.

void FEngineLoop::Tick(float DeltaSeconds)
{
	if (!bInitialized)
	{
		return;
	}
	++FrameCounter;
	// A step that is NaN, infinite or negative becomes zero: the frame still runs, but no time
	// passes in it.
	if (!std::isfinite(DeltaSeconds) || DeltaSeconds < 0.f)
	{
		DeltaSeconds = 0.f;
	}
	// A join started by ProcessTravel gets its first check in this same frame. A travel that a
	// finished join asks for waits for the next one, since ProcessTravel has already run.
	ProcessTravel();
	ProcessConnection();
	OnPreTick.Broadcast();
#if KALV_HAS_HTTP_MODULE
	FHttpModule::Get().Tick(DeltaSeconds);
#endif
	UWorld* World = GetWorld();
	if (World)
	{
		World->KalvAdvanceTime(DeltaSeconds);
	}
	DispatchInput(DeltaSeconds);
	// Timers stand still while the world is paused. The question comes after input, so a pause set
	// by a key in this frame already counts.
	if (GameInstance && (!World || !World->IsPaused()))
	{
		GameInstance->GetTimerManager().Tick(DeltaSeconds);
	}
	// Fetched again, because an input handler or a timer may have opened another level.
	World = GetWorld();
	if (World)
	{
		World->KalvTickActors(DeltaSeconds);
		World->KalvUpdateOverlaps();
	}
	if (Engine)
	{
		if (Engine->GameViewport)
		{
			Engine->GameViewport->KalvSyncViewportSize();
		}
		Engine->TickDebugMessages(DeltaSeconds);
	}
	OnWidgetTick.Broadcast(DeltaSeconds);
	FSlateNotificationManager::Get().Tick(DeltaSeconds);
	OnPaint.Broadcast();
	if (Backend)
	{
		World = GetWorld();
		const APlayerController* PC = World ? World->GetFirstPlayerController() : nullptr;
		Backend->SetMouseCursor(PC ? PC->CurrentMouseCursor : EMouseCursor::Default, !PC || PC->bShowMouseCursor);
		Backend->Present();
	}
	OnEndFrame.Broadcast();
	// Collection waits until the end, so objects given up during the frame stay in memory while
	// the steps above may still point to them.
	CollectGarbage();
}

// Returns the number of frames run, including the one that asked for the exit: a request in the
// third of ten frames gives 3. A request made before the call is noticed only after one frame has
// run.
int32 FEngineLoop::AdvanceFrames(int32 Frames, float StepSeconds)
{
	int32 Run = 0;
	for (; Run < Frames && bInitialized; ++Run)
	{
		Tick(StepSeconds);
		if (IsExitRequested())
		{
			return Run + 1;
		}
	}
	return Run;
}

int32 FEngineLoop::AdvanceSeconds(double Seconds, float StepSeconds)
{
	// Written as a negation so that NaN is caught along with zero and negative steps.
	if (!(StepSeconds > 0.f))
	{
		StepSeconds = 1.f / 60.f;
	}
	// The small subtraction keeps float rounding from adding a frame. For 7 seconds in steps of
	// 0.7f the quotient is about 10.0000002, which a plain ceil would turn into 11 frames instead
	// of 10.
	const int32 Frames = Seconds > 0.0 ? static_cast<int32>(std::ceil(Seconds / StepSeconds - 1e-6)) : 0;
	return AdvanceFrames(Frames, StepSeconds);
}

// Takes the nearest of all known deadlines, with zero for at once. A toast due in 0.4 seconds, a
// timer in 0.25 and a demand of 2.0 give 0.25.
double FEngineLoop::GetSecondsUntilFrameNeeded() const
{
	// A join is polled only from Tick, so the loop must not rest while one is open.
	if (!bInitialized || !QueuedEvents.IsEmpty() || bTravelPending || Connection)
	{
		return 0.0;
	}
	double Next = LongestRestSeconds;
	// Toasts fade in and out frame by frame; one that is up waits for its expiry or the user.
	for (const TSharedPtr<SNotificationItem>& Toast : FSlateNotificationManager::Get().GetNotifications())
	{
		Next = std::min(Next, Toast ? Toast->GetSecondsUntilChange() : 0.0);
	}
	if (Next <= 0.0)
	{
		return 0.0;
	}
	const UWorld* World = GetWorld();
	if (World)
	{
		Next = std::min(Next, World->KalvSecondsUntilNextTick());
	}
	// Tick does not run timers in a paused world, so a timer that is already due must not keep the
	// loop awake either.
	if (GameInstance && (!World || !World->IsPaused()))
	{
		Next = std::min(Next, GameInstance->GetTimerManager().GetSecondsUntilNextTimer());
	}
	// The list itself is walked, not a copy, so a demand must not add or remove demands while it
	// is being asked.
	for (const FDemandEntry& D : FrameDemands())
	{
		if (D.Function)
		{
			Next = std::min(Next, D.Function());
		}
	}
	// An overdue deadline may come back negative; callers get zero.
	return std::max(0.0, Next);
}

// Rests in a single poll over the handles of the backend, the HTTP module and the interrupt pipe,
// so that work from any of them ends the rest early. It may return well before MaxSeconds.
void FEngineLoop::WaitForWork(double MaxSeconds)
{
	std::vector<pollfd> Fds;
	if (Backend && !Backend->PrepareToWait(Fds, MaxSeconds))
	{
		return;
	}
#if KALV_HAS_HTTP_MODULE
	FHttpModule::Get().AddWaitHandles(Fds, MaxSeconds);
#endif
	if (GInterruptRead >= 0)
	{
		Fds.push_back(pollfd{GInterruptRead, POLLIN, 0});
	}
	// An interrupt that lands between this check and the poll is not missed: its byte is already
	// in the pipe, and the poll returns at once.
	if (MaxSeconds <= 0.0 || IsInterrupted())
	{
		return;
	}
	// Rounded up, so that a timer is never woken for just before it is due.
	const int TimeoutMs = static_cast<int>(std::ceil(std::min(MaxSeconds, LongestRestSeconds) * 1000.0));
	// EINTR means a signal ended the rest, which is fine. After any other error poll has not
	// waited at all, and without the plain sleep the loop would spin.
	if (::poll(Fds.data(), Fds.size(), TimeoutMs) < 0 && errno != EINTR)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(TimeoutMs));
	}
}

// Zero or negative Seconds sets no time limit. The limit is checked after each Tick, so a short
// one still gets a frame. Returns the number of frames run.
int32 FEngineLoop::RunRealTime(double Seconds)
{
	int32 Frames = 0;
	RestsTaken = 0;
	const FClock::time_point Start = FClock::now();
	FClock::time_point Last = Start;
	// The longest gap to the next frame the loop chose itself: a rest counts in full.
	double PlannedGap = 0.0;
	while (bInitialized && !IsExitRequested() && !IsInterrupted())
	{
		const FClock::time_point FrameStart = FClock::now();
		// A long stall (a debugger, a blocking dialog) counts as a quarter second beyond the planned gap, not as a jump.
		const double Delta = std::min(std::chrono::duration<double>(FrameStart - Last).count(), PlannedGap + 0.25);
		Last = FrameStart;
		Tick(static_cast<float>(Delta));
		++Frames;
		const double Ran = std::chrono::duration<double>(FClock::now() - Start).count();
		if (Seconds > 0.0 && Ran >= Seconds)
		{
			break;
		}
		if (!bInitialized || IsExitRequested() || IsInterrupted())
		{
			break;
		}
		const float MaxFPS = Engine ? Engine->GetMaxFPS() : 60.f;
		// A cap of 60 gives about 16.7 ms. With no cap the period is zero, the cadence is the
		// frame's own start, and the sleep at the bottom returns at once.
		const double Period = MaxFPS > 0.f ? 1.0 / MaxFPS : 0.0;
		const FClock::time_point Cadence = FrameStart + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(Period));
		double Needed = GetSecondsUntilFrameNeeded();
		if (Seconds > 0.0)
		{
			// Keeps a rest from running past the time limit: after 9.9 of 10 seconds it lasts 0.1
			// at most.
			Needed = std::min(Needed, Seconds - Ran);
		}
		// With a 60 fps cap and a frame that took 5 ms, a need in 500 ms falls due at 505 ms, past
		// the cadence of 16.7 ms, so the loop rests. A need in 5 ms falls due at 10 ms, and the
		// frame just waits for its cadence.
		const FClock::time_point Due = FClock::now() + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(Needed));
		// A frame that overran its cadence while something needs the next one at once is no rest.
		if (Needed > 0.0 && Due > Cadence)
		{
			// Nothing needs the next frame at the cadence: rest until something happens.
			++RestsTaken;
			WaitForWork(std::chrono::duration<double>(Due - FClock::now()).count());
			// Measured from FrameStart, as the next Delta will be. A rest planned to end 0.8
			// seconds after it lets that Delta reach 1.05; at a plain 60 fps cadence the limit is
			// about 0.267.
			PlannedGap = std::chrono::duration<double>(Due - FrameStart).count();
		}
		else
		{
			PlannedGap = Period;
		}
		// A rest that input cut short still waits for the cadence, so a stream of mouse events
		// cannot push the frame rate over the cap.
		if (!IsInterrupted())
		{
			std::this_thread::sleep_until(Cadence);
		}
	}
	return Frames;
}

void FEngineLoop::DispatchInput(float DeltaSeconds)
{
	// The queue is copied and emptied before routing, so an event queued by a handler is kept for
	// the next frame.
	TArray<FPlatformInputEvent> Events = QueuedEvents;
	QueuedEvents.Empty();
	if (Backend)
	{
		Backend->PumpEvents(Events);
	}
	for (const FPlatformInputEvent& E : Events)
	{
		RouteEvent(E);
	}
	if (UWorld* World = GetWorld())
	{
		for (APlayerController* PC : World->GetPlayerControllers())
		{
			PC->PlayerTick(DeltaSeconds);
		}
	}
}

// An event passes the viewport's mouse position, then the preprocessors in the order they were
// added, then the first player controller. The first preprocessor to return true ends the journey.
// A window close becomes an exit request and reaches none of them.
void FEngineLoop::RouteEvent(const FPlatformInputEvent& InEvent)
{
	FPlatformInputEvent E = InEvent;
	if (E.Type == EPlatformEventType::WindowClose)
	{
		FPlatformServices::Get().RequestExit(false);
		return;
	}
	UGameViewportClient* Viewport = Engine ? Engine->GameViewport.Get() : nullptr;
	if (E.Type == EPlatformEventType::MouseMove && Viewport)
	{
		FVector2D Previous;
		// Fills in a missing movement from the last known position, which has to be read before it
		// is overwritten below: from (100, 50) to (110, 45) gives (10, -5). Without an earlier
		// position the movement stays zero.
		if (E.Delta.X == 0.0 && E.Delta.Y == 0.0 && Viewport->GetMousePosition(Previous))
		{
			E.Delta = E.Position - Previous;
		}
		Viewport->KalvSetMousePosition(E.Position);
	}
	// A copy, so that a preprocessor can add or remove preprocessors, itself included, while it
	// handles the event.
	const TArray<FPreprocessorEntry> Current = Preprocessors();
	for (const FPreprocessorEntry& P : Current)
	{
		if (P.Function && P.Function(E))
		{
			return;
		}
	}
	UWorld* World = GetWorld();
	APlayerController* PC = World ? World->GetFirstPlayerController() : nullptr;
	if (!PC)
	{
		return;
	}
	switch (E.Type)
	{
	case EPlatformEventType::KeyDown: PC->InputKey(E.Key, E.bRepeat ? IE_Repeat : IE_Pressed); break;
	case EPlatformEventType::KeyUp: PC->InputKey(E.Key, IE_Released); break;
	case EPlatformEventType::MouseButtonDown: PC->InputKey(E.Key.IsValid() ? E.Key : EKeys::LeftMouseButton, IE_Pressed); break;
	case EPlatformEventType::MouseButtonUp: PC->InputKey(E.Key.IsValid() ? E.Key : EKeys::LeftMouseButton, IE_Released); break;
	case EPlatformEventType::MouseMove: PC->KalvMouseMoved(E.Delta); break;
	case EPlatformEventType::MouseWheel:
	{
		PC->InputAxis(EKeys::MouseWheelAxis, E.WheelDelta);
		// However far the wheel turned, the keys see one press and release: a delta of -3 sends -3
		// on the axis and a single MouseScrollDown. A delta of zero reaches the axis only.
		const FKey Step = E.WheelDelta > 0.f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
		if (E.WheelDelta != 0.f)
		{
			PC->InputKey(Step, IE_Pressed);
			PC->InputKey(Step, IE_Released);
		}
		break;
	}
	case EPlatformEventType::TouchBegin: PC->InputTouch(static_cast<uint32>(E.TouchIndex), ETouchType::Began, E.Position); break;
	case EPlatformEventType::TouchMove: PC->InputTouch(static_cast<uint32>(E.TouchIndex), ETouchType::Moved, E.Position); break;
	case EPlatformEventType::TouchEnd: PC->InputTouch(static_cast<uint32>(E.TouchIndex), ETouchType::Ended, E.Position); break;
	// The release of a key held now may go to another window, which would leave the key down for
	// good.
	case EPlatformEventType::FocusLost: PC->FlushPressedKeys(); break;
	// Typed characters are offered to the preprocessors only; the player controller does not get
	// them.
	case EPlatformEventType::Char:
	case EPlatformEventType::WindowClose: break;
	}
}

// Levels.

void FEngineLoop::ProcessTravel()
{
	if (!bTravelPending)
	{
		return;
	}
	const FString URL = PendingTravelURL.TrimStartAndEnd();
	// Cleared before the level opens, so that a travel requested while it starts up is kept for
	// the next frame.
	bTravelPending = false;
	PendingTravelURL.Empty();
	UWorld* World = GetWorld();

	FString Host;
	int32 Port = 0;
	FString NetOptions;
	if (KalvLevels::ParseNetworkAddress(URL, Host, Port, NetOptions))
	{
		FString Address = URL;
		int32 Question = INDEX_NONE;
		if (Address.FindChar(u'?', Question))
		{
			Address = Address.Left(Question);
		}
		// The current level keeps running while the join is tried. A join already under way is
		// replaced and its socket closed.
		StartConnection(Address, NetOptions);
		return;
	}
	// Starts as the whole URL, for a travel that has no question mark to split at.
	FString Name = URL;
	FString Options;
	URL.Split(TEXT("?"), &Name, &Options);
	if (Name.Contains(TEXT(":")) && !Name.StartsWith(TEXT("/")))
	{
		// Meant as a server to join, but not one that can be tried.
		const FString Error = FString::Printf(TEXT("%s is not a host and a port from 1 to 65535"), *Name);
		UNetDriver* Driver = NewObject<UNetDriver>(Engine.Get());
		Driver->RemoteAddress = Name;
		Engine->HandleTravelFailure(World, ETravelFailure::InvalidURL, Error);
		Engine->HandleNetworkFailure(World, Driver, ENetworkFailure::PendingConnectionFailure, Error);
		return;
	}
	FString Error;
	// OpenLevelNow fails only before it touches the old world, so after a failure the current
	// level plays on.
	if (!OpenLevelNow(Name, Options, Error))
	{
		UE_LOG(LogEngineLoop, Error, TEXT("Could not open level %s: %s"), *Name, *Error);
		Engine->HandleTravelFailure(GetWorld(), ETravelFailure::LoadMapFailure, Error);
	}
}

// Finds and parses the level before it destroys anything; those are its only failures. Later
// trouble, such as an unknown class or a refused login, becomes a warning in the report and the
// level opens regardless.
bool FEngineLoop::OpenLevelNow(const FString& LevelName, const FString& Options, FString& OutError)
{
	FLevelEntry Entry;
	if (!KalvLevels::ResolveLevel(LevelName, Entry, OutError))
	{
		return false;
	}
	FLevelDescription Description;
	if (!KalvLevels::ParseLevelFile(Entry.File, Description, OutError))
	{
		return false;
	}
	FLevelLoadReport Report;
	Report.PackageName = Entry.PackageName;
	Report.ShortName = Entry.ShortName;
	Report.File = Entry.File;
	Report.Warnings = Description.Warnings;
	FString ClassError;
	UClass* GameModeClass = KalvProperties::ResolveClass(Description.GameModeClass, AGameModeBase::StaticClass(), ClassError);
	if (!GameModeClass)
	{
		Report.Warnings.Add(FString::Printf(TEXT("%s: game mode %s; AGameModeBase used"), *Entry.File, *ClassError));
		GameModeClass = AGameModeBase::StaticClass();
	}
	Report.GameModeClass = GameModeClass->GetName();

	// The old level goes first: its actors end play and become invalid; the game instance stays.
	if (UWorld* Old = GetWorld())
	{
		OnWorldCleanup.Broadcast(Old);
	}
	DestroyWorld(EEndPlayReason::LevelTransition);
	UWorld* World = NewObject<UWorld>(GameInstance.Get(), FName(Entry.ShortName));
	World->KalvSetup(GameInstance.Get(), Entry.PackageName, Entry.ShortName, Options);
	GameInstance->World = World;

	FActorSpawnParameters Deferred;
	// Construction is put off so that the properties from the level file are in place before
	// FinishSpawningActor completes the actor. The file's actors below are spawned in the same
	// way.
	Deferred.bDeferConstruction = true;
	AGameModeBase* GameMode = Cast<AGameModeBase>(World->SpawnActor(GameModeClass, static_cast<const FTransform*>(nullptr), Deferred));
	if (GameMode)
	{
		if (Description.GameModeProperties)
		{
			KalvProperties::ApplyObjectProperties(
			    GameMode, *Description.GameModeProperties, Entry.File + TEXT(": game mode"), Report.Warnings);
		}
		World->FinishSpawningActor(GameMode, FTransform::Identity);
		World->AuthorityGameMode = GameMode;
		FString GameError;
		GameMode->InitGame(Entry.ShortName, Options, GameError);
		if (!GameError.IsEmpty())
		{
			Report.Warnings.Add(FString::Printf(TEXT("%s: the game mode says: %s"), *Entry.File, *GameError));
		}
		GameMode->InitGameState();
	}

	int32 Index = 0;
	for (const FLevelActorDescription& D : Description.Actors)
	{
		// The index counts from 0 and includes skipped entries, so the number in a warning matches
		// the actor's place in the file.
		const FString Context =
		    FString::Printf(TEXT("%s: actor %d (%s)"), *Entry.File, Index++, D.Name.IsNone() ? *D.ClassName : *D.Name.ToString());
		UClass* Class = KalvProperties::ResolveClass(D.ClassName, AActor::StaticClass(), ClassError);
		if (!Class)
		{
			Report.Warnings.Add(FString::Printf(TEXT("%s: %s; skipped"), *Context, *ClassError));
			continue;
		}
		FActorSpawnParameters Params;
		Params.bDeferConstruction = true;
		Params.Name = D.Name;
		// The first actor keeps a disputed name; later ones are still spawned, under a generated
		// name.
		if (!D.Name.IsNone() &&
		    World->Actors.ContainsByPredicate([&](const TObjectPtr<AActor>& A) { return A && A->GetFName() == D.Name; }))
		{
			Report.Warnings.Add(
			    FString::Printf(TEXT("%s: another actor has the name %s; a made-up name is used"), *Context, *D.Name.ToString()));
			Params.Name = NAME_None;
		}
		AActor* Actor = World->SpawnActor(Class, &D.Transform, Params);
		if (!Actor)
		{
			Report.Warnings.Add(FString::Printf(TEXT("%s: could not spawn %s; skipped"), *Context, *Class->GetName()));
			continue;
		}
		for (const FName& Tag : D.Tags)
		{
			Actor->Tags.Add(Tag);
		}
		// An actor the file says nothing about keeps the visibility its class gave it.
		if (D.bHasHidden)
		{
			Actor->SetActorHiddenInGame(D.bHidden);
		}
		if (D.Properties)
		{
			KalvProperties::ApplyObjectProperties(Actor, *D.Properties, Context, Report.Warnings);
		}
		if (D.Components)
		{
			KalvProperties::ApplyComponentSettings(Actor, *D.Components, Context, Report.Warnings);
		}
		World->FinishSpawningActor(Actor, D.Transform);
		++Report.ActorsSpawned;
		Report.SpawnedActors.Add(FString::Printf(TEXT("%s %s"), *Class->GetName(), *Actor->GetName()));
	}

	// The player logs in once the level's actors exist, and before KalvBeginPlay, so the
	// controller is there when play begins.
	if (GameMode)
	{
		FString LoginError;
		if (APlayerController* PC = GameMode->Login(Options, LoginError))
		{
			GameMode->PostLogin(PC);
		}
		else
		{
			Report.Warnings.Add(FString::Printf(TEXT("%s: the player could not join: %s"), *Entry.File, *LoginError));
		}
	}
	World->KalvBeginPlay();

	for (const FString& W : Report.Warnings)
	{
		UE_LOG(LogEngineLoop, Warning, TEXT("%s"), *W);
	}
	UE_LOG(LogEngineLoop, Display, TEXT("Opened level %s (%s): %d actors from the file"), *Entry.ShortName, *Entry.PackageName,
	    Report.ActorsSpawned);
	LastLevelReport = Report;
	OnPostLoadMap.Broadcast(World);
	return true;
}

void FEngineLoop::DestroyWorld(EEndPlayReason::Type Reason)
{
	if (!GameInstance)
	{
		return;
	}
	if (UWorld* World = GameInstance->World.Get())
	{
		// The game instance still points at the old world during teardown, so actors ending play
		// can reach it; the pointer is cleared only afterwards.
		World->KalvTearDown(Reason);
	}
	GameInstance->World = nullptr;
}

// A second call does nothing. The world goes first, while the game instance, backend and engine
// its actors may use are still there.
void FEngineLoop::Exit()
{
	if (!bInitialized)
	{
		return;
	}
	if (UWorld* World = GetWorld())
	{
		OnWorldCleanup.Broadcast(World);
	}
	DestroyWorld(EEndPlayReason::Quit);
	Connection.Reset();
	if (GameInstance)
	{
		GameInstance->KalvShutdown();
		GameInstance->RemoveFromRoot();
		GameInstance->MarkAsGarbage();
		GameInstance = nullptr;
	}
	if (Backend)
	{
		Backend->Shutdown();
		Backend.Reset();
	}
	// Puts a plain window in place of the backend's, which has been shut down.
	FPlatformServices::Get().SetWindow(MakeShared<FGenericWindow>().ToSharedPtr());
	FSlateNotificationManager::Get().Reset();
	FScreenshotRequest::Reset();
	CancelPendingTravel();
	QueuedEvents.Empty();
	if (Engine)
	{
		Engine->RemoveFromRoot();
		Engine->MarkAsGarbage();
		Engine = nullptr;
	}
	GEngine = nullptr;
	bInitialized = false;
	CollectGarbage();
}

// Joining a room's server.

void FEngineLoop::StartConnection(const FString& Address, const FString& Options)
{
	Connection = MakeShared<FPendingConnection>().ToSharedPtr();
	FPendingConnection& C = *Connection;
	FString Host;
	int32 Port = 0;
	FString Ignored;
	KalvLevels::ParseNetworkAddress(Address, Host, Port, Ignored);
	C.Address = Address;
	C.Options = Options;
	C.Host = Host.ToUtf8();
	C.Port = Port;
	C.NetDriver = NewObject<UNetDriver>(Engine.Get());
	C.NetDriver->RemoteAddress = Address;
	UE_LOG(LogEngineLoop, Display, TEXT("Connecting to %s"), *Address);
	// Numeric addresses resolve at once; a host name is looked up off the game thread.
	std::shared_ptr<FAddressList> Numeric = Resolve(C.Host, Port, true);
	// With a numeric address the first connect can start in this same frame, as Tick calls
	// ProcessConnection next.
	if (Numeric->Error == 0)
	{
		C.Addresses = Numeric;
		C.Next = Numeric->Head;
	}
	else
	{
		auto State = std::make_shared<FResolveState>();
		C.Resolving = State;
		// The thread captures its own copies and a share of State, nothing of the connection or
		// the loop, because both may be finished with the join before the lookup returns.
		std::thread(
		    [State, Host = C.Host, Port]
		    {
			    State->Result = Resolve(Host, Port, false);
			    State->bDone.store(true, std::memory_order_release);
		    })
		    .detach();
	}
}

// Moves the join along without blocking and returns while there is nothing to decide yet; the next
// Tick asks again. It ends in Fail or in a pending travel.
void FEngineLoop::ProcessConnection()
{
	if (!Connection)
	{
		return;
	}
	FPendingConnection& C = *Connection;
	auto Fail = [this](const FString& Reason)
	{
		// Held here because C and a Reason taken from C.LastError live inside the connection.
		// After Fail returns C is gone, so every call is followed by a return. Connection is
		// cleared before the events go out, so listeners no longer see a join in progress.
		TSharedPtr<FPendingConnection> Failed = Connection;
		Connection.Reset();
		const FString Error = FString::Printf(TEXT("Could not connect to %s: %s"), *Failed->Address, *Reason);
		UWorld* World = GetWorld();
		Engine->HandleNetworkFailure(World, Failed->NetDriver.Get(), ENetworkFailure::PendingConnectionFailure, Error);
		Engine->HandleTravelFailure(World, ETravelFailure::PendingNetGameCreateFailure, Error);
	};
	if (std::chrono::duration<double>(FClock::now() - C.Started).count() > ConnectTimeoutSeconds)
	{
		Fail(TEXT("no answer in time"));
		return;
	}
	if (!C.Addresses)
	{
		if (!C.Resolving || !C.Resolving->bDone.load(std::memory_order_acquire))
		{
			return;
		}
		C.Addresses = C.Resolving->Result;
		if (C.Addresses->Error != 0 || !C.Addresses->Head)
		{
			Fail(FString::Printf(TEXT("the host name does not resolve (%s)"), *FString(std::string(gai_strerror(C.Addresses->Error)))));
			return;
		}
		C.Next = C.Addresses->Head;
	}
	// Each pass either opens a socket for the next address or checks the connect in flight. A
	// failed address stores its error and the loop moves on, so the final message tells of the
	// last failure.
	for (;;)
	{
		if (C.Socket < 0)
		{
			if (!C.Next)
			{
				Fail(C.LastError.IsEmpty() ? FString(TEXT("no address to try")) : C.LastError);
				return;
			}
			addrinfo* A = C.Next;
			C.Next = A->ai_next;
			C.Socket = ::socket(A->ai_family, A->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, A->ai_protocol);
			if (C.Socket < 0)
			{
				C.LastError = FString(std::string(std::strerror(errno)));
				continue;
			}
			if (::connect(C.Socket, A->ai_addr, A->ai_addrlen) == 0)
			{
				break;
			}
			// EINPROGRESS is the normal answer of a non-blocking connect; anything else rules this
			// address out.
			if (errno != EINPROGRESS)
			{
				C.LastError = FString(std::string(std::strerror(errno)));
				C.CloseSocket();
				continue;
			}
		}
		pollfd P{C.Socket, POLLOUT, 0};
		const int Ready = ::poll(&P, 1, 0);
		if (Ready == 0)
		{
			return;
		}
		// A socket turns writable when its connect fails as well as when it succeeds; SO_ERROR
		// tells which, with zero for success.
		int SocketError = 0;
		socklen_t Len = sizeof(SocketError);
		if (Ready < 0 || ::getsockopt(C.Socket, SOL_SOCKET, SO_ERROR, &SocketError, &Len) != 0 || SocketError != 0)
		{
			C.LastError = FString(std::string(std::strerror(SocketError != 0 ? SocketError : errno)));
			C.CloseSocket();
			continue;
		}
		break;
	}

	// Connected. Rooms are not played further: a level the options name opens, otherwise the client's own
	// level opens again, as the room's level, with the options.
	const FString Address = C.Address;
	// Address and options are copied out first, because the reset destroys the object C refers to.
	const FString Options = C.Options;
	Connection.Reset();
	UE_LOG(LogEngineLoop, Display, TEXT("Connected to %s"), *Address);
	// ParseOption gets the leading question mark put back: Map=Arena is passed as ?Map=Arena and
	// yields Arena.
	FString MapName = AGameModeBase::ParseOption(TEXT("?") + Options, TEXT("Map"));
	FLevelEntry Entry;
	FString Ignored;
	// Options may also be just a level's name, without a key. They count as one only if such a
	// level exists.
	if (MapName.IsEmpty() && !Options.IsEmpty() && KalvLevels::ResolveLevel(Options, Entry, Ignored))
	{
		MapName = Entry.PackageName;
	}
	if (!MapName.IsEmpty())
	{
		// Only the level name travels on here; the options are not passed along.
		SetPendingTravel(MapName, TRAVEL_Absolute);
	}
	else if (UWorld* World = GetWorld(); World && !World->GetMapPackageName().IsEmpty())
	{
		// A current level /Game/Lobby with the options Team=2 reopens as /Game/Lobby?Team=2. In
		// the empty starting world there is no level to reopen, and the join ends without a
		// travel.
		SetPendingTravel(
		    Options.IsEmpty() ? World->GetMapPackageName() : World->GetMapPackageName() + TEXT("?") + Options, TRAVEL_Absolute);
	}
}
