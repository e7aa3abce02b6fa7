/*
 * Turns a font description into the path of a font file. A description gets its family either from
 * a font object or from a one-face family built around a file path, and the object is consulted
 * first. The face name then picks an entry of that family, with the first entry as fallback. An
 * empty path means that no family or no face was found.
 */
#include "Render2D/SlateFontInfo.h"

#include "Render2D/Font.h"

// The plain fields; the font object and the family stay out of reflection.
IMPLEMENT_KALV_STRUCT(FSlateFontInfo)
{
	KPROP(TypefaceFontName);
	KPROP(Size);
	KPROP(LetterSpacing);
}

const FFontOutlineSettings FFontOutlineSettings::NoOutline;

FString FCompositeFont::FindFontFile(const FName& TypefaceName) const
{
	// The first entry is read without a further check at the end, so the empty family has to leave
	// here.
	const TArray<FTypefaceEntry>& Fonts = DefaultTypeface.Fonts;
	if (Fonts.IsEmpty())
	{
		return FString();
	}
	if (!TypefaceName.IsNone())
	{
		// With duplicate names the earliest entry wins. For faces Regular and Bold, "Bold" gives
		// the second file and "Blod" falls through to the first.
		for (const FTypefaceEntry& Entry : Fonts)
		{
			if (Entry.Name == TypefaceName)
			{
				return Entry.Font.FontFilename;
			}
		}
	}
	return Fonts[0].Font.FontFilename;
}

FSlateFontInfo::FSlateFontInfo(
    const UObject* InFontObject, float InSize, const FName& InTypefaceFontName, const FFontOutlineSettings& InOutlineSettings)
    : FontObject(InFontObject), OutlineSettings(InOutlineSettings), TypefaceFontName(InTypefaceFontName), Size(InSize)
{
}

// TypefaceFontName stays none, so lookup reaches the single face through the fallback, not through
// the name "Regular".
FSlateFontInfo::FSlateFontInfo(const FString& InFontName, float InSize, EFontHinting InHinting)
    : CompositeFont(std::make_shared<FCompositeFont>(FTypeface(FName(TEXT("Regular")), InFontName))), Size(InSize), Hinting(InHinting)
{
}

FSlateFontInfo::FSlateFontInfo(const TCHAR* InFontName, float InSize, EFontHinting InHinting)
    : FSlateFontInfo(FString(InFontName), InSize, InHinting)
{
}

FSlateFontInfo::FSlateFontInfo(const char* InFontName, float InSize, EFontHinting InHinting)
    : FSlateFontInfo(FString(InFontName), InSize, InHinting)
{
}

// Any live object counts, even one that is not a UFont, so true does not guarantee that
// GetCompositeFont returns a family.
bool FSlateFontInfo::HasValidFont() const { return FontObject.Get() != nullptr || CompositeFont != nullptr; }

const FCompositeFont* FSlateFontInfo::GetCompositeFont() const
{
	// A UFont's answer is final, even a null one; CompositeFont serves only when the object is
	// absent or of another class. That pointer is owned by the shared_ptr, so callers must not
	// outlive its holders.
	if (const UFont* Font = Cast<UFont>(FontObject.Get()))
	{
		return Font->GetCompositeFont();
	}
	return CompositeFont.get();
}

FString FSlateFontInfo::ResolveFontFile() const
{
	const FCompositeFont* Composite = GetCompositeFont();
	return Composite ? Composite->FindFontFile(TypefaceFontName) : FString();
}

bool FSlateFontInfo::IsIdenticalTo(const FSlateFontInfo& Other) const
{
	// Families compare by pointer: two fonts built separately from the same path differ, while
	// copies of one font match. Hinting takes no part.
	return FontObject.Get() == Other.FontObject.Get() && FontMaterial.Get() == Other.FontMaterial.Get() &&
	       OutlineSettings == Other.OutlineSettings && CompositeFont == Other.CompositeFont && TypefaceFontName == Other.TypefaceFontName &&
	       Size == Other.Size && LetterSpacing == Other.LetterSpacing && SkewAmount == Other.SkewAmount;
}
