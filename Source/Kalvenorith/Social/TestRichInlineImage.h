#pragma once

#include "UMG/SlateWidgets.h"
#include "UMG/TextWidgets.h"

class UTestRichTextBlockImageDecorator;

// The text decorator of the chat's inline images; it keeps the size the decorator had when it was made.
class FTestRichInlineImage : public FRichTextDecorator
{
public:
	FTestRichInlineImage(URichTextBlock* InOwner, UTestRichTextBlockImageDecorator* InDecorator);

	bool Supports(const FTextRunParseResults& RunParseResult, const FString& Text) const override;
	TSharedPtr<SWidget> CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& TextStyle) const override;

private:
	TWeakObjectPtr<UTestRichTextBlockImageDecorator> Decorator;
	int32 Width = 0;
	int32 Height = 0;
};

// One inline picture: a box of the given size holding the picture, scaled down to fit and centred
// vertically. Without a brush it has no child and takes no room.
class STestRichInlineImage : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(STestRichInlineImage) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const FSlateBrush* Brush, const FTextBlockStyle& TextStyle, TOptional<int32> Width,
	    TOptional<int32> Height, EStretch::Type Stretch);
};
