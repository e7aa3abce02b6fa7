/*
 * Checks string comparison, searching, slicing, formatting, number parsing and UTF-8 or URL
 * conversion. Equality of FString ignores case by default, so tests that care about case use
 * Equals with CaseSensitive or compare UTF-8 text. Tables hold the edge cases: out-of-range
 * indices, rounding ties, malformed numbers and invalid bytes. Expected results follow C rules for
 * printf and parsing, while slicing clamps instead of failing.
 */
#include "Core/CoreMinimal.h"

#include <gtest/gtest.h>

TEST(FString, ComparisonIgnoresCaseUnlessAsked)
{
	EXPECT_TRUE(FString(TEXT("Madrid")) == FString(TEXT("MADRID")));
	EXPECT_FALSE(FString(TEXT("Madrid")).Equals(TEXT("MADRID"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FString(TEXT("Madrid")).Equals(TEXT("MADRID"), ESearchCase::IgnoreCase));
	EXPECT_TRUE(FString() == FString(TEXT("")));
	// Case folding must reach beyond ASCII, so that ñ and Ñ match.
	EXPECT_TRUE(FString(TEXT("año")) == FString(TEXT("AÑO")));
	EXPECT_LT(FString(TEXT("abc")), FString(TEXT("ABD")));
	// Strings that compare equal must hash equally, or lookups in hashed containers would miss
	// keys that differ in case.
	EXPECT_EQ(GetTypeHash(FString(TEXT("Plaza"))), GetTypeHash(FString(TEXT("PLAZA"))));
}

TEST(FString, FindFromStartAndEnd)
{
	// The brackets sit at indices 2, 5 and 8, and the length is 9.
	const FString S(TEXT("12[34[56["));
	struct FCase
	{
		const TCHAR* Sub;
		ESearchCase Case;
		ESearchDir Dir;
		int32 Start;
		int32 Expected;
	};
	const FCase Cases[] = {
	    {u"[", ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, 2},
	    {u"[", ESearchCase::IgnoreCase, ESearchDir::FromStart, 3, 5},
	    {u"[", ESearchCase::IgnoreCase, ESearchDir::FromStart, 5, 5},
	    {u"[", ESearchCase::IgnoreCase, ESearchDir::FromStart, 9, INDEX_NONE},
	    {u"[", ESearchCase::IgnoreCase, ESearchDir::FromStart, -7, 2},
	    {u"[", ESearchCase::IgnoreCase, ESearchDir::FromEnd, INDEX_NONE, 8},
	    {u"[", ESearchCase::IgnoreCase, ESearchDir::FromEnd, 8, 5},
	    {u"[", ESearchCase::IgnoreCase, ESearchDir::FromEnd, 2, INDEX_NONE},
	    {u"x", ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
	    {u"", ESearchCase::IgnoreCase, ESearchDir::FromStart, INDEX_NONE, INDEX_NONE},
	};
	// Searching from the start includes the start index, and -7 is treated as 0. Searching from
	// the end excludes it, so starting at 8 finds 5. An empty substring is not found.
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(S.Find(C.Sub, C.Case, C.Dir, C.Start), C.Expected) << FString(C.Sub).ToUtf8() << " from " << C.Start;
	}
	EXPECT_EQ(FString(TEXT("Ibex IBEX")).Find(TEXT("ibex"), ESearchCase::CaseSensitive), INDEX_NONE);
	EXPECT_EQ(FString(TEXT("Ibex IBEX")).Find(TEXT("IBEX"), ESearchCase::CaseSensitive), 5);
	EXPECT_EQ(FString(TEXT("Ibex IBEX")).Find(TEXT("ibex")), 0);
	EXPECT_TRUE(FString(TEXT("GrafHisto/GrH")).Contains(TEXT("grh")));
	EXPECT_TRUE(FString(TEXT("Fondo.png")).EndsWith(TEXT(".PNG")));
	EXPECT_FALSE(FString(TEXT("Fondo.png")).EndsWith(TEXT(".PNG"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FString(TEXT("http://x")).StartsWith(TEXT("HTTP")));
}

TEST(FString, SubstringsClamp)
{
	const FString S(TEXT("abcdef"));
	EXPECT_EQ(S.Mid(2, 2), TEXT("cd"));
	EXPECT_EQ(S.Mid(4), TEXT("ef"));
	EXPECT_EQ(S.Mid(10, 3), TEXT(""));
	// The requested range runs from -2 up to 2 and is clipped to the string, so two characters
	// remain of the four asked for.
	EXPECT_EQ(S.Mid(-2, 4), TEXT("ab"));
	EXPECT_EQ(S.Mid(2, -1), TEXT(""));
	EXPECT_EQ(S.Left(10), TEXT("abcdef"));
	EXPECT_EQ(S.Left(-1), TEXT(""));
	EXPECT_EQ(S.Right(2), TEXT("ef"));
	EXPECT_EQ(S.Right(99), TEXT("abcdef"));
	EXPECT_EQ(S.LeftChop(2), TEXT("abcd"));
	EXPECT_EQ(S.LeftChop(99), TEXT(""));
	EXPECT_EQ(S.RightChop(2), TEXT("cdef"));
	EXPECT_EQ(S.RightChop(-3), TEXT("abcdef"));
	EXPECT_EQ(S.Len(), 6);
}

TEST(FString, ReplaceSplitParseTrim)
{
	// The order matters: thousands dots go first, because otherwise the new decimal point would be
	// removed with them.
	EXPECT_EQ(FString(TEXT("1.234,56")).Replace(TEXT("."), TEXT("")).Replace(TEXT(","), TEXT(".")), TEXT("1234.56"));
	EXPECT_EQ(FString(TEXT("Hola hola")).Replace(TEXT("HOLA"), TEXT("x")), TEXT("x x"));
	EXPECT_EQ(FString(TEXT("Hola hola")).Replace(TEXT("hola"), TEXT("x"), ESearchCase::CaseSensitive), TEXT("Hola x"));
	FString In(TEXT("a a a"));
	EXPECT_EQ(In.ReplaceInline(TEXT(" "), TEXT("%20")), 2);
	EXPECT_TRUE(In.Equals(TEXT("a%20a%20a"), ESearchCase::CaseSensitive));

	FString L, R;
	EXPECT_TRUE(FString(TEXT("key=value=x")).Split(TEXT("="), &L, &R));
	EXPECT_EQ(L, TEXT("key"));
	EXPECT_EQ(R, TEXT("value=x"));
	// From the end, the split falls on the last separator, so the left part keeps the first one.
	EXPECT_TRUE(FString(TEXT("key=value=x")).Split(TEXT("="), &L, &R, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
	EXPECT_EQ(L, TEXT("key=value"));
	EXPECT_FALSE(FString(TEXT("none")).Split(TEXT("="), &L, &R));

	TArray<FString> Parts;
	EXPECT_EQ(FString(TEXT("1[2[[3[")).ParseIntoArray(Parts, TEXT("[")), 3);
	EXPECT_EQ(Parts[2], TEXT("3"));
	// Keeping empty pieces gives 1, 2, an empty one between the doubled brackets, 3, and an empty
	// one after the last bracket. The default call above drops both empties.
	EXPECT_EQ(FString(TEXT("1[2[[3[")).ParseIntoArray(Parts, TEXT("["), false), 5);
	EXPECT_EQ(Parts[2], TEXT(""));
	EXPECT_EQ(FString().ParseIntoArray(Parts, TEXT("[")), 0);

	EXPECT_EQ(FString(TEXT(" \t x y \r\n")).TrimStartAndEnd(), TEXT("x y"));
	EXPECT_EQ(FString(TEXT("  ")).TrimStartAndEnd(), TEXT(""));
	EXPECT_EQ(FString(TEXT("ñandú")).ToUpper(), TEXT("ÑANDÚ"));
	EXPECT_TRUE(FString(TEXT("ÁBC")).ToLower().Equals(TEXT("ábc"), ESearchCase::CaseSensitive));
}

TEST(FString, PrintfFollowsC)
{
	struct FCase
	{
		FString Got;
		const char* Expected;
	};
	// 1.005 and 2.675 are stored slightly below the tie, so they round down. 0.125 and 2.5 are
	// exact ties and go to the even digit, giving 0.12 and 2.
	const FCase Cases[] = {
	    {FString::Printf(TEXT("%.2f"), 1.005), "1.00"},
	    {FString::Printf(TEXT("%.2f"), 2.675), "2.67"},
	    {FString::Printf(TEXT("%.2f"), 0.125), "0.12"},
	    {FString::Printf(TEXT("%.0f"), 2.5), "2"},
	    {FString::Printf(TEXT("%.0f"), 3.5), "4"},
	    {FString::Printf(TEXT("%.0f"), -0.4), "-0"},
	    {FString::Printf(TEXT("%.2d"), 7), "07"},
	    {FString::Printf(TEXT("%02d:%02d"), 9, 5), "09:05"},
	    {FString::Printf(TEXT("%d%%"), 12), "12%"},
	    {FString::Printf(TEXT("%s=%s"), FString(TEXT("Ñ")), TEXT("b")), "Ñ=b"},
	    {FString::Printf(TEXT("%lld"), static_cast<long long>(9000000000LL)), "9000000000"},
	    {FString::Printf(TEXT("%5.1f|"), 3.14159), "  3.1|"},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(C.Got.ToUtf8(), C.Expected);
	}
	// A result this long checks that formatting does not cut the text off at a small fixed buffer.
	const FString Long = FString::Printf(TEXT("%s"), FString::ChrN(1000, u'x'));
	EXPECT_EQ(Long.Len(), 1000);
}

TEST(FString, NumbersToText)
{
	struct FCase
	{
		double Value;
		const char* Expected;
	};
	const FCase Sanitize[] = {{1.0, "1.0"}, {0.1, "0.1"}, {-2.5, "-2.5"}, {1e20, "100000000000000000000.0"}, {-0.0, "0.0"},
	    {123.456, "123.456"}, {1.0 / 3.0, "0.3333333333333333"}};
	for (const FCase& C : Sanitize)
	{
		EXPECT_EQ(FString::SanitizeFloat(C.Value).ToUtf8(), C.Expected);
		// The printed digits must parse back to the same double. Negative zero prints without its
		// sign, hence the special case.
		EXPECT_EQ(FCString::Atod(*FString::SanitizeFloat(C.Value)), C.Value == 0 ? 0.0 : C.Value);
	}
	EXPECT_EQ(FString::SanitizeFloat(2.0, 0).ToUtf8(), "2");

	struct FIntCase
	{
		int64 Value;
		const char* Expected;
	};
	const FIntCase Grouped[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"}, {-1234, "-1,234"},
	    {-12, "-12"}, {9876543210LL, "9,876,543,210"}};
	for (const FIntCase& C : Grouped)
	{
		EXPECT_EQ(FString::FormatAsNumber(C.Value).ToUtf8(), C.Expected);
	}
	EXPECT_EQ(FText::AsNumber(1234567).ToString().ToUtf8(), "1,234,567");
	// By default at most three fractional digits are kept, so .5678 rounds to .568.
	EXPECT_EQ(FText::AsNumber(1234.5678).ToString().ToUtf8(), "1,234.568");
	FNumberFormattingOptions NoGroup = FNumberFormattingOptions::DefaultNoGrouping();
	// Equal minimum and maximum fix the number of decimals: 1234.5 is padded to 1234.50.
	NoGroup.MinimumFractionalDigits = 2;
	NoGroup.MaximumFractionalDigits = 2;
	EXPECT_EQ(FText::AsNumber(1234.5, &NoGroup).ToString().ToUtf8(), "1234.50");
}

TEST(FCString, ParsesLikeCOnGarbage)
{
	struct FCase
	{
		const TCHAR* Text;
		int32 Int;
		double Float;
	};
	// Parsing skips leading spaces and stops at the first character that does not fit, so 1e3 is 1
	// as an integer but 1000 as a double. Integers beyond int32 saturate, and text without digits
	// gives 0.
	const FCase Cases[] = {
	    {u"42", 42, 42.0},
	    {u"  -17abc", -17, -17.0},
	    {u"+8", 8, 8.0},
	    {u"abc", 0, 0.0},
	    {u"", 0, 0.0},
	    {u"3.75", 3, 3.75},
	    {u"1e3", 1, 1000.0},
	    {u".5", 0, 0.5},
	    {u"99999999999", 2147483647, 99999999999.0},
	    {u"-99999999999", -2147483647 - 1, -99999999999.0},
	    {u"12,5", 12, 12.0},
	    {u"-", 0, 0.0},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(FCString::Atoi(C.Text), C.Int) << FString(C.Text).ToUtf8();
		EXPECT_DOUBLE_EQ(FCString::Atod(C.Text), C.Float) << FString(C.Text).ToUtf8();
	}
	EXPECT_EQ(FCString::Atoi(nullptr), 0);
	EXPECT_EQ(FCString::Atoi64(TEXT("9000000000")), 9000000000LL);

	// Unlike Atoi, IsNumeric demands that the whole string fits: an optional sign, digits and at
	// most one point.
	EXPECT_TRUE(FCString::IsNumeric(TEXT("-12.5")));
	EXPECT_TRUE(FCString::IsNumeric(TEXT("+3")));
	EXPECT_FALSE(FCString::IsNumeric(TEXT("1.2.3")));
	EXPECT_FALSE(FCString::IsNumeric(TEXT("12a")));
	EXPECT_FALSE(FString().IsNumeric());
	EXPECT_EQ(FCString::Stricmp(TEXT("abc"), TEXT("ABC")), 0);
	EXPECT_LT(FCString::Stricmp(TEXT("abc"), TEXT("abd")), 0);
	EXPECT_GT(FCString::Stricmp(TEXT("abcd"), TEXT("ABC")), 0);
}

TEST(FString, Utf8BoundariesAndUrlEncoding)
{
	const FString S(u8"Ñu €𝄞");
	EXPECT_EQ(S.Len(), 6); // the clef takes two UTF-16 code units
	EXPECT_EQ(FString(S.ToUtf8()), S);
	EXPECT_EQ(FString("\xff\xfe").Len(), 2); // invalid bytes become replacement characters
	// Encoding works on UTF-8 bytes, so ñ becomes the two escapes %C3%B1, while ~ - _ . stay as
	// they are.
	EXPECT_EQ(FGenericPlatformHttp::UrlEncode(TEXT("a b&c=ñ~-_.")).ToUtf8(), "a%20b%26c%3D%C3%B1~-_.");
	// The final % has no hex digits after it, so it is kept as a plain character.
	EXPECT_EQ(FGenericPlatformHttp::UrlDecode(TEXT("a%20b%26c%3D%C3%B1%")).ToUtf8(), "a b&c=ñ%");
}
