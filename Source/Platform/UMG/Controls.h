/*
 * Declares the widgets that users press, tick, scroll and open menus with, and those that frame,
 * show, size or scale content. Except for the image, which has no children, and the scroll box,
 * which has a list, each wraps a single child, and layout, painting and pointer events reach them
 * through overridden virtual methods. The public fields are their settings: a setter such as
 * SetBrush also invalidates the layout, which writing the field directly does not. What the user
 * does is reported through the delegates, while the state setters meant for code stay silent.
 */
#pragma once

#include "UMG/Panels.h"
#include "UMG/UserWidget.h"

// Only pointers to these types appear below, so declaring them is enough and their headers stay
// out of everything that includes this one.
class UTexture2D;
class UMaterialInterface;
class UMaterialInstanceDynamic;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonClickedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonPressedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonReleasedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonHoverEvent);
// Takes a single handler and returns a value, because the handler's reply decides whether the
// event counts as handled; with several handlers there would be no one answer.
DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(FEventReply, FOnPointerEvent, FGeometry, MyGeometry, const FPointerEvent&, MouseEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnCheckBoxComponentStateChanged, bool, bIsChecked);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnUserScrolledEvent, float, CurrentOffset);
// Returns the menu to show, so it too can have only one handler.
DECLARE_DYNAMIC_DELEGATE_RetVal(UUserWidget*, FGetUserWidget);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMenuOpenChangedEvent, bool, bIsOpen);

namespace EButtonClickMethod
{
	enum Type : uint8
	{
		// The click comes on release, and only if the pointer is still over the button.
		DownAndUp,
		// The click comes with the press itself, and the release that follows sends no event.
		MouseDown,
		// Like DownAndUp, but a release over the button also clicks when the press began somewhere
		// else.
		MouseUp,
		PreciseClick,
	};
}

// ---- Button: a clickable frame around one child ----

class UButtonSlot : public UAlignedPanelSlot
{
	DECLARE_KALV_CLASS(UButtonSlot, UAlignedPanelSlot)
public:
	UButtonSlot();
};

// A press lasts from the left button going down until the release, a lost capture or the removal
// from the tree. During that time bPressed selects the pressed brush and padding, so the state
// affects the layout as well as the look.
class UButton : public UContentWidget
{
	DECLARE_KALV_CLASS(UButton, UContentWidget)
public:
	UButton();

	FButtonStyle WidgetStyle;
	// Reaches the children as their foreground colour; the button's own brush is drawn with
	// BackgroundColor instead.
	FLinearColor ColorAndOpacity = FLinearColor::White;
	FLinearColor BackgroundColor = FLinearColor::White;
	EButtonClickMethod::Type ClickMethod = EButtonClickMethod::DownAndUp;
	bool IsFocusable = true;

	// For a click on release the order is OnPressed, OnReleased, OnClicked. Letting go away from
	// the button still sends OnReleased but not OnClicked.
	FOnButtonClickedEvent OnClicked;
	FOnButtonPressedEvent OnPressed;
	FOnButtonReleasedEvent OnReleased;
	FOnButtonHoverEvent OnHovered;
	FOnButtonHoverEvent OnUnhovered;

	// A style brings its own paddings, which are part of the desired size, so a new one needs a
	// new layout.
	void SetStyle(const FButtonStyle& InStyle)
	{
		WidgetStyle = InStyle;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	const FButtonStyle& GetStyle() const { return WidgetStyle; }
	void SetColorAndOpacity(FLinearColor InColorAndOpacity)
	{
		ColorAndOpacity = InColorAndOpacity;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	FLinearColor GetColorAndOpacity() const { return ColorAndOpacity; }
	void SetBackgroundColor(FLinearColor InBackgroundColor)
	{
		BackgroundColor = InBackgroundColor;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	FLinearColor GetBackgroundColor() const { return BackgroundColor; }
	void SetClickMethod(EButtonClickMethod::Type In)
	{
		ClickMethod = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	bool IsPressed() const { return bPressed; }

	FVector2D ComputeDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;
	void PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const override;
	FLinearColor GetForegroundColorForChildren(const FLinearColor& Inherited) const override;
	bool SupportsKeyboardFocus() const override { return false; }
	FReply SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseDoubleClick(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event) override;
	void SlateOnMouseEnter(const FGeometry& Geometry, const FPointerEvent& Event) override;
	void SlateOnMouseLeave(const FPointerEvent& Event) override;
	// Ends the press without OnReleased or OnClicked; a release that arrives later finds bPressed
	// false and does not count as the end of a press.
	void SlateOnMouseCaptureLost() override { SetPressedState(false); }
	void OnTreeDestructed() override;

protected:
	// Measuring and arranging cast the slot to UAlignedPanelSlot, and content in a slot of another
	// kind would not be placed, so this class has to stay derived from it.
	UClass* GetSlotClass() const override { return UButtonSlot::StaticClass(); }
	const FSlateBrush& CurrentBrush() const;
	// Change the two flags through these methods only, since they request the repaint or layout
	// that makes the new state visible.
	void SetPressedState(bool bIn);
	void SetHoveredState(bool bIn);
	bool bPressed = false;
	bool bHovered = false;
};

// ---- Border: a brush behind one child, with mouse events for the game to bind ----

class UBorderSlot : public UAlignedPanelSlot
{
	DECLARE_KALV_CLASS(UBorderSlot, UAlignedPanelSlot)
};

// The content is placed by the border's own Padding and alignments, not by those of its slot, so
// these are the values to change.
class UBorder : public UContentWidget
{
	DECLARE_KALV_CLASS(UBorder, UContentWidget)
public:
	UBorder();

	FSlateBrush Background;
	// Goes to the drawing of the background only; the children take ContentColorAndOpacity.
	FLinearColor BrushColor = FLinearColor::White;
	FLinearColor ContentColorAndOpacity = FLinearColor::White;
	FMargin Padding = FMargin(4, 2);
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	EVerticalAlignment VerticalAlignment = VAlign_Fill;
	// Scales the size the border asks for, not the content: the child is still arranged at normal
	// scale in whatever area the border is given.
	FVector2D DesiredSizeScale = FVector2D(1, 1);
	bool bShowEffectWhenDisabled = true;

	// Each of these takes one handler, and a second binding replaces the first. An event that is
	// not bound is answered as unhandled.
	FOnPointerEvent OnMouseButtonDownEvent;
	FOnPointerEvent OnMouseButtonUpEvent;
	FOnPointerEvent OnMouseMoveEvent;
	FOnPointerEvent OnMouseDoubleClickEvent;

	void SetBrushColor(FLinearColor Color)
	{
		BrushColor = Color;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	FLinearColor GetBrushColor() const { return BrushColor; }
	void SetContentColorAndOpacity(FLinearColor Color)
	{
		ContentColorAndOpacity = Color;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	FLinearColor GetContentColorAndOpacity() const { return ContentColorAndOpacity; }
	void SetBrush(const FSlateBrush& InBrush)
	{
		Background = InBrush;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	const FSlateBrush& GetBrush() const { return Background; }
	void SetBrushFromTexture(UTexture2D* Texture);
	void SetBrushFromMaterial(UMaterialInterface* Material);
	// Not a plain getter: it may put a new dynamic instance into Background, and a copy of the
	// brush taken earlier still holds the former material.
	UMaterialInstanceDynamic* GetDynamicMaterial();
	void SetPadding(FMargin InPadding)
	{
		Padding = InPadding;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	FMargin GetPadding() const { return Padding; }
	void SetHorizontalAlignment(EHorizontalAlignment In)
	{
		HorizontalAlignment = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetVerticalAlignment(EVerticalAlignment In)
	{
		VerticalAlignment = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetDesiredSizeScale(FVector2D In)
	{
		DesiredSizeScale = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}

	FVector2D ComputeDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;
	void PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const override;
	void OnWidgetTick(const FGeometry& Geometry, float DeltaTime) override;
	// Replaces the inherited colour, so the tints of nested borders do not multiply.
	FLinearColor GetForegroundColorForChildren(const FLinearColor& Inherited) const override { return ContentColorAndOpacity; }
	FReply SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseDoubleClick(const FGeometry& Geometry, const FPointerEvent& Event) override;

protected:
	UClass* GetSlotClass() const override { return UBorderSlot::StaticClass(); }
	// The revision of the brush's pixels last painted (a render target redrawn paints it again).
	mutable uint64 PaintedRevision = 0;
};

// ---- Image ----

class UImage : public UWidget
{
	DECLARE_KALV_CLASS(UImage, UWidget)
public:
	UImage();

	// Its ImageSize is the image's desired size, so a new brush can move the widgets around the
	// image.
	FSlateBrush Brush;
	FLinearColor ColorAndOpacity = FLinearColor::White;
	FOnPointerEvent OnMouseButtonDownEvent;

	void SetBrush(const FSlateBrush& InBrush)
	{
		Brush = InBrush;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	const FSlateBrush& GetBrush() const { return Brush; }
	void SetBrushFromTexture(UTexture2D* Texture, bool bMatchSize = false);
	// Swaps only the resource; the brush keeps its size and tint.
	void SetBrushResourceObject(UObject* ResourceObject)
	{
		Brush.SetResourceObject(ResourceObject);
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetBrushFromMaterial(UMaterialInterface* Material);
	// A dynamic material made from the brush's material the first time (and kept as the brush).
	UMaterialInstanceDynamic* GetDynamicMaterial();
	void SetColorAndOpacity(FLinearColor InColorAndOpacity)
	{
		ColorAndOpacity = InColorAndOpacity;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	FLinearColor GetColorAndOpacity() const { return ColorAndOpacity; }
	// Overwrites the alpha alone and keeps the colour. A later SetColorAndOpacity replaces both.
	void SetOpacity(float InOpacity)
	{
		ColorAndOpacity.A = InOpacity;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetBrushTintColor(FSlateColor TintColor)
	{
		Brush.TintColor = TintColor;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetBrushSize(FVector2D DesiredSize)
	{
		Brush.ImageSize = DesiredSize;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	// Writes the same field as SetBrushSize, so the later of the two calls wins, and SetBrush
	// replaces the value again.
	void SetDesiredSizeOverride(FVector2D DesiredSize)
	{
		Brush.ImageSize = DesiredSize;
		Invalidate(EInvalidateWidgetReason::Layout);
	}

	FVector2D ComputeDesiredSize() const override { return Brush.ImageSize; }
	void PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const override;
	void OnWidgetTick(const FGeometry& Geometry, float DeltaTime) override;
	FReply SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) override;

protected:
	// Revision of the brush's pixels at the last paint. It is mutable because the const
	// PaintWidget writes it, and OnWidgetTick compares against it.
	mutable uint64 PaintedRevision = 0;
};

// ---- Check box ----

class UCheckBox : public UContentWidget
{
	DECLARE_KALV_CLASS(UCheckBox, UContentWidget)
public:
	UCheckBox();

	ECheckBoxState CheckedState = ECheckBoxState::Unchecked;
	FLinearColor CheckColor = KalvFlatStyle::Check;
	FOnCheckBoxComponentStateChanged OnCheckStateChanged;

	// Undetermined counts as not checked, so callers that must tell the two apart need
	// GetCheckedState.
	bool IsChecked() const { return CheckedState == ECheckBoxState::Checked; }
	// From code: no event.
	void SetIsChecked(bool InIsChecked)
	{
		CheckedState = InIsChecked ? ECheckBoxState::Checked : ECheckBoxState::Unchecked;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	// The way for code to reach Undetermined. Like SetIsChecked it sends no event, so a handler of
	// OnCheckStateChanged may call it without setting itself off again.
	void SetCheckedState(ECheckBoxState InState)
	{
		CheckedState = InState;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	ECheckBoxState GetCheckedState() const { return CheckedState; }
	bool IsPressed() const { return bPressed; }

	FVector2D ComputeDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;
	void PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const override;
	FReply SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event) override;
	// Drops the press without toggling; a release that still arrives is then ignored.
	void SlateOnMouseCaptureLost() override { bPressed = false; }

protected:
	// Side of the square in layout units, shared by measuring, arranging and painting. The check
	// mark is drawn 8 units smaller, so the side has to stay above 8 for the mark to be visible.
	static constexpr double BoxSize = 18.0;
	bool bPressed = false;
};

// ---- Size box: overrides or limits its child's size ----

class USizeBoxSlot : public UAlignedPanelSlot
{
	DECLARE_KALV_CLASS(USizeBoxSlot, UAlignedPanelSlot)
};

// Each limit is a value with a flag of its own, and the value is ignored while the flag is false.
// That way 0 can be a real limit and does not have to mean that none is set.
class USizeBox : public UContentWidget
{
	DECLARE_KALV_CLASS(USizeBox, UContentWidget)
public:
	USizeBox();

	float WidthOverride = 0.0f;
	float HeightOverride = 0.0f;
	float MinDesiredWidth = 0.0f;
	float MinDesiredHeight = 0.0f;
	float MaxDesiredWidth = 0.0f;
	float MaxDesiredHeight = 0.0f;
	bool bOverride_WidthOverride = false;
	bool bOverride_HeightOverride = false;
	bool bOverride_MinDesiredWidth = false;
	bool bOverride_MinDesiredHeight = false;
	bool bOverride_MaxDesiredWidth = false;
	bool bOverride_MaxDesiredHeight = false;

	// Raises the flag together with the value. Writing WidthOverride directly while the flag is
	// false has no effect on the size.
	void SetWidthOverride(float In)
	{
		bOverride_WidthOverride = true;
		WidthOverride = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	// Lowers only the flag. The value stays stored, so GetWidthOverride still returns it, and the
	// width is measured from the content and the other limits again.
	void ClearWidthOverride()
	{
		bOverride_WidthOverride = false;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetHeightOverride(float In)
	{
		bOverride_HeightOverride = true;
		HeightOverride = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void ClearHeightOverride()
	{
		bOverride_HeightOverride = false;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	// Raises the width of smaller content and leaves larger content alone. It has no effect while
	// a width override is set.
	void SetMinDesiredWidth(float In)
	{
		bOverride_MinDesiredWidth = true;
		MinDesiredWidth = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void ClearMinDesiredWidth()
	{
		bOverride_MinDesiredWidth = false;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetMinDesiredHeight(float In)
	{
		bOverride_MinDesiredHeight = true;
		MinDesiredHeight = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void ClearMinDesiredHeight()
	{
		bOverride_MinDesiredHeight = false;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	// Applied after the minimum, so where the two conflict the maximum wins. It covers the slot's
	// padding as well as the content.
	void SetMaxDesiredWidth(float In)
	{
		bOverride_MaxDesiredWidth = true;
		MaxDesiredWidth = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void ClearMaxDesiredWidth()
	{
		bOverride_MaxDesiredWidth = false;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetMaxDesiredHeight(float In)
	{
		bOverride_MaxDesiredHeight = true;
		MaxDesiredHeight = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void ClearMaxDesiredHeight()
	{
		bOverride_MaxDesiredHeight = false;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	// The stored value whether or not the override is in force; bOverride_WidthOverride tells
	// which.
	float GetWidthOverride() const { return WidthOverride; }
	float GetHeightOverride() const { return HeightOverride; }

	FVector2D ComputeDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;

protected:
	UClass* GetSlotClass() const override { return USizeBoxSlot::StaticClass(); }
};

// ---- Scale box: scales its child to fit ----

class UScaleBoxSlot : public UAlignedPanelSlot
{
	DECLARE_KALV_CLASS(UScaleBoxSlot, UAlignedPanelSlot)
public:
	UScaleBoxSlot();
};

// The child is laid out at its own size and drawn under a scale, so its contents grow or shrink as
// a whole instead of being arranged anew for the room there is.
class UScaleBox : public UContentWidget
{
	DECLARE_KALV_CLASS(UScaleBox, UContentWidget)
public:
	UScaleBox();
	EStretch::Type Stretch = EStretch::ScaleToFit;
	EStretchDirection::Type StretchDirection = EStretchDirection::Both;
	// Enters the size the box asks for only while Stretch is UserSpecified; the default of 1
	// leaves the content at its own size.
	float UserSpecifiedScale = 1.0f;

	void SetStretch(EStretch::Type In)
	{
		Stretch = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetStretchDirection(EStretchDirection::Type In)
	{
		StretchDirection = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetUserSpecifiedScale(float In)
	{
		UserSpecifiedScale = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}

	FVector2D ComputeDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;

protected:
	UClass* GetSlotClass() const override { return UScaleBoxSlot::StaticClass(); }
};

// ---- Scroll box: a list of children larger than itself, scrolled by the wheel or from code ----

namespace EConsumeMouseWheel
{
	enum Type : uint8
	{
		// Takes the wheel only if the offset really moved, so at either end an outer scroll box
		// can carry on.
		WhenScrollingPossible,
		// Takes the wheel even when nothing moved, which keeps an outer scroll box still.
		Always,
		// The wheel leaves this box alone; dragging the bar and calls from code still scroll it.
		Never,
	};
}
// The names by which the values are known stand in IMPLEMENT_KALV_ENUM in Controls.cpp, so a new
// value needs an entry there too.
DECLARE_KALV_ENUM(EConsumeMouseWheel::Type);

class UScrollBoxSlot : public UAlignedPanelSlot
{
	DECLARE_KALV_CLASS(UScrollBoxSlot, UAlignedPanelSlot)
};

// The position is ScrollOffset, in layout units from the start of the content. The stored value
// may lie past the end after SetScrollOffset or when the content shrinks, so the methods that use
// it limit it themselves.
class UScrollBox : public UPanelWidget
{
	DECLARE_KALV_CLASS(UScrollBox, UPanelWidget)
public:
	UScrollBox();

	EOrientation Orientation = Orient_Vertical;
	ESlateVisibility ScrollBarVisibility = ESlateVisibility::Visible;
	EConsumeMouseWheel::Type ConsumeMouseWheel = EConsumeMouseWheel::WhenScrollingPossible;
	// Shows the bar even when all the content fits, though not against a ScrollBarVisibility of
	// Hidden or Collapsed.
	bool AlwaysShowScrollbar = false;
	// Width of the strip that is drawn and that can be grabbed. It lies over the edge of the
	// children, so a thicker bar covers more of them.
	float ScrollbarThickness = 8.0f;
	// Layout units per wheel notch.
	float WheelScrollMultiplier = 48.0f;
	// Sent when the wheel or the bar changes the offset, with the new offset. SetScrollOffset and
	// ScrollWidgetIntoView do not send it.
	FOnUserScrolledEvent OnUserScrolled;

	void SetScrollOffset(float NewScrollOffset);
	// The offset as stored, which may be larger than GetScrollOffsetOfEnd until the next scroll by
	// the user or into view.
	float GetScrollOffset() const { return ScrollOffset; }
	// The largest offset: content length minus the visible length (0 when it all fits).
	float GetScrollOffsetOfEnd() const;
	float GetViewOffsetFraction() const;
	float GetViewFraction() const;
	void ScrollToStart() { SetScrollOffset(0.0f); }
	// The end is computed from the present children but from the visible length of the last
	// layout, so after a resize the call is exact only once a layout has run.
	void ScrollToEnd() { SetScrollOffset(GetScrollOffsetOfEnd()); }
	// Scrolls so the widget (a child or inside one) is in view.
	void ScrollWidgetIntoView(UWidget* WidgetToFind, bool AnimateScroll = true, int32 ScrollDestination = 0, float Padding = 0.0f);
	void SetOrientation(EOrientation In)
	{
		Orientation = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	EOrientation GetOrientation() const { return Orientation; }
	void SetScrollBarVisibility(ESlateVisibility In)
	{
		ScrollBarVisibility = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetAlwaysShowScrollbar(bool In)
	{
		AlwaysShowScrollbar = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetConsumeMouseWheel(EConsumeMouseWheel::Type In)
	{
		ConsumeMouseWheel = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetWheelScrollMultiplier(float In)
	{
		WheelScrollMultiplier = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	// Only X is used, for a horizontal bar as well as a vertical one.
	void SetScrollbarThickness(const FVector2D& In)
	{
		ScrollbarThickness = float(In.X);
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetAnimateWheelScrolling(bool) {}
	void EndInertialScrolling() {}

	FVector2D ComputeDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;
	// Needed because children outside the view are still arranged, before the start or past the
	// end of the box, and would otherwise be drawn over its neighbours.
	bool ClipsChildren() const override { return true; }
	void PaintOverChildren(FPaintContext& Context, const FGeometry& Geometry) const override;
	FReply SlateOnMouseWheel(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event) override;
	// Without this a drag whose release never arrives would go on with the next pointer move.
	void SlateOnMouseCaptureLost() override { bDraggingBar = false; }

	// Content length along the scroll axis and the visible length, from the last layout.
	float GetContentLength() const;
	float GetVisibleLength() const;

protected:
	UClass* GetSlotClass() const override { return UScrollBoxSlot::StaticClass(); }
	bool IsAlongX() const { return Orientation == Orient_Horizontal; }
	bool ShowsBar() const;
	// Moves the offset within its range and returns whether it changed; bFromUser decides whether
	// a change is announced.
	bool ScrollBy(float Delta, bool bFromUser);
	float ScrollOffset = 0.0f;
	bool bDraggingBar = false;
	// Offset and pointer position when the bar was grabbed, the pointer in local units along the
	// scroll axis. Both have a meaning only while bDraggingBar is true.
	double DragStartOffset = 0.0;
	double DragStartPointer = 0.0;
};

// ---- Menu anchor: opens a fresh menu widget beside itself ----

class UMenuAnchor : public UContentWidget
{
	DECLARE_KALV_CLASS(UMenuAnchor, UContentWidget)
public:
	UMenuAnchor();

	// Used only when OnGetUserMenuContentEvent is not bound. A new widget is made each time the
	// menu opens, so nothing of the last menu's state carries over.
	TSubclassOf<UUserWidget> MenuClass;
	FGetUserWidget OnGetUserMenuContentEvent;
	FOnMenuOpenChangedEvent OnMenuOpenChanged;
	EMenuPlacement::Type Placement = MenuPlacement_ComboBox;
	bool bFitInWindow = true;
	bool ShouldDeferPaintingAfterWindowContent = true;
	bool UseApplicationMenuStack = true;

	// Makes the menu (from MenuClass, or the bound content event) and shows it; a menu already open
	// stays as it is.
	void Open(bool bFocusMenu = false);
	// Destroys the open menu.
	void Close();
	void ToggleOpen(bool bFocusOnOpen = false);
	// OpenMenu is the only record of the state, so whatever ends a menu has to clear it, or the
	// anchor could not open again.
	bool IsOpen() const { return OpenMenu.Get() != nullptr; }
	bool ShouldOpenDueToClick() const { return !IsOpen(); }
	// Based on the geometry of the last layout, which is why Open runs one before calling it.
	FVector2D GetMenuPosition() const;
	bool HasOpenSubMenus() const { return false; }
	void FitInWindow(bool bFit) { bFitInWindow = bFit; }
	void SetPlacement(EMenuPlacement::Type In)
	{
		Placement = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	UWidget* GetMenuWidget() const { return OpenMenu.Get(); }

	FVector2D ComputeDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;
	void OnTreeDestructed() override;
	void OnPopupDismissed(UWidget* Popup) override;

	// The menu while it is open, otherwise null. Open sets it; Close and OnPopupDismissed clear it
	// before they send OnMenuOpenChanged, so a handler already sees IsOpen as false and may open
	// the menu again.
	TObjectPtr<UWidget> OpenMenu;
};
