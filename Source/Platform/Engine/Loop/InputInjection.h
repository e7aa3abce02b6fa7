#pragma once

#include "Engine/Platform/PlatformBackend.h"

// Input as a test or a tool gives it: each call queues an event that the next frame handles, in order,
// exactly as if the platform had sent it.
struct FInputInjection
{
	static void KeyDown(const FKey& Key, bool bRepeat = false);
	static void KeyUp(const FKey& Key);
	// Down and up within the next frame, which sees the key as held.
	static void KeyPress(const FKey& Key);
	static void Char(TCHAR Character);
	// Moves the cursor to a viewport position; the change is also the mouse axes' movement.
	static void MouseMove(float X, float Y);
	static void MouseButtonDown(const FKey& Button = EKeys::LeftMouseButton);
	static void MouseButtonUp(const FKey& Button = EKeys::LeftMouseButton);
	static void Click(float X, float Y, const FKey& Button = EKeys::LeftMouseButton);
	static void MouseWheel(float Delta);
	static void TouchBegin(int32 FingerIndex, float X, float Y);
	static void TouchMove(int32 FingerIndex, float X, float Y);
	static void TouchEnd(int32 FingerIndex, float X, float Y);
	static void WindowClose();
	static void Event(const FPlatformInputEvent& InEvent);
};
