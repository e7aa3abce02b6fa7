#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"

#include <cstdint>
#include <functional>

// Time spans and dates on the engine's 100-nanosecond ticks.
//
// FDateTime counts ticks from 0001-01-01 00:00:00 in the proleptic Gregorian calendar and has no
// time zone of its own: Now() is local wall-clock time, UtcNow() is UTC, and ISO-8601 text is
// read and written as UTC. The valid range is MinValue() (0001-01-01) to MaxValue()
// (9999-12-31 23:59:59.9999999). Values pushed outside it by arithmetic keep working: their
// fields are computed proleptically (year 0, -1, ...), nothing traps.

namespace ETimespan
{
	inline constexpr int64 NanosecondsPerTick = 100;
	inline constexpr int64 TicksPerMicrosecond = 10;
	inline constexpr int64 TicksPerMillisecond = 10000;
	inline constexpr int64 TicksPerSecond = 10000000;
	inline constexpr int64 TicksPerMinute = 600000000;
	inline constexpr int64 TicksPerHour = 36000000000;
	inline constexpr int64 TicksPerDay = 864000000000;
	inline constexpr int64 TicksPerWeek = 6048000000000;
	inline constexpr int64 TicksPerYear = 365 * TicksPerDay;
	inline constexpr int64 MaxTicks = 9223372036854775807;
	inline constexpr int64 MinTicks = -9223372036854775807 - 1;
}

// A signed duration. The component getters (GetDays, GetHours, ...) truncate towards zero, so a
// negative span has negative (or zero) components: -1.5 hours is GetHours() -1, GetMinutes() -30.
// Tick sums saturate: spans built from outside text can be absurd, and a wrapped date is worse than a clamped one.
constexpr int64 KalvAddTicks(int64 A, int64 B)
{
	int64 Sum = 0;
	if (__builtin_add_overflow(A, B, &Sum))
	{
		return B > 0 ? INT64_MAX : INT64_MIN;
	}
	return Sum;
}

constexpr int64 KalvSubtractTicks(int64 A, int64 B)
{
	int64 Difference = 0;
	if (__builtin_sub_overflow(A, B, &Difference))
	{
		return B < 0 ? INT64_MAX : INT64_MIN;
	}
	return Difference;
}

struct FTimespan
{
	constexpr FTimespan() : Ticks(0) {}
	constexpr explicit FTimespan(int64 InTicks) : Ticks(InTicks) {}
	FTimespan(int32 Hours, int32 Minutes, int32 Seconds);
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds);
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano);

	constexpr int64 GetTicks() const { return Ticks; }
	constexpr int32 GetDays() const { return static_cast<int32>(Ticks / ETimespan::TicksPerDay); }
	constexpr int32 GetHours() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
	constexpr int32 GetMinutes() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
	constexpr int32 GetSeconds() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
	constexpr int32 GetFractionMilli() const
	{
		return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond);
	}
	constexpr int32 GetFractionMicro() const
	{
		return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMicrosecond);
	}
	constexpr int32 GetFractionNano() const
	{
		return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) * ETimespan::NanosecondsPerTick);
	}
	constexpr int32 GetFractionTicks() const { return static_cast<int32>(Ticks % ETimespan::TicksPerSecond); }

	constexpr double GetTotalDays() const { return static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
	constexpr double GetTotalHours() const { return static_cast<double>(Ticks) / ETimespan::TicksPerHour; }
	constexpr double GetTotalMinutes() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMinute; }
	constexpr double GetTotalSeconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerSecond; }
	constexpr double GetTotalMilliseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMillisecond; }
	constexpr double GetTotalMicroseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMicrosecond; }

	// Absolute value.
	constexpr FTimespan GetDuration() const { return FTimespan(Ticks >= 0 ? Ticks : -Ticks); }
	constexpr bool IsZero() const { return Ticks == 0; }

	// The value rounded to the nearest tick.
	static FTimespan FromDays(double Days);
	static FTimespan FromHours(double Hours);
	static FTimespan FromMinutes(double Minutes);
	static FTimespan FromSeconds(double Seconds);
	static FTimespan FromMilliseconds(double Milliseconds);
	static FTimespan FromMicroseconds(double Microseconds);
	static constexpr FTimespan Zero() { return FTimespan(0); }
	static constexpr FTimespan MinValue() { return FTimespan(ETimespan::MinTicks); }
	static constexpr FTimespan MaxValue() { return FTimespan(ETimespan::MaxTicks); }
	static double Ratio(FTimespan Dividend, FTimespan Divisor)
	{
		return static_cast<double>(Dividend.Ticks) / static_cast<double>(Divisor.Ticks);
	}

	constexpr FTimespan operator+(const FTimespan& Other) const { return FTimespan(KalvAddTicks(Ticks, Other.Ticks)); }
	constexpr FTimespan operator-(const FTimespan& Other) const { return FTimespan(KalvSubtractTicks(Ticks, Other.Ticks)); }
	constexpr FTimespan operator-() const { return FTimespan(-Ticks); }
	// Scaled and rounded to the nearest tick.
	FTimespan operator*(double Scalar) const;
	FTimespan operator/(double Scalar) const { return *this * (1.0 / Scalar); }
	friend FTimespan operator*(double Scalar, const FTimespan& Span) { return Span * Scalar; }
	constexpr FTimespan operator%(const FTimespan& Other) const { return FTimespan(Ticks % Other.Ticks); }
	FTimespan& operator+=(const FTimespan& Other)
	{
		Ticks = KalvAddTicks(Ticks, Other.Ticks);
		return *this;
	}
	FTimespan& operator-=(const FTimespan& Other)
	{
		Ticks = KalvSubtractTicks(Ticks, Other.Ticks);
		return *this;
	}
	FTimespan& operator*=(double Scalar) { return *this = *this * Scalar; }
	FTimespan& operator/=(double Scalar) { return *this = *this / Scalar; }

	constexpr bool operator==(const FTimespan& Other) const { return Ticks == Other.Ticks; }
	constexpr bool operator!=(const FTimespan& Other) const { return Ticks != Other.Ticks; }
	constexpr bool operator<(const FTimespan& Other) const { return Ticks < Other.Ticks; }
	constexpr bool operator<=(const FTimespan& Other) const { return Ticks <= Other.Ticks; }
	constexpr bool operator>(const FTimespan& Other) const { return Ticks > Other.Ticks; }
	constexpr bool operator>=(const FTimespan& Other) const { return Ticks >= Other.Ticks; }

	// "[-]h:mm:ss.fff" style: "%n%h:%m:%s.%f" when under a day, "%n%d.%h:%m:%s.%f" otherwise
	// (e.g. "00:01:30.000", "-2.03:04:05.006").
	FString ToString() const;
	// %n '-' when negative, %N '-' or '+', %d days, %D days (8 digits), %h hours (2), %m minutes (2),
	// %s seconds (2), %f milliseconds (3), %u microseconds (6), %%. Components are absolute values.
	FString ToString(const TCHAR* Format) const;
	// "[-][d.]h:mm:ss[.fraction]" or "[-]h:mm" (the format ToString writes). False on anything else.
	static bool Parse(const FString& TimespanString, FTimespan& OutTimespan);

private:
	int64 Ticks;
};

enum class EDayOfWeek : uint8
{
	Monday = 0,
	Tuesday,
	Wednesday,
	Thursday,
	Friday,
	Saturday,
	Sunday
};

enum class EMonthOfYear : uint8
{
	January = 1,
	February,
	March,
	April,
	May,
	June,
	July,
	August,
	September,
	October,
	November,
	December
};

struct FDateTime
{
	using FNowFunction = std::function<FDateTime()>;

	// 0001-01-01 00:00:00.
	constexpr FDateTime() : Ticks(0) {}
	constexpr explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}
	// Parts outside their ranges (see Validate) give FDateTime() (tick 0, 0001-01-01 00:00:00,
	// the same as MinValue()) instead of the engine's assertion; nothing is normalised or rolled
	// over, so FDateTime(2023, 2, 29) is tick 0, not 1 March.
	FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

	// Year 1-9999, Month 1-12, Day 1-DaysInMonth, Hour 0-23, Minute 0-59, Second 0-59, Millisecond 0-999.
	static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);

	constexpr int64 GetTicks() const { return Ticks; }
	// Midnight of the same day.
	FDateTime GetDate() const;
	void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;
	int32 GetYear() const;
	int32 GetMonth() const;
	EMonthOfYear GetMonthOfYear() const { return static_cast<EMonthOfYear>(GetMonth()); }
	int32 GetDay() const;
	EDayOfWeek GetDayOfWeek() const;
	// 1 for 1 January.
	int32 GetDayOfYear() const;
	int32 GetHour() const;
	// 12, 1, ..., 11 for hours 0 (midnight) to 11, and 12, 1, ..., 11 again from noon.
	int32 GetHour12() const;
	int32 GetMinute() const;
	int32 GetSecond() const;
	int32 GetMillisecond() const;
	FTimespan GetTimeOfDay() const;
	bool IsAfternoon() const { return GetHour() >= 12; }
	bool IsMorning() const { return GetHour() < 12; }
	// Julian day number of the date at midnight, as the engine computes it (the time of day is
	// ignored): 2000-01-01 at any hour is 2451544.5.
	double GetJulianDay() const;
	double GetModifiedJulianDay() const { return GetJulianDay() - 2400000.5; }
	static FDateTime FromJulianDay(double JulianDay);

	// Whole seconds since 1970-01-01 00:00:00, truncated towards zero as the engine does
	// (1969-12-31 23:59:59.5 gives 0).
	int64 ToUnixTimestamp() const;
	double ToUnixTimestampDecimal() const;
	// Inputs beyond the representable range are clamped to MinValue() / MaxValue().
	static FDateTime FromUnixTimestamp(int64 UnixTime);
	static FDateTime FromUnixTimestampDecimal(double UnixTime);

	// 0 for a month outside 1-12.
	static int32 DaysInMonth(int32 Year, int32 Month);
	static int32 DaysInYear(int32 Year);
	static bool IsLeapYear(int32 Year);
	static constexpr FDateTime MinValue() { return FDateTime(0); }
	static constexpr FDateTime MaxValue() { return FDateTime(3652059 * ETimespan::TicksPerDay - 1); }

	// Local wall-clock time, UTC, and local midnight today. Each can be replaced for tests.
	static FDateTime Now();
	static FDateTime UtcNow();
	static FDateTime Today() { return Now().GetDate(); }
	// Replaces Now() (and so Today()); an empty function restores the system clock.
	static void SetNowOverride(FNowFunction NowFunction);
	// Replaces UtcNow(); an empty function restores the system clock.
	static void SetUtcNowOverride(FNowFunction UtcNowFunction);
	static void ClearNowOverrides();
	static bool IsNowOverridden();

	// ToString(TEXT("%Y.%m.%d-%H.%M.%S")), e.g. "2026.12.19-14.05.09".
	FString ToString() const;
	// Format codes:
	//   %a Mon..Sun          %A Monday..Sunday     %w weekday 0-6 with Sunday 0 (as C's strftime)
	//   %y year (2 digits)   %Y year (4 digits)    %m month 01-12  %b Jan..Dec  %B January..December
	//   %d day 01-31         %e day 1-31           %j, %D day of year 001-366
	//   %H hour 00-23        %h hour 01-12         %l hour 1-12    %p AM / PM
	//   %M minute 00-59      %S second 00-59       %s millisecond 000-999       %f microsecond 000000-999999
	//   %% a percent sign
	// Any other character is copied; an unknown code "%q" is copied as "%q", a lone trailing "%" as "%".
	FString ToString(const TCHAR* Format) const;
	// "YYYY-MM-DDTHH:MM:SS.mmmZ" (the value taken as UTC; sub-millisecond ticks are dropped).
	FString ToIso8601() const;
	// RFC 1123, e.g. "Sat, 19 Dec 2026 14:05:09 GMT" (the value taken as UTC).
	FString ToHttpDate() const;

	// "YYYY-MM-DD", or that followed by 'T' (or 't' or a space) and "HH:MM", "HH:MM:SS" or
	// "HH:MM:SS.fraction" (any number of digits, '.' or ','), then optionally 'Z' or an offset
	// "+hh:mm", "-hh:mm", "+hhmm", "+hh". With an offset the result is converted to UTC; without
	// one the time is taken as UTC. Surrounding spaces are ignored. On failure returns false and
	// leaves OutDateTime alone.
	static bool ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime);
	// "YYYY.MM.DD-HH.MM.SS" (what ToString() writes) and "YYYY-MM-DD HH:MM:SS", each optionally
	// followed by milliseconds (".mmm" or ":mmm", read as a decimal fraction of a second), or a
	// date alone ("YYYY.MM.DD", "YYYY-MM-DD": midnight). The date may use '.', '-' or '/'
	// consistently; the time '.' or ':' consistently; between them '-', ' ', '_' or 'T'.
	// On failure returns false and leaves OutDateTime alone.
	static bool Parse(const FString& DateTimeString, FDateTime& OutDateTime);

	constexpr FDateTime operator+(const FTimespan& Other) const { return FDateTime(KalvAddTicks(Ticks, Other.GetTicks())); }
	constexpr FDateTime operator-(const FTimespan& Other) const { return FDateTime(KalvSubtractTicks(Ticks, Other.GetTicks())); }
	constexpr FTimespan operator-(const FDateTime& Other) const { return FTimespan(KalvSubtractTicks(Ticks, Other.Ticks)); }
	FDateTime& operator+=(const FTimespan& Other)
	{
		Ticks = KalvAddTicks(Ticks, Other.GetTicks());
		return *this;
	}
	FDateTime& operator-=(const FTimespan& Other)
	{
		Ticks = KalvSubtractTicks(Ticks, Other.GetTicks());
		return *this;
	}

	constexpr bool operator==(const FDateTime& Other) const { return Ticks == Other.Ticks; }
	constexpr bool operator!=(const FDateTime& Other) const { return Ticks != Other.Ticks; }
	constexpr bool operator<(const FDateTime& Other) const { return Ticks < Other.Ticks; }
	constexpr bool operator<=(const FDateTime& Other) const { return Ticks <= Other.Ticks; }
	constexpr bool operator>(const FDateTime& Other) const { return Ticks > Other.Ticks; }
	constexpr bool operator>=(const FDateTime& Other) const { return Ticks >= Other.Ticks; }

private:
	int64 Ticks;
};

// Replaces FDateTime::Now() / UtcNow() for its lifetime and restores whatever was there before
// (so these nest). Not meant to be used from several threads at once.
class FScopedDateTimeNowOverride
{
public:
	// Both Now() and UtcNow() return Fixed (as if the local zone were UTC).
	explicit FScopedDateTimeNowOverride(const FDateTime& Fixed);
	// Now() calls LocalNow; UtcNow() calls UtcNowFunction, or LocalNow too when that is empty.
	// Capture a variable by reference to get a clock the test can move forward.
	explicit FScopedDateTimeNowOverride(FDateTime::FNowFunction LocalNow, FDateTime::FNowFunction UtcNowFunction = nullptr);
	~FScopedDateTimeNowOverride();

	FScopedDateTimeNowOverride(const FScopedDateTimeNowOverride&) = delete;
	FScopedDateTimeNowOverride& operator=(const FScopedDateTimeNowOverride&) = delete;

private:
	FDateTime::FNowFunction PreviousNow;
	FDateTime::FNowFunction PreviousUtcNow;
};

inline uint32 GetTypeHash(const FDateTime& DateTime)
{
	const uint64 T = static_cast<uint64>(DateTime.GetTicks());
	return static_cast<uint32>(T ^ (T >> 32));
}

inline uint32 GetTypeHash(const FTimespan& Timespan)
{
	const uint64 T = static_cast<uint64>(Timespan.GetTicks());
	return static_cast<uint32>(T ^ (T >> 32));
}

template <>
struct std::hash<FDateTime>
{
	size_t operator()(const FDateTime& D) const noexcept { return std::hash<int64>()(D.GetTicks()); }
};

template <>
struct std::hash<FTimespan>
{
	size_t operator()(const FTimespan& T) const noexcept { return std::hash<int64>()(T.GetTicks()); }
};
