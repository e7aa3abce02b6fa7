#pragma once

#include "CoreUObject/CoreUObject.h"

// One font file of a typeface family. The name is an engine font path ("Slate/Fonts/Roboto-Bold.ttf",
// with or without the engine content folder in front) or a real file; see FFontFileResolver.
struct FFontData
{
	FFontData() = default;
	explicit FFontData(const FString& InFontFilename) : FontFilename(InFontFilename) {}
	const FString& GetFontFilename() const { return FontFilename; }
	bool operator==(const FFontData& Other) const { return FontFilename == Other.FontFilename; }

	FString FontFilename;
};

struct FTypefaceEntry
{
	FTypefaceEntry() = default;
	FTypefaceEntry(const FName& InName, const FString& InFontFilename) : Name(InName), Font(InFontFilename) {}

	FName Name;
	FFontData Font;
};

// The faces of a family by name ("Regular", "Bold", "Light"); the first entry is the default face.
struct FTypeface
{
	FTypeface() = default;
	FTypeface(const FName& InName, const FString& InFontFilename) { AppendFont(InName, InFontFilename); }
	FTypeface& AppendFont(const FName& InName, const FString& InFontFilename)
	{
		Fonts.Emplace(InName, InFontFilename);
		return *this;
	}

	TArray<FTypefaceEntry> Fonts;
};

struct FCompositeFont
{
	FCompositeFont() = default;
	explicit FCompositeFont(const FTypeface& InTypeface) : DefaultTypeface(InTypeface) {}

	// The file of the named face; an unknown (or misspelt) name, like none, gives the default face.
	// Empty when the family has no faces.
	FString FindFontFile(const FName& TypefaceName) const;

	FTypeface DefaultTypeface;
};

struct FFontOutlineSettings
{
	FFontOutlineSettings() = default;
	FFontOutlineSettings(int32 InOutlineSize, const FLinearColor& InColor = FLinearColor::Black)
	    : OutlineSize(InOutlineSize), OutlineColor(InColor)
	{
	}
	bool operator==(const FFontOutlineSettings& Other) const
	{
		return OutlineSize == Other.OutlineSize && OutlineColor == Other.OutlineColor && bSeparateFillAlpha == Other.bSeparateFillAlpha &&
		       bApplyOutlineToDropShadows == Other.bApplyOutlineToDropShadows;
	}

	// Pixels around each glyph; 0 is no outline.
	int32 OutlineSize = 0;
	bool bSeparateFillAlpha = false;
	bool bApplyOutlineToDropShadows = false;
	FLinearColor OutlineColor = FLinearColor::Black;

	static const FFontOutlineSettings NoOutline;
};

enum class EFontHinting : uint8
{
	Default,
	Auto,
	AutoLight,
	Monochrome,
	None,
};

// A font to draw with: a font object (an engine UFont) or a font file, a face by name and a size.
// Size is in points at 96 DPI: S points are S * 96 / 72 pixels (see Font.h).
struct FSlateFontInfo
{
	DECLARE_KALV_STRUCT(FSlateFontInfo)

	FSlateFontInfo() = default;
	FSlateFontInfo(const UObject* InFontObject, float InSize, const FName& InTypefaceFontName = NAME_None,
	    const FFontOutlineSettings& InOutlineSettings = FFontOutlineSettings());
	// A font file by path, as its only (default) face.
	FSlateFontInfo(const FString& InFontName, float InSize, EFontHinting InHinting = EFontHinting::Default);
	FSlateFontInfo(const TCHAR* InFontName, float InSize, EFontHinting InHinting = EFontHinting::Default);
	FSlateFontInfo(const char* InFontName, float InSize, EFontHinting InHinting = EFontHinting::Default);

	// A font object or a font file is set.
	bool HasValidFont() const;
	// The family this font draws with: the font object's, or the one made for the file.
	const FCompositeFont* GetCompositeFont() const;
	// The file of the face this font draws with (may be empty: the engine's default face is used).
	FString ResolveFontFile() const;

	bool IsIdenticalTo(const FSlateFontInfo& Other) const;
	bool operator==(const FSlateFontInfo& Other) const { return IsIdenticalTo(Other); }
	bool operator!=(const FSlateFontInfo& Other) const { return !IsIdenticalTo(Other); }

	TObjectPtr<const UObject> FontObject;
	TObjectPtr<UObject> FontMaterial;
	FFontOutlineSettings OutlineSettings;
	// Set for a font made from a file.
	std::shared_ptr<const FCompositeFont> CompositeFont;
	// "Regular", "Bold", "Light", ...; compared without regard to case.
	FName TypefaceFontName;
	float Size = 24.0f;
	// Extra space after every character, in thousandths of the font's size.
	int32 LetterSpacing = 0;
	float SkewAmount = 0.0f;
	EFontHinting Hinting = EFontHinting::Default;
};
