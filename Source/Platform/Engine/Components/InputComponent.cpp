/*
 * Collects input for a frame and hands it to bound handlers. UPlayerInput gathers key, touch and
 * axis events, and ProcessInputStack offers them to the input components from the top of the stack
 * down, then clears them. Held keys and touch positions outlive the frame, since later presses and
 * releases are judged against them. The injection functions at the end build platform events and
 * queue them in the engine loop, so they take effect when the loop handles its queue and not
 * during the call.
 */
#include "Engine/Components/InputComponent.h"

#include "Engine/GameFramework/PlayerController.h"
#include "Engine/Loop/EngineLoop.h"
#include "Engine/Loop/InputInjection.h"

IMPLEMENT_KALV_CLASS(UInputComponent)
{
	KPROP(Priority);
	KPROP(bBlockInput);
}

IMPLEMENT_KALV_CLASS(UPlayerInput) {}

UClass*& FInputClassSettings::DefaultInputComponentClass()
{
	// Returned by reference, so assigning to the result replaces the default class for later
	// callers.
	static UClass* Class = UInputComponent::StaticClass();
	return Class;
}

UClass*& FInputClassSettings::DefaultPlayerInputClass()
{
	static UClass* Class = UPlayerInput::StaticClass();
	return Class;
}

void UInputComponent::ClearBindingValues()
{
	for (FInputAxisKeyBinding& B : AxisKeyBindings)
	{
		B.AxisValue = 0.f;
	}
}

void UInputComponent::ProcessInput(UPlayerInput& PlayerInput, float DeltaTime)
{
	// Copies: a handler may bind or unbind while the frame's input runs.
	const TArray<FInputKeyBinding> Keys = KeyBindings;
	for (const UPlayerInput::FKeyEvent& E : PlayerInput.GetFrameKeyEvents())
	{
		for (const FInputKeyBinding& B : Keys)
		{
			// An AnyKey binding matches each key, and its handler still receives the key that was
			// really used.
			if ((B.Key == E.Key || B.Key == EKeys::AnyKey) && B.KeyEvent == E.Event)
			{
				B.KeyDelegate.ExecuteIfBound(E.Key);
			}
		}
	}
	const TArray<FInputTouchBinding> Touches = TouchBindings;
	for (const UPlayerInput::FTouchEvent& E : PlayerInput.GetFrameTouchEvents())
	{
		// A touch that neither begins nor ends, such as a move, reaches bindings made for
		// IE_Repeat.
		const EInputEvent Event = E.Type == ETouchType::Began ? IE_Pressed : (E.Type == ETouchType::Ended ? IE_Released : IE_Repeat);
		for (const FInputTouchBinding& B : Touches)
		{
			if (B.KeyEvent == Event)
			{
				B.TouchDelegate.ExecuteIfBound(E.Index, E.Location);
			}
		}
	}
	// All values are stored before the first handler runs, so a handler that reads another axis
	// binding gets this frame's value.
	for (FInputAxisKeyBinding& B : AxisKeyBindings)
	{
		B.AxisValue = PlayerInput.GetKeyValueFloat(B.AxisKey);
	}
	const TArray<FInputAxisKeyBinding> Axes = AxisKeyBindings;
	for (const FInputAxisKeyBinding& B : Axes)
	{
		// Axis handlers run every frame, also at value 0, which is how they learn that an axis has
		// come to rest.
		B.AxisDelegate.ExecuteIfBound(B.AxisValue);
	}
}

void UPlayerInput::InputKey(const FKey& Key, EInputEvent Event, float AmountDepressed)
{
	if (Event == IE_Pressed)
	{
		// A press of a key already held becomes a repeat, so WasJustPressed is true only for the
		// press that began the hold.
		if (PressedKeys.Contains(Key))
		{
			FrameKeyEvents.Add({Key, IE_Repeat});
			return;
		}
		PressedKeys.Add(Key);
	}
	else if (Event == IE_Released)
	{
		// A release without a recorded press is dropped, so handlers don't get a release for a key
		// that was not down.
		if (!PressedKeys.Contains(Key))
		{
			return;
		}
		PressedKeys.Remove(Key);
	}
	FrameKeyEvents.Add({Key, Event});
}

void UPlayerInput::InputAxis(const FKey& Key, float Delta)
{
	FVector& V = FrameAxisValues.FindOrAdd(Key);
	// Deltas within a frame add up: 3 followed by -1 reads as 2.
	V.X += Delta;
}

void UPlayerInput::InputAxis2D(const FKey& Key, const FVector2D& Delta)
{
	FVector& V = FrameAxisValues.FindOrAdd(Key);
	V.X += Delta.X;
	V.Y += Delta.Y;
}

void UPlayerInput::InputTouch(ETouchIndex::Type Index, ETouchType::Type Type, const FVector2D& Location)
{
	// The index addresses the Touches array below, so it must be checked first.
	if (Index >= ETouchIndex::MAX_TOUCHES)
	{
		return;
	}
	// Z tells whether the touch is down: 1 while it lasts, 0 once it has ended. The event below
	// carries 0 there in either case.
	Touches[Index] = FVector(Location.X, Location.Y, Type == ETouchType::Ended ? 0.0 : 1.0);
	FrameTouchEvents.Add({Index, Type, FVector(Location.X, Location.Y, 0.0)});
	// Fingers also act as keys, so key bindings see them; the cursor pointer's index and those
	// above it have no touch key. A move changes no key.
	if (Index < ETouchIndex::CursorPointerIndex)
	{
		const FKey TouchKey = EKeys::TouchKeys[Index];
		if (Type == ETouchType::Began)
		{
			InputKey(TouchKey, IE_Pressed);
		}
		else if (Type == ETouchType::Ended)
		{
			InputKey(TouchKey, IE_Released);
		}
	}
}

bool UPlayerInput::IsPressed(const FKey& Key) const { return PressedKeys.Contains(Key); }

bool UPlayerInput::WasJustPressed(const FKey& Key) const
{
	return FrameKeyEvents.ContainsByPredicate([&](const FKeyEvent& E) { return E.Key == Key && E.Event == IE_Pressed; });
}

bool UPlayerInput::WasJustReleased(const FKey& Key) const
{
	return FrameKeyEvents.ContainsByPredicate([&](const FKeyEvent& E) { return E.Key == Key && E.Event == IE_Released; });
}

FVector UPlayerInput::GetKeyValue(const FKey& Key) const
{
	if (Key.IsAnalog())
	{
		const FVector* V = FrameAxisValues.Find(Key);
		return V ? *V : FVector::ZeroVector;
	}
	// A key pressed and released within one frame still counts for that frame.
	return (IsPressed(Key) || WasJustPressed(Key)) ? FVector(1.0, 0.0, 0.0) : FVector::ZeroVector;
}

void UPlayerInput::FlushPressedKeys()
{
	// A copy, because InputKey removes each key from PressedKeys during the loop. The releases are
	// queued as ordinary events, so handlers hear of them when the frame is processed.
	const TArray<FKey> Held = PressedKeys;
	for (const FKey& K : Held)
	{
		InputKey(K, IE_Released);
	}
}

void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime, bool bGamePaused)
{
	// The last component is the top of the stack and gets the input first.
	for (int32 I = InputComponentStack.Num() - 1; I >= 0; --I)
	{
		UInputComponent* C = InputComponentStack[I];
		if (C && IsValid(C))
		{
			C->ProcessInput(*this, DeltaTime);
			// A blocking component has already handled the input itself; it only hides it from
			// those below.
			if (C->bBlockInput)
			{
				break;
			}
		}
	}
	// Reached after a block too, otherwise the same events would be handled again next frame.
	EndFrame();
}

void UPlayerInput::EndFrame()
{
	FrameKeyEvents.Empty();
	FrameTouchEvents.Empty();
	FrameAxisValues.Empty();
}

// Injection.

void FInputInjection::Event(const FPlatformInputEvent& InEvent) { FEngineLoop::Get().QueueInputEvent(InEvent); }

void FInputInjection::KeyDown(const FKey& Key, bool bRepeat)
{
	FPlatformInputEvent E;
	E.Type = EPlatformEventType::KeyDown;
	E.Key = Key;
	E.bRepeat = bRepeat;
	Event(E);
}

void FInputInjection::KeyUp(const FKey& Key)
{
	FPlatformInputEvent E;
	E.Type = EPlatformEventType::KeyUp;
	E.Key = Key;
	Event(E);
}

void FInputInjection::KeyPress(const FKey& Key)
{
	KeyDown(Key);
	KeyUp(Key);
}

void FInputInjection::Char(TCHAR Character)
{
	FPlatformInputEvent E;
	E.Type = EPlatformEventType::Char;
	E.Character = Character;
	Event(E);
}

void FInputInjection::MouseMove(float X, float Y)
{
	FPlatformInputEvent E;
	E.Type = EPlatformEventType::MouseMove;
	E.Position = FVector2D(X, Y);
	Event(E);
}

void FInputInjection::MouseButtonDown(const FKey& Button)
{
	FPlatformInputEvent E;
	E.Type = EPlatformEventType::MouseButtonDown;
	E.Key = Button;
	Event(E);
}

void FInputInjection::MouseButtonUp(const FKey& Button)
{
	FPlatformInputEvent E;
	E.Type = EPlatformEventType::MouseButtonUp;
	E.Key = Button;
	Event(E);
}

void FInputInjection::Click(float X, float Y, const FKey& Button)
{
	// The move is queued first, so the button events follow the new cursor position.
	MouseMove(X, Y);
	MouseButtonDown(Button);
	MouseButtonUp(Button);
}

void FInputInjection::MouseWheel(float Delta)
{
	FPlatformInputEvent E;
	E.Type = EPlatformEventType::MouseWheel;
	E.WheelDelta = Delta;
	Event(E);
}

namespace
{
	void Touch(EPlatformEventType Type, int32 FingerIndex, float X, float Y)
	{
		FPlatformInputEvent E;
		E.Type = Type;
		E.TouchIndex = FingerIndex;
		E.Position = FVector2D(X, Y);
		FInputInjection::Event(E);
	}
}

void FInputInjection::TouchBegin(int32 FingerIndex, float X, float Y) { Touch(EPlatformEventType::TouchBegin, FingerIndex, X, Y); }

void FInputInjection::TouchMove(int32 FingerIndex, float X, float Y) { Touch(EPlatformEventType::TouchMove, FingerIndex, X, Y); }

void FInputInjection::TouchEnd(int32 FingerIndex, float X, float Y) { Touch(EPlatformEventType::TouchEnd, FingerIndex, X, Y); }

void FInputInjection::WindowClose()
{
	FPlatformInputEvent E;
	E.Type = EPlatformEventType::WindowClose;
	Event(E);
}
