/*
 * Provides a small set of widgets that are built with chained calls and then measure and paint
 * themselves. SNew makes an argument object, the chained calls fill it, and its conversion to a
 * shared reference or pointer creates the widget and runs Construct with those arguments. From
 * then on an owner asks GetDesiredSize for a size and calls Paint with a geometry, and a widget
 * with a child passes both on through its FSimpleSlot. Sizes are worked out afresh on each call,
 * so no layout pass has to run first.
 */
#pragma once

#include "UMG/Widget.h"

// Plain widgets that are not engine objects: inline widgets of rich text made by decorators.
// They measure and paint themselves; they take no input.
class SWidget : public TSharedFromThis<SWidget>
{
public:
	virtual ~SWidget() = default;
	// Layout units.
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const { return FVector2D(); }
	virtual void Paint(const FPaintContext& Context, const FGeometry& Geometry) const {}
	// Asks at scale 1; the overrides in this header ignore the scale. Nothing is cached, so each
	// call walks down through the child widgets again.
	FVector2D GetDesiredSize() const { return ComputeDesiredSize(1.0f); }
};

// Serves where a widget is required but nothing is to be shown, because a bare SWidget has size
// zero and paints nothing. Each call makes a new object, so callers do not share one.
class SNullWidget
{
public:
	static TSharedRef<SWidget> NullWidget() { return MakeShared<SWidget>(); }
};

// A size an override may leave unset.
struct FOptionalSize
{
	FOptionalSize() = default;
	// Not explicit, so that a plain number can be given to WidthOverride or HeightOverride. A size
	// of 0 counts as set and forces a zero size, which is different from leaving the override out.
	FOptionalSize(float InSize) : Size(InSize), bIsSet(true) {}
	bool IsSet() const { return bIsSet; }
	// Returns 0 for an unset size as well, so IsSet has to be asked first, as SBox does.
	float Get() const { return Size; }
	float Size = 0.0f;
	bool bIsSet = false;
};

// The declarative form the engine builds these with: SNew(SBox).WidthOverride(20)[ SNew(SImage) ].
// Arguments after the type are handed to Construct after the declared ones, as the engine does.
template <typename WidgetType, typename... ExtraTypes>
typename WidgetType::FArguments KalvSNew(ExtraTypes&&... Extra)
{
	typename WidgetType::FArguments Args;
	// Without extra arguments _KalvConstruct stays empty, and Build then calls the one-argument
	// Construct itself.
	if constexpr (sizeof...(ExtraTypes) > 0)
	{
		// The extra arguments are copied into the closure because the widget is built later, when
		// the argument object is converted, and the caller's temporaries could be gone by then.
		// std::function needs copyable captures, so a move-only extra argument does not compile.
		Args._KalvConstruct = [... E = std::decay_t<ExtraTypes>(std::forward<ExtraTypes>(Extra))](
		                          WidgetType& Widget, const typename WidgetType::FArguments& InArgs) { Widget.Construct(InArgs, E...); };
	}
	return Args;
}
#define SNew(WidgetType, ...) KalvSNew<WidgetType>(__VA_ARGS__)

// One child slot of a compound widget: ChildSlot[ SNew(...) ].
struct FSimpleSlot
{
	// The parameter is a shared reference, so an SNew expression written between the brackets is
	// converted here, and that is the moment the child is built.
	FSimpleSlot& operator[](const TSharedRef<SWidget>& InWidget)
	{
		Widget = InWidget;
		return *this;
	}
	FSimpleSlot& HAlign(EHorizontalAlignment In)
	{
		H = In;
		return *this;
	}
	FSimpleSlot& VAlign(EVerticalAlignment In)
	{
		V = In;
		return *this;
	}
	FSimpleSlot& Padding(const FMargin& In)
	{
		Pad = In;
		return *this;
	}
	TSharedPtr<SWidget> Widget;
	EHorizontalAlignment H = HAlign_Fill;
	EVerticalAlignment V = VAlign_Fill;
	FMargin Pad;
	// An empty slot still asks for its padding. A child of 20 by 10 with a padding of 4 on each
	// side gives 28 by 18.
	FVector2D DesiredOf() const { return (Widget ? Widget->GetDesiredSize() : FVector2D()) + Pad.GetDesiredSize(); }
	void PaintIn(const FPaintContext& Context, const FGeometry& Geometry) const;
};

// Build prefers the stored closure, then a one-argument Construct, and otherwise leaves the widget
// as its constructor made it. It is a template so that the requires test can simply fail for a
// widget without such a Construct. Each conversion calls Build, so converting the same argument
// object twice makes two widgets. The macro ends at the constructor's name, so the user supplies
// an optional initialiser list and the body.
#define SLATE_BEGIN_ARGS(WidgetType)                                                                                                       \
public:                                                                                                                                    \
	struct FArguments                                                                                                                      \
	{                                                                                                                                      \
		using WidgetArgsType = FArguments;                                                                                                 \
		std::function<void(WidgetType&, const FArguments&)> _KalvConstruct;                                                                \
		template <typename KalvW = WidgetType>                                                                                             \
		TSharedRef<KalvW> Build() const                                                                                                    \
		{                                                                                                                                  \
			TSharedRef<KalvW> W = MakeShared<KalvW>();                                                                                     \
			if (_KalvConstruct)                                                                                                            \
			{                                                                                                                              \
				_KalvConstruct(*W, *this);                                                                                                 \
			}                                                                                                                              \
			else if constexpr (requires(KalvW & X, const FArguments& A) { X.Construct(A); })                                               \
			{                                                                                                                              \
				W->Construct(*this);                                                                                                       \
			}                                                                                                                              \
			return W;                                                                                                                      \
		}                                                                                                                                  \
		operator TSharedRef<WidgetType>() const { return Build<>(); }                                                                      \
		operator TSharedRef<SWidget>() const { return Build<>(); }                                                                         \
		operator TSharedPtr<SWidget>() const { return Build<>(); }                                                                         \
		FArguments()
// Declares a field with an underscore before its name and a setter that returns the argument
// object, which is what allows chaining. The field is value-initialised, so an argument nobody
// sets is zero or empty unless the constructor's initialiser list says otherwise.
#define SLATE_ARGUMENT(ArgType, ArgName)                                                                                                   \
	ArgType _##ArgName{};                                                                                                                  \
	WidgetArgsType& ArgName(ArgType InArg)                                                                                                 \
	{                                                                                                                                      \
		_##ArgName = InArg;                                                                                                                \
		return *this;                                                                                                                      \
	}
// The value is stored once when the setter is called; it is not a binding that is asked again
// later.
#define SLATE_ATTRIBUTE(ArgType, ArgName) SLATE_ARGUMENT(ArgType, ArgName)
// Adds the bracket form for the child. The field stays null when no brackets are used, and
// FSimpleSlot accepts a null widget.
#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName)                                                                                      \
	TSharedPtr<SWidget> _##SlotName;                                                                                                       \
	WidgetArgsType& operator[](const TSharedRef<SWidget>& InChild)                                                                         \
	{                                                                                                                                      \
		_##SlotName = InChild;                                                                                                             \
		return *this;                                                                                                                      \
	}
// Closes the struct that SLATE_BEGIN_ARGS left open, so the two must be used as a pair. Access is
// still public after it.
#define SLATE_END_ARGS()                                                                                                                   \
	}                                                                                                                                      \
	;

// A widget made of one child.
class SCompoundWidget : public SWidget
{
public:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override { return ChildSlot.DesiredOf(); }
	void Paint(const FPaintContext& Context, const FGeometry& Geometry) const override { ChildSlot.PaintIn(Context, Geometry); }

protected:
	// A derived widget fills this in its Construct. Until then the widget measures as the slot's
	// padding alone.
	FSimpleSlot ChildSlot;
};

// A brush image.
class SImage : public SWidget
{
public:
	// The initialiser list may name _ColorAndOpacity although a macro declares it further down,
	// since members are visible throughout their class.
	SLATE_BEGIN_ARGS(SImage) : _ColorAndOpacity(FLinearColor::White) {}
	SLATE_ARGUMENT(const FSlateBrush*, Image)
	SLATE_ARGUMENT(FSlateColor, ColorAndOpacity)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		if (InArgs._Image)
		{
			// The brush is copied, so the caller's brush, for example one inside a data table row,
			// need not outlive the widget. Later changes to that brush do not show here.
			Brush = *InArgs._Image;
			bHasBrush = true;
		}
		Color = InArgs._ColorAndOpacity;
	}
	// Without a brush the image takes no room.
	FVector2D ComputeDesiredSize(float) const override { return bHasBrush ? Brush.ImageSize : FVector2D(); }
	void Paint(const FPaintContext& Context, const FGeometry& Geometry) const override;

	FSlateBrush Brush;
	bool bHasBrush = false;
	FSlateColor Color;
};

// Overrides its child's size.
class SBox : public SWidget
{
public:
	SLATE_BEGIN_ARGS(SBox) {}
	SLATE_ARGUMENT(FOptionalSize, WidthOverride)
	SLATE_ARGUMENT(FOptionalSize, HeightOverride)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ARGUMENT(FMargin, Padding)
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		// Copies the arguments into fields, so nothing refers back to the argument object once the
		// box is built.
		Width = InArgs._WidthOverride;
		Height = InArgs._HeightOverride;
		Child.Widget = InArgs._Content;
		Child.H = InArgs._HAlign;
		Child.V = InArgs._VAlign;
		Child.Pad = InArgs._Padding;
	}
	FVector2D ComputeDesiredSize(float) const override
	{
		const FVector2D D = Child.DesiredOf();
		// Each axis is decided alone, and an override replaces the child's size and padding
		// together. With a width override of 20 and no height override, a child of 50 by 16
		// without padding gives 20 by 16.
		return FVector2D(Width.IsSet() ? Width.Get() : D.X, Height.IsSet() ? Height.Get() : D.Y);
	}
	void Paint(const FPaintContext& Context, const FGeometry& Geometry) const override { Child.PaintIn(Context, Geometry); }

	FOptionalSize Width;
	FOptionalSize Height;
	FSimpleSlot Child;
};

// Scales its child to fit (the engine's stretch rules).
class SScaleBox : public SWidget
{
public:
	// These defaults are needed because the macros would otherwise leave zero values, and a user
	// scale of 0 is not a useful starting point.
	SLATE_BEGIN_ARGS(SScaleBox)
	    : _Stretch(EStretch::ScaleToFit), _StretchDirection(EStretchDirection::Both), _HAlign(HAlign_Center), _VAlign(VAlign_Center),
	      _UserSpecifiedScale(1.0f)
	{
	}
	SLATE_ARGUMENT(EStretch::Type, Stretch)
	SLATE_ARGUMENT(EStretchDirection::Type, StretchDirection)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ARGUMENT(float, UserSpecifiedScale)
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		// The whole argument set is kept for painting. It also holds the child, so Args and Child
		// share ownership of the same widget.
		Args = InArgs;
		// Only the widget goes into the slot. The alignment stays in Args, and the slot's own
		// alignment and padding keep their defaults.
		Child.Widget = InArgs._Content;
	}
	// Reports the child's unscaled size; stretching is not part of the measurement.
	FVector2D ComputeDesiredSize(float) const override { return Child.DesiredOf(); }
	void Paint(const FPaintContext& Context, const FGeometry& Geometry) const override;
	// The child's size and offset in an area, by the stretch rules.
	static void Fit(EStretch::Type Stretch, EStretchDirection::Type Direction, float UserScale, EHorizontalAlignment H,
	    EVerticalAlignment V, const FVector2D& Area, const FVector2D& Desired, FVector2D& OutOffset, FVector2D& OutSize, double& OutScale);

	FArguments Args;
	FSimpleSlot Child;
};
