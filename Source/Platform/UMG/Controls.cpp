/*
 * Implements how the controls measure, arrange and paint themselves and how they answer the
 * pointer, and registers their properties and events by name. ComputeDesiredSize works upwards
 * from the desired size of the content, and ArrangeChildren then divides the allotted geometry
 * among the children that take up space. The pointer handlers change state, broadcast events and
 * return an FReply, whose mouse capture ties a press to its release. The scroll box and the menu
 * anchor also read CachedGeometry outside these passes, so what they compute there follows the
 * last layout.
 */
#include "UMG/Controls.h"

#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Render2D/Painter.h"
#include "Render2D/Texture2D.h"
#include "UMG/SlateApplication.h"
#include "UMG/SlateWidgets.h"
#include "UMG/WidgetLayout.h"

#include <cmath>
#include <nlohmann/json.hpp>

DEFINE_LOG_CATEGORY_STATIC(LogUMGControls, Log, All);

IMPLEMENT_KALV_CLASS(UButtonSlot) {}
IMPLEMENT_KALV_CLASS(UButton)
{
	KPROP(WidgetStyle);
	KPROP(ColorAndOpacity);
	KPROP(BackgroundColor);
	KPROP(IsFocusable);
	KEVENT(OnClicked);
	KEVENT(OnPressed);
	KEVENT(OnReleased);
	KEVENT(OnHovered);
	KEVENT(OnUnhovered);
}
KALV_LAYOUT_SETTINGS(UButton) { Settings.Alias(TEXT("style"), TEXT("WidgetStyle")); }
IMPLEMENT_KALV_CLASS(UBorderSlot) {}
IMPLEMENT_KALV_CLASS(UBorder)
{
	KPROP(Background);
	KPROP(BrushColor);
	KPROP(ContentColorAndOpacity);
	KPROP(Padding);
	KPROP(HorizontalAlignment);
	KPROP(VerticalAlignment);
	KPROP(DesiredSizeScale);
	KEVENT(OnMouseButtonDownEvent);
	KEVENT(OnMouseButtonUpEvent);
	KEVENT(OnMouseMoveEvent);
	KEVENT(OnMouseDoubleClickEvent);
}
KALV_LAYOUT_SETTINGS(UBorder)
{
	Settings.Alias(TEXT("brush"), TEXT("Background"));
	Settings.Alias(TEXT("contentColor"), TEXT("ContentColorAndOpacity"));
	Settings.Alias(TEXT("hAlign"), TEXT("HorizontalAlignment"));
	Settings.Alias(TEXT("vAlign"), TEXT("VerticalAlignment"));
}
IMPLEMENT_KALV_CLASS(UImage)
{
	KPROP(Brush);
	KPROP(ColorAndOpacity);
	KEVENT(OnMouseButtonDownEvent);
}
// The size key leads into the brush because the image has no size field of its own:
// ComputeDesiredSize returns Brush.ImageSize.
KALV_LAYOUT_SETTINGS(UImage) { Settings.Alias(TEXT("desiredSize"), TEXT("Brush.ImageSize")); }
IMPLEMENT_KALV_CLASS(UCheckBox)
{
	KPROP(CheckedState);
	KPROP(CheckColor);
	KEVENT(OnCheckStateChanged);
}
KALV_LAYOUT_SETTINGS(UCheckBox)
{
	// A flag, or one of the three states.
	Settings.Hook(TEXT("checked"),
	    [](UCheckBox* W, const nlohmann::json& J, FString& E)
	    {
		    // A flag can only give Checked or Unchecked, so Undetermined has to be written as a
		    // state.
		    if (J.is_boolean())
		    {
			    W->SetIsChecked(J.get<bool>());
			    return true;
		    }
		    return KalvLayoutValues::ReadEnum(J, W->CheckedState, E);
	    });
}
IMPLEMENT_KALV_CLASS(USizeBoxSlot) {}
IMPLEMENT_KALV_CLASS(USizeBox)
{
	// These go through the setters because a size counts only while its bOverride_ flag is set,
	// and the setters raise that flag along with the value.
	KPROP_SET(WidthOverride, SetWidthOverride);
	KPROP_SET(HeightOverride, SetHeightOverride);
	KPROP_SET(MinDesiredWidth, SetMinDesiredWidth);
	KPROP_SET(MinDesiredHeight, SetMinDesiredHeight);
	KPROP_SET(MaxDesiredWidth, SetMaxDesiredWidth);
	KPROP_SET(MaxDesiredHeight, SetMaxDesiredHeight);
}
IMPLEMENT_KALV_CLASS(UScaleBoxSlot) {}
IMPLEMENT_KALV_CLASS(UScaleBox)
{
	KPROP(Stretch);
	KPROP(StretchDirection);
	KPROP(UserSpecifiedScale);
}
IMPLEMENT_KALV_CLASS(UScrollBoxSlot) {}
IMPLEMENT_KALV_CLASS(UScrollBox)
{
	KPROP(Orientation);
	KPROP(ScrollBarVisibility);
	KPROP(AlwaysShowScrollbar);
	KPROP(ScrollbarThickness);
	KPROP(WheelScrollMultiplier);
	KPROP(ConsumeMouseWheel);
	KEVENT(OnUserScrolled);
}
IMPLEMENT_KALV_ENUM(EConsumeMouseWheel::Type, {{TEXT("WhenScrollingPossible"), EConsumeMouseWheel::WhenScrollingPossible},
                                                  {TEXT("Always"), EConsumeMouseWheel::Always}, {TEXT("Never"), EConsumeMouseWheel::Never}})
IMPLEMENT_KALV_CLASS(UMenuAnchor)
{
	KPROP(MenuClass);
	KPROP(OpenMenu);
	KPROP(Placement);
	KEVENT(OnGetUserMenuContentEvent);
	KEVENT(OnMenuOpenChanged);
}

namespace
{
	// Desired size of the first child, or zero when there is none or it is collapsed. A hidden
	// child still counts, since only Collapsed gives up its space.
	FVector2D ContentDesired(const UPanelWidget* Panel)
	{
		const UWidget* C = Panel->GetChildAt(0);
		return (C && C->GetVisibility() != ESlateVisibility::Collapsed) ? C->GetDesiredSize() : FVector2D();
	}

	// Shrinks the geometry by ExtraPadding, lets the slot align the child in what is left, and
	// shifts the result by the padding's top left corner. In a 100 by 40 geometry with 10 on every
	// side the slot works in 80 by 20, and an offset of (0, 0) becomes (10, 10). Nothing is added
	// without a child, without an aligned slot, or for a collapsed child.
	void ArrangeAlignedContent(const UContentWidget* Panel, const FGeometry& G, const FMargin& ExtraPadding, TArray<FArrangedWidget>& Out)
	{
		UWidget* C = Panel->GetContent();
		const UAlignedPanelSlot* S = Cast<UAlignedPanelSlot>(Panel->GetContentSlot());
		if (!C || !S || C->GetVisibility() == ESlateVisibility::Collapsed)
		{
			return;
		}
		const FVector2D Area = G.GetLocalSize() - ExtraPadding.GetDesiredSize();
		FVector2D Offset, Size;
		// Padding larger than the geometry would give a negative area, so each axis stops at zero
		// before the slot sees it.
		S->AlignChild(FVector2D(FMath::Max(0.0, Area.X), FMath::Max(0.0, Area.Y)), C->GetDesiredSize(), Offset, Size);
		Out.Add({C, G.MakeChild(ExtraPadding.GetTopLeft() + Offset, Size)});
	}

	bool IsLeft(const FPointerEvent& E) { return E.GetEffectingButton() == EKeys::LeftMouseButton; }
}

// ---- Button ----

UButtonSlot::UButtonSlot()
{
	// This padding comes on top of the style's own, so it adds 8 to the width and 4 to the height
	// that the button asks for.
	Padding = FMargin(4, 2);
	HorizontalAlignment = HAlign_Center;
	VerticalAlignment = VAlign_Center;
}

UButton::UButton() {}

// Invalidates the layout and not just the paint, because the pressed and normal styles may have
// different paddings, which changes the desired size and moves the content. Setting the state it
// already has does nothing.
void UButton::SetPressedState(bool bIn)
{
	if (bPressed != bIn)
	{
		bPressed = bIn;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
}

// Hovering changes only which brush is drawn, never the padding, so no layout reason is given.
void UButton::SetHoveredState(bool bIn)
{
	if (bHovered != bIn)
	{
		bHovered = bIn;
		Invalidate();
	}
}

// The order of the tests is the precedence: disabled, pressed, hovered, normal. A button disabled
// while held down therefore shows its disabled brush although bPressed is still set.
const FSlateBrush& UButton::CurrentBrush() const
{
	if (!IsEnabledInHierarchy())
	{
		return WidgetStyle.Disabled;
	}
	if (bPressed)
	{
		return WidgetStyle.Pressed;
	}
	return bHovered ? WidgetStyle.Hovered : WidgetStyle.Normal;
}

// Adds the style's padding and the slot's padding to the content. Content of 50 by 20 with a style
// padding of 2 on every side and the default slot padding gives 50 + 4 + 8 = 62 by 20 + 4 + 4 =
// 28.
FVector2D UButton::ComputeDesiredSize() const
{
	const FMargin& Pad = bPressed ? WidgetStyle.PressedPadding : WidgetStyle.NormalPadding;
	const UAlignedPanelSlot* S = Cast<UAlignedPanelSlot>(GetContentSlot());
	return ContentDesired(this) + Pad.GetDesiredSize() + (S ? S->Padding.GetDesiredSize() : FVector2D());
}

void UButton::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	// The padding must be picked the same way as in ComputeDesiredSize, or the content would be
	// placed in an area other than the one measured for it.
	ArrangeAlignedContent(this, AllottedGeometry, bPressed ? WidgetStyle.PressedPadding : WidgetStyle.NormalPadding, OutArranged);
}

void UButton::PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const
{
	Context.DrawBrush(Geometry, CurrentBrush(), FVector2D(), Geometry.GetLocalSize(), BackgroundColor);
}

// The inherited colour is dropped, not multiplied in, so the content gets ColorAndOpacity alone.
FLinearColor UButton::GetForegroundColorForChildren(const FLinearColor& Inherited) const { return ColorAndOpacity; }

// Starts a press with the left button. Unless the click is due on the press itself, the mouse is
// captured, so the release comes back here even if the pointer has left the button by then.
FReply UButton::SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (!IsLeft(Event))
	{
		return FReply::Unhandled();
	}
	SetPressedState(true);
	// A handler of OnPressed may destroy the button, so the weak pointer is checked before any
	// member is touched again.
	TWeakObjectPtr<UButton> Self(this);
	OnPressed.Broadcast();
	if (!Self.IsValid())
	{
		return FReply::Handled();
	}
	if (ClickMethod == EButtonClickMethod::MouseDown)
	{
		// The press ends before the click is sent. The later release then finds bPressed false and
		// gives neither OnReleased nor a second click.
		SetPressedState(false);
		OnClicked.Broadcast();
		return FReply::Handled();
	}
	return FReply::Handled().CaptureMouse(this);
}

FReply UButton::SlateOnMouseDoubleClick(const FGeometry& Geometry, const FPointerEvent& Event)
{
	// Slate reports the second press of a quick pair as a double click instead of a press.
	// Treating it as a press keeps one click for each press when the user clicks fast.
	return SlateOnMouseButtonDown(Geometry, Event);
}

// Ends a press: the state is cleared first, then OnReleased is sent, then OnClicked if the release
// counts as a click.
FReply UButton::SlateOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (!IsLeft(Event))
	{
		return FReply::Unhandled();
	}
	// Read before SetPressedState clears it, since it tells whether this release belongs to a
	// press of this button.
	const bool bWasPressed = bPressed;
	SetPressedState(false);
	const bool bOver = Geometry.IsUnderLocation(Event.GetScreenSpacePosition());
	FReply Reply = FReply::Handled().ReleaseMouseCapture();
	if (!bWasPressed)
	{
		// Only a button that clicks on release takes a release it did not see pressed.
		if (ClickMethod == EButtonClickMethod::MouseUp && bOver)
		{
			OnClicked.Broadcast();
			return Reply;
		}
		return FReply::Unhandled();
	}
	// OnReleased may destroy or disable the button, so both are tested after it and before the
	// click. The pointer test was made earlier and is kept in a local, as is the reply.
	TWeakObjectPtr<UButton> Self(this);
	OnReleased.Broadcast();
	// A release away from the button is no click.
	if (Self.IsValid() && bOver && IsEnabledInHierarchy())
	{
		OnClicked.Broadcast();
	}
	return Reply;
}

void UButton::SlateOnMouseEnter(const FGeometry& Geometry, const FPointerEvent& Event)
{
	SetHoveredState(true);
	OnHovered.Broadcast();
}

void UButton::SlateOnMouseLeave(const FPointerEvent& Event)
{
	SetHoveredState(false);
	OnUnhovered.Broadcast();
}

// Clears both states so that a button put back into a tree later does not look held or hovered. No
// OnReleased or OnUnhovered is sent for this.
void UButton::OnTreeDestructed()
{
	SetPressedState(false);
	SetHoveredState(false);
}

// ---- Border ----

UBorder::UBorder() { Background = KalvFlatStyle::ColorBrush(FLinearColor::White); }

// A null texture empties the brush but leaves its ImageSize as it was. That size does not enter
// the border's desired size, which comes from the content and the padding.
void UBorder::SetBrushFromTexture(UTexture2D* Texture)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	Background.SetResourceObject(Texture);
	if (Texture)
	{
		Background.ImageSize = FVector2D(Texture->GetSurfaceWidth(), Texture->GetSurfaceHeight());
	}
}

void UBorder::SetBrushFromMaterial(UMaterialInterface* Material)
{
	Background.SetResourceObject(Material);
	Invalidate(EInvalidateWidgetReason::Layout);
}

// Returns the brush's material as a dynamic instance. A plain material is wrapped on the first
// call and the instance is stored back in the brush, so later calls return the same one until
// another resource is set. The result is null when the brush holds no material, for instance a
// texture or nothing.
UMaterialInstanceDynamic* UBorder::GetDynamicMaterial()
{
	UMaterialInterface* M = Cast<UMaterialInterface>(Background.GetResourceObject());
	if (!M)
	{
		return nullptr;
	}
	if (UMaterialInstanceDynamic* D = Cast<UMaterialInstanceDynamic>(M))
	{
		return D;
	}
	UMaterialInstanceDynamic* D = UMaterialInstanceDynamic::Create(M, this);
	Background.SetResourceObject(D);
	return D;
}

// The scale applies to the padding too: content of 100 by 20 with the default padding makes 108 by
// 24, and a scale of (0.5, 1) turns that into 54 by 24.
FVector2D UBorder::ComputeDesiredSize() const { return (ContentDesired(this) + Padding.GetDesiredSize()) * DesiredSizeScale; }

void UBorder::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	UWidget* C = GetContent();
	if (!C || C->GetVisibility() == ESlateVisibility::Collapsed)
	{
		return;
	}
	// The border's own padding and alignment place the content (its slot mirrors them).
	const FVector2D Area = AllottedGeometry.GetLocalSize() - Padding.GetDesiredSize();
	const FVector2D Avail(FMath::Max(0.0, Area.X), FMath::Max(0.0, Area.Y));
	const FVector2D D = C->GetDesiredSize();
	// Fill takes all the room between the paddings; the other alignments take the desired size,
	// cut to that room. For a width of 200, paddings of 4 and a desired width of 100, Fill gives
	// 192 at X 4, Center gives 100 at 4 + 46 = 50, and Right gives 100 at 4 + 92 = 96.
	const double W = HorizontalAlignment == HAlign_Fill ? Avail.X : FMath::Min(D.X, Avail.X);
	const double H = VerticalAlignment == VAlign_Fill ? Avail.Y : FMath::Min(D.Y, Avail.Y);
	double X = Padding.Left, Y = Padding.Top;
	if (HorizontalAlignment == HAlign_Center)
	{
		X += (Avail.X - W) * 0.5;
	}
	else if (HorizontalAlignment == HAlign_Right)
	{
		X += Avail.X - W;
	}
	if (VerticalAlignment == VAlign_Center)
	{
		Y += (Avail.Y - H) * 0.5;
	}
	else if (VerticalAlignment == VAlign_Bottom)
	{
		Y += Avail.Y - H;
	}
	OutArranged.Add({C, AllottedGeometry.MakeChild(FVector2D(X, Y), FVector2D(W, H))});
}

// The pixels behind the brush can change without any setter being called, so each tick compares
// their revision with the one PaintWidget noted and asks for a repaint when they differ.
void UBorder::OnWidgetTick(const FGeometry&, float)
{
	if (Background.GetResourceObject() && KalvBrushResourceRevision(Background) != PaintedRevision)
	{
		Invalidate();
	}
}

void UBorder::PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const
{
	// Noting the revision is what quiets OnWidgetTick; without it a single change of the pixels
	// would invalidate the border on every tick from then on.
	PaintedRevision = KalvBrushResourceRevision(Background);
	Context.DrawBrush(Geometry, Background, FVector2D(), Geometry.GetLocalSize(), BrushColor);
}

// The bound handler's own reply is passed on, so the handler decides whether the event is taken
// and whether the mouse is captured. With nothing bound the event stays unhandled.
FReply UBorder::SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event)
{
	return OnMouseButtonDownEvent.IsBound() ? OnMouseButtonDownEvent.Execute(Geometry, Event).NativeReply : FReply::Unhandled();
}

FReply UBorder::SlateOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event)
{
	return OnMouseButtonUpEvent.IsBound() ? OnMouseButtonUpEvent.Execute(Geometry, Event).NativeReply : FReply::Unhandled();
}

FReply UBorder::SlateOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event)
{
	return OnMouseMoveEvent.IsBound() ? OnMouseMoveEvent.Execute(Geometry, Event).NativeReply : FReply::Unhandled();
}

FReply UBorder::SlateOnMouseDoubleClick(const FGeometry& Geometry, const FPointerEvent& Event)
{
	return OnMouseDoubleClickEvent.IsBound() ? OnMouseDoubleClickEvent.Execute(Geometry, Event).NativeReply : FReply::Unhandled();
}

// ---- Image ----

UImage::UImage() {}

// ImageSize is what the image asks for in layout, so bMatchSize decides whether the texture may
// change it. A 64 by 32 texture makes the image ask for 64 by 32 when it is set; otherwise the
// earlier size stays.
void UImage::SetBrushFromTexture(UTexture2D* Texture, bool bMatchSize)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	Brush.SetResourceObject(Texture);
	if (Texture && bMatchSize)
	{
		Brush.ImageSize = FVector2D(Texture->GetSurfaceWidth(), Texture->GetSurfaceHeight());
	}
}

// The size stays whatever the brush had, because no size is taken from a material here.
void UImage::SetBrushFromMaterial(UMaterialInterface* Material)
{
	Brush.SetResourceObject(Material);
	Invalidate(EInvalidateWidgetReason::Layout);
}

// Works like the border's method of the same name. If the brush already holds a dynamic instance
// it is returned as it is, even when other brushes share it, and parameters set on it then show in
// all of them.
UMaterialInstanceDynamic* UImage::GetDynamicMaterial()
{
	UMaterialInterface* M = Cast<UMaterialInterface>(Brush.GetResourceObject());
	if (!M)
	{
		return nullptr;
	}
	if (UMaterialInstanceDynamic* D = Cast<UMaterialInstanceDynamic>(M))
	{
		return D;
	}
	UMaterialInstanceDynamic* D = UMaterialInstanceDynamic::Create(M, this);
	Brush.SetResourceObject(D);
	return D;
}

// Repaints when the resource's pixels have changed since the last paint; with no resource in the
// brush there is nothing to compare.
void UImage::OnWidgetTick(const FGeometry&, float)
{
	if (Brush.GetResourceObject() && KalvBrushResourceRevision(Brush) != PaintedRevision)
	{
		Invalidate();
	}
}

void UImage::PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const
{
	PaintedRevision = KalvBrushResourceRevision(Brush);
	Context.DrawBrush(Geometry, Brush, FVector2D(), Geometry.GetLocalSize(), ColorAndOpacity);
}

FReply UImage::SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event)
{
	return OnMouseButtonDownEvent.IsBound() ? OnMouseButtonDownEvent.Execute(Geometry, Event).NativeReply : FReply::Unhandled();
}

// ---- Check box ----

UCheckBox::UCheckBox() {}

// The 4 is the gap between the box and its content, and it counts only when the content has a
// width. A bare check box asks for 18 by 18, and one with a 50 by 20 label for 18 + 4 + 50 = 72 by
// 20.
FVector2D UCheckBox::ComputeDesiredSize() const
{
	const FVector2D C = ContentDesired(this);
	return FVector2D(BoxSize + (C.X > 0 ? 4.0 + C.X : 0.0), FMath::Max(BoxSize, C.Y));
}

void UCheckBox::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	UWidget* C = GetContent();
	if (C && C->GetVisibility() != ESlateVisibility::Collapsed)
	{
		// The content gets what remains to the right of the box and the gap, over the full height,
		// and no slot alignment is applied. A width of 100 leaves 78, and a width below 22 leaves
		// zero, not a negative size.
		const FVector2D Size(FMath::Max(0.0, AllottedGeometry.GetLocalSize().X - BoxSize - 4.0), AllottedGeometry.GetLocalSize().Y);
		OutArranged.Add({C, AllottedGeometry.MakeChild(FVector2D(BoxSize + 4.0, 0), Size)});
	}
}

void UCheckBox::PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const
{
	// Centres the box vertically beside content that is taller: in a height of 30 it starts at Y
	// 6.
	const double Y = (Geometry.GetLocalSize().Y - BoxSize) * 0.5;
	Context.DrawRect(Geometry, FVector2D(0, Y), FVector2D(BoxSize, BoxSize), KalvFlatStyle::EditBackground);
	Context.DrawFrame(Geometry, FVector2D(0, Y), FVector2D(BoxSize, BoxSize), 1.0f, KalvFlatStyle::Frame);
	if (CheckedState == ECheckBoxState::Checked)
	{
		// An inset of 4 on each side leaves a 10 by 10 mark inside the 18 by 18 box.
		Context.DrawRect(Geometry, FVector2D(4, Y + 4), FVector2D(BoxSize - 8, BoxSize - 8), CheckColor);
	}
	else if (CheckedState == ECheckBoxState::Undetermined)
	{
		// A bar 2 units high across the middle, from 8 to 10 below the top of the box.
		Context.DrawRect(Geometry, FVector2D(4, Y + BoxSize * 0.5 - 1), FVector2D(BoxSize - 8, 2), CheckColor);
	}
}

// Only arms the box; the state changes on release. The painting does not depend on bPressed, so
// nothing is invalidated here.
FReply UCheckBox::SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (!IsLeft(Event))
	{
		return FReply::Unhandled();
	}
	bPressed = true;
	return FReply::Handled().CaptureMouse(this);
}

// Toggles only when the press began on this box and the pointer is still over it. Letting go
// elsewhere ends the press and leaves the state alone.
FReply UCheckBox::SlateOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (!IsLeft(Event) || !bPressed)
	{
		return FReply::Unhandled();
	}
	bPressed = false;
	if (Geometry.IsUnderLocation(Event.GetScreenSpacePosition()))
	{
		// Everything but Checked becomes Checked, so a click on an undetermined box ticks it, and
		// no click leads back to Undetermined.
		CheckedState = CheckedState == ECheckBoxState::Checked ? ECheckBoxState::Unchecked : ECheckBoxState::Checked;
		OnCheckStateChanged.Broadcast(CheckedState == ECheckBoxState::Checked);
	}
	return FReply::Handled().ReleaseMouseCapture();
}

// ---- Size box ----

USizeBox::USizeBox() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

// The order of the steps is the rule: minimum, then maximum, then override. Content 50 wide with a
// minimum of 80 and a maximum of 60 ends at 60, and a width override of 200 gives 200 whatever the
// others say. The slot's padding is added first, so the limits cover it.
FVector2D USizeBox::ComputeDesiredSize() const
{
	const USizeBoxSlot* S = Cast<USizeBoxSlot>(GetContentSlot());
	FVector2D D = ContentDesired(this) + (S ? S->Padding.GetDesiredSize() : FVector2D());
	if (bOverride_MinDesiredWidth)
	{
		D.X = FMath::Max(D.X, double(MinDesiredWidth));
	}
	if (bOverride_MinDesiredHeight)
	{
		D.Y = FMath::Max(D.Y, double(MinDesiredHeight));
	}
	if (bOverride_MaxDesiredWidth)
	{
		D.X = FMath::Min(D.X, double(MaxDesiredWidth));
	}
	if (bOverride_MaxDesiredHeight)
	{
		D.Y = FMath::Min(D.Y, double(MaxDesiredHeight));
	}
	if (bOverride_WidthOverride)
	{
		D.X = WidthOverride;
	}
	if (bOverride_HeightOverride)
	{
		D.Y = HeightOverride;
	}
	return D;
}

// The limits act only on the desired size. Here the child is aligned in whatever geometry the
// parent allotted, even if that is larger than a maximum.
void USizeBox::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	ArrangeAlignedContent(this, AllottedGeometry, FMargin(), OutArranged);
}

// ---- Scale box ----

UScaleBoxSlot::UScaleBoxSlot()
{
	HorizontalAlignment = HAlign_Center;
	VerticalAlignment = VAlign_Center;
}

UScaleBox::UScaleBox() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

// Only a user specified scale changes the measured size: content of 100 by 40 at 1.5 asks for 150
// by 60. The other modes ask for the content's own size, and the scale is worked out in
// ArrangeChildren.
FVector2D UScaleBox::ComputeDesiredSize() const
{
	return ContentDesired(this) * (Stretch == EStretch::UserSpecified ? UserSpecifiedScale : 1.0f);
}

void UScaleBox::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	UWidget* C = GetContent();
	const UScaleBoxSlot* S = Cast<UScaleBoxSlot>(GetContentSlot());
	if (!C || C->GetVisibility() == ESlateVisibility::Collapsed)
	{
		return;
	}
	FVector2D Offset, Size;
	double Scale = 1.0;
	SScaleBox::Fit(Stretch, StretchDirection, UserSpecifiedScale, S ? S->HorizontalAlignment : HAlign_Center,
	    S ? S->VerticalAlignment : VAlign_Center, AllottedGeometry.GetLocalSize(), C->GetDesiredSize(), Offset, Size, Scale);
	// Fit gives the size in this box's units, while the child is laid out in its own units under
	// Scale, so the size is divided back. A fitted 200 by 80 at scale 2 becomes a child of 100 by
	// 40 drawn twice as large. The offset stays in the box's units.
	OutArranged.Add({C, AllottedGeometry.MakeChild(Offset, Size / Scale, Scale)});
}

// ---- Scroll box ----

UScrollBox::UScrollBox() { Visibility = ESlateVisibility::Visible; }

// Adds up the children along the scroll axis and takes the largest across it: in a vertical box,
// children of 100 by 30 and 80 by 50 give 100 by 80. ScrollWidgetIntoView and ArrangeChildren skip
// the same children; if the three disagreed, offsets would no longer match positions.
FVector2D UScrollBox::ComputeDesiredSize() const
{
	FVector2D Size;
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		const UScrollBoxSlot* B = Cast<UScrollBoxSlot>(S.Get());
		if (!B || !B->Content || B->Content->GetVisibility() == ESlateVisibility::Collapsed)
		{
			continue;
		}
		const FVector2D D = B->Content->GetDesiredSize() + B->Padding.GetDesiredSize();
		if (IsAlongX())
		{
			Size.X += D.X;
			Size.Y = FMath::Max(Size.Y, D.Y);
		}
		else
		{
			Size.Y += D.Y;
			Size.X = FMath::Max(Size.X, D.X);
		}
	}
	return Size;
}

// Measured anew from the slots on each call, unlike the visible length, so children added since
// the last layout already count.
float UScrollBox::GetContentLength() const
{
	const FVector2D D = ComputeDesiredSize();
	return float(IsAlongX() ? D.X : D.Y);
}

float UScrollBox::GetVisibleLength() const
{
	const FVector2D S = CachedGeometry.GetLocalSize();
	return float(IsAlongX() ? S.X : S.Y);
}

float UScrollBox::GetScrollOffsetOfEnd() const { return FMath::Max(0.0f, GetContentLength() - GetVisibleLength()); }

// Share of the content that is in view, and 1 for an empty box: 100 visible of 400 gives 0.25.
float UScrollBox::GetViewFraction() const
{
	const float C = GetContentLength();
	return C > 0.0f ? FMath::Clamp(GetVisibleLength() / C, 0.0f, 1.0f) : 1.0f;
}

// The fraction is of the whole content, not of the scroll range. With 100 visible of 400 the last
// offset is 300, which gives 0.75 and not 1.
float UScrollBox::GetViewOffsetFraction() const
{
	const float C = GetContentLength();
	return C > 0.0f ? FMath::Clamp(ScrollOffset / C, 0.0f, 1.0f) : 0.0f;
}

// Only the lower bound is applied, so the stored offset may lie past the end. ArrangeChildren
// limits its own copy, and ScrollBy brings the stored value back into range.
void UScrollBox::SetScrollOffset(float NewScrollOffset)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	// From code the offset is taken as given (the engine clamps it at the next layout).
	ScrollOffset = FMath::Max(0.0f, NewScrollOffset);
}

bool UScrollBox::ScrollBy(float Delta, bool bFromUser)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	const float End = GetScrollOffsetOfEnd();
	// Starting from the end when the stored offset lies beyond it makes the first step back show
	// at once. With an end of 300, a stored 500 and a delta of -48, the result is 252 and not 300.
	const float Old = FMath::Min(ScrollOffset, End);
	const float New = FMath::Clamp(Old + Delta, 0.0f, End);
	ScrollOffset = New;
	// Only a move by the user that really changed the offset is announced. The returned flag lets
	// the wheel handler pass on a notch that moved nothing.
	if (New != Old && bFromUser)
	{
		OnUserScrolled.Broadcast(New);
	}
	return New != Old;
}

void UScrollBox::ScrollWidgetIntoView(UWidget* WidgetToFind, bool, int32 ScrollDestination, float Padding)
{
	if (!WidgetToFind)
	{
		return;
	}
	// Position of the widget along the content, from the children's desired sizes.
	UWidget* Child = WidgetToFind;
	// Climbs from a nested widget to the direct child that holds it, since only direct children
	// have a position computed here. The whole child is then brought into view. If the climb ends
	// without reaching this box, nothing scrolls.
	while (Child && Child->GetParent() != this)
	{
		Child = Child->GetLogicalParent();
	}
	if (!Child)
	{
		return;
	}
	// Start becomes the sum of the lengths before the child, measured from the top of the content
	// and independent of the present offset.
	double Start = 0.0;
	double Length = 0.0;
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		const UScrollBoxSlot* B = Cast<UScrollBoxSlot>(S.Get());
		if (!B || !B->Content || B->Content->GetVisibility() == ESlateVisibility::Collapsed)
		{
			continue;
		}
		const FVector2D D = B->Content->GetDesiredSize() + B->Padding.GetDesiredSize();
		if (B->Content.Get() == Child)
		{
			Length = IsAlongX() ? D.X : D.Y;
			break;
		}
		Start += IsAlongX() ? D.X : D.Y;
	}
	const double Visible = GetVisibleLength();
	// Without a set destination the box moves as little as possible, and not at all if the child
	// is in view. With 100 visible, an offset of 50 and a child from 180 to 210, the view ends at
	// 150, so the target is 210 - 100 = 110.
	double Target = ScrollOffset;
	if (ScrollDestination == 1) // top
	{
		Target = Start - Padding;
	}
	else if (ScrollDestination == 2) // centre
	{
		Target = Start + Length * 0.5 - Visible * 0.5;
	}
	else if (ScrollDestination == 3) // bottom
	{
		Target = Start + Length - Visible + Padding;
	}
	else if (Start - Padding < ScrollOffset)
	{
		Target = Start - Padding;
	}
	else if (Start + Length + Padding > ScrollOffset + Visible)
	{
		Target = Start + Length + Padding - Visible;
	}
	// The targets can fall outside the range near both ends. Centring a first child 30 long in a
	// view of 100 gives 15 - 50 = -35, which becomes 0.
	ScrollOffset = FMath::Clamp(float(Target), 0.0f, GetScrollOffsetOfEnd());
}

// Hidden and Collapsed switch the bar off even when AlwaysShowScrollbar is set. Painting and the
// press handler both ask here, so a bar that is not drawn cannot be grabbed.
bool UScrollBox::ShowsBar() const
{
	return ScrollBarVisibility != ESlateVisibility::Collapsed && ScrollBarVisibility != ESlateVisibility::Hidden &&
	       (AlwaysShowScrollbar || GetContentLength() > GetVisibleLength());
}

void UScrollBox::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	const FVector2D Area = AllottedGeometry.GetLocalSize();
	const FVector2D Desired = ComputeDesiredSize();
	const double Content = IsAlongX() ? Desired.X : Desired.Y;
	const double Visible = IsAlongX() ? Area.X : Area.Y;
	// Limits a local copy, because the stored offset may be past the end after the content shrank
	// or the box grew.
	const double Offset = FMath::Clamp(double(ScrollOffset), 0.0, FMath::Max(0.0, Content - Visible));
	// The children are laid out from minus the offset and clipped to the box. With an offset of
	// 50, children 30 and 40 long start at -50 and -20, so only the last 20 units of the second
	// one show.
	double Pos = -Offset;
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		const UScrollBoxSlot* B = Cast<UScrollBoxSlot>(S.Get());
		if (!B || !B->Content || B->Content->GetVisibility() == ESlateVisibility::Collapsed)
		{
			continue;
		}
		const FVector2D D = B->Content->GetDesiredSize();
		const FMargin& P = B->Padding;
		if (IsAlongX())
		{
			FVector2D CellOffset, CellSize;
			// The cell is exactly as long as the child with its padding, so the slot's alignment
			// matters only across the scroll axis. Along it the child keeps its desired length and
			// its place follows from Pos.
			B->AlignChild(FVector2D(D.X + P.Left + P.Right, Area.Y), D, CellOffset, CellSize);
			CellSize.X = D.X;
			OutArranged.Add({B->Content.Get(), AllottedGeometry.MakeChild(FVector2D(Pos + P.Left, CellOffset.Y), CellSize)});
			Pos += D.X + P.Left + P.Right;
		}
		else
		{
			FVector2D CellOffset, CellSize;
			B->AlignChild(FVector2D(Area.X, D.Y + P.Top + P.Bottom), D, CellOffset, CellSize);
			CellSize.Y = D.Y;
			OutArranged.Add({B->Content.Get(), AllottedGeometry.MakeChild(FVector2D(CellOffset.X, Pos + P.Top), CellSize)});
			Pos += D.Y + P.Top + P.Bottom;
		}
	}
}

// Drawn after the children and on top of them, since ArrangeChildren reserves no room for the bar.
void UScrollBox::PaintOverChildren(FPaintContext& Context, const FGeometry& Geometry) const
{
	if (!ShowsBar())
	{
		return;
	}
	const FVector2D Area = Geometry.GetLocalSize();
	const double Visible = IsAlongX() ? Area.X : Area.Y;
	// The thumb is as long as the visible share of the track but at least 12 units, so it can
	// still be seen in a very long list.
	const double Thumb = FMath::Max(12.0, Visible * GetViewFraction());
	const double End = GetScrollOffsetOfEnd();
	// Spreads the offset over the track that the thumb leaves free. With 200 visible of 800 the
	// thumb is 50 and the end 600, so an offset of 300 puts it at 150 * 0.5 = 75. The limit of 1
	// is for an offset stored past the end.
	const double At = End > 0.0 ? (Visible - Thumb) * FMath::Min(1.0, ScrollOffset / End) : 0.0;
	if (IsAlongX())
	{
		Context.DrawRect(
		    Geometry, FVector2D(At, Area.Y - ScrollbarThickness), FVector2D(Thumb, ScrollbarThickness), KalvFlatStyle::ScrollBar);
	}
	else
	{
		Context.DrawRect(
		    Geometry, FVector2D(Area.X - ScrollbarThickness, At), FVector2D(ScrollbarThickness, Thumb), KalvFlatStyle::ScrollBar);
	}
}

FReply UScrollBox::SlateOnMouseWheel(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (ConsumeMouseWheel == EConsumeMouseWheel::Never)
	{
		return FReply::Unhandled();
	}
	// The sign is turned because a positive wheel delta means scrolling towards the start: one
	// notch up at the default multiplier moves the offset by -48.
	const bool bMoved = ScrollBy(-Event.GetWheelDelta() * WheelScrollMultiplier, true);
	if (ConsumeMouseWheel == EConsumeMouseWheel::Always)
	{
		return FReply::Handled();
	}
	// When it could not scroll (at an end, or nothing to scroll), the wheel goes on to the widgets below.
	return bMoved ? FReply::Handled() : FReply::Unhandled();
}

FReply UScrollBox::SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (!IsLeft(Event) || !ShowsBar())
	{
		return FReply::Unhandled();
	}
	const FVector2D Local = Geometry.AbsoluteToLocal(Event.GetScreenSpacePosition());
	const FVector2D Area = Geometry.GetLocalSize();
	// The strip is the one PaintOverChildren draws along the right or bottom edge. All of it can
	// be grabbed, not just the thumb, and the press alone moves nothing.
	const bool bOnBar = IsAlongX() ? Local.Y >= Area.Y - ScrollbarThickness : Local.X >= Area.X - ScrollbarThickness;
	if (!bOnBar)
	{
		return FReply::Unhandled();
	}
	bDraggingBar = true;
	// Each move is computed from these two starting values and not from the previous move, so
	// rounding does not build up over a drag.
	DragStartOffset = ScrollOffset;
	DragStartPointer = IsAlongX() ? Local.X : Local.Y;
	return FReply::Handled().CaptureMouse(this);
}

FReply UScrollBox::SlateOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (!bDraggingBar)
	{
		return FReply::Unhandled();
	}
	const FVector2D Local = Geometry.AbsoluteToLocal(Event.GetScreenSpacePosition());
	const double Pointer = IsAlongX() ? Local.X : Local.Y;
	const double Visible = GetVisibleLength();
	const double Fraction = GetViewFraction();
	// Crossing the free track covers the whole range. With 200 visible of 800 the free track is
	// 150 and the range 600, so 15 units of pointer scroll 60. When all the content fits, the
	// fraction is 1; the small floor then avoids a division by zero, and the range of 0 makes the
	// move 0.
	const double Moved = (Pointer - DragStartPointer) / FMath::Max(1e-6, Visible * (1.0 - Fraction)) * GetScrollOffsetOfEnd();
	// ScrollBy takes a difference, so the present offset is subtracted. Going through it gives a
	// drag the same limits and the same event as the wheel.
	ScrollBy(float(DragStartOffset + Moved) - ScrollOffset, true);
	return FReply::Handled();
}

FReply UScrollBox::SlateOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (!bDraggingBar)
	{
		return FReply::Unhandled();
	}
	bDraggingBar = false;
	return FReply::Handled().ReleaseMouseCapture();
}

// ---- Menu anchor ----

UMenuAnchor::UMenuAnchor() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

FVector2D UMenuAnchor::ComputeDesiredSize() const { return ContentDesired(this); }

// The content fills the whole anchor, and no slot alignment is applied.
void UMenuAnchor::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	if (UWidget* C = GetContent(); C && C->GetVisibility() != ESlateVisibility::Collapsed)
	{
		OutArranged.Add({C, AllottedGeometry.MakeChild(FVector2D(), AllottedGeometry.GetLocalSize())});
	}
}

// Gives a screen point on the anchor's edge or at its centre. The default placement, ComboBox, has
// no case of its own and lands at the bottom left corner. For AboveAnchor and MenuLeft, Open still
// has to take off the size of the menu.
FVector2D UMenuAnchor::GetMenuPosition() const
{
	const FGeometry& G = CachedGeometry;
	const FVector2D Size = G.GetLocalSize();
	switch (Placement)
	{
	case MenuPlacement_AboveAnchor:
	case MenuPlacement_CenteredAboveAnchor:
	case MenuPlacement_AboveRightAnchor: return G.LocalToAbsolute(FVector2D(0, 0));
	case MenuPlacement_MenuRight: return G.LocalToAbsolute(FVector2D(Size.X, 0));
	case MenuPlacement_MenuLeft: return G.LocalToAbsolute(FVector2D(0, 0));
	case MenuPlacement_Center: return G.LocalToAbsolute(Size * 0.5);
	default: return G.LocalToAbsolute(FVector2D(0, Size.Y));
	}
}

void UMenuAnchor::Open(bool bFocusMenu)
{
	if (IsOpen())
	{
		return;
	}
	UUserWidget* Menu = nullptr;
	// A bound event takes precedence over MenuClass even when it returns null; in that case only
	// the warning follows and nothing opens.
	if (OnGetUserMenuContentEvent.IsBound())
	{
		Menu = OnGetUserMenuContentEvent.Execute();
	}
	else if (MenuClass)
	{
		Menu = CreateWidget<UUserWidget>(
		    GetOwningUserWidget() ? static_cast<UObject*>(GetOwningUserWidget()) : static_cast<UObject*>(this), MenuClass.Get());
	}
	if (!Menu)
	{
		UE_LOG(LogUMGControls, Warning, TEXT("Menu anchor %s has no menu to open"), *GetName());
		return;
	}
	// From here on IsOpen is true, so a nested call to Open returns early.
	OpenMenu = Menu;
	FSlateApplication& App = FSlateApplication::Get();
	// The position comes from CachedGeometry, so a layout is run first; otherwise an anchor that
	// has just moved would open its menu at the old place.
	App.Layout();
	FVector2D Pos = GetMenuPosition();
	if (Placement == MenuPlacement_AboveAnchor || Placement == MenuPlacement_MenuLeft)
	{
		// The new menu has to be measured before its desired size can be read. That size is in
		// layout units and the position in screen units, hence the scale: a menu 100 high at scale
		// 1.5 moves up by 150.
		Menu->Prepass();
		const double Scale = CachedGeometry.GetScale();
		if (Placement == MenuPlacement_AboveAnchor)
		{
			Pos.Y -= Menu->GetDesiredSize().Y * Scale;
		}
		else
		{
			Pos.X -= Menu->GetDesiredSize().X * Scale;
		}
	}
	App.AddPopup(Menu, this, Pos, FSlateRect::FromGeometry(CachedGeometry));
	if (bFocusMenu)
	{
		App.SetKeyboardFocus(Menu, EFocusCause::SetDirectly);
	}
	OnMenuOpenChanged.Broadcast(true);
}

void UMenuAnchor::Close()
{
	UWidget* Menu = OpenMenu.Get();
	if (!Menu)
	{
		return;
	}
	// Keeps a reference to the menu after OpenMenu is cleared, so that the pointer handed to
	// RemovePopup is still good.
	TObjectPtr<UWidget> Hold = OpenMenu;
	// Cleared before the popup is removed: should the removal come back through OnPopupDismissed,
	// it finds no match there, and the closing is announced only once.
	OpenMenu = nullptr;
	FSlateApplication::Get().RemovePopup(Menu);
	OnMenuOpenChanged.Broadcast(false);
}

void UMenuAnchor::ToggleOpen(bool bFocusOnOpen)
{
	if (IsOpen())
	{
		Close();
	}
	else
	{
		Open(bFocusOnOpen);
	}
}

// The menu is a popup and not a child of the anchor, so it has to be closed here or it would
// outlast the anchor on screen.
void UMenuAnchor::OnTreeDestructed() { Close(); }

// Handles a menu closed by something other than Close. The comparison keeps the dismissal of an
// earlier menu from marking the present one as closed.
void UMenuAnchor::OnPopupDismissed(UWidget* Popup)
{
	if (OpenMenu.Get() == Popup)
	{
		OpenMenu = nullptr;
		OnMenuOpenChanged.Broadcast(false);
	}
}
