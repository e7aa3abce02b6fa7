/*
 * Declares the widgets that show, edit and choose text: plain and rich text blocks, editable
 * texts, a spin box and a combo box with its popup list. Setters store a value and call
 * Invalidate; size and appearance are worked out later in ComputeDesiredSize and PaintWidget. Both
 * of those are const, so the broken lines and styled runs they share live in mutable caches with
 * their own keys or dirty flags. The input widgets add Slate handlers that turn mouse, key and
 * focus events into edits, with state such as a caret, a drag or half-typed text held between
 * events. Results reach the game through the multicast delegates declared first.
 */
#pragma once

#include "UMG/Controls.h"
#include "UMG/DataTable.h"
#include "UMG/SlateWidgets.h"

#include <cfloat>

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnEditableTextChangedEvent, const FText&, Text);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnEditableTextCommittedEvent, const FText&, Text, ETextCommit::Type, CommitMethod);
// A change carries only the number, while a commit also says how the edit ended, so a handler that
// saves or sends the value can wait for the commit.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnSpinBoxValueChangedEvent, float, InValue);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnSpinBoxValueCommittedEvent, float, InValue, ETextCommit::Type, CommitMethod);
// The begin event passes nothing and the end event passes the value, so a listener that needs the
// starting number has to read it from the widget.
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnSpinBoxBeginSliderMovement);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnSpinBoxEndSliderMovement, float, InValue);
// SelectionType lets a handler tell a choice made by the user from one made by code (Direct), so a
// handler that itself sets the selection can ignore Direct and not call itself again.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnSelectionChangedEvent, FString, SelectedItem, ESelectInfo::Type, SelectionType);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnOpeningEvent);

// Lines of text broken to a width (word wrap), measured with a font.
struct FKalvTextLines
{
	TArray<FString> Lines;
	FVector2D Size;
	float LineHeight = 0.0f;
	// Returns the result by value, so a widget can store it and reuse it without breaking the text
	// again.
	static FKalvTextLines Make(const FSlateFontInfo& Font, const FString& Text, float WrapWidth);
};

// What text controls share: the font, colour, shadow, justification and wrapping.
class UTextLayoutWidget : public UWidget
{
	DECLARE_KALV_CLASS(UTextLayoutWidget, UWidget)
public:
	ETextJustify::Type Justification = ETextJustify::Left;
	bool AutoWrapText = false;
	// An explicit width takes precedence over AutoWrapText when EffectiveWrapWidth picks one.
	float WrapTextAt = 0.0f;
	FMargin Margin;
	float LineHeightPercentage = 1.0f;

	// The fields are public, but a direct write skips Invalidate, so change them through the
	// setters. No setter compares old and new values, so calling one every frame asks for a new
	// layout every frame.
	void SetJustification(ETextJustify::Type InJustification)
	{
		Justification = InJustification;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	ETextJustify::Type GetJustification() const { return Justification; }
	void SetAutoWrapText(bool InAutoTextWrap)
	{
		AutoWrapText = InAutoTextWrap;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetWrapTextAt(float InWrapTextAt)
	{
		WrapTextAt = InWrapTextAt;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetMargin(FMargin InMargin)
	{
		Margin = InMargin;
		Invalidate(EInvalidateWidgetReason::Layout);
	}

protected:
	// The width text wraps at: the explicit one, else (auto wrap) the last laid-out width.
	float EffectiveWrapWidth() const;
};

// ---- Text block ----

class UTextBlock : public UTextLayoutWidget
{
	DECLARE_KALV_CLASS(UTextBlock, UTextLayoutWidget)
public:
	UTextBlock();

	FText Text;
	FSlateColor ColorAndOpacity = FSlateColor(FLinearColor::White);
	FSlateFontInfo Font;
	// The offset alone shows nothing: the shadow colour starts transparent, so a shadow appears
	// only once SetShadowColorAndOpacity gives it some alpha.
	FVector2D ShadowOffset = FVector2D(1, 1);
	FLinearColor ShadowColorAndOpacity = FLinearColor::Transparent;
	float MinDesiredWidth = 0.0f;

protected:
	// The text broken into lines, kept while text, font and wrap width stay: layout asks every frame.
	const FKalvTextLines& GetLines() const;
	// Valid only for the text, font and wrap width stored beside it. GetLines returns a reference,
	// so copy the lines if they must outlast a change of text.
	mutable FKalvTextLines CachedLines;
	// SetText and SetFont do not touch these copies; a stale cache is found by comparing them with
	// the current values. Anything new that affects where lines break needs its own copy here, or
	// old lines would go on being shown.
	mutable FString CachedText;
	mutable FSlateFontInfo CachedFont;
	// Starts at a value no real wrap width has, so the first request cannot match and the lines
	// get built.
	mutable float CachedWrapWidth = -1.0f;

public:
	// Virtual so that a derived text block can change or watch the text before it is stored. It
	// asks for layout rather than just a repaint because new text can need a different size.
	virtual void SetText(FText InText)
	{
		Text = InText;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	FText GetText() const { return Text; }
	void SetColorAndOpacity(FSlateColor InColorAndOpacity)
	{
		ColorAndOpacity = InColorAndOpacity;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	FSlateColor GetColorAndOpacity() const { return ColorAndOpacity; }
	// Replaces only the alpha and keeps the colour: red (1, 0, 0, 1) with SetOpacity(0.5) becomes
	// (1, 0, 0, 0.5). A later SetColorAndOpacity replaces all four parts, so call that one first.
	// The number is stored without clamping.
	void SetOpacity(float InOpacity)
	{
		ColorAndOpacity.SpecifiedColor.A = InOpacity;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetFont(FSlateFontInfo InFontInfo)
	{
		Font = InFontInfo;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	const FSlateFontInfo& GetFont() const { return Font; }
	void SetShadowOffset(FVector2D In)
	{
		ShadowOffset = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetShadowColorAndOpacity(FLinearColor In)
	{
		ShadowColorAndOpacity = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetMinDesiredWidth(float In)
	{
		MinDesiredWidth = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}

	FVector2D ComputeDesiredSize() const override;
	void PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const override;
};

// ---- Rich text: "<Style>text</>" runs styled from a table, and decorators for other tags ----

// A range of the source text: [BeginIndex, EndIndex).
struct FTextRange
{
	FTextRange() = default;
	FTextRange(int32 InBegin, int32 InEnd) : BeginIndex(InBegin), EndIndex(InEnd) {}
	// The end is exclusive, so the length is a plain subtraction: in "<Red>hi</>" the text "hi" is
	// the range 5 to 7, with length 2.
	int32 Len() const { return EndIndex - BeginIndex; }
	// A default range (both ends INDEX_NONE) has length 0 and is empty. A reversed one such as 5
	// to 2 has length -3 and also counts as empty, so test this before cutting text out.
	bool IsEmpty() const { return Len() <= 0; }
	// Compares positions and not lengths, so two empty ranges at different places are not equal.
	bool operator==(const FTextRange& O) const { return BeginIndex == O.BeginIndex && EndIndex == O.EndIndex; }
	int32 BeginIndex = INDEX_NONE;
	int32 EndIndex = INDEX_NONE;
};

// One tag of the markup as parsed: its name, where it and its content are, its attributes' values.
struct FTextRunParseResults
{
	FTextRunParseResults() = default;
	// Sets only the name and the outer range. ContentRange stays empty and MetaData has no entries
	// until the caller fills them.
	FTextRunParseResults(const FString& InName, const FTextRange& InOriginalRange) : Name(InName), OriginalRange(InOriginalRange) {}
	FString Name;
	FTextRange OriginalRange;
	FTextRange ContentRange;
	// The values are positions in the source string and not copies, so they can be read only
	// together with the same string that was parsed. That is why Supports receives the text as
	// well.
	TMap<FString, FTextRange> MetaData;
};

// A run handed to a decorator: the tag name, its content and attributes as text.
struct FTextRunInfo
{
	FTextRunInfo() = default;
	FTextRunInfo(const FString& InName, const FText& InContent) : Name(InName), Content(InContent) {}
	FString Name;
	FText Content;
	// Unlike the parse results, these are the attribute texts themselves, so a decorator can read
	// them without the source string.
	TMap<FString, FString> MetaData;
};

class URichTextBlock;

class ITextDecorator
{
public:
	// Virtual so that destroying a decorator through this interface also runs the derived
	// destructor.
	virtual ~ITextDecorator() = default;
	virtual bool Supports(const FTextRunParseResults& RunParseResult, const FString& Text) const = 0;
};

// A decorator of a rich text block: turns the runs it supports into inline widgets or styled text.
class FRichTextDecorator : public ITextDecorator
{
public:
	explicit FRichTextDecorator(URichTextBlock* InOwner) : Owner(InOwner) {}
	// The base class accepts no run. A subclass must override this before the two create methods
	// below have anything to work on.
	bool Supports(const FTextRunParseResults& RunParseResult, const FString& Text) const override { return false; }
	// An inline widget for the run, or null to show the run as text.
	virtual TSharedPtr<SWidget> CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& DefaultTextStyle) const
	{
		// Null selects the text route, so a decorator that only restyles text can leave this
		// method alone and override CreateDecoratorText.
		return nullptr;
	}
	// Text runs: the style and the text shown for the run.
	virtual void CreateDecoratorText(const FTextRunInfo& RunInfo, FTextBlockStyle& InOutTextStyle, FString& InOutString) const {}

protected:
	// A plain pointer that does not keep the block alive. The block holds its decorators, so a
	// decorator kept by anyone else must not use this after the block is gone.
	URichTextBlock* Owner;
};

// The configurable object half of a decorator: it can carry assets and settings, and it makes the
// ITextDecorator that handles runs for one block.
class URichTextBlockDecorator : public UObject
{
	DECLARE_KALV_CLASS(URichTextBlockDecorator, UObject)
public:
	// Gives null unless overridden, so check the result before using it.
	virtual TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) { return nullptr; }
};

// A row of ImageSet. The row is found by name, so the id written in an image tag must match the
// row name.
struct FRichImageRow : public FTableRowBase
{
	FSlateBrush Brush;
	DECLARE_KALV_STRUCT(FRichImageRow)
};

// Inline images "<img id="Name"/>" from a table of brushes.
class URichTextBlockImageDecorator : public URichTextBlockDecorator
{
	DECLARE_KALV_CLASS(URichTextBlockImageDecorator, URichTextBlockDecorator)
public:
	TObjectPtr<UDataTable> ImageSet;

	TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) override;
	// The brush of the row named TagOrId, or null (with a warning when asked).
	virtual const FSlateBrush* FindImageBrush(FName TagOrId, bool bWarnIfMissing);
};

// A row of the text style table, whose row name is what a tag refers to: "<Big>text</>" asks for
// the row named Big.
struct FRichTextStyleRow : public FTableRowBase
{
	FTextBlockStyle TextStyle;
	DECLARE_KALV_STRUCT(FRichTextStyleRow)
};

class URichTextBlock : public UTextLayoutWidget
{
	DECLARE_KALV_CLASS(URichTextBlock, UTextLayoutWidget)
public:
	URichTextBlock();

	FText Text;
	TObjectPtr<UDataTable> TextStyleSet;
	TArray<TSubclassOf<URichTextBlockDecorator>> DecoratorClasses;
	// Decides whether DefaultTextStyleOverride applies. Clearing the overrides resets only this
	// flag and leaves the stored style as it was, so setting the flag directly would bring the old
	// values back.
	bool bOverrideDefaultStyle = false;
	FTextBlockStyle DefaultTextStyleOverride;
	float MinDesiredWidth = 0.0f;

	void SetText(const FText& InText);
	FText GetText() const { return Text; }
	void SetTextStyleSet(UDataTable* NewTextStyleSet);
	UDataTable* GetTextStyleSet() const { return TextStyleSet.Get(); }
	void SetDefaultTextStyle(const FTextBlockStyle& InDefaultTextStyle);
	const FTextBlockStyle& GetDefaultTextStyle() const;
	void SetDefaultColorAndOpacity(FSlateColor InColorAndOpacity);
	void SetDefaultFont(FSlateFontInfo InFontInfo);
	void SetDecorators(const TArray<TSubclassOf<URichTextBlockDecorator>>& InDecoratorClasses);
	// Decorators already made and set up (a layout's, with their image sets and sizes).
	void SetDecoratorObjects(const TArray<URichTextBlockDecorator*>& Objects);
	URichTextBlockDecorator* GetDecoratorByClass(TSubclassOf<URichTextBlockDecorator> DecoratorClass) const;
	void ClearAllDefaultStyleOverrides()
	{
		bOverrideDefaultStyle = false;
		Invalidate(EInvalidateWidgetReason::Layout);
	}

	// The laid-out runs of the current text (what is painted), for tests and the UI driver.
	struct FRun
	{
		FString Text;
		FName StyleName;
		// A full copy, so a run can be painted without a table lookup, and a later edit of the
		// table row does not reach a run that is already built.
		FTextBlockStyle Style;
		// Set when a decorator supplied an inline widget; null for a run drawn as text.
		TSharedPtr<SWidget> Widget;
		// Position and size in the block, from the last layout.
		FVector2D Position;
		FVector2D Size;
		// The break is kept on the run that begins the new line: with "a" and "b" on separate
		// lines, "b" has this set and "a" does not.
		bool bLineBreakBefore = false;
	};
	// Returns a reference into the block's cached arrays, whose contents change at the next
	// rebuild. Copy what must outlast a change of text.
	const TArray<FRun>& GetRuns() const;
	// The text with the markup taken out (decorator runs as their content).
	FString GetPlainText() const;

	FVector2D ComputeDesiredSize() const override;
	void PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const override;
	void BeginDestroy() override;

protected:
	// These three steps prepare what is painted: decorators first, because runs may need them,
	// then runs from the text, then pieces placed for one width. They are const because measuring
	// and painting are, so they may write only the mutable fields below.
	void RebuildRuns() const;
	FVector2D LayoutRuns(float WrapWidth) const;
	void MakeDecorators() const;

	// The runs before wrapping, which do not depend on the width. A new width therefore affects
	// only Pieces, while new text affects both.
	mutable TArray<FRun> Runs;
	// What is painted: the runs as laid out, a text run cut at its words where it wraps.
	mutable TArray<FRun> Pieces;
	// Starts true so that the first use builds the runs.
	mutable bool bRunsDirty = true;
	// The decorator objects are kept apart from the ITextDecorators they create. CreateDecorator
	// may return null, so do not assume that the same index in both arrays means the same
	// decorator.
	mutable TArray<TObjectPtr<URichTextBlockDecorator>> DecoratorInstances;
	mutable TArray<TSharedPtr<ITextDecorator>> Decorators;
	// Negative means not laid out yet, as no real width equals it.
	mutable float LaidOutWidth = -1.0f;
	// A separate flag is needed because empty arrays are also a valid result: a block without
	// decorators would otherwise look unprepared every time.
	mutable bool bDecoratorsMade = false;
};

// Parses the markup into plain runs and tags. Exposed for tests.
struct FKalvRichTextMarkup
{
	struct FPart
	{
		// A tag's parse results (Name empty for plain text), and for plain text its range.
		FTextRunParseResults Parse;
		FString Content;
		// For tags such as "<img id="Name"/>", which carry attributes but no content to show.
		bool bSelfClosing = false;
		// Text after a "\n".
		bool bNewLine = false;
	};
	// Keeps no state between calls. The ranges in the returned parts refer to Source, so use them
	// only with that same string.
	static TArray<FPart> Parse(const FString& Source);
	// Unescaping can change the length, so ranges from Parse must be applied to the source and not
	// to this result.
	static FString Unescape(const FString& Text);
};

// ---- Editable texts ----

// What single- and multi-line editable texts (and their boxes) share.
class UEditableTextBase : public UWidget
{
	DECLARE_KALV_CLASS(UEditableTextBase, UWidget)
public:
	UEditableTextBase();

	FText Text;
	FText HintText;
	// Affects only what is shown. Text still holds the real characters, and GetText returns them.
	bool IsPassword = false;
	bool IsReadOnly = false;
	// This flag and bDrawsBox are all that the four derived classes differ in: neither is set for
	// UEditableText, the box alone for UEditableTextBox, multi-line alone for
	// UMultiLineEditableText, and both for UMultiLineEditableTextBox. New behaviour therefore
	// belongs in the base class, tested by flag.
	bool bIsMultiLine = false;
	bool bDrawsBox = false;
	bool AutoWrapText = false;
	bool ClearKeyboardFocusOnCommit = false;
	bool SelectAllTextWhenFocused = false;
	bool RevertTextOnEscape = false;
	bool SelectAllTextOnCommit = false;
	float MinimumDesiredWidth = 0.0f;
	ETextJustify::Type Justification = ETextJustify::Left;
	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity = FSlateColor(KalvFlatStyle::EditText);
	FLinearColor BackgroundColor = KalvFlatStyle::EditBackground;
	FMargin Padding = FMargin(4, 2);

	FOnEditableTextChangedEvent OnTextChanged;
	FOnEditableTextCommittedEvent OnTextCommitted;

	FText GetText() const { return Text; }
	// From code: no change event.
	void SetText(FText InText);
	FText GetHintText() const { return HintText; }
	void SetHintText(FText InHintText)
	{
		HintText = InHintText;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetIsPassword(bool InbIsPassword)
	{
		IsPassword = InbIsPassword;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	bool GetIsPassword() const { return IsPassword; }
	void SetIsReadOnly(bool InbIsReadyOnly)
	{
		IsReadOnly = InbIsReadyOnly;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	bool GetIsReadOnly() const { return IsReadOnly; }
	void SetJustification(ETextJustify::Type In)
	{
		Justification = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetFont(FSlateFontInfo InFont)
	{
		Font = InFont;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	// Writes the same field as SetColorAndOpacity, so the later of the two calls wins.
	void SetForegroundColor(FLinearColor InColor)
	{
		ColorAndOpacity = FSlateColor(InColor);
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetColorAndOpacity(FSlateColor InColor)
	{
		ColorAndOpacity = InColor;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetMinimumDesiredWidth(float In)
	{
		MinimumDesiredWidth = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetClearKeyboardFocusOnCommit(bool b)
	{
		ClearKeyboardFocusOnCommit = b;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetSelectAllTextWhenFocused(bool b)
	{
		SelectAllTextWhenFocused = b;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	// Accepts the call and stores nothing, so it has no effect on the widget.
	void SetKeyboardType(int32) {}
	void SelectAllText();
	// Selection is all or nothing, so dropping it means clearing one flag. The caret stays where
	// it was.
	void ClearSelection()
	{
		bAllSelected = false;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	// The message itself is the error state: SetError with an empty text clears the error.
	bool HasError() const { return !ErrorText.IsEmpty(); }
	void SetError(FText InError)
	{
		ErrorText = InError;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	int32 GetCaretIndex() const { return Caret; }

	// What the control shows (bullets for passwords).
	FString GetDisplayedText() const;

	FVector2D ComputeDesiredSize() const override;
	void PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const override;
	bool SupportsKeyboardFocus() const override { return true; }
	bool ClipsChildren() const override { return true; }
	FReply SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseDoubleClick(const FGeometry& Geometry, const FPointerEvent& Event) override;
	// One keystroke that types something arrives twice, as a key press here and as a character in
	// SlateOnKeyChar. Insert text in only one of them, or each letter would appear double.
	FReply SlateOnKeyDown(const FGeometry& Geometry, const FKeyEvent& Event) override;
	FReply SlateOnKeyChar(const FGeometry& Geometry, const FCharacterEvent& Event) override;
	void SlateOnFocusReceived(const FFocusEvent& Event) override;
	void SlateOnFocusLost(const FFocusEvent& Event) override;

protected:
	void InsertText(const FString& Inserted);
	// With a selection that is either everything or nothing, From and Count matter only when
	// nothing is selected.
	void DeleteSelectionOr(int32 From, int32 Count);
	// Edits by the user take this route instead of SetText, because SetText raises no change
	// event.
	void UserChangedText(const FString& NewText);
	void Commit(ETextCommit::Type Method);
	// The text as it was when focus arrived, which is what an edit has to be compared with or put
	// back to.
	FString TextOnFocus;
	FText ErrorText;
	// Counts characters from the start, so it must stay between 0 and the text length. Replacing
	// the text with a shorter one means moving it back.
	int32 Caret = 0;
	bool bAllSelected = false;
	bool bFocused = false;
};

class UEditableText : public UEditableTextBase
{
	DECLARE_KALV_CLASS(UEditableText, UEditableTextBase)
};

class UEditableTextBox : public UEditableTextBase
{
	DECLARE_KALV_CLASS(UEditableTextBox, UEditableTextBase)
public:
	// Runs after the base constructor, which therefore still sees the flag as false. Anything that
	// depends on the flag has to be decided later than construction.
	UEditableTextBox() { bDrawsBox = true; }
};

class UMultiLineEditableText : public UEditableTextBase
{
	DECLARE_KALV_CLASS(UMultiLineEditableText, UEditableTextBase)
public:
	UMultiLineEditableText() { bIsMultiLine = true; }
};

class UMultiLineEditableTextBox : public UEditableTextBase
{
	DECLARE_KALV_CLASS(UMultiLineEditableTextBox, UEditableTextBase)
public:
	UMultiLineEditableTextBox()
	{
		bIsMultiLine = true;
		bDrawsBox = true;
	}
};

// ---- Spin box: a number dragged with the mouse or typed ----

class USpinBox : public UWidget
{
	DECLARE_KALV_CLASS(USpinBox, UWidget)
public:
	USpinBox();

	float Value = 0.0f;
	float MinValue = 0.0f;
	float MaxValue = 0.0f;
	float MinSliderValue = 0.0f;
	float MaxSliderValue = 0.0f;
	// The flags separate a limit of 0 from no limit at all, which the number alone cannot do since
	// it starts at 0.
	bool bOverride_MinValue = false;
	bool bOverride_MaxValue = false;
	bool bOverride_MinSliderValue = false;
	bool bOverride_MaxSliderValue = false;
	float Delta = 0.0f;
	float SliderExponent = 1.0f;
	int32 MinFractionalDigits = 1;
	int32 MaxFractionalDigits = 6;
	bool bAlwaysUsesDeltaSnap = false;
	float MinDesiredWidth = 0.0f;
	FSlateFontInfo Font;
	FSlateColor ForegroundColor = FSlateColor(FLinearColor::White);
	ETextJustify::Type Justification = ETextJustify::Left;
	bool ClearKeyboardFocusOnCommit = false;
	bool SelectAllTextOnCommit = true;

	FOnSpinBoxValueChangedEvent OnValueChanged;
	FOnSpinBoxValueCommittedEvent OnValueCommitted;
	FOnSpinBoxBeginSliderMovement OnBeginSliderMovement;
	FOnSpinBoxEndSliderMovement OnEndSliderMovement;

	float GetValue() const { return Value; }
	// From code: clamped to the limits, no event.
	void SetValue(float NewValue);
	// Without the flag the stored number is ignored and the lowest float is returned. It is
	// -FLT_MAX because FLT_MIN is the smallest positive normal float, not the most negative one.
	float GetMinValue() const { return bOverride_MinValue ? MinValue : -FLT_MAX; }
	// Stores the limit and leaves Value alone: with a value of 2, SetMinValue(5) still leaves
	// GetValue at 2 until a value is set again. Set the limits before the value.
	void SetMinValue(float NewValue)
	{
		bOverride_MinValue = true;
		MinValue = NewValue;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	// Only the flag is reset. MinValue keeps its number, so read the limit through GetMinValue and
	// not from the field.
	void ClearMinValue()
	{
		bOverride_MinValue = false;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	float GetMaxValue() const { return bOverride_MaxValue ? MaxValue : FLT_MAX; }
	void SetMaxValue(float NewValue)
	{
		bOverride_MaxValue = true;
		MaxValue = NewValue;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void ClearMaxValue()
	{
		bOverride_MaxValue = false;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	// Returns the stored number whether or not it was ever set, unlike GetMinValue. Check
	// bOverride_MinSliderValue to tell a chosen 0 from the default.
	float GetMinSliderValue() const { return MinSliderValue; }
	void SetMinSliderValue(float NewValue)
	{
		bOverride_MinSliderValue = true;
		MinSliderValue = NewValue;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	float GetMaxSliderValue() const { return MaxSliderValue; }
	void SetMaxSliderValue(float NewValue)
	{
		bOverride_MaxSliderValue = true;
		MaxSliderValue = NewValue;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	float GetDelta() const { return Delta; }
	void SetDelta(float NewValue)
	{
		Delta = NewValue;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	int32 GetMinFractionalDigits() const { return MinFractionalDigits; }
	void SetMinFractionalDigits(int32 NewValue)
	{
		// A negative count makes no sense, so -2 is stored as 0, meaning no decimals are required.
		MinFractionalDigits = FMath::Max(0, NewValue);
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	int32 GetMaxFractionalDigits() const { return MaxFractionalDigits; }
	void SetMaxFractionalDigits(int32 NewValue)
	{
		MaxFractionalDigits = FMath::Max(0, NewValue);
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetAlwaysUsesDeltaSnap(bool b)
	{
		bAlwaysUsesDeltaSnap = b;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetForegroundColor(FSlateColor In)
	{
		ForegroundColor = In;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	// The value as shown.
	FString GetValueText() const;
	bool IsEditingText() const { return bTyping; }

	FVector2D ComputeDesiredSize() const override;
	void PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const override;
	bool SupportsKeyboardFocus() const override { return true; }
	FReply SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnKeyDown(const FGeometry& Geometry, const FKeyEvent& Event) override;
	FReply SlateOnKeyChar(const FGeometry& Geometry, const FCharacterEvent& Event) override;
	void SlateOnFocusLost(const FFocusEvent& Event) override;
	// When another owner takes the mouse, no button release may follow, so the drag is ended here.
	// Otherwise later moves would go on changing the value.
	void SlateOnMouseCaptureLost() override { bDragging = false; }

protected:
	float Clamp(float V) const;
	float Snap(float V) const;
	void CommitTyped(ETextCommit::Type Method);
	// Method describes how an edit ended, so it has meaning only when bCommit is true.
	void UserSetValue(float NewValue, bool bCommit, ETextCommit::Type Method);
	bool bDragging = false;
	// Separates a press that moved, which is a drag, from a plain click.
	bool bDragMoved = false;
	// With the press position and the value at that moment kept, each move can be worked out from
	// the start of the drag, so rounding does not build up from move to move.
	double DragStartX = 0.0;
	float DragStartValue = 0.0f;
	bool bTyping = false;
	// Kept apart from Value because unfinished input such as "-" or "1." is not yet a number.
	// CommitTyped is where it becomes one.
	FString TypedText;
};

// ---- Combo box of texts ----

class UComboBoxString : public UWidget
{
	DECLARE_KALV_CLASS(UComboBoxString, UWidget)
public:
	UComboBoxString();

	TArray<FString> DefaultOptions;
	FString SelectedOption;
	FSlateFontInfo Font;
	FSlateColor ForegroundColor = FSlateColor(FLinearColor::White);
	float MaxListHeight = 450.0f;
	bool bIsFocusable = true;

	FOnSelectionChangedEvent OnSelectionChanged;
	FOnOpeningEvent OnOpening;

	void AddOption(const FString& Option);
	bool RemoveOption(const FString& Option);
	// Looks options up by their text, so two equal texts cannot be told apart this way. Use
	// SetSelectedIndex to reach a particular one.
	int32 FindOptionIndex(const FString& Option) const;
	FString GetOptionAtIndex(int32 Index) const;
	void ClearOptions();
	void ClearSelection();
	// Does nothing, so there is no need to call it after changing the options.
	void RefreshOptions() {}
	// Selecting from code fires the event with Direct, as the engine's does.
	void SetSelectedOption(FString Option);
	void SetSelectedIndex(const int32 Index);
	FString GetSelectedOption() const;
	int32 GetSelectedIndex() const;
	// Counts the live list in Options, not DefaultOptions.
	int32 GetOptionCount() const { return Options.Num(); }
	bool IsOpen() const { return bOpen; }
	const TArray<FString>& GetOptions() const { return Options; }
	// Picks an option as the user would (closing the list).
	void SelectFromList(int32 Index);

	void Open();
	void Close();

	FVector2D ComputeDesiredSize() const override;
	void PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const override;
	bool SupportsKeyboardFocus() const override { return bIsFocusable; }
	// Entering and leaving store nothing here; they only ask for a redraw so that the look can
	// follow the mouse.
	void SlateOnMouseEnter(const FGeometry& Geometry, const FPointerEvent& Event) override { Invalidate(); }
	void SlateOnMouseLeave(const FPointerEvent& Event) override { Invalidate(); }
	FReply SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnKeyDown(const FGeometry& Geometry, const FKeyEvent& Event) override;
	void PostInitProperties() override;
	// The popup points back to this combo box with a plain pointer, so it is closed before the
	// combo box leaves the tree.
	void OnTreeDestructed() override { Close(); }
	// The popup can also go away without Close being called. This is the place to bring bOpen and
	// OpenList back in step with it.
	void OnPopupDismissed(UWidget* Popup) override;
	// Rows of the open list (layout units).
	float GetRowHeight() const;

	// Typed as UWidget because UComboBoxList is defined only further down.
	TObjectPtr<UWidget> OpenList;

protected:
	// Lets the popup list reach the protected selection code and options.
	friend class UComboBoxList;
	// How is the reason passed on with the selection event, so give the real one: handlers use it
	// to tell user from code.
	void Select(int32 Index, ESelectInfo::Type How);
	TArray<FString> Options;
	// INDEX_NONE means nothing is selected, so check for it before indexing Options.
	int32 SelectedIndex = INDEX_NONE;
	bool bOpen = false;
};

// The open list of a combo box, shown as a popup.
class UComboBoxList : public UWidget
{
	DECLARE_KALV_CLASS(UComboBoxList, UWidget)
public:
	UComboBoxList();
	// Not owned, and null until the list is given its combo box, so it must be set before the list
	// is measured or painted.
	UComboBoxString* Combo = nullptr;
	float Width = 100.0f;
	int32 HoveredRow = INDEX_NONE;

	// Local is a position within the list itself. The answer must use the same row height as
	// painting, or the highlight and the click would land on different rows.
	int32 RowAt(const FVector2D& Local) const;
	FVector2D ComputeDesiredSize() const override;
	void PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const override;
	FReply SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event) override;
};
