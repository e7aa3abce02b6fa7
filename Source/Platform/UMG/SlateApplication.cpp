/*
 * Keeps the on-screen widget trees, lays them out, repaints the parts that changed and routes
 * mouse and keyboard input to them. A host object holds the viewport widgets and popups, while Z
 * orders and popup owners, positions and anchors sit in arrays that share its indices and must
 * change together with it. Invalidation collects rectangles and widgets until Paint turns them
 * into a small pixel region. Mouse input first brings the layout up to date, then hit tests, then
 * bubbles an event from the innermost widget outwards and applies the reply. Handlers may remove
 * widgets at any step, so paths, focus and capture are re-read before use.
 */
#include "UMG/SlateApplication.h"

#include "Render2D/Painter.h"
#include "UMG/Panels.h"
#include "UMG/UMGSettings.h"
#include "UMG/UserWidget.h"

#include <algorithm>
#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogSlate, Log, All);

IMPLEMENT_KALV_CLASS(UViewportWidgetHost)
{
	KPROP(Widgets);
	KPROP(Popups);
}

FSlateApplication& FSlateApplication::Get()
{
	// Never destroyed: objects are all released by the object layer at exit.
	static FSlateApplication* Instance = nullptr;
	if (!Instance)
	{
		Instance = new FSlateApplication();
		// Instance is already set at this point, so a call back into Get from the initialization
		// finds this object instead of creating a second one.
		FKalvWidgetLayer::EnsureInitialized();
	}
	return *Instance;
}

// Creates the host on demand, for callers about to add something. Code that merely looks or
// removes reads HostObject and treats null as an empty screen.
UViewportWidgetHost* FSlateApplication::Host()
{
	UViewportWidgetHost* H = HostObject.Get();
	if (!H)
	{
		H = NewObject<UViewportWidgetHost>(nullptr, FName(TEXT("ViewportWidgetHost")));
		// HostObject does not keep the host alive, so the root set has to.
		H->AddToRoot();
		HostObject = H;
		// A new host starts with no widgets or popups, so the parallel arrays must start empty
		// too. Two Z orders left from an earlier host would make the first new widget, at index 0,
		// read a stale value.
		ZOrders.Empty();
		PopupOwners.Empty();
		PopupPositions.Empty();
		PopupAnchors.Empty();
	}
	return H;
}

void FSlateApplication::SetViewportSize(const FIntPoint& InSize)
{
	// A minimized window can report 0 by 0. Clamping to 1 by 1 keeps the layout and the surface
	// from getting an empty size, and comparing after the clamp makes repeated zero sizes count as
	// no change.
	const FIntPoint Clamped(FMath::Max(1, InSize.X), FMath::Max(1, InSize.Y));
	if (Clamped == ViewportSize)
	{
		return;
	}
	ViewportSize = Clamped;
	InvalidateAll();
	InvalidateLayout();
	// Sent last, so listeners that query the size or ask for a layout already see the new state.
	OnViewportResized.Broadcast(ViewportSize);
}

float FSlateApplication::GetViewportScale() const
{
	const UUserInterfaceSettings* Settings = GetDefault<UUserInterfaceSettings>();
	return Settings ? Settings->GetDPIScaleBasedOnSize(ViewportSize) : 1.0f;
}

// Converts pixels to layout units: a 1920 by 1080 viewport at scale 1.5 gives 1280 by 720. Widget
// positions and sizes use these units, whereas clip rectangles, damage and the cursor are in
// pixels.
FVector2D FSlateApplication::GetViewportLayoutSize() const
{
	const float Scale = GetViewportScale();
	return FVector2D(ViewportSize.X / Scale, ViewportSize.Y / Scale);
}

FGeometry FSlateApplication::RootGeometry() const { return FGeometry::MakeRoot(GetViewportLayoutSize(), GetViewportScale()); }

void FSlateApplication::AddViewportWidget(UUserWidget* Widget, int32 ZOrder)
{
	if (!IsValid(Widget))
	{
		return;
	}
	UViewportWidgetHost* H = Host();
	const int32 Existing = H->Widgets.IndexOfByPredicate([Widget](const TObjectPtr<UWidget>& W) { return W.Get() == Widget; });
	if (Existing != INDEX_NONE)
	{
		// Already shown: the engine leaves it where it is.
		return;
	}
	H->Widgets.Add(TObjectPtr<UWidget>(Widget));
	ZOrders.Add(ZOrder);
	InvalidateLayout();
	Widget->ViewportZOrder = ZOrder;
	Widget->bInViewport = true;
	// Goes last, so whatever runs as the widget becomes live finds the list, the Z order and the
	// viewport flag already in place.
	Widget->SetLive(true);
}

void FSlateApplication::RemoveViewportWidget(UUserWidget* Widget)
{
	UViewportWidgetHost* H = HostObject.Get();
	if (!H || !Widget)
	{
		return;
	}
	const int32 Index = H->Widgets.IndexOfByPredicate([Widget](const TObjectPtr<UWidget>& W) { return W.Get() == Widget; });
	if (Index == INDEX_NONE)
	{
		// The flag is cleared even when the widget is not in the list, so the two cannot stay in
		// disagreement.
		Widget->bInViewport = false;
		return;
	}
	// Holds a reference across the removal: the list entry may be the last one, and SetLive(false)
	// still needs the widget.
	TObjectPtr<UWidget> Hold = H->Widgets[Index];
	H->Widgets.RemoveAt(Index);
	ZOrders.RemoveAt(Index);
	InvalidateLayout();
	Widget->bInViewport = false;
	Widget->SetLive(false);
}

void FSlateApplication::RaiseViewportWidget(UUserWidget* Widget, int32 ZOrder)
{
	UViewportWidgetHost* H = HostObject.Get();
	const int32 Index =
	    H ? H->Widgets.IndexOfByPredicate([Widget](const TObjectPtr<UWidget>& W) { return W.Get() == Widget; }) : INDEX_NONE;
	if (Index == INDEX_NONE)
	{
		AddViewportWidget(Widget, ZOrder);
		return;
	}
	// Moves the entry to the end without calling SetLive, so the widget is not taken down and set
	// up again. The position counts because equal Z orders keep list order: with A and B both at
	// 0, raising A at 0 gives B, A, and A is drawn on top.
	TObjectPtr<UWidget> Hold = H->Widgets[Index];
	H->Widgets.RemoveAt(Index);
	ZOrders.RemoveAt(Index);
	H->Widgets.Add(Hold);
	ZOrders.Add(ZOrder);
	Widget->ViewportZOrder = ZOrder;
	InvalidateLayout();
	Widget->Invalidate(EInvalidateWidgetReason::Layout);
}

void FSlateApplication::RemoveAllViewportWidgets()
{
	UViewportWidgetHost* H = HostObject.Get();
	if (!H)
	{
		return;
	}
	// Popups go before the widgets, while the owners that must hear of the dismissal are still on
	// screen.
	while (!H->Popups.IsEmpty())
	{
		UWidget* P = H->Popups.Last().Get();
		// Read before RemovePopup, which drops this entry from PopupOwners.
		UWidget* Owner = PopupOwners.Last().Get();
		RemovePopup(P);
		if (Owner)
		{
			Owner->OnPopupDismissed(P);
		}
	}
	while (!H->Widgets.IsEmpty())
	{
		RemoveViewportWidget(Cast<UUserWidget>(H->Widgets.Last().Get()));
	}
}

// Returns a new array in paint order, lowest Z first; hit testing walks it backwards. It sorts
// indices rather than the lists, so the parallel arrays stay untouched, and the stable sort keeps
// insertion order for ties: Z orders 5, 0, 5 give indices 1, 0, 2.
TArray<UUserWidget*> FSlateApplication::GetViewportWidgets() const
{
	TArray<UUserWidget*> Out;
	const UViewportWidgetHost* H = HostObject.Get();
	if (!H)
	{
		return Out;
	}
	TArray<int32> Order;
	for (int32 I = 0; I < H->Widgets.Num(); ++I)
	{
		Order.Add(I);
	}
	std::stable_sort(Order.begin(), Order.end(), [this](int32 A, int32 B) { return ZOrders[A] < ZOrders[B]; });
	for (int32 I : Order)
	{
		if (UUserWidget* U = Cast<UUserWidget>(H->Widgets[I].Get()))
		{
			Out.Add(U);
		}
	}
	return Out;
}

// Position and Anchor are in absolute pixels and are converted at each layout. An empty anchor
// means the popup is not tied to a rectangle. The four arrays grow together, so an index found in
// Popups is valid in the others.
void FSlateApplication::AddPopup(UWidget* Popup, UWidget* Owner, const FVector2D& Position, const FSlateRect& Anchor)
{
	if (!IsValid(Popup))
	{
		return;
	}
	UViewportWidgetHost* H = Host();
	H->Popups.Add(TObjectPtr<UWidget>(Popup));
	PopupOwners.Add(Owner);
	PopupPositions.Add(Position);
	PopupAnchors.Add(Anchor);
	InvalidateLayout();
	Popup->SetLive(true);
}

// Does not tell the owner. Callers that dismiss a popup on the user's behalf read the owner first
// and call OnPopupDismissed afterwards.
void FSlateApplication::RemovePopup(UWidget* Popup)
{
	UViewportWidgetHost* H = HostObject.Get();
	if (!H || !Popup)
	{
		return;
	}
	const int32 Index = H->Popups.IndexOfByPredicate([Popup](const TObjectPtr<UWidget>& W) { return W.Get() == Popup; });
	if (Index == INDEX_NONE)
	{
		return;
	}
	TObjectPtr<UWidget> Hold = H->Popups[Index];
	H->Popups.RemoveAt(Index);
	PopupOwners.RemoveAt(Index);
	PopupPositions.RemoveAt(Index);
	PopupAnchors.RemoveAt(Index);
	InvalidateLayout();
	Popup->SetLive(false);
}

bool FSlateApplication::IsPopup(const UWidget* Widget) const
{
	const UViewportWidgetHost* H = HostObject.Get();
	return H && H->Popups.ContainsByPredicate([Widget](const TObjectPtr<UWidget>& W) { return W.Get() == Widget; });
}

TArray<UWidget*> FSlateApplication::GetPopups() const
{
	TArray<UWidget*> Out;
	if (const UViewportWidgetHost* H = HostObject.Get())
	{
		for (const TObjectPtr<UWidget>& P : H->Popups)
		{
			if (IsValid(P.Get()))
			{
				Out.Add(P.Get());
			}
		}
	}
	return Out;
}

void FSlateApplication::LayoutPopups()
{
	UViewportWidgetHost* H = HostObject.Get();
	if (!H)
	{
		return;
	}
	const FGeometry Root = RootGeometry();
	// In layout units, for placement; Clip on the next line covers the same area in pixels, for
	// painting and hit testing.
	const FVector2D Screen = GetViewportLayoutSize();
	const FSlateRect Clip(0, 0, ViewportSize.X, ViewportSize.Y);
	for (int32 I = 0; I < H->Popups.Num(); ++I)
	{
		UWidget* P = H->Popups[I].Get();
		if (!IsValid(P))
		{
			continue;
		}
		// The desired size read below is the result of this measuring pass, so the order cannot be
		// swapped.
		P->Prepass();
		const FVector2D Size = P->GetDesiredSize();
		const FSlateRect& A = PopupAnchors[I];
		FSlateRect Anchor;
		// With no anchor the local rectangle stays at its default, and PlacePopup then falls back
		// to keeping the popup on screen.
		if (!A.IsEmpty())
		{
			const FVector2D TopLeft = Root.AbsoluteToLocal(FVector2D(A.Left, A.Top));
			const FVector2D BottomRight = Root.AbsoluteToLocal(FVector2D(A.Right, A.Bottom));
			Anchor = FSlateRect(TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y);
		}
		const FVector2D Pos = PlacePopup(Root.AbsoluteToLocal(PopupPositions[I]), Size, Anchor, Screen);
		P->Arrange(UWidget::ApplyRenderTransform(*P, Root.MakeChild(Pos, Size)), Clip);
	}
}

void FSlateApplication::Layout()
{
	const float Scale = GetViewportScale();
	// Makes repeated calls cheap, so input and paint code can call Layout freely. The scale is
	// compared as well, because it comes from settings that may change without a viewport resize.
	if (!bLayoutNeeded && Scale == LaidOutScale)
	{
		return;
	}
	// Widgets that move while laid out ask for one more pass, so the layout settles.
	bLayoutNeeded = false;
	LaidOutScale = Scale;
	const FGeometry Root = RootGeometry();
	const FVector2D Screen = GetViewportLayoutSize();
	const FSlateRect Clip(0, 0, ViewportSize.X, ViewportSize.Y);
	for (UUserWidget* W : GetViewportWidgets())
	{
		W->Prepass();
		FVector2D Pos, Size;
		const FAnchorData& L = W->GetViewportLayout();
		// A viewport widget has no auto-size flag of its own. Point anchors on both axes together
		// with a zero right and bottom offset are taken to mean its desired size.
		const bool bAuto =
		    !L.Anchors.IsStretchedHorizontal() && !L.Anchors.IsStretchedVertical() && L.Offsets.Right == 0.0f && L.Offsets.Bottom == 0.0f;
		KalvCanvasPlacement(L, bAuto, W->GetDesiredSize(), Screen, Pos, Size);
		W->Arrange(UWidget::ApplyRenderTransform(*W, Root.MakeChild(Pos, Size)), Clip);
	}
	LayoutPopups();
}

void FSlateApplication::Tick(float DeltaTime)
{
	CurrentTime += DeltaTime;
	// Cleared before the layout and the widget ticks, so a request for another frame made during
	// either one survives.
	bNextFrameRequested = false;
	Layout();
	// A tick may remove or destroy other widgets, so the roots are copied as weak pointers and
	// checked again just before each is used.
	TArray<TWeakObjectPtr<UWidget>> Roots;
	for (UUserWidget* W : GetViewportWidgets())
	{
		Roots.Add(W);
	}
	if (UViewportWidgetHost* H = HostObject.Get())
	{
		for (const TObjectPtr<UWidget>& P : H->Popups)
		{
			Roots.Add(P.Get());
		}
	}
	for (const TWeakObjectPtr<UWidget>& R : Roots)
	{
		if (UWidget* W = R.Get(); W && W->IsConstructed())
		{
			W->Tick(DeltaTime);
		}
	}
	// Ticks may have changed sizes or content; this second pass applies that now. It returns at
	// once when nothing asked for it.
	Layout();
	// Tooltips show once the pointer has rested on a widget for a moment.
	ActiveToolTip = FText();
	// The rest timer restarts in UpdateHover when the hovered path changes, not on movement within
	// the same widgets. With a path change at 10.0, the text appears in the first tick after 10.6,
	// taken from the innermost hovered widget that has one.
	if (CurrentTime - HoverRestStart > 0.6)
	{
		for (int32 I = HoverPath.Num() - 1; I >= 0; --I)
		{
			if (UWidget* W = HoverPath[I].Get(); W && !W->GetToolTipText().IsEmpty())
			{
				ActiveToolTip = W->GetToolTipText();
				break;
			}
		}
	}
}

// Treats both axes alike: keep the wanted position if it fits, else flip to the other side of the
// anchor, else push it inside the screen. Example: screen height 1080, anchor from 1000 to 1030, a
// menu 200 high wanted at 1030. It would end at 1230, and 1000 - 200 = 800 is not negative, so it
// opens at 800. Without an anchor it would land at 880.
FVector2D FSlateApplication::PlacePopup(const FVector2D& Wanted, const FVector2D& Size, const FSlateRect& Anchor, const FVector2D& Screen)
{
	// One axis: [Lo, Hi) of the anchor, the menu asked at P on a screen End long.
	const auto Axis = [&Anchor](double P, double Extent, double End, double Lo, double Hi)
	{
		const bool bAnchor = !Anchor.IsEmpty();
		// Half a unit of tolerance, so rounding in the pixel to layout conversion does not hide
		// that the popup touches its anchor.
		const double Slack = 0.5;
		if (P + Extent > End)
		{
			// Asked after the anchor (below it, right of it): before it, when it fits there.
			P = bAnchor && P >= Hi - Slack && Lo - Extent >= 0.0 ? Lo - Extent : End - Extent;
		}
		// Also reached when the step above gave a negative value, as for a popup longer than the
		// screen, which then starts at 0. Flip example: anchor 50 to 80, a 200 high menu wanted at
		// -150 ends at 50, and 80 + 200 fits, so it opens at 80.
		if (P < 0.0)
		{
			// Asked before the anchor (above it, left of it): after it, when it fits there.
			P = bAnchor && P + Extent <= Lo + Slack && Hi + Extent <= End ? Hi : 0.0;
		}
		// Hi can itself be negative when the anchor lies beyond the near edge.
		return FMath::Max(0.0, P);
	};
	return FVector2D(
	    Axis(Wanted.X, Size.X, Screen.X, Anchor.Left, Anchor.Right), Axis(Wanted.Y, Size.Y, Screen.Y, Anchor.Top, Anchor.Bottom));
}

// Tries the four corners around the cursor in order of preference, first as they are, then pushed
// inside the screen. A position that overlaps a rectangle in Avoid is refused in both rounds. If
// none is left it returns false, leaves OutAt alone, and no tooltip is shown.
bool FSlateApplication::PlaceToolTip(
    const FVector2D& Cursor, const FVector2D& Size, const FVector2D& Screen, const TArray<FSlateRect>& Avoid, FVector2D& OutAt)
{
	// The gap is larger to the right and below than to the left and above. With the cursor at X
	// 1250 on a 1280 wide screen, a 100 wide tooltip would reach 1362 on the right, so the left
	// side is used: 1250 - 4 - 100 = 1146.
	const double Right = Cursor.X + 12.0;
	const double Below = Cursor.Y + 18.0;
	const double Left = Cursor.X - 4.0 - Size.X;
	const double Above = Cursor.Y - 4.0 - Size.Y;
	const FVector2D Corners[] = {{Right, Below}, {Right, Above}, {Left, Below}, {Left, Above}};
	const auto Clear = [&](const FVector2D& At)
	{
		const FSlateRect R(At.X, At.Y, At.X + Size.X, At.Y + Size.Y);
		return !Avoid.ContainsByPredicate([&R](const FSlateRect& A) { return A.Intersects(R); });
	};
	for (const FVector2D& At : Corners)
	{
		if (At.X >= 0.0 && At.Y >= 0.0 && At.X + Size.X <= Screen.X && At.Y + Size.Y <= Screen.Y && Clear(At))
		{
			OutAt = At;
			return true;
		}
	}
	for (const FVector2D& At : Corners)
	{
		// The minimum is taken before the maximum, so a tooltip wider than the screen starts at 0
		// and keeps its beginning visible.
		const FVector2D Inside(FMath::Max(0.0, FMath::Min(At.X, Screen.X - Size.X)), FMath::Max(0.0, FMath::Min(At.Y, Screen.Y - Size.Y)));
		if (Clear(Inside))
		{
			OutAt = Inside;
			return true;
		}
	}
	return false;
}

bool FSlateApplication::ToolTipPlacement(FVector2D& OutAt, FVector2D& OutSize) const
{
	if (ActiveToolTip.IsEmpty())
	{
		return false;
	}
	const FGeometry Root = RootGeometry();
	// The margin of 8 by 4 matches the text offset of (4, 2) in Paint, which leaves equal space on
	// both sides. The font size must also be the same there, or the text will not fit the box.
	OutSize = FPainterFont::Make(KalvFlatStyle::DefaultFont(9.0f)).Measure(ActiveToolTip.ToString()) + FVector2D(8, 4);
	// Open menus stay readable, unless the pointer is on one of their own items.
	TArray<FSlateRect> Avoid;
	if (const UViewportWidgetHost* H = HostObject.Get())
	{
		for (const TObjectPtr<UWidget>& P : H->Popups)
		{
			const UWidget* W = P.Get();
			if (!IsValid(W) || HoverPath.ContainsByPredicate([W](const TWeakObjectPtr<UWidget>& Hovered) { return Hovered.Get() == W; }))
			{
				continue;
			}
			const FSlateRect R = FSlateRect::FromGeometry(W->GetCachedGeometry());
			// Cached geometry is in pixels while PlaceToolTip works in layout units, so the
			// corners are converted.
			const FVector2D A = Root.AbsoluteToLocal(R.GetTopLeft());
			const FVector2D B = Root.AbsoluteToLocal(FVector2D(R.Right, R.Bottom));
			Avoid.Add(FSlateRect(A.X, A.Y, B.X, B.Y));
		}
	}
	return PlaceToolTip(Root.AbsoluteToLocal(CursorPosition), OutSize, GetViewportLayoutSize(), Avoid, OutAt);
}

FSlateRect FSlateApplication::ToolTipRect() const
{
	FVector2D At, Size;
	if (!ToolTipPlacement(At, Size))
	{
		return FSlateRect();
	}
	const FGeometry Root = RootGeometry();
	const FVector2D A = Root.LocalToAbsolute(At);
	const FVector2D B = Root.LocalToAbsolute(At + Size);
	// One pixel more on each side, so edges that fall between pixels are repainted as well when
	// the tooltip moves or goes away.
	return FSlateRect(A.X - 1, A.Y - 1, B.X + 1, B.Y + 1);
}

void FSlateApplication::InvalidateRect(const FSlateRect& Rect)
{
	if (!Rect.IsEmpty())
	{
		DirtyRects.Add(Rect);
	}
}

void FSlateApplication::InvalidateAll() { bRepaintAll = true; }

void FSlateApplication::InvalidateWidget(UWidget* Widget, EInvalidateWidgetReason Reason)
{
	if (!Widget)
	{
		return;
	}
	if (Reason == EInvalidateWidgetReason::Layout)
	{
		bLayoutNeeded = true;
	}
	// The area last painted is marked at once, since the widget may move away from it. Its new
	// area is known only after layout, so the widget is queued and Paint adds its bounds then.
	FSlateRect Last;
	if (Widget->GetLastPaintBounds(Last))
	{
		InvalidateRect(Last);
	}
	// Queues a widget once per frame without searching the list. With PaintCount at 7, the first
	// call stamps 7 and adds it, and later calls skip it; Paint then raises the count to 8, which
	// makes the old stamps stale together.
	if (Widget->QueuedForPaint != PaintCount)
	{
		Widget->QueuedForPaint = PaintCount;
		DirtyWidgets.Add(Widget);
	}
}

double FSlateApplication::GetSecondsUntilNeeded() const
{
	if (bNextFrameRequested || HasPendingRepaint())
	{
		return 0.0;
	}
	// A tooltip shows once the pointer has rested on a widget that has one.
	if (ActiveToolTip.IsEmpty())
	{
		for (const TWeakObjectPtr<UWidget>& W : HoverPath)
		{
			if (W.IsValid() && !W->GetToolTipText().IsEmpty())
			{
				// Slightly beyond the 0.6 that Tick tests with a strict comparison, so the frame
				// woken for the tooltip really shows it.
				return FMath::Max(0.0, HoverRestStart + 0.61 - CurrentTime);
			}
		}
	}
	// Stands for no scheduled work: the caller may wait until input arrives.
	return 1e9;
}

// Reduces a damage list to a few boxes inside the surface. The result may cover more than was
// asked for, never less within the surface, so painting it is correct if sometimes larger than
// needed.
void FSlateApplication::SimplifyRegion(TArray<FPainterRect>& Region, const FIntPoint& SurfaceSize)
{
	const FPainterRect Whole{0, 0, SurfaceSize.X, SurfaceSize.Y};
	auto Clip = [&](FPainterRect R)
	{
		const int32 X0 = FMath::Max(R.X, 0), Y0 = FMath::Max(R.Y, 0);
		const int32 X1 = FMath::Min(R.X + R.Width, SurfaceSize.X), Y1 = FMath::Min(R.Y + R.Height, SurfaceSize.Y);
		return FPainterRect{X0, Y0, X1 - X0, Y1 - Y0};
	};
	auto Union = [](const FPainterRect& A, const FPainterRect& B)
	{
		const int32 X0 = FMath::Min(A.X, B.X), Y0 = FMath::Min(A.Y, B.Y);
		const int32 X1 = FMath::Max(A.X + A.Width, B.X + B.Width), Y1 = FMath::Max(A.Y + A.Height, B.Y + B.Height);
		return FPainterRect{X0, Y0, X1 - X0, Y1 - Y0};
	};
	TArray<FPainterRect> Out;
	for (const FPainterRect& R : Region)
	{
		const FPainterRect C = Clip(R);
		if (!C.IsEmpty())
		{
			Out.Add(C);
		}
	}
	// Many small pieces cost more to clip than one box around them.
	constexpr int32 MaxPieces = 8;
	// The merging below compares pairs and starts over after each merge, which gets slow for long
	// lists, so these collapse into one box first.
	if (Out.Num() > 64)
	{
		FPainterRect All = Out[0];
		for (const FPainterRect& R : Out)
		{
			All = Union(All, R);
		}
		Out = {All};
	}
	bool bMerged = true;
	while (bMerged)
	{
		bMerged = false;
		for (int32 I = 0; I < Out.Num() && !bMerged; ++I)
		{
			for (int32 J = I + 1; J < Out.Num(); ++J)
			{
				// Two 10 by 10 boxes with a gap of 2 have a union of 22 by 10, or 220, within the
				// limit of 200 * 5 / 4 = 250, so they merge. With a gap of 6 the union is 260 and
				// they stay apart. While more than MaxPieces remain, the first pair is merged
				// whatever it wastes.
				const FPainterRect U = Union(Out[I], Out[J]);
				// Overlapping, touching, or close enough that one box wastes little.
				if (U.Area() <= (Out[I].Area() + Out[J].Area()) * 5 / 4 || Out.Num() > MaxPieces)
				{
					Out[I] = U;
					Out.RemoveAt(J);
					// The search starts again because the grown box may now reach boxes already
					// compared. Each merge removes one box, so the loop ends.
					bMerged = true;
					break;
				}
			}
		}
	}
	int64 Covered = 0;
	for (const FPainterRect& R : Out)
	{
		Covered += R.Area();
	}
	// From 70 percent coverage on, the whole surface is painted. Boxes that still overlap are
	// counted twice, which can only tip the choice towards a whole paint.
	if (Covered * 10 >= Whole.Area() * 7)
	{
		Out = {Whole};
	}
	Region = std::move(Out);
}

const TArray<FPainterRect>& FSlateApplication::Paint(FPainterSurface& Surface, bool bWholeFrame)
{
	LastPaintedRegion.Empty();
	bLastPaintWhole = false;
	if (Surface.GetWidth() != ViewportSize.X || Surface.GetHeight() != ViewportSize.Y)
	{
		// On failure the pending rectangles and widgets have not been consumed yet, so the next
		// call can still paint them. On success the new surface holds no earlier frame, hence the
		// whole paint.
		if (!Surface.Allocate(ViewportSize.X, ViewportSize.Y))
		{
			return LastPaintedRegion;
		}
		bWholeFrame = true;
	}
	// Must come before the dirty widgets are read, since their paint bounds depend on the finished
	// layout.
	Layout();
	// A changed background (the 3D view under the widgets) is painted whole, and the widgets over it.
	if (BackgroundChanged && BackgroundChanged())
	{
		bWholeFrame = true;
	}
	const float Scale = GetViewportScale();
	if (Scale != PaintedScale)
	{
		PaintedScale = Scale;
		bWholeFrame = true;
	}
	const FSlateRect NewToolTipRect = ToolTipRect();
	// The text is compared too, because different words can take up the same rectangle. Both
	// rectangles are marked: the old one to erase, the new one to draw.
	if (!(NewToolTipRect == PaintedToolTipRect) || !PaintedToolTip.EqualTo(ActiveToolTip))
	{
		InvalidateRect(PaintedToolTipRect);
		InvalidateRect(NewToolTipRect);
		PaintedToolTipRect = NewToolTipRect;
		PaintedToolTip = ActiveToolTip;
	}
	for (const TWeakObjectPtr<UWidget>& W : DirtyWidgets)
	{
		if (UWidget* Widget = W.Get(); Widget && Widget->IsConstructed())
		{
			InvalidateRect(Widget->GetPaintBounds());
		}
	}
	DirtyWidgets.Empty();
	// Goes with emptying the queue: the new count lets those widgets be queued again.
	++PaintCount;
	if (bWholeFrame || bRepaintAll)
	{
		LastPaintedRegion.Add(FPainterRect{0, 0, ViewportSize.X, ViewportSize.Y});
	}
	else
	{
		for (const FSlateRect& R : DirtyRects)
		{
			// Rounds outwards so partly covered pixels are included: 10.3 to 20.1 becomes 10 to
			// 21, a width of 11.
			const int32 X0 = int32(std::floor(R.Left)), Y0 = int32(std::floor(R.Top));
			const int32 X1 = int32(std::ceil(R.Right)), Y1 = int32(std::ceil(R.Bottom));
			LastPaintedRegion.Add(FPainterRect{X0, Y0, X1 - X0, Y1 - Y0});
		}
		SimplifyRegion(LastPaintedRegion, ViewportSize);
	}
	// Emptied before any widget paints, so an invalidation raised while painting is kept for the
	// next frame instead of being lost.
	DirtyRects.Empty();
	bRepaintAll = false;
	if (LastPaintedRegion.IsEmpty())
	{
		return LastPaintedRegion;
	}
	bLastPaintWhole = LastPaintedRegion.Num() == 1 && LastPaintedRegion[0] == FPainterRect{0, 0, ViewportSize.X, ViewportSize.Y};
	TArray<FSlateRect> Damage;
	for (const FPainterRect& R : LastPaintedRegion)
	{
		Damage.Add(FSlateRect(R.X, R.Y, R.X + R.Width, R.Y + R.Height));
	}
	// True means the callback has drawn the background itself. Clearing afterwards would wipe it
	// out, so the black fill is left for the other case.
	const bool bBackground = PaintBackground && PaintBackground(Surface, LastPaintedRegion);
	{
		// The inner scope ends the painter's life before OnPostPaint hands the surface to others.
		FCairoPainter Painter(Surface);
		if (!Painter.IsValid())
		{
			return LastPaintedRegion;
		}
		if (!bLastPaintWhole)
		{
			// Set before anything is drawn, because pixels outside the region still hold the last
			// frame and will not be painted again.
			Painter.SetRegionClip(LastPaintedRegion);
		}
		if (!bBackground)
		{
			Painter.Clear(FLinearColor::Black);
		}
		FPaintContext Context{Painter, FSlateRect(0, 0, ViewportSize.X, ViewportSize.Y)};
		// Null stands for no damage limit. Otherwise the context points at the local array, which
		// must outlive it.
		Context.Damage = bLastPaintWhole ? nullptr : &Damage;
		for (UUserWidget* W : GetViewportWidgets())
		{
			W->Paint(Context);
		}
		if (UViewportWidgetHost* H = HostObject.Get())
		{
			for (const TObjectPtr<UWidget>& P : H->Popups)
			{
				if (IsValid(P.Get()))
				{
					P->Paint(Context);
				}
			}
		}
		FVector2D At, Size;
		// Drawn last so that it lies above widgets and popups, and skipped when the damage does
		// not reach it.
		if (Context.Touches(PaintedToolTipRect) && ToolTipPlacement(At, Size))
		{
			const FGeometry Root = RootGeometry();
			FPainterFont PF = FPainterFont::Make(KalvFlatStyle::DefaultFont(9.0f));
			Context.EnterLocalSpace(Root);
			Painter.FillRect(At, Size, FLinearColor(0.1f, 0.1f, 0.1f, 0.95f));
			Painter.DrawText(PF, ActiveToolTip.ToString(), At + FVector2D(4, 2), FLinearColor::White);
		}
		Painter.Flush();
	}
	OnPostPaint.Broadcast(Surface);
	return LastPaintedRegion;
}

// ---- Hit testing and routing ----

namespace
{
	// Fills OutPath with the widgets from W down to the innermost one hit, outermost first, and
	// leaves it untouched on a miss. Collapsed, Hidden and HitTestInvisible rule out the whole
	// subtree. A widget that is visible but not itself hit testable passes these checks and fails
	// the one at the end, so its children can be hit while it cannot be hit alone.
	bool HitTestWidget(UWidget* W, const FVector2D& P, TArray<UWidget*>& OutPath)
	{
		if (!IsValid(W))
		{
			return false;
		}
		const ESlateVisibility V = W->GetVisibility();
		if (V == ESlateVisibility::Collapsed || V == ESlateVisibility::Hidden || V == ESlateVisibility::HitTestInvisible)
		{
			return false;
		}
		const FGeometry& G = W->GetCachedGeometry();
		if (!W->GetCachedClipRect().ContainsPoint(P))
		{
			return false;
		}
		// A widget that does not clip may have children reaching past its own box, so a point
		// outside it is rejected early only when it clips.
		if (W->ClipsChildren() && !G.IsUnderLocation(P))
		{
			return false;
		}
		TArray<FArrangedWidget> Arranged;
		W->ArrangeChildren(G, Arranged);
		// Backwards, because later children lie on top; the first that accepts the point hides
		// those below it.
		for (int32 I = Arranged.Num() - 1; I >= 0; --I)
		{
			TArray<UWidget*> Sub;
			if (HitTestWidget(Arranged[I].Widget, P, Sub))
			{
				OutPath.Add(W);
				OutPath.Append(Sub);
				return true;
			}
		}
		if (V == ESlateVisibility::Visible && G.IsUnderLocation(P))
		{
			OutPath.Add(W);
			return true;
		}
		return false;
	}
}

TArray<UWidget*> FSlateApplication::HitTestTree(UWidget* Root, const FVector2D& Position)
{
	TArray<UWidget*> Path;
	HitTestWidget(Root, Position, Path);
	return Path;
}

// Follows the paint order in reverse: newest popup first, then viewport widgets from the highest Z
// down. The first tree hit takes the event, and nothing beneath it is considered.
TArray<UWidget*> FSlateApplication::HitTest(const FVector2D& Position)
{
	TArray<UWidget*> Path;
	if (UViewportWidgetHost* H = HostObject.Get())
	{
		for (int32 I = H->Popups.Num() - 1; I >= 0; --I)
		{
			if (HitTestWidget(H->Popups[I].Get(), Position, Path))
			{
				return Path;
			}
		}
	}
	TArray<UUserWidget*> Widgets = GetViewportWidgets();
	for (int32 I = Widgets.Num() - 1; I >= 0; --I)
	{
		if (HitTestWidget(Widgets[I], Position, Path))
		{
			return Path;
		}
	}
	return Path;
}

TArray<TWeakObjectPtr<UWidget>> FSlateApplication::MakePath(const TArray<UWidget*>& Widgets) const
{
	TArray<TWeakObjectPtr<UWidget>> Out;
	for (UWidget* W : Widgets)
	{
		Out.Add(W);
	}
	return Out;
}

// Builds the same outermost-first order as a hit test, but from logical parents. Bubble can
// therefore treat captured and keyboard input, which have no hit position, like the rest.
TArray<TWeakObjectPtr<UWidget>> FSlateApplication::PathToRoot(UWidget* Leaf) const
{
	TArray<UWidget*> Chain;
	for (UWidget* W = Leaf; W; W = W->GetLogicalParent())
	{
		Chain.Insert(W, 0);
	}
	return MakePath(Chain);
}

// Offers an event to the path from the innermost widget outwards until one handles it, then
// applies that reply. Disabled widgets are passed over and their parents still get a turn. With
// bRepaintHandler set, the handling widget is invalidated, as it has probably changed its look.
template <typename HandlerType>
FReply FSlateApplication::Bubble(const TArray<TWeakObjectPtr<UWidget>>& Path, HandlerType&& Handler, bool bRepaintHandler)
{
	for (int32 I = Path.Num() - 1; I >= 0; --I)
	{
		UWidget* W = Path[I].Get();
		// A widget taken out by an earlier handler gets nothing more.
		if (!W || !W->IsConstructed() || !W->IsEnabledInHierarchy())
		{
			continue;
		}
		// The handler may destroy the widget, so the invalidation afterwards goes through this
		// weak pointer.
		TWeakObjectPtr<UWidget> Handling(W);
		FReply Reply = Handler(W);
		if (Reply.IsEventHandled())
		{
			if (bRepaintHandler && Handling.IsValid())
			{
				Handling->Invalidate(EInvalidateWidgetReason::Layout);
			}
			ApplyReply(Reply, Path);
			return Reply;
		}
	}
	return FReply::Unhandled();
}

// Releases come before captures, and clearing focus before setting it. A reply that asks for both
// thus ends with the new captor or the new focus, not with none.
void FSlateApplication::ApplyReply(const FReply& Reply, const TArray<TWeakObjectPtr<UWidget>>& Path)
{
	if (Reply.ShouldReleaseMouse())
	{
		ReleaseMouseCapture();
	}
	if (UWidget* Captor = Reply.GetMouseCaptor())
	{
		MouseCaptor = Captor;
	}
	if (Reply.ShouldClearFocus())
	{
		ClearKeyboardFocus(EFocusCause::Cleared);
	}
	if (UWidget* Focus = Reply.GetFocusRecipient())
	{
		SetKeyboardFocus(Focus, Reply.FocusCause);
	}
}

FPointerEvent FSlateApplication::MakePointerEvent(const FVector2D& Position, const FKey& Button, float Wheel) const
{
	return FPointerEvent(Position, LastCursorPosition, PressedButtons, Button, Wheel, Modifiers);
}

void FSlateApplication::UpdateHover(const FPointerEvent& Event)
{
	TArray<UWidget*> NewPath = HitTest(Event.GetScreenSpacePosition());
	// Leaves, innermost first; then enters, outermost first.
	for (int32 I = HoverPath.Num() - 1; I >= 0; --I)
	{
		UWidget* W = HoverPath[I].Get();
		if (W && !NewPath.Contains(W))
		{
			// Sent while HoverPath still holds the old path, whereas enter events come after it is
			// replaced. IsHovered is therefore true for a widget in both of its handlers.
			W->SlateOnMouseLeave(Event);
		}
	}
	TArray<TWeakObjectPtr<UWidget>> Old = HoverPath;
	HoverPath = MakePath(NewPath);
	// A shorter path may contain no new widget, so the length is compared as well as the members.
	bool bChanged = Old.Num() != HoverPath.Num();
	for (UWidget* W : NewPath)
	{
		if (!Old.ContainsByPredicate([W](const TWeakObjectPtr<UWidget>& O) { return O.Get() == W; }))
		{
			bChanged = true;
			// An earlier leave or enter handler may have taken this widget off the screen.
			if (W->IsConstructed())
			{
				W->SlateOnMouseEnter(W->GetCachedGeometry(), Event);
			}
		}
	}
	if (bChanged)
	{
		HoverRestStart = CurrentTime;
	}
}

bool FSlateApplication::IsHovered(const UWidget* Widget) const
{
	return Widget && HoverPath.ContainsByPredicate([Widget](const TWeakObjectPtr<UWidget>& W) { return W.Get() == Widget; });
}

EMouseCursor::Type FSlateApplication::GetCurrentCursor() const
{
	// During a drag the captor's cursor stays even when the pointer is over something else,
	// provided the captor sets one.
	if (UWidget* Captor = MouseCaptor.Get(); Captor && Captor->bOverride_Cursor)
	{
		return Captor->GetCursor();
	}
	for (int32 I = HoverPath.Num() - 1; I >= 0; --I)
	{
		if (UWidget* W = HoverPath[I].Get(); W && W->bOverride_Cursor)
		{
			return W->GetCursor();
		}
	}
	return EMouseCursor::Default;
}

bool FSlateApplication::ProcessMouseMove(const FVector2D& Position)
{
	Layout();
	// The previous position goes into the event, where handlers can derive the movement from it.
	// It must be saved before the current one is overwritten.
	LastCursorPosition = CursorPosition;
	CursorPosition = Position;
	const FPointerEvent Event = MakePointerEvent(Position, EKeys::Invalid, 0.0f);
	UpdateHover(Event);
	FReply Reply;
	if (UWidget* Captor = MouseCaptor.Get())
	{
		// A drag (a slider, a scroll bar) changes what the captor shows.
		Bubble(PathToRoot(Captor), [&](UWidget* W) { return W->SlateOnMouseMove(W->GetCachedGeometry(), Event); });
		return true;
	}
	// Passes false for the repaint, since plain hovering would otherwise request a layout on
	// nearly each mouse move that is handled.
	Reply = Bubble(
	    HoverPath, [&](UWidget* W) { return W->SlateOnMouseMove(W->GetCachedGeometry(), Event); }, false);
	return Reply.IsEventHandled();
}

// Example: a dialog contains a combo whose list is a second popup. A press on the list keeps it
// open, and the walk up from the list's owner reaches the dialog, which stays too. A press
// elsewhere closes both, and each owner that still exists is told.
void FSlateApplication::CloseMenusOutside(const TArray<UWidget*>& HitPath)
{
	UViewportWidgetHost* H = HostObject.Get();
	if (!H)
	{
		return;
	}
	// The popups kept so far, newest first: a popup stays while a kept one was opened from inside it
	// (a combo's list in a dialog), as a press on the list is no press outside the dialog.
	TArray<UWidget*> Kept;
	const auto OpenedInside = [&Kept, H, this](UWidget* P)
	{
		for (UWidget* K : Kept)
		{
			const int32 Index = H->Popups.IndexOfByPredicate([K](const TObjectPtr<UWidget>& Q) { return Q.Get() == K; });
			for (UWidget* W = PopupOwners.IsValidIndex(Index) ? PopupOwners[Index].Get() : nullptr; W; W = W->GetLogicalParent())
			{
				if (W == P)
				{
					return true;
				}
			}
		}
		return false;
	};
	// Newest first, so a popup opened from inside another is already in Kept when the outer one is
	// judged.
	for (int32 I = H->Popups.Num() - 1; I >= 0; --I)
	{
		// Closing a popup runs handlers that may close others, so the list can be shorter than the
		// index expects.
		if (I >= H->Popups.Num())
		{
			continue;
		}
		UWidget* P = H->Popups[I].Get();
		UWidget* Owner = PopupOwners[I].Get();
		// A press on the popup itself, or on the widget that opened it, leaves it open.
		if (HitPath.Contains(P) || (Owner && HitPath.Contains(Owner)) || OpenedInside(P))
		{
			Kept.Add(P);
			continue;
		}
		RemovePopup(P);
		if (Owner)
		{
			Owner->OnPopupDismissed(P);
		}
	}
}

bool FSlateApplication::ProcessMouseButtonDown(const FVector2D& Position, const FKey& Button)
{
	Layout();
	LastCursorPosition = CursorPosition;
	CursorPosition = Position;
	PressedButtons.Add(Button);
	const FPointerEvent Event = MakePointerEvent(Position, Button, 0.0f);
	const bool bDouble = Button == LastDownButton && CurrentTime - LastDownTime <= DoubleClickTime &&
	                     FVector2D::Distance(Position, LastDownPosition) <= DoubleClickDistance;
	// After a double click the time moves far into the past, so a third quick press starts a new
	// pair instead of counting as another double click.
	LastDownTime = bDouble ? -1000.0 : CurrentTime;
	LastDownPosition = Position;
	LastDownButton = Button;

	// While the mouse is captured, a further press goes to the captor's chain alone: no menu
	// closes and this function does not move the focus.
	if (UWidget* Captor = MouseCaptor.Get())
	{
		Bubble(PathToRoot(Captor), [&](UWidget* W) { return W->SlateOnMouseButtonDown(W->GetCachedGeometry(), Event); });
		return true;
	}
	TArray<UWidget*> Hit = HitTest(Position);
	CloseMenusOutside(Hit);
	Layout();
	// Tested again, since closing a menu may uncover or rearrange what lies under the pointer. The
	// first result serves just to decide which menus close.
	Hit = HitTest(Position);
	UpdateHover(Event);
	const TArray<TWeakObjectPtr<UWidget>> Path = MakePath(Hit);
	// Remembered so that a handler which moves the focus directly, without using its reply, is
	// noticed below.
	UWidget* FocusBefore = FocusedWidget.Get();
	FReply Reply;
	if (bDouble)
	{
		// An unhandled double click is delivered as a press, as the engine does.
		Reply = Bubble(Path, [&](UWidget* W) { return W->SlateOnMouseDoubleClick(W->GetCachedGeometry(), Event); });
		if (!Reply.IsEventHandled())
		{
			Reply = Bubble(Path, [&](UWidget* W) { return W->SlateOnMouseButtonDown(W->GetCachedGeometry(), Event); });
		}
	}
	else
	{
		Reply = Bubble(Path, [&](UWidget* W) { return W->SlateOnMouseButtonDown(W->GetCachedGeometry(), Event); });
	}
	// Unless a handler moved the focus, it goes to the innermost focusable widget pressed (or nowhere).
	if (FocusedWidget.Get() == FocusBefore && !Reply.GetFocusRecipient())
	{
		UWidget* NewFocus = nullptr;
		for (int32 I = Hit.Num() - 1; I >= 0; --I)
		{
			if (IsValid(Hit[I]) && Hit[I]->IsConstructed() && Hit[I]->SupportsKeyboardFocus() && Hit[I]->IsEnabledInHierarchy())
			{
				NewFocus = Hit[I];
				break;
			}
		}
		if (NewFocus != FocusBefore)
		{
			if (NewFocus)
			{
				SetKeyboardFocus(NewFocus, EFocusCause::Mouse);
			}
			else
			{
				ClearKeyboardFocus(EFocusCause::Mouse);
			}
		}
	}
	return Reply.IsEventHandled();
}

bool FSlateApplication::ProcessMouseButtonUp(const FVector2D& Position, const FKey& Button)
{
	Layout();
	LastCursorPosition = CursorPosition;
	CursorPosition = Position;
	// Removed before the event is made, so the event carries the buttons still held and the check
	// for the last button works.
	PressedButtons.Remove(Button);
	const FPointerEvent Event = MakePointerEvent(Position, Button, 0.0f);
	FReply Reply;
	bool bCaptured = false;
	if (UWidget* Captor = MouseCaptor.Get())
	{
		// Noted now because the handler may release the capture itself; the release still counts
		// as handled.
		bCaptured = true;
		Reply = Bubble(PathToRoot(Captor), [&](UWidget* W) { return W->SlateOnMouseButtonUp(W->GetCachedGeometry(), Event); });
		// The last button up ends any capture.
		if (PressedButtons.IsEmpty())
		{
			ReleaseMouseCapture();
		}
	}
	else
	{
		const TArray<TWeakObjectPtr<UWidget>> Path = MakePath(HitTest(Position));
		Reply = Bubble(Path, [&](UWidget* W) { return W->SlateOnMouseButtonUp(W->GetCachedGeometry(), Event); });
	}
	Layout();
	// The handler or the end of a drag may have changed what lies under the pointer, so hover is
	// refreshed without waiting for a move.
	UpdateHover(Event);
	return bCaptured || Reply.IsEventHandled();
}

bool FSlateApplication::ProcessMouseWheel(const FVector2D& Position, float WheelDelta)
{
	Layout();
	LastCursorPosition = CursorPosition;
	CursorPosition = Position;
	const FPointerEvent Event = MakePointerEvent(Position, EKeys::MouseWheelAxis, WheelDelta);
	// The wheel goes to whatever lies under the pointer, even while another widget holds the
	// capture.
	const TArray<TWeakObjectPtr<UWidget>> Path = MakePath(HitTest(Position));
	return Bubble(Path, [&](UWidget* W) { return W->SlateOnMouseWheel(W->GetCachedGeometry(), Event); }).IsEventHandled();
}

void FSlateApplication::ProcessMouseLeave()
{
	// A position far outside any widget. Capture is left in place, so a drag can go on beyond the
	// window.
	const FPointerEvent Event = MakePointerEvent(FVector2D(-1e6, -1e6), EKeys::Invalid, 0.0f);
	for (int32 I = HoverPath.Num() - 1; I >= 0; --I)
	{
		if (UWidget* W = HoverPath[I].Get())
		{
			W->SlateOnMouseLeave(Event);
		}
	}
	HoverPath.Empty();
}

void FSlateApplication::ProcessWindowFocusLost()
{
	// Button releases may not reach a window without focus, and a button left in this set would
	// keep a capture from ending. Keyboard focus is kept, so typing resumes in the same widget.
	PressedButtons.Empty();
	ReleaseMouseCapture();
}

bool FSlateApplication::ProcessKeyDown(const FKey& Key, bool bIsRepeat)
{
	Layout();
	UWidget* Focus = FocusedWidget.Get();
	// Without a focused widget the key is reported as unhandled, which leaves it to the caller.
	if (!Focus)
	{
		return false;
	}
	const FKeyEvent Event(Key, Modifiers, bIsRepeat);
	return Bubble(PathToRoot(Focus), [&](UWidget* W) { return W->SlateOnKeyDown(W->GetCachedGeometry(), Event); }).IsEventHandled();
}

bool FSlateApplication::ProcessKeyUp(const FKey& Key)
{
	UWidget* Focus = FocusedWidget.Get();
	if (!Focus)
	{
		return false;
	}
	const FKeyEvent Event(Key, Modifiers, false);
	return Bubble(PathToRoot(Focus), [&](UWidget* W) { return W->SlateOnKeyUp(W->GetCachedGeometry(), Event); }).IsEventHandled();
}

bool FSlateApplication::ProcessKeyChar(TCHAR Character)
{
	UWidget* Focus = FocusedWidget.Get();
	if (!Focus)
	{
		return false;
	}
	const FCharacterEvent Event(Character, Modifiers);
	return Bubble(PathToRoot(Focus), [&](UWidget* W) { return W->SlateOnKeyChar(W->GetCachedGeometry(), Event); }).IsEventHandled();
}

void FSlateApplication::SetKeyboardFocus(UWidget* Widget, EFocusCause Cause)
{
	if (Widget && (!Widget->IsConstructed() || !Widget->IsVisible()))
	{
		// Only a shown widget can take the keyboard.
		return;
	}
	UWidget* Old = FocusedWidget.Get();
	if (Old == Widget)
	{
		return;
	}
	// Changed before either handler runs, so both see the new focus when they ask. A null widget
	// passes the checks above and takes the focus away.
	FocusedWidget = Widget;
	if (Old)
	{
		Old->Invalidate(EInvalidateWidgetReason::Layout);
		Old->SlateOnFocusLost(FFocusEvent(Cause));
	}
	// The old widget's handler may have moved the focus on.
	if (Widget && FocusedWidget.Get() == Widget)
	{
		Widget->Invalidate(EInvalidateWidgetReason::Layout);
		Widget->SlateOnFocusReceived(FFocusEvent(Cause));
	}
}

void FSlateApplication::ClearKeyboardFocus(EFocusCause Cause)
{
	UWidget* Old = FocusedWidget.Get();
	FocusedWidget.Reset();
	if (Old)
	{
		Old->Invalidate(EInvalidateWidgetReason::Layout);
		Old->SlateOnFocusLost(FFocusEvent(Cause));
	}
}

void FSlateApplication::ReleaseMouseCapture()
{
	UWidget* Old = MouseCaptor.Get();
	// Reset before the notification, so a handler that releases the capture again finds none and
	// does not recurse.
	MouseCaptor.Reset();
	if (Old)
	{
		Old->Invalidate(EInvalidateWidgetReason::Layout);
		Old->SlateOnMouseCaptureLost();
	}
}

// Ends focus and capture through the usual calls, so the widget still gets its lost events, but
// drops it from the hover path without a leave event. Expired entries are cleared out on the way.
void FSlateApplication::NotifyWidgetLeaving(UWidget* Widget)
{
	if (FocusedWidget.Get() == Widget)
	{
		ClearKeyboardFocus(EFocusCause::Cleared);
	}
	if (MouseCaptor.Get() == Widget)
	{
		ReleaseMouseCapture();
	}
	HoverPath.RemoveAll([Widget](const TWeakObjectPtr<UWidget>& W) { return W.Get() == Widget || !W.IsValid(); });
}

void FSlateApplication::Reset()
{
	// Runs first, while focus, capture and hover are still set, so departing widgets can be
	// notified in the normal way. The resets below clear what remains without sending events.
	RemoveAllViewportWidgets();
	InvalidateLayout();
	InvalidateAll();
	FocusedWidget.Reset();
	MouseCaptor.Reset();
	HoverPath.Empty();
	PressedButtons.Empty();
	Modifiers = FModifierKeysState();
	// Far enough back that the next press cannot pair with one from before the reset.
	LastDownTime = -1000.0;
	ActiveToolTip = FText();
}
