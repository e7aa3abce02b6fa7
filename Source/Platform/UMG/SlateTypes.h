#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/Types/InputCoreTypes.h"
#include "Render2D/SlateFontInfo.h"

// Value types of the widget layer: visibility, alignment, margins, anchors, colours, brushes, styles.

enum class ESlateVisibility : uint8
{
	Visible,
	// Not drawn and takes no space.
	Collapsed,
	// Not drawn, keeps its space.
	Hidden,
	// Drawn; neither it nor its children take pointer events.
	HitTestInvisible,
	// Drawn; it takes no pointer events, its children do.
	SelfHitTestInvisible,
};
DECLARE_KALV_ENUM(ESlateVisibility);

enum EHorizontalAlignment : uint8
{
	HAlign_Fill,
	HAlign_Left,
	HAlign_Center,
	HAlign_Right,
};
DECLARE_KALV_ENUM(EHorizontalAlignment);

enum EVerticalAlignment : uint8
{
	VAlign_Fill,
	VAlign_Top,
	VAlign_Center,
	VAlign_Bottom,
};
DECLARE_KALV_ENUM(EVerticalAlignment);

enum EOrientation : uint8
{
	Orient_Horizontal,
	Orient_Vertical,
};
DECLARE_KALV_ENUM(EOrientation);

namespace ETextCommit
{
	enum Type : uint8
	{
		Default,
		OnEnter,
		OnUserMovedFocus,
		OnCleared,
	};
}

namespace ESelectInfo
{
	enum Type : uint8
	{
		OnKeyPress,
		OnNavigation,
		OnMouseClick,
		Direct,
	};
}

enum class ECheckBoxState : uint8
{
	Unchecked,
	Checked,
	Undetermined,
};
DECLARE_KALV_ENUM(ECheckBoxState);

namespace ETextJustify
{
	enum Type : uint8
	{
		Left,
		Center,
		Right,
	};
}
DECLARE_KALV_ENUM(ETextJustify::Type);

namespace ESlateSizeRule
{
	enum Type : uint8
	{
		Automatic,
		Fill,
	};
}

namespace EStretch
{
	enum Type : uint8
	{
		None,
		Fill,
		ScaleToFit,
		ScaleToFitX,
		ScaleToFitY,
		ScaleToFill,
		UserSpecified,
	};
}
DECLARE_KALV_ENUM(EStretch::Type);

namespace EStretchDirection
{
	enum Type : uint8
	{
		Both,
		DownOnly,
		UpOnly,
	};
}
DECLARE_KALV_ENUM(EStretchDirection::Type);

enum class EWidgetClipping : uint8
{
	Inherit,
	ClipToBounds,
};

namespace ESlateBrushDrawType
{
	enum Type : uint8
	{
		NoDrawType,
		Box,
		Border,
		Image,
		RoundedBox,
	};
}
DECLARE_KALV_ENUM(ESlateBrushDrawType::Type);

enum class EFocusCause : uint8
{
	Mouse,
	Navigation,
	SetDirectly,
	Cleared,
	OtherWidgetLostFocus,
	WindowActivate,
};

namespace EMenuPlacement
{
	enum Type : uint8
	{
		MenuPlacement_BelowAnchor,
		MenuPlacement_CenteredBelowAnchor,
		MenuPlacement_BelowRightAnchor,
		MenuPlacement_ComboBox,
		MenuPlacement_ComboBoxRight,
		MenuPlacement_MenuRight,
		MenuPlacement_AboveAnchor,
		MenuPlacement_CenteredAboveAnchor,
		MenuPlacement_AboveRightAnchor,
		MenuPlacement_MenuLeft,
		MenuPlacement_Center,
		MenuPlacement_RightLeftCenter,
		MenuPlacement_MatchBottomLeft,
	};
}
DECLARE_KALV_ENUM(EMenuPlacement::Type);
using namespace EMenuPlacement;

struct FMargin
{
	float Left = 0.0f;
	float Top = 0.0f;
	float Right = 0.0f;
	float Bottom = 0.0f;

	constexpr FMargin() = default;
	constexpr FMargin(float Uniform) : Left(Uniform), Top(Uniform), Right(Uniform), Bottom(Uniform) {}
	constexpr FMargin(float Horizontal, float Vertical) : Left(Horizontal), Top(Vertical), Right(Horizontal), Bottom(Vertical) {}
	constexpr FMargin(float InLeft, float InTop, float InRight, float InBottom) : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom)
	{
	}
	FMargin(const FVector2D& Uniform) : FMargin(float(Uniform.X), float(Uniform.Y)) {}

	FVector2D GetDesiredSize() const { return FVector2D(Left + Right, Top + Bottom); }
	float GetTotalSpaceAlong(EOrientation Orientation) const { return Orientation == Orient_Horizontal ? Left + Right : Top + Bottom; }
	FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
	constexpr FMargin operator*(float Scale) const { return FMargin(Left * Scale, Top * Scale, Right * Scale, Bottom * Scale); }
	constexpr FMargin operator+(const FMargin& O) const { return FMargin(Left + O.Left, Top + O.Top, Right + O.Right, Bottom + O.Bottom); }
	constexpr bool operator==(const FMargin& O) const { return Left == O.Left && Top == O.Top && Right == O.Right && Bottom == O.Bottom; }
	constexpr bool operator!=(const FMargin& O) const { return !(*this == O); }
	DECLARE_KALV_STRUCT(FMargin)
};

struct FAnchors
{
	FVector2D Minimum;
	FVector2D Maximum;

	constexpr FAnchors() = default;
	constexpr FAnchors(float Uniform) : Minimum(Uniform, Uniform), Maximum(Uniform, Uniform) {}
	constexpr FAnchors(float X, float Y) : Minimum(X, Y), Maximum(X, Y) {}
	constexpr FAnchors(float MinX, float MinY, float MaxX, float MaxY) : Minimum(MinX, MinY), Maximum(MaxX, MaxY) {}

	bool IsStretchedHorizontal() const { return Minimum.X != Maximum.X; }
	bool IsStretchedVertical() const { return Minimum.Y != Maximum.Y; }
	constexpr bool operator==(const FAnchors& O) const { return Minimum == O.Minimum && Maximum == O.Maximum; }
	constexpr bool operator!=(const FAnchors& O) const { return !(*this == O); }
	DECLARE_KALV_STRUCT(FAnchors)
};

// A canvas slot's placement: with point anchors Offsets are (X, Y, width, height); on a stretched
// axis Left/Right (Top/Bottom) are insets from the anchor lines.
struct FAnchorData
{
	FMargin Offsets = FMargin(0, 0, 100, 30);
	FAnchors Anchors;
	FVector2D Alignment;
	bool operator==(const FAnchorData& O) const { return Offsets == O.Offsets && Anchors == O.Anchors && Alignment == O.Alignment; }
	DECLARE_KALV_STRUCT(FAnchorData)
};

// A colour, or "the foreground colour of the parent" (the engine's UseForeground).
struct FSlateColor
{
	FSlateColor() = default;
	FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor) {}
	FSlateColor(const FColor& InColor) : SpecifiedColor(FLinearColor(InColor)) {}

	static FSlateColor UseForeground()
	{
		FSlateColor C;
		C.bUseForeground = true;
		return C;
	}
	bool IsColorSpecified() const { return !bUseForeground; }
	const FLinearColor& GetSpecifiedColor() const { return SpecifiedColor; }
	// The specified colour, or the foreground given.
	FLinearColor GetColor(const FLinearColor& Foreground) const { return bUseForeground ? Foreground : SpecifiedColor; }
	bool operator==(const FSlateColor& O) const { return bUseForeground == O.bUseForeground && SpecifiedColor == O.SpecifiedColor; }
	bool operator!=(const FSlateColor& O) const { return !(*this == O); }

	FLinearColor SpecifiedColor = FLinearColor::White;
	bool bUseForeground = false;
	DECLARE_KALV_STRUCT(FSlateColor)
};

// How a rectangle is filled: a colour, an image (a texture, a render target, a material), a
// rounded box or a box with a border.
struct FSlateBrush
{
	FSlateBrush() = default;

	UObject* GetResourceObject() const { return ResourceObject.Get(); }
	void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }
	FName GetResourceName() const { return ResourceName; }
	const FVector2D& GetImageSize() const { return ImageSize; }
	void SetImageSize(const FVector2D& InImageSize) { ImageSize = InImageSize; }
	bool operator==(const FSlateBrush& O) const
	{
		return DrawAs == O.DrawAs && TintColor == O.TintColor && ImageSize == O.ImageSize && Margin == O.Margin &&
		       ResourceObject == O.ResourceObject && CornerRadius == O.CornerRadius;
	}

	FVector2D ImageSize = FVector2D(32.0, 32.0);
	FMargin Margin;
	FSlateColor TintColor;
	TObjectPtr<UObject> ResourceObject;
	FName ResourceName;
	ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;
	// Rounded boxes: the corner radius; Border: the outline thickness comes from Margin.Left.
	float CornerRadius = 0.0f;
	FLinearColor OutlineColor = FLinearColor::Transparent;
	float OutlineWidth = 0.0f;
	DECLARE_KALV_STRUCT(FSlateBrush)
};

struct FButtonStyle
{
	FButtonStyle();
	FButtonStyle& SetNormal(const FSlateBrush& B)
	{
		Normal = B;
		return *this;
	}
	FButtonStyle& SetHovered(const FSlateBrush& B)
	{
		Hovered = B;
		return *this;
	}
	FButtonStyle& SetPressed(const FSlateBrush& B)
	{
		Pressed = B;
		return *this;
	}
	FButtonStyle& SetDisabled(const FSlateBrush& B)
	{
		Disabled = B;
		return *this;
	}

	FSlateBrush Normal;
	FSlateBrush Hovered;
	FSlateBrush Pressed;
	FSlateBrush Disabled;
	FMargin NormalPadding = FMargin(12, 1.5f, 12, 1.5f);
	FMargin PressedPadding = FMargin(12, 2.5f, 12, 0.5f);
	FSlateColor NormalForeground;
	FSlateColor HoveredForeground;
	FSlateColor PressedForeground;
	FSlateColor DisabledForeground;
	DECLARE_KALV_STRUCT(FButtonStyle)
};

struct FTextBlockStyle
{
	FTextBlockStyle();
	FTextBlockStyle& SetFont(const FSlateFontInfo& InFont)
	{
		Font = InFont;
		return *this;
	}
	FTextBlockStyle& SetColorAndOpacity(const FSlateColor& InColor)
	{
		ColorAndOpacity = InColor;
		return *this;
	}
	FTextBlockStyle& SetFontSize(float InSize)
	{
		Font.Size = InSize;
		return *this;
	}

	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity;
	FVector2D ShadowOffset;
	FLinearColor ShadowColorAndOpacity = FLinearColor::Transparent;
	FLinearColor HighlightColor = FLinearColor(0.02f, 0.3f, 0.0f, 1.0f);
	DECLARE_KALV_STRUCT(FTextBlockStyle)
};

// The size of a box slot along the box: its desired size (Automatic) or a share of what is left (Fill).
struct FSlateChildSize
{
	FSlateChildSize() = default;
	FSlateChildSize(ESlateSizeRule::Type InRule) : SizeRule(InRule) {}
	float Value = 1.0f;
	ESlateSizeRule::Type SizeRule = ESlateSizeRule::Fill;
	bool operator==(const FSlateChildSize& O) const { return Value == O.Value && SizeRule == O.SizeRule; }
	DECLARE_KALV_STRUCT(FSlateChildSize)
};

// A widget's render transform: applied about its pivot after layout, not changing the layout.
struct FWidgetTransform
{
	FWidgetTransform() = default;
	FWidgetTransform(const FVector2D& InTranslation, const FVector2D& InScale, const FVector2D& InShear, float InAngle)
	    : Translation(InTranslation), Scale(InScale), Shear(InShear), Angle(InAngle)
	{
	}
	bool IsIdentity() const { return Translation.IsZero() && Scale == FVector2D(1, 1) && Shear.IsZero() && Angle == 0.0f; }
	bool operator==(const FWidgetTransform& O) const
	{
		return Translation == O.Translation && Scale == O.Scale && Shear == O.Shear && Angle == O.Angle;
	}

	FVector2D Translation;
	FVector2D Scale = FVector2D(1.0, 1.0);
	FVector2D Shear;
	float Angle = 0.0f;
	DECLARE_KALV_STRUCT(FWidgetTransform)
};

// The plain flat look every control paints with unless its style says otherwise.
namespace KalvFlatStyle
{
	// Linear values: what shows on screen is their sRGB encoding (a dark grey button is about 60).
	inline constexpr FLinearColor ButtonNormal(0.045f, 0.045f, 0.052f, 1.0f);
	inline constexpr FLinearColor ButtonHovered(0.075f, 0.075f, 0.085f, 1.0f);
	inline constexpr FLinearColor ButtonPressed(0.025f, 0.025f, 0.03f, 1.0f);
	inline constexpr FLinearColor ButtonDisabled(0.045f, 0.045f, 0.052f, 0.5f);
	inline constexpr FLinearColor EditBackground(0.9f, 0.9f, 0.9f, 1.0f);
	inline constexpr FLinearColor EditText(0.005f, 0.005f, 0.005f, 1.0f);
	inline constexpr FLinearColor EditHint(0.2f, 0.2f, 0.2f, 1.0f);
	inline constexpr FLinearColor FocusOutline(0.01f, 0.2f, 0.8f, 1.0f);
	inline constexpr FLinearColor Frame(0.2f, 0.2f, 0.21f, 1.0f);
	inline constexpr FLinearColor ScrollBar(0.2f, 0.2f, 0.2f, 0.6f);
	inline constexpr FLinearColor MenuBackground(0.03f, 0.03f, 0.035f, 1.0f);
	inline constexpr FLinearColor Check(0.01f, 0.2f, 0.8f, 1.0f);
	// The default font of text controls: regular, 24 points as the engine's.
	FSlateFontInfo DefaultFont(float Size = 24.0f);
	FSlateBrush ColorBrush(const FLinearColor& Color);
}
