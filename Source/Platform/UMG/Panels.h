/*
 * Declares the container widgets and the slot objects that store how each child is placed. Layout
 * runs in two steps: ComputeDesiredSize measures a panel from its children, then ArrangeChildren
 * turns the geometry it was given into a list of placed children. Slot setters store a value and
 * call InvalidateContent, while panel setters call Invalidate with the Layout reason. Many of
 * these fields are public, so code that writes one directly must request that update itself. The
 * typed add helpers cast the slot returned by AddChild to the class the panel reports from
 * GetSlotClass, so the two must name the same type.
 */
#pragma once

#include "UMG/Widget.h"

// ---- Canvas: children placed by anchors, offsets and alignment, drawn in Z order ----

class UCanvasPanelSlot : public UPanelSlot
{
	DECLARE_KALV_CLASS(UCanvasPanelSlot, UPanelSlot)
public:
	FAnchorData LayoutData;
	bool bAutoSize = false;
	int32 ZOrder = 0;

	// Replaces anchors, offsets and alignment with one invalidation instead of three. Auto-size
	// and Z order are stored outside LayoutData and keep their values.
	void SetLayout(const FAnchorData& InLayoutData)
	{
		LayoutData = InLayoutData;
		InvalidateContent();
	}
	FAnchorData GetLayout() const { return LayoutData; }
	// With point anchors: the offset of the alignment point from the anchor.
	void SetPosition(FVector2D InPosition);
	FVector2D GetPosition() const;
	void SetSize(FVector2D InSize);
	FVector2D GetSize() const;
	void SetOffsets(FMargin InOffset)
	{
		LayoutData.Offsets = InOffset;
		InvalidateContent();
	}
	FMargin GetOffsets() const { return LayoutData.Offsets; }
	void SetAnchors(FAnchors InAnchors)
	{
		LayoutData.Anchors = InAnchors;
		InvalidateContent();
	}
	FAnchors GetAnchors() const { return LayoutData.Anchors; }
	void SetAlignment(FVector2D InAlignment)
	{
		LayoutData.Alignment = InAlignment;
		InvalidateContent();
	}
	FVector2D GetAlignment() const { return LayoutData.Alignment; }
	void SetAutoSize(bool InbAutoSize)
	{
		bAutoSize = InbAutoSize;
		InvalidateContent();
	}
	bool GetAutoSize() const { return bAutoSize; }
	void SetZOrder(int32 InZOrder)
	{
		ZOrder = InZOrder;
		InvalidateContent();
	}
	int32 GetZOrder() const { return ZOrder; }
	// Moves one anchor corner and leaves the other. With both corners at (0.5, 0.5), setting the
	// maximum to (1, 0.5) turns a point anchor into one stretched horizontally; to move a point
	// anchor, change both corners or use SetAnchors.
	void SetMinimum(FVector2D InMinimumAnchors)
	{
		LayoutData.Anchors.Minimum = InMinimumAnchors;
		InvalidateContent();
	}
	void SetMaximum(FVector2D InMaximumAnchors)
	{
		LayoutData.Anchors.Maximum = InMaximumAnchors;
		InvalidateContent();
	}

	// Where the child goes in a canvas of the given size (local units).
	void ComputePlacement(const FVector2D& CanvasSize, FVector2D& OutPosition, FVector2D& OutSize) const;
};

class UCanvasPanel : public UPanelWidget
{
	DECLARE_KALV_CLASS(UCanvasPanel, UPanelWidget)
public:
	UCanvasPanel();
	// The cast gives null when AddChild returns no slot or a slot of another class, so callers
	// check the result before using it.
	UCanvasPanelSlot* AddChildToCanvas(UWidget* Content) { return Cast<UCanvasPanelSlot>(AddChild(Content)); }
	FVector2D ComputeDesiredSize() const override;
	// Order matters in OutArranged: hit testing walks it from the end and stops at the first child
	// that accepts the point, so a child drawn on top must come after those beneath it. Hit
	// testing also calls this again with the cached geometry, so the same input has to give the
	// same placement.
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;

protected:
	UClass* GetSlotClass() const override { return UCanvasPanelSlot::StaticClass(); }
};

// Canvas placement computed alone (the viewport places its widgets the same way).
void KalvCanvasPlacement(const FAnchorData& Layout, bool bAutoSize, const FVector2D& Desired, const FVector2D& CanvasSize,
    FVector2D& OutPosition, FVector2D& OutSize);

// ---- Boxes: children one after another, each its desired size or a share of what is left ----

class UBoxSlotBase : public UAlignedPanelSlot
{
	DECLARE_KALV_CLASS(UBoxSlotBase, UAlignedPanelSlot)
public:
	// Starts as Automatic, so a new child takes its desired size until SetSize gives it a share of
	// the remaining space.
	FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);
	void SetSize(FSlateChildSize InSize)
	{
		Size = InSize;
		InvalidateContent();
	}
	FSlateChildSize GetSize() const { return Size; }
};

// Adds no data. It exists as a separate type so that the cast in AddChildToVerticalBox accepts
// this slot and not one from a horizontal box.
class UVerticalBoxSlot : public UBoxSlotBase
{
	DECLARE_KALV_CLASS(UVerticalBoxSlot, UBoxSlotBase)
};

class UHorizontalBoxSlot : public UBoxSlotBase
{
	DECLARE_KALV_CLASS(UHorizontalBoxSlot, UBoxSlotBase)
};

// One pair of measure and arrange methods serves both box directions, with Orientation choosing
// the axis. The slot class is left to the derived boxes.
class UBoxPanelBase : public UPanelWidget
{
	DECLARE_KALV_CLASS(UBoxPanelBase, UPanelWidget)
public:
	FVector2D ComputeDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;

protected:
	// No setter goes with this field, so a subclass that changes it after children are shown has
	// to request a new layout itself.
	EOrientation Orientation = Orient_Vertical;
};

class UVerticalBox : public UBoxPanelBase
{
	DECLARE_KALV_CLASS(UVerticalBox, UBoxPanelBase)
public:
	UVerticalBox();
	UVerticalBoxSlot* AddChildToVerticalBox(UWidget* Content) { return Cast<UVerticalBoxSlot>(AddChild(Content)); }

protected:
	UClass* GetSlotClass() const override { return UVerticalBoxSlot::StaticClass(); }
};

class UHorizontalBox : public UBoxPanelBase
{
	DECLARE_KALV_CLASS(UHorizontalBox, UBoxPanelBase)
public:
	UHorizontalBox();
	UHorizontalBoxSlot* AddChildToHorizontalBox(UWidget* Content) { return Cast<UHorizontalBoxSlot>(AddChild(Content)); }

protected:
	UClass* GetSlotClass() const override { return UHorizontalBoxSlot::StaticClass(); }
};

// ---- Grid: rows and columns sized by their content, or by fill weights ----

class UGridSlot : public UAlignedPanelSlot
{
	DECLARE_KALV_CLASS(UGridSlot, UAlignedPanelSlot)
public:
	// Cell indices start at 0 and spans at 1. The setters enforce this by clamping, and code that
	// writes the fields directly must keep to the same ranges.
	int32 Row = 0;
	int32 RowSpan = 1;
	int32 Column = 0;
	int32 ColumnSpan = 1;
	int32 Layer = 0;
	FVector2D Nudge;

	void SetRow(int32 InRow)
	{
		Row = FMath::Max(0, InRow);
		InvalidateContent();
	}
	int32 GetRow() const { return Row; }
	void SetRowSpan(int32 InRowSpan)
	{
		// A span below 1 would cover no row, so SetRowSpan(0) stores 1.
		RowSpan = FMath::Max(1, InRowSpan);
		InvalidateContent();
	}
	void SetColumn(int32 InColumn)
	{
		Column = FMath::Max(0, InColumn);
		InvalidateContent();
	}
	int32 GetColumn() const { return Column; }
	void SetColumnSpan(int32 InColumnSpan)
	{
		ColumnSpan = FMath::Max(1, InColumnSpan);
		InvalidateContent();
	}
	void SetLayer(int32 InLayer)
	{
		// Unlike rows and columns, a layer is not an index and is not clamped: negative values are
		// kept as given.
		Layer = InLayer;
		InvalidateContent();
	}
	void SetNudge(FVector2D InNudge)
	{
		Nudge = InNudge;
		InvalidateContent();
	}
};

class UGridPanel : public UPanelWidget
{
	DECLARE_KALV_CLASS(UGridPanel, UPanelWidget)
public:
	UGridPanel();
	// Weight of each column and row in the space left after the auto-sized ones (missing: 0, auto).
	TArray<float> ColumnFill;
	TArray<float> RowFill;

	// The row and column defaults put a child in the top left cell, so several children added
	// without them share that cell.
	UGridSlot* AddChildToGrid(UWidget* Content, int32 InRow = 0, int32 InColumn = 0);
	void SetColumnFill(int32 ColumnIndex, float Coefficient);
	void SetRowFill(int32 RowIndex, float Coefficient);

	FVector2D ComputeDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;

protected:
	UClass* GetSlotClass() const override { return UGridSlot::StaticClass(); }
};

// Derives from UPanelSlot rather than UAlignedPanelSlot, so it declares its own alignment. Padding
// is set once for the whole panel through SlotPadding, not per child here.
class UUniformGridSlot : public UPanelSlot
{
	DECLARE_KALV_CLASS(UUniformGridSlot, UPanelSlot)
public:
	int32 Row = 0;
	int32 Column = 0;
	EHorizontalAlignment HorizontalAlignment = HAlign_Left;
	EVerticalAlignment VerticalAlignment = VAlign_Top;
	void SetRow(int32 InRow)
	{
		Row = FMath::Max(0, InRow);
		InvalidateContent();
	}
	void SetColumn(int32 InColumn)
	{
		Column = FMath::Max(0, InColumn);
		InvalidateContent();
	}
	void SetHorizontalAlignment(EHorizontalAlignment In)
	{
		HorizontalAlignment = In;
		InvalidateContent();
	}
	void SetVerticalAlignment(EVerticalAlignment In)
	{
		VerticalAlignment = In;
		InvalidateContent();
	}
};

// Every cell the same size: the largest child's.
class UUniformGridPanel : public UPanelWidget
{
	DECLARE_KALV_CLASS(UUniformGridPanel, UPanelWidget)
public:
	UUniformGridPanel();
	FMargin SlotPadding;
	float MinDesiredSlotWidth = 0.0f;
	float MinDesiredSlotHeight = 0.0f;

	UUniformGridSlot* AddChildToUniformGrid(UWidget* Content, int32 InRow = 0, int32 InColumn = 0);
	void SetSlotPadding(FMargin In)
	{
		SlotPadding = In;
		// Layout is the reason for which FSlateApplication::InvalidateWidget sets bLayoutNeeded.
		// Any other reason would queue a repaint with the old cell sizes.
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetMinDesiredSlotWidth(float In)
	{
		MinDesiredSlotWidth = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetMinDesiredSlotHeight(float In)
	{
		MinDesiredSlotHeight = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}

	FVector2D ComputeDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;

protected:
	UClass* GetSlotClass() const override { return UUniformGridSlot::StaticClass(); }
	// Hands back the row count, the column count and the common cell size together, since the size
	// of the grid depends on all three: 2 rows by 3 columns of 40 by 20 cells come to 120 by 40.
	void CountCells(int32& OutRows, int32& OutColumns, FVector2D& OutCell) const;
};

// ---- Overlay: children on top of each other ----

class UOverlaySlot : public UAlignedPanelSlot
{
	DECLARE_KALV_CLASS(UOverlaySlot, UAlignedPanelSlot)
};

class UOverlay : public UPanelWidget
{
	DECLARE_KALV_CLASS(UOverlay, UPanelWidget)
public:
	UOverlay();
	UOverlaySlot* AddChildToOverlay(UWidget* Content) { return Cast<UOverlaySlot>(AddChild(Content)); }
	FVector2D ComputeDesiredSize() const override;
	// The children share one area, so their order in OutArranged alone decides which of them a
	// press reaches first: the last one.
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;

protected:
	UClass* GetSlotClass() const override { return UOverlaySlot::StaticClass(); }
};

// ---- Wrap box: children in lines, a new line when the next one does not fit ----

class UWrapBoxSlot : public UAlignedPanelSlot
{
	DECLARE_KALV_CLASS(UWrapBoxSlot, UAlignedPanelSlot)
public:
	bool bFillEmptySpace = false;
	bool bForceNewLine = false;
	void SetFillEmptySpace(bool b)
	{
		bFillEmptySpace = b;
		InvalidateContent();
	}
	void SetNewLine(bool b)
	{
		bForceNewLine = b;
		InvalidateContent();
	}
};

class UWrapBox : public UPanelWidget
{
	DECLARE_KALV_CLASS(UWrapBox, UPanelWidget)
public:
	UWrapBox();
	FVector2D InnerSlotPadding;
	// WrapSize, bExplicitWrapSize and Orientation have no setters here. After changing one on a
	// shown box, call Invalidate with the Layout reason, as SetInnerSlotPadding does.
	float WrapSize = 500.0f;
	bool bExplicitWrapSize = false;
	EOrientation Orientation = Orient_Horizontal;

	UWrapBoxSlot* AddChildToWrapBox(UWidget* Content) { return Cast<UWrapBoxSlot>(AddChild(Content)); }
	void SetInnerSlotPadding(FVector2D In)
	{
		InnerSlotPadding = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}

	FVector2D ComputeDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;

protected:
	UClass* GetSlotClass() const override { return UWrapBoxSlot::StaticClass(); }
	// Lays children out in lines within a width; returns the total size.
	FVector2D Flow(double LineLength, TArray<FArrangedWidget>* OutArranged, const FGeometry* Geometry) const;
};

// ---- Widget switcher: shows one child at a time ----

class UWidgetSwitcherSlot : public UAlignedPanelSlot
{
	DECLARE_KALV_CLASS(UWidgetSwitcherSlot, UAlignedPanelSlot)
};

class UWidgetSwitcher : public UPanelWidget
{
	DECLARE_KALV_CLASS(UWidgetSwitcher, UPanelWidget)
public:
	UWidgetSwitcher();
	// Names a position, not a widget. With children A, B and C and index 1, B is active; taking A
	// out would make index 1 mean C unless the index is moved too.
	int32 ActiveWidgetIndex = 0;

	// Counts the hidden children as well as the active one, so valid indices run from 0 to this
	// value minus 1.
	int32 GetNumWidgets() const { return GetChildrenCount(); }
	int32 GetActiveWidgetIndex() const { return ActiveWidgetIndex; }
	void SetActiveWidgetIndex(int32 Index);
	void SetActiveWidget(UWidget* Widget);
	UWidget* GetActiveWidget() const;
	UWidget* GetWidgetAtIndex(int32 Index) const { return GetChildAt(Index); }

	void GetChildWidgets(TArray<UWidget*>& OutChildren) const override;
	FVector2D ComputeDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;

protected:
	UClass* GetSlotClass() const override { return UWidgetSwitcherSlot::StaticClass(); }
};

// ---- Spacer: empty space of a size ----

class USpacer : public UWidget
{
	DECLARE_KALV_CLASS(USpacer, UWidget)
public:
	USpacer();
	FVector2D Size = FVector2D(1.0, 1.0);
	void SetSize(FVector2D InSize)
	{
		Size = InSize;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	FVector2D GetSize() const { return Size; }
	// The size is a request that the parent measures. A parent that stretches or fills its
	// children may still arrange the spacer at another size.
	FVector2D ComputeDesiredSize() const override { return Size; }
};
