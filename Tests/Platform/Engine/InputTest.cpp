/*
 * Drives keys and touches through the running loop and compares what a recording sink receives.
 * Input is injected first and takes effect in the next loop tick, so the checks follow a tick. The
 * first test maps keys to actions and follows a jump from press to release, then reads movement
 * vectors; the second follows a finger to both a touch binding and the actor it lands on.
 */
#include "EngineTestClasses.h"

#include "Engine/GameFramework/Character.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/Loop/InputInjection.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedInputSubsystems.h"

namespace
{
	struct FActions
	{
		UInputAction* Jump = nullptr;
		UInputAction* Move = nullptr;
		UInputMappingContext* Context = nullptr;
	};

	// Jump on the space bar; move on W (forward, Y) and D (right, X), as the game's characters map them.
	FActions MakeActions(UObject* Outer)
	{
		FActions A;
		A.Jump = NewObject<UInputAction>(Outer, FName(TEXT("IA_Jump")));
		A.Move = NewObject<UInputAction>(Outer, FName(TEXT("IA_Move")));
		A.Move->ValueType = EInputActionValueType::Axis2D;
		A.Context = NewObject<UInputMappingContext>(Outer, FName(TEXT("IMC_Default")));
		A.Context->MapKey(A.Jump, EKeys::SpaceBar);
		FEnhancedActionKeyMapping& Forward = A.Context->MapKey(A.Move, EKeys::W);
		// A key gives its value on X, and the swizzle swaps X and Y: W turns (1, 0, 0) into (0, 1,
		// 0). D needs no modifier, as X is already its axis.
		Forward.Modifiers.Add(NewObject<UInputModifierSwizzleAxis>(A.Context));
		A.Context->MapKey(A.Move, EKeys::D);
		FEnhancedActionKeyMapping& Back = A.Context->MapKey(A.Move, EKeys::S);
		Back.Modifiers.Add(NewObject<UInputModifierSwizzleAxis>(A.Context));
		// Modifiers run in the order they are added: S goes from (1, 0, 0) to (0, 1, 0) and then
		// to (0, -1, 0).
		Back.Modifiers.Add(NewObject<UInputModifierNegate>(A.Context));
		return A;
	}
}

TEST_F(FEngineWorldTest, InputActionsFireTheirBoundHandlers)
{
	APlayerController* Controller = World()->GetFirstPlayerController();
	ACharacter* Character = Cast<ACharacter>(Controller->GetPawn());
	ASSERT_TRUE(Character);
	UEnhancedInputComponent* Input = Cast<UEnhancedInputComponent>(Character->InputComponent.Get());
	ASSERT_TRUE(Input);
	// Held here: nothing else keeps the sink alive across frames.
	TObjectPtr<UKalvTestSink> Sink = NewObject<UKalvTestSink>(Character);
	const FActions A = MakeActions(Sink.Get());
	auto* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Controller->GetLocalPlayer());
	ASSERT_TRUE(Subsystem);
	Subsystem->AddMappingContext(A.Context, 0);
	// One handler per trigger event, so the order of the texts in Events shows the order in which
	// the phases fired.
	Input->BindAction(A.Jump, ETriggerEvent::Started, Sink.Get(), &UKalvTestSink::OnStarted);
	Input->BindAction(A.Jump, ETriggerEvent::Triggered, Sink.Get(), &UKalvTestSink::OnTriggered);
	Input->BindAction(A.Jump, ETriggerEvent::Completed, Sink.Get(), &UKalvTestSink::OnCompleted);
	Input->BindAction(A.Move, ETriggerEvent::Triggered, Sink.Get(), &UKalvTestSink::OnMove);

	FInputInjection::KeyDown(EKeys::SpaceBar);
	FEngineLoop::Get().Tick(0.1f);
	EXPECT_EQ(Sink->Events, (TArray<FString>{TEXT("started"), TEXT("triggered")}));
	FEngineLoop::Get().Tick(0.1f);
	// Holding the key adds one more "triggered" and no second "started".
	EXPECT_EQ(Sink->Events.Num(), 3);
	FInputInjection::KeyUp(EKeys::SpaceBar);
	FEngineLoop::Get().Tick(0.1f);
	// The frame of the release brings "completed" without another "triggered"; the idle frame
	// after it adds nothing.
	EXPECT_EQ(Sink->Events, (TArray<FString>{TEXT("started"), TEXT("triggered"), TEXT("triggered"), TEXT("completed")}));
	FEngineLoop::Get().Tick(0.1f);
	EXPECT_EQ(Sink->Events.Num(), 4);

	// A press within one frame still starts, fires and completes.
	Sink->Events.Empty();
	FInputInjection::KeyPress(EKeys::SpaceBar);
	// Two frames leave room for the press and its release to be handled one after the other.
	FEngineLoop::Get().AdvanceFrames(2, 0.1f);
	EXPECT_EQ(Sink->Events, (TArray<FString>{TEXT("started"), TEXT("triggered"), TEXT("completed")}));

	struct FCase
	{
		TArray<FKey> Keys;
		FVector Expected;
	};
	const FCase Cases[] = {
	    {{EKeys::W}, FVector(0.0, 1.0, 0.0)},
	    {{EKeys::D}, FVector(1.0, 0.0, 0.0)},
	    {{EKeys::W, EKeys::D}, FVector(1.0, 1.0, 0.0)},
	    {{EKeys::S}, FVector(0.0, -1.0, 0.0)},
	};
	for (const FCase& C : Cases)
	{
		Sink->Values.Empty();
		for (const FKey& K : C.Keys)
		{
			FInputInjection::KeyDown(K);
		}
		FEngineLoop::Get().Tick(0.1f);
		// W and D together must arrive as one call with the sum (1, 1, 0), not as two calls and
		// not scaled to unit length.
		ASSERT_EQ(Sink->Values.Num(), 1) << C.Keys[0].ToString().ToUtf8();
		EXPECT_EQ(Sink->Values[0], C.Expected) << C.Keys[0].ToString().ToUtf8();
		for (const FKey& K : C.Keys)
		{
			FInputInjection::KeyUp(K);
		}
		// The release needs a frame of its own, or a key from this case would still count in the
		// next one.
		FEngineLoop::Get().Tick(0.1f);
	}

	// Without the mapping context the keys mean nothing.
	Subsystem->RemoveMappingContext(A.Context);
	// The handlers are still bound at this point, so an empty list shows that the mapping was what
	// led the key to them.
	Sink->Events.Empty();
	FInputInjection::KeyDown(EKeys::SpaceBar);
	FEngineLoop::Get().Tick(0.1f);
	EXPECT_TRUE(Sink->Events.IsEmpty());
}

TEST_F(FEngineWorldTest, TouchesReachTouchBindingsAndTheActorUnderTheFinger)
{
	APlayerController* Controller = World()->GetFirstPlayerController();
	ACharacter* Character = Cast<ACharacter>(Controller->GetPawn());
	// Held here: nothing else keeps the sink alive across frames.
	TObjectPtr<UKalvTestSink> Sink = NewObject<UKalvTestSink>(Character);
	Character->InputComponent->BindTouch(IE_Pressed, Sink.Get(), &UKalvTestSink::OnTouchPressed);
	AActor* Screen = Find<AActor>(TEXT("Pantalla"));
	Screen->OnInputTouchBegin.AddDynamic(Sink.Get(), &UKalvTestSink::OnTouchBegin);
	// The view goes through the level's camera so that the middle of the viewport, where the
	// finger lands, shows Pantalla.
	Controller->SetViewTarget(Find<AActor>(TEXT("CamaraSeguridad")));

	FInputInjection::TouchBegin(1, 640.f, 360.f);
	FEngineLoop::Get().Tick(0.1f);
	// The actor under the finger hears of the touch before the input component's binding does.
	EXPECT_EQ(Sink->Events, (TArray<FString>{TEXT("touch 1 Pantalla"), TEXT("finger 1")}));
	EXPECT_EQ(Sink->Values[0], FVector(640.0, 360.0, 0.0));
	float X = 0.f;
	float Y = 0.f;
	bool bPressed = false;
	// Finger indices count from zero, so the finger injected as 1 is Touch2.
	Controller->GetInputTouchState(ETouchIndex::Touch2, X, Y, bPressed);
	EXPECT_TRUE(bPressed);
	EXPECT_FLOAT_EQ(X, 640.f);
	FInputInjection::TouchEnd(1, 600.f, 300.f);
	FEngineLoop::Get().Tick(0.1f);
	Controller->GetInputTouchState(ETouchIndex::Touch2, X, Y, bPressed);
	EXPECT_FALSE(bPressed);
	// The sink is bound to the start of a touch alone, so lifting the finger adds no event.
	EXPECT_EQ(Sink->Events.Num(), 2);
}
