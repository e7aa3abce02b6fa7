/*
 * Describes input keys by name and the small enums that go with them for touches, input events and
 * mouse cursors. FKey is a thin value around an FName: equality and both hashes use that name
 * alone, so keys built from text match the EKeys constants. The questions about a key's kind are
 * answered in InputCoreTypes.cpp from the name. The EKeys constants are built at program start, so
 * static objects in other source files should not depend on them while being built.
 */
#pragma once

#include "CoreUObject/CoreUObject.h"

// A key, button or axis of any input device, known by its name ("A", "LeftMouseButton", "Mouse2D").
struct FKey
{
	FKey() = default;
	// This and the text constructors are implicit, so a name or a literal can be passed wherever a
	// key is expected. None of them checks that the key exists.
	FKey(const FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(FName(InName)) {}
	FKey(const ANSICHAR* InName) : KeyName(FName(InName)) {}

	bool IsValid() const;
	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }
	// Shows the raw key name, so the space bar reads as "SpaceBar".
	FText GetDisplayName(bool bLongDisplayName = true) const { return FText::FromString(ToString()); }

	bool IsMouseButton() const;
	bool IsTouch() const;
	bool IsGamepadKey() const;
	bool IsModifierKey() const;
	// Analog keys: their value is a float (1D) or a pair (2D) rather than down/up.
	bool IsAxis1D() const;
	bool IsAxis2D() const;
	bool IsAnalog() const { return IsAxis1D() || IsAxis2D(); }
	// Simply the opposite of analog: any name missing from the axis lists is digital, including
	// AnyKey, unknown names and the empty key.
	bool IsDigital() const { return !IsAnalog(); }

	bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
	bool operator!=(const FKey& Other) const { return KeyName != Other.KeyName; }

private:
	FName KeyName;
};

// Hashes the name only, as == compares it; if equality ever takes in more, this and std::hash
// below must be looked at together.
inline uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.GetFName()); }

// Lets FKey be the key of standard unordered containers, next to GetTypeHash above for the
// engine-style ones.
template <>
struct std::hash<FKey>
{
	size_t operator()(const FKey& K) const noexcept { return std::hash<FName>()(K.GetFName()); }
};

struct EKeys
{
	static const FKey AnyKey;
	// The key without a name; IsValid is false for it, and it equals a default-built FKey.
	static const FKey Invalid;

	static const FKey MouseX;
	static const FKey MouseY;
	static const FKey Mouse2D;
	static const FKey MouseScrollUp;
	static const FKey MouseScrollDown;
	static const FKey MouseWheelAxis;
	static const FKey LeftMouseButton;
	static const FKey RightMouseButton;
	static const FKey MiddleMouseButton;
	static const FKey ThumbMouseButton;
	static const FKey ThumbMouseButton2;

	static const FKey BackSpace;
	static const FKey Tab;
	static const FKey Enter;
	static const FKey Pause;
	static const FKey CapsLock;
	static const FKey Escape;
	static const FKey SpaceBar;
	static const FKey PageUp;
	static const FKey PageDown;
	static const FKey End;
	static const FKey Home;
	static const FKey Left;
	static const FKey Up;
	static const FKey Right;
	static const FKey Down;
	static const FKey Insert;
	static const FKey Delete;

	static const FKey Zero;
	static const FKey One;
	static const FKey Two;
	static const FKey Three;
	static const FKey Four;
	static const FKey Five;
	static const FKey Six;
	static const FKey Seven;
	static const FKey Eight;
	static const FKey Nine;

	static const FKey A;
	static const FKey B;
	static const FKey C;
	static const FKey D;
	static const FKey E;
	static const FKey F;
	static const FKey G;
	static const FKey H;
	static const FKey I;
	static const FKey J;
	static const FKey K;
	static const FKey L;
	static const FKey M;
	static const FKey N;
	static const FKey O;
	static const FKey P;
	static const FKey Q;
	static const FKey R;
	static const FKey S;
	static const FKey T;
	static const FKey U;
	static const FKey V;
	static const FKey W;
	static const FKey X;
	static const FKey Y;
	static const FKey Z;

	static const FKey F1;
	static const FKey F2;
	static const FKey F3;
	static const FKey F4;
	static const FKey F5;
	static const FKey F6;
	static const FKey F7;
	static const FKey F8;
	static const FKey F9;
	static const FKey F10;
	static const FKey F11;
	static const FKey F12;

	static const FKey LeftShift;
	static const FKey RightShift;
	static const FKey LeftControl;
	static const FKey RightControl;
	static const FKey LeftAlt;
	static const FKey RightAlt;
	static const FKey LeftCommand;
	static const FKey RightCommand;

	static const FKey Gamepad_Left2D;
	static const FKey Gamepad_LeftX;
	static const FKey Gamepad_LeftY;
	static const FKey Gamepad_Right2D;
	static const FKey Gamepad_RightX;
	static const FKey Gamepad_RightY;
	static const FKey Gamepad_LeftTriggerAxis;
	static const FKey Gamepad_RightTriggerAxis;
	static const FKey Gamepad_FaceButton_Bottom;
	static const FKey Gamepad_FaceButton_Right;
	static const FKey Gamepad_FaceButton_Left;
	static const FKey Gamepad_FaceButton_Top;

	static const FKey Touch1;
	static const FKey Touch2;
	static const FKey Touch3;
	static const FKey Touch4;
	static const FKey Touch5;
	static const FKey Touch6;
	static const FKey Touch7;
	static const FKey Touch8;
	static const FKey Touch9;
	static const FKey Touch10;
	// The same ten touch keys in order, for turning a finger index into a key. Check that the
	// index is from 0 to 9 first.
	static const FKey TouchKeys[10];

	// Every key this layer knows, for lookups by name.
	static void GetAllKeys(TArray<FKey>& OutKeys);
	// Compares with the list from GetAllKeys, so it catches misspelt names that IsValid lets
	// through.
	static bool IsKnown(const FKey& Key);
};

namespace ETouchIndex
{
	enum Type : uint8
	{
		Touch1,
		Touch2,
		Touch3,
		Touch4,
		Touch5,
		Touch6,
		Touch7,
		Touch8,
		Touch9,
		Touch10,
		// Has the value 10, one past the end of EKeys::TouchKeys, so it must not be used to index
		// that array. MAX_TOUCHES is 11 because it counts this entry too.
		CursorPointerIndex,
		MAX_TOUCHES
	};
}

namespace ETouchType
{
	enum Type : uint8
	{
		Began,
		Moved,
		Stationary,
		ForceChanged,
		FirstMove,
		Ended,
		NumTypes
	};
}

// Numbers are written out so that they stay fixed; IE_MAX is a bound, not an event.
enum EInputEvent : uint8
{
	IE_Pressed = 0,
	IE_Released = 1,
	IE_Repeat = 2,
	IE_DoubleClick = 3,
	IE_Axis = 4,
	IE_MAX = 5,
};

// The engine's cursor numbering (hand is 9, crosshairs 8).
namespace EMouseCursor
{
	// The values follow from position, so a new cursor may not be put in the middle: it would
	// shift Hand away from 9.
	enum Type : uint8
	{
		None,
		Default,
		TextEditBeam,
		ResizeLeftRight,
		ResizeUpDown,
		ResizeSouthEast,
		ResizeSouthWest,
		CardinalCross,
		Crosshairs,
		Hand,
		GrabHand,
		GrabHandClosed,
		SlashedCircle,
		EyeDropper,
		Custom,
		TotalCursorCount
	};
}
// Goes with IMPLEMENT_KALV_ENUM in InputCoreTypes.cpp, whose table gives names to None through
// EyeDropper. Custom and TotalCursorCount have no name there.
DECLARE_KALV_ENUM(EMouseCursor::Type);
