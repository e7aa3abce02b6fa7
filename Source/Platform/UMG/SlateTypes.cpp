/*
 * Gives the widget layer's enums and structs the names their values and fields go by, builds the
 * default flat look, and does the arithmetic of transforms, geometries and rectangles. A geometry
 * holds a size in its own units and a transform to absolute space. MakeChild and
 * MakeRenderTransformed build a local transform and put it before the accumulated one, so nesting
 * widgets keeps a single transform per geometry. Hit testing goes the other way, from an absolute
 * point to local units. The reply methods at the end only store which widget is asked for.
 */
#include "UMG/SlateTypes.h"

#include "UMG/Events.h"
#include "UMG/Widget.h"

#include <cmath>

// The names layouts and levels write these values by.
IMPLEMENT_KALV_ENUM(
    ESlateVisibility, {{TEXT("Visible"), ESlateVisibility::Visible}, {TEXT("Collapsed"), ESlateVisibility::Collapsed},
                          {TEXT("Hidden"), ESlateVisibility::Hidden}, {TEXT("HitTestInvisible"), ESlateVisibility::HitTestInvisible},
                          {TEXT("SelfHitTestInvisible"), ESlateVisibility::SelfHitTestInvisible}})
IMPLEMENT_KALV_ENUM(EHorizontalAlignment, {{TEXT("HAlign_Fill"), HAlign_Fill}, {TEXT("HAlign_Left"), HAlign_Left},
                                              {TEXT("HAlign_Center"), HAlign_Center}, {TEXT("HAlign_Right"), HAlign_Right}})
IMPLEMENT_KALV_ENUM(EVerticalAlignment, {{TEXT("VAlign_Fill"), VAlign_Fill}, {TEXT("VAlign_Top"), VAlign_Top},
                                            {TEXT("VAlign_Center"), VAlign_Center}, {TEXT("VAlign_Bottom"), VAlign_Bottom}})
IMPLEMENT_KALV_ENUM(EOrientation, {{TEXT("Orient_Horizontal"), Orient_Horizontal}, {TEXT("Orient_Vertical"), Orient_Vertical}})
IMPLEMENT_KALV_ENUM(ECheckBoxState, {{TEXT("Unchecked"), ECheckBoxState::Unchecked}, {TEXT("Checked"), ECheckBoxState::Checked},
                                        {TEXT("Undetermined"), ECheckBoxState::Undetermined}})
IMPLEMENT_KALV_ENUM(
    ETextJustify::Type, {{TEXT("Left"), ETextJustify::Left}, {TEXT("Center"), ETextJustify::Center}, {TEXT("Right"), ETextJustify::Right}})
IMPLEMENT_KALV_ENUM(
    EStretch::Type, {{TEXT("None"), EStretch::None}, {TEXT("Fill"), EStretch::Fill}, {TEXT("ScaleToFit"), EStretch::ScaleToFit},
                        {TEXT("ScaleToFitX"), EStretch::ScaleToFitX}, {TEXT("ScaleToFitY"), EStretch::ScaleToFitY},
                        {TEXT("ScaleToFill"), EStretch::ScaleToFill}, {TEXT("UserSpecified"), EStretch::UserSpecified}})
IMPLEMENT_KALV_ENUM(EStretchDirection::Type,
    {{TEXT("Both"), EStretchDirection::Both}, {TEXT("DownOnly"), EStretchDirection::DownOnly}, {TEXT("UpOnly"), EStretchDirection::UpOnly}})
// "None" is the layout's short name for no drawing.
IMPLEMENT_KALV_ENUM(
    ESlateBrushDrawType::Type, {{TEXT("NoDrawType"), ESlateBrushDrawType::NoDrawType}, {TEXT("None"), ESlateBrushDrawType::NoDrawType},
                                   {TEXT("Box"), ESlateBrushDrawType::Box}, {TEXT("Border"), ESlateBrushDrawType::Border},
                                   {TEXT("Image"), ESlateBrushDrawType::Image}, {TEXT("RoundedBox"), ESlateBrushDrawType::RoundedBox}})
IMPLEMENT_KALV_ENUM(EMenuPlacement::Type,
    {{TEXT("MenuPlacement_BelowAnchor"), MenuPlacement_BelowAnchor}, {TEXT("MenuPlacement_ComboBox"), MenuPlacement_ComboBox},
        {TEXT("MenuPlacement_MenuRight"), MenuPlacement_MenuRight}, {TEXT("MenuPlacement_MenuLeft"), MenuPlacement_MenuLeft},
        {TEXT("MenuPlacement_AboveAnchor"), MenuPlacement_AboveAnchor}, {TEXT("MenuPlacement_Center"), MenuPlacement_Center}})

IMPLEMENT_KALV_STRUCT(FMargin)
{
	KPROP(Left);
	KPROP(Top);
	KPROP(Right);
	KPROP(Bottom);
}

IMPLEMENT_KALV_STRUCT(FAnchors)
{
	KPROP(Minimum);
	KPROP(Maximum);
}

IMPLEMENT_KALV_STRUCT(FAnchorData)
{
	KPROP(Offsets);
	KPROP(Anchors);
	KPROP(Alignment);
}

IMPLEMENT_KALV_STRUCT(FSlateColor)
{
	KPROP(SpecifiedColor);
	// When set, GetColor returns the foreground passed to it and ignores SpecifiedColor.
	KPROP(bUseForeground);
}

IMPLEMENT_KALV_STRUCT(FSlateBrush)
{
	KPROP(ImageSize);
	KPROP(Margin);
	KPROP(TintColor);
	KPROP(ResourceObject);
	KPROP(ResourceName);
	KPROP(DrawAs);
	KPROP(CornerRadius);
	KPROP(OutlineColor);
	KPROP(OutlineWidth);
}

IMPLEMENT_KALV_STRUCT(FButtonStyle)
{
	KPROP(Normal);
	KPROP(Hovered);
	KPROP(Pressed);
	KPROP(Disabled);
	KPROP(NormalPadding);
	// The defaults move pressed content down by one unit without resizing the button: top and
	// bottom are 2.5 and 0.5 against 1.5 and 1.5, both adding up to 3.
	KPROP(PressedPadding);
	KPROP(NormalForeground);
	KPROP(HoveredForeground);
	KPROP(PressedForeground);
	KPROP(DisabledForeground);
}

IMPLEMENT_KALV_STRUCT(FTextBlockStyle)
{
	KPROP(ColorAndOpacity);
	KPROP(ShadowOffset);
	KPROP(ShadowColorAndOpacity);
	KPROP(HighlightColor);
}

IMPLEMENT_KALV_STRUCT(FSlateChildSize)
{
	KPROP(Value);
	KPROP(SizeRule);
}

IMPLEMENT_KALV_STRUCT(FWidgetTransform)
{
	KPROP(Translation);
	KPROP(Scale);
	// Shear and Angle are in degrees; MakeRenderTransformed converts them.
	KPROP(Shear);
	KPROP(Angle);
}

IMPLEMENT_KALV_STRUCT(FGeometry)
{
	KPROP(Size);
	KPROP(LayoutScale);
}

IMPLEMENT_KALV_STRUCT(FPointerEvent)
{
	KPROP(ScreenSpacePosition);
	KPROP(LastScreenSpacePosition);
	KPROP(CursorDelta);
	KPROP(WheelDelta);
}

IMPLEMENT_KALV_STRUCT(FKeyEvent) { KPROP(Character); }

IMPLEMENT_KALV_STRUCT(FEventReply) {}

// Only the four brushes are set here; paddings and foregrounds keep their member initialisers.
// Normal and Disabled share one colour and differ in alpha, 1 against 0.5.
FButtonStyle::FButtonStyle()
{
	Normal = KalvFlatStyle::ColorBrush(KalvFlatStyle::ButtonNormal);
	Hovered = KalvFlatStyle::ColorBrush(KalvFlatStyle::ButtonHovered);
	Pressed = KalvFlatStyle::ColorBrush(KalvFlatStyle::ButtonPressed);
	Disabled = KalvFlatStyle::ColorBrush(KalvFlatStyle::ButtonDisabled);
}

FTextBlockStyle::FTextBlockStyle() : Font(KalvFlatStyle::DefaultFont()) {}

FSlateFontInfo KalvFlatStyle::DefaultFont(float Size) { return FSlateFontInfo(TEXT("Slate/Fonts/Roboto-Regular.ttf"), Size); }

// A plain colour is an Image brush with no resource object, its colour carried by the tint.
// ImageSize stays at the default 32 by 32.
FSlateBrush KalvFlatStyle::ColorBrush(const FLinearColor& Color)
{
	FSlateBrush Brush;
	Brush.DrawAs = ESlateBrushDrawType::Image;
	Brush.TintColor = FSlateColor(Color);
	return Brush;
}

// ---- Geometry ----

FSlateRenderTransform FSlateRenderTransform::Concatenate(const FSlateRenderTransform& Outer) const
{
	// The result applies this transform first and Outer second, so swapping the two changes the
	// outcome. This translation is a point in Outer's input space, hence it goes through the whole
	// of Outer, including Outer's own translation.
	FSlateRenderTransform R;
	R.M00 = Outer.M00 * M00 + Outer.M01 * M10;
	R.M01 = Outer.M00 * M01 + Outer.M01 * M11;
	R.M10 = Outer.M10 * M00 + Outer.M11 * M10;
	R.M11 = Outer.M10 * M01 + Outer.M11 * M11;
	R.Translation = Outer.TransformPoint(Translation);
	return R;
}

FSlateRenderTransform FSlateRenderTransform::Inverse() const
{
	const double Det = M00 * M11 - M01 * M10;
	FSlateRenderTransform R;
	if (Det == 0.0 || !std::isfinite(Det))
	{
		// A collapsed transform maps everything to its origin; its inverse is taken as a translation.
		R.Translation = -Translation;
		return R;
	}
	const double Inv = 1.0 / Det;
	R.M00 = M11 * Inv;
	R.M01 = -M01 * Inv;
	R.M10 = -M10 * Inv;
	R.M11 = M00 * Inv;
	// Uses the linear part of R, so the four cells above must be filled first. For scale 2 and
	// translation (10, 0) the inverse has scale 0.5 and translation (-5, 0).
	R.Translation = -R.TransformVector(Translation);
	return R;
}

// The square root of the area factor, which gives one number for uneven scales: 2 by 8 yields 4.
// The absolute value keeps mirrored transforms, whose determinant is negative, from producing NaN.
double FSlateRenderTransform::GetScale() const { return std::sqrt(std::fabs(M00 * M11 - M01 * M10)); }

// The direction in degrees, from -180 to 180, in which the local X axis points. A negative X scale
// alone therefore reads as a half turn.
double FSlateRenderTransform::GetAngle() const { return std::atan2(M10, M00) * 180.0 / UE_DOUBLE_PI; }

FGeometry FGeometry::MakeChild(const FVector2D& ChildOffset, const FVector2D& ChildSize, double ChildScale) const
{
	// ChildOffset is in this geometry's units and is not multiplied by ChildScale, while ChildSize
	// is in the child's own units. With scale 2, offset (10, 0) and size (50, 20), the child
	// covers X from 10 to 110 here.
	FSlateRenderTransform Local(ChildScale, ChildOffset);
	return FGeometry(ChildSize, Local.Concatenate(Transform), LayoutScale * ChildScale);
}

FGeometry FGeometry::MakeRenderTransformed(const FWidgetTransform& RT, const FVector2D& Pivot) const
{
	if (RT.IsIdentity())
	{
		return *this;
	}
	// About the pivot: move the pivot to the origin, shear, scale, rotate, move back, translate.
	const FVector2D PivotPoint = Size * Pivot;
	const double Rad = RT.Angle * UE_DOUBLE_PI / 180.0;
	const double C = std::cos(Rad), S = std::sin(Rad);
	// Shear (degrees as the engine's: tangents), then scale, then rotation.
	const double ShX = std::tan(FMath::Clamp(RT.Shear.X, -89.0, 89.0) * UE_DOUBLE_PI / 180.0);
	const double ShY = std::tan(FMath::Clamp(RT.Shear.Y, -89.0, 89.0) * UE_DOUBLE_PI / 180.0);
	FSlateRenderTransform Shear;
	Shear.M01 = ShX;
	Shear.M10 = ShY;
	FSlateRenderTransform Scale;
	Scale.M00 = RT.Scale.X;
	Scale.M11 = RT.Scale.Y;
	FSlateRenderTransform Rot;
	Rot.M00 = C;
	// With Y growing downwards, a positive angle turns clockwise: 90 degrees takes (1, 0) to about
	// (0, 1).
	Rot.M01 = -S;
	Rot.M10 = S;
	Rot.M11 = C;
	// The order matters, as an uneven scale followed by a rotation differs from the reverse.
	FSlateRenderTransform Linear = Shear.Concatenate(Scale).Concatenate(Rot);
	FSlateRenderTransform Local;
	Local.M00 = Linear.M00;
	Local.M01 = Linear.M01;
	Local.M10 = Linear.M10;
	Local.M11 = Linear.M11;
	// Chosen so that the pivot itself lands on PivotPoint + RT.Translation whatever the linear
	// part is.
	Local.Translation = PivotPoint - Linear.TransformVector(PivotPoint) + RT.Translation;
	// Size and LayoutScale are copied unchanged; only the transform differs, so layout is
	// unaffected.
	FGeometry Result = *this;
	Result.Transform = Local.Concatenate(Transform);
	return Result;
}

bool FGeometry::IsUnderLocation(const FVector2D& AbsoluteCoordinate) const
{
	const FVector2D Local = AbsoluteToLocal(AbsoluteCoordinate);
	// Left and top edges count as inside, right and bottom do not, so a point on the border of two
	// adjoining widgets hits just one. A zero size is never hit.
	return Local.X >= 0.0 && Local.Y >= 0.0 && Local.X < Size.X && Local.Y < Size.Y;
}

FString FGeometry::ToString() const
{
	return FString::Printf(
	    TEXT("[Abs=(%g,%g) Size=(%g,%g) Scale=%g]"), Transform.Translation.X, Transform.Translation.Y, Size.X, Size.Y, GetScale());
}

// Returns the upright box around the geometry. Under rotation or mirroring any corner can be the
// extreme one, so all four are compared: a 10 by 10 square turned 45 degrees gives a box about
// 14.1 wide.
FSlateRect FSlateRect::FromGeometry(const FGeometry& G)
{
	const FVector2D Corners[4] = {G.LocalToAbsolute(FVector2D(0, 0)), G.LocalToAbsolute(FVector2D(G.Size.X, 0)),
	    G.LocalToAbsolute(FVector2D(0, G.Size.Y)), G.LocalToAbsolute(G.Size)};
	FSlateRect R(Corners[0].X, Corners[0].Y, Corners[0].X, Corners[0].Y);
	for (const FVector2D& P : Corners)
	{
		R.Left = FMath::Min(R.Left, P.X);
		R.Top = FMath::Min(R.Top, P.Y);
		R.Right = FMath::Max(R.Right, P.X);
		R.Bottom = FMath::Max(R.Bottom, P.Y);
	}
	return R;
}

FSlateRect FSlateRect::IntersectionWith(const FSlateRect& O) const
{
	FSlateRect R(FMath::Max(Left, O.Left), FMath::Max(Top, O.Top), FMath::Min(Right, O.Right), FMath::Min(Bottom, O.Bottom));
	// Rectangles that don't meet give an empty one rather than a negative width: X ranges 0 to 10
	// and 20 to 30 first give left 20 and right 10, then right becomes 20.
	if (R.Right < R.Left)
	{
		R.Right = R.Left;
	}
	if (R.Bottom < R.Top)
	{
		R.Bottom = R.Top;
	}
	return R;
}

// ---- Replies ----

FReply& FReply::CaptureMouse(UWidget* Widget)
{
	MouseCaptor = Widget;
	return *this;
}

FReply& FReply::SetUserFocus(UWidget* Widget, EFocusCause Cause)
{
	FocusRecipient = Widget;
	FocusCause = Cause;
	return *this;
}

UWidget* FReply::GetMouseCaptor() const { return MouseCaptor.Get(); }
UWidget* FReply::GetFocusRecipient() const { return FocusRecipient.Get(); }
