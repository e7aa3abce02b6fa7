/*
 * Registers the properties and layout settings of the text widgets and makes them measure, paint
 * and take input. Plain text and edit fields are split into lines by FKalvTextLines::Make, while
 * rich text goes from markup to parts, then to runs and then to placed pieces, and is parsed again
 * once a setter has marked it dirty. Measuring and painting use the same line breaking, so they
 * agree when they see the same wrap width. Edits by the user go through UserChangedText,
 * UserSetValue or Select, which raise the change events. A handler may destroy its widget, so code
 * after a broadcast checks a weak pointer where it goes on using the widget.
 */
#include "UMG/TextWidgets.h"

#include "Engine/Platform/PlatformServices.h"
#include "Render2D/Font.h"
#include "Render2D/Painter.h"
#include "UMG/SlateApplication.h"
#include "UMG/WidgetLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

DEFINE_LOG_CATEGORY_STATIC(LogUMGText, Log, All);

IMPLEMENT_KALV_CLASS(UTextLayoutWidget)
{
	KPROP(Justification);
	KPROP(AutoWrapText);
	KPROP(WrapTextAt);
	KPROP(Margin);
}
KALV_LAYOUT_SETTINGS(UTextLayoutWidget) { Settings.Alias(TEXT("autoWrap"), TEXT("AutoWrapText")); }
IMPLEMENT_KALV_CLASS(UTextBlock)
{
	KPROP_SET(Text, SetText);
	KPROP(ColorAndOpacity);
	KPROP(Font);
	KPROP(ShadowOffset);
	KPROP(ShadowColorAndOpacity);
	KPROP(MinDesiredWidth);
}
KALV_LAYOUT_SETTINGS(UTextBlock)
{
	Settings.Alias(TEXT("color"), TEXT("ColorAndOpacity"));
	Settings.Alias(TEXT("shadowColor"), TEXT("ShadowColorAndOpacity"));
}
IMPLEMENT_KALV_CLASS(URichTextBlockDecorator) {}
IMPLEMENT_KALV_CLASS(URichTextBlockImageDecorator) { KPROP(ImageSet); }
IMPLEMENT_KALV_CLASS(URichTextBlock)
{
	// Registered with its setter because SetText also marks the runs dirty; a bare write to Text
	// would leave the old runs on show.
	KPROP_SET(Text, SetText);
	KPROP(TextStyleSet);
	KPROP(DecoratorClasses);
	KPROP(MinDesiredWidth);
}
namespace
{
	// A decorator's "imageSet" (a data table of images) and its other reflected settings.
	bool ReadDecoratorSettings(URichTextBlockDecorator* D, const nlohmann::json& J, FString& Err)
	{
		// Stops at the first bad key. Settings applied before that key stay on the decorator, but
		// the caller then drops the whole list.
		for (auto It = J.begin(); It != J.end(); ++It)
		{
			const FString K(It.key());
			// The caller has already used this key to choose the class.
			if (K == TEXT("class"))
			{
				continue;
			}
			if (K.Equals(TEXT("imageSet"), ESearchCase::IgnoreCase))
			{
				URichTextBlockImageDecorator* Image = Cast<URichTextBlockImageDecorator>(D);
				UObject* O = nullptr;
				// The tests run from left to right, so the row type is read only once the object
				// is known to be a data table. Whichever test fails, the one message below
				// replaces the reader's own.
				if (!Image || !KalvLayoutValues::ReadObjectPath(*It, O, Err) || !Cast<UDataTable>(O) ||
				    Cast<UDataTable>(O)->GetRowStruct() != FRichImageRow::StaticStruct())
				{
					Err = TEXT("imageSet: an image decorator and a data table of images are expected");
					return false;
				}
				Image->ImageSet = Cast<UDataTable>(O);
				continue;
			}
			const FProperty* P = D->GetClass()->FindPropertyByName(FName(K));
			if (!P)
			{
				Err = FString::Printf(TEXT("%s has no property %s"), *D->GetClass()->GetName(), *K);
				return false;
			}
			FString Inner;
			// The inner message says only what is wrong with the value, so the property's name is
			// put before it.
			if (!KalvProperties::SetObjectValue(D, *P, *It, Inner))
			{
				Err = FString::Printf(TEXT("property %s %s"), *K, *Inner);
				return false;
			}
		}
		return true;
	}
}
KALV_LAYOUT_SETTINGS(URichTextBlock)
{
	Settings.Hook(TEXT("styleSet"),
	    [](URichTextBlock* W, const nlohmann::json& J, FString& E)
	    {
		    UObject* O = nullptr;
		    if (!KalvLayoutValues::ReadObjectPath(J, O, E))
		    {
			    return false;
		    }
		    UDataTable* T = Cast<UDataTable>(O);
		    // SetTextStyleSet makes the same test but only logs a warning; testing here lets the
		    // layout report the error.
		    if (!T || T->GetRowStruct() != FRichTextStyleRow::StaticStruct())
		    {
			    E = TEXT("a data table of text styles is expected");
			    return false;
		    }
		    W->SetTextStyleSet(T);
		    return true;
	    });
	// Class names, or {"class", "imageSet", properties}: made here, owned by the block.
	Settings.Hook(TEXT("decorators"),
	    [](URichTextBlock* W, const nlohmann::json& J, FString& E)
	    {
		    if (!J.is_array())
		    {
			    E = TEXT("a list of decorators (class names, or {\"class\", \"imageSet\", properties}) is expected");
			    return false;
		    }
		    // Decorators are collected first and handed over after the last one has been read, so
		    // a bad entry leaves the block's present decorators as they were.
		    TArray<URichTextBlockDecorator*> List;
		    for (const nlohmann::json& V : J)
		    {
			    UClass* C = nullptr;
			    // An object without a "class" key is passed on whole, which leaves it to the class
			    // reader to accept or refuse it.
			    const nlohmann::json& ClassJson = V.is_object() && V.contains("class") ? V["class"] : V;
			    if (!KalvLayoutValues::ReadClassPath(ClassJson, URichTextBlockDecorator::StaticClass(), C, E))
			    {
				    return false;
			    }
			    URichTextBlockDecorator* D = NewObject<URichTextBlockDecorator>(W, C);
			    if (V.is_object() && !ReadDecoratorSettings(D, V, E))
			    {
				    return false;
			    }
			    List.Add(D);
		    }
		    W->SetDecoratorObjects(List);
		    return true;
	    });
	Settings.Hook(TEXT("defaultStyle"),
	    [](URichTextBlock* W, const nlohmann::json& J, FString& E)
	    {
		    // Starts from the style in force, so a value the reader does not touch keeps its
		    // present setting.
		    FTextBlockStyle S = W->GetDefaultTextStyle();
		    // The comma expression turns the setter, which has no result to test, into true. The
		    // setter runs only when reading succeeded.
		    return KalvLayoutValues::ReadTextStyle(J, S, E) && (W->SetDefaultTextStyle(S), true);
	    });
}
IMPLEMENT_KALV_STRUCT(FRichImageRow) { KPROP(Brush); }
IMPLEMENT_KALV_STRUCT(FRichTextStyleRow) { KPROP(TextStyle); }
IMPLEMENT_KALV_CLASS(UEditableTextBase)
{
	KPROP_SET(Text, SetText);
	KPROP_SET(HintText, SetHintText);
	KPROP(IsPassword);
	KPROP(IsReadOnly);
	KPROP(AutoWrapText);
	KPROP(ClearKeyboardFocusOnCommit);
	KPROP(SelectAllTextWhenFocused);
	KPROP(RevertTextOnEscape);
	KPROP(MinimumDesiredWidth);
	KPROP(Justification);
	KPROP(Font);
	KPROP(ColorAndOpacity);
	KPROP(BackgroundColor);
	KPROP(Padding);
	KEVENT(OnTextChanged);
	KEVENT(OnTextCommitted);
}
KALV_LAYOUT_SETTINGS(UEditableTextBase)
{
	Settings.Alias(TEXT("hint"), TEXT("HintText"));
	Settings.Alias(TEXT("color"), TEXT("ColorAndOpacity"));
	Settings.Alias(TEXT("autoWrap"), TEXT("AutoWrapText"));
	Settings.Alias(TEXT("minDesiredWidth"), TEXT("MinimumDesiredWidth"));
	Settings.Alias(TEXT("clearFocusOnCommit"), TEXT("ClearKeyboardFocusOnCommit"));
	Settings.Alias(TEXT("selectAllOnFocus"), TEXT("SelectAllTextWhenFocused"));
	Settings.Alias(TEXT("revertOnEscape"), TEXT("RevertTextOnEscape"));
}
IMPLEMENT_KALV_CLASS(UEditableText) {}
IMPLEMENT_KALV_CLASS(UEditableTextBox) {}
IMPLEMENT_KALV_CLASS(UMultiLineEditableText) {}
IMPLEMENT_KALV_CLASS(UMultiLineEditableTextBox) {}
IMPLEMENT_KALV_CLASS(USpinBox)
{
	KPROP(Value);
	KPROP_SET(MinValue, SetMinValue);
	KPROP_SET(MaxValue, SetMaxValue);
	KPROP_SET(MinSliderValue, SetMinSliderValue);
	KPROP_SET(MaxSliderValue, SetMaxSliderValue);
	KPROP(Delta);
	KPROP(MinFractionalDigits);
	KPROP(MaxFractionalDigits);
	KPROP(bAlwaysUsesDeltaSnap);
	KPROP(MinDesiredWidth);
	KPROP(Font);
	KPROP(ForegroundColor);
	KEVENT(OnValueChanged);
	KEVENT(OnValueCommitted);
	KEVENT(OnBeginSliderMovement);
	KEVENT(OnEndSliderMovement);
}
KALV_LAYOUT_SETTINGS(USpinBox)
{
	Settings.Alias(TEXT("min"), TEXT("MinValue"));
	Settings.Alias(TEXT("max"), TEXT("MaxValue"));
	Settings.Alias(TEXT("minSlider"), TEXT("MinSliderValue"));
	Settings.Alias(TEXT("maxSlider"), TEXT("MaxSliderValue"));
	Settings.Alias(TEXT("color"), TEXT("ForegroundColor"));
}
IMPLEMENT_KALV_CLASS(UComboBoxString)
{
	KPROP(DefaultOptions);
	KPROP(SelectedOption);
	KPROP(OpenList);
	KPROP(Font);
	KPROP(ForegroundColor);
	KEVENT(OnSelectionChanged);
	KEVENT(OnOpening);
}
KALV_LAYOUT_SETTINGS(UComboBoxString)
{
	Settings.Alias(TEXT("color"), TEXT("ForegroundColor"));
	Settings.Hook(TEXT("options"),
	    [](UComboBoxString* W, const nlohmann::json& J, FString& E)
	    {
		    // The whole list is checked before anything is cleared, so a bad list leaves the old
		    // options in place.
		    if (!J.is_array() || !std::all_of(J.begin(), J.end(), [](const nlohmann::json& V) { return V.is_string(); }))
		    {
			    E = TEXT("a list of texts is expected");
			    return false;
		    }
		    // This also closes an open list and drops the selection, so a selection has to be set
		    // after the options.
		    W->ClearOptions();
		    for (const nlohmann::json& V : J)
		    {
			    W->AddOption(FString(V.get<std::string>()));
		    }
		    return true;
	    });
	// One of the options already set.
	Settings.Hook(TEXT("selected"),
	    [](UComboBoxString* W, const nlohmann::json& J, FString& E)
	    {
		    if (!J.is_string())
		    {
			    E = TEXT("a text is expected");
			    return false;
		    }
		    const FString S(J.get<std::string>());
		    // The comparison is case-sensitive. The options must be in place before this hook
		    // runs, otherwise the name is refused.
		    if (W->FindOptionIndex(S) == INDEX_NONE)
		    {
			    E = FString::Printf(TEXT("\"%s\" is not one of the options"), *S);
			    return false;
		    }
		    W->SetSelectedOption(S);
		    return true;
	    });
}
IMPLEMENT_KALV_CLASS(UComboBoxList) {}

// ---- Lines ----

FKalvTextLines FKalvTextLines::Make(const FSlateFontInfo& Font, const FString& Text, float WrapWidth)
{
	FKalvTextLines Out;
	const FPainterFont PF = FPainterFont::Make(Font);
	// Without a usable font the line height and the character widths are estimated from the font
	// size, so the text still takes up room.
	Out.LineHeight = PF.IsValid() ? PF.GetLineHeight() : Font.Size * KalvFont::PixelsPerPoint * 1.17f;
	TArray<FString> Paragraphs;
	Text.ParseIntoArray(Paragraphs, TEXT("\n"), false);
	// Empty text still makes one empty line, so a text block without text keeps the height of a
	// line.
	if (Paragraphs.IsEmpty())
	{
		Paragraphs.Add(FString());
	}
	auto Width = [&](const FString& S) -> double
	{
		if (PF.IsValid())
		{
			return PF.MeasureWidth(*S, S.Len());
		}
		return S.Len() * Font.Size * KalvFont::PixelsPerPoint * 0.55;
	};
	for (const FString& Para : Paragraphs)
	{
		// A wrap width of zero or less means no wrapping. Line breaks in the text are kept in
		// either case.
		if (WrapWidth <= 0.0f || Width(Para) <= WrapWidth)
		{
			Out.Lines.Add(Para);
			continue;
		}
		// Breaks at spaces; a word longer than the line is broken where it overflows.
		FString Line;
		TArray<FString> Words;
		// Empty pieces are kept, so two blanks in a row survive: "a  b" splits into "a", "" and
		// "b", and joining them restores both blanks.
		Para.ParseIntoArray(Words, TEXT(" "), false);
		for (const FString& Word : Words)
		{
			// The blank at which a line breaks belongs to neither line. With a width of 50 and
			// characters 10 wide, "aaa bbb" needs 70, so "aaa" is stored and "bbb" starts the next
			// line.
			const FString Candidate = Line.IsEmpty() ? Word : Line + TEXT(" ") + Word;
			if (Width(Candidate) <= WrapWidth || Line.IsEmpty())
			{
				Line = Candidate;
				// Cuts off the longest start that fits, but at least one character, so the loop
				// ends even when the width is smaller than a single character. At 10 per character
				// and a width of 30, "abcdefgh" gives "abc" and "def", and "gh" stays as the
				// current line for the next words to join.
				while (Width(Line) > WrapWidth && Line.Len() > 1)
				{
					int32 Cut = Line.Len() - 1;
					while (Cut > 1 && Width(Line.Left(Cut)) > WrapWidth)
					{
						--Cut;
					}
					Out.Lines.Add(Line.Left(Cut));
					Line = Line.Mid(Cut);
				}
			}
			else
			{
				Out.Lines.Add(Line);
				Line = Word;
			}
		}
		// The last line of a paragraph is still pending when the words run out.
		Out.Lines.Add(Line);
	}
	for (const FString& L : Out.Lines)
	{
		Out.Size.X = FMath::Max(Out.Size.X, Width(L));
	}
	Out.Size.Y = Out.LineHeight * Out.Lines.Num();
	return Out;
}

// Gives the width to wrap at, with 0 for no wrapping. A positive WrapTextAt wins and is used as it
// stands, without taking off the margin. Auto-wrap uses the cached geometry: a width of 200 with
// margins of 10 left and right gives 180. If the margins use up the whole width, the text is not
// wrapped.
float UTextLayoutWidget::EffectiveWrapWidth() const
{
	if (WrapTextAt > 0.0f)
	{
		return WrapTextAt;
	}
	if (AutoWrapText)
	{
		const float W = float(CachedGeometry.GetLocalSize().X - Margin.Left - Margin.Right);
		return W > 0.0f ? W : 0.0f;
	}
	return 0.0f;
}

namespace
{
	// Gives the left offset of a line inside an area: a line of 40 in an area of 100 starts at 30
	// when centred and at 60 when set right. A line wider than the area gets a negative offset, so
	// it sticks out on the left.
	double JustifyX(ETextJustify::Type J, double Area, double Line)
	{
		if (J == ETextJustify::Center)
		{
			return (Area - Line) * 0.5;
		}
		if (J == ETextJustify::Right)
		{
			return Area - Line;
		}
		return 0.0;
	}
}

// ---- Text block ----

UTextBlock::UTextBlock() : Font(KalvFlatStyle::DefaultFont()) { Visibility = ESlateVisibility::SelfHitTestInvisible; }

// Measuring and painting both come through here, so lines are broken again only when the wrap
// width, the text or the font differs from the last call. The returned reference is to the cache,
// and its content changes when a later call breaks the lines again.
const FKalvTextLines& UTextBlock::GetLines() const
{
	const float Wrap = EffectiveWrapWidth();
	// The text is compared with case, as "a" and "A" have different widths.
	if (Wrap != CachedWrapWidth || !CachedText.Equals(Text.ToString(), ESearchCase::CaseSensitive) || !(CachedFont == Font))
	{
		CachedLines = FKalvTextLines::Make(Font, Text.ToString(), Wrap);
		CachedText = Text.ToString();
		CachedFont = Font;
		CachedWrapWidth = Wrap;
	}
	return CachedLines;
}

FVector2D UTextBlock::ComputeDesiredSize() const
{
	const FKalvTextLines& L = GetLines();
	// Auto-wrapping text asks for no width of its own beyond one line's, so it can be narrowed.
	return FVector2D(FMath::Max(double(MinDesiredWidth), L.Size.X), L.Size.Y) + Margin.GetDesiredSize();
}

void UTextBlock::PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const
{
	const FKalvTextLines& L = GetLines();
	const FLinearColor Color = ColorAndOpacity.GetColor(Context.Foreground);
	const FPainterFont PF = FPainterFont::Make(Font);
	const double Area = Geometry.GetLocalSize().X - Margin.Left - Margin.Right;
	double Y = Margin.Top;
	for (const FString& Line : L.Lines)
	{
		// Measured again line by line, because the cached lines keep only the width of the widest
		// one, and justification needs the width of each.
		const double W = PF.IsValid() ? PF.MeasureWidth(*Line, Line.Len()) : 0.0;
		Context.DrawText(
		    Geometry, Font, Line, FVector2D(Margin.Left + JustifyX(Justification, Area, W), Y), Color, ShadowOffset, ShadowColorAndOpacity);
		Y += L.LineHeight;
	}
}

// ---- Rich text markup ----

FString FKalvRichTextMarkup::Unescape(const FString& Text)
{
	FString S = Text;
	S.ReplaceInline(TEXT("&lt;"), TEXT("<"), ESearchCase::CaseSensitive);
	S.ReplaceInline(TEXT("&gt;"), TEXT(">"), ESearchCase::CaseSensitive);
	S.ReplaceInline(TEXT("&quot;"), TEXT("\""), ESearchCase::CaseSensitive);
	// The ampersand has to come last. "&amp;lt;" then becomes "&lt;", the literal text meant;
	// replacing it first would turn it into "<" in the end.
	S.ReplaceInline(TEXT("&amp;"), TEXT("&"), ESearchCase::CaseSensitive);
	return S;
}

// Splits markup into plain parts and tag parts in source order. Ranges in a part index the source
// with its escapes, while Content is unescaped. Unescaping happens after the split, so "&lt;"
// never opens a tag. Tags do not nest: the first "</>" closes the open one, and a tag inside the
// content stays as text. Anything that does not form a whole tag is plain text.
TArray<FKalvRichTextMarkup::FPart> FKalvRichTextMarkup::Parse(const FString& Source)
{
	TArray<FPart> Parts;
	const int32 N = Source.Len();
	int32 I = 0;
	// A line break seen but not yet given to a part. It is shared between plain text and tags, so
	// in "a\n<B>c</>" the break is carried by the tag's part.
	bool bNewLine = false;
	auto AddPlain = [&](int32 From, int32 To)
	{
		// Plain text, split at line breaks.
		int32 Start = From;
		// Runs one past the last character, so that the stretch without a final line break is
		// handled by the same code.
		for (int32 K = From; K <= To; ++K)
		{
			if (K == To || Source[K] == u'\n')
			{
				// True for a stretch with characters in it, or for an empty line closed by a line
				// break. "a\n\nb" gives "a", an empty part and "b", the last two each starting a
				// new line, so the blank line is kept.
				if (K > Start || (K < To && Source[K] == u'\n' && K == Start))
				{
					FPart P;
					P.Parse.OriginalRange = FTextRange(Start, K);
					P.Parse.ContentRange = P.Parse.OriginalRange;
					P.Content = Unescape(Source.Mid(Start, K - Start));
					P.bNewLine = bNewLine;
					bNewLine = false;
					// An empty part is worth keeping only when it carries a line break.
					if (!P.Content.IsEmpty() || P.bNewLine)
					{
						Parts.Add(P);
					}
				}
				if (K < To)
				{
					bNewLine = true;
				}
				Start = K + 1;
			}
		}
	};
	int32 PlainStart = 0;
	while (I < N)
	{
		// A tag needs a letter right after "<", so "a < b", "<3" and a stray "</>" pass as plain
		// text.
		if (Source[I] != u'<' || I + 1 >= N || Source[I + 1] == u'/' || !(FChar::IsAlpha(Source[I + 1])))
		{
			++I;
			continue;
		}
		// A tag: <Name attr="v" ...> content </> or <Name .../>
		int32 J = I + 1;
		while (J < N &&
		       (FChar::IsAlpha(Source[J]) || FChar::IsDigit(Source[J]) || Source[J] == u'_' || Source[J] == u'.' || Source[J] == u'-'))
		{
			++J;
		}
		const FString Name = Source.Mid(I + 1, J - I - 1);
		TMap<FString, FTextRange> Meta;
		bool bOk = false, bSelf = false;
		int32 K = J;
		// Each pass reads one name="value" pair. The loop ends well at ">" or "/>"; anything else
		// that does not fit leaves bOk false, and the "<" is then treated as text.
		while (K < N)
		{
			while (K < N && FChar::IsWhitespace(Source[K]))
			{
				++K;
			}
			if (K < N && Source[K] == u'>')
			{
				bOk = true;
				++K;
				break;
			}
			if (K + 1 < N && Source[K] == u'/' && Source[K + 1] == u'>')
			{
				bOk = true;
				bSelf = true;
				K += 2;
				break;
			}
			const int32 AttrStart = K;
			while (K < N && Source[K] != u'=' && !FChar::IsWhitespace(Source[K]) && Source[K] != u'>' && Source[K] != u'/')
			{
				++K;
			}
			const FString Attr = Source.Mid(AttrStart, K - AttrStart);
			// No blanks are allowed around the equals sign, and the value must be in double
			// quotes.
			if (Attr.IsEmpty() || K >= N || Source[K] != u'=' || K + 1 >= N || Source[K + 1] != u'"')
			{
				break;
			}
			// K is on the equals sign and the quote follows it, so the value starts two further
			// on. If "id" starts at 5, the equals sign is at 7 and the value begins at 9.
			const int32 ValueStart = K + 2;
			int32 ValueEnd = ValueStart;
			while (ValueEnd < N && Source[ValueEnd] != u'"')
			{
				++ValueEnd;
			}
			if (ValueEnd >= N)
			{
				break;
			}
			// Stored as a range, not as text, so whoever reads it needs the same source string.
			Meta.Add(Attr, FTextRange(ValueStart, ValueEnd));
			K = ValueEnd + 1;
		}
		if (!bOk)
		{
			// Moves one character only, so that a real tag beginning inside the rejected text is
			// still found.
			++I;
			continue;
		}
		int32 ContentStart = K, ContentEnd = K, End = K;
		if (!bSelf)
		{
			// An opening tag that is never closed is not a tag, and its text shows as written.
			const int32 Close = Source.Find(TEXT("</>"), ESearchCase::CaseSensitive, ESearchDir::FromStart, K);
			if (Close == INDEX_NONE)
			{
				++I;
				continue;
			}
			ContentEnd = Close;
			End = Close + 3;
		}
		// The plain text before the tag must be added first: it keeps the parts in order and may
		// set bNewLine for the tag.
		AddPlain(PlainStart, I);
		FPart P;
		P.Parse = FTextRunParseResults(Name, FTextRange(I, End));
		// In "Hi <Big>you</>!" the original range is 3 to 14 and the content range is 8 to 11.
		// Plain text goes on from 14.
		P.Parse.ContentRange = FTextRange(ContentStart, ContentEnd);
		P.Parse.MetaData = Meta;
		P.Content = Unescape(Source.Mid(ContentStart, ContentEnd - ContentStart));
		P.bSelfClosing = bSelf;
		P.bNewLine = bNewLine;
		bNewLine = false;
		Parts.Add(P);
		I = End;
		PlainStart = End;
	}
	AddPlain(PlainStart, N);
	return Parts;
}

// ---- Image decorator ----

namespace
{
	// Puts a brush from the decorator's table into the line of text. The decorator is held weakly,
	// so this object does not keep it alive, and each use checks it first.
	class FKalvRichInlineImage : public FRichTextDecorator
	{
	public:
		FKalvRichInlineImage(URichTextBlock* InOwner, URichTextBlockImageDecorator* InDecorator)
		    : FRichTextDecorator(InOwner), Decorator(InDecorator)
		{
		}
		// Text must be the markup the run was parsed from, because the id is looked up as a range
		// in it. A missing row gives false without a warning, and RebuildRuns then looks for
		// another use of the tag.
		bool Supports(const FTextRunParseResults& Run, const FString& Text) const override
		{
			if (Run.Name.Equals(TEXT("img"), ESearchCase::IgnoreCase) && Run.MetaData.Contains(TEXT("id")) && Decorator.IsValid())
			{
				const FTextRange& R = *Run.MetaData.Find(TEXT("id"));
				return Decorator->FindImageBrush(FName(Text.Mid(R.BeginIndex, R.Len())), false) != nullptr;
			}
			return false;
		}
		TSharedPtr<SWidget> CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& Style) const override
		{
			const FString* Id = RunInfo.MetaData.Find(TEXT("id"));
			const FSlateBrush* Brush = (Id && Decorator.IsValid()) ? Decorator->FindImageBrush(FName(*Id), true) : nullptr;
			if (!Brush)
			{
				return nullptr;
			}
			// As tall as the text's line unless the brush says otherwise.
			const FPainterFont PF = FPainterFont::Make(Style.Font);
			const float H = PF.IsValid() ? PF.GetLineHeight() : float(Brush->ImageSize.Y);
			const float W = Brush->ImageSize.Y > 0 ? float(Brush->ImageSize.X * H / Brush->ImageSize.Y) : H;
			return SNew(SBox).WidthOverride(W).HeightOverride(H)[SNew(SImage).Image(Brush)];
		}

	private:
		TWeakObjectPtr<URichTextBlockImageDecorator> Decorator;
	};
}

TSharedPtr<ITextDecorator> URichTextBlockImageDecorator::CreateDecorator(URichTextBlock* InOwner)
{
	return MakeShared<FKalvRichInlineImage>(InOwner, this);
}

// The result points into the data table's row, so it must not be kept for longer than the table
// keeps that row. The inline image copies the brush at once.
const FSlateBrush* URichTextBlockImageDecorator::FindImageBrush(FName TagOrId, bool bWarnIfMissing)
{
	if (!ImageSet)
	{
		return nullptr;
	}
	if (const FRichImageRow* Row = ImageSet->FindRow<FRichImageRow>(TagOrId, TEXT("Rich text image"), bWarnIfMissing))
	{
		return &Row->Brush;
	}
	return nullptr;
}

// ---- Rich text block ----

URichTextBlock::URichTextBlock() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

// Lets go of the decorators and of the inline widgets that runs and pieces hold before the base
// class goes on with the destruction.
void URichTextBlock::BeginDestroy()
{
	Decorators.Empty();
	Runs.Empty();
	Pieces.Empty();
	Super::BeginDestroy();
}

// Only marks the runs dirty. Parsing waits for the next layout, so several changes in a row cost
// one rebuild.
void URichTextBlock::SetText(const FText& InText)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	Text = InText;
	bRunsDirty = true;
}

void URichTextBlock::SetTextStyleSet(UDataTable* NewTextStyleSet)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	// Null is allowed and removes the table. A table with another row type is refused, and the
	// present one stays.
	if (NewTextStyleSet && NewTextStyleSet->GetRowStruct() != FRichTextStyleRow::StaticStruct())
	{
		UE_LOG(LogUMGText, Warning, TEXT("%s is not a table of text styles"), *NewTextStyleSet->GetName());
		return;
	}
	TextStyleSet = NewTextStyleSet;
	bRunsDirty = true;
}

// An explicit style wins over the table, and with neither the unset override serves as the
// default. The reference may point into the table or into this block, so callers copy the style
// before they change it.
const FTextBlockStyle& URichTextBlock::GetDefaultTextStyle() const
{
	if (bOverrideDefaultStyle)
	{
		return DefaultTextStyleOverride;
	}
	if (TextStyleSet)
	{
		TArray<FName> Names = TextStyleSet->GetRowNames();
		// The row named "Default", else the first row, as the engine takes it.
		if (const FRichTextStyleRow* Row = TextStyleSet->FindRow<FRichTextStyleRow>(FName(TEXT("Default")), FString(), false))
		{
			return Row->TextStyle;
		}
		if (!Names.IsEmpty())
		{
			if (const FRichTextStyleRow* Row = TextStyleSet->FindRow<FRichTextStyleRow>(Names[0], FString(), false))
			{
				return Row->TextStyle;
			}
		}
	}
	return DefaultTextStyleOverride;
}

void URichTextBlock::SetDefaultTextStyle(const FTextBlockStyle& InDefaultTextStyle)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	bOverrideDefaultStyle = true;
	DefaultTextStyleOverride = InDefaultTextStyle;
	bRunsDirty = true;
}

// Copies the style in force, changes its colour and sets it as the override. From then on the
// table's default row is no longer used, even after a new style set is given.
void URichTextBlock::SetDefaultColorAndOpacity(FSlateColor InColorAndOpacity)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	FTextBlockStyle S = GetDefaultTextStyle();
	S.ColorAndOpacity = InColorAndOpacity;
	SetDefaultTextStyle(S);
}

void URichTextBlock::SetDefaultFont(FSlateFontInfo InFontInfo)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	FTextBlockStyle S = GetDefaultTextStyle();
	S.Font = InFontInfo;
	SetDefaultTextStyle(S);
}

// Drops the decorator objects as well, so MakeDecorators creates new ones from the new classes.
void URichTextBlock::SetDecorators(const TArray<TSubclassOf<URichTextBlockDecorator>>& InDecoratorClasses)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	DecoratorClasses = InDecoratorClasses;
	DecoratorInstances.Empty();
	Decorators.Empty();
	bDecoratorsMade = false;
	bRunsDirty = true;
}

// Creates the decorators first if needed, so it works before the first layout. Returns the first
// one of the class or of a class derived from it, or null.
URichTextBlockDecorator* URichTextBlock::GetDecoratorByClass(TSubclassOf<URichTextBlockDecorator> DecoratorClass) const
{
	MakeDecorators();
	for (const TObjectPtr<URichTextBlockDecorator>& D : DecoratorInstances)
	{
		if (D && D->IsA(DecoratorClass.Get()))
		{
			return D.Get();
		}
	}
	return nullptr;
}

// Takes ready-made objects instead of classes. Both arrays are filled in step, since
// MakeDecorators pairs them by index and creates an object only where one is missing. A null entry
// also has a null class and is passed over.
void URichTextBlock::SetDecoratorObjects(const TArray<URichTextBlockDecorator*>& Objects)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	DecoratorClasses.Empty();
	DecoratorInstances.Empty();
	for (URichTextBlockDecorator* D : Objects)
	{
		DecoratorClasses.Add(D ? D->GetClass() : nullptr);
		DecoratorInstances.Add(D);
	}
	Decorators.Empty();
	bDecoratorsMade = false;
	bRunsDirty = true;
}

void URichTextBlock::MakeDecorators() const
{
	if (bDecoratorsMade)
	{
		return;
	}
	// Set before the work, so a CreateDecorator that asks its owner for a decorator does not start
	// a second pass.
	bDecoratorsMade = true;
	// Brings the objects to the length of the class list. Objects already given through
	// SetDecoratorObjects stay in their places.
	DecoratorInstances.SetNum(DecoratorClasses.Num());
	Decorators.Empty();
	for (int32 I = 0; I < DecoratorClasses.Num(); ++I)
	{
		if (!DecoratorInstances[I] && DecoratorClasses[I])
		{
			DecoratorInstances[I] = NewObject<URichTextBlockDecorator>(const_cast<URichTextBlock*>(this), DecoratorClasses[I].Get());
		}
		if (URichTextBlockDecorator* D = DecoratorInstances[I].Get())
		{
			// A decorator may return nothing; it then simply takes no part in the text.
			if (TSharedPtr<ITextDecorator> TD = D->CreateDecorator(const_cast<URichTextBlock*>(this)))
			{
				Decorators.Add(TD);
			}
		}
	}
}

// Turns the markup into styled runs. For a named tag the first decorator that supports it wins,
// then a style row of that name, and last the fallback below. Positions are left to LayoutRuns.
void URichTextBlock::RebuildRuns() const
{
	if (!bRunsDirty)
	{
		return;
	}
	bRunsDirty = false;
	MakeDecorators();
	Runs.Empty();
	// The decorators read attribute ranges out of this very string, so it must be the one that was
	// parsed.
	const FString Source = Text.ToString();
	const FTextBlockStyle& Default = GetDefaultTextStyle();
	for (const FKalvRichTextMarkup::FPart& Part : FKalvRichTextMarkup::Parse(Source))
	{
		FRun Run;
		Run.bLineBreakBefore = Part.bNewLine;
		Run.Style = Default;
		Run.Text = Part.Content;
		Run.StyleName = FName(TEXT("Default"));
		if (!Part.Parse.Name.IsEmpty())
		{
			bool bDecorated = false;
			for (const TSharedPtr<ITextDecorator>& D : Decorators)
			{
				if (D && D->Supports(Part.Parse, Source))
				{
					// The list stores the ITextDecorator interface, so each CreateDecorator must
					// return an object derived from FRichTextDecorator for this cast to hold.
					FRichTextDecorator* RD = static_cast<FRichTextDecorator*>(D.Get());
					FTextRunInfo Info(Part.Parse.Name, FText::FromString(Part.Content));
					for (const auto& Pair : Part.Parse.MetaData)
					{
						// Turns the attribute ranges into text, because the run info is used
						// without the source. The values are not unescaped.
						Info.MetaData.Add(Pair.Key, Source.Mid(Pair.Value.BeginIndex, Pair.Value.Len()));
					}
					Run.Widget = RD->CreateDecoratorWidget(Info, Default);
					// Without a widget the decorator may change the style and the text instead,
					// starting from the default style and the tag's content.
					if (!Run.Widget)
					{
						RD->CreateDecoratorText(Info, Run.Style, Run.Text);
					}
					Run.StyleName = FName(Part.Parse.Name);
					bDecorated = true;
					break;
				}
			}
			if (!bDecorated)
			{
				// An unknown tag that has content shows that content in the default style, without
				// the tag itself.
				const FRichTextStyleRow* Row =
				    TextStyleSet ? TextStyleSet->FindRow<FRichTextStyleRow>(FName(Part.Parse.Name), FString(), false) : nullptr;
				if (Row)
				{
					Run.Style = Row->TextStyle;
					Run.StyleName = FName(Part.Parse.Name);
				}
				else if (Part.bSelfClosing)
				{
					// A tag nobody supports shows as its source text.
					Run.Text = Source.Mid(Part.Parse.OriginalRange.BeginIndex, Part.Parse.OriginalRange.Len());
				}
			}
		}
		Runs.Add(Run);
	}
	LaidOutWidth = -1.0f;
}

// Places the runs on lines and returns the size without the margin. A run can be split over
// several lines, so the result goes into Pieces, one entry for each stretch on a line, and
// painting reads those. Runs without anything in them, as for empty text, give a height of zero.
FVector2D URichTextBlock::LayoutRuns(float WrapWidth) const
{
	RebuildRuns();
	Pieces.Reset();
	TArray<int32> FirstPieces;
	// Blanks at the end of a line take no width of the block.
	double X = 0.0, Y = 0.0, LineH = 0.0, MaxW = 0.0, InkX = 0.0;
	int32 LineStart = 0;
	auto EndLine = [&]()
	{
		// Pieces of a line share its baseline at the bottom of the tallest.
		for (int32 K = LineStart; K < Pieces.Num(); ++K)
		{
			Pieces[K].Position.Y = Y + (LineH - Pieces[K].Size.Y);
		}
		MaxW = FMath::Max(MaxW, InkX);
		Y += LineH;
		X = 0.0;
		InkX = 0.0;
		LineH = 0.0;
		LineStart = Pieces.Num();
	};
	// Adds a piece at the present position. X moves on by the full width, while InkX ignores
	// blanks at the end, so the next piece keeps its distance but the block's width does not grow.
	auto Place = [&](const FRun& From, const FString& Text, const FVector2D& Size, double Ink)
	{
		FRun& P = Pieces.AddDefaulted_GetRef();
		P = From;
		P.Text = Text;
		P.Size = Size;
		P.Position.X = X;
		InkX = FMath::Max(InkX, X + Ink);
		X += Size.X;
		LineH = FMath::Max(LineH, Size.Y);
	};
	for (int32 I = 0; I < Runs.Num(); ++I)
	{
		FRun& R = Runs[I];
		// The first run has no line above it to close.
		if (R.bLineBreakBefore && I > 0)
		{
			EndLine();
		}
		// Taken before anything is placed. EndLine adds no pieces, so this stays the index of the
		// run's first piece even when the run moves to the next line.
		const int32 First = Pieces.Num();
		if (R.Widget)
		{
			const FVector2D Size = R.Widget->GetDesiredSize();
			// A widget moves down only if something already stands on the line. Moving one that is
			// too wide from an empty line would gain nothing.
			if (WrapWidth > 0.0f && X > 0.0 && X + Size.X > WrapWidth)
			{
				EndLine();
			}
			Place(R, R.Text, Size, Size.X);
		}
		else
		{
			const FPainterFont PF = FPainterFont::Make(R.Style.Font);
			const double H = PF.IsValid() ? PF.GetLineHeight() : 0.0;
			auto Width = [&PF](const FString& T) { return PF.IsValid() ? PF.MeasureWidth(*T, T.Len()) : 0.0; };
			auto PlaceText = [&](const FString& T)
			{
				const double W = Width(T);
				const FString Ink = T.TrimEnd();
				Place(R, T, FVector2D(W, H), Ink.Len() == T.Len() ? W : Width(Ink));
			};
			const double Whole = Width(R.Text);
			// X counts, because the run goes on where the previous one stopped. An empty run comes
			// through here too, so a blank line gets the height of its font.
			if (WrapWidth <= 0.0f || X + Whole <= WrapWidth)
			{
				Place(R, R.Text, FVector2D(Whole, H), R.Text.EndsWith(TEXT(" ")) ? Width(R.Text.TrimEnd()) : Whole);
			}
			else
			{
				// Word by word: each word with the blanks after it; a line that is full goes on below, and a
				// word wider than a whole line is cut where the line ends.
				FString Line;
				const int32 N = R.Text.Len();
				for (int32 K = 0; K < N;)
				{
					int32 E = K;
					while (E < N && R.Text[E] != u' ')
					{
						++E;
					}
					FString Word = R.Text.Mid(K, E - K);
					const int32 BlanksFrom = E;
					while (E < N && R.Text[E] == u' ')
					{
						++E;
					}
					// The blanks after the word are not counted. With a width of 50 and characters
					// 10 wide, "aa bb " fits, since "aa bb" needs exactly 50. The second test
					// keeps a word that is too wide from leaving an empty line behind.
					if (X + Width(Line + Word) > WrapWidth && (X > 0.0 || !Line.IsEmpty()))
					{
						if (!Line.IsEmpty())
						{
							PlaceText(Line);
							Line.Reset();
						}
						EndLine();
					}
					while (Line.IsEmpty() && X == 0.0 && Word.Len() > 1 && Width(Word) > WrapWidth)
					{
						// The longest start that fits, at least one character.
						int32 Lo = 1, Hi = Word.Len() - 1;
						// A binary search, as measuring is the costly step. Hi starts below the
						// full length because the whole word is known not to fit.
						while (Lo < Hi)
						{
							// Rounds up so that the search always moves. With Lo 2 and Hi 3 this
							// gives 3; rounding down would give 2 and could repeat without end.
							const int32 Mid = (Lo + Hi + 1) / 2;
							if (Width(Word.Left(Mid)) <= WrapWidth)
							{
								Lo = Mid;
							}
							else
							{
								Hi = Mid - 1;
							}
						}
						PlaceText(Word.Left(Lo));
						EndLine();
						// The rest is tested again by the loop, so a very long word fills as many
						// lines as it needs.
						Word = Word.Mid(Lo);
					}
					// The blanks stay with the word before them, so a new line begins with a word.
					Line += Word + R.Text.Mid(BlanksFrom, E - BlanksFrom);
					K = E;
				}
				if (!Line.IsEmpty())
				{
					PlaceText(Line);
				}
			}
		}
		FirstPieces.Add(Pieces.IsValidIndex(First) ? First : INDEX_NONE);
	}
	// The last line has no line break after it and must be closed here, or its height and width
	// would be missing.
	EndLine();
	// A run is where its first piece is.
	for (int32 I = 0; I < Runs.Num(); ++I)
	{
		if (Pieces.IsValidIndex(FirstPieces[I]))
		{
			Runs[I].Position = Pieces[FirstPieces[I]].Position;
			Runs[I].Size = Pieces[FirstPieces[I]].Size;
		}
	}
	return FVector2D(MaxW, Y);
}

// Lays the text out again first, so the positions are current. They leave out the margin and the
// justification, which PaintWidget adds.
const TArray<URichTextBlock::FRun>& URichTextBlock::GetRuns() const
{
	LayoutRuns(EffectiveWrapWidth());
	return Runs;
}

// Parses the text afresh, without decorators or styles. A tag such as an image, which has no
// content, adds nothing.
FString URichTextBlock::GetPlainText() const
{
	FString Out;
	for (const FKalvRichTextMarkup::FPart& P : FKalvRichTextMarkup::Parse(Text.ToString()))
	{
		if (P.bNewLine)
		{
			Out += TEXT("\n");
		}
		Out += P.Content;
	}
	return Out;
}

FVector2D URichTextBlock::ComputeDesiredSize() const
{
	const FVector2D S = LayoutRuns(EffectiveWrapWidth());
	return FVector2D(FMath::Max(double(MinDesiredWidth), S.X), S.Y) + Margin.GetDesiredSize();
}

void URichTextBlock::PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const
{
	// Pieces are laid out again before drawing, because the geometry or the text may have changed
	// since the last measurement.
	const FVector2D Total = LayoutRuns(EffectiveWrapWidth());
	const double Offset = JustifyX(Justification, Geometry.GetLocalSize().X - Margin.Left - Margin.Right, Total.X);
	for (const FRun& R : Pieces)
	{
		const FVector2D At(Margin.Left + Offset + R.Position.X, Margin.Top + R.Position.Y);
		if (R.Widget)
		{
			R.Widget->Paint(Context, Geometry.MakeChild(At, R.Size));
		}
		else
		{
			Context.DrawText(Geometry, R.Style.Font, R.Text, At, R.Style.ColorAndOpacity.GetColor(Context.Foreground), R.Style.ShadowOffset,
			    R.Style.ShadowColorAndOpacity);
		}
	}
}

// ---- Editable texts ----

UEditableTextBase::UEditableTextBase() : Font(KalvFlatStyle::DefaultFont(12.0f)) { Cursor = EMouseCursor::TextEditBeam; }

// Meant for code, not for typing: it does not raise OnTextChanged. The caret goes to the end so
// that it cannot lie outside the new text.
void UEditableTextBase::SetText(FText InText)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	Text = InText;
	Caret = Text.ToString().Len();
	bAllSelected = false;
}

void UEditableTextBase::SelectAllText() { bAllSelected = true; }

// A password shows one bullet for each character, so a caret index into the real text also fits
// the shown text.
FString UEditableTextBase::GetDisplayedText() const
{
	return IsPassword ? FString::ChrN(Text.ToString().Len(), TCHAR(0x2022)) : Text.ToString();
}

FVector2D UEditableTextBase::ComputeDesiredSize() const
{
	// While the field is empty the hint sets the size, so a long hint is not cut off.
	const FString Shown = Text.IsEmpty() ? HintText.ToString() : GetDisplayedText();
	const float Wrap = (bIsMultiLine && AutoWrapText) ? float(CachedGeometry.GetLocalSize().X - Padding.Left - Padding.Right) : 0.0f;
	FKalvTextLines L = FKalvTextLines::Make(Font, Shown.IsEmpty() ? FString(TEXT(" ")) : Shown, Wrap > 0 ? Wrap : 0.0f);
	// The 2 units added leave room for the caret, which is drawn 1 unit wide after the text.
	return FVector2D(FMath::Max(double(MinimumDesiredWidth), L.Size.X + 2.0), L.Size.Y) + Padding.GetDesiredSize();
}

void UEditableTextBase::PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const
{
	if (bDrawsBox)
	{
		Context.DrawRect(Geometry, FVector2D(), Geometry.GetLocalSize(), BackgroundColor);
		Context.DrawFrame(
		    Geometry, FVector2D(), Geometry.GetLocalSize(), 1.0f, bFocused ? KalvFlatStyle::FocusOutline : KalvFlatStyle::Frame);
	}
	const bool bHint = Text.IsEmpty();
	const FString Shown = bHint ? HintText.ToString() : GetDisplayedText();
	const FLinearColor Color = bHint ? KalvFlatStyle::EditHint : ColorAndOpacity.GetColor(Context.Foreground);
	const float Wrap = (bIsMultiLine && AutoWrapText) ? float(Geometry.GetLocalSize().X - Padding.Left - Padding.Right) : 0.0f;
	const FKalvTextLines L = FKalvTextLines::Make(Font, Shown, Wrap);
	const FPainterFont PF = FPainterFont::Make(Font);
	const double Area = Geometry.GetLocalSize().X - Padding.Left - Padding.Right;
	double Y = Padding.Top;
	// The hint is never highlighted, since it is not part of the text.
	if (bAllSelected && bFocused && !bHint)
	{
		// The highlight stops at the edge of the text area when a line is longer than the area.
		Context.DrawRect(Geometry, FVector2D(Padding.Left, Padding.Top), FVector2D(FMath::Min(L.Size.X, Area), L.Size.Y),
		    FLinearColor(0.2f, 0.45f, 0.9f, 0.4f));
	}
	for (const FString& Line : L.Lines)
	{
		const double W = PF.IsValid() ? PF.MeasureWidth(*Line, Line.Len()) : 0.0;
		Context.DrawText(Geometry, Font, Line, FVector2D(Padding.Left + JustifyX(Justification, Area, W), Y), Color);
		Y += L.LineHeight;
	}
	if (bFocused && !IsReadOnly && PF.IsValid())
	{
		// The caret after the text before it (on the last line for multi-line text).
		const FString Before = GetDisplayedText().Left(Caret);
		int32 Nl = INDEX_NONE;
		const FString LastLine = Before.FindLastChar(u'\n', Nl) ? Before.Mid(Nl + 1) : Before;
		int32 LineIndex = 0;
		for (TCHAR C : Before.GetStorage())
		{
			LineIndex += C == u'\n' ? 1 : 0;
		}
		const double X = Padding.Left + PF.MeasureWidth(*LastLine, LastLine.Len());
		Context.DrawRect(Geometry, FVector2D(X, Padding.Top + LineIndex * L.LineHeight), FVector2D(1.0, L.LineHeight), Color);
	}
}

// The common way out for edits by the user. Text is set before the event, so a handler reads the
// new text, and an edit that changes nothing raises no event.
void UEditableTextBase::UserChangedText(const FString& NewText)
{
	if (NewText.Equals(Text.ToString(), ESearchCase::CaseSensitive))
	{
		return;
	}
	Text = FText::FromString(NewText);
	OnTextChanged.Broadcast(Text);
}

void UEditableTextBase::InsertText(const FString& Inserted)
{
	if (IsReadOnly)
	{
		return;
	}
	FString S = Text.ToString();
	// With everything selected, the new text replaces the old.
	if (bAllSelected)
	{
		S.Empty();
		Caret = 0;
		bAllSelected = false;
	}
	// The text can have become shorter since the caret was placed, for example when Escape
	// restored the earlier text.
	Caret = FMath::Clamp(Caret, 0, S.Len());
	S.InsertAt(Caret, Inserted);
	// The caret moves before the event is raised. If a handler calls SetText, the caret that
	// SetText chooses is then not overwritten.
	Caret += Inserted.Len();
	UserChangedText(S);
}

// Deletes the whole text when it is selected, otherwise Count characters from From. The caret ends
// where the deleted text began.
void UEditableTextBase::DeleteSelectionOr(int32 From, int32 Count)
{
	if (IsReadOnly)
	{
		return;
	}
	FString S = Text.ToString();
	if (bAllSelected)
	{
		bAllSelected = false;
		Caret = 0;
		UserChangedText(FString());
		return;
	}
	// Covers both ends: Backspace at the start arrives with From at -1, and Delete at the end
	// arrives with From equal to the length.
	if (From < 0 || Count <= 0 || From >= S.Len())
	{
		return;
	}
	S.RemoveAt(From, FMath::Min(Count, S.Len() - From));
	Caret = From;
	UserChangedText(S);
}

void UEditableTextBase::Commit(ETextCommit::Type Method)
{
	// A handler may destroy the field, so the object is looked at again only through this weak
	// pointer.
	TWeakObjectPtr<UEditableTextBase> Self(this);
	OnTextCommitted.Broadcast(Text, Method);
	if (Self.IsValid() && SelectAllTextOnCommit)
	{
		bAllSelected = true;
	}
}

FReply UEditableTextBase::SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (Event.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	// The caret goes to the end of the line pressed (character placement is not needed here).
	Caret = Text.ToString().Len();
	// Keeps a full selection only when the field already has focus and selects its text on focus.
	if (!bFocused || !SelectAllTextWhenFocused)
	{
		bAllSelected = false;
	}
	return FReply::Handled().SetUserFocus(this, EFocusCause::Mouse);
}

FReply UEditableTextBase::SlateOnMouseDoubleClick(const FGeometry& Geometry, const FPointerEvent& Event)
{
	bAllSelected = true;
	return FReply::Handled().SetUserFocus(this, EFocusCause::Mouse);
}

void UEditableTextBase::SlateOnFocusReceived(const FFocusEvent& Event)
{
	bFocused = true;
	// Remembered so that Escape can bring this text back.
	TextOnFocus = Text.ToString();
	Caret = Text.ToString().Len();
	if (SelectAllTextWhenFocused)
	{
		bAllSelected = true;
	}
}

void UEditableTextBase::SlateOnFocusLost(const FFocusEvent& Event)
{
	// The state is cleared before the commit, so handlers see a field without focus, and a
	// selection wanted on commit is not wiped afterwards.
	bFocused = false;
	bAllSelected = false;
	ETextCommit::Type Method = ETextCommit::Default;
	// The cause of the focus loss becomes the commit method, so a handler can tell a click
	// elsewhere from a cleared focus. Causes not listed commit as the default.
	switch (Event.GetCause())
	{
	case EFocusCause::Mouse:
	case EFocusCause::Navigation: Method = ETextCommit::OnUserMovedFocus; break;
	case EFocusCause::Cleared: Method = ETextCommit::OnCleared; break;
	default: break;
	}
	Commit(Method);
}

FReply UEditableTextBase::SlateOnKeyDown(const FGeometry& Geometry, const FKeyEvent& Event)
{
	const FKey Key = Event.GetKey();
	const int32 Len = Text.ToString().Len();
	if (Key == EKeys::Enter)
	{
		// In multi-line text Enter starts a new line, and Ctrl+Enter commits.
		if (bIsMultiLine && !Event.IsControlDown())
		{
			InsertText(TEXT("\n"));
			return FReply::Handled();
		}
		TWeakObjectPtr<UEditableTextBase> Self(this);
		Commit(ETextCommit::OnEnter);
		// The handler may have destroyed the field or moved the focus, so both are checked before
		// the focus is cleared.
		if (Self.IsValid() && ClearKeyboardFocusOnCommit && HasKeyboardFocus())
		{
			// Cleared: the focus loss commits again, as the engine's does.
			FSlateApplication::Get().ClearKeyboardFocus(EFocusCause::Cleared);
		}
		return FReply::Handled();
	}
	if (Key == EKeys::Escape)
	{
		// The old text must be back before the focus is cleared, because losing the focus commits
		// whatever the text is then.
		if (RevertTextOnEscape)
		{
			UserChangedText(TextOnFocus);
		}
		FSlateApplication::Get().ClearKeyboardFocus(EFocusCause::Cleared);
		return FReply::Handled();
	}
	if (Key == EKeys::BackSpace)
	{
		DeleteSelectionOr(Caret - 1, 1);
		return FReply::Handled();
	}
	if (Key == EKeys::Delete)
	{
		DeleteSelectionOr(Caret, 1);
		return FReply::Handled();
	}
	if (Key == EKeys::Left)
	{
		bAllSelected = false;
		Caret = FMath::Max(0, Caret - 1);
		return FReply::Handled();
	}
	if (Key == EKeys::Right)
	{
		bAllSelected = false;
		Caret = FMath::Min(Len, Caret + 1);
		return FReply::Handled();
	}
	if (Key == EKeys::Home)
	{
		bAllSelected = false;
		Caret = 0;
		return FReply::Handled();
	}
	if (Key == EKeys::End)
	{
		bAllSelected = false;
		Caret = Len;
		return FReply::Handled();
	}
	// Copy, cut and paste come after the plain editing keys. Copy and cut work on the whole text,
	// whether or not it is selected.
	if (Event.IsControlDown())
	{
		if (Key == EKeys::A)
		{
			bAllSelected = true;
			return FReply::Handled();
		}
		if (Key == EKeys::C || Key == EKeys::X)
		{
			// Passwords are never copied out.
			if (!IsPassword)
			{
				FPlatformServices::Get().GetClipboard().Copy(Text.ToString());
			}
			if (Key == EKeys::X && !IsPassword)
			{
				// Marks everything as selected so that the common delete path empties the text. In
				// a read-only field that path returns early, and the text is only copied.
				bAllSelected = true;
				DeleteSelectionOr(0, Len);
			}
			return FReply::Handled();
		}
		if (Key == EKeys::V)
		{
			FString Pasted = FPlatformServices::Get().GetClipboard().Paste();
			if (!bIsMultiLine)
			{
				// Carriage returns go first, so a Windows line end becomes one blank: "a\r\nb" is
				// pasted as "a b".
				Pasted.ReplaceInline(TEXT("\r"), TEXT(""));
				Pasted.ReplaceInline(TEXT("\n"), TEXT(" "));
			}
			InsertText(Pasted);
			return FReply::Handled();
		}
	}
	if (Key == EKeys::Tab)
	{
		// Left unhandled, so that Tab remains free for moving the focus.
		return FReply::Unhandled();
	}
	// Printable keys arrive as characters; their key-downs are taken so the game does not see them.
	return Key.IsMouseButton() ? FReply::Unhandled() : FReply::Handled();
}

FReply UEditableTextBase::SlateOnKeyChar(const FGeometry& Geometry, const FCharacterEvent& Event)
{
	const TCHAR C = Event.GetCharacter();
	// Control characters are taken but not inserted. Enter and Backspace already did their work in
	// SlateOnKeyDown, and Ctrl combinations are commands.
	if (C < 0x20 || C == 0x7F || Event.IsControlDown())
	{
		return FReply::Handled();
	}
	InsertText(FString::Chr(C));
	return FReply::Handled();
}

// ---- Spin box ----

USpinBox::USpinBox() : Font(KalvFlatStyle::DefaultFont(12.0f)) { Cursor = EMouseCursor::ResizeLeftRight; }

// Each limit applies only if it has been set. The maximum is applied last, so it wins if the two
// limits cross.
float USpinBox::Clamp(float V) const
{
	if (bOverride_MinValue)
	{
		V = FMath::Max(V, MinValue);
	}
	if (bOverride_MaxValue)
	{
		V = FMath::Min(V, MaxValue);
	}
	return V;
}

// Rounds to the nearest multiple of Delta: with 0.25, a value of 1.1 is 4.4 steps, which rounds to
// 4 and gives 1.0.
float USpinBox::Snap(float V) const { return (bAlwaysUsesDeltaSnap && Delta > 0.0f) ? std::round(V / Delta) * Delta : V; }

// Sets the value from code: it is limited but not snapped, and no event is raised.
void USpinBox::SetValue(float NewValue)
{
	Value = Clamp(NewValue);
	Invalidate(EInvalidateWidgetReason::Layout);
}

FString USpinBox::GetValueText() const
{
	if (bTyping)
	{
		return TypedText;
	}
	FNumberFormattingOptions O;
	O.UseGrouping = false;
	O.MinimumFractionalDigits = MinFractionalDigits;
	// Raised to the minimum if it is smaller, so the formatter does not get a contradictory pair.
	O.MaximumFractionalDigits = FMath::Max(MinFractionalDigits, MaxFractionalDigits);
	return FText::AsNumber(double(Value), &O).ToString();
}

// The path for changes by the user: snap, limit, report a change, then commit if asked. A commit
// is reported even when the value stayed the same.
void USpinBox::UserSetValue(float NewValue, bool bCommit, ETextCommit::Type Method)
{
	// Limits come after snapping, because a snapped value can lie outside them: with a step of 5
	// and a maximum of 12, 13 snaps to 15 and ends at 12.
	const float V = Clamp(Snap(NewValue));
	TWeakObjectPtr<USpinBox> Self(this);
	if (V != Value)
	{
		Value = V;
		OnValueChanged.Broadcast(Value);
	}
	if (bCommit && Self.IsValid())
	{
		OnValueCommitted.Broadcast(Value, Method);
	}
}

FVector2D USpinBox::ComputeDesiredSize() const
{
	const FPainterFont PF = FPainterFont::Make(Font);
	const double W = PF.IsValid() ? PF.MeasureWidth(*GetValueText(), GetValueText().Len()) : 40.0;
	const double H = PF.IsValid() ? PF.GetLineHeight() : 16.0;
	// The 16 units are the 8 on each side that PaintWidget leaves around the text.
	return FVector2D(FMath::Max(double(MinDesiredWidth), W + 16.0), H + 6.0);
}

void USpinBox::PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const
{
	const FVector2D Size = Geometry.GetLocalSize();
	Context.DrawRect(Geometry, FVector2D(), Size, KalvFlatStyle::ButtonNormal);
	const bool bRange = bOverride_MinSliderValue && bOverride_MaxSliderValue && MaxSliderValue > MinSliderValue;
	if (bRange && !bTyping)
	{
		// The filled part shows the place in the slider range: 2.5 in a range from 0 to 10 fills a
		// quarter. The value may lie outside the slider range, so the share is limited.
		const double F = FMath::Clamp((Value - MinSliderValue) / (MaxSliderValue - MinSliderValue), 0.0f, 1.0f);
		Context.DrawRect(Geometry, FVector2D(), FVector2D(Size.X * F, Size.Y), KalvFlatStyle::ButtonHovered);
	}
	if (bTyping)
	{
		Context.DrawFrame(Geometry, FVector2D(), Size, 1.0f, KalvFlatStyle::FocusOutline);
	}
	const FPainterFont PF = FPainterFont::Make(Font);
	const FString T = GetValueText();
	const double W = PF.IsValid() ? PF.MeasureWidth(*T, T.Len()) : 0.0;
	const double H = PF.IsValid() ? PF.GetLineHeight() : 0.0;
	Context.DrawText(Geometry, Font, T, FVector2D(8.0 + JustifyX(Justification, Size.X - 16.0, W), (Size.Y - H) * 0.5),
	    ForegroundColor.GetColor(Context.Foreground));
}

FReply USpinBox::SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (Event.GetEffectingButton() != EKeys::LeftMouseButton || bTyping)
	{
		return bTyping ? FReply::Handled() : FReply::Unhandled();
	}
	bDragging = true;
	bDragMoved = false;
	DragStartX = Geometry.AbsoluteToLocal(Event.GetScreenSpacePosition()).X;
	DragStartValue = Value;
	// Capturing the mouse lets the drag go on when the pointer leaves the box.
	return FReply::Handled().CaptureMouse(this);
}

FReply USpinBox::SlateOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (!bDragging)
	{
		return FReply::Unhandled();
	}
	const double X = Geometry.AbsoluteToLocal(Event.GetScreenSpacePosition()).X;
	// Movement below 3 units still counts as a click, so a slightly unsteady hand does not change
	// the value.
	if (!bDragMoved && FMath::Abs(X - DragStartX) < 3.0)
	{
		return FReply::Handled();
	}
	if (!bDragMoved)
	{
		bDragMoved = true;
		OnBeginSliderMovement.Broadcast();
	}
	const bool bRange = bOverride_MinSliderValue && bOverride_MaxSliderValue && MaxSliderValue > MinSliderValue;
	// Across the whole box for a slider range, else one step (or 1) per pixel.
	const double PerPixel =
	    bRange ? (MaxSliderValue - MinSliderValue) / FMath::Max(1.0, Geometry.GetLocalSize().X) : (Delta > 0.0f ? Delta : 1.0);
	// Counts from the value and position at the press, so rounding by the step does not add up
	// from move to move. In a range of 100 over a box 200 wide, moving 40 to the right adds 20.
	// The commit waits for the button to come up.
	UserSetValue(float(DragStartValue + (X - DragStartX) * PerPixel), false, ETextCommit::Default);
	return FReply::Handled();
}

FReply USpinBox::SlateOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (!bDragging)
	{
		return FReply::Unhandled();
	}
	bDragging = false;
	FReply Reply = FReply::Handled().ReleaseMouseCapture();
	if (bDragMoved)
	{
		OnEndSliderMovement.Broadcast(Value);
		UserSetValue(Value, true, ETextCommit::OnEnter);
		return Reply;
	}
	// A click without a drag types the value.
	bTyping = true;
	TypedText = GetValueText();
	bTyping = true;
	return Reply.SetUserFocus(this, EFocusCause::Mouse);
}

// Ends typing and takes the typed text as the value if it is a number. Empty text changes nothing.
void USpinBox::CommitTyped(ETextCommit::Type Method)
{
	if (!bTyping)
	{
		return;
	}
	// Cleared before any event or change of focus. Committing with Enter may clear the focus, and
	// the CommitTyped call from the focus loss then returns at once instead of committing twice.
	bTyping = false;
	// A decimal comma is read as a point, so "1,5" gives 1.5.
	FString T = TypedText.TrimStartAndEnd().Replace(TEXT(","), TEXT("."));
	if (T.IsNumeric() || FCString::IsNumeric(*T))
	{
		UserSetValue(FCString::Atof(*T), true, Method);
	}
	else if (!T.IsEmpty())
	{
		UE_LOG(LogUMGText, Log, TEXT("%s: \"%s\" is not a number; the value stays"), *GetName(), *TypedText);
	}
}

FReply USpinBox::SlateOnKeyDown(const FGeometry& Geometry, const FKeyEvent& Event)
{
	const FKey Key = Event.GetKey();
	if (Key == EKeys::Up || Key == EKeys::Down)
	{
		const float Step = Delta > 0.0f ? Delta : 1.0f;
		// An arrow key drops text still being typed and steps from the stored value.
		bTyping = false;
		UserSetValue(Value + (Key == EKeys::Up ? Step : -Step), true, ETextCommit::OnEnter);
		return FReply::Handled();
	}
	if (!bTyping)
	{
		bTyping = true;
		TypedText = GetValueText();
		bTyping = true;
	}
	if (Key == EKeys::Enter)
	{
		CommitTyped(ETextCommit::OnEnter);
		if (ClearKeyboardFocusOnCommit)
		{
			FSlateApplication::Get().ClearKeyboardFocus(EFocusCause::Cleared);
		}
		return FReply::Handled();
	}
	if (Key == EKeys::Escape)
	{
		// Typing ends before the focus is cleared, so the focus loss finds nothing to commit and
		// the old value stays.
		bTyping = false;
		FSlateApplication::Get().ClearKeyboardFocus(EFocusCause::Cleared);
		return FReply::Handled();
	}
	if (Key == EKeys::BackSpace)
	{
		TypedText = TypedText.LeftChop(1);
		return FReply::Handled();
	}
	return FReply::Handled();
}

FReply USpinBox::SlateOnKeyChar(const FGeometry& Geometry, const FCharacterEvent& Event)
{
	const TCHAR C = Event.GetCharacter();
	if (!bTyping)
	{
		bTyping = true;
		TypedText.Empty();
	}
	// Only characters that can be part of a number are added; others are taken without effect.
	// Whether the result is a number is decided in CommitTyped.
	if (FChar::IsDigit(C) || C == u'.' || C == u',' || C == u'-' || C == u'+')
	{
		TypedText += C;
	}
	return FReply::Handled();
}

void USpinBox::SlateOnFocusLost(const FFocusEvent& Event)
{
	ETextCommit::Type Method = ETextCommit::Default;
	if (Event.GetCause() == EFocusCause::Mouse || Event.GetCause() == EFocusCause::Navigation)
	{
		Method = ETextCommit::OnUserMovedFocus;
	}
	else if (Event.GetCause() == EFocusCause::Cleared)
	{
		Method = ETextCommit::OnCleared;
	}
	CommitTyped(Method);
}

// ---- Combo box ----

UComboBoxString::UComboBoxString() : Font(KalvFlatStyle::DefaultFont(12.0f)) {}

void UComboBoxString::PostInitProperties()
{
	Super::PostInitProperties();
	// Goes through AddOption, so the default options become the start of the working list, and
	// later changes to it leave DefaultOptions alone.
	for (const FString& O : DefaultOptions)
	{
		AddOption(O);
	}
}

void UComboBoxString::AddOption(const FString& Option)
{
	Options.Add(Option);
	Invalidate(EInvalidateWidgetReason::Layout);
}

// Keeps the selection on the same text: if option 3 is selected and option 1 is removed, the
// selection moves to 2. Removing the selected option clears the selection without an event.
bool UComboBoxString::RemoveOption(const FString& Option)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	const int32 Index = FindOptionIndex(Option);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	if (Index == SelectedIndex)
	{
		ClearSelection();
	}
	else if (Index < SelectedIndex)
	{
		--SelectedIndex;
	}
	Options.RemoveAt(Index);
	return true;
}

// Finds the first exact match with case, so a later duplicate can be reached only by its index.
int32 UComboBoxString::FindOptionIndex(const FString& Option) const
{
	for (int32 I = 0; I < Options.Num(); ++I)
	{
		if (Options[I].Equals(Option, ESearchCase::CaseSensitive))
		{
			return I;
		}
	}
	return INDEX_NONE;
}

FString UComboBoxString::GetOptionAtIndex(int32 Index) const { return Options.IsValidIndex(Index) ? Options[Index] : FString(); }

void UComboBoxString::ClearOptions()
{
	Invalidate(EInvalidateWidgetReason::Layout);
	// The popup reads its rows from this box, so it is closed before they go.
	Close();
	Options.Empty();
	ClearSelection();
}

void UComboBoxString::ClearSelection()
{
	Invalidate(EInvalidateWidgetReason::Layout);
	SelectedIndex = INDEX_NONE;
	SelectedOption.Empty();
}

// Changes the selection and reports it with the way it came about. An invalid index is ignored,
// and choosing the present option again raises no event.
void UComboBoxString::Select(int32 Index, ESelectInfo::Type How)
{
	if (!Options.IsValidIndex(Index))
	{
		return;
	}
	const bool bChanged = Index != SelectedIndex;
	SelectedIndex = Index;
	SelectedOption = Options[Index];
	if (bChanged)
	{
		OnSelectionChanged.Broadcast(SelectedOption, How);
	}
}

void UComboBoxString::SetSelectedOption(FString Option)
{
	// A text that is not an option gives INDEX_NONE, which Select ignores, so the old selection
	// stays.
	Select(FindOptionIndex(Option), ESelectInfo::Direct);
	Invalidate(EInvalidateWidgetReason::Layout);
}

void UComboBoxString::SetSelectedIndex(const int32 Index)
{
	Select(Index, ESelectInfo::Direct);
	Invalidate(EInvalidateWidgetReason::Layout);
}

FString UComboBoxString::GetSelectedOption() const { return Options.IsValidIndex(SelectedIndex) ? Options[SelectedIndex] : FString(); }

int32 UComboBoxString::GetSelectedIndex() const { return SelectedIndex; }

void UComboBoxString::SelectFromList(int32 Index)
{
	// Closed before selecting, so a handler sees the box already shut and may open it again.
	Close();
	Select(Index, ESelectInfo::OnMouseClick);
}

// The box, the height of the list, its painting and its hit test all use this value, so the row
// drawn is the row that is hit.
float UComboBoxString::GetRowHeight() const
{
	const FPainterFont PF = FPainterFont::Make(Font);
	return (PF.IsValid() ? PF.GetLineHeight() : 16.0f) + 6.0f;
}

FVector2D UComboBoxString::ComputeDesiredSize() const
{
	const FPainterFont PF = FPainterFont::Make(Font);
	// Sized for the widest option, not the selected one, so the box does not change width with the
	// selection.
	double W = 40.0;
	for (const FString& O : Options)
	{
		W = FMath::Max(W, PF.IsValid() ? double(PF.MeasureWidth(*O, O.Len())) : 40.0);
	}
	return FVector2D(W + 30.0, GetRowHeight());
}

void UComboBoxString::PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const
{
	const FVector2D Size = Geometry.GetLocalSize();
	Context.DrawRect(Geometry, FVector2D(), Size, IsHovered() ? KalvFlatStyle::ButtonHovered : KalvFlatStyle::ButtonNormal);
	const FPainterFont PF = FPainterFont::Make(Font);
	const double H = PF.IsValid() ? PF.GetLineHeight() : 0.0;
	Context.DrawText(Geometry, Font, GetSelectedOption(), FVector2D(6.0, (Size.Y - H) * 0.5), ForegroundColor.GetColor(Context.Foreground));
	// The drop-down mark.
	Context.DrawRect(
	    Geometry, FVector2D(Size.X - 16.0, Size.Y * 0.5 - 1.0), FVector2D(8.0, 2.0), ForegroundColor.GetColor(Context.Foreground));
}

void UComboBoxString::Open()
{
	if (bOpen || Options.IsEmpty())
	{
		return;
	}
	// Raised before the list exists. The list reads the options live from this box, so changes
	// made by a handler show when it opens.
	OnOpening.Broadcast();
	UComboBoxList* List = NewObject<UComboBoxList>(this);
	List->Combo = this;
	List->Width = float(CachedGeometry.GetLocalSize().X);
	OpenList = List;
	bOpen = true;
	// The popup's corner is the lower left corner of this box, taken from the cached geometry.
	FSlateApplication::Get().AddPopup(List, this, CachedGeometry.LocalToAbsolute(FVector2D(0, CachedGeometry.GetLocalSize().Y)),
	    FSlateRect::FromGeometry(CachedGeometry));
}

void UComboBoxString::Close()
{
	if (!bOpen)
	{
		return;
	}
	// The state is cleared before the popup is removed. If the removal reports back through
	// OnPopupDismissed, nothing matches there and the closing is not done twice. Hold keeps the
	// list referenced until it is out.
	bOpen = false;
	TObjectPtr<UWidget> Hold = OpenList;
	OpenList = nullptr;
	FSlateApplication::Get().RemovePopup(Hold.Get());
}

void UComboBoxString::OnPopupDismissed(UWidget* Popup)
{
	// Only the present list counts; a late report about an earlier one must not mark a newly
	// opened list as closed.
	if (OpenList.Get() == Popup)
	{
		OpenList = nullptr;
		bOpen = false;
	}
}

FReply UComboBoxString::SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (Event.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	if (bOpen)
	{
		Close();
	}
	else
	{
		Open();
	}
	return FReply::Handled();
}

FReply UComboBoxString::SlateOnKeyDown(const FGeometry& Geometry, const FKeyEvent& Event)
{
	// With nothing selected the index is -1, so Down selects the first option. The selection does
	// not wrap round at either end.
	if (Event.GetKey() == EKeys::Down && SelectedIndex + 1 < Options.Num())
	{
		Select(SelectedIndex + 1, ESelectInfo::OnNavigation);
		return FReply::Handled();
	}
	if (Event.GetKey() == EKeys::Up && SelectedIndex > 0)
	{
		Select(SelectedIndex - 1, ESelectInfo::OnNavigation);
		return FReply::Handled();
	}
	// Escape is taken only while the list is open; otherwise it is left for others to handle.
	if (Event.GetKey() == EKeys::Escape && bOpen)
	{
		Close();
		return FReply::Handled();
	}
	return FReply::Unhandled();
}

UComboBoxList::UComboBoxList() {}

FVector2D UComboBoxList::ComputeDesiredSize() const
{
	if (!IsValid(Combo))
	{
		return FVector2D();
	}
	// As high as its rows, up to the box's limit: 10 rows of 20 with a limit of 150 give 150.
	const double H = FMath::Min(double(Combo->MaxListHeight), double(Combo->GetRowHeight() * Combo->GetOptionCount()));
	return FVector2D(FMath::Max(double(Width), Combo->GetDesiredSize().X), H);
}

int32 UComboBoxList::RowAt(const FVector2D& Local) const
{
	// Negative positions are refused here, because the conversion to a whole number below cuts
	// towards zero and would turn -0.5 into row 0.
	if (!IsValid(Combo) || Local.X < 0 || Local.Y < 0)
	{
		return INDEX_NONE;
	}
	const int32 Row = int32(Local.Y / Combo->GetRowHeight());
	return Row < Combo->GetOptionCount() ? Row : INDEX_NONE;
}

void UComboBoxList::PaintWidget(FPaintContext& Context, const FGeometry& Geometry) const
{
	if (!IsValid(Combo))
	{
		return;
	}
	Context.DrawRect(Geometry, FVector2D(), Geometry.GetLocalSize(), KalvFlatStyle::MenuBackground);
	const float RowH = Combo->GetRowHeight();
	for (int32 I = 0; I < Combo->GetOptionCount(); ++I)
	{
		// A hovered row that is also selected is drawn as hovered.
		if (I == HoveredRow || I == Combo->GetSelectedIndex())
		{
			Context.DrawRect(Geometry, FVector2D(0, I * RowH), FVector2D(Geometry.GetLocalSize().X, RowH),
			    I == HoveredRow ? KalvFlatStyle::ButtonHovered : KalvFlatStyle::ButtonNormal);
		}
		Context.DrawText(Geometry, Combo->Font, Combo->GetOptionAtIndex(I), FVector2D(6, I * RowH + 3), FLinearColor::White);
	}
	Context.DrawFrame(Geometry, FVector2D(), Geometry.GetLocalSize(), 1.0f, KalvFlatStyle::Frame);
}

FReply UComboBoxList::SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event)
{
	const int32 Row = RowAt(Geometry.AbsoluteToLocal(Event.GetScreenSpacePosition()));
	if (Row != INDEX_NONE && IsValid(Combo))
	{
		// This takes the list itself off the screen, so nothing of the list is used afterwards.
		Combo->SelectFromList(Row);
	}
	// A press that hits no row is taken as well, so it does not reach what lies beneath.
	return FReply::Handled();
}

FReply UComboBoxList::SlateOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event)
{
	// Becomes INDEX_NONE when the pointer is on no row, which removes the highlight.
	HoveredRow = RowAt(Geometry.AbsoluteToLocal(Event.GetScreenSpacePosition()));
	return FReply::Handled();
}
