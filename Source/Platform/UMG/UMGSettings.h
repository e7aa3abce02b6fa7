#pragma once

#include "UMG/UserWidget.h"

class UTexture2D;

// The engine's user-interface settings: the application scale and the DPI rule that, with the
// viewport size, give the UI scale.
class UUserInterfaceSettings : public UObject
{
	DECLARE_KALV_CLASS(UUserInterfaceSettings, UObject)
public:
	float ApplicationScale = 1.0f;
	// Scale by the viewport's shorter side: points (side in pixels, scale), interpolated; empty
	// means 1 at any size. The engine's default curve.
	TArray<FVector2D> DPICurve = {FVector2D(480, 0.444), FVector2D(720, 0.666), FVector2D(1080, 1.0), FVector2D(8640, 8.0)};
	bool bUseDPICurve = true;

	float GetDPIScaleBasedOnSize(FIntPoint Size) const;
};

// Layout queries of the viewport.
class UWidgetLayoutLibrary : public UObject
{
	DECLARE_KALV_CLASS(UWidgetLayoutLibrary, UObject)
public:
	// Pixels.
	static FVector2D GetViewportSize(UObject* WorldContextObject);
	// The UI scale in force (layout units to pixels).
	static float GetViewportScale(const UObject* WorldContextObject);
	// The pointer in layout units of the viewport.
	static FVector2D GetMousePositionOnViewport(UObject* WorldContextObject);
	// The pointer in pixels of the window.
	static FVector2D GetMousePositionOnPlatform();
	static FGeometry GetViewportWidgetGeometry(UObject* WorldContextObject);
	// Every widget off the viewport.
	static void RemoveAllWidgets(UObject* WorldContextObject);
	static class UCanvasPanelSlot* SlotAsCanvasSlot(UWidget* Widget);
	static class UVerticalBoxSlot* SlotAsVerticalBoxSlot(UWidget* Widget);
	static class UHorizontalBoxSlot* SlotAsHorizontalBoxSlot(UWidget* Widget);
	static class UGridSlot* SlotAsGridSlot(UWidget* Widget);
	static class UOverlaySlot* SlotAsOverlaySlot(UWidget* Widget);
	static class UUniformGridSlot* SlotAsUniformGridSlot(UWidget* Widget);
};

// Helpers of handlers bound by name: event replies and input modes.
class UWidgetBlueprintLibrary : public UObject
{
	DECLARE_KALV_CLASS(UWidgetBlueprintLibrary, UObject)
public:
	static FEventReply Handled() { return FEventReply(true); }
	static FEventReply Unhandled() { return FEventReply(false); }
	static FEventReply CaptureMouse(FEventReply& Reply, UWidget* CapturingWidget);
	static FEventReply ReleaseMouseCapture(FEventReply& Reply);
	static FEventReply SetUserFocus(FEventReply& Reply, UWidget* FocusWidget, bool bInAllUsers = false);
	static FEventReply ClearUserFocus(FEventReply& Reply, bool bInAllUsers = false);
	static FEventReply DetectDragIfPressed(const FPointerEvent& PointerEvent, UWidget* WidgetDetectingDrag, FKey DragKey);
	static void SetFocusToGameViewport();
	static bool IsDragDropping() { return false; }
	static void GetAllWidgetsOfClass(
	    UObject* WorldContextObject, TArray<UUserWidget*>& FoundWidgets, TSubclassOf<UUserWidget> WidgetClass, bool TopLevelOnly = true);
	static FSlateBrush MakeBrushFromTexture(UTexture2D* Texture, int32 Width = 0, int32 Height = 0);
	static FSlateBrush NoResourceBrush() { return FSlateBrush(); }
	static FKey GetKeyEventKey(const FKeyEvent& Event) { return Event.GetKey(); }
	static FVector2D GetScreenSpacePosition(const FPointerEvent& Event) { return Event.GetScreenSpacePosition(); }
};

// Connects the widget layer to the engine loop: widget ticks and painting each frame, input routed
// to widgets first, screenshots of the painted viewport, widgets of widget components. Runs once;
// the widget layer calls it when it is first used, programs may call it at start.
struct FKalvWidgetLayer
{
	static void EnsureInitialized();
	// The last painted frame (the viewport's pixels), for backends to show.
	static class FPainterSurface& GetFrameSurface();
	// Paints what changed now, outside the loop (tests); with bWholeFrame, everything (screenshots).
	static void PaintNow(bool bWholeFrame = false);
	// The rectangles painted since the last call, for a backend to show; false when none were.
	static bool TakeFrameDamage(TArray<struct FPainterRect>& OutRegion);
	// Developers' view: every rectangle painted is tinted, a new colour each frame.
	static void SetShowRepaints(bool bShow);
	static bool IsShowingRepaints();
	// Hands the last painted frame to a pending screenshot request (the loop does it after painting).
	static void DeliverScreenshot();
	// Sends one platform event to the widgets; true when a widget took it.
	static bool RouteInput(const struct FPlatformInputEvent& Event);
};
