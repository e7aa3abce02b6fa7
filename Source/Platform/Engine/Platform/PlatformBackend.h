#pragma once

#include "Engine/Platform/GenericWindow.h"
#include "Engine/Types/InputCoreTypes.h"

#include <poll.h>
#include <vector>

enum class EPlatformEventType : uint8
{
	KeyDown,
	KeyUp,
	Char,
	MouseMove,
	MouseButtonDown,
	MouseButtonUp,
	MouseWheel,
	TouchBegin,
	TouchMove,
	TouchEnd,
	// The user asked to close the window.
	WindowClose,
	// The window lost the keyboard focus: buttons and keys held go with it, as their releases go elsewhere.
	FocusLost,
};

// One input event from the platform or from a test, in viewport pixels.
struct FPlatformInputEvent
{
	EPlatformEventType Type = EPlatformEventType::KeyDown;
	FKey Key;
	FVector2D Position;
	// Mouse movement since the last event (the platform's relative motion).
	FVector2D Delta;
	float WheelDelta = 0.f;
	int32 TouchIndex = 0;
	TCHAR Character = 0;
	bool bRepeat = false;
	bool bShift = false;
	bool bControl = false;
	bool bAlt = false;
};

// The platform under the loop: it delivers input, owns the OS window and shows each painted frame.
// The loop runs headless unless a program installs another backend.
class IPlatformBackend
{
public:
	virtual ~IPlatformBackend() = default;
	virtual const TCHAR* GetName() const = 0;
	virtual bool Startup(FString& OutError) { return true; }
	virtual void Shutdown() {}
	// Appends the events that arrived since the last call.
	virtual void PumpEvents(TArray<FPlatformInputEvent>& OutEvents) = 0;
	virtual TSharedPtr<FGenericWindow> GetMainWindow() = 0;
	// Once the frame is painted: shows what the frame painted (nothing when it painted nothing).
	virtual void Present() {}
	// Before the loop rests: false when input is already waiting; otherwise adds what to watch for the
	// next event and may lower the longest wait (a platform that cannot be watched asks to be polled).
	virtual bool PrepareToWait(std::vector<pollfd>& Fds, double& MaxSeconds) { return true; }
	// The cursor the player controller asks for.
	virtual void SetMouseCursor(EMouseCursor::Type Cursor, bool bVisible) {}
};

// No window system: a window that only keeps its state, no events of its own.
class FHeadlessBackend : public IPlatformBackend
{
public:
	FHeadlessBackend() : Window(MakeShared<FGenericWindow>()) {}
	const TCHAR* GetName() const override { return TEXT("headless"); }
	void PumpEvents(TArray<FPlatformInputEvent>& OutEvents) override {}
	TSharedPtr<FGenericWindow> GetMainWindow() override { return Window; }
	void SetMouseCursor(EMouseCursor::Type InCursor, bool bInVisible) override
	{
		Cursor = InCursor;
		bCursorVisible = bInVisible;
	}
	EMouseCursor::Type GetMouseCursor() const { return Cursor; }
	bool IsCursorVisible() const { return bCursorVisible; }

private:
	TSharedPtr<FGenericWindow> Window;
	EMouseCursor::Type Cursor = EMouseCursor::Default;
	bool bCursorVisible = true;
};
