#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Render2D/SlateFontInfo.h"

#include <memory>
#include <unordered_map>

// Font sizes are points at 96 DPI, as the engine's UI uses them: a font of S points is drawn with
// an em of S * 96 / 72 pixels (10 points are 13.33 pixels). That holds for FSlateFontInfo::Size and
// for UFont::LegacyFontSize alike. A line of text is the face's ascent plus descent high
// (about 1.17 em for Roboto).
namespace KalvFont
{
	inline constexpr float PixelsPerPoint = 96.0f / 72.0f;
	// Larger sizes are drawn at this many pixels.
	inline constexpr float MaxPixelSize = 2048.0f;
	inline float PointsToPixels(float Points) { return Points * PixelsPerPoint; }
}

enum class EFontCacheType : uint8
{
	Offline,
	Runtime,
};

// A font asset: a family of faces and the size canvas text is drawn and measured with when no other
// size is given (LegacyFontSize, settable: the game changes it before it measures).
class UFont : public UObject
{
	DECLARE_KALV_CLASS(UFont, UObject)
public:
	// Points (see above).
	int32 LegacyFontSize = 9;
	FName LegacyFontName;
	float ScalingFactor = 1.0f;
	EFontCacheType FontCacheType = EFontCacheType::Runtime;
	FCompositeFont CompositeFont;

	const FCompositeFont* GetCompositeFont() const { return &CompositeFont; }
	// This font at LegacyFontSize, default face.
	FSlateFontInfo GetLegacySlateFontInfo() const;
	// Pixels, at LegacyFontSize.
	float GetMaxCharHeight() const;
	void GetStringHeightAndWidth(const FString& Text, int32& Height, int32& Width) const;

	// The engine's fonts: one Roboto family (Regular, Bold, Italic, BoldItalic, Light) at different
	// legacy sizes (tiny 9, small 10, medium 14, large 24, subtitle 16). Made on first use and rooted,
	// so the same object is handed out for the whole run (the engine object's getters hand out these).
	static UFont* GetTinyFont();
	static UFont* GetSmallFont();
	static UFont* GetMediumFont();
	static UFont* GetLargeFont();
	static UFont* GetSubtitleFont();
};

// Maps the engine's font paths to the font files of this machine: "Slate/Fonts/Roboto-Bold.ttf"
// (whatever folder is in front) is Debian's Roboto of the same name, other names are looked up by
// family and style through fontconfig, and DejaVu Sans is the last resort. An existing file is taken
// as it is. Results are cached.
struct FFontFileResolver
{
	// Empty only when the machine has no usable font at all.
	static FString Resolve(const FString& FontPath);
	static FString GetFallbackFile(bool bBold);
};

class FFontFaceSize;

// One character placed by the layout: its glyph in face Slot (0 the font's own face, 1 the fallback
// face for characters the font lacks), its pen x from the line start.
struct FLaidGlyph
{
	uint32 GlyphIndex = 0;
	float X = 0.0f;
	uint8 Slot = 0;
};

// A font ready to measure and draw: face, pixel size and spacing resolved once. Cheap to copy.
class FPainterFont
{
public:
	FPainterFont() = default;
	// Scale multiplies the size (X and Y apart, for stretched text).
	static FPainterFont Make(const FSlateFontInfo& FontInfo, const FVector2D& Scale = FVector2D(1, 1), float ExtraSpacingPixels = 0.0f);
	// The font at its LegacyFontSize times ScalingFactor, default face; an invalid font for null.
	static FPainterFont Make(const UFont* Font, const FVector2D& Scale = FVector2D(1, 1), float ExtraSpacingPixels = 0.0f);
	// A font file at a size in points.
	static FPainterFont MakeFromFile(const FString& FontPath, float SizePoints, const FVector2D& Scale = FVector2D(1, 1));

	// False for no font, a size of 0 or less, or a machine without fonts: measures 0, draws nothing.
	bool IsValid() const { return Face != nullptr; }
	// Em in pixels, vertical scale included.
	float GetPixelSize() const;
	float GetAscent() const;
	float GetLineHeight() const;
	// Horizontal over vertical scale.
	float GetStretch() const { return Stretch; }
	float GetSpacing() const { return Spacing; }
	float GetOutlineSize() const { return OutlineSize; }
	const FLinearColor& GetOutlineColor() const { return OutlineColor; }
	FFontFaceSize* GetFace() const { return Face.get(); }

	// Width of the widest line and height of all lines ("\n" separated), scale included.
	FVector2D Measure(const FString& Text) const;
	FVector2D Measure(const TCHAR* Text, int32 Length) const;
	// Width of one line of characters (no line breaks looked at), scale included.
	float MeasureWidth(const TCHAR* Text, int32 Length) const;
	// One line of characters laid out from x = 0, before the horizontal stretch; returns its width.
	float Layout(const TCHAR* Text, int32 Length, TArray<FLaidGlyph>& OutGlyphs) const;

private:
	std::shared_ptr<FFontFaceSize> Face;
	float Stretch = 1.0f;
	float Spacing = 0.0f;
	float OutlineSize = 0.0f;
	FLinearColor OutlineColor = FLinearColor::Black;
};

// A face at one pixel size with its fallback face; glyphs and advances cached. The native handles are
// cairo scaled fonts, for the painter's own code.
class FFontFaceSize
{
public:
	struct FGlyph
	{
		uint32 Index = 0;
		float Advance = 0.0f;
		uint8 Slot = 0;
		bool bKnown = false;
	};

	~FFontFaceSize();
	float PixelSize = 0.0f;
	float Ascent = 0.0f;
	float Descent = 0.0f;
	void* ScaledFonts[2] = {nullptr, nullptr};

	const FGlyph& GetGlyph(uint32 CodePoint);

private:
	FGlyph Latin[256];
	std::unordered_map<uint32, FGlyph> Others;
	void* Faces[2] = {nullptr, nullptr};
	friend struct FFontCacheAccess;
};
