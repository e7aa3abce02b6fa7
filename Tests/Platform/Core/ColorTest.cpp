/*
 * Pins the behaviour of FColor, which holds four bytes, and FLinearColor, which holds four floats,
 * and the ways between them: packed words, hex and text, the sRGB curve and HSV. Many of the tests
 * push a local table of cases through one or two calls and print the failing case. Results are
 * compared exactly where the values are exact in binary or end up as bytes, and with a tolerance
 * where the arithmetic rounds. The tests share only two helpers and no state.
 */
#include "Core/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
	std::string U8(const FString& S) { return S.ToUtf8(); }

	// The sRGB curve in double precision, as a reference for the table. Its straight part ends at
	// 0.04045, so bytes 0 to 10 are divided by 12.92 (10 / 255 is about 0.039) and bytes from 11
	// up take the power.
	double ExactSRGBToLinear(int32 C)
	{
		const double S = C / 255.0;
		return S <= 0.04045 ? S / 12.92 : std::pow((S + 0.055) / 1.055, 2.4);
	}
}

TEST(ColorTest, MemoryOrderIsBGRA)
{
	const FColor C(0x11, 0x22, 0x33, 0x44);
	uint8 Bytes[4] = {};
	// Copying the bytes out shows the real layout in memory, whatever order the constructor takes
	// its arguments in.
	std::memcpy(Bytes, &C, 4);
	EXPECT_EQ(Bytes[0], 0x33); // B
	EXPECT_EQ(Bytes[1], 0x22); // G
	EXPECT_EQ(Bytes[2], 0x11); // R
	EXPECT_EQ(Bytes[3], 0x44); // A
	EXPECT_EQ(sizeof(FColor), 4u);
	EXPECT_EQ(alignof(FColor), 4u);

	EXPECT_EQ(C.DWColor(), 0x44112233u);
	uint32 Raw = 0;
	std::memcpy(&Raw, &C, 4);
	// DWColor is the member bytes read as a little-endian word.
	const uint32 LittleEndianWord = static_cast<uint32>(Bytes[0]) | (static_cast<uint32>(Bytes[1]) << 8) |
	                                (static_cast<uint32>(Bytes[2]) << 16) | (static_cast<uint32>(Bytes[3]) << 24);
	EXPECT_EQ(C.DWColor(), LittleEndianWord);
	EXPECT_EQ(FColor(0x44112233u), C);
	// The letters name the bytes from the highest down, so ARGB puts alpha, 0x44, on top and gives
	// the same word as DWColor.
	EXPECT_EQ(C.ToPackedARGB(), 0x44112233u);
	EXPECT_EQ(C.ToPackedRGBA(), 0x11223344u);
	EXPECT_EQ(C.ToPackedABGR(), 0x44332211u);
	EXPECT_EQ(C.ToPackedBGRA(), 0x33221144u);
}

TEST(ColorTest, ConstructorAndConstants)
{
	const FColor C(1, 2, 3);
	EXPECT_EQ(C.R, 1);
	EXPECT_EQ(C.G, 2);
	EXPECT_EQ(C.B, 3);
	// Alpha is 255 when the constructor is given three values.
	EXPECT_EQ(C.A, 255);

	struct FCase
	{
		FColor Color;
		uint8 R, G, B, A;
	};
	const FCase Cases[] = {
	    {FColor::White, 255, 255, 255, 255},
	    {FColor::Black, 0, 0, 0, 255},
	    {FColor::Transparent, 0, 0, 0, 0},
	    {FColor::Red, 255, 0, 0, 255},
	    {FColor::Green, 0, 255, 0, 255},
	    {FColor::Blue, 0, 0, 255, 255},
	    {FColor::Yellow, 255, 255, 0, 255},
	    {FColor::Cyan, 0, 255, 255, 255},
	    {FColor::Magenta, 255, 0, 255, 255},
	    {FColor::Orange, 243, 156, 18, 255},
	    {FColor::Purple, 169, 7, 228, 255},
	    {FColor::Turquoise, 26, 188, 156, 255},
	    {FColor::Silver, 189, 195, 199, 255},
	    {FColor::Emerald, 46, 204, 113, 255},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Color, FColor(Case.R, Case.G, Case.B, Case.A)) << U8(Case.Color.ToString());
	}
	// The two differ in alpha alone, so equality has to look at it.
	EXPECT_NE(FColor::Black, FColor::Transparent);
	EXPECT_EQ(FColor::Red.WithAlpha(10), FColor(255, 0, 0, 10));
	// The hash is the packed word itself, so equal colours hash alike.
	EXPECT_EQ(GetTypeHash(FColor::Red), FColor::Red.DWColor());
}

TEST(ColorTest, FromHexCases)
{
	// Valid text has 3, 4, 6 or 8 digits in either case, with at most one leading # and blanks
	// allowed only around it. In the short forms each digit is doubled: F80 becomes FF 88 00, or
	// 255, 136, 0. Without alpha digits the colour is opaque.
	struct FCase
	{
		const char* Text;
		bool bValid;
		FColor Expected;
	};
	const FCase Cases[] = {
	    {"FF8000", true, FColor(255, 128, 0, 255)},
	    {"#FF8000", true, FColor(255, 128, 0, 255)},
	    {"ff8000", true, FColor(255, 128, 0, 255)},
	    {"FF800080", true, FColor(255, 128, 0, 128)},
	    {"#FF800080", true, FColor(255, 128, 0, 128)},
	    {"F80", true, FColor(255, 136, 0, 255)},
	    {"#F80", true, FColor(255, 136, 0, 255)},
	    {"F808", true, FColor(255, 136, 0, 136)},
	    {"#f808", true, FColor(255, 136, 0, 136)},
	    {"000000", true, FColor(0, 0, 0, 255)},
	    {"00000000", true, FColor(0, 0, 0, 0)},
	    {"  #123456  ", true, FColor(0x12, 0x34, 0x56, 255)},
	    {"", false, FColor()},
	    {"#", false, FColor()},
	    {"12345", false, FColor()},
	    {"1234567", false, FColor()},
	    {"123456789", false, FColor()},
	    {"GG0000", false, FColor()},
	    {"#12 456", false, FColor()},
	    {"##123456", false, FColor()},
	    {"0x123456", false, FColor()},
	};
	for (const FCase& Case : Cases)
	{
		// Starts from an unlikely colour so that the failing cases can show that Out was left
		// untouched.
		FColor Out(9, 9, 9, 9);
		EXPECT_EQ(FColor::TryFromHex(FString(Case.Text), Out), Case.bValid) << Case.Text;
		if (Case.bValid)
		{
			EXPECT_EQ(Out, Case.Expected) << Case.Text;
			EXPECT_EQ(FColor::FromHex(FString(Case.Text)), Case.Expected) << Case.Text;
		}
		else
		{
			EXPECT_EQ(Out, FColor(9, 9, 9, 9)) << Case.Text;
			// FromHex answers bad text with opaque black, the same as for a valid 000000. A caller
			// that must tell them apart needs TryFromHex.
			EXPECT_EQ(FColor::FromHex(FString(Case.Text)), FColor(0, 0, 0, 255)) << Case.Text;
		}
	}
}

TEST(ColorTest, HexRoundTrips)
{
	// Includes colours with zero bytes at the front, which would come out shorter than 8 digits if
	// they were not padded: (0, 0, 0, 1) has to give 00000001.
	const FColor Colors[] = {FColor::Orange, FColor::Transparent, FColor(0x01, 0xAB, 0xCD, 0xEF), FColor::White, FColor(0, 0, 0, 1)};
	for (const FColor& C : Colors)
	{
		const FString Hex = C.ToHex();
		EXPECT_EQ(Hex.Len(), 8);
		EXPECT_EQ(FColor::FromHex(Hex), C);
		EXPECT_EQ(FColor::FromHex(FString(TEXT("#")) + Hex), C);
		EXPECT_EQ(FColor::FromHex(Hex.ToLower()), C);
	}
	EXPECT_EQ(U8(FColor(0x01, 0xAB, 0xCD, 0xEF).ToHex()), "01ABCDEF");
	// Alpha is written last: 243, 156, 18, 255 become F3, 9C, 12, FF.
	EXPECT_EQ(U8(FColor::Orange.ToHex()), "F39C12FF");
}

TEST(ColorTest, ToStringAndInitFromString)
{
	const FColor C(1, 22, 133, 244);
	EXPECT_EQ(U8(C.ToString()), "(R=1,G=22,B=133,A=244)");
	FColor Parsed;
	ASSERT_TRUE(Parsed.InitFromString(C.ToString()));
	EXPECT_EQ(Parsed, C);
	// Parsed held alpha 244 until here, so the 255 expected next is a default and not a leftover.
	ASSERT_TRUE(Parsed.InitFromString(FString("(R=5,G=6,B=7)")));
	EXPECT_EQ(Parsed, FColor(5, 6, 7, 255));
	// Blue is required, unlike alpha, and a failed parse leaves the earlier colour in place.
	EXPECT_FALSE(Parsed.InitFromString(FString("(R=5,G=6)")));
	EXPECT_EQ(Parsed, FColor(5, 6, 7, 255));

	// These components are exact both in binary and in six decimals, so the trip through text can
	// be compared without a tolerance.
	const FLinearColor L(0.5f, 0.25f, 1.0f, 0.75f);
	EXPECT_EQ(U8(L.ToString()), "(R=0.500000,G=0.250000,B=1.000000,A=0.750000)");
	FLinearColor ParsedL;
	ASSERT_TRUE(ParsedL.InitFromString(L.ToString()));
	EXPECT_EQ(ParsedL, L);
}

TEST(ColorTest, SRGBTableMatchesFormula)
{
	for (int32 C = 0; C < 256; ++C)
	{
		// The formula is rounded to float only at the end, and the table must hold exactly that
		// float.
		const float Expected = static_cast<float>(ExactSRGBToLinear(C));
		EXPECT_EQ(FLinearColor::sRGBToLinearTable[C], Expected) << C;
	}
	EXPECT_EQ(FLinearColor::sRGBToLinearTable[0], 0.0f);
	EXPECT_EQ(FLinearColor::sRGBToLinearTable[255], 1.0f);
	for (int32 C = 1; C < 256; ++C)
	{
		// Strictly rising values mean that no two bytes share a linear value, which the way back
		// to bytes depends on.
		EXPECT_LT(FLinearColor::sRGBToLinearTable[C - 1], FLinearColor::sRGBToLinearTable[C]);
	}
}

TEST(ColorTest, SRGBRoundTripAllValues)
{
	for (int32 C = 0; C < 256; ++C)
	{
		const uint8 V = static_cast<uint8>(C);
		// The four channels get different values, so a swapped channel shows: 20 gives 20, 235,
		// 140 and 4. As 7 and 13 are odd, their multiples modulo 256 still run through all byte
		// values.
		const FColor Original(V, static_cast<uint8>(255 - C), static_cast<uint8>((C * 7) & 0xFF), static_cast<uint8>((C * 13) & 0xFF));
		const FLinearColor Linear(Original);
		EXPECT_EQ(Linear.ToFColor(true), Original) << C;
		EXPECT_EQ(FLinearColor::FromSRGBColor(Original).ToFColorSRGB(), Original) << C;
		// The plain reinterpretation round-trips through the linear path.
		EXPECT_EQ(Original.ReinterpretAsLinear().ToFColor(false), Original) << C;
		// Alpha stays off the sRGB curve and is only divided by 255.
		EXPECT_FLOAT_EQ(Linear.A, C * 13 % 256 / 255.0f) << C;
	}
}

TEST(ColorTest, ToFColorRoundingAndClamping)
{
	struct FCase
	{
		FLinearColor Color;
		// Chooses the curve for red, green and blue, while alpha is scaled plainly either way: 0.5
		// gives 128 without the curve and 188 with it, but alpha is 128 in both rows.
		bool bSRGB;
		FColor Expected;
	};
	// Values are clamped to 0 to 1, NaN becomes 0, and the rest is rounded to the nearest byte:
	// 0.5 * 255 = 127.5 goes up to 128, 0.499 goes down to 0 and 0.501 up to 1.
	const FCase Cases[] = {
	    {FLinearColor(0.5f, 0.5f, 0.5f, 0.5f), false, FColor(128, 128, 128, 128)},
	    {FLinearColor(0.5f, 0.5f, 0.5f, 0.5f), true, FColor(188, 188, 188, 128)},
	    {FLinearColor(-1.0f, 2.0f, 0.0f, 1.0f), false, FColor(0, 255, 0, 255)},
	    {FLinearColor(-1.0f, 2.0f, 1.0f, 5.0f), true, FColor(0, 255, 255, 255)},
	    {FLinearColor(std::nanf(""), 0.0f, 0.0f, std::nanf("")), true, FColor(0, 0, 0, 0)},
	    {FLinearColor(1.0f / 255.0f, 0.0f, 0.0f, 0.0f), false, FColor(1, 0, 0, 0)},
	    {FLinearColor(0.499f / 255.0f, 0.501f / 255.0f, 0.0f, 1.0f), false, FColor(0, 1, 0, 255)},
	    {FLinearColor::White, true, FColor::White},
	    {FLinearColor::Black, true, FColor::Black},
	    {FLinearColor::Transparent, true, FColor::Transparent},
	    {FLinearColor::Gray, false, FColor(128, 128, 128, 255)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Color.ToFColor(Case.bSRGB), Case.Expected) << U8(Case.Color.ToString()) << " sRGB=" << Case.bSRGB;
	}
	EXPECT_EQ(FLinearColor(0.2f, 0.4f, 0.6f, 0.8f).QuantizeRound(), FLinearColor(0.2f, 0.4f, 0.6f, 0.8f).ToFColor(false));
}

TEST(ColorTest, LinearColorConstantsAndArithmetic)
{
	EXPECT_EQ(FLinearColor::White, FLinearColor(1, 1, 1, 1));
	EXPECT_EQ(FLinearColor::Black, FLinearColor(0, 0, 0, 1));
	EXPECT_EQ(FLinearColor::Transparent, FLinearColor(0, 0, 0, 0));
	EXPECT_EQ(FLinearColor::Red, FLinearColor(1, 0, 0, 1));
	EXPECT_EQ(FLinearColor::Green, FLinearColor(0, 1, 0, 1));
	EXPECT_EQ(FLinearColor::Blue, FLinearColor(0, 0, 1, 1));
	EXPECT_EQ(FLinearColor::Yellow, FLinearColor(1, 1, 0, 1));
	EXPECT_EQ(FLinearColor::Gray, FLinearColor(0.5f, 0.5f, 0.5f, 1));
	EXPECT_EQ(FLinearColor(FColor::White), FLinearColor::White);
	EXPECT_EQ(FLinearColor(FColor::Transparent), FLinearColor::Transparent);

	// Sums, products and quotients of these powers of two are exact in float, so plain equality is
	// fair.
	const FLinearColor A(0.5f, 0.25f, 1.0f, 1.0f);
	const FLinearColor B(0.25f, 0.25f, 0.5f, 0.5f);
	// Arithmetic covers alpha as well and does not clamp: 1.0 + 0.5 stays 1.5 until GetClamped is
	// called.
	EXPECT_EQ(A + B, FLinearColor(0.75f, 0.5f, 1.5f, 1.5f));
	EXPECT_EQ(A - B, FLinearColor(0.25f, 0.0f, 0.5f, 0.5f));
	EXPECT_EQ(A * B, FLinearColor(0.125f, 0.0625f, 0.5f, 0.5f));
	EXPECT_EQ(A / B, FLinearColor(2.0f, 1.0f, 2.0f, 2.0f));
	EXPECT_EQ(A * 2.0f, FLinearColor(1.0f, 0.5f, 2.0f, 2.0f));
	EXPECT_EQ(2.0f * A, A * 2.0f);
	EXPECT_EQ(A / 2.0f, FLinearColor(0.25f, 0.125f, 0.5f, 0.5f));
	FLinearColor C = A;
	C += B;
	C -= B;
	C *= 2.0f;
	C /= 2.0f;
	EXPECT_EQ(C, A);
	EXPECT_NE(A, B);
	// The red values differ by about 0.00001, which the default tolerance must accept.
	EXPECT_TRUE(A.Equals(FLinearColor(0.50001f, 0.25f, 1.0f, 1.0f)));
	EXPECT_FALSE(A.Equals(B));

	EXPECT_EQ(FLinearColor(-1.0f, 0.5f, 2.0f, 1.5f).GetClamped(), FLinearColor(0.0f, 0.5f, 1.0f, 1.0f));
	EXPECT_EQ(A.CopyWithNewOpacity(0.1f), FLinearColor(0.5f, 0.25f, 1.0f, 0.1f));
	EXPECT_EQ(FMath::Lerp(FLinearColor::Black, FLinearColor::White, 0.5f), FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST(ColorTest, HSVConversions)
{
	struct FCase
	{
		FLinearColor RGB;
		// HSV travels in the same type: hue in degrees in R, saturation in G, value in B, and
		// alpha unchanged. For (0.2, 0.4, 0.8) the value is 0.8, the saturation 0.6 / 0.8 = 0.75
		// and the hue 240 - 60 * 0.2 / 0.6 = 220. Greys have no hue and expect 0.
		FLinearColor HSV;
	};
	const FCase Cases[] = {
	    {FLinearColor(1, 0, 0, 1), FLinearColor(0, 1, 1, 1)},
	    {FLinearColor(0, 1, 0, 1), FLinearColor(120, 1, 1, 1)},
	    {FLinearColor(0, 0, 1, 0.5f), FLinearColor(240, 1, 1, 0.5f)},
	    {FLinearColor(1, 1, 0, 1), FLinearColor(60, 1, 1, 1)},
	    {FLinearColor(1, 0, 1, 1), FLinearColor(300, 1, 1, 1)},
	    {FLinearColor(0.5f, 0.5f, 0.5f, 1), FLinearColor(0, 0, 0.5f, 1)},
	    {FLinearColor(0, 0, 0, 1), FLinearColor(0, 0, 0, 1)},
	    {FLinearColor(0.5f, 0.25f, 0.25f, 1), FLinearColor(0, 0.5f, 0.5f, 1)},
	    {FLinearColor(0.2f, 0.4f, 0.8f, 1), FLinearColor(220, 0.75f, 0.8f, 1)},
	};
	for (const FCase& Case : Cases)
	{
		// The tolerance is wider than on the way back because hues run into the hundreds, where
		// neighbouring floats lie further apart.
		EXPECT_TRUE(Case.RGB.LinearRGBToHSV().Equals(Case.HSV, 1e-4f)) << U8(Case.RGB.LinearRGBToHSV().ToString());
		EXPECT_TRUE(Case.HSV.HSVToLinearRGB().Equals(Case.RGB, 1e-5f)) << U8(Case.HSV.HSVToLinearRGB().ToString());
	}
	// Hue wraps.
	EXPECT_TRUE(FLinearColor(360 + 120, 1, 1, 1).HSVToLinearRGB().Equals(FLinearColor::Green, 1e-5f));
	// A negative hue wraps too: -120 is the same as 240, which is blue.
	EXPECT_TRUE(FLinearColor(-120, 1, 1, 1).HSVToLinearRGB().Equals(FLinearColor::Blue, 1e-5f));
	// Round trip over a grid.
	for (int32 R = 0; R <= 4; ++R)
	{
		for (int32 G = 0; G <= 4; ++G)
		{
			for (int32 B = 0; B <= 4; ++B)
			{
				// Five levels per channel make 125 colours, among them black and the greys, which
				// have to survive the trip although their hue is arbitrary.
				const FLinearColor Color(R / 4.0f, G / 4.0f, B / 4.0f, 1.0f);
				EXPECT_TRUE(Color.LinearRGBToHSV().HSVToLinearRGB().Equals(Color, 1e-5f)) << U8(Color.ToString());
			}
		}
	}
	// Lerping in HSV goes the short way round: red (0) to magenta (300) passes through 330.
	const FLinearColor Mid = FLinearColor::LerpUsingHSV(FLinearColor(1, 0, 0, 1), FLinearColor(1, 0, 1, 1), 0.5f);
	// Going the long way round would give 150 instead.
	EXPECT_NEAR(Mid.LinearRGBToHSV().R, 330.0f, 1e-3f);
}

TEST(ColorTest, DesaturateAndLuminance)
{
	const FLinearColor C(1.0f, 0.0f, 0.0f, 0.5f);
	// Red weighs 0.3 and the weights add up to 1, as the check on white shows; the alpha of 0.5
	// plays no part.
	EXPECT_FLOAT_EQ(C.GetLuminance(), 0.3f);
	EXPECT_EQ(C.Desaturate(0.0f), C);
	EXPECT_TRUE(C.Desaturate(1.0f).Equals(FLinearColor(0.3f, 0.3f, 0.3f, 0.5f)));
	// Half way from red to its grey of 0.3: red drops from 1 to 0.65, the others rise from 0 to
	// 0.15, and alpha is kept.
	EXPECT_TRUE(C.Desaturate(0.5f).Equals(FLinearColor(0.65f, 0.15f, 0.15f, 0.5f)));
	EXPECT_FLOAT_EQ(FLinearColor::White.GetLuminance(), 1.0f);
	EXPECT_TRUE(FLinearColor(0.001f, 0.0f, 0.0f).IsAlmostBlack());
	EXPECT_FALSE(FLinearColor::Red.IsAlmostBlack());
}

TEST(ColorTest, SaturatingAddAndRedToGreen)
{
	FColor C(200, 10, 0, 255);
	// The sum stops at 255 in each channel: 200 + 100 would wrap to 44 in a byte, and alpha 255 +
	// 1 to 0.
	C += FColor(100, 10, 5, 1);
	EXPECT_EQ(C, FColor(255, 20, 5, 255));
	EXPECT_EQ(FColor::MakeRedToGreenColorFromScalar(0.0f), FColor(255, 0, 0));
	// Both channels are full at the middle, so the ramp passes through yellow rather than a dark
	// mix.
	EXPECT_EQ(FColor::MakeRedToGreenColorFromScalar(0.5f), FColor(255, 255, 0));
	EXPECT_EQ(FColor::MakeRedToGreenColorFromScalar(1.0f), FColor(0, 255, 0));
}

TEST(ColorTest, CInterpTo)
{
	const FLinearColor From = FLinearColor::Black;
	const FLinearColor To = FLinearColor::White;
	// A speed of 0 means a jump straight to the target, not standing still.
	EXPECT_EQ(FMath::CInterpTo(From, To, 0.1f, 0.0f), To);
	// The share covered is time times speed, here 0.1 * 5 = 0.5. In the next check the product is
	// 5, which must be held at 1 so that the colour does not overshoot.
	EXPECT_TRUE(FMath::CInterpTo(From, To, 0.1f, 5.0f).Equals(FLinearColor(0.5f, 0.5f, 0.5f, 1.0f)));
	EXPECT_EQ(FMath::CInterpTo(From, To, 1.0f, 5.0f), To);
}
