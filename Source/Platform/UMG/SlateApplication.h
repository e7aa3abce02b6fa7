#pragma once

#include "Render2D/Painter.h"
#include "UMG/Widget.h"

class FPainterSurface;
class UUserWidget;
class UMenuAnchor;

// Keeps the viewport's widgets and open menus alive (rooted), in the order they were added.
class UViewportWidgetHost : public UObject
{
	DECLARE_KALV_CLASS(UViewportWidgetHost, UObject)
public:
	TArray<TObjectPtr<UWidget>> Widgets;
	TArray<TObjectPtr<UWidget>> Popups;
};

// The widget layer's application: the viewport's widget stack, layout, painting, and the routing
// of pointer and keyboard input (hit testing, bubbling, hover, mouse capture, keyboard focus).
// One per process, on the game thread.
class FSlateApplication
{
public:
	static FSlateApplication& Get();
	static bool IsInitialized() { return true; }

	// ---- The viewport ----
	// Pixels of the viewport (the window's client area).
	void SetViewportSize(const FIntPoint& InSize);
	FIntPoint GetViewportSize() const { return ViewportSize; }
	// Layout units per pixel's inverse: the UI scale for this viewport size (application scale
	// times the DPI rule of the user-interface settings).
	float GetViewportScale() const;
	// The viewport in layout units.
	FVector2D GetViewportLayoutSize() const;
	// Called with the new pixel size whenever it changes.
	TMulticastDelegate<void(FIntPoint)> OnViewportResized;

	void AddViewportWidget(UUserWidget* Widget, int32 ZOrder);
	void RemoveViewportWidget(UUserWidget* Widget);
	// Over the others of its Z order and below (taking that Z order), without leaving the viewport:
	// a capture, the focus and the hover it holds stay.
	void RaiseViewportWidget(UUserWidget* Widget, int32 ZOrder);
	// Every widget off the viewport (and every menu closed).
	void RemoveAllViewportWidgets();
	// In paint order: lower Z first, equal Z in the order added.
	TArray<UUserWidget*> GetViewportWidgets() const;

	// A menu shown above everything, placed at an absolute position (pixels). Given the rectangle of
	// what opened it (pixels), a menu without room below it (or right of it) opens above (left of) it.
	void AddPopup(UWidget* Popup, UWidget* Owner, const FVector2D& Position, const FSlateRect& Anchor = FSlateRect());
	// Where a menu of Size asked at Wanted goes on a screen of that size, all in one unit: inside it,
	// and across its anchor (above it, or left of it) when it would leave the screen on the anchor's
	// other side and fits there; moved back inside otherwise.
	static FVector2D PlacePopup(const FVector2D& Wanted, const FVector2D& Size, const FSlateRect& Anchor, const FVector2D& Screen);
	// Where a tooltip of Size goes for the pointer at Cursor: below and right of it, else above, left,
	// or above and left, inside the screen and clear of the Avoid rectangles (open menus); moved
	// inside when no corner fits whole. False when it can only cover a menu.
	static bool PlaceToolTip(
	    const FVector2D& Cursor, const FVector2D& Size, const FVector2D& Screen, const TArray<FSlateRect>& Avoid, FVector2D& OutAt);
	void RemovePopup(UWidget* Popup);
	bool IsPopup(const UWidget* Widget) const;
	// Open menus, the newest last (drawn on top).
	TArray<UWidget*> GetPopups() const;

	// ---- Frames ----
	// Layout, then NativeTick of every shown user widget, then layout again.
	void Tick(float DeltaTime);
	// Measures and places every shown widget, when something changed since the last time.
	void Layout();
	// Paints what changed since the last paint into a surface of the viewport's size: the rectangles
	// widgets invalidated, or everything when asked, when the surface is new or resized, or when the UI
	// scale changed. Returns the rectangles painted (none for an unchanged frame).
	const TArray<FPainterRect>& Paint(FPainterSurface& Surface, bool bWholeFrame = false);
	double GetCurrentTime() const { return CurrentTime; }
	// What the widgets are painted over: the 3D view fills the rectangles about to be painted and answers
	// true; otherwise (or when it answers false) they are cleared to black. BackgroundChanged answers
	// whether it differs from what it last filled in, which paints the whole frame.
	TFunction<bool(FPainterSurface&, const TArray<FPainterRect>&)> PaintBackground;
	TFunction<bool()> BackgroundChanged;
	// Painting in the frame callback also paints these (notifications of the engine), on top.
	TMulticastDelegate<void(FPainterSurface&)> OnPostPaint;

	// ---- Repainting ----
	// Paints a rectangle (absolute pixels) again in the next frame.
	void InvalidateRect(const FSlateRect& Rect);
	// Paints the whole viewport again in the next frame (a theme change, say).
	void InvalidateAll();
	// A widget's last painted area now, and its area once laid out.
	void InvalidateWidget(UWidget* Widget, EInvalidateWidgetReason Reason);
	// Lays the widgets out again at the next layout (one that nothing asked for is skipped).
	void InvalidateLayout() { bLayoutNeeded = true; }
	bool HasPendingRepaint() const { return bRepaintAll || !DirtyRects.IsEmpty() || !DirtyWidgets.IsEmpty(); }
	// What the last Paint painted; whether that was the whole frame.
	const TArray<FPainterRect>& GetLastPaintedRegion() const { return LastPaintedRegion; }
	bool WasLastPaintWhole() const { return bLastPaintWhole; }
	// An animation asks for the frame after this one even when nothing else needs it.
	void RequestNextFrame() { bNextFrameRequested = true; }
	// How soon the widget layer needs a frame: 0 for the next one, a large number when it can wait for input.
	double GetSecondsUntilNeeded() const;
	// Joins rectangles that overlap or nearly do and clips them to a surface; a region that covers most
	// of it becomes the whole surface.
	static void SimplifyRegion(TArray<FPainterRect>& Region, const FIntPoint& SurfaceSize);

	// ---- Input (positions in viewport pixels); each returns whether a widget handled it ----
	bool ProcessMouseMove(const FVector2D& Position);
	bool ProcessMouseButtonDown(const FVector2D& Position, const FKey& Button);
	bool ProcessMouseButtonUp(const FVector2D& Position, const FKey& Button);
	bool ProcessMouseWheel(const FVector2D& Position, float WheelDelta);
	bool ProcessKeyDown(const FKey& Key, bool bIsRepeat = false);
	bool ProcessKeyUp(const FKey& Key);
	bool ProcessKeyChar(TCHAR Character);
	// The pointer left the viewport.
	void ProcessMouseLeave();
	// The window lost the focus: a press held there is over (its release goes to another window),
	// so the capture ends and no button counts as held.
	void ProcessWindowFocusLost();
	void SetModifierKeys(const FModifierKeysState& InModifiers) { Modifiers = InModifiers; }
	const FModifierKeysState& GetModifierKeys() const { return Modifiers; }
	FVector2D GetCursorPos() const { return CursorPosition; }
	bool IsMouseButtonDown(const FKey& Button) const { return PressedButtons.Contains(Button); }
	// Seconds and pixels within which a second press is a double click.
	double DoubleClickTime = 0.5;
	double DoubleClickDistance = 4.0;

	// ---- State ----
	void SetKeyboardFocus(UWidget* Widget, EFocusCause Cause = EFocusCause::SetDirectly);
	void ClearKeyboardFocus(EFocusCause Cause = EFocusCause::Cleared);
	UWidget* GetKeyboardFocusedWidget() const { return FocusedWidget.Get(); }
	UWidget* GetMouseCaptor() const { return MouseCaptor.Get(); }
	void ReleaseMouseCapture();
	bool IsHovered(const UWidget* Widget) const;
	// Widgets under a point, from the outermost to the one hit.
	TArray<UWidget*> HitTest(const FVector2D& Position);
	// The same within one laid-out tree shown elsewhere (a widget drawn in the world), in its own pixels.
	static TArray<UWidget*> HitTestTree(UWidget* Root, const FVector2D& Position);
	// What the pointer should look like now.
	EMouseCursor::Type GetCurrentCursor() const;
	// The tooltip text under the pointer, once it has rested there long enough.
	FText GetActiveToolTipText() const { return ActiveToolTip; }
	// Where it is painted, in pixels; empty when none shows.
	FSlateRect GetToolTipRect() const { return ToolTipRect(); }

	// Drops every widget, focus, hover and capture (tests; the end of a run).
	void Reset();
	// Called when a widget leaves the shown tree: focus, hover and capture are let go.
	void NotifyWidgetLeaving(UWidget* Widget);

private:
	FSlateApplication() = default;
	UViewportWidgetHost* Host();
	FGeometry RootGeometry() const;
	void LayoutPopups();
	// Calls Handler on each widget from the leaf up while it answers unhandled; the reply that ended it.
	// A widget that takes a press, a release, the wheel or a key is painted again: its look may follow
	// state the event changed (pressed, checked, typed text). Pointer moves repaint nothing by themselves.
	template <typename HandlerType>
	FReply Bubble(const TArray<TWeakObjectPtr<UWidget>>& Path, HandlerType&& Handler, bool bRepaintHandler = true);
	TArray<TWeakObjectPtr<UWidget>> MakePath(const TArray<UWidget*>& Widgets) const;
	TArray<TWeakObjectPtr<UWidget>> PathToRoot(UWidget* Leaf) const;
	void ApplyReply(const FReply& Reply, const TArray<TWeakObjectPtr<UWidget>>& Path);
	void UpdateHover(const FPointerEvent& Event);
	FPointerEvent MakePointerEvent(const FVector2D& Position, const FKey& Button, float Wheel) const;
	void CloseMenusOutside(const TArray<UWidget*>& HitPath);

	TWeakObjectPtr<UViewportWidgetHost> HostObject;
	TArray<int32> ZOrders;
	TArray<TWeakObjectPtr<UWidget>> PopupOwners;
	TArray<FVector2D> PopupPositions;
	TArray<FSlateRect> PopupAnchors;
	FIntPoint ViewportSize = FIntPoint(1280, 720);
	double CurrentTime = 0.0;
	FVector2D CursorPosition;
	FVector2D LastCursorPosition;
	TSet<FKey> PressedButtons;
	FModifierKeysState Modifiers;
	TWeakObjectPtr<UWidget> FocusedWidget;
	TWeakObjectPtr<UWidget> MouseCaptor;
	TArray<TWeakObjectPtr<UWidget>> HoverPath;
	// The last press, for double clicks.
	double LastDownTime = -1000.0;
	FVector2D LastDownPosition;
	FKey LastDownButton;
	double HoverRestStart = 0.0;
	FText ActiveToolTip;
	// The tooltip as last painted, so a change repaints where it was.
	FText PaintedToolTip;
	FSlateRect PaintedToolTipRect;
	FSlateRect ToolTipRect() const;
	// The tooltip's place and size in layout units; false when none shows.
	bool ToolTipPlacement(FVector2D& OutAt, FVector2D& OutSize) const;

	TArray<FSlateRect> DirtyRects;
	// Widgets whose new area is added once laid out, just before painting; each once a paint, as its
	// QueuedForPaint tells (a list rebuilt with many rows in one frame stays linear).
	TArray<TWeakObjectPtr<UWidget>> DirtyWidgets;
	uint64 PaintCount = 1;
	bool bRepaintAll = true;
	float PaintedScale = 0.0f;
	TArray<FPainterRect> LastPaintedRegion;
	bool bLastPaintWhole = false;
	bool bNextFrameRequested = false;
	bool bLayoutNeeded = true;
	float LaidOutScale = 0.0f;
};
