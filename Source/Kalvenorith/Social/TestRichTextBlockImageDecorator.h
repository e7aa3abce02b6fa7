#pragma once

#include "UMG/TextWidgets.h"

// Inline images of chat texts: an "img" run whose id has a row in ImageSet, every picture in one box
// of Width x Height units whatever the font of its line.
class UTestRichTextBlockImageDecorator : public URichTextBlockImageDecorator
{
	DECLARE_KALV_CLASS(UTestRichTextBlockImageDecorator, URichTextBlockImageDecorator)
public:
	int32 Width = 0;
	int32 Height = 0;

	TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) override;
};
