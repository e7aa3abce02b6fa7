/*
 * Represents dates and durations as signed 64-bit counts of 100-nanosecond ticks, with dates
 * counted from 0001-01-01, and converts them to and from calendar parts, Unix time, Julian days
 * and text. Two day-count helpers do the calendar arithmetic, and the date getters, formatter and
 * validated constructor are built on them. Formatting runs through one template that calls back
 * for each percent code, while the parsers share a small text cursor and write their result only
 * on success. The clock functions consult a pair of replaceable hooks behind one mutex before
 * falling back to the system clock, and a scoped object swaps those hooks and restores them.
 */
#include "Core/DateTime.h"

#include "Core/UnrealMathUtility.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>

namespace
{
	// Days from 0001-01-01 to 1970-01-01.
	constexpr int64 UnixEpochDays = 719162;
	// Added to a Unix-relative tick count to get ticks since 0001-01-01, and subtracted to go
	// back.
	constexpr int64 UnixEpochTicks = UnixEpochDays * ETimespan::TicksPerDay;
	// There are 3652059 days from 0001-01-01 through 9999-12-31, so one tick less is the last
	// instant of year 9999.
	constexpr int64 MaxDateTicks = 3652059 * ETimespan::TicksPerDay - 1;

	// Index 0 is Monday, matching the day number modulo 7, because day 0 was a Monday.
	const TCHAR* const ShortDayNames[7] = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"};
	const TCHAR* const LongDayNames[7] = {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"};
	const TCHAR* const ShortMonthNames[12] = {
	    u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
	const TCHAR* const LongMonthNames[12] = {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September",
	    u"October", u"November", u"December"};

	// Division rounding towards -infinity, for positive divisors; no overflow for any dividend.
	int64 FloorDiv(int64 A, int64 B)
	{
		// C++ division truncates towards zero, so a negative remainder means the quotient is one
		// too high: -1 / 7 gives 0 with remainder -1, corrected to -1.
		int64 Quotient = A / B;
		if (A % B < 0)
		{
			--Quotient;
		}
		return Quotient;
	}

	// The partner of FloorDiv: for a positive B the result lies in [0, B), so -1 modulo 7 is 6.
	// Time-of-day code relies on this for tick counts below zero.
	int64 FloorMod(int64 A, int64 B)
	{
		int64 Remainder = A % B;
		if (Remainder < 0)
		{
			Remainder += B;
		}
		return Remainder;
	}

	// Days since 0001-01-01 of a proleptic Gregorian date (any year, valid month and day).
	// Years are counted from 1 March so the leap day is the last day of the counting year.
	int64 DaysFromCivil(int64 Year, int32 Month, int32 Day)
	{
		// January and February count as the last two months of the previous year.
		const int64 Y = Year - (Month <= 2 ? 1 : 0);
		// The calendar repeats every 400 years, or 146097 days. Flooring keeps YearOfEra in 0 to
		// 399 even for negative years.
		const int64 Era = FloorDiv(Y, 400);
		const int64 YearOfEra = Y - Era * 400;
		// March becomes 0 and February 11.
		const int64 MonthFromMarch = Month > 2 ? Month - 3 : Month + 9;
		// (153 * m + 2) / 5 is the number of days before month m of a March-based year: 31 for
		// April (m = 1), 61 for May (m = 2), 337 for February (m = 11).
		const int64 DayOfYear = (153 * MonthFromMarch + 2) / 5 + Day - 1;
		// No leap day of the current counting year is added here, since it falls at the very end
		// and is reached through DayOfYear.
		const int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
		// 306 days from 0000-03-01 (the counting origin) to 0001-01-01.
		return Era * 146097 + DayOfEra - 306;
	}

	// The inverse of DaysFromCivil, using the same March-based years. Day 0 gives Z = 306, year 0
	// of the era, month index 10 and day 1, which is 0001-01-01.
	void CivilFromDays(int64 Days, int64& OutYear, int32& OutMonth, int32& OutDay)
	{
		const int64 Z = Days + 306;
		const int64 Era = FloorDiv(Z, 146097);
		const int64 DayOfEra = Z - Era * 146097;
		// Takes out the leap days so that dividing by 365 gives 0 to 399. The last term matters
		// only on the final day of an era: for 146096 the sum is 145999 and the year 399, where
		// without it 146000 / 365 would give 400.
		const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
		const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
		// Inverts the days-before-month formula; day 31 of the counting year gives 157 / 153 = 1,
		// April.
		const int64 MonthFromMarch = (5 * DayOfYear + 2) / 153;
		OutDay = static_cast<int32>(DayOfYear - (153 * MonthFromMarch + 2) / 5 + 1);
		OutMonth = static_cast<int32>(MonthFromMarch < 10 ? MonthFromMarch + 3 : MonthFromMarch - 9);
		// January and February go back to the following civil year, undoing the shift in
		// DaysFromCivil.
		OutYear = YearOfEra + Era * 400 + (OutMonth <= 2 ? 1 : 0);
	}

	// Rounds halves upwards (2.5 to 3, -2.5 to -2) and saturates at the tick limits. The range
	// tests must come before the cast, because converting an out-of-range floating value to int64
	// is undefined.
	int64 RoundToTicks(long double Value)
	{
		const long double Rounded = std::floor(Value + 0.5L);
		// Only NaN differs from itself; it becomes zero ticks.
		if (!(Rounded == Rounded))
		{
			return 0;
		}
		// Where long double is no wider than double, this literal rounds up to 2^63, so the
		// comparison has to include equality.
		if (Rounded >= 9223372036854775807.0L)
		{
			return ETimespan::MaxTicks;
		}
		if (Rounded <= -9223372036854775807.0L - 1.0L)
		{
			return ETimespan::MinTicks;
		}
		return static_cast<int64>(Rounded);
	}

	// Writes Value in decimal, zero-padded to MinDigits. The sign is not counted as a digit, so -5
	// with two digits gives "-05".
	void AppendNumber(std::u16string& Out, int64 Value, int32 MinDigits)
	{
		const bool bNegative = Value < 0;
		// Negating in unsigned arithmetic also works for the lowest int64, whose positive
		// counterpart does not fit in int64.
		uint64 Magnitude = bNegative ? (0 - static_cast<uint64>(Value)) : static_cast<uint64>(Value);
		// A uint64 has at most 20 decimal digits. They are stored lowest first and written out
		// backwards below.
		TCHAR Digits[24];
		int32 Count = 0;
		// The body runs at least once, so zero produces "0".
		do
		{
			Digits[Count++] = static_cast<TCHAR>(u'0' + Magnitude % 10);
			Magnitude /= 10;
		} while (Magnitude != 0);
		if (bNegative)
		{
			Out += u'-';
		}
		for (int32 Pad = Count; Pad < MinDigits; ++Pad)
		{
			Out += u'0';
		}
		while (Count > 0)
		{
			Out += Digits[--Count];
		}
	}

	// Format with every "%c" replaced by what Code appends for c: "%%" is "%", a code it does not
	// know (it returns false) stays as written, and a lone "%" at the end is kept.
	template <typename FCode>
	FString FormatCodes(const TCHAR* Format, FCode&& Code)
	{
		std::u16string Out;
		for (const TCHAR* P = Format; *P; ++P)
		{
			if (*P != u'%')
			{
				Out += *P;
				continue;
			}
			const TCHAR Letter = P[1];
			if (Letter == 0)
			{
				Out += u'%';
				break;
			}
			// Steps onto the code letter; the loop's own increment then moves past it.
			++P;
			if (Letter == u'%')
			{
				Out += u'%';
			}
			else if (!Code(Out, Letter))
			{
				Out += u'%';
				Out += Letter;
			}
		}
		return FString(std::move(Out));
	}

	// Returns a view into the caller's characters, so that text must outlive the view and any
	// cursor made from it. Null gives an empty view.
	std::u16string_view TrimmedView(const TCHAR* Text)
	{
		if (!Text)
		{
			return {};
		}
		std::u16string_view View(Text);
		while (!View.empty() && FChar::IsWhitespace(View.front()))
		{
			View.remove_prefix(1);
		}
		while (!View.empty() && FChar::IsWhitespace(View.back()))
		{
			View.remove_suffix(1);
		}
		return View;
	}

	// Left-to-right reader for the parsers.
	struct FTextCursor
	{
		// Borrowed text, not a copy.
		std::u16string_view Text;
		SIZE_T Pos = 0;

		bool AtEnd() const { return Pos >= Text.size(); }
		// Returns 0 at the end, which lets callers compare the next character without testing
		// AtEnd first.
		TCHAR Peek() const { return AtEnd() ? TCHAR(0) : Text[Pos]; }
		// Moves on only when the character matches, so alternatives can be chained with || and
		// optional characters tried freely.
		bool Accept(TCHAR C)
		{
			if (!AtEnd() && Text[Pos] == C)
			{
				++Pos;
				return true;
			}
			return false;
		}
		// Between MinCount and MaxCount decimal digits.
		bool ReadNumber(int32 MinCount, int32 MaxCount, int64& OutValue)
		{
			// Reading stops after MaxCount digits and leaves the rest for the caller's next test
			// to reject. Callers ask for at most 10 digits, which fit in int64. On failure the
			// digits read stay consumed, so callers give up instead of trying another form.
			int64 Value = 0;
			int32 Count = 0;
			while (Count < MaxCount && !AtEnd() && FChar::IsDigit(Text[Pos]))
			{
				Value = Value * 10 + (Text[Pos] - u'0');
				++Pos;
				++Count;
			}
			if (Count < MinCount)
			{
				return false;
			}
			OutValue = Value;
			return true;
		}
		// For fields of at most four digits, so the narrowing below loses nothing.
		bool ReadNumber(int32 MinCount, int32 MaxCount, int32& OutValue)
		{
			int64 Value = 0;
			if (!ReadNumber(MinCount, MaxCount, Value))
			{
				return false;
			}
			OutValue = static_cast<int32>(Value);
			return true;
		}
		// One or more digits read as a decimal fraction of a second, in ticks (digits past the
		// seventh are dropped).
		bool ReadFractionTicks(int64& OutTicks)
		{
			int64 Value = 0;
			int32 Count = 0;
			while (!AtEnd() && FChar::IsDigit(Text[Pos]))
			{
				if (Count < 7)
				{
					Value = Value * 10 + (Text[Pos] - u'0');
				}
				// Surplus digits are still consumed; otherwise the caller's end-of-text test would
				// fail on them.
				++Pos;
				++Count;
			}
			if (Count == 0)
			{
				return false;
			}
			// Scales short fractions up to seven places: "5" becomes 5000000 ticks and "25"
			// becomes 2500000.
			for (int32 Index = Count; Index < 7; ++Index)
			{
				Value *= 10;
			}
			OutTicks = Value;
			return true;
		}
	};

	// Date and time parts to ticks, or false when a part is out of range.
	bool MakeTicks(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int64 FractionTicks, int64& OutTicks)
	{
		// Tested here because the FDateTime constructor does not report bad parts; it just leaves
		// zero ticks, which is also a real date.
		if (!FDateTime::Validate(Year, Month, Day, Hour, Minute, Second, 0))
		{
			return false;
		}
		OutTicks = FDateTime(Year, Month, Day, Hour, Minute, Second).GetTicks() + FractionTicks;
		return true;
	}

	// The clock hooks (built on first use, so static initialisers elsewhere may call Now()).
	struct FNowHooks
	{
		// Guards both functions below; hold it for any read or write of them.
		std::mutex Mutex;
		FDateTime::FNowFunction Now;
		FDateTime::FNowFunction UtcNow;
	};

	FNowHooks& GetNowHooks()
	{
		static FNowHooks Hooks;
		return Hooks;
	}

	int64 SystemUtcTicksSinceUnixEpoch()
	{
		using FTickDuration = std::chrono::duration<int64, std::ratio<1, 10000000>>;
		return std::chrono::duration_cast<FTickDuration>(std::chrono::system_clock::now().time_since_epoch()).count();
	}

	FDateTime SystemLocalNow()
	{
		const int64 SinceEpoch = SystemUtcTicksSinceUnixEpoch();
		// Flooring keeps Fraction non-negative for clocks set before 1970: -1 tick becomes second
		// -1 plus 9999999 ticks.
		const std::time_t Seconds = static_cast<std::time_t>(FloorDiv(SinceEpoch, ETimespan::TicksPerSecond));
		const int64 Fraction = FloorMod(SinceEpoch, ETimespan::TicksPerSecond);
		std::tm Local{};
#if defined(_WIN32)
		// The two platform calls take their arguments in opposite order. Both fill the caller's
		// structure instead of a shared static one.
		localtime_s(&Local, &Seconds);
#else
		localtime_r(&Seconds, &Local);
#endif
		// A leap second (tm_sec 60) is shown as the last second of its minute.
		const FDateTime Whole(
		    Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday, Local.tm_hour, Local.tm_min, FMath::Min(Local.tm_sec, 59));
		// std::tm holds whole seconds only, so the sub-second part is added back here.
		return Whole + FTimespan(Fraction);
	}
}

// ---- FTimespan ----

namespace
{
	// Parts read from outside text can be absurd; the span saturates instead of overflowing.
	int64 SecondsToTicks(int64 Seconds)
	{
		// Whole seconds that fit in an int64 tick count, less one. Clamping before the
		// multiplication keeps the product in range.
		constexpr int64 Limit = std::numeric_limits<int64>::max() / ETimespan::TicksPerSecond - 1;
		return FMath::Clamp(Seconds, -Limit, Limit) * ETimespan::TicksPerSecond;
	}
}

// Each part is widened before it is multiplied; 600000 hours times 3600 would already overflow
// int32.
FTimespan::FTimespan(int32 Hours, int32 Minutes, int32 Seconds)
    : Ticks(SecondsToTicks(3600 * static_cast<int64>(Hours) + 60 * static_cast<int64>(Minutes) + static_cast<int64>(Seconds)))
{
}

FTimespan::FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds) : FTimespan(Days, Hours, Minutes, Seconds, 0) {}

// Nanoseconds are cut to whole ticks, so 250 adds 2. Parts may exceed their usual range or differ
// in sign, since they are simply summed.
FTimespan::FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
    : Ticks(SecondsToTicks(86400 * static_cast<int64>(Days) + 3600 * static_cast<int64>(Hours) + 60 * static_cast<int64>(Minutes) +
                           static_cast<int64>(Seconds)) +
            static_cast<int64>(FractionNano) / ETimespan::NanosecondsPerTick)
{
}

// Like the other From functions, works in long double and leaves rounding, saturation and NaN to
// RoundToTicks: 0.5 days is 12 hours, and an enormous value becomes the largest span.
FTimespan FTimespan::FromDays(double Days) { return FTimespan(RoundToTicks(static_cast<long double>(Days) * ETimespan::TicksPerDay)); }

FTimespan FTimespan::FromHours(double Hours) { return FTimespan(RoundToTicks(static_cast<long double>(Hours) * ETimespan::TicksPerHour)); }

FTimespan FTimespan::FromMinutes(double Minutes)
{
	return FTimespan(RoundToTicks(static_cast<long double>(Minutes) * ETimespan::TicksPerMinute));
}

FTimespan FTimespan::FromSeconds(double Seconds)
{
	return FTimespan(RoundToTicks(static_cast<long double>(Seconds) * ETimespan::TicksPerSecond));
}

FTimespan FTimespan::FromMilliseconds(double Milliseconds)
{
	return FTimespan(RoundToTicks(static_cast<long double>(Milliseconds) * ETimespan::TicksPerMillisecond));
}

FTimespan FTimespan::FromMicroseconds(double Microseconds)
{
	return FTimespan(RoundToTicks(static_cast<long double>(Microseconds) * ETimespan::TicksPerMicrosecond));
}

// The result saturates instead of wrapping, and a NaN scalar gives a zero span.
FTimespan FTimespan::operator*(double Scalar) const
{
	return FTimespan(RoundToTicks(static_cast<long double>(Ticks) * static_cast<long double>(Scalar)));
}

// The day part appears only when there is at least one whole day, in either direction.
FString FTimespan::ToString() const { return ToString(GetDays() == 0 ? TEXT("%n%h:%m:%s.%f") : TEXT("%n%d.%h:%m:%s.%f")); }

FString FTimespan::ToString(const TCHAR* Format) const
{
	if (!Format)
	{
		return FString();
	}
	// Parts are written without their sign; only %n and %N show it, so a format that uses neither
	// prints a negative span like a positive one.
	const auto AbsOf = [](int64 V) { return V < 0 ? -V : V; };
	return FormatCodes(Format,
	    [&](std::u16string& Out, TCHAR Code)
	    {
		    switch (Code)
		    {
		    // Writes a minus or nothing, whereas %N also writes a plus, even for a zero span.
		    case u'n':
			    if (Ticks < 0)
			    {
				    Out += u'-';
			    }
			    break;
		    case u'N': Out += (Ticks < 0) ? u'-' : u'+'; break;
		    case u'd': AppendNumber(Out, AbsOf(GetDays()), 1); break;
		    case u'D': AppendNumber(Out, AbsOf(GetDays()), 8); break;
		    case u'h': AppendNumber(Out, AbsOf(GetHours()), 2); break;
		    case u'm': AppendNumber(Out, AbsOf(GetMinutes()), 2); break;
		    case u's': AppendNumber(Out, AbsOf(GetSeconds()), 2); break;
		    case u'f': AppendNumber(Out, AbsOf(GetFractionMilli()), 3); break;
		    case u'u': AppendNumber(Out, AbsOf(GetFractionMicro()), 6); break;
		    // Tells FormatCodes to leave the unknown code in the text as written.
		    default: return false;
		    }
		    return true;
	    });
}

// Accepts an optional sign, optional days with a dot, hours, two-digit minutes, then optional
// two-digit seconds and fraction. "-1.02:03" is minus one day, two hours and three minutes.
bool FTimespan::Parse(const FString& TimespanString, FTimespan& OutTimespan)
{
	FTextCursor Cursor{TrimmedView(*TimespanString)};
	bool bNegative = false;
	if (Cursor.Accept(u'-'))
	{
		bNegative = true;
	}
	else
	{
		Cursor.Accept(u'+');
	}
	int64 First = 0;
	if (!Cursor.ReadNumber(1, 10, First))
	{
		return false;
	}
	int64 Days = 0;
	// The first number is taken as hours until a following dot shows that it was days.
	int64 Hours = First;
	if (Cursor.Accept(u'.'))
	{
		Days = First;
		if (!Cursor.ReadNumber(1, 2, Hours))
		{
			return false;
		}
	}
	int64 Minutes = 0;
	int64 Seconds = 0;
	int64 FractionTicks = 0;
	if (!Cursor.Accept(u':') || !Cursor.ReadNumber(2, 2, Minutes))
	{
		return false;
	}
	if (Cursor.Accept(u':'))
	{
		if (!Cursor.ReadNumber(2, 2, Seconds))
		{
			return false;
		}
		// Once a fraction separator is present, at least one digit must follow, so "01:02:03." is
		// rejected.
		if ((Cursor.Accept(u'.') || Cursor.Accept(u',')) && !Cursor.ReadFractionTicks(FractionTicks))
		{
			return false;
		}
	}
	// Parts do not carry over: "26:00" fails and has to be written "1.02:00". Leftover text fails
	// too.
	if (!Cursor.AtEnd() || Hours > 23 || Minutes > 59 || Seconds > 59)
	{
		return false;
	}
	const int64 Total = Days * ETimespan::TicksPerDay + Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute +
	                    Seconds * ETimespan::TicksPerSecond + FractionTicks;
	OutTimespan = FTimespan(bNegative ? -Total : Total);
	return true;
}

// ---- FDateTime ----

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond) : Ticks(0)
{
	// Invalid parts leave Ticks at 0, which reads as 0001-01-01 00:00. Callers that must tell the
	// difference call Validate first.
	if (Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
	{
		Ticks = DaysFromCivil(Year, Month, Day) * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour +
		        Minute * ETimespan::TicksPerMinute + Second * ETimespan::TicksPerSecond + Millisecond * ETimespan::TicksPerMillisecond;
	}
}

// Second 60 is refused, which is why SystemLocalNow caps leap seconds at 59.
bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) && Hour >= 0 &&
	       Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0 && Millisecond <= 999;
}

// Removes the time of day, leaving midnight of the same date.
FDateTime FDateTime::GetDate() const { return FDateTime(Ticks - FloorMod(Ticks, ETimespan::TicksPerDay)); }

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
	int64 Year = 0;
	CivilFromDays(FloorDiv(Ticks, ETimespan::TicksPerDay), Year, OutMonth, OutDay);
	OutYear = static_cast<int32>(Year);
}

namespace
{
	struct FFechaCivil
	{
		int32 Year = 0;
		int32 Month = 0;
		int32 Day = 0;
	};

	// Lets the three getters below share one conversion routine. Each getter repeats the whole
	// calculation, so use GetDate when several parts are needed.
	FFechaCivil FechaDe(const FDateTime& Fecha)
	{
		FFechaCivil F;
		Fecha.GetDate(F.Year, F.Month, F.Day);
		return F;
	}
}

int32 FDateTime::GetYear() const { return FechaDe(*this).Year; }

int32 FDateTime::GetMonth() const { return FechaDe(*this).Month; }

int32 FDateTime::GetDay() const { return FechaDe(*this).Day; }

// Gives 0 for Monday up to 6 for Sunday. Day 719162, which is 1970-01-01, leaves 3, a Thursday.
EDayOfWeek FDateTime::GetDayOfWeek() const
{
	// 0001-01-01 was a Monday.
	return static_cast<EDayOfWeek>(FloorMod(FloorDiv(Ticks, ETimespan::TicksPerDay), 7));
}

int32 FDateTime::GetDayOfYear() const
{
	const int64 Days = FloorDiv(Ticks, ETimespan::TicksPerDay);
	int64 Year = 0;
	int32 Month = 0;
	int32 Day = 0;
	CivilFromDays(Days, Year, Month, Day);
	// The added one makes 1 January day 1 instead of day 0.
	return static_cast<int32>(Days - DaysFromCivil(Year, 1, 1) + 1);
}

int32 FDateTime::GetHour() const { return static_cast<int32>(FloorMod(Ticks, ETimespan::TicksPerDay) / ETimespan::TicksPerHour); }

// Hour 0 becomes 12, 12 stays 12 and 13 becomes 1.
int32 FDateTime::GetHour12() const
{
	const int32 Hour = GetHour();
	if (Hour < 1)
	{
		return 12;
	}
	if (Hour > 12)
	{
		return Hour - 12;
	}
	return Hour;
}

int32 FDateTime::GetMinute() const { return static_cast<int32>((FloorMod(Ticks, ETimespan::TicksPerHour)) / ETimespan::TicksPerMinute); }

int32 FDateTime::GetSecond() const { return static_cast<int32>((FloorMod(Ticks, ETimespan::TicksPerMinute)) / ETimespan::TicksPerSecond); }

int32 FDateTime::GetMillisecond() const
{
	return static_cast<int32>((FloorMod(Ticks, ETimespan::TicksPerSecond)) / ETimespan::TicksPerMillisecond);
}

FTimespan FDateTime::GetTimeOfDay() const { return FTimespan(FloorMod(Ticks, ETimespan::TicksPerDay)); }

// 1721425.5 is the Julian day of 0001-01-01 at midnight. Only whole days are added, so the time of
// day does not show in the result.
double FDateTime::GetJulianDay() const { return 1721425.5 + static_cast<double>(FloorDiv(Ticks, ETimespan::TicksPerDay)); }

// Unlike GetJulianDay, this keeps the fraction as time of day. 2440587.5 gives day 719162,
// midnight of 1970-01-01.
FDateTime FDateTime::FromJulianDay(double JulianDay)
{
	return FDateTime(RoundToTicks((static_cast<long double>(JulianDay) - 1721425.5L) * ETimespan::TicksPerDay));
}

// Division truncates towards zero, so half a second before 1970 gives 0, not -1. The decimal
// version keeps the fraction.
int64 FDateTime::ToUnixTimestamp() const { return (Ticks - UnixEpochTicks) / ETimespan::TicksPerSecond; }

double FDateTime::ToUnixTimestampDecimal() const
{
	return static_cast<double>(Ticks - UnixEpochTicks) / static_cast<double>(ETimespan::TicksPerSecond);
}

FDateTime FDateTime::FromUnixTimestamp(int64 UnixTime)
{
	// These limits are -62135596800 and 253402300799. Input is compared in seconds, before
	// multiplying, so extreme values cannot overflow.
	constexpr int64 MinSeconds = -UnixEpochTicks / ETimespan::TicksPerSecond;
	constexpr int64 MaxSeconds = (MaxDateTicks - UnixEpochTicks) / ETimespan::TicksPerSecond;
	if (UnixTime <= MinSeconds)
	{
		return MinValue();
	}
	if (UnixTime > MaxSeconds)
	{
		return MaxValue();
	}
	return FDateTime(UnixEpochTicks + UnixTime * ETimespan::TicksPerSecond);
}

FDateTime FDateTime::FromUnixTimestampDecimal(double UnixTime)
{
	// RoundToTicks has already saturated huge inputs, and the comparisons below come before the
	// addition so that it stays in range. NaN gives offset 0, the start of 1970.
	const int64 Offset = RoundToTicks(static_cast<long double>(UnixTime) * ETimespan::TicksPerSecond);
	if (Offset <= -UnixEpochTicks)
	{
		return MinValue();
	}
	if (Offset >= MaxDateTicks - UnixEpochTicks)
	{
		return MaxValue();
	}
	return FDateTime(UnixEpochTicks + Offset);
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
	static const int32 DaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	// Returning 0 also makes Validate refuse every day of a bad month.
	if (Month < 1 || Month > 12)
	{
		return 0;
	}
	if (Month == 2 && IsLeapYear(Year))
	{
		return 29;
	}
	return DaysPerMonth[Month - 1];
}

int32 FDateTime::DaysInYear(int32 Year) { return IsLeapYear(Year) ? 366 : 365; }

// Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool FDateTime::IsLeapYear(int32 Year)
{
	if (Year % 4 != 0)
	{
		return false;
	}
	return Year % 100 != 0 || Year % 400 == 0;
}

FDateTime FDateTime::Now()
{
	// The hook is copied under the lock and called after its release. The mutex is not recursive,
	// so an override that itself used the clock functions would otherwise deadlock.
	FNowFunction Override;
	{
		FNowHooks& Hooks = GetNowHooks();
		std::lock_guard<std::mutex> Lock(Hooks.Mutex);
		Override = Hooks.Now;
	}
	return Override ? Override() : SystemLocalNow();
}

// Reads its own hook, so overriding only Now leaves this on the system clock.
FDateTime FDateTime::UtcNow()
{
	FNowFunction Override;
	{
		FNowHooks& Hooks = GetNowHooks();
		std::lock_guard<std::mutex> Lock(Hooks.Mutex);
		Override = Hooks.UtcNow;
	}
	return Override ? Override() : FDateTime(UnixEpochTicks + SystemUtcTicksSinceUnixEpoch());
}

// An empty function puts Now back on the system clock.
void FDateTime::SetNowOverride(FNowFunction NowFunction)
{
	FNowHooks& Hooks = GetNowHooks();
	std::lock_guard<std::mutex> Lock(Hooks.Mutex);
	Hooks.Now = std::move(NowFunction);
}

void FDateTime::SetUtcNowOverride(FNowFunction UtcNowFunction)
{
	FNowHooks& Hooks = GetNowHooks();
	std::lock_guard<std::mutex> Lock(Hooks.Mutex);
	Hooks.UtcNow = std::move(UtcNowFunction);
}

void FDateTime::ClearNowOverrides()
{
	FNowHooks& Hooks = GetNowHooks();
	std::lock_guard<std::mutex> Lock(Hooks.Mutex);
	// Both hooks are cleared under one lock, so no other thread sees only one of them removed.
	Hooks.Now = nullptr;
	Hooks.UtcNow = nullptr;
}

bool FDateTime::IsNowOverridden()
{
	FNowHooks& Hooks = GetNowHooks();
	std::lock_guard<std::mutex> Lock(Hooks.Mutex);
	return static_cast<bool>(Hooks.Now) || static_cast<bool>(Hooks.UtcNow);
}

FString FDateTime::ToString() const { return ToString(TEXT("%Y.%m.%d-%H.%M.%S")); }

FString FDateTime::ToString(const TCHAR* Format) const
{
	if (!Format)
	{
		return FString();
	}
	// The calendar split is done once, before the format is scanned, and shared by all the codes.
	const int64 Days = FloorDiv(Ticks, ETimespan::TicksPerDay);
	const int64 TimeOfDay = FloorMod(Ticks, ETimespan::TicksPerDay);
	int64 Year = 0;
	int32 Month = 0;
	int32 Day = 0;
	CivilFromDays(Days, Year, Month, Day);
	const int32 DayOfWeek = static_cast<int32>(FloorMod(Days, 7));
	const int32 Hour = static_cast<int32>(TimeOfDay / ETimespan::TicksPerHour);

	return FormatCodes(Format,
	    [&](std::u16string& Out, TCHAR Code)
	    {
		    switch (Code)
		    {
		    case u'a': Out += ShortDayNames[DayOfWeek]; break;
		    case u'A': Out += LongDayNames[DayOfWeek]; break;
		    // Shifts the Monday-based index to one where Sunday is 0: Monday 0 becomes 1, Sunday 6
		    // becomes 0.
		    case u'w': AppendNumber(Out, (DayOfWeek + 1) % 7, 1); break;
		    case u'y': AppendNumber(Out, FloorMod(Year, 100), 2); break;
		    case u'Y': AppendNumber(Out, Year, 4); break;
		    case u'm': AppendNumber(Out, Month, 2); break;
		    case u'b': Out += ShortMonthNames[Month - 1]; break;
		    case u'B': Out += LongMonthNames[Month - 1]; break;
		    case u'd': AppendNumber(Out, Day, 2); break;
		    case u'e': AppendNumber(Out, Day, 1); break;
		    case u'j':
		    // Day of the year, so 1 February is "032".
		    case u'D': AppendNumber(Out, Days - DaysFromCivil(Year, 1, 1) + 1, 3); break;
		    case u'H': AppendNumber(Out, Hour, 2); break;
		    case u'h': AppendNumber(Out, GetHour12(), 2); break;
		    case u'l': AppendNumber(Out, GetHour12(), 1); break;
		    case u'p': Out += (Hour < 12) ? u"AM" : u"PM"; break;
		    case u'M': AppendNumber(Out, (TimeOfDay % ETimespan::TicksPerHour) / ETimespan::TicksPerMinute, 2); break;
		    case u'S': AppendNumber(Out, (TimeOfDay % ETimespan::TicksPerMinute) / ETimespan::TicksPerSecond, 2); break;
		    // Lower-case s is milliseconds and upper-case S is seconds.
		    case u's': AppendNumber(Out, (TimeOfDay % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond, 3); break;
		    // Microseconds here, whereas in FTimespan's formats %f is milliseconds and %u is
		    // microseconds.
		    case u'f': AppendNumber(Out, (TimeOfDay % ETimespan::TicksPerSecond) / ETimespan::TicksPerMicrosecond, 6); break;
		    default: return false;
		    }
		    return true;
	    });
}

// The Z is literal text and no zone conversion takes place, so call this on a UTC value.
FString FDateTime::ToIso8601() const { return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ")); }

// GMT is likewise literal. Day and month names come from the fixed English tables, whatever the
// system locale.
FString FDateTime::ToHttpDate() const { return ToString(TEXT("%a, %d %b %Y %H:%M:%S GMT")); }

// Accepts a date alone, or a date and time with optional seconds, fraction and zone offset, and
// returns the instant in UTC. OutDateTime is untouched on failure.
bool FDateTime::ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime)
{
	FTextCursor Cursor{TrimmedView(DateTimeString)};
	int32 Year = 0;
	int32 Month = 0;
	int32 Day = 0;
	if (!Cursor.ReadNumber(4, 4, Year) || !Cursor.Accept(u'-') || !Cursor.ReadNumber(2, 2, Month) || !Cursor.Accept(u'-') ||
	    !Cursor.ReadNumber(2, 2, Day))
	{
		return false;
	}

	int64 ResultTicks = 0;
	// A bare date means midnight with no offset.
	if (Cursor.AtEnd())
	{
		if (!MakeTicks(Year, Month, Day, 0, 0, 0, 0, ResultTicks))
		{
			return false;
		}
		OutDateTime = FDateTime(ResultTicks);
		return true;
	}

	if (!(Cursor.Accept(u'T') || Cursor.Accept(u't') || Cursor.Accept(u' ')))
	{
		return false;
	}
	int32 Hour = 0;
	int32 Minute = 0;
	int32 Second = 0;
	int64 FractionTicks = 0;
	if (!Cursor.ReadNumber(2, 2, Hour) || !Cursor.Accept(u':') || !Cursor.ReadNumber(2, 2, Minute))
	{
		return false;
	}
	if (Cursor.Accept(u':'))
	{
		if (!Cursor.ReadNumber(2, 2, Second))
		{
			return false;
		}
		if ((Cursor.Accept(u'.') || Cursor.Accept(u',')) && !Cursor.ReadFractionTicks(FractionTicks))
		{
			return false;
		}
	}

	// Text without a zone keeps this zero and is therefore read as UTC.
	int64 OffsetTicks = 0;
	if (Cursor.Accept(u'Z') || Cursor.Accept(u'z'))
	{
		OffsetTicks = 0;
	}
	else if (Cursor.Peek() == u'+' || Cursor.Peek() == u'-')
	{
		const bool bNegative = Cursor.Peek() == u'-';
		// Consumes the sign that Peek has just shown.
		Cursor.Accept(Cursor.Peek());
		int32 OffsetHours = 0;
		int32 OffsetMinutes = 0;
		if (!Cursor.ReadNumber(2, 2, OffsetHours))
		{
			return false;
		}
		// Minutes may follow a colon, follow directly or be absent: "+02:30", "+0230" and "+02"
		// are all accepted.
		if (Cursor.Accept(u':'))
		{
			if (!Cursor.ReadNumber(2, 2, OffsetMinutes))
			{
				return false;
			}
		}
		else if (!Cursor.AtEnd() && !Cursor.ReadNumber(2, 2, OffsetMinutes))
		{
			return false;
		}
		if (OffsetHours > 23 || OffsetMinutes > 59)
		{
			return false;
		}
		// For "12:00+02:00" this is two hours, and subtracting it later gives 10:00 UTC.
		OffsetTicks = OffsetHours * ETimespan::TicksPerHour + OffsetMinutes * ETimespan::TicksPerMinute;
		if (bNegative)
		{
			OffsetTicks = -OffsetTicks;
		}
	}
	if (!Cursor.AtEnd())
	{
		return false;
	}
	if (!MakeTicks(Year, Month, Day, Hour, Minute, Second, FractionTicks, ResultTicks))
	{
		return false;
	}
	// Local time = UTC + offset.
	ResultTicks -= OffsetTicks;
	// The offset can push a valid date out of range: 0001-01-01T00:00+01:00 lands an hour before
	// tick 0 and is refused.
	if (ResultTicks < 0 || ResultTicks > MaxDateTicks)
	{
		return false;
	}
	OutDateTime = FDateTime(ResultTicks);
	return true;
}

// Reads the default ToString layout and looser variants, with one- or two-digit months, days and
// times. It takes no zone offset and applies no conversion.
bool FDateTime::Parse(const FString& DateTimeString, FDateTime& OutDateTime)
{
	FTextCursor Cursor{TrimmedView(*DateTimeString)};
	int32 Year = 0;
	int32 Month = 0;
	int32 Day = 0;
	if (!Cursor.ReadNumber(1, 4, Year))
	{
		return false;
	}
	// Whichever separator comes first must be used again, so "2024-01/05" is refused.
	const TCHAR DateSeparator = Cursor.Peek();
	if (DateSeparator != u'.' && DateSeparator != u'-' && DateSeparator != u'/')
	{
		return false;
	}
	if (!Cursor.Accept(DateSeparator) || !Cursor.ReadNumber(1, 2, Month) || !Cursor.Accept(DateSeparator) || !Cursor.ReadNumber(1, 2, Day))
	{
		return false;
	}

	int64 ResultTicks = 0;
	if (Cursor.AtEnd())
	{
		if (!MakeTicks(Year, Month, Day, 0, 0, 0, 0, ResultTicks))
		{
			return false;
		}
		OutDateTime = FDateTime(ResultTicks);
		return true;
	}

	if (!(Cursor.Accept(u'-') || Cursor.Accept(u' ') || Cursor.Accept(u'_') || Cursor.Accept(u'T')))
	{
		return false;
	}
	int32 Hour = 0;
	int32 Minute = 0;
	int32 Second = 0;
	int64 FractionTicks = 0;
	if (!Cursor.ReadNumber(1, 2, Hour))
	{
		return false;
	}
	// The time separator must also repeat. Seconds are required here, unlike in ParseIso8601.
	const TCHAR TimeSeparator = Cursor.Peek();
	if (TimeSeparator != u'.' && TimeSeparator != u':')
	{
		return false;
	}
	if (!Cursor.Accept(TimeSeparator) || !Cursor.ReadNumber(1, 2, Minute) || !Cursor.Accept(TimeSeparator) ||
	    !Cursor.ReadNumber(1, 2, Second))
	{
		return false;
	}
	// A colon may also introduce the fraction, so "12:30:15:250" ends in 250 milliseconds.
	if (Cursor.Accept(u'.') || Cursor.Accept(u':') || Cursor.Accept(u','))
	{
		if (!Cursor.ReadFractionTicks(FractionTicks))
		{
			return false;
		}
	}
	if (!Cursor.AtEnd() || !MakeTicks(Year, Month, Day, Hour, Minute, Second, FractionTicks, ResultTicks))
	{
		return false;
	}
	OutDateTime = FDateTime(ResultTicks);
	return true;
}

// ---- FScopedDateTimeNowOverride ----

FScopedDateTimeNowOverride::FScopedDateTimeNowOverride(const FDateTime& Fixed) : FScopedDateTimeNowOverride([Fixed]() { return Fixed; }) {}

// Saves the current hooks and installs new ones under a single lock. Nested overrides must be
// destroyed in reverse order, or an older one's saved hooks will replace those still in use.
FScopedDateTimeNowOverride::FScopedDateTimeNowOverride(FDateTime::FNowFunction LocalNow, FDateTime::FNowFunction UtcNowFunction)
{
	FNowHooks& Hooks = GetNowHooks();
	std::lock_guard<std::mutex> Lock(Hooks.Mutex);
	PreviousNow = Hooks.Now;
	PreviousUtcNow = Hooks.UtcNow;
	// Without a UTC function, LocalNow serves both clocks. It must be copied here before the next
	// line moves it away.
	Hooks.UtcNow = UtcNowFunction ? std::move(UtcNowFunction) : LocalNow;
	Hooks.Now = std::move(LocalNow);
}

// Puts back what was saved at construction, discarding any hook set in the meantime through
// SetNowOverride or SetUtcNowOverride.
FScopedDateTimeNowOverride::~FScopedDateTimeNowOverride()
{
	FNowHooks& Hooks = GetNowHooks();
	std::lock_guard<std::mutex> Lock(Hooks.Mutex);
	Hooks.Now = std::move(PreviousNow);
	Hooks.UtcNow = std::move(PreviousUtcNow);
}
