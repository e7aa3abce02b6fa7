/*
 * Drives the engine loop by hand with fixed frame lengths and checks what the world does in that
 * time: ticking, level travel, actor iteration, timers, quitting, life spans and sounds. The
 * fixture supplies the world, the game instance and lookup of actors by name. Time moves only when
 * a test calls AdvanceSeconds or Tick, so the expected counts follow from the frame length. Some
 * counters on the test classes are static and outlive a test, which is why they are compared as
 * differences.
 */
#include "EngineTestClasses.h"

#include "Engine/Components/AudioComponent.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/KismetSystemLibrary.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/Loop/Engine.h"

// Frames of a tenth of a second: 4 s is 40 frames; every tick function ticks on its first frame.
TEST_F(FEngineWorldTest, TicksKeepTheirIntervalsUnderFixedSteps)
{
	EXPECT_EQ(FEngineLoop::Get().AdvanceSeconds(4.0, 0.1f), 40);
	EXPECT_NEAR(World()->GetTimeSeconds(), 4.0, 1e-4);
	EXPECT_NEAR(World()->GetDeltaSeconds(), 0.1f, 1e-6);

	AKalvTestTicker* Fast = Find<AKalvTestTicker>(TEXT("RelojRapido"));
	AKalvTestTicker* Slow = Find<AKalvTestTicker>(TEXT("RelojLento"));
	ASSERT_TRUE(Fast && Slow);
	EXPECT_EQ(Fast->Ticks, 40);
	EXPECT_NEAR(Fast->LastDelta, 0.1f, 1e-5);
	// The level gave the slow one a 1 s interval and its component 0.25 s.
	EXPECT_EQ(Slow->Ticks, 4);
	// The delta is the time since this actor's last tick, not the frame length. Its ticks fall at
	// 0.1, 1.1, 2.1 and 3.1 s.
	EXPECT_NEAR(Slow->LastDelta, 1.0f, 1e-4);
	// The component keeps its own interval: a tick at 0.1 s and then one per 0.25 s gives 16
	// within 4 s, although 0.25 is no multiple of the frame.
	EXPECT_EQ(Slow->Counter->Ticks, 16);

	AKalvTestHUD* HUD = Cast<AKalvTestHUD>(World()->GetFirstPlayerController()->GetHUD());
	ASSERT_TRUE(HUD);
	// With an interval of 0.5 s the ticks start at 0.1 s and the eighth falls at 3.6 s.
	EXPECT_EQ(HUD->Ticks, 8);
	// Starts at 1, because the first tick has no full interval behind it.
	for (int32 I = 1; I < HUD->Deltas.Num(); ++I)
	{
		EXPECT_NEAR(HUD->Deltas[I], 0.5f, 1e-4) << "tick " << I;
	}
}

TEST_F(FEngineWorldTest, LevelChangeKeepsTheGameInstanceAndInvalidatesTheOldLevel)
{
	UKalvTestGameInstance* GameInstance = Instance();
	UWorld* OldWorld = World();
	// Weak pointers let the test ask about the old level's objects after the travel without
	// keeping them alive.
	TWeakObjectPtr<AKalvTestTicker> OldTicker = Find<AKalvTestTicker>(TEXT("RelojRapido"));
	TWeakObjectPtr<USceneComponent> OldComponent = OldTicker->GetRootComponent();
	TWeakObjectPtr<APlayerController> OldController = OldWorld->GetFirstPlayerController();
	TWeakObjectPtr<APawn> OldPawn = OldController->GetPawn();
	ASSERT_TRUE(OldPawn.IsValid());
	EXPECT_EQ(OldController->GetLocalPlayer(), GameInstance->GetFirstGamePlayer());
	FEngineLoop::Get().AdvanceSeconds(1.0, 0.1f);
	// EndPlays is static and may already hold counts from earlier tests, so only the difference is
	// used.
	const int32 EndPlaysBefore = AKalvTestTicker::EndPlays;

	// The level name is given in lower case on purpose; it must still resolve to TestLevel.
	UGameplayStatics::OpenLevel(OldTicker.Get(), FName(TEXT("testlevel")), true, TEXT("Sala=1"));
	// Nothing changes until the next frame starts.
	EXPECT_TRUE(OldTicker.IsValid());
	EXPECT_EQ(World(), OldWorld);

	// This one call does the travel and then runs the new world's first frame, so its clock reads
	// 0.1 s below.
	FEngineLoop::Get().Tick(0.1f);
	EXPECT_FALSE(OldTicker.IsValid());
	EXPECT_FALSE(OldComponent.IsValid());
	EXPECT_FALSE(OldController.IsValid());
	EXPECT_FALSE(OldPawn.IsValid());
	// Four actors end play: the two clocks and the two monitors, which derive from the ticker
	// class.
	EXPECT_EQ(AKalvTestTicker::EndPlays - EndPlaysBefore, 4);
	ASSERT_NE(World(), OldWorld);
	EXPECT_EQ(Instance(), GameInstance);
	EXPECT_EQ(GameInstance->Inits, 1);
	EXPECT_EQ(World()->GetGameInstance(), GameInstance);
	EXPECT_EQ(World()->GetTravelOptions(), TEXT("Sala=1"));
	EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(World()), TEXT("TestLevel"));
	EXPECT_NEAR(World()->GetTimeSeconds(), 0.1, 1e-5);

	AKalvTestTicker* NewTicker = Find<AKalvTestTicker>(TEXT("RelojRapido"));
	ASSERT_TRUE(NewTicker);
	EXPECT_EQ(NewTicker->BeginPlays, 1);
	APlayerController* Controller = UGameplayStatics::GetPlayerController(World(), 0);
	ASSERT_TRUE(Controller);
	EXPECT_TRUE(Controller->GetHUD<AKalvTestHUD>());
	EXPECT_TRUE(UGameplayStatics::GetPlayerCharacter(World(), 0));
	EXPECT_EQ(Controller->GetLocalPlayer(), GameInstance->GetFirstGamePlayer());

	// Collecting garbage reclaims the old level's objects, not the instance.
	CollectGarbage();
	EXPECT_TRUE(IsValid(GameInstance));
	const int32 ShutdownsBefore = UKalvTestGameInstance::Shutdowns;
	// Exit shuts the instance down and clears GEngine, so it comes after the last check that needs
	// a world.
	FEngineLoop::Get().Exit();
	EXPECT_EQ(UKalvTestGameInstance::Shutdowns, ShutdownsBefore + 1);
	EXPECT_EQ(GEngine, nullptr);
}

TEST_F(FEngineWorldTest, IteratesByClassAndFindsByFirstTagIgnoringCase)
{
	TArray<FString> Names;
	// Iterating by a base class also yields its subclasses, here the two monitors.
	for (TActorIterator<AKalvTestTicker> It(World()); It; ++It)
	{
		Names.Add(It->GetName());
	}
	EXPECT_EQ(Names, (TArray<FString>{TEXT("RelojRapido"), TEXT("RelojLento"), TEXT("Monitor1"), TEXT("Monitor2")}));
	int32 Monitors = 0;
	for (AKalvTestMonitor* M : TActorRange<AKalvTestMonitor>(World()))
	{
		EXPECT_TRUE(M->IsA<AKalvTestTicker>());
		++Monitors;
	}
	EXPECT_EQ(Monitors, 2);

	// The game's finders: the first actor of a class whose first tag equals a name, not minding case.
	auto FirstTagged = [this](const FString& Name) -> AActor*
	{
		for (TActorIterator<AKalvTestTicker> It(World()); It; ++It)
		{
			// The empty check must come first, since an actor may have no tags and Tags[0] would
			// then be out of range.
			if (!It->Tags.IsEmpty() && It->Tags[0].ToString() == Name)
			{
				return *It;
			}
		}
		return nullptr;
	};
	EXPECT_EQ(FirstTagged(TEXT("A_MONITOR3D2")), Find<AActor>(TEXT("Monitor2")));
	// Monitor2 does carry this tag, but not as its first, so this finder misses it while
	// GetAllActorsWithTag below finds it.
	EXPECT_EQ(FirstTagged(TEXT("Extra")), nullptr);
	// The whole tag must match; a shared beginning is not enough.
	EXPECT_EQ(FirstTagged(TEXT("A_Monitor3D")), nullptr);

	TArray<AActor*> Tagged;
	UGameplayStatics::GetAllActorsWithTag(World(), FName(TEXT("extra")), Tagged);
	ASSERT_EQ(Tagged.Num(), 1);
	EXPECT_EQ(Tagged[0]->GetName(), TEXT("Monitor2"));
	// The array is reused and must be refilled, not appended to: it held one actor and now holds
	// exactly two.
	UGameplayStatics::GetAllActorsOfClass(World(), AKalvTestMonitor::StaticClass(), Tagged);
	EXPECT_EQ(Tagged.Num(), 2);

	// Destroying during a walk: the walk skips what is gone, the world forgets it at once.
	TWeakObjectPtr<AActor> Monitor1 = Find<AActor>(TEXT("Monitor1"));
	int32 Visited = 0;
	for (TActorIterator<AKalvTestTicker> It(World()); It; ++It)
	{
		++Visited;
		// RelojLento comes second in the walk, so Monitor1 is destroyed before the iterator
		// reaches it. The visit count is then 3: the two clocks and Monitor2.
		if (It->GetName() == TEXT("RelojLento"))
		{
			EXPECT_TRUE(Monitor1->Destroy());
		}
	}
	EXPECT_EQ(Visited, 3);
	EXPECT_FALSE(Monitor1.IsValid());
	EXPECT_EQ(FirstTagged(TEXT("A_Monitor3D1")), nullptr);
	UGameplayStatics::GetAllActorsOfClass(World(), AKalvTestMonitor::StaticClass(), Tagged);
	EXPECT_EQ(Tagged.Num(), 1);
}

TEST_F(FEngineWorldTest, TimersFireAtTheirRatesAndStopWithTheirObjects)
{
	AKalvTestTicker* Ticker = Find<AKalvTestTicker>(TEXT("RelojRapido"));
	AKalvTestTicker* Doomed = Find<AKalvTestTicker>(TEXT("RelojLento"));
	FTimerManager& Timers = World()->GetTimerManager();
	// The world hands out the game instance's timer manager, not one of its own.
	EXPECT_EQ(&Timers, &Instance()->GetTimerManager());

	FTimerHandle Looping;
	Timers.SetTimer(Looping, Ticker, &AKalvTestTicker::Ping, 1.0f, true);
	FTimerHandle DoomedTimer;
	Timers.SetTimer(DoomedTimer, Doomed, &AKalvTestTicker::Ping, 0.5f, true);
	int32 Once = 0;
	FTimerHandle OneShot;
	Timers.SetTimer(
	    OneShot, [&Once] { ++Once; }, 2.5f, false);
	FTimerHandle Refused;
	Timers.SetTimer(
	    Refused, [&Once] { Once += 100; }, 0.f, false);
	EXPECT_FALSE(Refused.IsValid());

	FEngineLoop::Get().AdvanceSeconds(2.4, 0.1f);
	// In 2.4 s the 1 s timer fires twice and the 0.5 s timer four times, while the 2.5 s one-shot
	// still has 0.1 s to go.
	EXPECT_EQ(Ticker->Pings, 2);
	EXPECT_EQ(Once, 0);
	EXPECT_NEAR(Timers.GetTimerRemaining(OneShot), 0.1f, 1e-4);
	const int32 DoomedPings = Doomed->Pings;
	EXPECT_EQ(DoomedPings, 4);
	Doomed->Destroy();
	// Destroying the actor removes its timer at once, without waiting for the next frame.
	EXPECT_FALSE(Timers.TimerExists(DoomedTimer));

	// The clock goes from 2.4 to 4.0 s: the looping timer fires at 3 and 4 s, and the one-shot at
	// 2.5 s, after which it no longer exists.
	FEngineLoop::Get().AdvanceSeconds(1.6, 0.1f);
	EXPECT_EQ(Ticker->Pings, 4);
	EXPECT_EQ(Once, 1);
	EXPECT_FALSE(Timers.TimerExists(OneShot));

	// One long frame covers three periods: the looping timer fires three times.
	FEngineLoop::Get().Tick(3.0f);
	EXPECT_EQ(Ticker->Pings, 7);
	// Clearing also resets the handle passed in.
	Timers.ClearTimer(Looping);
	EXPECT_FALSE(Looping.IsValid());
	FEngineLoop::Get().AdvanceSeconds(2.0, 0.1f);
	EXPECT_EQ(Ticker->Pings, 7);
}

TEST_F(FEngineWorldTest, QuitStopsTheLoopAtTheEndOfTheFrame)
{
	FTimerHandle Handle;
	World()->GetTimerManager().SetTimer(
	    Handle, [this] { UKismetSystemLibrary::QuitGame(World(), nullptr, EQuitPreference::Quit, false); }, 1.0f, false);
	// The timer asks to quit in the tenth frame, at 1.0 s. That frame is finished and counted, and
	// the other 40 of the requested 5 s do not run.
	EXPECT_EQ(FEngineLoop::Get().AdvanceSeconds(5.0, 0.1f), 10);
	EXPECT_TRUE(FEngineLoop::Get().IsExitRequested());
}

TEST_F(FEngineWorldTest, LifeSpansAndSoundsRunOnTheWorldClock)
{
	FActorSpawnParameters Params;
	Params.Name = FName(TEXT("Fugaz"));
	AKalvTestTicker* Brief = World()->SpawnActor<AKalvTestTicker>(FVector(0.0, 0.0, 0.0), FRotator(), Params);
	// Play has already begun in this world, so the actor must have begun play by the time
	// SpawnActor returns.
	ASSERT_TRUE(Brief && Brief->HasActorBegunPlay());
	Brief->SetLifeSpan(1.5f);
	TWeakObjectPtr<AKalvTestTicker> Weak = Brief;

	USoundBase* Notice = LoadObject<USoundBase>(nullptr, TEXT("/Game/Test/Sounds/Aviso.Aviso"));
	USoundBase* Ambience = LoadObject<USoundBase>(nullptr, TEXT("/Game/Test/Sounds/Ambiente.Ambiente"));
	ASSERT_TRUE(Notice && Ambience);
	EXPECT_TRUE(Ambience->IsA<USoundCue>());
	// Only a weak pointer is kept, so the component must stay alive without help from the test
	// while it plays.
	TWeakObjectPtr<UAudioComponent> Once = UGameplayStatics::SpawnSound2D(World(), Notice);
	// Held here, as the HUD holds its ambient sound.
	TObjectPtr<UAudioComponent> Loop = UGameplayStatics::SpawnSound2D(World(), Ambience, 1.f, 1.f, 0.f, nullptr, false, false);
	ASSERT_TRUE(Once.IsValid() && Loop);
	EXPECT_TRUE(Once->IsPlaying());
	Loop->SetVolumeMultiplier(0.5f);

	// At 1.4 s both the 1.5 s life span and the notice are still running; the next step ends at
	// 2.1 s, past the end of both.
	FEngineLoop::Get().AdvanceSeconds(1.4, 0.1f);
	EXPECT_TRUE(Weak.IsValid());
	EXPECT_TRUE(Once.IsValid() && Once->IsPlaying());
	FEngineLoop::Get().AdvanceSeconds(0.7, 0.1f);
	EXPECT_FALSE(Weak.IsValid());
	// A sound that finishes and destroys itself is gone; the looping one plays on until stopped.
	EXPECT_FALSE(Once.IsValid());
	EXPECT_TRUE(Loop->IsPlaying());
	EXPECT_FLOAT_EQ(Loop->VolumeMultiplier, 0.5f);
	Loop->Stop();
	EXPECT_FALSE(Loop->IsPlaying());
	Loop->Play();
	EXPECT_TRUE(Loop->IsPlaying());
	// One play comes from spawning and one from the restart after Stop.
	EXPECT_EQ(Loop->GetPlayCount(), 2);
}
