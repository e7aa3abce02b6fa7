/*
 * Carries input to widget handlers and their answers back. Pointer, key and character events share
 * FInputEvent, which holds the modifier keys and the repeat flag, while FFocusEvent stands alone
 * with the cause of the change. A handler answers with an FReply, started by Handled or Unhandled
 * and extended by chained calls that return the same reply. Releasing the mouse or clearing the
 * focus there just sets a flag, which has no effect until the router reads it. FEventReply wraps
 * such a reply for handlers bound by name.
 */
#pragma once

#include "Engine/Types/InputCoreTypes.h"
#include "UMG/Geometry.h"

class UWidget;

struct FModifierKeysState
{
	bool bShift = false;
	bool bControl = false;
	bool bAlt = false;
	bool bCommand = false;
	bool IsShiftDown() const { return bShift; }
	bool IsControlDown() const { return bControl; }
	bool IsAltDown() const { return bAlt; }
	bool IsCommandDown() const { return bCommand; }
};

class FInputEvent
{
public:
	FInputEvent() = default;
	explicit FInputEvent(const FModifierKeysState& InModifiers) : ModifierKeys(InModifiers) {}
	bool IsShiftDown() const { return ModifierKeys.bShift; }
	bool IsControlDown() const { return ModifierKeys.bControl; }
	bool IsAltDown() const { return ModifierKeys.bAlt; }
	bool IsCommandDown() const { return ModifierKeys.bCommand; }
	// Modifiers are stored without a side, so the left-hand queries give the same answers as
	// IsShiftDown and IsControlDown.
	bool IsLeftShiftDown() const { return ModifierKeys.bShift; }
	bool IsLeftControlDown() const { return ModifierKeys.bControl; }
	const FModifierKeysState& GetModifierKeys() const { return ModifierKeys; }
	bool IsRepeat() const { return bIsRepeat; }
	int32 GetUserIndex() const { return 0; }

	FModifierKeysState ModifierKeys;
	bool bIsRepeat = false;
};

// A mouse (or touch) event: where the pointer is in window pixels, which button it is about, which
// buttons are held, the wheel turn.
class FPointerEvent : public FInputEvent
{
public:
	FPointerEvent() = default;
	// CursorDelta is worked out once here: moving from (100, 50) to (110, 45) gives (10, -5), and
	// writing to the position fields later does not update it. The touch flag and pointer index
	// are not parameters, so code that makes a touch event sets them afterwards.
	FPointerEvent(const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition, const TSet<FKey>& InPressedButtons,
	    FKey InEffectingButton, float InWheelDelta, const FModifierKeysState& InModifierKeys = FModifierKeysState())
	    : FInputEvent(InModifierKeys), ScreenSpacePosition(InScreenSpacePosition), LastScreenSpacePosition(InLastScreenSpacePosition),
	      CursorDelta(InScreenSpacePosition - InLastScreenSpacePosition), PressedButtons(InPressedButtons),
	      EffectingButton(InEffectingButton), WheelDelta(InWheelDelta)
	{
	}

	const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
	const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
	const FVector2D& GetCursorDelta() const { return CursorDelta; }
	bool IsMouseButtonDown(const FKey& MouseButton) const { return PressedButtons.Contains(MouseButton); }
	const TSet<FKey>& GetPressedButtons() const { return PressedButtons; }
	FKey GetEffectingButton() const { return EffectingButton; }
	float GetWheelDelta() const { return WheelDelta; }
	bool IsTouchEvent() const { return bIsTouchEvent; }
	uint32 GetPointerIndex() const { return PointerIndex; }
	uint32 GetTouchpadIndex() const { return 0; }
	FVector2D GetGestureDelta() const { return FVector2D(); }

	FVector2D ScreenSpacePosition;
	FVector2D LastScreenSpacePosition;
	FVector2D CursorDelta;
	TSet<FKey> PressedButtons;
	FKey EffectingButton;
	float WheelDelta = 0.0f;
	bool bIsTouchEvent = false;
	uint32 PointerIndex = 0;
	DECLARE_KALV_STRUCT(FPointerEvent)
};

class FKeyEvent : public FInputEvent
{
public:
	FKeyEvent() = default;
	FKeyEvent(const FKey& InKey, const FModifierKeysState& InModifiers, bool bInIsRepeat = false) : FInputEvent(InModifiers), Key(InKey)
	{
		// Assigned in the body because the flag belongs to the base class, whose constructor takes
		// just the modifiers.
		bIsRepeat = bInIsRepeat;
	}
	FKey GetKey() const { return Key; }
	uint32 GetCharacter() const { return Character; }
	uint32 GetKeyCode() const { return 0; }

	FKey Key;
	// Stays 0 unless the maker of the event fills it in after construction.
	uint32 Character = 0;
	DECLARE_KALV_STRUCT(FKeyEvent)
};

class FCharacterEvent : public FInputEvent
{
public:
	FCharacterEvent() = default;
	FCharacterEvent(TCHAR InCharacter, const FModifierKeysState& InModifiers = FModifierKeysState())
	    : FInputEvent(InModifiers), Character(InCharacter)
	{
	}
	TCHAR GetCharacter() const { return Character; }
	TCHAR Character = 0;
};

class FFocusEvent
{
public:
	FFocusEvent() = default;
	explicit FFocusEvent(EFocusCause InCause) : Cause(InCause) {}
	EFocusCause GetCause() const { return Cause; }
	EFocusCause Cause = EFocusCause::SetDirectly;
};

// What a handler says about an event: handled or not, and requests to the router (capture the
// mouse, release it, set the keyboard focus).
class FReply
{
public:
	static FReply Handled()
	{
		FReply R;
		R.bHandled = true;
		return R;
	}
	static FReply Unhandled() { return FReply(); }

	bool IsEventHandled() const { return bHandled; }
	FReply& CaptureMouse(UWidget* Widget);
	FReply& ReleaseMouseCapture()
	{
		bReleaseMouseCapture = true;
		return *this;
	}
	FReply& SetUserFocus(UWidget* Widget, EFocusCause Cause = EFocusCause::SetDirectly);
	FReply& ClearUserFocus(bool bInAllUsers = false)
	{
		bClearFocus = true;
		return *this;
	}
	FReply& PreventThrottling() { return *this; }
	FReply& DetectDrag(UWidget* Widget, const FKey& Button) { return *this; }

	UWidget* GetMouseCaptor() const;
	UWidget* GetFocusRecipient() const;
	bool ShouldReleaseMouse() const { return bReleaseMouseCapture; }
	bool ShouldClearFocus() const { return bClearFocus; }

	// Independent of the requests below: calling ReleaseMouseCapture on an unhandled reply leaves
	// it unhandled.
	bool bHandled = false;
	bool bReleaseMouseCapture = false;
	bool bClearFocus = false;
	// Weak, so a reply does not keep a widget alive; the widget may be gone by the time the reply
	// is acted on.
	TWeakObjectPtr<UWidget> MouseCaptor;
	TWeakObjectPtr<UWidget> FocusRecipient;
	EFocusCause FocusCause = EFocusCause::SetDirectly;
};

// The reply of a handler bound by name (a border's mouse events).
struct FEventReply
{
	FEventReply() = default;
	// Not explicit, so a plain bool converts to a reply: true becomes Handled and false Unhandled,
	// neither with any capture or focus request.
	FEventReply(bool bIsHandled) : NativeReply(bIsHandled ? FReply::Handled() : FReply::Unhandled()) {}
	FReply NativeReply;
	DECLARE_KALV_STRUCT(FEventReply)
};
