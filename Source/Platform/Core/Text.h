/*
 * Wraps one FString as display text and holds the options that steer number formatting. Text is
 * built through the static factories, since the converting constructor is private, and is then
 * read through const accessors. The LOCTEXT family goes through FromString as well.
 */
#pragma once

#include "Core/String.h"

struct FNumberFormattingOptions
{
	bool UseGrouping = true;
	int32 MinimumIntegralDigits = 1;
	int32 MaximumIntegralDigits = 324;
	int32 MinimumFractionalDigits = 0;
	int32 MaximumFractionalDigits = 3;

	// The setters store their argument unchecked and return the same object, so calls can be
	// chained.
	FNumberFormattingOptions& SetUseGrouping(bool b)
	{
		UseGrouping = b;
		return *this;
	}
	FNumberFormattingOptions& SetMinimumFractionalDigits(int32 N)
	{
		MinimumFractionalDigits = N;
		return *this;
	}
	FNumberFormattingOptions& SetMaximumFractionalDigits(int32 N)
	{
		MaximumFractionalDigits = N;
		return *this;
	}
	static FNumberFormattingOptions DefaultNoGrouping()
	{
		FNumberFormattingOptions O;
		O.UseGrouping = false;
		return O;
	}
};

// Display text. No localisation tables: it only carries a string.
class FText
{
public:
	FText() = default;

	static FText FromString(const FString& S) { return FText(S); }
	static FText FromName(const class FName& N);
	static FText AsCultureInvariant(const FString& S) { return FText(S); }
	// Built on first use and kept until program exit, so the returned reference can be held.
	static const FText& GetEmpty()
	{
		static const FText Empty;
		return Empty;
	}
	// Invariant culture: "," groups thousands, "." separates decimals, half away from zero.
	static FText AsNumber(double Value, const FNumberFormattingOptions* Options = nullptr);
	static FText AsNumber(int64 Value, const FNumberFormattingOptions* Options = nullptr);
	// Without this overload an int32 argument would be ambiguous, as double and int64 are equally
	// good conversions.
	static FText AsNumber(int32 Value, const FNumberFormattingOptions* Options = nullptr)
	{
		return AsNumber(static_cast<int64>(Value), Options);
	}

	const FString& ToString() const { return Value; }
	bool IsEmpty() const { return Value.IsEmpty(); }
	// Compares the characters only, so texts from different factories are equal when their strings
	// match, case included.
	bool EqualTo(const FText& Other) const { return Value.Equals(Other.Value, ESearchCase::CaseSensitive); }

private:
	explicit FText(const FString& S) : Value(S) {}
	FString Value;
};

// Key is dropped during expansion, so two entries with different keys and the same literal compare
// equal.
#define LOCTEXT(Key, Text) FText::FromString(FString(TEXT(Text)))
#define NSLOCTEXT(Namespace, Key, Text) FText::FromString(FString(TEXT(Text)))
#define INVTEXT(Text) FText::FromString(FString(TEXT(Text)))
