#pragma once

#include "Engine/Components/ActorComponent.h"
#include "Engine/Types/InputCoreTypes.h"

#include <type_traits>

class APlayerController;
class UPlayerInput;

DECLARE_DELEGATE(FInputActionHandlerSignature);
DECLARE_DELEGATE_OneParam(FInputActionHandlerWithKeySignature, FKey);
DECLARE_DELEGATE_TwoParams(FInputTouchHandlerSignature, ETouchIndex::Type, FVector);
DECLARE_DELEGATE_OneParam(FInputAxisHandlerSignature, float);

struct FInputKeyBinding
{
	FKey Key;
	EInputEvent KeyEvent = IE_Pressed;
	FInputActionHandlerWithKeySignature KeyDelegate;
};

struct FInputTouchBinding
{
	EInputEvent KeyEvent = IE_Pressed;
	FInputTouchHandlerSignature TouchDelegate;
};

struct FInputAxisKeyBinding
{
	FKey AxisKey;
	float AxisValue = 0.f;
	FInputAxisHandlerSignature AxisDelegate;
};

// The bindings of one actor's input: keys, touches and analog keys to handlers. The player controller
// walks its stack of input components every frame; the enhanced input component adds action bindings.
class UInputComponent : public UActorComponent
{
	DECLARE_KALV_CLASS(UInputComponent, UActorComponent)
public:
	int32 Priority = 0;
	bool bBlockInput = false;

	template <typename UserClass>
	FInputKeyBinding& BindKey(
	    const FKey Key, const EInputEvent KeyEvent, UserClass* Object, std::type_identity_t<void (UserClass::*)()> Func)
	{
		FInputKeyBinding& B = KeyBindings.AddDefaulted_GetRef();
		B.Key = Key;
		B.KeyEvent = KeyEvent;
		B.KeyDelegate.BindWeakLambda(Object, [Object, Func](FKey) { (Object->*Func)(); });
		return B;
	}
	template <typename UserClass>
	FInputKeyBinding& BindKey(
	    const FKey Key, const EInputEvent KeyEvent, UserClass* Object, std::type_identity_t<void (UserClass::*)(FKey)> Func)
	{
		FInputKeyBinding& B = KeyBindings.AddDefaulted_GetRef();
		B.Key = Key;
		B.KeyEvent = KeyEvent;
		B.KeyDelegate.BindUObject(Object, Func);
		return B;
	}
	template <typename UserClass>
	FInputTouchBinding& BindTouch(
	    const EInputEvent KeyEvent, UserClass* Object, std::type_identity_t<void (UserClass::*)(ETouchIndex::Type, FVector)> Func)
	{
		FInputTouchBinding& B = TouchBindings.AddDefaulted_GetRef();
		B.KeyEvent = KeyEvent;
		B.TouchDelegate.BindUObject(Object, Func);
		return B;
	}
	template <typename UserClass>
	FInputAxisKeyBinding& BindAxisKey(const FKey AxisKey, UserClass* Object, std::type_identity_t<void (UserClass::*)(float)> Func)
	{
		FInputAxisKeyBinding& B = AxisKeyBindings.AddDefaulted_GetRef();
		B.AxisKey = AxisKey;
		B.AxisDelegate.BindUObject(Object, Func);
		return B;
	}

	void ClearActionBindings() { KeyBindings.Empty(); }
	virtual void ClearBindingValues();
	bool HasBindings() const { return !KeyBindings.IsEmpty() || !TouchBindings.IsEmpty() || !AxisKeyBindings.IsEmpty(); }
	int32 GetNumKeyBindings() const { return KeyBindings.Num(); }
	int32 GetNumTouchBindings() const { return TouchBindings.Num(); }

	// Called by the player input once per frame with the frame's events.
	virtual void ProcessInput(UPlayerInput& PlayerInput, float DeltaTime);

	TArray<FInputKeyBinding> KeyBindings;
	TArray<FInputTouchBinding> TouchBindings;
	TArray<FInputAxisKeyBinding> AxisKeyBindings;
};

// What the player controller knows of the input devices: keys held, this frame's key events, the
// analog values gathered this frame, the cursor and the fingers.
class UPlayerInput : public UObject
{
	DECLARE_KALV_CLASS(UPlayerInput, UObject)
public:
	struct FKeyEvent
	{
		FKey Key;
		EInputEvent Event = IE_Pressed;
	};
	struct FTouchEvent
	{
		ETouchIndex::Type Index = ETouchIndex::Touch1;
		ETouchType::Type Type = ETouchType::Began;
		FVector Location;
	};

	// Feeding, by the player controller.
	void InputKey(const FKey& Key, EInputEvent Event, float AmountDepressed = 1.f);
	void InputAxis(const FKey& Key, float Delta);
	void InputAxis2D(const FKey& Key, const FVector2D& Delta);
	void InputTouch(ETouchIndex::Type Index, ETouchType::Type Type, const FVector2D& Location);

	bool IsPressed(const FKey& Key) const;
	bool WasJustPressed(const FKey& Key) const;
	bool WasJustReleased(const FKey& Key) const;
	// Digital keys read 1 while held; analog keys read what this frame gathered (2D keys in X and Y).
	FVector GetKeyValue(const FKey& Key) const;
	float GetKeyValueFloat(const FKey& Key) const { return static_cast<float>(GetKeyValue(Key).X); }
	const TArray<FKeyEvent>& GetFrameKeyEvents() const { return FrameKeyEvents; }
	const TArray<FTouchEvent>& GetFrameTouchEvents() const { return FrameTouchEvents; }
	// Finger positions: X, Y in pixels, Z 1 while the finger is down.
	FVector Touches[ETouchIndex::MAX_TOUCHES];
	// Keys held now, in the order they went down.
	const TArray<FKey>& GetPressedKeys() const { return PressedKeys; }
	void FlushPressedKeys();

	// Runs the bindings of the stack (last entry first) with this frame's input, then starts a new frame.
	virtual void ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime, bool bGamePaused);
	// The controller whose input this is.
	TWeakObjectPtr<APlayerController> OwningController;

protected:
	void EndFrame();

	TArray<FKey> PressedKeys;
	TArray<FKeyEvent> FrameKeyEvents;
	TArray<FTouchEvent> FrameTouchEvents;
	TMap<FKey, FVector> FrameAxisValues;
};

// Which classes the player controller makes for its input; the enhanced input module sets its own.
struct FInputClassSettings
{
	static UClass*& DefaultInputComponentClass();
	static UClass*& DefaultPlayerInputClass();
};
