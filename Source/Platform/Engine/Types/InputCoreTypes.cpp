/*
 * Defines the key constants and answers questions about keys by comparing their names. A key
 * carries nothing but its name, so its kind is worked out on demand, from fixed name lists or from
 * a prefix. The same name is therefore written in several places: the definition, the lists below
 * and GetAllKeys. A new key must be declared in the header, defined here, added to GetAllKeys, and
 * put in the matching list if it is a modifier, an axis or a mouse button.
 */
#include "Engine/Types/InputCoreTypes.h"

// The cursors a layout names.
IMPLEMENT_KALV_ENUM(
    EMouseCursor::Type, {{TEXT("None"), EMouseCursor::None}, {TEXT("Default"), EMouseCursor::Default},
                            {TEXT("TextEditBeam"), EMouseCursor::TextEditBeam}, {TEXT("ResizeLeftRight"), EMouseCursor::ResizeLeftRight},
                            {TEXT("ResizeUpDown"), EMouseCursor::ResizeUpDown}, {TEXT("ResizeSouthEast"), EMouseCursor::ResizeSouthEast},
                            {TEXT("ResizeSouthWest"), EMouseCursor::ResizeSouthWest}, {TEXT("CardinalCross"), EMouseCursor::CardinalCross},
                            {TEXT("Crosshairs"), EMouseCursor::Crosshairs}, {TEXT("Hand"), EMouseCursor::Hand},
                            {TEXT("GrabHand"), EMouseCursor::GrabHand}, {TEXT("GrabHandClosed"), EMouseCursor::GrabHandClosed},
                            {TEXT("SlashedCircle"), EMouseCursor::SlashedCircle}, {TEXT("EyeDropper"), EMouseCursor::EyeDropper}})

#define KALV_DEFINE_KEY(Name) const FKey EKeys::Name(TEXT(#Name))

KALV_DEFINE_KEY(AnyKey);
// Defined without the macro so that its name stays none. The macro would name it "Invalid", and
// IsValid would then return true for it.
const FKey EKeys::Invalid;

// Movement and the wheel axis are analog, while MouseScrollUp and MouseScrollDown are digital and
// count as mouse buttons below.
KALV_DEFINE_KEY(MouseX);
KALV_DEFINE_KEY(MouseY);
KALV_DEFINE_KEY(Mouse2D);
KALV_DEFINE_KEY(MouseScrollUp);
KALV_DEFINE_KEY(MouseScrollDown);
KALV_DEFINE_KEY(MouseWheelAxis);
KALV_DEFINE_KEY(LeftMouseButton);
KALV_DEFINE_KEY(RightMouseButton);
KALV_DEFINE_KEY(MiddleMouseButton);
KALV_DEFINE_KEY(ThumbMouseButton);
KALV_DEFINE_KEY(ThumbMouseButton2);

KALV_DEFINE_KEY(BackSpace);
KALV_DEFINE_KEY(Tab);
KALV_DEFINE_KEY(Enter);
KALV_DEFINE_KEY(Pause);
KALV_DEFINE_KEY(CapsLock);
KALV_DEFINE_KEY(Escape);
KALV_DEFINE_KEY(SpaceBar);
KALV_DEFINE_KEY(PageUp);
KALV_DEFINE_KEY(PageDown);
KALV_DEFINE_KEY(End);
KALV_DEFINE_KEY(Home);
KALV_DEFINE_KEY(Left);
KALV_DEFINE_KEY(Up);
KALV_DEFINE_KEY(Right);
KALV_DEFINE_KEY(Down);
KALV_DEFINE_KEY(Insert);
KALV_DEFINE_KEY(Delete);

// The digit keys are spelled out: "One" names a known key, "1" does not.
KALV_DEFINE_KEY(Zero);
KALV_DEFINE_KEY(One);
KALV_DEFINE_KEY(Two);
KALV_DEFINE_KEY(Three);
KALV_DEFINE_KEY(Four);
KALV_DEFINE_KEY(Five);
KALV_DEFINE_KEY(Six);
KALV_DEFINE_KEY(Seven);
KALV_DEFINE_KEY(Eight);
KALV_DEFINE_KEY(Nine);

KALV_DEFINE_KEY(A);
KALV_DEFINE_KEY(B);
KALV_DEFINE_KEY(C);
KALV_DEFINE_KEY(D);
KALV_DEFINE_KEY(E);
KALV_DEFINE_KEY(F);
KALV_DEFINE_KEY(G);
KALV_DEFINE_KEY(H);
KALV_DEFINE_KEY(I);
KALV_DEFINE_KEY(J);
KALV_DEFINE_KEY(K);
KALV_DEFINE_KEY(L);
KALV_DEFINE_KEY(M);
KALV_DEFINE_KEY(N);
KALV_DEFINE_KEY(O);
KALV_DEFINE_KEY(P);
KALV_DEFINE_KEY(Q);
KALV_DEFINE_KEY(R);
KALV_DEFINE_KEY(S);
KALV_DEFINE_KEY(T);
KALV_DEFINE_KEY(U);
KALV_DEFINE_KEY(V);
KALV_DEFINE_KEY(W);
KALV_DEFINE_KEY(X);
KALV_DEFINE_KEY(Y);
KALV_DEFINE_KEY(Z);

KALV_DEFINE_KEY(F1);
KALV_DEFINE_KEY(F2);
KALV_DEFINE_KEY(F3);
KALV_DEFINE_KEY(F4);
KALV_DEFINE_KEY(F5);
KALV_DEFINE_KEY(F6);
KALV_DEFINE_KEY(F7);
KALV_DEFINE_KEY(F8);
KALV_DEFINE_KEY(F9);
KALV_DEFINE_KEY(F10);
KALV_DEFINE_KEY(F11);
KALV_DEFINE_KEY(F12);

// These eight names appear again in IsModifierKey; left and right are separate keys, so a test for
// Shift in general has to check both.
KALV_DEFINE_KEY(LeftShift);
KALV_DEFINE_KEY(RightShift);
KALV_DEFINE_KEY(LeftControl);
KALV_DEFINE_KEY(RightControl);
KALV_DEFINE_KEY(LeftAlt);
KALV_DEFINE_KEY(RightAlt);
KALV_DEFINE_KEY(LeftCommand);
KALV_DEFINE_KEY(RightCommand);

// The Gamepad_ prefix is what IsGamepadKey looks for, so it must stay on each pad key. The 2D
// sticks and their X and Y parts are separate keys.
KALV_DEFINE_KEY(Gamepad_Left2D);
KALV_DEFINE_KEY(Gamepad_LeftX);
KALV_DEFINE_KEY(Gamepad_LeftY);
KALV_DEFINE_KEY(Gamepad_Right2D);
KALV_DEFINE_KEY(Gamepad_RightX);
KALV_DEFINE_KEY(Gamepad_RightY);
KALV_DEFINE_KEY(Gamepad_LeftTriggerAxis);
KALV_DEFINE_KEY(Gamepad_RightTriggerAxis);
KALV_DEFINE_KEY(Gamepad_FaceButton_Bottom);
KALV_DEFINE_KEY(Gamepad_FaceButton_Right);
KALV_DEFINE_KEY(Gamepad_FaceButton_Left);
KALV_DEFINE_KEY(Gamepad_FaceButton_Top);

KALV_DEFINE_KEY(Touch1);
KALV_DEFINE_KEY(Touch2);
KALV_DEFINE_KEY(Touch3);
KALV_DEFINE_KEY(Touch4);
KALV_DEFINE_KEY(Touch5);
KALV_DEFINE_KEY(Touch6);
KALV_DEFINE_KEY(Touch7);
KALV_DEFINE_KEY(Touch8);
KALV_DEFINE_KEY(Touch9);
KALV_DEFINE_KEY(Touch10);
// Indexed from 0, so TouchKeys[0] is Touch1 and TouchKeys[9] is Touch10, in step with ETouchIndex.
// These are separate objects from the constants above but compare equal to them, as equality looks
// at the name alone.
const FKey EKeys::TouchKeys[10] = {FKey(TEXT("Touch1")), FKey(TEXT("Touch2")), FKey(TEXT("Touch3")), FKey(TEXT("Touch4")),
    FKey(TEXT("Touch5")), FKey(TEXT("Touch6")), FKey(TEXT("Touch7")), FKey(TEXT("Touch8")), FKey(TEXT("Touch9")), FKey(TEXT("Touch10"))};

#undef KALV_DEFINE_KEY

namespace
{
	// Walks the list until a name matches, turning each text into an FName on the way. The lists
	// are short, but a caller that asks often for the same key may prefer to keep the answer.
	bool NameIn(const FKey& Key, std::initializer_list<const TCHAR*> Names)
	{
		for (const TCHAR* N : Names)
		{
			if (Key.GetFName() == FName(N))
			{
				return true;
			}
		}
		return false;
	}
}

// Only says that the key has a name; a made-up name passes too. Use EKeys::IsKnown to check for a
// real key.
bool FKey::IsValid() const { return !KeyName.IsNone(); }

bool FKey::IsMouseButton() const
{
	// Wheel steps are included because they arrive as presses; MouseX, MouseY, Mouse2D and
	// MouseWheelAxis are not buttons.
	return NameIn(*this, {TEXT("LeftMouseButton"), TEXT("RightMouseButton"), TEXT("MiddleMouseButton"), TEXT("ThumbMouseButton"),
	                         TEXT("ThumbMouseButton2"), TEXT("MouseScrollUp"), TEXT("MouseScrollDown")});
}

bool FKey::IsTouch() const
{
	// The length test must come before the character is read: "Touch" alone has length 5 and no
	// character at index 5. "Touch1" and "Touch10" pass, and only the first character after the
	// prefix has to be a digit.
	return ToString().StartsWith(TEXT("Touch"), ESearchCase::IgnoreCase) && ToString().Len() > 5 && FChar::IsDigit(ToString()[5]);
}

// Goes by the prefix alone, so pad keys that have no constant in EKeys pass as well.
bool FKey::IsGamepadKey() const { return ToString().StartsWith(TEXT("Gamepad_")); }

bool FKey::IsModifierKey() const
{
	return NameIn(*this, {TEXT("LeftShift"), TEXT("RightShift"), TEXT("LeftControl"), TEXT("RightControl"), TEXT("LeftAlt"),
	                         TEXT("RightAlt"), TEXT("LeftCommand"), TEXT("RightCommand")});
}

bool FKey::IsAxis1D() const
{
	// Must agree with the analog constants above: an axis left out here would be reported as
	// digital by IsDigital.
	return NameIn(
	    *this, {TEXT("MouseX"), TEXT("MouseY"), TEXT("MouseWheelAxis"), TEXT("Gamepad_LeftX"), TEXT("Gamepad_LeftY"),
	               TEXT("Gamepad_RightX"), TEXT("Gamepad_RightY"), TEXT("Gamepad_LeftTriggerAxis"), TEXT("Gamepad_RightTriggerAxis")});
}

bool FKey::IsAxis2D() const { return NameIn(*this, {TEXT("Mouse2D"), TEXT("Gamepad_Left2D"), TEXT("Gamepad_Right2D")}); }

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
	// Replaces whatever the array held. The list is kept by hand, and a key left out still works
	// as a constant but is unknown to IsKnown. Invalid is left out on purpose of meaning: it names
	// no key.
	OutKeys = {AnyKey, MouseX, MouseY, Mouse2D, MouseScrollUp, MouseScrollDown, MouseWheelAxis, LeftMouseButton, RightMouseButton,
	    MiddleMouseButton, ThumbMouseButton, ThumbMouseButton2, BackSpace, Tab, Enter, Pause, CapsLock, Escape, SpaceBar, PageUp, PageDown,
	    End, Home, Left, Up, Right, Down, Insert, Delete, Zero, One, Two, Three, Four, Five, Six, Seven, Eight, Nine, A, B, C, D, E, F, G,
	    H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, LeftShift, RightShift,
	    LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand, Gamepad_Left2D, Gamepad_LeftX, Gamepad_LeftY,
	    Gamepad_Right2D, Gamepad_RightX, Gamepad_RightY, Gamepad_LeftTriggerAxis, Gamepad_RightTriggerAxis, Gamepad_FaceButton_Bottom,
	    Gamepad_FaceButton_Right, Gamepad_FaceButton_Left, Gamepad_FaceButton_Top, Touch1, Touch2, Touch3, Touch4, Touch5, Touch6, Touch7,
	    Touch8, Touch9, Touch10};
}

// Builds the whole list on each call and searches it from the front, so it suits loading and
// parsing rather than work done every frame. An empty key gives false.
bool EKeys::IsKnown(const FKey& Key)
{
	TArray<FKey> All;
	GetAllKeys(All);
	return All.Contains(Key);
}
