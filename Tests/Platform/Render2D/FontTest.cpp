/*
 * Checks text sizes, typeface lookup, glyph fallback and word wrapping. Most expectations are
 * ratios, or sizes measured in the same run, so the checks seldom depend on exact glyph widths.
 * The engine fonts and the canvas are shared objects that outlive a test: a LegacyFontSize set in
 * one test is still there in the next. A test that measures with that size therefore sets it
 * first, while the others pass a size in FSlateFontInfo.
 */
#include "Render2D/Font.h"
#include "Render2D/Canvas.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
	class FontTest : public ::testing::Test
	{
	protected:
		// Unrooted objects left by a test are collected before the next one starts; the rooted
		// engine fonts stay.
		void TearDown() override { CollectGarbage(); }
	};

	FVector2D Measure(const FSlateFontInfo& Info, const TCHAR* Text) { return FPainterFont::Make(Info).Measure(FString(Text)); }
}

TEST_F(FontTest, PointsArePixelsAtNinetySixDpi)
{
	UFont* Large = UFont::GetLargeFont();
	// A point is 1/72 inch, so at 96 dpi the size is multiplied by 96 / 72: 12 points give 16
	// pixels and 9 give 12.
	EXPECT_FLOAT_EQ(FPainterFont::Make(FSlateFontInfo(Large, 12)).GetPixelSize(), 16.0f);
	EXPECT_FLOAT_EQ(FPainterFont::Make(FSlateFontInfo(Large, 9)).GetPixelSize(), 12.0f);
	Large->LegacyFontSize = 30;
	// Made from the font object alone, the size comes from LegacyFontSize: 30 * 96 / 72 = 40.
	EXPECT_FLOAT_EQ(FPainterFont::Make(Large).GetPixelSize(), 40.0f);
	// A line of Roboto is about 1.17 em.
	EXPECT_NEAR(FPainterFont::Make(Large).GetLineHeight() / 40.0f, 1.17f, 0.05f);
}

TEST_F(FontTest, LegacyFontSizeIsWhatTextSizeMeasuresWith)
{
	UCanvas* Canvas = UCanvas::GetSharedCanvas();
	UFont* Large = UFont::GetLargeFont();
	Large->LegacyFontSize = 10;
	const FVector2D Small = Canvas->K2_TextSize(Large, TEXT("12.345,67"));
	Large->LegacyFontSize = 20;
	const FVector2D Big = Canvas->K2_TextSize(Large, TEXT("12.345,67"));
	// The ratios below divide by this measurement, so an empty or tiny one has to end the test
	// here.
	ASSERT_GT(Small.X, 20.0);
	EXPECT_NEAR(Big.X / Small.X, 2.0, 0.02);
	EXPECT_NEAR(Big.Y / Small.Y, 2.0, 0.02);
	// The scale multiplies each side on its own; the other measuring calls agree.
	const FVector2D Wide = Canvas->K2_TextSize(Large, TEXT("12.345,67"), FVector2D(2, 1));
	EXPECT_NEAR(Wide.X, 2 * Big.X, 0.01);
	EXPECT_NEAR(Wide.Y, Big.Y, 0.01);
	float XL = 0, YL = 0;
	Canvas->TextSize(Large, TEXT("12.345,67"), XL, YL);
	EXPECT_FLOAT_EQ(XL, static_cast<float>(Big.X));
	// StrLen returns whole pixels, rounded up: a width of 61.2 would give 62.
	EXPECT_EQ(Canvas->StrLen(Large, TEXT("12.345,67"), XL, YL), static_cast<int32>(std::ceil(Big.X)));
	EXPECT_EQ(Canvas->K2_StrLen(Large, TEXT("12.345,67")), Big);
	// Two lines are twice as high.
	EXPECT_NEAR(Canvas->K2_TextSize(Large, TEXT("a\nbc")).Y, 2 * Big.Y, 0.01);

	// Sizes that make no sense measure nothing; none of them is a crash.
	for (const int32 Bad : {0, -12})
	{
		Large->LegacyFontSize = Bad;
		EXPECT_EQ(Canvas->K2_TextSize(Large, TEXT("abc")), FVector2D(0, 0)) << Bad;
	}
	// One million points are about 1.33 million pixels; the width must still come out finite and
	// positive.
	Large->LegacyFontSize = 1000000;
	const FVector2D Huge = Canvas->K2_TextSize(Large, TEXT("abc"));
	EXPECT_TRUE(std::isfinite(Huge.X) && Huge.X > 0);
	EXPECT_EQ(Canvas->K2_TextSize(nullptr, TEXT("abc")), FVector2D(0, 0));
	EXPECT_EQ(Canvas->K2_TextSize(Large, TEXT("")), FVector2D(0, 0));
	// The font is shared, so the huge size must not stay behind for later tests.
	Large->LegacyFontSize = 24;
}

TEST_F(FontTest, UnknownTypefacesFallBackToTheDefaultFace)
{
	UFont* Large = UFont::GetLargeFont();
	const TCHAR* Sample = TEXT("Cotizacion 1.234,56");
	// Equal measurements stand for the same face here, so the sample mixes letters, digits and
	// punctuation to let different faces add up to different widths.
	const FVector2D Regular = Measure(FSlateFontInfo(Large, 14, FName(TEXT("Regular"))), Sample);
	for (const TCHAR* Name : {TEXT("Reguglar"), TEXT("Normal"), TEXT("normal"), TEXT("")})
	{
		EXPECT_EQ(Measure(FSlateFontInfo(Large, 14, FName(Name)), Sample), Regular) << FString(Name).ToUtf8();
	}
	// Names are matched without regard to case; the real faces differ from the default one.
	const FVector2D Bold = Measure(FSlateFontInfo(Large, 14, FName(TEXT("Bold"))), Sample);
	EXPECT_EQ(Measure(FSlateFontInfo(Large, 14, FName(TEXT("bold"))), Sample), Bold);
	EXPECT_GT(Bold.X, Regular.X);
	// Light only has to differ from Regular; which of the two is wider is left open.
	EXPECT_NE(Measure(FSlateFontInfo(Large, 14, FName(TEXT("Light"))), Sample).X, Regular.X);
}

TEST_F(FontTest, EngineFontPathsMapToThisMachinesFiles)
{
	struct FCase
	{
		const TCHAR* EnginePath;
		const char* ExpectedFile;
	};
	// The same kind of font path in three spellings: relative to the content folder, climbing out
	// of a working directory, and absolute with a drive letter and backslashes.
	const FCase Cases[] = {
	    {TEXT("Slate/Fonts/Roboto-Bold.ttf"), "Roboto-Bold.ttf"},
	    {TEXT("../../../Engine/Content/Slate/Fonts/Roboto-Regular.ttf"), "Roboto-Regular.ttf"},
	    {TEXT("C:\\Engine\\Content\\Slate\\Fonts\\Roboto-Light.ttf"), "Roboto-Light.ttf"},
	};
	for (const FCase& C : Cases)
	{
		const FString Resolved = FFontFileResolver::Resolve(C.EnginePath);
		EXPECT_TRUE(std::filesystem::is_regular_file(Resolved.ToUtf8())) << Resolved.ToUtf8();
		// That the file exists is not enough, because a fallback file exists too; the name shows
		// that the requested face was found.
		EXPECT_TRUE(Resolved.EndsWith(FString(C.ExpectedFile), ESearchCase::CaseSensitive)) << Resolved.ToUtf8();
	}
	// A face nobody has falls back to a real file of the same weight; the text still measures.
	const FString Missing = FFontFileResolver::Resolve(TEXT("Slate/Fonts/NoSuchFace-Bold.ttf"));
	EXPECT_TRUE(std::filesystem::is_regular_file(Missing.ToUtf8())) << Missing.ToUtf8();
	// The argument true asks for the bold fallback, which matches the "-Bold" in the missing
	// file's name.
	EXPECT_EQ(Missing, FFontFileResolver::GetFallbackFile(true));
	EXPECT_GT(Measure(FSlateFontInfo(TEXT("Slate/Fonts/NoSuchFace-Bold.ttf"), 10), TEXT("abc")).X, 0.0);
	// A font file by path draws like the engine font's face of that file.
	EXPECT_EQ(Measure(FSlateFontInfo(TEXT("Slate/Fonts/Roboto-Bold.ttf"), 10), TEXT("Ventas")),
	    Measure(FSlateFontInfo(UFont::GetLargeFont(), 10, FName(TEXT("Bold"))), TEXT("Ventas")));
}

TEST_F(FontTest, CharactersTheFontLacksComeFromTheFallbackFace)
{
	const FPainterFont Font = FPainterFont::Make(FSlateFontInfo(UFont::GetLargeFont(), 12));
	ASSERT_TRUE(Font.IsValid());
	TArray<FLaidGlyph> Glyphs;
	// Latin from Roboto itself; a snowman and a lone surrogate from the fallback face.
	const TCHAR Text[] = {u'A', u'\x2603', 0xD800, u'B'};
	// The length is passed because the array has no terminating zero.
	const float Width = Font.Layout(Text, 4, Glyphs);
	// One entry per input character, the lone surrogate included, so the indices below match those
	// of Text.
	ASSERT_EQ(Glyphs.Num(), 4);
	// Slot 0 is the font's own face and slot 1 the fallback face.
	EXPECT_EQ(Glyphs[0].Slot, 0);
	EXPECT_EQ(Glyphs[1].Slot, 1);
	// Glyph 0 is the missing-glyph box in TrueType fonts, so another index shows that the fallback
	// face really has the snowman.
	EXPECT_NE(Glyphs[1].GlyphIndex, 0u);
	EXPECT_EQ(Glyphs[3].Slot, 0);
	EXPECT_GT(Glyphs[2].X, Glyphs[1].X);
	// The width reaches past the start of the last glyph, so it includes that glyph's advance.
	EXPECT_GT(Width, Glyphs[3].X);
}

TEST_F(FontTest, EngineFontsAreOneRootedObjectEach)
{
	UFont* Large = UFont::GetLargeFont();
	UFont* Medium = UFont::GetMediumFont();
	EXPECT_NE(Large, Medium);
	// Without a root the fonts could be freed here, and the next lookup would have to make new
	// ones at other addresses.
	CollectGarbage();
	EXPECT_EQ(UFont::GetLargeFont(), Large);
	EXPECT_EQ(UFont::GetMediumFont(), Medium);
	EXPECT_TRUE(IsValid(Large) && Large->IsRooted());
	EXPECT_TRUE(UCanvas::GetSharedCanvas()->IsRooted());
}

TEST_F(FontTest, WrappingKeepsLinesWithinTheBox)
{
	UFont* Large = UFont::GetLargeFont();
	Large->LegacyFontSize = 12;
	UCanvas* Canvas = UCanvas::GetSharedCanvas();
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* WidestLine; // the box is just wider than this
		TArray<FString> Lines;
	};
	// Spaces inside a line are kept, while those at a break are dropped: "alpha   beta    gamma"
	// becomes "alpha   beta" and "gamma". An empty line in the middle counts as a line, but a
	// newline at the end adds none.
	const FCase Cases[] = {
	    {TEXT("alpha beta gamma delta"), TEXT("gamma delta"), {TEXT("alpha beta"), TEXT("gamma delta")}},
	    {TEXT("alpha   beta    gamma"), TEXT("alpha   beta"), {TEXT("alpha   beta"), TEXT("gamma")}},
	    {TEXT("alpha\n\nbeta"), TEXT("alpha beta gamma"), {TEXT("alpha"), TEXT(""), TEXT("beta")}},
	    {TEXT("alpha\n"), TEXT("alpha beta"), {TEXT("alpha")}},
	    {TEXT(""), TEXT("alpha"), {}},
	};
	for (const FCase& C : Cases)
	{
		// The box comes from a measured line plus one pixel of slack, so the breaks fall in the
		// same places whatever the exact glyph widths are.
		const float Box = static_cast<float>(Canvas->K2_TextSize(Large, C.WidestLine).X) + 1;
		FTextSizingParameters Parameters(0, 0, Box, 200, Large);
		TArray<FWrappedStringElement> Lines;
		Canvas->WrapString(Parameters, 0, C.Text, Lines);
		TArray<FString> Values;
		for (const FWrappedStringElement& Line : Lines)
		{
			Values.Add(Line.Value);
			EXPECT_LE(Line.LineExtent.X, Box) << Line.Value.ToUtf8();
		}
		// The loop below indexes C.Lines by position, so a different count has to stop the test
		// first.
		ASSERT_EQ(Values.Num(), C.Lines.Num()) << FString(C.Text).ToUtf8();
		for (int32 I = 0; I < Values.Num(); ++I)
		{
			EXPECT_EQ(Values[I].ToUtf8(), C.Lines[I].ToUtf8());
		}
	}

	// A word wider than the box is cut inside; every piece fits and nothing is lost.
	const TCHAR* Long = TEXT("Supercalifragilisticoespialidoso");
	TArray<FWrappedStringElement> Pieces;
	FCanvasWordWrapper::FWrappedLineData Ranges;
	FCanvasWordWrapper().Execute(Long, FTextSizingParameters(0, 0, 40, 100, Large), Pieces, &Ranges);
	ASSERT_GT(Pieces.Num(), 2);
	ASSERT_EQ(Ranges.Num(), Pieces.Num());
	FString Joined;
	for (int32 I = 0; I < Pieces.Num(); ++I)
	{
		EXPECT_LE(Pieces[I].LineExtent.X, 40.0);
		EXPECT_GT(Pieces[I].LineExtent.Y, 0.0);
		// A range holds the start index in Key and the index after the last character in Value: 0
		// and 5 stand for the first five characters.
		EXPECT_EQ(Pieces[I].Value, FString(Long).Mid(Ranges[I].Key, Ranges[I].Value - Ranges[I].Key));
		Joined += Pieces[I].Value;
	}
	// The joined pieces equal the word only if no cut drops, repeats or adds a character.
	EXPECT_EQ(Joined, FString(Long));
}
