/*
 * Implements the string class, its character and C-string helpers, and URL percent-coding. Text is
 * held as UTF-16; UTF-8 enters through FromUtf8 and leaves through ToUtf8, which put U+FFFD in
 * place of what they cannot decode instead of failing. Searches run from Find through MatchesAt to
 * CharsEqual, and comparisons through Strcmp or Stricmp. All case-insensitive work, GetTypeHash
 * included, folds with FChar::ToLower, so a change there affects searching, equality, ordering and
 * hashing together.
 */
#include "Core/String.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <vector>

namespace
{
	void AppendUtf16(std::u16string& Out, uint32 CodePoint)
	{
		if (CodePoint >= 0x10000)
		{
			// Splits the 20 bits left after the subtraction into two halves: 0x1F600 becomes
			// 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
			CodePoint -= 0x10000;
			Out += static_cast<char16_t>(0xD800 + (CodePoint >> 10));
			Out += static_cast<char16_t>(0xDC00 + (CodePoint & 0x3FF));
		}
		else
		{
			Out += static_cast<char16_t>(CodePoint);
		}
	}

	bool CharsEqual(TCHAR A, TCHAR B, ESearchCase SearchCase)
	{
		return SearchCase == ESearchCase::CaseSensitive ? A == B : FChar::ToLower(A) == FChar::ToLower(B);
	}

	// Does no bounds check: the caller must make sure that Pos plus the length of Sub does not
	// pass the end of Text.
	bool MatchesAt(const std::u16string& Text, SIZE_T Pos, const std::u16string& Sub, ESearchCase SearchCase)
	{
		for (SIZE_T I = 0; I < Sub.size(); ++I)
		{
			if (!CharsEqual(Text[Pos + I], Sub[I], SearchCase))
			{
				return false;
			}
		}
		return true;
	}
}

void KalvCheckFailed(const char* Expr, const char* File, int Line)
{
	std::fprintf(stderr, "Assertion failed: %s at %s:%d\n", Expr, File, Line);
	// Does not return, so code after a failed check never runs.
	std::abort();
}

std::u16string FString::FromUtf8(std::string_view In)
{
	std::u16string Out;
	Out.reserve(In.size());
	SIZE_T I = 0;
	while (I < In.size())
	{
		const uint8 C = static_cast<uint8>(In[I]);
		uint32 CodePoint = 0xFFFD;
		SIZE_T Extra = 0;
		if (C < 0x80)
		{
			CodePoint = C;
		}
		else if ((C & 0xE0) == 0xC0)
		{
			// The lead byte gives the payload bits and the number of continuation bytes: five bits
			// and one byte here, four and two, then three and three in the branches below.
			CodePoint = C & 0x1F;
			Extra = 1;
		}
		else if ((C & 0xF0) == 0xE0)
		{
			CodePoint = C & 0x0F;
			Extra = 2;
		}
		else if ((C & 0xF8) == 0xF0)
		{
			CodePoint = C & 0x07;
			Extra = 3;
		}
		else
		{
			// Not a lead byte, for example a continuation byte with nothing before it.
			Out += u'\xFFFD';
			++I;
			continue;
		}
		bool bValid = true;
		for (SIZE_T K = 1; bValid && K <= Extra; ++K)
		{
			// The sequence is cut off by the end of the input or by a byte that is not of the form
			// 10xxxxxx.
			if (I + K >= In.size() || (static_cast<uint8>(In[I + K]) & 0xC0) != 0x80)
			{
				bValid = false;
				break;
			}
			// Each continuation byte adds six bits. E2 82 AC starts as 2, becomes 0x82 and then
			// 0x20AC, the euro sign.
			CodePoint = (CodePoint << 6) | (static_cast<uint8>(In[I + K]) & 0x3F);
		}
		// Values above 0x10FFFF do not fit in a surrogate pair, and surrogate values would be
		// mistaken for half of one.
		if (!bValid || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
		{
			Out += u'\xFFFD';
			// Skips only the lead byte, so a valid character right behind a broken sequence
			// survives: E2 82 41 gives U+FFFD twice and then "A".
			++I;
			continue;
		}
		AppendUtf16(Out, CodePoint);
		I += Extra + 1;
	}
	return Out;
}

std::string FString::ToUtf8() const
{
	std::string Out;
	Out.reserve(Data.size());
	for (SIZE_T I = 0; I < Data.size(); ++I)
	{
		uint32 CodePoint = Data[I];
		if (CodePoint >= 0xD800 && CodePoint <= 0xDBFF && I + 1 < Data.size() && Data[I + 1] >= 0xDC00 && Data[I + 1] <= 0xDFFF)
		{
			// Reverses AppendUtf16: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
			// extra increment skips the low half.
			CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (Data[I + 1] - 0xDC00);
			++I;
		}
		else if (CodePoint >= 0xD800 && CodePoint <= 0xDFFF)
		{
			// A surrogate without its partner has no UTF-8 form.
			CodePoint = 0xFFFD;
		}
		if (CodePoint < 0x80)
		{
			Out += static_cast<char>(CodePoint);
		}
		else if (CodePoint < 0x800)
		{
			// The lead byte marks the length and holds the top bits, the rest carry six bits each:
			// U+00E9 becomes C3 A9.
			Out += static_cast<char>(0xC0 | (CodePoint >> 6));
			Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
		}
		else if (CodePoint < 0x10000)
		{
			Out += static_cast<char>(0xE0 | (CodePoint >> 12));
			Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
			Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
		}
		else
		{
			Out += static_cast<char>(0xF0 | (CodePoint >> 18));
			Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
			Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
			Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
		}
	}
	return Out;
}

TArray<TCHAR> FString::GetCharArray() const
{
	// The extra element is the terminating null, so the array of an empty string has one entry.
	TArray<TCHAR> Out(Data.c_str(), Len() + 1);
	return Out;
}

void FString::InsertAt(int32 Index, const FString& Str)
{
	Index = std::clamp(Index, 0, Len());
	Data.insert(static_cast<SIZE_T>(Index), Str.Data);
}

void FString::RemoveAt(int32 Index, int32 Count)
{
	if (Index < 0 || Index >= Len() || Count <= 0)
	{
		return;
	}
	// Trims Count to what is left: removing 10 units at index 3 of a five-unit string drops the
	// last two.
	Data.erase(static_cast<SIZE_T>(Index), static_cast<SIZE_T>(std::min(Count, Len() - Index)));
}

bool FString::Equals(const FString& Other, ESearchCase SearchCase) const
{
	// Case folding maps one unit to one unit, so texts of different length cannot be equal and
	// need no comparison.
	return Data.size() == Other.Data.size() && Compare(Other, SearchCase) == 0;
}

int32 FString::Compare(const FString& Other, ESearchCase SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other) : FCString::Stricmp(**this, *Other);
}

int32 FString::Find(const FString& SubStr, ESearchCase SearchCase, ESearchDir SearchDir, int32 StartPosition) const
{
	const int32 SubLen = SubStr.Len();
	const int32 TextLen = Len();
	if (SubLen == 0)
	{
		// Empty text is never found, so Contains returns false and Split fails for it.
		return INDEX_NONE;
	}
	if (SearchDir == ESearchDir::FromStart)
	{
		const int32 First = std::max(StartPosition, 0);
		// The loop condition keeps MatchesAt inside the text, also when SubStr is longer than it.
		for (int32 I = First; I + SubLen <= TextLen; ++I)
		{
			if (MatchesAt(Data, static_cast<SIZE_T>(I), SubStr.Data, SearchCase))
			{
				return I;
			}
		}
		return INDEX_NONE;
	}
	// From the end: the match must end at or before StartPosition.
	int32 End = (StartPosition == INDEX_NONE || StartPosition > TextLen) ? TextLen : StartPosition;
	// Starts at the last place where SubStr still ends by End. Looking for "abc" in "abcabc" with
	// StartPosition 5 tries 2, 1 and 0 and returns 0, as the match at 3 would end at 6.
	for (int32 I = End - SubLen; I >= 0; --I)
	{
		if (MatchesAt(Data, static_cast<SIZE_T>(I), SubStr.Data, SearchCase))
		{
			return I;
		}
	}
	return INDEX_NONE;
}

bool FString::FindChar(TCHAR Ch, int32& OutIndex) const
{
	const auto Pos = Data.find(Ch);
	// The index is written on a miss too, so callers may read it without testing the result.
	OutIndex = Pos == StringType::npos ? INDEX_NONE : static_cast<int32>(Pos);
	return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Ch, int32& OutIndex) const
{
	const auto Pos = Data.rfind(Ch);
	OutIndex = Pos == StringType::npos ? INDEX_NONE : static_cast<int32>(Pos);
	return OutIndex != INDEX_NONE;
}

bool FString::StartsWith(const FString& Prefix, ESearchCase SearchCase) const
{
	// An empty prefix gives false, unlike the standard library's starts_with. EndsWith treats an
	// empty suffix alike.
	return !Prefix.IsEmpty() && Prefix.Len() <= Len() && MatchesAt(Data, 0, Prefix.Data, SearchCase);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase SearchCase) const
{
	return !Suffix.IsEmpty() && Suffix.Len() <= Len() &&
	       MatchesAt(Data, static_cast<SIZE_T>(Len() - Suffix.Len()), Suffix.Data, SearchCase);
}

FString FString::Replace(const FString& From, const FString& To, ESearchCase SearchCase) const
{
	FString Copy(*this);
	Copy.ReplaceInline(From, To, SearchCase);
	return Copy;
}

int32 FString::ReplaceInline(const FString& From, const FString& To, ESearchCase SearchCase)
{
	if (From.IsEmpty() || IsEmpty())
	{
		return 0;
	}
	// The result is built apart from Data, so inserted text is not searched again and To may
	// contain From without looping.
	StringType Out;
	Out.reserve(Data.size());
	int32 Count = 0;
	SIZE_T I = 0;
	while (I < Data.size())
	{
		if (I + From.Data.size() <= Data.size() && MatchesAt(Data, I, From.Data, SearchCase))
		{
			Out += To.Data;
			// Matches do not overlap: replacing "aa" by "b" in "aaa" gives "ba" and a count of 1.
			I += From.Data.size();
			++Count;
		}
		else
		{
			Out += Data[I++];
		}
	}
	Data = std::move(Out);
	return Count;
}

FString FString::ReplaceCharWithEscapedChar() const
{
	FString Out;
	for (TCHAR C : Data)
	{
		// Each source unit is looked at once, so the backslashes added here are not escaped again.
		switch (C)
		{
		case u'\\': Out += u"\\\\"; break;
		case u'\n': Out += u"\\n"; break;
		case u'\r': Out += u"\\r"; break;
		case u'\t': Out += u"\\t"; break;
		case u'"': Out += u"\\\""; break;
		default: Out += C;
		}
	}
	return Out;
}

FString FString::Mid(int32 Start, int32 Count) const
{
	if (Count < 0)
	{
		return FString();
	}
	// 64-bit arithmetic, because Start plus the default Count of 0x7fffffff would overflow int32.
	const int64 Length = Len();
	const int64 RequestedStart = Start;
	const int64 First = std::clamp<int64>(Start, 0, Length);
	// Counts from the requested start, not the clamped one: Mid(-2, 5) of "abcdef" ends at 3 and
	// gives "abc".
	const int64 End = std::clamp<int64>(RequestedStart + Count, First, Length);
	return FString(Data.substr(static_cast<SIZE_T>(First), static_cast<SIZE_T>(End - First)));
}

FString FString::Left(int32 Count) const { return FString(Data.substr(0, static_cast<SIZE_T>(std::clamp(Count, 0, Len())))); }

FString FString::Right(int32 Count) const
{
	const int32 N = std::clamp(Count, 0, Len());
	return FString(Data.substr(static_cast<SIZE_T>(Len() - N)));
}

// Drops units from the end: LeftChop(2) of "hello" is "hel".
FString FString::LeftChop(int32 Count) const { return Left(Len() - std::clamp(Count, 0, Len())); }

// Drops units from the front: RightChop(2) of "hello" is "llo".
FString FString::RightChop(int32 Count) const { return Right(Len() - std::clamp(Count, 0, Len())); }

bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase SearchCase, ESearchDir SearchDir) const
{
	const int32 Pos = Find(InS, SearchCase, SearchDir);
	if (Pos == INDEX_NONE)
	{
		// The outputs are left untouched when the separator is missing.
		return false;
	}
	if (LeftS)
	{
		*LeftS = Left(Pos);
	}
	if (RightS)
	{
		*RightS = Mid(Pos + InS.Len());
	}
	return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty) const
{
	OutArray.Reset();
	const StringType Delim(Delimiter ? Delimiter : u"");
	if (Delim.empty())
	{
		// With nothing to split on, the whole text is the single part.
		if (!IsEmpty() || !bCullEmpty)
		{
			OutArray.Add(*this);
		}
		return OutArray.Num();
	}
	SIZE_T Start = 0;
	while (true)
	{
		// Delimiters match case-sensitively, unlike the default of Find.
		const SIZE_T Pos = Data.find(Delim, Start);
		const SIZE_T End = Pos == StringType::npos ? Data.size() : Pos;
		// "a,,b" gives two parts with bCullEmpty and three without; a trailing delimiter then
		// yields a last empty part as well.
		if (End > Start || !bCullEmpty)
		{
			OutArray.Add(FString(Data.substr(Start, End - Start)));
		}
		if (Pos == StringType::npos)
		{
			break;
		}
		Start = Pos + Delim.size();
	}
	return OutArray.Num();
}

FString FString::TrimStart() const
{
	SIZE_T I = 0;
	while (I < Data.size() && FChar::IsWhitespace(Data[I]))
	{
		++I;
	}
	return FString(Data.substr(I));
}

FString FString::TrimEnd() const
{
	SIZE_T N = Data.size();
	while (N > 0 && FChar::IsWhitespace(Data[N - 1]))
	{
		--N;
	}
	return FString(Data.substr(0, N));
}

FString FString::TrimStartAndEnd() const { return TrimStart().TrimEnd(); }

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
	// The length test keeps a lone quote from counting as both the opening and the closing one.
	// Only one pair is removed.
	const bool bQuoted = Len() >= 2 && Data.front() == u'"' && Data.back() == u'"';
	if (bQuotesRemoved)
	{
		*bQuotesRemoved = bQuoted;
	}
	return bQuoted ? Mid(1, Len() - 2) : *this;
}

FString FString::ToUpper() const
{
	FString Out(*this);
	for (TCHAR& C : Out.Data)
	{
		C = FChar::ToUpper(C);
	}
	return Out;
}

FString FString::ToLower() const
{
	FString Out(*this);
	for (TCHAR& C : Out.Data)
	{
		C = FChar::ToLower(C);
	}
	return Out;
}

FString FString::Reverse() const { return FString(StringType(Data.rbegin(), Data.rend())); }

// FCString::IsNumeric accepts empty text, so emptiness is ruled out here.
bool FString::IsNumeric() const { return !IsEmpty() && FCString::IsNumeric(**this); }

FString FString::FromInt(int64 Value) { return FString(std::to_string(Value)); }

FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
	if (std::isnan(Value))
	{
		return FString(u"nan");
	}
	if (std::isinf(Value))
	{
		return FString(Value < 0 ? u"-inf" : u"inf");
	}
	if (Value == 0.0)
	{
		Value = 0.0; // no "-0"
	}
	// Large enough for fixed notation of any double: the largest has 309 integer digits, and the
	// smallest need about 324 decimals.
	char Buffer[400];
	const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::fixed);
	std::string Text(Buffer, Result.ptr);
	const auto Dot = Text.find('.');
	int32 Decimals = Dot == std::string::npos ? 0 : static_cast<int32>(Text.size() - Dot - 1);
	if (Decimals < MinFractionalDigits)
	{
		if (Dot == std::string::npos && MinFractionalDigits > 0)
		{
			// A whole number comes without a point, and zeros added directly would change its
			// value: 3 with two digits becomes "3.00".
			Text += '.';
		}
		Text.append(static_cast<SIZE_T>(MinFractionalDigits - Decimals), '0');
	}
	return FString(Text);
}

FString FString::FormatAsNumber(int64 Value)
{
	const bool bNegative = Value < 0;
	std::string Digits = std::to_string(Value);
	if (bNegative)
	{
		// The sign is removed from the text rather than by negating Value, because the smallest
		// int64 has no positive counterpart.
		Digits.erase(0, 1);
	}
	std::string Out;
	const SIZE_T N = Digits.size();
	for (SIZE_T I = 0; I < N; ++I)
	{
		// A comma goes in wherever a multiple of three digits remains: 1234567 gets one with 6
		// left and one with 3 left, giving 1,234,567.
		if (I > 0 && (N - I) % 3 == 0)
		{
			Out += ',';
		}
		Out += Digits[I];
	}
	return FString((bNegative ? "-" : "") + Out);
}

FString FString::Join(const TArray<FString>& Parts, const TCHAR* Separator)
{
	FString Out;
	for (int32 I = 0; I < Parts.Num(); ++I)
	{
		if (I > 0)
		{
			Out += Separator;
		}
		Out += Parts[I];
	}
	return Out;
}

FString FString::FormatUtf8(const char* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	va_list Copy;
	// The first vsnprintf uses up Args, so a second pass needs its own copy.
	va_copy(Copy, Args);
	char Small[256];
	const int Needed = std::vsnprintf(Small, sizeof(Small), Format, Args);
	va_end(Args);
	if (Needed < 0)
	{
		va_end(Copy);
		return FString();
	}
	// Strictly less, as the count leaves out the terminating null: 255 characters fit in Small,
	// 256 take the second pass.
	if (static_cast<SIZE_T>(Needed) < sizeof(Small))
	{
		va_end(Copy);
		return FString(std::string(Small, static_cast<SIZE_T>(Needed)));
	}
	std::vector<char> Big(static_cast<SIZE_T>(Needed) + 1);
	std::vsnprintf(Big.data(), Big.size(), Format, Copy);
	va_end(Copy);
	return FString(std::string(Big.data(), static_cast<SIZE_T>(Needed)));
}

uint32 GetTypeHash(const FString& S)
{
	// FNV-1a over lower-cased code units, so equal-ignoring-case texts hash alike.
	uint32 Hash = 2166136261u;
	for (TCHAR C : S.GetStorage())
	{
		Hash = (Hash ^ FChar::ToLower(C)) * 16777619u;
	}
	return Hash;
}

TCHAR FChar::ToUpper(TCHAR C)
{
	if (C >= u'a' && C <= u'z')
	{
		return static_cast<TCHAR>(C - 32);
	}
	if (C < 0x80)
	{
		return C;
	}
	// 0xF7 is the division sign, which sits among the accented letters but has no case.
	if ((C >= 0xE0 && C <= 0xFE && C != 0xF7))
	{
		return static_cast<TCHAR>(C - 32);
	}
	if (C == 0xFF)
	{
		// The one Latin-1 letter here whose upper-case form lies outside Latin-1. ToLower maps it
		// back.
		return 0x178;
	}
	// Latin Extended-A pairs upper/lower on even/odd code points, with two shifted runs.
	if ((C >= 0x100 && C <= 0x137) || (C >= 0x14A && C <= 0x177))
	{
		// Clearing the low bit turns 0x101 into 0x100 and leaves an upper-case letter as it is.
		return static_cast<TCHAR>(C & ~1u);
	}
	if ((C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E))
	{
		// In these runs upper case is odd: 0x13A becomes 0x139. ToLower must keep the same ranges
		// for the two to stay inverse.
		return (C & 1u) ? C : static_cast<TCHAR>(C - 1);
	}
	return C;
}

TCHAR FChar::ToLower(TCHAR C)
{
	if (C >= u'A' && C <= u'Z')
	{
		return static_cast<TCHAR>(C + 32);
	}
	if (C < 0x80)
	{
		return C;
	}
	if (C >= 0xC0 && C <= 0xDE && C != 0xD7)
	{
		return static_cast<TCHAR>(C + 32);
	}
	if (C == 0x178)
	{
		return 0xFF;
	}
	if ((C >= 0x100 && C <= 0x137) || (C >= 0x14A && C <= 0x177))
	{
		return static_cast<TCHAR>(C | 1u);
	}
	if ((C >= 0x139 && C <= 0x148) || (C >= 0x179 && C <= 0x17E))
	{
		return (C & 1u) ? static_cast<TCHAR>(C + 1) : C;
	}
	return C;
}

namespace
{
	// Skips leading white space and reads an optional sign and decimal digits, saturating.
	int64 ParseLeadingInteger(const TCHAR* Str, int64 Min, int64 Max)
	{
		if (!Str)
		{
			return 0;
		}
		while (*Str && FChar::IsWhitespace(*Str))
		{
			++Str;
		}
		bool bNegative = false;
		if (*Str == u'-' || *Str == u'+')
		{
			bNegative = *Str == u'-';
			++Str;
		}
		int64 Value = 0;
		bool bSaturated = false;
		for (; FChar::IsDigit(*Str); ++Str)
		{
			if (!bSaturated)
			{
				// Tests before multiplying, so Value never overflows. For 9223372036854775808 the
				// last digit gives 922337203685477580 > 922337203685477579 and saturates; with a
				// minus sign the result is Min, which is exact for int64.
				if (Value > (std::numeric_limits<int64>::max() - (*Str - u'0')) / 10)
				{
					bSaturated = true;
				}
				else
				{
					Value = Value * 10 + (*Str - u'0');
				}
			}
		}
		if (bSaturated)
		{
			return bNegative ? Min : Max;
		}
		Value = bNegative ? -Value : Value;
		// Narrows to the caller's range: Atoi of "3000000000" returns 2147483647.
		return std::clamp(Value, Min, Max);
	}
}

int32 FCString::Atoi(const TCHAR* Str)
{
	return static_cast<int32>(ParseLeadingInteger(Str, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

int64 FCString::Atoi64(const TCHAR* Str)
{
	return ParseLeadingInteger(Str, std::numeric_limits<int64>::min(), std::numeric_limits<int64>::max());
}

double FCString::Atod(const TCHAR* Str)
{
	if (!Str)
	{
		return 0.0;
	}
	while (*Str && FChar::IsWhitespace(*Str))
	{
		++Str;
	}
	// Only the leading run of number characters; from_chars is locale-free.
	std::string Narrow;
	for (const TCHAR* P = Str; *P && Narrow.size() < 512; ++P)
	{
		const TCHAR C = *P;
		if (C > 0x7F)
		{
			break;
		}
		Narrow += static_cast<char>(C);
	}
	const char* Begin = Narrow.c_str();
	bool bNegative = false;
	// The sign is taken off by hand because from_chars does not accept a leading "+".
	if (*Begin == '+' || *Begin == '-')
	{
		bNegative = *Begin == '-';
		++Begin;
	}
	double Value = 0.0;
	// Stops at the first character that does not continue the number, so "12px" gives 12.
	const auto Result = std::from_chars(Begin, Narrow.c_str() + Narrow.size(), Value, std::chars_format::general);
	if (Result.ec == std::errc::result_out_of_range)
	{
		return 0.0;
	}
	if (Result.ec != std::errc())
	{
		return 0.0;
	}
	return bNegative ? -Value : Value;
}

float FCString::Atof(const TCHAR* Str) { return static_cast<float>(Atod(Str)); }

bool FCString::IsNumeric(const TCHAR* Str)
{
	if (!Str)
	{
		return false;
	}
	if (*Str == u'-' || *Str == u'+')
	{
		++Str;
	}
	bool bHasDot = false;
	for (; *Str; ++Str)
	{
		if (*Str == u'.')
		{
			if (bHasDot)
			{
				return false;
			}
			bHasDot = true;
		}
		else if (!FChar::IsDigit(*Str))
		{
			// White space and exponents are refused, although Atod skips the former in front and
			// reads the latter.
			return false;
		}
	}
	return true;
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	A = A ? A : u"";
	B = B ? B : u"";
	for (;; ++A, ++B)
	{
		const TCHAR CA = FChar::ToLower(*A);
		const TCHAR CB = FChar::ToLower(*B);
		// If one text ends first, its null differs from the other's unit, so neither pointer runs
		// past its end. The result is the difference of the two units, not just -1, 0 or 1.
		if (CA != CB || CA == 0)
		{
			return static_cast<int32>(CA) - static_cast<int32>(CB);
		}
	}
}

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	A = A ? A : u"";
	B = B ? B : u"";
	for (;; ++A, ++B)
	{
		if (*A != *B || *A == 0)
		{
			return static_cast<int32>(*A) - static_cast<int32>(*B);
		}
	}
}

int32 FCString::Strlen(const TCHAR* Str) { return Str ? static_cast<int32>(std::char_traits<char16_t>::length(Str)) : 0; }

FString FGenericPlatformHttp::UrlEncode(const FString& Text)
{
	static const char* Hex = "0123456789ABCDEF";
	const std::string Utf8 = Text.ToUtf8();
	std::string Out;
	Out.reserve(Utf8.size() * 3);
	// Unsigned, so that C >> 4 stays between 0 and 15 as an index into Hex.
	for (unsigned char C : Utf8)
	{
		if ((C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '-' || C == '_' || C == '.' || C == '~')
		{
			Out += static_cast<char>(C);
		}
		else
		{
			// Works byte by byte: a space becomes %20 and U+00E9, two bytes in UTF-8, becomes
			// %C3%A9.
			Out += '%';
			Out += Hex[C >> 4];
			Out += Hex[C & 15];
		}
	}
	return FString(Out);
}

FString FGenericPlatformHttp::UrlDecode(const FString& Text)
{
	const std::string In = Text.ToUtf8();
	std::string Out;
	auto HexValue = [](char C) -> int
	{
		if (C >= '0' && C <= '9')
			return C - '0';
		if (C >= 'a' && C <= 'f')
			return C - 'a' + 10;
		if (C >= 'A' && C <= 'F')
			return C - 'A' + 10;
		return -1;
	};
	for (SIZE_T I = 0; I < In.size(); ++I)
	{
		// A "%" without two hex digits behind it is kept as it is, so "100%" survives.
		if (In[I] == '%' && I + 2 < In.size() && HexValue(In[I + 1]) >= 0 && HexValue(In[I + 2]) >= 0)
		{
			Out += static_cast<char>(HexValue(In[I + 1]) * 16 + HexValue(In[I + 2]));
			I += 2;
		}
		else if (In[I] == '+')
		{
			// UrlEncode writes a real plus as %2B, so its output decodes back correctly.
			Out += ' ';
		}
		else
		{
			Out += In[I];
		}
	}
	// Converted only after all bytes are collected, since one character may span several escapes.
	return FString(Out);
}
