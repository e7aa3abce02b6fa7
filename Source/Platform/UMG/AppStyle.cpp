/*
 * Keeps one shared table of named brushes, built on the first Get, and loads a brush's image only
 * when GetBrush first asks for it.
 */
#include "UMG/AppStyle.h"

#include "Render2D/Texture2D.h"

DEFINE_LOG_CATEGORY_STATIC(LogAppStyle, Log, All);

const FAppStyle& FAppStyle::Get()
{
	// Never destroyed: toasts may still point at its brushes while the run ends.
	static FAppStyle* Instance = []
	{
		FAppStyle* Style = new FAppStyle();
		FNamedBrush& Warning = Style->Brushes.AddDefaulted_GetRef();
		Warning.Name = FName(TEXT("MessageLog.Warning"));
		Warning.Image = TEXT("/Engine/Slate/Icons/Warning.Warning");
		Warning.Size = FVector2D(16.0, 16.0);
		return Style;
	}();
	return *Instance;
}

const FSlateBrush* FAppStyle::GetBrush(FName PropertyName) const
{
	for (const FNamedBrush& Entry : Brushes)
	{
		if (Entry.Name != PropertyName)
		{
			continue;
		}
		if (!Entry.bLoaded)
		{
			// Set before the load, so a missing image is tried and logged once rather than on
			// every lookup.
			Entry.bLoaded = true;
			UTexture2D* Image = LoadObject<UTexture2D>(nullptr, Entry.Image);
			if (!Image)
			{
				UE_LOG(LogAppStyle, Warning, TEXT("The image %s of the style's brush %s cannot be loaded"), Entry.Image,
				    *PropertyName.ToString());
			}
			Entry.Brush.SetResourceObject(Image);
			Entry.Brush.ImageSize = Entry.Size;
		}
		// A known name whose image failed to load gives null, just as an unknown name does.
		return Entry.Brush.GetResourceObject() ? &Entry.Brush : nullptr;
	}
	return nullptr;
}
