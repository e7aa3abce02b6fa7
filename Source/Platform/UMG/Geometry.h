#pragma once

#include "UMG/SlateTypes.h"

// A 2D affine map: Absolute = M * Local + T (M = [M00 M01; M10 M11]).
struct FSlateRenderTransform
{
	double M00 = 1.0, M01 = 0.0, M10 = 0.0, M11 = 1.0;
	FVector2D Translation;

	FSlateRenderTransform() = default;
	explicit FSlateRenderTransform(const FVector2D& InTranslation) : Translation(InTranslation) {}
	FSlateRenderTransform(double Scale, const FVector2D& InTranslation) : M00(Scale), M11(Scale), Translation(InTranslation) {}

	FVector2D TransformPoint(const FVector2D& P) const { return FVector2D(M00 * P.X + M01 * P.Y, M10 * P.X + M11 * P.Y) + Translation; }
	FVector2D TransformVector(const FVector2D& V) const { return FVector2D(M00 * V.X + M01 * V.Y, M10 * V.X + M11 * V.Y); }
	// First this, then Outer.
	FSlateRenderTransform Concatenate(const FSlateRenderTransform& Outer) const;
	FSlateRenderTransform Inverse() const;
	// The mean scale of the linear part (1 for pure translations).
	double GetScale() const;
	// Rotation in degrees of the x axis (clockwise on screen).
	double GetAngle() const;
	bool HasRotationOrShear() const { return M01 != 0.0 || M10 != 0.0; }
};

// Where a widget is: its size in its own units and the transform from those units to absolute
// (window pixel) space. Layout offsets and scales, and render transforms, are all in it.
class FGeometry
{
public:
	FGeometry() = default;
	FGeometry(const FVector2D& InLocalSize, const FSlateRenderTransform& InTransform, double InLayoutScale = 1.0)
	    : Size(InLocalSize), Transform(InTransform), LayoutScale(InLayoutScale)
	{
	}
	// The root of a window of the given pixel size drawn at a scale.
	static FGeometry MakeRoot(const FVector2D& LocalSize, double Scale)
	{
		return FGeometry(LocalSize, FSlateRenderTransform(Scale, FVector2D()), Scale);
	}

	// A child placed at Offset (local units of this geometry) with its own size and scale.
	FGeometry MakeChild(const FVector2D& ChildOffset, const FVector2D& ChildSize, double ChildScale = 1.0) const;
	// The same place with a render transform applied about a pivot (0..1 across the widget).
	FGeometry MakeRenderTransformed(const FWidgetTransform& RenderTransform, const FVector2D& Pivot) const;

	FVector2D AbsoluteToLocal(const FVector2D& AbsoluteCoordinate) const { return Transform.Inverse().TransformPoint(AbsoluteCoordinate); }
	FVector2D LocalToAbsolute(const FVector2D& LocalCoordinate) const { return Transform.TransformPoint(LocalCoordinate); }
	const FVector2D& GetLocalSize() const { return Size; }
	// The top-left corner in absolute space.
	FVector2D GetAbsolutePosition() const { return Transform.Translation; }
	FVector2D GetAbsoluteSize() const { return Transform.TransformVector(Size).GetAbs(); }
	FVector2D GetAbsolutePositionAtCoordinates(const FVector2D& NormalCoordinates) const
	{
		return LocalToAbsolute(Size * NormalCoordinates);
	}
	bool IsUnderLocation(const FVector2D& AbsoluteCoordinate) const;
	const FSlateRenderTransform& GetAccumulatedRenderTransform() const { return Transform; }
	const FSlateRenderTransform& GetAccumulatedLayoutTransform() const { return Transform; }
	double GetScale() const { return Transform.GetScale(); }
	bool operator==(const FGeometry& O) const
	{
		return Size == O.Size && Transform.Translation == O.Transform.Translation && Transform.M00 == O.Transform.M00 &&
		       Transform.M11 == O.Transform.M11 && Transform.M01 == O.Transform.M01 && Transform.M10 == O.Transform.M10;
	}
	FString ToString() const;

	FVector2D Size;
	FSlateRenderTransform Transform;
	double LayoutScale = 1.0;
	// Back-compatible spellings of the engine.
	FVector2D GetDrawSize() const { return GetAbsoluteSize(); }
	DECLARE_KALV_STRUCT(FGeometry)
};

// An axis-aligned rectangle in absolute space.
struct FSlateRect
{
	double Left = 0.0, Top = 0.0, Right = 0.0, Bottom = 0.0;
	FSlateRect() = default;
	FSlateRect(double L, double T, double R, double B) : Left(L), Top(T), Right(R), Bottom(B) {}
	static FSlateRect FromGeometry(const FGeometry& G);
	bool ContainsPoint(const FVector2D& P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
	FSlateRect IntersectionWith(const FSlateRect& O) const;
	bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
	FVector2D GetSize() const { return FVector2D(Right - Left, Bottom - Top); }
	FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
	bool Intersects(const FSlateRect& O) const { return Left < O.Right && O.Left < Right && Top < O.Bottom && O.Top < Bottom; }
	bool operator==(const FSlateRect& O) const { return Left == O.Left && Top == O.Top && Right == O.Right && Bottom == O.Bottom; }
};
