/*
 * Turns an image run of rich text into a picture widget in two steps: Supports claims the run when
 * its id names a brush, then CreateDecoratorWidget looks the brush up again and builds the box.
 * The decorator is held weakly, so both check it before use.
 */
#include "Social/TestRichInlineImage.h"

#include "Social/TestRichTextBlockImageDecorator.h"

FTestRichInlineImage::FTestRichInlineImage(URichTextBlock* InOwner, UTestRichTextBlockImageDecorator* InDecorator)
    : FRichTextDecorator(InOwner), Decorator(InDecorator), Width(InDecorator ? InDecorator->Width : 0),
      Height(InDecorator ? InDecorator->Height : 0)
{
}

bool FTestRichInlineImage::Supports(const FTextRunParseResults& RunParseResult, const FString& Text) const
{
	const FTextRange* Id = RunParseResult.MetaData.Find(TEXT("id"));
	if (!Id || !RunParseResult.Name.Equals(TEXT("img"), ESearchCase::IgnoreCase) || !Decorator.IsValid())
	{
		return false;
	}
	// The id arrives here as a range into Text and has to be cut out, while RunInfo below holds it
	// as a string. False asks without a warning, since an id with no brush is an ordinary answer
	// at this step.
	return Decorator->FindImageBrush(FName(Text.Mid(Id->BeginIndex, Id->Len())), false) != nullptr;
}

TSharedPtr<SWidget> FTestRichInlineImage::CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& TextStyle) const
{
	const FString* Id = RunInfo.MetaData.Find(TEXT("id"));
	const FSlateBrush* Brush = Id && Decorator.IsValid() ? Decorator->FindImageBrush(FName(*Id), true) : nullptr;
	// The run's own attributes (a width, say) are not read: every picture takes the decorator's box.
	return SNew(STestRichInlineImage, Brush, TextStyle, TOptional<int32>(Width), TOptional<int32>(Height), EStretch::Fill);
}

void STestRichInlineImage::Construct(const FArguments&, const FSlateBrush* Brush, const FTextBlockStyle&, TOptional<int32> Width,
    TOptional<int32> Height, EStretch::Type Stretch)
{
	if (!Brush)
	{
		return;
	}
	ChildSlot[SNew(SBox)
	              .WidthOverride(float(Width.Get(0)))
	              .HeightOverride(float(Height.Get(0)))[SNew(SScaleBox)
	                                                        .Stretch(Stretch)
	                                                        .StretchDirection(EStretchDirection::DownOnly)
	                                                        .VAlign(VAlign_Center)[SNew(SImage).Image(Brush)]]];
}
