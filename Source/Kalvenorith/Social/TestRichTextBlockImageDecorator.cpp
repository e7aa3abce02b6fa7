/*
 * Builds a new inline-image decorator at each call, handing it this object for its brushes and
 * size.
 */
#include "Social/TestRichTextBlockImageDecorator.h"

#include "Social/TestRichInlineImage.h"

IMPLEMENT_KALV_CLASS(UTestRichTextBlockImageDecorator)
{
	KPROP(Width);
	KPROP(Height);
}

TSharedPtr<ITextDecorator> UTestRichTextBlockImageDecorator::CreateDecorator(URichTextBlock* InOwner)
{
	return MakeShared<FTestRichInlineImage>(InOwner, this);
}
