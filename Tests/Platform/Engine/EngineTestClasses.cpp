/*
 * Defines the actors, component, HUD, sink and game instance that the engine tests put to work,
 * and the fixture that starts and stops the loop around a test. The class blocks expose members by
 * name, which lets a level file set values such as Interval. A ticker applies those intervals when
 * play begins, then counts its ticks until EndPlay adds to a shared total.
 */
#include "EngineTestClasses.h"

int32 AKalvTestTicker::EndPlays = 0;
int32 UKalvTestGameInstance::Shutdowns = 0;

IMPLEMENT_KALV_CLASS(UKalvTestTickComponent) {}

UKalvTestTickComponent::UKalvTestTickComponent() { PrimaryComponentTick.bCanEverTick = true; }

IMPLEMENT_KALV_CLASS(AKalvTestTicker)
{
	KPROP(Interval);
	KPROP(ComponentInterval);
	KPROP(Etiqueta);
	KPROP(Ticks);
	KPROP(Root);
	KPROP(Counter);
	KFUNC(OnBegin);
	KFUNC(OnEnd);
}

AKalvTestTicker::AKalvTestTicker()
{
	PrimaryActorTick.bCanEverTick = true;
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root.Get();
	Counter = CreateDefaultSubobject<UKalvTestTickComponent>(TEXT("Counter"));
}

void AKalvTestTicker::BeginPlay()
{
	Super::BeginPlay();
	++BeginPlays;
	// The constructor runs before the level's values reach the actor, so the intervals are applied
	// here.
	SetActorTickInterval(Interval);
	Counter->SetComponentTickInterval(ComponentInterval);
	OnActorBeginOverlap.AddDynamic(this, &AKalvTestTicker::OnBegin);
	OnActorEndOverlap.AddDynamic(this, &AKalvTestTicker::OnEnd);
}

void AKalvTestTicker::Tick(float DeltaSeconds)
{
	++Ticks;
	LastDelta = DeltaSeconds;
}

void AKalvTestTicker::EndPlay(const EEndPlayReason::Type Reason)
{
	++EndPlays;
	Super::EndPlay(Reason);
}

IMPLEMENT_KALV_CLASS(AKalvTestMonitor) {}

IMPLEMENT_KALV_CLASS(AKalvTestHUD) {}

AKalvTestHUD::AKalvTestHUD() { PrimaryActorTick.TickInterval = 0.5f; }

IMPLEMENT_KALV_CLASS(UKalvTestSink)
{
	KFUNC(OnMove);
	KFUNC(OnStarted);
}

IMPLEMENT_KALV_CLASS(UKalvTestGameInstance) {}

void FEngineWorldTest::SetUp()
{
	// The recording services go in before Init, so the loop starts on them; TearDown exits the
	// loop before putting the defaults back.
	FPlatformServices::Get().SetForTests(Services.AsSet());
	FEngineLoopSettings Settings;
	Settings.GameInstanceClass = UKalvTestGameInstance::StaticClass();
	Settings.DefaultMap = TEXT("/Game/Test/TestLevel");
	FString Error;
	ASSERT_TRUE(FEngineLoop::Get().Init(Settings, Error)) << Error.ToUtf8();
	ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Test/TestLevel"), FString(), Error)) << Error.ToUtf8();
}

void FEngineWorldTest::TearDown()
{
	FEngineLoop::Get().Exit();
	FPlatformServices::Get().ResetToDefaults();
}
