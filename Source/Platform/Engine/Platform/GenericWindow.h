#pragma once

#include "Core/CoreMinimal.h"

enum class EWindowMode : uint8
{
	Fullscreen,
	WindowedFullscreen,
	Windowed
};

DECLARE_MULTICAST_DELEGATE_OneParam(FOnWindowFocusChanged, bool);
DECLARE_MULTICAST_DELEGATE_TwoParams(FOnWindowResized, int32, int32);

// The program's OS window. This base keeps the window's state itself, which is all a headless run has; a
// platform backend derives from it to move the real window and reports what the user does through the
// Notify functions.
class FGenericWindow
{
public:
	FGenericWindow() = default;
	FGenericWindow(int32 InX, int32 InY, int32 InWidth, int32 InHeight) : X(InX), Y(InY), Width(InWidth), Height(InHeight) {}
	virtual ~FGenericWindow() = default;

	virtual void ReshapeWindow(int32 NewX, int32 NewY, int32 NewWidth, int32 NewHeight);
	virtual void MoveWindowTo(int32 NewX, int32 NewY);
	virtual void BringToFront(bool bForce = false) { ++FrontRequests; }
	virtual void HACK_ForceToFront() { ++FrontRequests; }
	virtual void Destroy() { bVisible = false; }
	virtual void Minimize();
	virtual void Maximize();
	virtual void Restore();
	virtual void Show() { bVisible = true; }
	virtual void Hide() { bVisible = false; }
	virtual void SetWindowMode(EWindowMode InNewWindowMode) { WindowMode = InNewWindowMode; }
	virtual EWindowMode GetWindowMode() const { return WindowMode; }
	virtual bool IsMaximized() const { return bMaximized; }
	virtual bool IsMinimized() const { return bMinimized; }
	virtual bool IsVisible() const { return bVisible; }
	// The position and size the window has when neither maximised nor minimised.
	virtual bool GetRestoredDimensions(int32& OutX, int32& OutY, int32& OutWidth, int32& OutHeight);
	virtual void SetWindowFocus() { NotifyFocusChanged(true); }
	virtual bool IsForegroundWindow() const { return bFocused; }
	virtual void SetText(const TCHAR* Text) { Title = Text; }
	virtual float GetDPIScaleFactor() const { return 1.f; }
	// Screen position of the top-left corner and client size, in pixels.
	virtual FIntPoint GetPosition() const { return FIntPoint(X, Y); }
	virtual FIntPoint GetSize() const { return FIntPoint(Width, Height); }
	// The part of the screen the window is on that windows may use (panels left out), in pixels.
	virtual void GetWorkArea(FIntPoint& OutOrigin, FIntPoint& OutSize) const;
	// What a headless run reports as its screen.
	void SetWorkArea(FIntPoint Origin, FIntPoint Size);
	// A saved position and size brought onto the work area: the size at most the area's (and at
	// least one pixel), the window wholly inside it; values that are not numbers count as 0.
	void FitToWorkArea(FVector2D Position, FVector2D Size, FIntPoint& OutPosition, FIntPoint& OutSize) const;
	const FString& GetTitle() const { return Title; }
	bool HasFocus() const { return bFocused; }
	int32 GetFrontRequestCount() const { return FrontRequests; }

	FOnWindowFocusChanged OnFocusChanged;
	FOnWindowResized OnResized;

	// What the platform reports.
	void NotifyMoved(int32 NewX, int32 NewY);
	void NotifyResized(int32 NewWidth, int32 NewHeight);
	void NotifyFocusChanged(bool bNewFocus);
	void NotifyMinimized(bool bNewMinimized) { bMinimized = bNewMinimized; }
	void NotifyMaximized(bool bNewMaximized) { bMaximized = bNewMaximized; }

protected:
	int32 X = 0;
	int32 Y = 0;
	int32 Width = 1280;
	int32 Height = 720;
	int32 RestoredX = 0;
	int32 RestoredY = 0;
	int32 RestoredWidth = 1280;
	int32 RestoredHeight = 720;
	bool bMaximized = false;
	bool bMinimized = false;
	bool bVisible = true;
	bool bFocused = true;
	int32 FrontRequests = 0;
	FIntPoint WorkOrigin = FIntPoint(0, 0);
	FIntPoint WorkSize = FIntPoint(1920, 1080);
	EWindowMode WindowMode = EWindowMode::Windowed;
	FString Title;
};
