/*
 * Checks that img tags in a rich text become widgets of the size set on a decorator object. The
 * settings text creates and fills a UKalvTestImageDecorator, whose CreateDecorator makes an
 * FKalvTestInlineImage. That one claims runs in Supports and builds an SKalvTestInlineImage for
 * them in CreateDecoratorWidget. The size is copied when the text decorator is made, so it does
 * not follow later changes to the object.
 */
#include "TestWidgets.h"
#include "UMG/WidgetLayout.h"

#include <gtest/gtest.h>

// An inline-image decorator written the way game code writes one: a decorator object with a fixed
// box size, a text decorator it creates, and a compound widget built declaratively.
namespace
{
	class SKalvTestInlineImage : public SCompoundWidget
	{
	public:
		SLATE_BEGIN_ARGS(SKalvTestInlineImage) {}
		SLATE_END_ARGS()

		void Construct(const FArguments& InArgs, const FSlateBrush* Brush, const FTextBlockStyle& TextStyle, TOptional<int32> Width,
		    TOptional<int32> Height, EStretch::Type Stretch)
		{
			// Without a brush the widget stays empty and the sizes are not read. With one, both
			// sizes must be set, because GetValue() needs a value.
			if (Brush)
			{
				// The outer box fixes the size the text line sees. The scale box inside may only
				// scale down, so a large image shrinks to fit and a small one is not blown up.
				ChildSlot[SNew(SBox)
				              .WidthOverride(float(Width.GetValue()))
				              .HeightOverride(float(Height.GetValue()))[SNew(SScaleBox)
				                                                            .Stretch(Stretch)
				                                                            .StretchDirection(EStretchDirection::DownOnly)
				                                                            .VAlign(VAlign_Center)[SNew(SImage).Image(Brush)]]];
			}
		}
	};
}

class UKalvTestImageDecorator : public URichTextBlockImageDecorator
{
	DECLARE_KALV_CLASS(UKalvTestImageDecorator, URichTextBlockImageDecorator)
public:
	int32 Width = 0;
	int32 Height = 0;
	TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) override;
};

namespace
{
	class FKalvTestInlineImage : public FRichTextDecorator
	{
	public:
		FKalvTestInlineImage(URichTextBlock* InOwner, UKalvTestImageDecorator* InDecorator)
		    : FRichTextDecorator(InOwner), Decorator(InDecorator), Width(InDecorator->Width), Height(InDecorator->Height)
		{
		}
		bool Supports(const FTextRunParseResults& RunParseResult, const FString& Text) const override
		{
			// The tag matches in any case, so "IMG" counts too. Requiring an id here is what lets
			// CreateDecoratorWidget read MetaData["id"] without looking first.
			if (RunParseResult.Name.Equals(TEXT("img"), ESearchCase::IgnoreCase) && RunParseResult.MetaData.Contains(TEXT("id")))
			{
				// The metadata holds a range of positions in Text, not the value itself: a range
				// from 9 to 15 cuts out six characters, such as "Emoji1".
				const FTextRange& IdRange = RunParseResult.MetaData[TEXT("id")];
				const FString TagId = Text.Mid(IdRange.BeginIndex, IdRange.EndIndex - IdRange.BeginIndex);
				return Decorator->FindImageBrush(*TagId, false) != nullptr;
			}
			return false;
		}
		TSharedPtr<SWidget> CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& TextStyle) const override
		{
			const FSlateBrush* Brush = Decorator->FindImageBrush(*RunInfo.MetaData[TEXT("id")], true);
			return SNew(SKalvTestInlineImage, Brush, TextStyle, TOptional<int32>(Width), TOptional<int32>(Height), EStretch::Fill);
		}

	private:
		// A plain pointer that keeps nothing alive: the decorator object has to outlive this one.
		UKalvTestImageDecorator* Decorator;
		// Copied in the constructor, so one text decorator gives all its images the same box.
		int32 Width;
		int32 Height;
	};
}

IMPLEMENT_KALV_CLASS(UKalvTestImageDecorator)
{
	// Registered by name, so that the "Width" and "Height" keys of the settings text reach the
	// fields.
	KPROP(Width);
	KPROP(Height);
}

TSharedPtr<ITextDecorator> UKalvTestImageDecorator::CreateDecorator(URichTextBlock* InOwner)
{
	return MakeShared<FKalvTestInlineImage>(InOwner, this);
}

TEST(RichTextDecoratorTest, InlineImagesTakeTheDecoratorsBoxWhateverTheFont)
{
	URichTextBlock* Rich = NewObject<URichTextBlock>();
	FString Error;
	ASSERT_TRUE(KalvApplyWidgetSetting(Rich, TEXT("decorators"),
	    TEXT("[{\"class\": \"UKalvTestImageDecorator\", \"imageSet\": \"/Game/Test/UMG/TestEmojis.TestEmojis\", \"Width\": 20, \"Height\": "
	         "20}]"),
	    Error))
	    << Error.ToUtf8();
	UKalvTestImageDecorator* Decorator = Cast<UKalvTestImageDecorator>(Rich->GetDecoratorByClass(UKalvTestImageDecorator::StaticClass()));
	ASSERT_NE(Decorator, nullptr);
	EXPECT_EQ(Decorator->Width, 20);

	struct FCase
	{
		const TCHAR* Text;
		int32 Runs;
		// Index of the run that carries a widget, or -1 for none; the loop then expects no widget
		// on any run.
		int32 ImageRun;
		const TCHAR* ShownAsText;
	};
	// The first text splits into "a ", the image and " b", which makes the image run 1 of 3.
	const FCase Cases[] = {
	    {TEXT("a <img id=\"Emoji1\"/> b"), 3, 1, nullptr},
	    {TEXT("<IMG id=\"Emoji2\"/>"), 1, 0, nullptr},
	    // No row of that id: the run is not the decorator's and shows as its text.
	    {TEXT("<img id=\"Nada\"/>"), 1, -1, TEXT("<img id=\"Nada\"/>")},
	    {TEXT("<img width=\"40\" id=\"Emoji1\"/>"), 1, 0, nullptr},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(FString(C.Text).ToUtf8());
		Rich->SetText(FText::FromString(C.Text));
		const TArray<URichTextBlock::FRun>& Runs = Rich->GetRuns();
		ASSERT_EQ(Runs.Num(), C.Runs);
		for (int32 I = 0; I < Runs.Num(); ++I)
		{
			EXPECT_EQ(Runs[I].Widget.IsValid(), I == C.ImageRun);
		}
		if (C.ImageRun >= 0)
		{
			EXPECT_EQ(Runs[C.ImageRun].Size, FVector2D(20, 20));
		}
		if (C.ShownAsText)
		{
			EXPECT_EQ(Runs[0].Text, C.ShownAsText);
		}
	}
	// The box was made with the size the decorator had then; later changes do not reach it.
	Decorator->Width = 40;
	// New text makes new runs, but through the text decorator that already exists, whose own copy
	// still says 20.
	Rich->SetText(FText::FromString(TEXT("<img id=\"Emoji1\"/>")));
	EXPECT_EQ(Rich->GetRuns()[0].Size, FVector2D(20, 20));
}
