#pragma once

#include "UMG/SlateTypes.h"

// The application's own style: named brushes that the engine's own widgets (toasts, dialogs) draw,
// each an image of the engine's content.
class FAppStyle
{
public:
	static const FAppStyle& Get();

	// The brush of that name, or null for a name the style does not have (or whose image cannot be
	// loaded). A brush lives as long as the run.
	const FSlateBrush* GetBrush(FName PropertyName) const;

private:
	FAppStyle() = default;
	struct FNamedBrush
	{
		FName Name;
		const TCHAR* Image = nullptr;
		FVector2D Size;
		mutable FSlateBrush Brush;
		mutable bool bLoaded = false;
	};
	mutable TArray<FNamedBrush> Brushes;
};
