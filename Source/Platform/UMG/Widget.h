#pragma once

#include "UMG/Events.h"

#include <functional>

class FCairoPainter;
class FPainterSurface;
class UWidget;
class UPanelWidget;
class UPanelSlot;
class UUserWidget;
class UWidgetTree;

// Why a widget asks to be painted again: its look changed (Paint), or also its size or place (Layout).
enum class EInvalidateWidgetReason : uint8
{
	Paint,
	Layout,
};

// A child and the place its parent gave it.
struct FArrangedWidget
{
	UWidget* Widget = nullptr;
	FGeometry Geometry;
};

// What painting carries down the tree: the painter, the opacity and the clip (absolute pixels).
struct FPaintContext
{
	FCairoPainter& Painter;
	FSlateRect ClipRect;
	float Opacity = 1.0f;
	FLinearColor Foreground = FLinearColor::White;
	bool bParentEnabled = true;
	// The rectangles being painted again (absolute pixels); null paints everything.
	const TArray<FSlateRect>* Damage = nullptr;

	// Whether a rectangle (absolute pixels) meets the area being painted.
	bool Touches(const FSlateRect& Rect) const;

	// Sets the painter's transform so that drawing happens in the geometry's local units.
	void EnterLocalSpace(const FGeometry& Geometry) const;
	// Colour times the running opacity (and dimmed for disabled widgets).
	FLinearColor Tint(const FLinearColor& Color) const;
	// Fills a local rectangle with a brush (colour, rounded box, border, or an image resource).
	void DrawBrush(const FGeometry& Geometry, const FSlateBrush& Brush, const FVector2D& Position, const FVector2D& Size,
	    const FLinearColor& ColorTint = FLinearColor::White) const;
	void DrawRect(const FGeometry& Geometry, const FVector2D& Position, const FVector2D& Size, const FLinearColor& Color) const;
	void DrawFrame(
	    const FGeometry& Geometry, const FVector2D& Position, const FVector2D& Size, float Thickness, const FLinearColor& Color) const;
	void DrawText(const FGeometry& Geometry, const FSlateFontInfo& Font, const FString& Text, const FVector2D& Position,
	    const FLinearColor& Color, const FVector2D& ShadowOffset = FVector2D(),
	    const FLinearColor& ShadowColor = FLinearColor::Transparent) const;
};

// Images of brush resources that are not textures (materials, render targets of other modules):
// a module registers how to get the pixels of its kind of object.
void KalvRegisterBrushResourceResolver(std::function<const FPainterSurface*(UObject*)> Resolver);
const FPainterSurface* KalvBrushResourceSurface(UObject* Resource);
// The revision of the pixels a brush shows (a texture's or a render target's), 0 for a plain brush:
// an image widget paints again when it changes.
uint64 KalvBrushResourceRevision(const FSlateBrush& Brush);

class UVisual : public UObject
{
	DECLARE_KALV_CLASS(UVisual, UObject)
};

// The base of every control, panel and user widget: visibility, render opacity and transform,
// cursor, tooltip, enabled state, its slot in its parent, its last laid-out geometry.
class UWidget : public UVisual
{
	DECLARE_KALV_CLASS(UWidget, UVisual)
public:
	UWidget();

	// The slot of the parent panel that holds this widget (owned by the panel), or null.
	UPanelSlot* Slot = nullptr;

	ESlateVisibility Visibility = ESlateVisibility::Visible;
	float RenderOpacity = 1.0f;
	FWidgetTransform RenderTransform;
	FVector2D RenderTransformPivot = FVector2D(0.5, 0.5);
	bool bIsEnabled = true;
	bool bIsVariable = true;
	bool bOverride_Cursor = false;
	EMouseCursor::Type Cursor = EMouseCursor::Default;
	FText ToolTipText;
	TObjectPtr<UWidget> ToolTipWidget;
	EWidgetClipping Clipping = EWidgetClipping::Inherit;

	void SetVisibility(ESlateVisibility InVisibility);
	ESlateVisibility GetVisibility() const { return Visibility; }
	// Visible, HitTestInvisible or SelfHitTestInvisible.
	bool IsVisible() const;
	void SetRenderOpacity(float InOpacity);
	float GetRenderOpacity() const { return RenderOpacity; }
	void SetRenderTransform(const FWidgetTransform& InTransform);
	void SetRenderScale(const FVector2D& Scale);
	void SetRenderShear(const FVector2D& Shear);
	void SetRenderTransformAngle(float Angle);
	float GetRenderTransformAngle() const { return RenderTransform.Angle; }
	void SetRenderTranslation(const FVector2D& Translation);
	void SetRenderTransformPivot(const FVector2D& Pivot);
	FVector2D GetRenderTransformPivot() const { return RenderTransformPivot; }
	virtual void SetIsEnabled(bool bInIsEnabled);
	bool GetIsEnabled() const { return bIsEnabled; }
	// Enabled itself and every parent enabled.
	bool IsEnabledInHierarchy() const;
	void SetToolTipText(const FText& InToolTipText) { ToolTipText = InToolTipText; }
	FText GetToolTipText() const { return ToolTipText; }
	void SetToolTip(UWidget* Widget) { ToolTipWidget = Widget; }
	UWidget* GetToolTip() const { return ToolTipWidget.Get(); }
	void SetCursor(EMouseCursor::Type InCursor)
	{
		bOverride_Cursor = true;
		Cursor = InCursor;
	}
	void ResetCursor() { bOverride_Cursor = false; }
	EMouseCursor::Type GetCursor() const { return Cursor; }
	void SetClipping(EWidgetClipping InClipping);
	EWidgetClipping GetClipping() const { return Clipping; }

	bool IsHovered() const;
	bool HasKeyboardFocus() const;
	bool HasAnyUserFocus() const { return HasKeyboardFocus(); }
	bool HasFocusedDescendants() const;
	bool HasMouseCapture() const;
	void SetKeyboardFocus();
	void SetFocus() { SetKeyboardFocus(); }
	void SetUserFocus(UObject* /*PlayerController*/) { SetKeyboardFocus(); }

	// Out of its parent panel (or, for a user widget, off the viewport).
	virtual void RemoveFromParent();
	UPanelWidget* GetParent() const;
	// The user widget whose tree holds this widget, or null.
	UUserWidget* GetOwningUserWidget() const;

	// The geometry of the last layout (and of the events it got): absolute placement and local size.
	const FGeometry& GetCachedGeometry() const { return CachedGeometry; }
	const FGeometry& GetTickSpaceGeometry() const { return CachedGeometry; }
	const FGeometry& GetPaintSpaceGeometry() const { return CachedGeometry; }
	// The size it asks of its parent, in layout units (zero while collapsed).
	FVector2D GetDesiredSize() const { return DesiredSize; }
	// Recomputes desired sizes of this widget and everything below at once.
	void ForceLayoutPrepass();
	// Marks what the widget paints as changed: the area it painted last and the area it paints now are
	// painted again in the next frame. Setters call it; a control whose look follows other state calls
	// it when that state changes. Nothing happens while the widget is not shown.
	void Invalidate(EInvalidateWidgetReason Reason = EInvalidateWidgetReason::Paint);
	void InvalidateLayoutAndVolatility() { Invalidate(EInvalidateWidgetReason::Layout); }
	// Where it paints now (absolute pixels): its box, widened by content that overflows it, in its clip.
	FSlateRect GetPaintBounds() const;
	// Where it painted in the last frame that painted it; false when it has not painted since shown.
	bool GetLastPaintBounds(FSlateRect& OutBounds) const;
	// Part of a tree shown in the viewport (its user widgets have been constructed).
	bool IsConstructed() const { return bLive; }
	// In the viewport's tree now.
	bool IsInViewport() const { return bLive; }

	// ---- The widget layer's own interface (layout, painting, events), for controls to override ----

	// Children in layout and paint order (later ones on top).
	virtual void GetChildWidgets(TArray<UWidget*>& OutChildren) const {}
	virtual FVector2D ComputeDesiredSize() const { return FVector2D(); }
	virtual void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const {}
	// Paints the widget itself, before its children; painting over them comes after.
	virtual void PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const {}
	virtual void PaintOverChildren(FPaintContext& Context, const FGeometry& Geometry) const {}
	virtual bool ClipsChildren() const { return Clipping == EWidgetClipping::ClipToBounds; }
	virtual bool SupportsKeyboardFocus() const { return false; }
	// The colour children inherit as their foreground (UseForeground colours).
	virtual FLinearColor GetForegroundColorForChildren(const FLinearColor& Inherited) const { return Inherited; }
	// A child placed away from its layout position (scrolling) or clipped.
	virtual void OnWidgetTick(const FGeometry& Geometry, float DeltaTime) {}

	virtual FReply SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) { return FReply::Unhandled(); }
	virtual FReply SlateOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event) { return FReply::Unhandled(); }
	virtual FReply SlateOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event) { return FReply::Unhandled(); }
	virtual FReply SlateOnMouseDoubleClick(const FGeometry& Geometry, const FPointerEvent& Event) { return FReply::Unhandled(); }
	virtual FReply SlateOnMouseWheel(const FGeometry& Geometry, const FPointerEvent& Event) { return FReply::Unhandled(); }
	virtual void SlateOnMouseEnter(const FGeometry& Geometry, const FPointerEvent& Event) {}
	virtual void SlateOnMouseLeave(const FPointerEvent& Event) {}
	virtual FReply SlateOnKeyDown(const FGeometry& Geometry, const FKeyEvent& Event) { return FReply::Unhandled(); }
	virtual FReply SlateOnKeyUp(const FGeometry& Geometry, const FKeyEvent& Event) { return FReply::Unhandled(); }
	virtual FReply SlateOnKeyChar(const FGeometry& Geometry, const FCharacterEvent& Event) { return FReply::Unhandled(); }
	virtual void SlateOnFocusReceived(const FFocusEvent& Event) {}
	virtual void SlateOnFocusLost(const FFocusEvent& Event) {}
	virtual void SlateOnMouseCaptureLost() {}

	// Entering and leaving a tree shown in the viewport: user widgets construct and destruct here.
	virtual void OnTreeConstructed() {}
	virtual void OnTreeDestructed() {}
	// A popup this widget opened was closed by the popup layer (a click elsewhere).
	virtual void OnPopupDismissed(UWidget* Popup) {}

	// Layout passes (driven by the viewport): desired sizes bottom-up, then geometry top-down.
	void Prepass();
	void Arrange(const FGeometry& AllottedGeometry, const FSlateRect& ClipRect);
	void Paint(FPaintContext& Context) const;
	void Tick(float DeltaTime);
	// The clip the widget was last laid out in (absolute pixels).
	const FSlateRect& GetCachedClipRect() const { return CachedClipRect; }
	// The geometry a child gets once the child's render transform is applied.
	static FGeometry ApplyRenderTransform(const UWidget& Child, const FGeometry& Layout);

	// Marks this widget and everything below as shown (or no longer), calling the tree hooks.
	void SetLive(bool bInLive);

protected:
	void BeginDestroy() override;

	FGeometry CachedGeometry;
	FSlateRect CachedClipRect;
	FVector2D DesiredSize;
	bool bLive = false;
	mutable FSlateRect LastPaintBounds;
	mutable bool bHasPainted = false;

public:
	// The widget above this one: its panel, or for the root of a user widget's tree, that user widget.
	UWidget* GetLogicalParent() const;
	// Set by a user widget on the root of its tree.
	UWidget* TreeOwner = nullptr;
	// The application's paint count when it last queued this widget to paint again; 0 never.
	uint64 QueuedForPaint = 0;
};

// Where a panel keeps one child, with that panel's placement settings.
class UPanelSlot : public UVisual
{
	DECLARE_KALV_CLASS(UPanelSlot, UVisual)
public:
	UPanelWidget* Parent = nullptr;
	TObjectPtr<UWidget> Content;

	UPanelWidget* GetParent() const { return Parent; }
	UWidget* GetContent() const { return Content.Get(); }
	// A placement setting changed: the content is laid out and painted again.
	void InvalidateContent();
};

// A slot with padding and alignment (box, overlay, border, button, size box, scroll box ... slots).
class UAlignedPanelSlot : public UPanelSlot
{
	DECLARE_KALV_CLASS(UAlignedPanelSlot, UPanelSlot)
public:
	FMargin Padding;
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	EVerticalAlignment VerticalAlignment = VAlign_Fill;

	void SetPadding(FMargin InPadding)
	{
		Padding = InPadding;
		InvalidateContent();
	}
	FMargin GetPadding() const { return Padding; }
	void SetHorizontalAlignment(EHorizontalAlignment InAlignment)
	{
		HorizontalAlignment = InAlignment;
		InvalidateContent();
	}
	EHorizontalAlignment GetHorizontalAlignment() const { return HorizontalAlignment; }
	void SetVerticalAlignment(EVerticalAlignment InAlignment)
	{
		VerticalAlignment = InAlignment;
		InvalidateContent();
	}
	EVerticalAlignment GetVerticalAlignment() const { return VerticalAlignment; }

	// Places content of a desired size in an area, by padding and alignment (local units).
	void AlignChild(const FVector2D& AreaSize, const FVector2D& ChildDesired, FVector2D& OutOffset, FVector2D& OutSize) const;
};

// A widget with children held in slots.
class UPanelWidget : public UWidget
{
	DECLARE_KALV_CLASS(UPanelWidget, UWidget)
public:
	TArray<TObjectPtr<UPanelSlot>> Slots;

	// Adds the widget at the end (taking it out of any other parent) and returns its slot; null for
	// null, for this panel itself or an ancestor, or when a one-child panel is full.
	UPanelSlot* AddChild(UWidget* Content);
	UPanelSlot* InsertChildAt(int32 Index, UWidget* Content);
	bool RemoveChild(UWidget* Content);
	bool RemoveChildAt(int32 Index);
	void ClearChildren();
	UWidget* GetChildAt(int32 Index) const;
	int32 GetChildrenCount() const { return Slots.Num(); }
	int32 GetChildIndex(const UWidget* Content) const;
	bool HasChild(const UWidget* Content) const { return GetChildIndex(Content) != INDEX_NONE; }
	bool HasAnyChildren() const { return Slots.Num() > 0; }
	TArray<UWidget*> GetAllChildren() const;
	bool CanHaveMultipleChildren() const { return bCanHaveMultipleChildren; }
	bool CanAddMoreChildren() const { return bCanHaveMultipleChildren || Slots.Num() == 0; }

	void GetChildWidgets(TArray<UWidget*>& OutChildren) const override;

protected:
	virtual UClass* GetSlotClass() const { return UPanelSlot::StaticClass(); }
	virtual void OnSlotAdded(UPanelSlot* InSlot) {}
	virtual void OnSlotRemoved(UPanelSlot* InSlot) {}
	bool bCanHaveMultipleChildren = true;
};

// A panel of one child (border, button, size box, scale box ...).
class UContentWidget : public UPanelWidget
{
	DECLARE_KALV_CLASS(UContentWidget, UPanelWidget)
public:
	UContentWidget() { bCanHaveMultipleChildren = false; }
	UPanelSlot* SetContent(UWidget* Content);
	UWidget* GetContent() const { return GetChildAt(0); }
	UPanelSlot* GetContentSlot() const { return Slots.Num() > 0 ? Slots[0].Get() : nullptr; }
};
