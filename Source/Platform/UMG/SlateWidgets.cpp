/*
 * Places and paints the single child of a slot or scale box, and paints images. Each container
 * works out an offset and size from its own geometry and the child's desired size, makes a child
 * geometry from them, and paints the child between a painter Save and Restore.
 */
#include "UMG/SlateWidgets.h"

#include "Render2D/Painter.h"

void FSimpleSlot::PaintIn(const FPaintContext& Context, const FGeometry& Geometry) const
{
	if (!Widget)
	{
		return;
	}
	const FVector2D Area = Geometry.GetLocalSize() - Pad.GetDesiredSize();
	// Padding larger than the geometry would leave a negative area, so it is held at zero.
	const FVector2D Avail(FMath::Max(0.0, Area.X), FMath::Max(0.0, Area.Y));
	const FVector2D D = Widget->GetDesiredSize();
	// Unless it fills, the widget gets its desired size, cut to the room left, so the alignment
	// offsets below can't be negative. With width 200, padding 10 on both sides and desired width
	// 50, centring gives X = 10 + (180 - 50) / 2 = 75.
	const double W = H == HAlign_Fill ? Avail.X : FMath::Min(D.X, Avail.X);
	const double Hh = V == VAlign_Fill ? Avail.Y : FMath::Min(D.Y, Avail.Y);
	double X = Pad.Left + (H == HAlign_Center ? (Avail.X - W) * 0.5 : H == HAlign_Right ? Avail.X - W : 0.0);
	double Y = Pad.Top + (V == VAlign_Center ? (Avail.Y - Hh) * 0.5 : V == VAlign_Bottom ? Avail.Y - Hh : 0.0);
	Context.Painter.Save();
	Widget->Paint(Context, Geometry.MakeChild(FVector2D(X, Y), FVector2D(W, Hh)));
	Context.Painter.Restore();
}

void SImage::Paint(const FPaintContext& Context, const FGeometry& Geometry) const
{
	if (bHasBrush)
	{
		Context.DrawBrush(Geometry, Brush, FVector2D(), Geometry.GetLocalSize(), Color.GetColor(Context.Foreground));
	}
}

void SScaleBox::Fit(EStretch::Type Stretch, EStretchDirection::Type Direction, float UserScale, EHorizontalAlignment H,
    EVerticalAlignment V, const FVector2D& Area, const FVector2D& Desired, FVector2D& OutOffset, FVector2D& OutSize, double& OutScale)
{
	double Sx = 1.0, Sy = 1.0;
	// An empty desired size counts as 1 to avoid dividing by zero.
	const double Dx = Desired.X > 0 ? Desired.X : 1.0;
	const double Dy = Desired.Y > 0 ? Desired.Y : 1.0;
	switch (Stretch)
	{
	case EStretch::None: break;
	case EStretch::Fill:
		Sx = Area.X / Dx;
		Sy = Area.Y / Dy;
		break;
	// For an area of 200 by 100 and a desired size of 100 by 100, the ratios are 2 and 1:
	// ScaleToFit takes 1, ScaleToFill takes 2.
	case EStretch::ScaleToFit: Sx = Sy = FMath::Min(Area.X / Dx, Area.Y / Dy); break;
	case EStretch::ScaleToFitX: Sx = Sy = Area.X / Dx; break;
	case EStretch::ScaleToFitY: Sx = Sy = Area.Y / Dy; break;
	case EStretch::ScaleToFill: Sx = Sy = FMath::Max(Area.X / Dx, Area.Y / Dy); break;
	case EStretch::UserSpecified: Sx = Sy = UserScale; break;
	}
	// The limit applies per axis and to UserSpecified too, so Fill can become uneven here.
	if (Direction == EStretchDirection::DownOnly)
	{
		Sx = FMath::Min(Sx, 1.0);
		Sy = FMath::Min(Sy, 1.0);
	}
	else if (Direction == EStretchDirection::UpOnly)
	{
		Sx = FMath::Max(Sx, 1.0);
		Sy = FMath::Max(Sy, 1.0);
	}
	// A non-uniform fill is drawn at the size it fills; a uniform one by its scale.
	if (Stretch == EStretch::Fill && Sx != Sy)
	{
		OutScale = 1.0;
		OutSize = FVector2D(Desired.X * Sx, Desired.Y * Sy);
	}
	else
	{
		// Paint divides by this scale, so zero or less is replaced by 1.
		OutScale = Sx > 0 ? Sx : 1.0;
		OutSize = Desired * OutScale;
	}
	// Content larger than the area gets a negative offset when centred: height 200 in 100 starts
	// at -50.
	const double X = H == HAlign_Center ? (Area.X - OutSize.X) * 0.5 : H == HAlign_Right ? Area.X - OutSize.X : 0.0;
	const double Y = V == VAlign_Center ? (Area.Y - OutSize.Y) * 0.5 : V == VAlign_Bottom ? Area.Y - OutSize.Y : 0.0;
	OutOffset = FVector2D(H == HAlign_Fill ? 0.0 : X, V == VAlign_Fill ? 0.0 : Y);
}

void SScaleBox::Paint(const FPaintContext& Context, const FGeometry& Geometry) const
{
	if (!Child.Widget)
	{
		return;
	}
	FVector2D Offset, Size;
	double Scale = 1.0;
	Fit(Args._Stretch, Args._StretchDirection, Args._UserSpecifiedScale, Args._HAlign, Args._VAlign, Geometry.GetLocalSize(),
	    Child.Widget->GetDesiredSize(), Offset, Size, Scale);
	Context.Painter.Save();
	// Fit returns the size in this box's units; dividing by the scale turns it into the child's
	// own.
	Child.Widget->Paint(Context, Geometry.MakeChild(Offset, Size / Scale, Scale));
	Context.Painter.Restore();
}
