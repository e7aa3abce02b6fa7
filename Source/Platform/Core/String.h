/*
 * Declares a UTF-16 string over a single std::u16string, plus character, C-string and URL helpers
 * on the same text type. Narrow input is decoded as UTF-8 on construction, and ToUtf8 goes the
 * other way. Formatting takes a round trip: Printf turns text arguments into UTF-8 holders with
 * PrintfArg, PrintfImpl unwraps them to C pointers, and FormatUtf8 produces bytes that become
 * UTF-16 again. The comparison operators and std::hash both ignore case, so hashed containers
 * keyed by FString treat "Key" and "key" as one entry.
 */
#pragma once

#include "Core/Array.h"
#include "Core/CoreTypes.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// UTF-16 text with the engine's semantics: search and comparison ignore case
// unless told otherwise, and every index is clamped rather than trusted.
class FString
{
public:
	using StringType = std::u16string;

	FString() = default;
	FString(const TCHAR* Str) : Data(Str ? Str : u"") {}
	// A negative Count is taken as 0; otherwise Str must have at least Count readable units, as no
	// terminator is looked for.
	FString(const TCHAR* Str, int32 Count) : Data(Str, static_cast<SIZE_T>(Count > 0 ? Count : 0)) {}
	FString(int32 Count, const TCHAR* Str) : FString(Str, Count) {}
	FString(std::u16string_view View) : Data(View) {}
	FString(std::u16string Str) : Data(std::move(Str)) {}
	// Narrow text is taken as UTF-8.
	FString(const char* Utf8) : Data(Utf8 ? FromUtf8(Utf8) : StringType()) {}
	FString(const std::string& Utf8) : Data(FromUtf8(Utf8)) {}
	FString(const char8_t* Utf8) : FString(reinterpret_cast<const char*>(Utf8)) {}

	// The dummy int32 only selects this overload, which returns an FString rather than the raw
	// storage type.
	static FString FromUtf8(std::string_view Utf8Text, int32 /*unused*/) { return FString(FromUtf8(Utf8Text)); }
	static StringType FromUtf8(std::string_view Utf8Text);
	std::string ToUtf8() const;

	// Null-terminated, and valid only until the string is changed or destroyed.
	const TCHAR* operator*() const { return Data.c_str(); }
	const StringType& GetStorage() const { return Data; }
	StringType& GetStorage() { return Data; }
	TArray<TCHAR> GetCharArray() const;

	int32 Len() const { return static_cast<int32>(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	void Empty() { Data.clear(); }
	void Reset() { Data.clear(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	TCHAR& operator[](int32 Index)
	{
		// Indexing is checked, not clamped: Len() itself fails, although a terminator is stored
		// there.
		check(IsValidIndex(Index));
		return Data[static_cast<SIZE_T>(Index)];
	}
	const TCHAR& operator[](int32 Index) const
	{
		check(IsValidIndex(Index));
		return Data[static_cast<SIZE_T>(Index)];
	}

	FString& operator+=(const FString& Other)
	{
		Data += Other.Data;
		return *this;
	}
	FString& operator+=(const TCHAR* Other)
	{
		// A null pointer adds nothing.
		Data += (Other ? Other : u"");
		return *this;
	}
	FString& operator+=(TCHAR Ch)
	{
		Data += Ch;
		return *this;
	}
	FString& AppendChar(TCHAR Ch)
	{
		Data += Ch;
		return *this;
	}
	FString& Append(const FString& Other) { return *this += Other; }
	FString& Append(const TCHAR* Str, int32 Count)
	{
		if (Str && Count > 0)
		{
			Data.append(Str, static_cast<SIZE_T>(Count));
		}
		return *this;
	}
	void InsertAt(int32 Index, const FString& Str);
	void RemoveAt(int32 Index, int32 Count = 1);

	friend FString operator+(const FString& A, const FString& B) { return FString(A.Data + B.Data); }
	friend FString operator+(const FString& A, const TCHAR* B) { return A + FString(B); }
	friend FString operator+(const TCHAR* A, const FString& B) { return FString(A) + B; }

	// Equality and ordering ignore case, as the engine's do.
	friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	friend bool operator==(const FString& A, const TCHAR* B) { return A.Equals(FString(B), ESearchCase::IgnoreCase); }
	friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
	friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
	// Uses the same folding as equality, so two texts that compare equal are never ordered before
	// one another, as sorted containers require.
	friend bool operator<(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }
	friend bool operator>(const FString& A, const FString& B) { return B < A; }
	friend bool operator<=(const FString& A, const FString& B) { return !(B < A); }
	friend bool operator>=(const FString& A, const FString& B) { return !(A < B); }

	// Case-sensitive by default, unlike the operators: for "Abc" and "abc", == is true and Equals
	// is false.
	bool Equals(const FString& Other, ESearchCase SearchCase = ESearchCase::CaseSensitive) const;
	int32 Compare(const FString& Other, ESearchCase SearchCase = ESearchCase::CaseSensitive) const;

	// With INDEX_NONE the search covers the whole text in either direction. Otherwise
	// StartPosition is the first index tried from the start, or the limit where a match must end
	// when searching from the end.
	int32 Find(const FString& SubStr, ESearchCase SearchCase = ESearchCase::IgnoreCase, ESearchDir SearchDir = ESearchDir::FromStart,
	    int32 StartPosition = INDEX_NONE) const;
	int32 Find(const TCHAR* SubStr, ESearchCase SearchCase = ESearchCase::IgnoreCase, ESearchDir SearchDir = ESearchDir::FromStart,
	    int32 StartPosition = INDEX_NONE) const
	{
		return Find(FString(SubStr), SearchCase, SearchDir, StartPosition);
	}
	bool Contains(
	    const FString& SubStr, ESearchCase SearchCase = ESearchCase::IgnoreCase, ESearchDir SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool FindChar(TCHAR Ch, int32& OutIndex) const;
	bool FindLastChar(TCHAR Ch, int32& OutIndex) const;
	bool StartsWith(const FString& Prefix, ESearchCase SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase SearchCase = ESearchCase::IgnoreCase) const;

	FString Replace(const FString& From, const FString& To, ESearchCase SearchCase = ESearchCase::IgnoreCase) const;
	int32 ReplaceInline(const FString& From, const FString& To, ESearchCase SearchCase = ESearchCase::IgnoreCase);
	FString ReplaceCharWithEscapedChar() const;

	// The default Count means up to the end, as Mid cuts it to the text's length.
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
	FString Left(int32 Count) const;
	FString Right(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString RightChop(int32 Count) const;
	// The Inline variants build a new string and assign it, so pointers obtained earlier from
	// operator* must not be used afterwards.
	void LeftInline(int32 Count) { *this = Left(Count); }
	void RightInline(int32 Count) { *this = Right(Count); }
	void LeftChopInline(int32 Count) { *this = LeftChop(Count); }
	void RightChopInline(int32 Count) { *this = RightChop(Count); }
	void MidInline(int32 Start, int32 Count = 0x7fffffff) { *this = Mid(Start, Count); }

	// Either output may be null when that half is not wanted.
	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase SearchCase = ESearchCase::IgnoreCase,
	    ESearchDir SearchDir = ESearchDir::FromStart) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty = true) const;

	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const;
	void TrimStartInline() { *this = TrimStart(); }
	void TrimEndInline() { *this = TrimEnd(); }
	void TrimStartAndEndInline() { *this = TrimStartAndEnd(); }
	FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;

	FString ToUpper() const;
	FString ToLower() const;
	void ToUpperInline() { *this = ToUpper(); }
	void ToLowerInline() { *this = ToLower(); }
	FString Reverse() const;
	bool IsNumeric() const;

	// C printf semantics; FString and TCHAR* arguments are passed for %s.
	template <typename... ArgTypes>
	static FString Printf(const TCHAR* Format, ArgTypes&&... Args)
	{
		// The UTF-8 format and the converted arguments are temporaries that live until this full
		// expression ends, which is after formatting is done.
		return PrintfImpl(FString(Format).ToUtf8().c_str(), PrintfArg(std::forward<ArgTypes>(Args))...);
	}
	template <typename... ArgTypes>
	static FString Printf(const FString& Format, ArgTypes&&... Args)
	{
		return PrintfImpl(Format.ToUtf8().c_str(), PrintfArg(std::forward<ArgTypes>(Args))...);
	}

	static FString FromInt(int64 Value);
	// Shortest text that reads back as the same double, with at least MinFractionalDigits decimals.
	static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);
	// Decimal digits with a "," every three from the right.
	static FString FormatAsNumber(int64 Value);
	static FString Chr(TCHAR Ch) { return FString(std::u16string(1, Ch)); }
	// A negative Count gives an empty string instead of a huge size after the cast.
	static FString ChrN(int32 Count, TCHAR Ch) { return FString(std::u16string(static_cast<SIZE_T>(Count > 0 ? Count : 0), Ch)); }
	static FString Join(const TArray<FString>& Parts, const TCHAR* Separator);

private:
	// Owns the converted bytes while the C formatter reads them; a bare pointer into a temporary
	// std::string would dangle.
	struct FUtf8Arg
	{
		std::string Text;
	};
	static FUtf8Arg PrintfArg(const FString& S) { return {S.ToUtf8()}; }
	static FUtf8Arg PrintfArg(FString& S) { return {S.ToUtf8()}; }
	static FUtf8Arg PrintfArg(FString&& S) { return {S.ToUtf8()}; }
	static FUtf8Arg PrintfArg(const TCHAR* S) { return {FString(S).ToUtf8()}; }
	// Without this overload a mutable TCHAR* would match the template below more closely than
	// const TCHAR*, and %s would receive UTF-16 data.
	static FUtf8Arg PrintfArg(TCHAR* S) { return {FString(S).ToUtf8()}; }
	template <typename T>
	static T PrintfArg(T Value)
	{
		// Class objects cannot be passed usefully through C variable arguments, so they are
		// stopped at compile time. A plain char pointer goes through unchanged and is read as
		// UTF-8 by %s.
		static_assert(std::is_arithmetic_v<T> || std::is_pointer_v<T> || std::is_enum_v<T>, "Printf takes numbers, pointers and text");
		return Value;
	}
	template <typename... ArgTypes>
	static FString PrintfImpl(const char* Format, ArgTypes&&... Args)
	{
		// Args refer to the holders made in Printf, so the pointers from Unwrap stay valid during
		// the call.
		return FormatUtf8(Format, Unwrap(Args)...);
	}
	static const char* Unwrap(const FUtf8Arg& A) { return A.Text.c_str(); }
	template <typename T>
	static T Unwrap(T Value)
	{
		return Value;
	}
	static FString FormatUtf8(const char* Format, ...);

	StringType Data;
};

uint32 GetTypeHash(const FString& S);

template <>
struct std::hash<FString>
{
	// Must fold case just as operator== does, or equal keys could land in different buckets.
	size_t operator()(const FString& S) const noexcept { return GetTypeHash(S); }
};

// Character helpers and C-string functions on TCHAR text.
struct FChar
{
	static bool IsWhitespace(TCHAR C)
	{
		// Includes the no-break space, so the Trim functions remove it too.
		return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == u'\v' || C == u'\f' || C == 0x00A0;
	}
	// ASCII digits only, which lets the integer parser compute a value as C - u'0'. The
	// terminating null is not a digit, so digit loops stop there.
	static bool IsDigit(TCHAR C) { return C >= u'0' && C <= u'9'; }
	// ASCII letters only; accented letters give false even though ToUpper and ToLower map them.
	static bool IsAlpha(TCHAR C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); }
	static TCHAR ToUpper(TCHAR C);
	static TCHAR ToLower(TCHAR C);
};

// The functions here accept null: the number parsers and Strlen return 0, IsNumeric returns false,
// and the comparisons treat it as empty text.
struct FCString
{
	// Leading integer of the text, like C's atoi; garbage reads 0.
	static int32 Atoi(const TCHAR* Str);
	static int64 Atoi64(const TCHAR* Str);
	// Leading number of the text, like C's atof in the C locale; garbage reads 0.
	static float Atof(const TCHAR* Str);
	static double Atod(const TCHAR* Str);
	// True when the text is an optional sign, digits and at most one ".".
	static bool IsNumeric(const TCHAR* Str);
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static int32 Strlen(const TCHAR* Str);
};

// Conversions at library boundaries.
inline std::string TCHAR_TO_UTF8_STR(const FString& S) { return S.ToUtf8(); }
// The pointer belongs to a temporary that dies at the end of the full expression, so pass it
// straight to a call and do not store it. The same holds for UTF8_TO_TCHAR.
#define TCHAR_TO_UTF8(Str) (FString(Str).ToUtf8().c_str())
#define UTF8_TO_TCHAR(Str) (*FString(Str))

struct FGenericPlatformHttp
{
	// UTF-8 bytes, unreserved characters (A-Z a-z 0-9 - _ . ~) kept, everything else %XX.
	static FString UrlEncode(const FString& Text);
	// Also reads "+" as a space and leaves incomplete escapes as they are.
	static FString UrlDecode(const FString& Text);
};
using FPlatformHttp = FGenericPlatformHttp;
