#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/Platform/SWindow.h"

class UGameInstance;
class UWorld;
class FViewport;

DECLARE_MULTICAST_DELEGATE_TwoParams(FViewportResizedEvent, FViewport*, uint32);
DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnScreenshotCaptured, int32, int32, const TArray<FColor>&);

// The game's drawing surface: the OS window's client area.
class FViewport
{
public:
	FIntPoint GetSizeXY() const { return Size; }
	void SetSizeXY(FIntPoint InSize) { Size = InSize; }
	// Raised when the surface changes size (the second argument is unused, as in the engine).
	static FViewportResizedEvent ViewportResizedEvent;

private:
	FIntPoint Size = FIntPoint(1280, 720);
};

// A screenshot the painter takes at the end of the next painted frame and hands to OnScreenshotCaptured.
struct FScreenshotRequest
{
	static void RequestScreenshot(bool bInShowUI, bool bAddFilenameSuffix);
	static void RequestScreenshot(const FString& InFilename, bool bInShowUI, bool bAddFilenameSuffix);
	static bool IsScreenshotRequested();
	static bool ShouldShowUI();
	static const FString& GetFilename();
	static void Reset();
};

// The game's view: its window and viewport, the cursor position over it, and whether the 3D world is drawn.
class UGameViewportClient : public UObject
{
	DECLARE_KALV_CLASS(UGameViewportClient, UObject)
public:
	UGameViewportClient();

	FViewport* Viewport = nullptr;
	// The painter reads it: false skips the 3D world and draws only the interface.
	bool bDisableWorldRendering = false;

	TSharedPtr<SWindow> GetWindow() const { return Window; }
	void GetViewportSize(FVector2D& OutViewportSize) const;
	bool GetMousePosition(FVector2D& MousePosition) const;
	bool IsMouseOverViewport() const { return bMouseOver; }
	UWorld* GetWorld() const override;
	UGameInstance* GetGameInstance() const;
	static FOnScreenshotCaptured& OnScreenshotCaptured();

	// Used by the loop.
	void KalvSetNativeWindow(TSharedPtr<FGenericWindow> NativeWindow);
	void KalvSetMousePosition(const FVector2D& Position);
	void KalvSyncViewportSize();
	void BeginDestroy() override;

private:
	TSharedPtr<SWindow> Window;
	TUniquePtr<FViewport> ViewportStorage;
	FVector2D MousePosition;
	bool bMouseOver = false;
	bool bMouseKnown = false;
};
