/*
 * Carries the widget tree through its passes: Prepass computes desired sizes from the leaves up,
 * Arrange hands boxes and clip rectangles down into CachedGeometry and CachedClipRect, and Paint
 * and Tick then work from those cached values. SetLive switches a subtree on when it joins a shown
 * tree and off when it leaves, and Invalidate has an effect only in between. Panels link parent
 * and child through a slot, and GetLogicalParent walks the links back up, also across the root of
 * a user widget. The drawing helpers of FPaintContext apply tint, opacity and transform in front
 * of the painter.
 */
#include "UMG/Widget.h"

#include "Render2D/Font.h"
#include "Render2D/Painter.h"
#include "Render2D/Texture.h"
#include "UMG/SlateApplication.h"
#include "UMG/UserWidget.h"
#include "UMG/WidgetLayout.h"

#include <cmath>
#include <nlohmann/json.hpp>

DEFINE_LOG_CATEGORY_STATIC(LogUMG, Log, All);

IMPLEMENT_KALV_CLASS(UVisual) {}

IMPLEMENT_KALV_CLASS(UWidget)
{
	KPROP(Visibility);
	KPROP_SET(RenderOpacity, SetRenderOpacity);
	KPROP(RenderTransform);
	KPROP(RenderTransformPivot);
	KPROP(bIsEnabled);
	KPROP(bIsVariable);
	KPROP(bOverride_Cursor);
	KPROP_SET(Cursor, SetCursor);
	KPROP_SET(ToolTipText, SetToolTipText);
	KPROP(ToolTipWidget);
}
KALV_LAYOUT_SETTINGS(UWidget)
{
	Settings.Alias(TEXT("renderAngle"), TEXT("RenderTransform.Angle"));
	Settings.Alias(TEXT("renderScale"), TEXT("RenderTransform.Scale"));
	Settings.Alias(TEXT("renderTranslation"), TEXT("RenderTransform.Translation"));
	Settings.Alias(TEXT("renderPivot"), TEXT("RenderTransformPivot"));
	Settings.Alias(TEXT("toolTip"), TEXT("ToolTipText"));
	// A flag in the file, a mode in the widget.
	Settings.Hook(TEXT("clipping"),
	    [](UWidget* W, const nlohmann::json& J, FString& E)
	    {
		    if (!J.is_boolean())
		    {
			    E = TEXT("true or false is expected");
			    return false;
		    }
		    W->Clipping = J.get<bool>() ? EWidgetClipping::ClipToBounds : EWidgetClipping::Inherit;
		    return true;
	    });
}

IMPLEMENT_KALV_CLASS(UPanelSlot) { KPROP(Content); }

IMPLEMENT_KALV_CLASS(UAlignedPanelSlot)
{
	KPROP(Padding);
	KPROP(HorizontalAlignment);
	KPROP(VerticalAlignment);
}
KALV_LAYOUT_SETTINGS(UAlignedPanelSlot)
{
	Settings.Alias(TEXT("hAlign"), TEXT("HorizontalAlignment"));
	Settings.Alias(TEXT("vAlign"), TEXT("VerticalAlignment"));
}

IMPLEMENT_KALV_CLASS(UPanelWidget) { KPROP(Slots); }

IMPLEMENT_KALV_CLASS(UContentWidget) {}

// ---- Painting helpers ----

void FPaintContext::EnterLocalSpace(const FGeometry& Geometry) const
{
	const FSlateRenderTransform& T = Geometry.Transform;
	Painter.ResetTransform();
	Painter.Translate(T.Translation);
	if (T.HasRotationOrShear())
	{
		const double Angle = T.GetAngle();
		Painter.Rotate(Angle);
		// Turning back by the angle undoes the rotation. For a quarter turn at scale 2, M10 = 2
		// and M01 = -2; C is 0 and S is -1, so Sx = 0 + 1 * 2 = 2 and Sy = -1 * -2 + 0 = 2.
		const double Rad = -Angle * UE_DOUBLE_PI / 180.0;
		const double C = std::cos(Rad), S = std::sin(Rad);
		// The rotation taken out of the linear part leaves the scale on the diagonal.
		const double Sx = C * T.M00 - S * T.M10;
		const double Sy = S * T.M01 + C * T.M11;
		Painter.Scale(FVector2D(Sx, Sy));
	}
	else
	{
		Painter.Scale(FVector2D(T.M00, T.M11));
	}
}

bool FPaintContext::Touches(const FSlateRect& Rect) const
{
	// A null list means no limit on what is painted; an empty one touches nothing.
	if (!Damage)
	{
		return true;
	}
	for (const FSlateRect& D : *Damage)
	{
		if (D.Intersects(Rect))
		{
			return true;
		}
	}
	return false;
}

FLinearColor FPaintContext::Tint(const FLinearColor& Color) const
{
	FLinearColor C = Color;
	// Alpha 0.8 under opacity 0.5 becomes 0.4, and 0.2 when this widget or one above it is
	// disabled, as Paint folds both into bParentEnabled. The colour channels stay as they are.
	C.A *= Opacity;
	if (!bParentEnabled)
	{
		C.A *= 0.5f;
	}
	return C;
}

void FPaintContext::DrawRect(const FGeometry& Geometry, const FVector2D& Position, const FVector2D& Size, const FLinearColor& Color) const
{
	const FLinearColor C = Tint(Color);
	if (C.A <= 0.0f || Size.X <= 0.0 || Size.Y <= 0.0)
	{
		return;
	}
	EnterLocalSpace(Geometry);
	Painter.FillRect(Position, Size, C);
}

void FPaintContext::DrawFrame(
    const FGeometry& Geometry, const FVector2D& Position, const FVector2D& Size, float Thickness, const FLinearColor& Color) const
{
	const FLinearColor C = Tint(Color);
	if (C.A <= 0.0f || Thickness <= 0.0f)
	{
		return;
	}
	EnterLocalSpace(Geometry);
	// Insetting the line's centre by half its thickness keeps the frame inside the box: 100 by 20
	// with thickness 2 strokes a 98 by 18 rectangle at (1, 1).
	const float H = Thickness * 0.5f;
	Painter.StrokeRect(Position + FVector2D(H, H), Size - FVector2D(Thickness, Thickness), Thickness, C);
}

void FPaintContext::DrawBrush(const FGeometry& Geometry, const FSlateBrush& Brush, const FVector2D& Position, const FVector2D& Size,
    const FLinearColor& ColorTint) const
{
	if (Brush.DrawAs == ESlateBrushDrawType::NoDrawType || Size.X <= 0.0 || Size.Y <= 0.0)
	{
		return;
	}
	const FLinearColor C = Tint(Brush.TintColor.GetColor(Foreground) * ColorTint);
	if (C.A <= 0.0f)
	{
		return;
	}
	EnterLocalSpace(Geometry);
	// A resource decides alone: DrawAs picks a shape only for a brush without one, and a resource
	// with no surface draws nothing rather than a filled box.
	if (UObject* Resource = Brush.GetResourceObject())
	{
		if (const UTexture* Texture = Cast<UTexture>(Resource))
		{
			if (const FTextureResource* Res = Texture->GetResource())
			{
				if (Res->GetSurface().IsValid())
				{
					Painter.DrawImage(Res->GetSurface(), Position, Size, FVector2D(0, 0), FVector2D(1, 1), C);
					return;
				}
			}
			// A texture without pixels yet draws nothing.
			return;
		}
		if (const FPainterSurface* Surface = KalvBrushResourceSurface(Resource))
		{
			Painter.DrawImage(*Surface, Position, Size, FVector2D(0, 0), FVector2D(1, 1), C);
		}
		return;
	}
	switch (Brush.DrawAs)
	{
	case ESlateBrushDrawType::RoundedBox:
		Painter.FillRoundedRect(Position, Size, Brush.CornerRadius, C);
		if (Brush.OutlineWidth > 0.0f)
		{
			Painter.StrokeRoundedRect(Position, Size, Brush.CornerRadius, Brush.OutlineWidth, Tint(Brush.OutlineColor));
		}
		break;
	case ESlateBrushDrawType::Border:
	{
		const float T = FMath::Max(1.0f, Brush.Margin.Left);
		Painter.StrokeRect(Position + FVector2D(T * 0.5, T * 0.5), Size - FVector2D(T, T), T, C);
		break;
	}
	default: Painter.FillRect(Position, Size, C); break;
	}
}

void FPaintContext::DrawText(const FGeometry& Geometry, const FSlateFontInfo& Font, const FString& Text, const FVector2D& Position,
    const FLinearColor& Color, const FVector2D& ShadowOffset, const FLinearColor& ShadowColor) const
{
	const FLinearColor C = Tint(Color);
	if (Text.IsEmpty() || C.A <= 0.0f)
	{
		return;
	}
	const FPainterFont PF = FPainterFont::Make(Font);
	if (!PF.IsValid())
	{
		return;
	}
	EnterLocalSpace(Geometry);
	FPainterTextEffects Effects;
	Effects.ShadowOffset = ShadowOffset;
	Effects.ShadowColor = Tint(ShadowColor);
	Effects.OutlineSize = float(Font.OutlineSettings.OutlineSize);
	Effects.OutlineColor = Tint(Font.OutlineSettings.OutlineColor);
	Painter.DrawText(PF, Text, Position, C, Effects);
}

namespace
{
	// A function-local static is built on first use, so resolvers may be registered from static
	// initializers of other files in whatever order they run.
	TArray<std::function<const FPainterSurface*(UObject*)>>& ResourceResolvers()
	{
		static TArray<std::function<const FPainterSurface*(UObject*)>> Resolvers;
		return Resolvers;
	}
}

void KalvRegisterBrushResourceResolver(std::function<const FPainterSurface*(UObject*)> Resolver)
{
	ResourceResolvers().Add(std::move(Resolver));
}

const FPainterSurface* KalvBrushResourceSurface(UObject* Resource)
{
	// Asked in order of registration; the first surface found wins.
	for (const auto& Resolve : ResourceResolvers())
	{
		if (const FPainterSurface* S = Resolve(Resource))
		{
			return S;
		}
	}
	return nullptr;
}

uint64 KalvBrushResourceRevision(const FSlateBrush& Brush)
{
	UObject* Resource = Brush.GetResourceObject();
	if (!Resource)
	{
		return 0;
	}
	if (const UTexture* Texture = Cast<UTexture>(Resource))
	{
		const FTextureResource* Res = Texture->GetResource();
		return Res ? Res->GetSurface().GetRevision() : 0;
	}
	const FPainterSurface* Surface = KalvBrushResourceSurface(Resource);
	return Surface ? Surface->GetRevision() : 0;
}

// ---- UWidget ----

UWidget::UWidget() {}

void UWidget::BeginDestroy()
{
	// A widget destroyed while live did not pass through SetLive(false), which would have told the
	// application.
	if (bLive)
	{
		FSlateApplication::Get().NotifyWidgetLeaving(this);
	}
	Super::BeginDestroy();
}

void UWidget::SetVisibility(ESlateVisibility InVisibility)
{
	if (Visibility == InVisibility)
	{
		return;
	}
	Visibility = InVisibility;
	Invalidate(EInvalidateWidgetReason::Layout);
	if (!IsVisible() && bLive)
	{
		// A widget that stops being drawn can keep neither focus nor the mouse.
		FSlateApplication& App = FSlateApplication::Get();
		UWidget* Focus = App.GetKeyboardFocusedWidget();
		// Walking up from the focused widget also catches focus held by a descendant of the one
		// being hidden.
		for (UWidget* W = Focus; W; W = W->GetLogicalParent())
		{
			if (W == this)
			{
				App.ClearKeyboardFocus(EFocusCause::Cleared);
				break;
			}
		}
	}
}

bool UWidget::IsVisible() const
{
	// Looks at this widget's own setting. A hidden ancestor is dealt with by Paint and Tick, which
	// do not go below a widget that is not visible.
	return Visibility == ESlateVisibility::Visible || Visibility == ESlateVisibility::HitTestInvisible ||
	       Visibility == ESlateVisibility::SelfHitTestInvisible;
}

void UWidget::SetRenderOpacity(float InOpacity)
{
	// Clamped before the comparison, so 1.5 on a fully opaque widget counts as no change.
	const float Clamped = FMath::Clamp(InOpacity, 0.0f, 1.0f);
	if (Clamped != RenderOpacity)
	{
		RenderOpacity = Clamped;
		Invalidate();
	}
}

void UWidget::SetRenderTransform(const FWidgetTransform& InTransform)
{
	RenderTransform = InTransform;
	// Layout, not just paint: Arrange works the render transform into CachedGeometry, so a new one
	// shows only after arranging again.
	Invalidate(EInvalidateWidgetReason::Layout);
}

void UWidget::SetRenderScale(const FVector2D& Scale)
{
	RenderTransform.Scale = Scale;
	Invalidate(EInvalidateWidgetReason::Layout);
}

void UWidget::SetRenderShear(const FVector2D& Shear)
{
	RenderTransform.Shear = Shear;
	Invalidate(EInvalidateWidgetReason::Layout);
}

void UWidget::SetRenderTransformAngle(float Angle)
{
	RenderTransform.Angle = Angle;
	Invalidate(EInvalidateWidgetReason::Layout);
}

void UWidget::SetRenderTranslation(const FVector2D& Translation)
{
	RenderTransform.Translation = Translation;
	Invalidate(EInvalidateWidgetReason::Layout);
}

void UWidget::SetRenderTransformPivot(const FVector2D& Pivot)
{
	RenderTransformPivot = Pivot;
	Invalidate(EInvalidateWidgetReason::Layout);
}

void UWidget::SetIsEnabled(bool bInIsEnabled)
{
	if (bInIsEnabled != bIsEnabled)
	{
		bIsEnabled = bInIsEnabled;
		Invalidate();
	}
}

void UWidget::SetClipping(EWidgetClipping InClipping)
{
	if (InClipping != Clipping)
	{
		Clipping = InClipping;
		Invalidate();
	}
}

void UWidget::Invalidate(EInvalidateWidgetReason Reason)
{
	// Changes made before the widget is live need no notice, because SetLive(true) invalidates the
	// layout itself.
	if (bLive)
	{
		FSlateApplication::Get().InvalidateWidget(this, Reason);
	}
}

FSlateRect UWidget::GetPaintBounds() const
{
	// Content larger than the box (a long text) overflows it on either side, as justification places it.
	const FVector2D Over((DesiredSize.X > CachedGeometry.Size.X ? DesiredSize.X - CachedGeometry.Size.X : 0.0),
	    (DesiredSize.Y > CachedGeometry.Size.Y ? DesiredSize.Y - CachedGeometry.Size.Y : 0.0));
	// All four corners are transformed so that a rotated box is covered. Without rotation, at the
	// origin, a 100 by 20 box whose content wants 130 by 20 has Over = (30, 0) and spans -30 to
	// 130 across; with the bleed the bounds are -33 to 133 and -3 to 23, before clipping.
	const FVector2D Corners[4] = {CachedGeometry.LocalToAbsolute(-Over),
	    CachedGeometry.LocalToAbsolute(FVector2D(CachedGeometry.Size.X + Over.X, -Over.Y)),
	    CachedGeometry.LocalToAbsolute(FVector2D(-Over.X, CachedGeometry.Size.Y + Over.Y)),
	    CachedGeometry.LocalToAbsolute(CachedGeometry.Size + Over)};
	FSlateRect R(Corners[0].X, Corners[0].Y, Corners[0].X, Corners[0].Y);
	for (const FVector2D& P : Corners)
	{
		R.Left = FMath::Min(R.Left, P.X);
		R.Top = FMath::Min(R.Top, P.Y);
		R.Right = FMath::Max(R.Right, P.X);
		R.Bottom = FMath::Max(R.Bottom, P.Y);
	}
	// Antialiased edges, outlines and shadows reach a little past the box.
	constexpr double Bleed = 3.0;
	R = FSlateRect(R.Left - Bleed, R.Top - Bleed, R.Right + Bleed, R.Bottom + Bleed);
	return R.IntersectionWith(CachedClipRect);
}

bool UWidget::GetLastPaintBounds(FSlateRect& OutBounds) const
{
	OutBounds = LastPaintBounds;
	return bHasPainted;
}

bool UWidget::IsEnabledInHierarchy() const
{
	for (const UWidget* W = this; W; W = W->GetLogicalParent())
	{
		if (!W->bIsEnabled)
		{
			return false;
		}
	}
	return true;
}

bool UWidget::IsHovered() const { return FSlateApplication::Get().IsHovered(this); }

bool UWidget::HasKeyboardFocus() const { return FSlateApplication::Get().GetKeyboardFocusedWidget() == this; }

bool UWidget::HasFocusedDescendants() const
{
	UWidget* Focus = FSlateApplication::Get().GetKeyboardFocusedWidget();
	for (UWidget* W = Focus ? Focus->GetLogicalParent() : nullptr; W; W = W->GetLogicalParent())
	{
		if (W == this)
		{
			return true;
		}
	}
	return false;
}

bool UWidget::HasMouseCapture() const { return FSlateApplication::Get().GetMouseCaptor() == this; }

void UWidget::SetKeyboardFocus() { FSlateApplication::Get().SetKeyboardFocus(this, EFocusCause::SetDirectly); }

void UWidget::RemoveFromParent()
{
	if (UPanelWidget* Parent = GetParent())
	{
		Parent->RemoveChild(this);
	}
}

UPanelWidget* UWidget::GetParent() const { return Slot ? Slot->Parent : nullptr; }

UWidget* UWidget::GetLogicalParent() const
{
	if (Slot && Slot->Parent)
	{
		return Slot->Parent;
	}
	// A tree's root has no slot. TreeOwner may be out of date after the root was replaced, so it
	// is followed only while the owner still names this widget as its root.
	if (TreeOwner)
	{
		const UUserWidget* Owner = static_cast<const UUserWidget*>(TreeOwner);
		if (IsValid(Owner) && Owner->WidgetTree && Owner->WidgetTree->RootWidget.Get() == this)
		{
			return TreeOwner;
		}
	}
	return nullptr;
}

UUserWidget* UWidget::GetOwningUserWidget() const
{
	for (UWidget* W = GetLogicalParent(); W; W = W->GetLogicalParent())
	{
		if (UUserWidget* U = Cast<UUserWidget>(W))
		{
			return U;
		}
	}
	return GetTypedOuter<UUserWidget>();
}

void UWidget::ForceLayoutPrepass() { Prepass(); }

void UWidget::Prepass()
{
	if (Visibility == ESlateVisibility::Collapsed)
	{
		DesiredSize = FVector2D();
		return;
	}
	// One stack for the whole pass: laying out the tree again allocates nothing for its children.
	static TArray<UWidget*> Children;
	const int32 First = Children.Num();
	GetChildWidgets(Children);
	const int32 End = Children.Num();
	// By index between First and End: nested calls append to the same array and may move its
	// storage, then cut it back to where they began. The children must be done first, as
	// ComputeDesiredSize reads their sizes.
	for (int32 I = First; I < End; ++I)
	{
		if (UWidget* Child = Children[I]; IsValid(Child))
		{
			Child->Prepass();
		}
	}
	Children.SetNum(First);
	DesiredSize = ComputeDesiredSize();
}

FGeometry UWidget::ApplyRenderTransform(const UWidget& Child, const FGeometry& Layout)
{
	return Layout.MakeRenderTransformed(Child.RenderTransform, Child.RenderTransformPivot);
}

void UWidget::Arrange(const FGeometry& AllottedGeometry, const FSlateRect& ClipRect)
{
	// Compared against the cached values, so this has to stay ahead of the two assignments below.
	if (bLive && (!(AllottedGeometry == CachedGeometry) || !(ClipRect == CachedClipRect)))
	{
		// Moved or resized: the old place and the new one are painted again.
		FSlateApplication::Get().InvalidateWidget(this, EInvalidateWidgetReason::Layout);
	}
	CachedGeometry = AllottedGeometry;
	CachedClipRect = ClipRect;
	if (Visibility == ESlateVisibility::Collapsed)
	{
		return;
	}
	// A clipping widget narrows what its children may show: a clip of 0 to 800 and a box of 100 to
	// 300 leave them 100 to 300; otherwise they get 0 to 800.
	const FSlateRect ChildClip = ClipsChildren() ? ClipRect.IntersectionWith(FSlateRect::FromGeometry(AllottedGeometry)) : ClipRect;
	static TArray<FArrangedWidget> Arranged;
	const int32 First = Arranged.Num();
	ArrangeChildren(AllottedGeometry, Arranged);
	const int32 End = Arranged.Num();
	for (int32 I = First; I < End; ++I)
	{
		// Copied: the children's own arranging grows the stack under the reference.
		const FArrangedWidget A = Arranged[I];
		if (IsValid(A.Widget))
		{
			A.Widget->Arrange(ApplyRenderTransform(*A.Widget, A.Geometry), ChildClip);
		}
	}
	Arranged.SetNum(First);
}

// Order within a widget: its own drawing, then children, then PaintOverChildren. Opacity and
// enabled state are worked into a copy of the context, so they reach descendants but not siblings:
// 0.5 inside 0.5 paints at 0.25. Positions come from CachedGeometry, so Arrange must have run.
void UWidget::Paint(FPaintContext& Context) const
{
	if (!IsVisible())
	{
		return;
	}
	FPaintContext Local = Context;
	Local.Opacity = Context.Opacity * RenderOpacity;
	Local.bParentEnabled = Context.bParentEnabled && bIsEnabled;
	if (Local.Opacity <= 0.0f)
	{
		return;
	}
	const FSlateRect Bounds = FSlateRect::FromGeometry(CachedGeometry);
	// A widget of zero size has an empty box wherever it lies, so emptiness says nothing about it
	// and it is let through.
	if (Bounds.IntersectionWith(Context.ClipRect).IsEmpty() && !CachedGeometry.Size.IsZero())
	{
		// Entirely outside the clip: nothing of it (nor of children laid out inside it) shows.
		if (ClipsChildren())
		{
			return;
		}
	}
	// Outside the area being painted again, what it shows is already on screen.
	const FSlateRect PaintBounds = GetPaintBounds();
	const bool bTouched = Context.Touches(PaintBounds);
	// Children of a clipping widget stay inside its box, so none can reach the damage. Without
	// clipping they may lie outside it, and the walk goes on though this widget itself is not
	// drawn.
	if (!bTouched && ClipsChildren())
	{
		return;
	}
	if (bTouched)
	{
		// Kept for SetLive(false), which must repaint the spot where the widget was last drawn,
		// even if it has been arranged elsewhere since.
		LastPaintBounds = PaintBounds;
		bHasPainted = true;
		Local.Painter.Save();
		PaintWidget(Local, CachedGeometry);
		Local.Painter.Restore();
	}

	TArray<FArrangedWidget> Arranged;
	ArrangeChildren(CachedGeometry, Arranged);
	if (!Arranged.IsEmpty())
	{
		FPaintContext ChildContext = Local;
		ChildContext.Foreground = GetForegroundColorForChildren(Context.Foreground);
		Local.Painter.Save();
		if (ClipsChildren())
		{
			Local.EnterLocalSpace(CachedGeometry);
			Local.Painter.ClipRect(FVector2D(), CachedGeometry.Size);
			ChildContext.ClipRect = Context.ClipRect.IntersectionWith(Bounds);
		}
		for (const FArrangedWidget& A : Arranged)
		{
			if (IsValid(A.Widget))
			{
				const FSlateRect ChildBounds = FSlateRect::FromGeometry(A.Widget->CachedGeometry);
				if (ClipsChildren() && ChildBounds.IntersectionWith(ChildContext.ClipRect).IsEmpty())
				{
					continue;
				}
				A.Widget->Paint(ChildContext);
			}
		}
		Local.Painter.Restore();
	}
	if (bTouched)
	{
		Local.Painter.Save();
		PaintOverChildren(Local, CachedGeometry);
		Local.Painter.Restore();
	}
}

void UWidget::Tick(float DeltaTime)
{
	if (!IsVisible() || !bLive)
	{
		return;
	}
	OnWidgetTick(CachedGeometry, DeltaTime);
	// The walk gathers each widget's children on two stacks it shares with the whole tree, so a
	// frame's tick allocates nothing once they have grown to the tree's depth.
	static TArray<UWidget*> Gathered;
	static TArray<TWeakObjectPtr<UWidget>> Pending;
	const int32 First = Pending.Num();
	const int32 GatheredFirst = Gathered.Num();
	GetChildWidgets(Gathered);
	for (int32 I = GatheredFirst; I < Gathered.Num(); ++I)
	{
		// Weak pointers, because a handler run during this walk may destroy a child that is still
		// waiting its turn.
		Pending.Add(Gathered[I]);
	}
	Gathered.SetNum(GatheredFirst);
	// The end is fixed here: a child added by a sibling's handler first ticks in a later walk, one
	// added by this widget's own OnWidgetTick in this one.
	const int32 End = Pending.Num();
	for (int32 I = First; I < End; ++I)
	{
		// A handler may have removed a sibling: only widgets still under this one tick.
		if (UWidget* W = Pending[I].Get(); W && W->GetLogicalParent() == this)
		{
			W->Tick(DeltaTime);
		}
	}
	Pending.SetNum(First);
}

void UWidget::SetLive(bool bInLive)
{
	// The list of children is taken before a handler runs, so children added or removed by
	// handlers do not change who is visited.
	TArray<UWidget*> Children;
	GetChildWidgets(Children);
	TArray<TObjectPtr<UWidget>> Held;
	for (UWidget* C : Children)
	{
		Held.Add(C);
	}
	if (bInLive)
	{
		if (bLive)
		{
			return;
		}
		for (UWidget* C : Held)
		{
			if (IsValid(C))
			{
				C->SetLive(true);
			}
		}
		// Set ahead of Invalidate, which does nothing for a widget that is not live.
		bLive = true;
		Invalidate(EInvalidateWidgetReason::Layout);
		OnTreeConstructed();
	}
	else
	{
		if (!bLive)
		{
			return;
		}
		if (bHasPainted)
		{
			// What it showed goes with it, and its parent may shrink.
			FSlateApplication::Get().InvalidateRect(LastPaintBounds);
			FSlateApplication::Get().InvalidateLayout();
			bHasPainted = false;
		}
		// Cleared before the handler, so a destruct handler that removes this widget again runs
		// into the early return above instead of a second destruct. Here the parent goes first and
		// the children after it, the reverse of joining.
		bLive = false;
		OnTreeDestructed();
		FSlateApplication::Get().NotifyWidgetLeaving(this);
		for (UWidget* C : Held)
		{
			if (C)
			{
				C->SetLive(false);
			}
		}
	}
}

// ---- Slots and panels ----

void UPanelSlot::InvalidateContent()
{
	if (UWidget* W = Content.Get())
	{
		W->Invalidate(EInvalidateWidgetReason::Layout);
	}
}

void UAlignedPanelSlot::AlignChild(const FVector2D& AreaSize, const FVector2D& ChildDesired, FVector2D& OutOffset, FVector2D& OutSize) const
{
	// Padding comes off first, with a floor of 0. In a 200 by 50 area with padding 10 all round,
	// 180 by 30 is left; a 60 by 20 child centred both ways gets X = 10 + 60 = 70 and Y = 10 + 5 =
	// 15. Without Fill a child keeps its desired size, cut to the space left.
	const double AvailX = FMath::Max(0.0, AreaSize.X - Padding.Left - Padding.Right);
	const double AvailY = FMath::Max(0.0, AreaSize.Y - Padding.Top - Padding.Bottom);
	double W = HorizontalAlignment == HAlign_Fill ? AvailX : FMath::Min(ChildDesired.X, AvailX);
	double H = VerticalAlignment == VAlign_Fill ? AvailY : FMath::Min(ChildDesired.Y, AvailY);
	double X = Padding.Left;
	double Y = Padding.Top;
	if (HorizontalAlignment == HAlign_Center)
	{
		X += (AvailX - W) * 0.5;
	}
	else if (HorizontalAlignment == HAlign_Right)
	{
		X += AvailX - W;
	}
	if (VerticalAlignment == VAlign_Center)
	{
		Y += (AvailY - H) * 0.5;
	}
	else if (VerticalAlignment == VAlign_Bottom)
	{
		Y += AvailY - H;
	}
	OutOffset = FVector2D(X, Y);
	OutSize = FVector2D(W, H);
}

UPanelSlot* UPanelWidget::AddChild(UWidget* Content) { return InsertChildAt(Slots.Num(), Content); }

UPanelSlot* UPanelWidget::InsertChildAt(int32 Index, UWidget* Content)
{
	// This test and the loop below run before the content is detached, so a refused widget stays
	// where it was.
	if (!IsValid(Content) || !CanAddMoreChildren())
	{
		if (Content && !CanAddMoreChildren())
		{
			UE_LOG(LogUMG, Warning, TEXT("%s holds one child; %s is not added"), *GetName(), *Content->GetName());
		}
		return nullptr;
	}
	// Starting at this panel and going up covers adding a panel to itself or to its own
	// descendant, which would make the tree walks endless.
	for (const UWidget* W = this; W; W = W->GetLogicalParent())
	{
		if (W == Content)
		{
			UE_LOG(LogUMG, Warning, TEXT("%s cannot be added inside itself"), *Content->GetName());
			return nullptr;
		}
	}
	TObjectPtr<UWidget> Hold(Content);
	if (Content->Slot)
	{
		Content->RemoveFromParent();
	}
	else if (UUserWidget* User = Cast<UUserWidget>(Content); User && User->IsInViewport())
	{
		User->RemoveFromParent();
	}
	UPanelSlot* NewSlot = NewObject<UPanelSlot>(this, GetSlotClass());
	NewSlot->Parent = this;
	NewSlot->Content = Content;
	Content->Slot = NewSlot;
	// Index counts after the removal above: moving A to 2 in A, B, C gives B, C, A. AddChild of A
	// passes 3, which is clamped to 2 for the same result.
	Slots.Insert(TObjectPtr<UPanelSlot>(NewSlot), FMath::Clamp(Index, 0, Slots.Num()));
	OnSlotAdded(NewSlot);
	if (bLive)
	{
		// Last, so construct handlers already find the widget linked to its panel.
		Content->SetLive(true);
	}
	return NewSlot;
}

bool UPanelWidget::RemoveChild(UWidget* Content)
{
	const int32 Index = GetChildIndex(Content);
	return Index != INDEX_NONE && RemoveChildAt(Index);
}

bool UPanelWidget::RemoveChildAt(int32 Index)
{
	if (!Slots.IsValidIndex(Index))
	{
		return false;
	}
	TObjectPtr<UPanelSlot> S = Slots[Index];
	TObjectPtr<UWidget> Content = S->Content;
	if (Content && Content->IsConstructed())
	{
		// Still linked here, so destruct handlers can reach their parent.
		Content->SetLive(false);
	}
	// The destruct handler may itself have changed the children.
	const int32 Now = Slots.Find(S);
	if (Now != INDEX_NONE)
	{
		Slots.RemoveAt(Now);
	}
	// A handler may have put the widget into another panel; that new slot must be left alone.
	if (Content && Content->Slot == S.Get())
	{
		Content->Slot = nullptr;
	}
	S->Parent = nullptr;
	S->Content = nullptr;
	OnSlotRemoved(S);
	return true;
}

void UPanelWidget::ClearChildren()
{
	while (!Slots.IsEmpty())
	{
		RemoveChildAt(Slots.Num() - 1);
	}
}

UWidget* UPanelWidget::GetChildAt(int32 Index) const
{
	return Slots.IsValidIndex(Index) && Slots[Index] ? Slots[Index]->Content.Get() : nullptr;
}

int32 UPanelWidget::GetChildIndex(const UWidget* Content) const
{
	if (!Content)
	{
		return INDEX_NONE;
	}
	for (int32 I = 0; I < Slots.Num(); ++I)
	{
		if (Slots[I] && Slots[I]->Content.Get() == Content)
		{
			return I;
		}
	}
	return INDEX_NONE;
}

TArray<UWidget*> UPanelWidget::GetAllChildren() const
{
	// A fresh array, so the caller may add or remove children while going through it. Empty slots
	// are left out, so positions can differ from slot indices.
	TArray<UWidget*> Out;
	GetChildWidgets(Out);
	return Out;
}

void UPanelWidget::GetChildWidgets(TArray<UWidget*>& OutChildren) const
{
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		if (S && S->Content)
		{
			OutChildren.Add(S->Content.Get());
		}
	}
}

UPanelSlot* UContentWidget::SetContent(UWidget* Content)
{
	// Setting the same widget again keeps its slot, with whatever was set on it, and runs no
	// destruct or construct.
	if (GetContent() == Content && Content)
	{
		return GetContentSlot();
	}
	if (!Slots.IsEmpty())
	{
		RemoveChildAt(0);
	}
	return Content ? AddChild(Content) : nullptr;
}
