/*
 * Lays out the children of canvases, boxes, grids, overlays, wrap boxes and switchers, and
 * registers the properties and layout-file keys of these panels and their slots. Layout has two
 * halves: ComputeDesiredSize works out the room the children ask for, and ArrangeChildren divides
 * the geometry the panel was given and appends an FArrangedWidget for each child it shows, placed
 * by MakeChild in the panel's local units. Both halves read the children's GetDesiredSize and
 * leave out those TakesSpace rejects, so a change to one half usually needs its match in the
 * other. The order of appending matters, because later entries draw on top.
 */
#include "UMG/Panels.h"

#include "UMG/WidgetLayout.h"

#include <algorithm>
#include <nlohmann/json.hpp>

IMPLEMENT_KALV_CLASS(UCanvasPanelSlot)
{
	KPROP(LayoutData);
	KPROP(bAutoSize);
	KPROP(ZOrder);
}
KALV_LAYOUT_SETTINGS(UCanvasPanelSlot)
{
	// Position and size are the offsets only with point anchors; the slot's setters know.
	Settings.Hook(TEXT("position"),
	    [](UCanvasPanelSlot* S, const nlohmann::json& J, FString& E)
	    {
		    FVector2D V;
		    // The && keeps the slot untouched when the value cannot be read, and the comma
		    // expression turns the setter call into true, so success is reported once the position
		    // is set.
		    return KalvLayoutValues::ReadVector(J, V, E) && (S->SetPosition(V), true);
	    });
	Settings.Hook(TEXT("size"),
	    [](UCanvasPanelSlot* S, const nlohmann::json& J, FString& E)
	    {
		    FVector2D V;
		    return KalvLayoutValues::ReadVector(J, V, E) && (S->SetSize(V), true);
	    });
	Settings.Alias(TEXT("offsets"), TEXT("LayoutData.Offsets"));
	Settings.Alias(TEXT("anchors"), TEXT("LayoutData.Anchors"));
	Settings.Alias(TEXT("alignment"), TEXT("LayoutData.Alignment"));
}
IMPLEMENT_KALV_CLASS(UCanvasPanel) {}
IMPLEMENT_KALV_CLASS(UBoxSlotBase) { KPROP(Size); }
KALV_LAYOUT_SETTINGS(UBoxSlotBase)
{
	// "fill": weight is a size rule and its value in one.
	Settings.Hook(TEXT("fill"),
	    [](UBoxSlotBase* S, const nlohmann::json& J, FString& E)
	    {
		    // Checked before anything is written, so a bad value leaves the slot's size rule as it
		    // was.
		    if (!J.is_number())
		    {
			    E = TEXT("a number is expected");
			    return false;
		    }
		    // The whole Size is replaced first and the weight written after it; the other way
		    // round the new FSlateChildSize would overwrite the weight.
		    S->Size = FSlateChildSize(ESlateSizeRule::Fill);
		    S->Size.Value = J.get<float>();
		    return true;
	    });
}
IMPLEMENT_KALV_CLASS(UVerticalBoxSlot) {}
IMPLEMENT_KALV_CLASS(UHorizontalBoxSlot) {}
IMPLEMENT_KALV_CLASS(UBoxPanelBase) {}
IMPLEMENT_KALV_CLASS(UVerticalBox) {}
IMPLEMENT_KALV_CLASS(UHorizontalBox) {}
IMPLEMENT_KALV_CLASS(UGridSlot)
{
	KPROP_SET(Row, SetRow);
	KPROP_SET(RowSpan, SetRowSpan);
	KPROP_SET(Column, SetColumn);
	KPROP_SET(ColumnSpan, SetColumnSpan);
	KPROP(Layer);
	KPROP(Nudge);
}
IMPLEMENT_KALV_CLASS(UGridPanel)
{
	KPROP(ColumnFill);
	KPROP(RowFill);
}
IMPLEMENT_KALV_CLASS(UUniformGridSlot)
{
	KPROP_SET(Row, SetRow);
	KPROP_SET(Column, SetColumn);
	KPROP(HorizontalAlignment);
	KPROP(VerticalAlignment);
}
KALV_LAYOUT_SETTINGS(UUniformGridSlot)
{
	Settings.Alias(TEXT("hAlign"), TEXT("HorizontalAlignment"));
	Settings.Alias(TEXT("vAlign"), TEXT("VerticalAlignment"));
}
IMPLEMENT_KALV_CLASS(UUniformGridPanel)
{
	KPROP(SlotPadding);
	KPROP(MinDesiredSlotWidth);
	KPROP(MinDesiredSlotHeight);
}
IMPLEMENT_KALV_CLASS(UOverlaySlot) {}
IMPLEMENT_KALV_CLASS(UOverlay) {}
IMPLEMENT_KALV_CLASS(UWrapBoxSlot)
{
	KPROP(bFillEmptySpace);
	KPROP(bForceNewLine);
}
KALV_LAYOUT_SETTINGS(UWrapBoxSlot) { Settings.Alias(TEXT("newLine"), TEXT("bForceNewLine")); }
IMPLEMENT_KALV_CLASS(UWrapBox)
{
	KPROP(InnerSlotPadding);
	KPROP(WrapSize);
	KPROP(bExplicitWrapSize);
	KPROP(Orientation);
}
KALV_LAYOUT_SETTINGS(UWrapBox)
{
	// A wrap size from the file replaces the box's own width.
	Settings.Hook(TEXT("wrapSize"),
	    [](UWrapBox* W, const nlohmann::json& J, FString& E)
	    {
		    if (!J.is_number())
		    {
			    E = TEXT("a number is expected");
			    return false;
		    }
		    W->WrapSize = J.get<float>();
		    W->bExplicitWrapSize = true;
		    return true;
	    });
}
IMPLEMENT_KALV_CLASS(UWidgetSwitcherSlot) {}
IMPLEMENT_KALV_CLASS(UWidgetSwitcher) { KPROP(ActiveWidgetIndex); }
KALV_LAYOUT_SETTINGS(UWidgetSwitcher) { Settings.Alias(TEXT("activeIndex"), TEXT("ActiveWidgetIndex")); }
IMPLEMENT_KALV_CLASS(USpacer) { KPROP(Size); }

namespace
{
	// Hidden widgets still count and keep their room in the layout; just a missing widget or a
	// collapsed one is left out.
	bool TakesSpace(const UWidget* W) { return W && W->GetVisibility() != ESlateVisibility::Collapsed; }
}

// ---- Canvas ----

void KalvCanvasPlacement(const FAnchorData& Layout, bool bAutoSize, const FVector2D& Desired, const FVector2D& CanvasSize,
    FVector2D& OutPosition, FVector2D& OutSize)
{
	// The meaning of the four offsets depends on the anchors, separately for each axis: insets
	// from two anchor lines when stretched, or a position and a size when the anchors meet in a
	// point.
	const FMargin& O = Layout.Offsets;
	const FAnchors& A = Layout.Anchors;
	const FVector2D AnchorMin = A.Minimum * CanvasSize;
	const FVector2D AnchorMax = A.Maximum * CanvasSize;
	double X, Y, W, H;
	if (A.IsStretchedHorizontal())
	{
		// Stretched: on a canvas 1000 wide with anchors 0.1 and 0.9, Left 20 and Right 30 give X =
		// 100 + 20 = 120 and W = 900 - 30 - 120 = 750. Auto size and alignment play no part on
		// such an axis.
		X = AnchorMin.X + O.Left;
		W = (AnchorMax.X - O.Right) - X;
	}
	else
	{
		// Point anchor: Right is the width itself unless the slot sizes to its content. The width
		// has to be known before X, since the alignment shifts the child back by a part of it:
		// anchor 0.5 on 1000, Left 10, Right 200 and alignment 0.5 give X = 500 + 10 - 100 = 410.
		W = bAutoSize ? Desired.X : O.Right;
		X = AnchorMin.X + O.Left - W * Layout.Alignment.X;
	}
	if (A.IsStretchedVertical())
	{
		Y = AnchorMin.Y + O.Top;
		H = (AnchorMax.Y - O.Bottom) - Y;
	}
	else
	{
		H = bAutoSize ? Desired.Y : O.Bottom;
		Y = AnchorMin.Y + O.Top - H * Layout.Alignment.Y;
	}
	OutPosition = FVector2D(X, Y);
	// Insets larger than the canvas would give a negative size; it becomes 0 while the position
	// stays as computed. Full stretch on a width of 40 with Left and Right 30 gives -20, so 0.
	OutSize = FVector2D(FMath::Max(0.0, W), FMath::Max(0.0, H));
}

void UCanvasPanelSlot::SetPosition(FVector2D InPosition)
{
	InvalidateContent();
	LayoutData.Offsets.Left = float(InPosition.X);
	LayoutData.Offsets.Top = float(InPosition.Y);
}

FVector2D UCanvasPanelSlot::GetPosition() const { return FVector2D(LayoutData.Offsets.Left, LayoutData.Offsets.Top); }

// On an axis with stretched anchors these two offsets are the far insets, so the value set here is
// then a distance from the right or bottom anchor line and not a size.
void UCanvasPanelSlot::SetSize(FVector2D InSize)
{
	InvalidateContent();
	LayoutData.Offsets.Right = float(InSize.X);
	LayoutData.Offsets.Bottom = float(InSize.Y);
}

FVector2D UCanvasPanelSlot::GetSize() const { return FVector2D(LayoutData.Offsets.Right, LayoutData.Offsets.Bottom); }

void UCanvasPanelSlot::ComputePlacement(const FVector2D& CanvasSize, FVector2D& OutPosition, FVector2D& OutSize) const
{
	// A slot without content is placed as if its content wanted no room, which matters just for
	// auto size.
	KalvCanvasPlacement(LayoutData, bAutoSize, Content ? Content->GetDesiredSize() : FVector2D(), CanvasSize, OutPosition, OutSize);
}

// The panel itself takes no pointer hits, but its children still can. The other panels here start
// the same way.
UCanvasPanel::UCanvasPanel() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

FVector2D UCanvasPanel::ComputeDesiredSize() const
{
	// The farthest corner of children with point anchors.
	FVector2D Size;
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		const UCanvasPanelSlot* C = Cast<UCanvasPanelSlot>(S.Get());
		if (!C || !TakesSpace(C->Content))
		{
			continue;
		}
		FVector2D P, Sz;
		// A canvas of size zero puts all anchors at the origin, so the result does not depend on
		// the size the canvas will get. A child with Left 20 and width 100 reaches to 120 with
		// alignment 0 and to 70 with alignment 0.5. A stretched child with insets of 0 or more has
		// no size here and adds just its Left and Top.
		C->ComputePlacement(FVector2D(), P, Sz);
		Size = Size.ComponentMax(P + Sz);
	}
	return Size;
}

void UCanvasPanel::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	// Sorting a separate list of pointers leaves Slots, and with it the child order, as it is.
	TArray<const UCanvasPanelSlot*> Ordered;
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		if (const UCanvasPanelSlot* C = Cast<UCanvasPanelSlot>(S.Get()); C && TakesSpace(C->Content))
		{
			Ordered.Add(C);
		}
	}
	// Higher Z on top; equal Z keeps the child order.
	std::stable_sort(
	    Ordered.begin(), Ordered.end(), [](const UCanvasPanelSlot* A, const UCanvasPanelSlot* B) { return A->ZOrder < B->ZOrder; });
	for (const UCanvasPanelSlot* C : Ordered)
	{
		FVector2D P, Sz;
		C->ComputePlacement(AllottedGeometry.GetLocalSize(), P, Sz);
		OutArranged.Add({C->Content.Get(), AllottedGeometry.MakeChild(P, Sz)});
	}
}

// ---- Boxes ----

UVerticalBox::UVerticalBox()
{
	Orientation = Orient_Vertical;
	Visibility = ESlateVisibility::SelfHitTestInvisible;
}

UHorizontalBox::UHorizontalBox()
{
	Orientation = Orient_Horizontal;
	Visibility = ESlateVisibility::SelfHitTestInvisible;
}

FVector2D UBoxPanelBase::ComputeDesiredSize() const
{
	double Along = 0.0, Across = 0.0;
	const bool bVertical = Orientation == Orient_Vertical;
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		const UBoxSlotBase* B = Cast<UBoxSlotBase>(S.Get());
		if (!B || !TakesSpace(B->Content))
		{
			continue;
		}
		const FVector2D D = B->Content->GetDesiredSize() + B->Padding.GetDesiredSize();
		// Lengths add up along the box, while across it the largest child decides. A Fill slot
		// counts with its content's desired size here, although ArrangeChildren gives it a share
		// by weight instead.
		Along += bVertical ? D.Y : D.X;
		Across = FMath::Max(Across, bVertical ? D.X : D.Y);
	}
	return bVertical ? FVector2D(Across, Along) : FVector2D(Along, Across);
}

void UBoxPanelBase::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	const bool bVertical = Orientation == Orient_Vertical;
	const FVector2D Area = AllottedGeometry.GetLocalSize();
	const double Total = bVertical ? Area.Y : Area.X;
	// The first loop totals the space that is not shared and the fill weights; the second can then
	// place each slot in one go. With a height of 300, two automatic slots of 50, weights 1 and 3
	// and no padding, 200 is left, so the Fill slots get 50 and 150.
	double FixedSpace = 0.0, FillWeight = 0.0;
	TArray<const UBoxSlotBase*> Shown;
	Shown.Reserve(Slots.Num());
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		const UBoxSlotBase* B = Cast<UBoxSlotBase>(S.Get());
		if (!B || !TakesSpace(B->Content))
		{
			continue;
		}
		Shown.Add(B);
		// The padding of Fill slots is taken off here as well, so the weights share out room for
		// content alone.
		FixedSpace += bVertical ? B->Padding.Top + B->Padding.Bottom : B->Padding.Left + B->Padding.Right;
		if (B->Size.SizeRule == ESlateSizeRule::Fill)
		{
			// A negative weight counts as 0, here and in the second loop; the two must agree or
			// the shares would not add up to the space left.
			FillWeight += FMath::Max(0.0f, B->Size.Value);
		}
		else
		{
			const FVector2D D = B->Content->GetDesiredSize();
			FixedSpace += bVertical ? D.Y : D.X;
		}
	}
	// When the fixed parts need more than the box has, Fill slots shrink to nothing, while
	// automatic slots keep their full length and run past the end.
	const double Left = FMath::Max(0.0, Total - FixedSpace);
	double Pos = 0.0;
	for (const UBoxSlotBase* B : Shown)
	{
		const FVector2D D = B->Content->GetDesiredSize();
		double Length;
		if (B->Size.SizeRule == ESlateSizeRule::Fill)
		{
			// With no positive weight at all there is nothing to divide by, so the Fill slots get
			// no length.
			Length = FillWeight > 0.0 ? Left * FMath::Max(0.0f, B->Size.Value) / FillWeight : 0.0;
		}
		else
		{
			Length = bVertical ? D.Y : D.X;
		}
		const FMargin& P = B->Padding;
		const double PadBefore = bVertical ? P.Top : P.Left;
		const double PadAfter = bVertical ? P.Bottom : P.Right;
		// Along the box the slot gets its length; across it, the alignment decides.
		FVector2D Offset, Size;
		if (bVertical)
		{
			// Across the box a child gets the width inside its padding when it fills, and
			// otherwise its desired width, cut to what is available, so centring and right
			// alignment never push it left of its padding.
			const double AvailX = FMath::Max(0.0, Area.X - P.Left - P.Right);
			double W = B->HorizontalAlignment == HAlign_Fill ? AvailX : FMath::Min(D.X, AvailX);
			double X = P.Left;
			if (B->HorizontalAlignment == HAlign_Center)
			{
				X += (AvailX - W) * 0.5;
			}
			else if (B->HorizontalAlignment == HAlign_Right)
			{
				X += AvailX - W;
			}
			double H = Length, Y = Pos + PadBefore;
			// Alignment along the box matters just for Fill slots, since an automatic slot is
			// already as long as its content. In a share of 150, a centred child of 50 moves down
			// by (150 - 50) / 2 = 50.
			if (B->VerticalAlignment != VAlign_Fill && B->Size.SizeRule == ESlateSizeRule::Fill)
			{
				H = FMath::Min(D.Y, Length);
				if (B->VerticalAlignment == VAlign_Center)
				{
					Y += (Length - H) * 0.5;
				}
				else if (B->VerticalAlignment == VAlign_Bottom)
				{
					Y += Length - H;
				}
			}
			Offset = FVector2D(X, Y);
			Size = FVector2D(W, H);
		}
		else
		{
			// The same steps as for the vertical box with the axes swapped; keep the two branches
			// alike when changing either.
			const double AvailY = FMath::Max(0.0, Area.Y - P.Top - P.Bottom);
			double H = B->VerticalAlignment == VAlign_Fill ? AvailY : FMath::Min(D.Y, AvailY);
			double Y = P.Top;
			if (B->VerticalAlignment == VAlign_Center)
			{
				Y += (AvailY - H) * 0.5;
			}
			else if (B->VerticalAlignment == VAlign_Bottom)
			{
				Y += AvailY - H;
			}
			double W = Length, X = Pos + PadBefore;
			if (B->HorizontalAlignment != HAlign_Fill && B->Size.SizeRule == ESlateSizeRule::Fill)
			{
				W = FMath::Min(D.X, Length);
				if (B->HorizontalAlignment == HAlign_Center)
				{
					X += (Length - W) * 0.5;
				}
				else if (B->HorizontalAlignment == HAlign_Right)
				{
					X += Length - W;
				}
			}
			Offset = FVector2D(X, Y);
			Size = FVector2D(W, H);
		}
		OutArranged.Add({B->Content.Get(), AllottedGeometry.MakeChild(Offset, Size)});
		// Moves on by the whole share and not by the child's possibly smaller size, so aligning
		// one child does not shift the ones after it.
		Pos += PadBefore + Length + PadAfter;
	}
}

// ---- Grid ----

UGridPanel::UGridPanel() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

UGridSlot* UGridPanel::AddChildToGrid(UWidget* Content, int32 InRow, int32 InColumn)
{
	UGridSlot* S = Cast<UGridSlot>(AddChild(Content));
	// Null when the child could not be added as a grid slot; the row and column are then left
	// alone and the caller gets the null.
	if (S)
	{
		S->SetRow(InRow);
		S->SetColumn(InColumn);
	}
	return S;
}

void UGridPanel::SetColumnFill(int32 ColumnIndex, float Coefficient)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	if (ColumnIndex < 0)
	{
		return;
	}
	// Columns before the index that have no entry yet get weight 0, which GridTracks treats as
	// sized by content. Setting column 2 to 1 on an empty list gives 0, 0, 1.
	while (ColumnFill.Num() <= ColumnIndex)
	{
		ColumnFill.Add(0.0f);
	}
	ColumnFill[ColumnIndex] = Coefficient;
}

void UGridPanel::SetRowFill(int32 RowIndex, float Coefficient)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	if (RowIndex < 0)
	{
		return;
	}
	while (RowFill.Num() <= RowIndex)
	{
		RowFill.Add(0.0f);
	}
	RowFill[RowIndex] = Coefficient;
}

namespace
{
	// Sizes of columns (or rows): auto ones from their content, the rest shared by weight.
	TArray<double> GridTracks(const TArray<double>& Desired, const TArray<float>& Fill, double Total)
	{
		// Starts from the desired sizes, so tracks with no weight, a negative one or no entry in
		// Fill keep theirs. Desired 80, 40, 60 with weights 0, 1, 3 and a total of 280 leave 200
		// to share, which gives 80, 50, 150; the desired 40 and 60 are ignored.
		TArray<double> Out = Desired;
		double Fixed = 0.0, Weight = 0.0;
		for (int32 I = 0; I < Out.Num(); ++I)
		{
			const float F = Fill.IsValidIndex(I) ? Fill[I] : 0.0f;
			if (F > 0.0f)
			{
				Weight += F;
			}
			else
			{
				Fixed += Out[I];
			}
		}
		// Without any weight the tracks keep their desired sizes and room left over stays unused
		// at the end.
		if (Weight > 0.0)
		{
			const double Left = FMath::Max(0.0, Total - Fixed);
			for (int32 I = 0; I < Out.Num(); ++I)
			{
				const float F = Fill.IsValidIndex(I) ? Fill[I] : 0.0f;
				if (F > 0.0f)
				{
					Out[I] = Left * F / Weight;
				}
			}
		}
		return Out;
	}
}

FVector2D UGridPanel::ComputeDesiredSize() const
{
	TArray<double> Cols, Rows;
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		const UGridSlot* G = Cast<UGridSlot>(S.Get());
		if (!G || !TakesSpace(G->Content))
		{
			continue;
		}
		const FVector2D D = G->Content->GetDesiredSize() + G->Padding.GetDesiredSize();
		// Growing up to the first track of the child is enough here, because tracks reached just
		// by a span would add 0 to the sum. Row and Column serve as indexes, so they must not be
		// negative.
		while (Cols.Num() <= G->Column)
		{
			Cols.Add(0.0);
		}
		while (Rows.Num() <= G->Row)
		{
			Rows.Add(0.0);
		}
		// Just children that cover a single track size it. A spanning child gets whatever its
		// tracks add up to and does not widen them; the same rule holds in ArrangeChildren.
		if (G->ColumnSpan == 1)
		{
			Cols[G->Column] = FMath::Max(Cols[G->Column], D.X);
		}
		if (G->RowSpan == 1)
		{
			Rows[G->Row] = FMath::Max(Rows[G->Row], D.Y);
		}
	}
	double W = 0.0, H = 0.0;
	for (double C : Cols)
	{
		W += C;
	}
	for (double R : Rows)
	{
		H += R;
	}
	return FVector2D(W, H);
}

void UGridPanel::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	TArray<double> Cols, Rows;
	TArray<const UGridSlot*> Shown;
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		const UGridSlot* G = Cast<UGridSlot>(S.Get());
		if (!G || !TakesSpace(G->Content))
		{
			continue;
		}
		Shown.Add(G);
		const FVector2D D = G->Content->GetDesiredSize() + G->Padding.GetDesiredSize();
		// Unlike in ComputeDesiredSize, the tracks must reach the end of the span, because the end
		// position of the last one is looked up below.
		while (Cols.Num() < G->Column + G->ColumnSpan)
		{
			Cols.Add(0.0);
		}
		while (Rows.Num() < G->Row + G->RowSpan)
		{
			Rows.Add(0.0);
		}
		if (G->ColumnSpan == 1)
		{
			Cols[G->Column] = FMath::Max(Cols[G->Column], D.X);
		}
		if (G->RowSpan == 1)
		{
			Rows[G->Row] = FMath::Max(Rows[G->Row], D.Y);
		}
	}
	// Fill weights name tracks that may have no child yet.
	while (Cols.Num() < ColumnFill.Num())
	{
		Cols.Add(0.0);
	}
	while (Rows.Num() < RowFill.Num())
	{
		Rows.Add(0.0);
	}
	const TArray<double> ColSizes = GridTracks(Cols, ColumnFill, AllottedGeometry.GetLocalSize().X);
	const TArray<double> RowSizes = GridTracks(Rows, RowFill, AllottedGeometry.GetLocalSize().Y);
	// These hold the start of each track plus one closing entry for the far edge. Sizes 80, 50,
	// 150 give 0, 80, 130, 280, so a child in column 1 with span 2 starts at 80 and is 280 - 80 =
	// 200 wide.
	TArray<double> ColStart, RowStart;
	double Acc = 0.0;
	for (double C : ColSizes)
	{
		ColStart.Add(Acc);
		Acc += C;
	}
	ColStart.Add(Acc);
	Acc = 0.0;
	for (double R : RowSizes)
	{
		RowStart.Add(Acc);
		Acc += R;
	}
	RowStart.Add(Acc);
	// Lower layers first, so higher ones draw on top.
	std::stable_sort(Shown.begin(), Shown.end(), [](const UGridSlot* A, const UGridSlot* B) { return A->Layer < B->Layer; });
	for (const UGridSlot* G : Shown)
	{
		// Keeps the end index on or before the closing entry.
		const int32 C1 = FMath::Min(G->Column + G->ColumnSpan, ColStart.Num() - 1);
		const int32 R1 = FMath::Min(G->Row + G->RowSpan, RowStart.Num() - 1);
		const FVector2D CellPos(ColStart[G->Column], RowStart[G->Row]);
		const FVector2D CellSize(ColStart[C1] - ColStart[G->Column], RowStart[R1] - RowStart[G->Row]);
		FVector2D Offset, Size;
		G->AlignChild(CellSize, G->Content->GetDesiredSize(), Offset, Size);
		// AlignChild works inside the cell, so the cell's position is added to its offset. Nudge
		// then moves the child without changing its size or its neighbours.
		OutArranged.Add({G->Content.Get(), AllottedGeometry.MakeChild(CellPos + Offset + G->Nudge, Size)});
	}
}

// ---- Uniform grid ----

UUniformGridPanel::UUniformGridPanel() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

UUniformGridSlot* UUniformGridPanel::AddChildToUniformGrid(UWidget* Content, int32 InRow, int32 InColumn)
{
	UUniformGridSlot* S = Cast<UUniformGridSlot>(AddChild(Content));
	if (S)
	{
		S->SetRow(InRow);
		S->SetColumn(InColumn);
	}
	return S;
}

void UUniformGridPanel::CountCells(int32& OutRows, int32& OutColumns, FVector2D& OutCell) const
{
	OutRows = 0;
	OutColumns = 0;
	// The minimum slot size is the starting point and the largest padded child can raise it; one
	// cell size serves the whole grid.
	OutCell = FVector2D(MinDesiredSlotWidth, MinDesiredSlotHeight);
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		const UUniformGridSlot* G = Cast<UUniformGridSlot>(S.Get());
		if (!G || !TakesSpace(G->Content))
		{
			continue;
		}
		// Counts follow from the highest index in use, so gaps count too: a single child in row 2
		// makes three rows.
		OutRows = FMath::Max(OutRows, G->Row + 1);
		OutColumns = FMath::Max(OutColumns, G->Column + 1);
		OutCell = OutCell.ComponentMax(G->Content->GetDesiredSize() + SlotPadding.GetDesiredSize());
	}
}

FVector2D UUniformGridPanel::ComputeDesiredSize() const
{
	int32 Rows, Cols;
	FVector2D Cell;
	CountCells(Rows, Cols, Cell);
	// With no child that takes space both counts are 0, so the panel asks for nothing even when a
	// minimum slot size is set.
	return FVector2D(Cell.X * Cols, Cell.Y * Rows);
}

void UUniformGridPanel::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	int32 Rows, Cols;
	FVector2D Cell;
	CountCells(Rows, Cols, Cell);
	// Avoids dividing by zero below when no child takes space.
	if (Rows == 0 || Cols == 0)
	{
		return;
	}
	// The cell size from CountCells is not used here: the room given is split evenly, so 300 over
	// 3 columns makes cells of 100 even if the children asked for 120.
	const FVector2D CellSize(AllottedGeometry.GetLocalSize().X / Cols, AllottedGeometry.GetLocalSize().Y / Rows);
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		const UUniformGridSlot* G = Cast<UUniformGridSlot>(S.Get());
		if (!G || !TakesSpace(G->Content))
		{
			continue;
		}
		const FVector2D D = G->Content->GetDesiredSize();
		const double AvailX = FMath::Max(0.0, CellSize.X - SlotPadding.Left - SlotPadding.Right);
		const double AvailY = FMath::Max(0.0, CellSize.Y - SlotPadding.Top - SlotPadding.Bottom);
		// The child is fitted into the cell less the padding, and unless it fills it is never
		// larger than its desired size.
		const double W = G->HorizontalAlignment == HAlign_Fill ? AvailX : FMath::Min(D.X, AvailX);
		const double H = G->VerticalAlignment == VAlign_Fill ? AvailY : FMath::Min(D.Y, AvailY);
		// Left and Fill alignment both add 0, since a filling child already takes up the available
		// width.
		double X = SlotPadding.Left + (G->HorizontalAlignment == HAlign_Center     ? (AvailX - W) * 0.5
		                                  : G->HorizontalAlignment == HAlign_Right ? AvailX - W
		                                                                           : 0.0);
		double Y = SlotPadding.Top + (G->VerticalAlignment == VAlign_Center      ? (AvailY - H) * 0.5
		                                 : G->VerticalAlignment == VAlign_Bottom ? AvailY - H
		                                                                         : 0.0);
		OutArranged.Add({G->Content.Get(),
		    AllottedGeometry.MakeChild(FVector2D(G->Column * CellSize.X + X, G->Row * CellSize.Y + Y), FVector2D(W, H))});
	}
}

// ---- Overlay ----

UOverlay::UOverlay() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

FVector2D UOverlay::ComputeDesiredSize() const
{
	FVector2D Size;
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		if (const UOverlaySlot* O = Cast<UOverlaySlot>(S.Get()); O && TakesSpace(O->Content))
		{
			// Children lie over one another, so the largest padded one decides, for width and
			// height separately.
			Size = Size.ComponentMax(O->Content->GetDesiredSize() + O->Padding.GetDesiredSize());
		}
	}
	return Size;
}

void UOverlay::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	// Children are appended in slot order, so later ones lie on top.
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		if (const UOverlaySlot* O = Cast<UOverlaySlot>(S.Get()); O && TakesSpace(O->Content))
		{
			FVector2D Offset, Size;
			O->AlignChild(AllottedGeometry.GetLocalSize(), O->Content->GetDesiredSize(), Offset, Size);
			OutArranged.Add({O->Content.Get(), AllottedGeometry.MakeChild(Offset, Size)});
		}
	}
}

// ---- Wrap box ----

UWrapBox::UWrapBox() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

// Breaks the children into lines and returns the size they take. ComputeDesiredSize passes null
// pointers to measure and ArrangeChildren passes real ones to place, so both follow the same
// wrapping rules.
FVector2D UWrapBox::Flow(double LineLength, TArray<FArrangedWidget>* OutArranged, const FGeometry* Geometry) const
{
	const bool bHorizontal = Orientation == Orient_Horizontal;
	double Along = 0.0, LineStart = 0.0, LineThickness = 0.0, MaxAlong = 0.0;
	bool bLineEmpty = true;
	struct FItem
	{
		const UWrapBoxSlot* Slot;
		double Along;
		double Length;
		double Thickness;
	};
	TArray<FItem> Line;
	// Children are placed when their line is complete, because one that fills across the line
	// needs the final thickness. The lambda reads LineStart and LineThickness by reference, so it
	// has to run before they move on to the next line.
	auto FlushLine = [&]()
	{
		for (const FItem& I : Line)
		{
			if (OutArranged && Geometry)
			{
				const FMargin& P = I.Slot->Padding;
				const FVector2D D = I.Slot->Content->GetDesiredSize();
				const FVector2D Pos =
				    bHorizontal ? FVector2D(I.Along + P.Left, LineStart + P.Top) : FVector2D(LineStart + P.Left, I.Along + P.Top);
				FVector2D Size = D;
				if (bHorizontal && I.Slot->VerticalAlignment == VAlign_Fill)
				{
					// The line is at least as thick as this child with its padding, so filling can
					// stretch the child but not shrink it.
					Size.Y = LineThickness - P.Top - P.Bottom;
				}
				if (!bHorizontal && I.Slot->HorizontalAlignment == HAlign_Fill)
				{
					Size.X = LineThickness - P.Left - P.Right;
				}
				OutArranged->Add({I.Slot->Content.Get(), Geometry->MakeChild(Pos, Size)});
			}
		}
		Line.Empty();
	};
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		const UWrapBoxSlot* W = Cast<UWrapBoxSlot>(S.Get());
		if (!W || !TakesSpace(W->Content))
		{
			continue;
		}
		const FVector2D D = W->Content->GetDesiredSize() + W->Padding.GetDesiredSize();
		const double Length = bHorizontal ? D.X : D.Y;
		const double Thickness = bHorizontal ? D.Y : D.X;
		const double Gap = bLineEmpty ? 0.0 : (bHorizontal ? InnerSlotPadding.X : InnerSlotPadding.Y);
		// A child is not wrapped off an empty line, so one longer than the limit gets a line to
		// itself and a forced break on the first child does nothing. With a limit of 100, a gap of
		// 10 and children of 40, two take 90 and stay; a third would reach 140 and wraps. An exact
		// fit stays too.
		if (!bLineEmpty && (W->bForceNewLine || Along + Gap + Length > LineLength))
		{
			FlushLine();
			LineStart += LineThickness + (bHorizontal ? InnerSlotPadding.Y : InnerSlotPadding.X);
			Along = 0.0;
			LineThickness = 0.0;
			bLineEmpty = true;
		}
		// The gap is worked out again because the wrap may just have emptied the line, and the
		// first child of a line has none before it.
		const double Start = bLineEmpty ? 0.0 : Along + (bHorizontal ? InnerSlotPadding.X : InnerSlotPadding.Y);
		Line.Add({W, Start, Length, Thickness});
		Along = Start + Length;
		MaxAlong = FMath::Max(MaxAlong, Along);
		LineThickness = FMath::Max(LineThickness, Thickness);
		bLineEmpty = false;
	}
	// The loop flushes a line when the next one begins, so the last line is still waiting here.
	FlushLine();
	const double Total = LineStart + LineThickness;
	return bHorizontal ? FVector2D(MaxAlong, Total) : FVector2D(Total, MaxAlong);
}

FVector2D UWrapBox::ComputeDesiredSize() const
{
	const bool bHorizontal = Orientation == Orient_Horizontal;
	double Limit = bExplicitWrapSize ? WrapSize : 0.0;
	if (!bExplicitWrapSize)
	{
		// Wraps at the width it was last given; before any layout, one line.
		const FVector2D Last = CachedGeometry.GetLocalSize();
		Limit = bHorizontal ? Last.X : Last.Y;
		if (Limit <= 0.0)
		{
			Limit = 1e9;
		}
	}
	return Flow(Limit, nullptr, nullptr);
}

void UWrapBox::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	const bool bHorizontal = Orientation == Orient_Horizontal;
	double Limit = bHorizontal ? AllottedGeometry.GetLocalSize().X : AllottedGeometry.GetLocalSize().Y;
	if (bExplicitWrapSize)
	{
		// An explicit wrap size can narrow the lines but not let them pass the room given, whereas
		// ComputeDesiredSize uses it as it stands.
		Limit = FMath::Min(Limit, double(WrapSize));
	}
	Flow(Limit, &OutArranged, &AllottedGeometry);
}

// ---- Widget switcher ----

UWidgetSwitcher::UWidgetSwitcher() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

void UWidgetSwitcher::SetActiveWidgetIndex(int32 Index)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	// An index out of range goes to the nearest child: 5 with three children becomes 2. The inner
	// Max keeps the upper bound at 0 when there are no children.
	ActiveWidgetIndex = FMath::Clamp(Index, 0, FMath::Max(0, GetChildrenCount() - 1));
}

void UWidgetSwitcher::SetActiveWidget(UWidget* Widget)
{
	const int32 Index = GetChildIndex(Widget);
	// A widget that is not a child of this switcher leaves the current choice as it was.
	if (Index != INDEX_NONE)
	{
		ActiveWidgetIndex = Index;
	}
}

UWidget* UWidgetSwitcher::GetActiveWidget() const
{
	// Clamped again on reading, since the stored index may no longer fit after children have been
	// removed.
	return GetChildAt(FMath::Clamp(ActiveWidgetIndex, 0, FMath::Max(0, GetChildrenCount() - 1)));
}

void UWidgetSwitcher::GetChildWidgets(TArray<UWidget*>& OutChildren) const { UPanelWidget::GetChildWidgets(OutChildren); }

FVector2D UWidgetSwitcher::ComputeDesiredSize() const
{
	// As large as its largest child, so switching does not move what is around it.
	FVector2D Size;
	for (const TObjectPtr<UPanelSlot>& S : Slots)
	{
		if (const UWidgetSwitcherSlot* W = Cast<UWidgetSwitcherSlot>(S.Get()); W && TakesSpace(W->Content))
		{
			Size = Size.ComponentMax(W->Content->GetDesiredSize() + W->Padding.GetDesiredSize());
		}
	}
	return Size;
}

void UWidgetSwitcher::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	UWidget* Active = GetActiveWidget();
	// Covers both a switcher with no active widget and a collapsed one. The inactive children are
	// not arranged at all, though ComputeDesiredSize counts them.
	if (!TakesSpace(Active))
	{
		return;
	}
	const UWidgetSwitcherSlot* W = Cast<UWidgetSwitcherSlot>(Active->Slot);
	FVector2D Offset, Size;
	if (W)
	{
		W->AlignChild(AllottedGeometry.GetLocalSize(), Active->GetDesiredSize(), Offset, Size);
	}
	else
	{
		// Without a switcher slot there is no padding or alignment to follow, so the child gets
		// the whole area.
		Size = AllottedGeometry.GetLocalSize();
	}
	OutArranged.Add({Active, AllottedGeometry.MakeChild(Offset, Size)});
}

USpacer::USpacer() { Visibility = ESlateVisibility::SelfHitTestInvisible; }
