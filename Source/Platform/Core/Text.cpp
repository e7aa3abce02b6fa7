/*
 * Turns names and numbers into display strings. The double path rounds the magnitude, prints it,
 * then edits the digits as text: trim the fraction, pad the integer part, group it, and put the
 * sign back last. The int64 path builds its string directly. Null options mean the defaults in
 * both.
 */
#include "Core/Text.h"

#include "Core/Name.h"

#include <cmath>
#include <cstdio>
#include <string>

FText FText::FromName(const FName& N) { return FText(N.ToString()); }

FText FText::AsNumber(double Value, const FNumberFormattingOptions* Options)
{
	const FNumberFormattingOptions Opts = Options ? *Options : FNumberFormattingOptions();
	if (!std::isfinite(Value))
	{
		return FText(FString::SanitizeFloat(Value, 0));
	}
	// The cap also bounds the output: the largest double has 309 integer digits, so 15 decimals
	// still fit Buffer.
	const int32 MaxFrac = std::max(0, std::min(Opts.MaximumFractionalDigits, 15));
	const double Scale = std::pow(10.0, MaxFrac);
	const double Rounded = std::round(std::fabs(Value) * Scale) / Scale; // half away from zero
	char Buffer[512];
	std::snprintf(Buffer, sizeof(Buffer), "%.*f", MaxFrac, Rounded);
	std::string Text(Buffer);
	std::string IntPart = Text;
	std::string FracPart;
	if (const auto Dot = Text.find('.'); Dot != std::string::npos)
	{
		IntPart = Text.substr(0, Dot);
		FracPart = Text.substr(Dot + 1);
	}
	// With the defaults 1.5 prints as 1.500 and is cut to 1.5; a minimum of 2 stops at 1.50.
	while (static_cast<int32>(FracPart.size()) > Opts.MinimumFractionalDigits && !FracPart.empty() && FracPart.back() == '0')
	{
		FracPart.pop_back();
	}
	while (static_cast<int32>(IntPart.size()) < Opts.MinimumIntegralDigits)
	{
		IntPart.insert(IntPart.begin(), '0');
	}
	std::string Grouped;
	if (Opts.UseGrouping)
	{
		const size_t N = IntPart.size();
		for (size_t I = 0; I < N; ++I)
		{
			if (I > 0 && (N - I) % 3 == 0)
			{
				Grouped += ',';
			}
			Grouped += IntPart[I];
		}
	}
	else
	{
		Grouped = IntPart;
	}
	// Tests the rounded value, so -0.0004 at three decimals gives 0 rather than -0.
	const bool bNegative = Value < 0 && (Rounded != 0.0);
	std::string Out = (bNegative ? "-" : "") + Grouped + (FracPart.empty() ? "" : "." + FracPart);
	return FText(FString(Out));
}

FText FText::AsNumber(int64 Value, const FNumberFormattingOptions* Options)
{
	// Integers stay exact past 2^53, so they do not go through double.
	const FNumberFormattingOptions Opts = Options ? *Options : FNumberFormattingOptions();
	FString Out = Opts.UseGrouping ? FString::FormatAsNumber(Value) : FString::FromInt(Value);
	if (Opts.MinimumFractionalDigits > 0)
	{
		Out += TEXT(".");
		Out += FString::ChrN(Opts.MinimumFractionalDigits, u'0');
	}
	return FText(Out);
}
