/*
 * Pins down the arithmetic, calendar, text and clock behaviour of FTimespan and FDateTime. Both
 * hold a 64-bit count of 100 ns ticks; a date counts them from 1 January of year 1, so dates and
 * spans convert by plain addition and subtraction. Most cases are tables of inputs and expected
 * results run through one loop, with the input streamed into the failure message where it helps to
 * find the row. The parsing tables also check that a failed parse leaves the output argument
 * alone. The clock tests change static override state, so each has to put it back before it ends.
 */
#include "Core/DateTime.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// Turns engine text into std::string so that gtest can compare it with plain literals and
	// print it on failure.
	std::string U8(const FString& S) { return S.ToUtf8(); }

	// A bare calendar date for the tables, so expected values are stated as numbers and do not
	// pass through the FDateTime code being tested.
	struct FYmd
	{
		int32 Year;
		int32 Month;
		int32 Day;
	};
}

// ---- FTimespan ----

TEST(TimespanTest, ConstructorsAndComponents)
{
	// Three arguments mean hours, minutes, seconds; four put days in front, and a fifth adds
	// nanoseconds.
	const FTimespan A(1, 2, 3);
	EXPECT_EQ(A.GetTicks(), (3600LL + 120 + 3) * ETimespan::TicksPerSecond);
	EXPECT_EQ(A.GetDays(), 0);
	EXPECT_EQ(A.GetHours(), 1);
	EXPECT_EQ(A.GetMinutes(), 2);
	EXPECT_EQ(A.GetSeconds(), 3);

	const FTimespan B(2, 3, 4, 5);
	EXPECT_EQ(B.GetDays(), 2);
	EXPECT_EQ(B.GetHours(), 3);
	EXPECT_EQ(B.GetMinutes(), 4);
	EXPECT_EQ(B.GetSeconds(), 5);
	EXPECT_DOUBLE_EQ(B.GetTotalDays(), 2.0 + (3.0 * 3600 + 4 * 60 + 5) / 86400.0);

	EXPECT_EQ(FTimespan(1, 0, 0, 0).GetTicks(), 864000000000LL);
	// 1500 ns at 100 ns per tick is 15 ticks.
	EXPECT_EQ(FTimespan(0, 0, 0, 0, 1500).GetTicks(), 15);
	// Hours past 23 carry into days, so 25 hours reads back as 1 day and 1 hour.
	EXPECT_EQ(FTimespan(25, 0, 0).GetDays(), 1);
	EXPECT_EQ(FTimespan(25, 0, 0).GetHours(), 1);
	EXPECT_TRUE(FTimespan::Zero().IsZero());
	EXPECT_EQ(FTimespan(), FTimespan::Zero());
}

TEST(TimespanTest, NegativeComponentsTruncateTowardsZero)
{
	const FTimespan Span = -FTimespan::FromMinutes(90);
	// -90 minutes splits into -1 hour and -30 minutes. Each component carries the sign, so the
	// parts still add up to the whole; rounding down would give -2 hours and +30 minutes.
	EXPECT_EQ(Span.GetHours(), -1);
	EXPECT_EQ(Span.GetMinutes(), -30);
	EXPECT_DOUBLE_EQ(Span.GetTotalHours(), -1.5);
	EXPECT_EQ(Span.GetDuration(), FTimespan::FromMinutes(90));
}

TEST(TimespanTest, TotalsAndFromFactories)
{
	struct FCase
	{
		FTimespan Span;
		int64 ExpectedTicks;
	};
	// Fractions have to survive down to a single tick: 1e-7 s is 1 tick, while 1.5 days is 1.5 *
	// 864000000000 = 1296000000000.
	const FCase Cases[] = {
	    {FTimespan::FromDays(1.5), 1296000000000LL},
	    {FTimespan::FromHours(2.25), 81000000000LL},
	    {FTimespan::FromMinutes(-1.5), -900000000LL},
	    {FTimespan::FromSeconds(0.001), 10000LL},
	    {FTimespan::FromSeconds(1e-7), 1LL},
	    {FTimespan::FromMilliseconds(1.5), 15000LL},
	    {FTimespan::FromMicroseconds(3), 30LL},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Span.GetTicks(), Case.ExpectedTicks);
	}
	// 90061001 ms is 86400 + 3600 + 60 + 1 seconds plus 1 ms, so each component below must read 1
	// and a mix-up of units shows at once.
	const FTimespan Span = FTimespan::FromMilliseconds(90061001);
	EXPECT_DOUBLE_EQ(Span.GetTotalMilliseconds(), 90061001.0);
	EXPECT_DOUBLE_EQ(Span.GetTotalSeconds(), 90061.001);
	EXPECT_DOUBLE_EQ(Span.GetTotalMinutes(), 90061.001 / 60.0);
	EXPECT_EQ(Span.GetFractionMilli(), 1);
	EXPECT_EQ(Span.GetDays(), 1);
	EXPECT_EQ(Span.GetHours(), 1);
	EXPECT_EQ(Span.GetMinutes(), 1);
	EXPECT_EQ(Span.GetSeconds(), 1);
}

TEST(TimespanTest, ArithmeticAndComparison)
{
	const FTimespan A = FTimespan::FromSeconds(10);
	const FTimespan B = FTimespan::FromSeconds(4);
	EXPECT_EQ(A + B, FTimespan::FromSeconds(14));
	EXPECT_EQ(A - B, FTimespan::FromSeconds(6));
	EXPECT_EQ(-A, FTimespan::FromSeconds(-10));
	EXPECT_EQ(A * 1.5, FTimespan::FromSeconds(15));
	EXPECT_EQ(2.0 * A, FTimespan::FromSeconds(20));
	EXPECT_EQ(A / 4.0, FTimespan::FromMilliseconds(2500));
	EXPECT_EQ(A % B, FTimespan::FromSeconds(2));
	EXPECT_TRUE(B < A);
	EXPECT_TRUE(A > B);
	EXPECT_TRUE(A >= A);
	EXPECT_TRUE(B <= A);
	EXPECT_TRUE(A != B);
	FTimespan C = A;
	C += B;
	C -= FTimespan::FromSeconds(1);
	// 10 + 4 - 1 seconds.
	EXPECT_EQ(C, FTimespan::FromSeconds(13));
	// Long spans scale exactly.
	const FTimespan Long(ETimespan::TicksPerDay * 40000 + 7);
	// 40000 days is about 3.5e16 ticks, beyond 2^53, where a double can no longer hold every
	// integer. Scaling through a plain double would turn the trailing 7 into 8.
	EXPECT_EQ((Long * 1.0).GetTicks(), Long.GetTicks());
}

TEST(TimespanTest, ToStringAndParse)
{
	EXPECT_EQ(U8(FTimespan(0, 1, 30).ToString()), "00:01:30.000");
	// The sign is written once in front of the whole text, although each component of a negative
	// span is itself negative.
	EXPECT_EQ(U8((-FTimespan(2, 3, 4, 5) - FTimespan::FromMilliseconds(6)).ToString()), "-2.03:04:05.006");
	// %N writes the sign even for a positive span, and %% writes a single percent sign.
	EXPECT_EQ(U8(FTimespan(1, 2, 3).ToString(TEXT("%N%h|%m|%s %%"))), "+01|02|03 %");

	struct FCase
	{
		const char* Text;
		bool bOk;
		int64 Ticks;
	};
	// Two fields are hours and minutes, so 1:05 is an hour and five minutes. The hour may have one
	// digit but the fields after it need two, which is why 1:2:3 fails. Hour 24 and minute 61 are
	// refused, not carried over. A fraction counts as part of a second: .5 is 5000000 ticks.
	const FCase Cases[] = {
	    {"00:01:30.000", true, 900000000LL},
	    {"-2.03:04:05.006", true, -(FTimespan(2, 3, 4, 5).GetTicks() + 60000)},
	    {"1:05", true, FTimespan(1, 5, 0).GetTicks()},
	    {"12:00:00.5", true, FTimespan(12, 0, 0).GetTicks() + 5000000},
	    {"24:00:00", false, 0},
	    {"10:61", false, 0},
	    {"abc", false, 0},
	    {"", false, 0},
	    {"1:2:3", false, 0},
	};
	for (const FCase& Case : Cases)
	{
		// Starts at a value no row expects, so a failed parse that still writes to Out is caught.
		FTimespan Out = FTimespan::FromSeconds(99);
		EXPECT_EQ(FTimespan::Parse(FString(Case.Text), Out), Case.bOk) << Case.Text;
		EXPECT_EQ(Out.GetTicks(), Case.bOk ? Case.Ticks : FTimespan::FromSeconds(99).GetTicks()) << Case.Text;
	}
}

// ---- FDateTime: calendar ----

TEST(DateTimeTest, TickOrigin)
{
	EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
	EXPECT_EQ(FDateTime(1, 1, 2).GetTicks(), ETimespan::TicksPerDay);
	// These two constants are the distance from year 1 to the Unix epoch and to 2000; a slip in
	// the leap-year count would shift them by whole days.
	EXPECT_EQ(FDateTime(1970, 1, 1).GetTicks(), 621355968000000000LL);
	EXPECT_EQ(FDateTime(2000, 1, 1).GetTicks(), 630822816000000000LL);
	EXPECT_EQ(FDateTime::MinValue().GetTicks(), 0);
	// The last representable moment is one tick short of year 10000: 999 ms plus 9999 ticks, where
	// 10000 ticks would make the next millisecond.
	EXPECT_EQ(FDateTime::MaxValue(), FDateTime(9999, 12, 31, 23, 59, 59, 999) + FTimespan(9999));
	EXPECT_EQ(FDateTime(), FDateTime::MinValue());
}

TEST(DateTimeTest, FieldsRoundTripOverManyDays)
{
	// Every day from 1599 to 2401 (covers 1600, 1700, 1900, 2000, 2100, 2400 century rules).
	const FDateTime Start(1599, 1, 1);
	const FDateTime End(2401, 12, 31);
	int32 ExpectedYear = 1599;
	int32 ExpectedMonth = 1;
	int32 ExpectedDay = 1;
	int32 ExpectedDayOfYear = 1;
	// The first weekday comes from the code under test, so this loop proves only that weekdays
	// advance by one each day. The absolute weekdays are fixed by DayOfWeekOfKnownDates.
	int32 ExpectedWeekday = static_cast<int32>(Start.GetDayOfWeek());
	for (FDateTime D = Start; D <= End; D += FTimespan(1, 0, 0, 0))
	{
		int32 Y = 0;
		int32 M = 0;
		int32 Dd = 0;
		D.GetDate(Y, M, Dd);
		// ASSERT stops at the first wrong day; with EXPECT one calendar mistake could print a
		// failure for each of nearly 300000 days.
		ASSERT_EQ(Y, ExpectedYear);
		ASSERT_EQ(M, ExpectedMonth);
		ASSERT_EQ(Dd, ExpectedDay);
		ASSERT_EQ(D.GetDayOfYear(), ExpectedDayOfYear);
		ASSERT_EQ(static_cast<int32>(D.GetDayOfWeek()), ExpectedWeekday);
		// Building a date from the extracted fields must return the same ticks, which checks both
		// directions of the conversion.
		ASSERT_EQ(FDateTime(Y, M, Dd), D);

		ExpectedWeekday = (ExpectedWeekday + 1) % 7;
		// Must be advanced before the year rollover below resets it to 1; the other way round, 1
		// January would be expected as day 2.
		++ExpectedDayOfYear;
		// The expected date is stepped by hand and depends on DaysInMonth, whose own results are
		// checked in the LeapYears test.
		if (++ExpectedDay > FDateTime::DaysInMonth(ExpectedYear, ExpectedMonth))
		{
			ExpectedDay = 1;
			if (++ExpectedMonth > 12)
			{
				ExpectedMonth = 1;
				++ExpectedYear;
				ExpectedDayOfYear = 1;
			}
		}
	}
}

TEST(DateTimeTest, LeapYears)
{
	struct FCase
	{
		int32 Year;
		bool bLeap;
	};
	// A year divisible by 4 is leap unless it is divisible by 100 but not by 400: 1900 and 2100
	// are not leap, 1600, 2000 and 2400 are.
	const FCase Cases[] = {
	    {2000, true},
	    {1900, false},
	    {2024, true},
	    {2023, false},
	    {2100, false},
	    {2400, true},
	    {1600, true},
	    {4, true},
	    {1, false},
	    {2026, false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FDateTime::IsLeapYear(Case.Year), Case.bLeap) << Case.Year;
		EXPECT_EQ(FDateTime::DaysInYear(Case.Year), Case.bLeap ? 366 : 365) << Case.Year;
		EXPECT_EQ(FDateTime::DaysInMonth(Case.Year, 2), Case.bLeap ? 29 : 28) << Case.Year;
	}
	EXPECT_EQ(FDateTime::DaysInMonth(2026, 1), 31);
	EXPECT_EQ(FDateTime::DaysInMonth(2026, 4), 30);
	EXPECT_EQ(FDateTime::DaysInMonth(2026, 12), 31);
	// A month outside 1 to 12 yields 0 days, so callers can treat the result as "no such month".
	EXPECT_EQ(FDateTime::DaysInMonth(2026, 0), 0);
	EXPECT_EQ(FDateTime::DaysInMonth(2026, 13), 0);
}

TEST(DateTimeTest, AddingDaysAcrossMonthsYearsAndLeapDays)
{
	struct FCase
	{
		FYmd Start;
		int32 Days;
		FYmd Expected;
	};
	// Covers leap days, century years, year ends and negative steps. For the 10000-day row, 2000
	// to 2026 takes 27 * 365 + 7 = 9862 days; the other 138 run from 1 January 2027 to 19 May.
	const FCase Cases[] = {
	    {{2024, 2, 29}, 365, {2025, 2, 28}}, // "29 Feb + a year" of days lands on 28 Feb
	    {{2024, 2, 29}, 366, {2025, 3, 1}},
	    {{2024, 2, 28}, 1, {2024, 2, 29}},
	    {{2023, 2, 28}, 1, {2023, 3, 1}},
	    {{1900, 2, 28}, 1, {1900, 3, 1}},
	    {{2000, 2, 28}, 1, {2000, 2, 29}},
	    {{2026, 12, 31}, 1, {2027, 1, 1}},
	    {{2027, 1, 1}, -1, {2026, 12, 31}},
	    {{2026, 1, 31}, 1, {2026, 2, 1}},
	    {{2026, 3, 1}, -1, {2026, 2, 28}},
	    {{2024, 3, 1}, -1, {2024, 2, 29}},
	    {{2000, 1, 1}, 10000, {2027, 5, 19}},
	    {{2026, 12, 19}, -365, {2025, 12, 19}},
	};
	for (const FCase& Case : Cases)
	{
		// A time in the middle of the day shows that adding whole days leaves hour, minute and
		// second unchanged.
		const FDateTime Start(Case.Start.Year, Case.Start.Month, Case.Start.Day, 13, 45, 10);
		const FDateTime Result = Start + FTimespan::FromDays(Case.Days);
		EXPECT_EQ(Result.GetYear(), Case.Expected.Year);
		EXPECT_EQ(Result.GetMonth(), Case.Expected.Month);
		EXPECT_EQ(Result.GetDay(), Case.Expected.Day);
		EXPECT_EQ(Result.GetHour(), 13);
		EXPECT_EQ(Result.GetMinute(), 45);
		EXPECT_EQ(Result.GetSecond(), 10);
		EXPECT_EQ(Result - Start, FTimespan::FromDays(Case.Days));
	}
}

TEST(DateTimeTest, DifferenceAndComparison)
{
	const FDateTime A(2026, 1, 1);
	const FDateTime B(2026, 3, 1, 12);
	// January has 31 days and February 2026 has 28, which makes 59 days, and the noon end adds 12
	// hours.
	EXPECT_EQ((B - A).GetDays(), 59);
	EXPECT_EQ((B - A).GetHours(), 12);
	EXPECT_DOUBLE_EQ((B - A).GetTotalDays(), 59.5);
	// The exact difference is -59.5 days, cut towards zero to -59.
	EXPECT_EQ((A - B).GetDays(), -59);
	// The span from one 1 January to the next is the length of the earlier year, so leap year 2024
	// gives 366.
	EXPECT_EQ(FDateTime(2025, 1, 1) - FDateTime(2024, 1, 1), FTimespan::FromDays(366));
	EXPECT_EQ(FDateTime(2026, 1, 1) - FDateTime(2025, 1, 1), FTimespan::FromDays(365));
	EXPECT_TRUE(A < B);
	EXPECT_TRUE(B > A);
	EXPECT_TRUE(A <= A);
	EXPECT_TRUE(A != B);
	EXPECT_EQ(B - (B - A), A);
	FDateTime C = A;
	C += FTimespan(1, 0, 0);
	C -= FTimespan(0, 30, 0);
	EXPECT_EQ(C, FDateTime(2026, 1, 1, 0, 30));
}

TEST(DateTimeTest, DayOfWeekOfKnownDates)
{
	struct FCase
	{
		FYmd Date;
		EDayOfWeek Expected;
	};
	const FCase Cases[] = {
	    {{2026, 12, 19}, EDayOfWeek::Saturday},
	    {{2000, 1, 1}, EDayOfWeek::Saturday},
	    {{1, 1, 1}, EDayOfWeek::Monday},
	    {{1970, 1, 1}, EDayOfWeek::Thursday},
	    {{1969, 7, 20}, EDayOfWeek::Sunday},
	    {{2024, 2, 29}, EDayOfWeek::Thursday},
	    {{1900, 3, 1}, EDayOfWeek::Thursday},
	    {{2026, 1, 5}, EDayOfWeek::Monday},
	    {{9999, 12, 31}, EDayOfWeek::Friday},
	};
	for (const FCase& Case : Cases)
	{
		// One minute before midnight must still belong to the same day, so a weekday calculation
		// that rounds up would fail here.
		EXPECT_EQ(FDateTime(Case.Date.Year, Case.Date.Month, Case.Date.Day, 23, 59).GetDayOfWeek(), Case.Expected)
		    << Case.Date.Year << "-" << Case.Date.Month << "-" << Case.Date.Day;
	}
	// The enum counts from Monday as 0, whereas the %w text format counts from Sunday as 0. Don't
	// use one in place of the other.
	EXPECT_EQ(static_cast<int32>(EDayOfWeek::Monday), 0);
	EXPECT_EQ(static_cast<int32>(EDayOfWeek::Sunday), 6);
}

TEST(DateTimeTest, FieldsAndHelpers)
{
	const FDateTime D(2026, 12, 19, 14, 5, 9, 250);
	EXPECT_EQ(D.GetYear(), 2026);
	EXPECT_EQ(D.GetMonth(), 12);
	EXPECT_EQ(D.GetMonthOfYear(), EMonthOfYear::December);
	EXPECT_EQ(D.GetDay(), 19);
	EXPECT_EQ(D.GetHour(), 14);
	EXPECT_EQ(D.GetHour12(), 2);
	EXPECT_EQ(D.GetMinute(), 5);
	EXPECT_EQ(D.GetSecond(), 9);
	EXPECT_EQ(D.GetMillisecond(), 250);
	// 334 days come before December in a common year, plus 19.
	EXPECT_EQ(D.GetDayOfYear(), 353);
	EXPECT_EQ(D.GetDate(), FDateTime(2026, 12, 19));
	// The four-argument form is needed here: the leading 0 is days, then 14:05:09.
	EXPECT_EQ(D.GetTimeOfDay(), FTimespan(0, 14, 5, 9) + FTimespan::FromMilliseconds(250));
	EXPECT_TRUE(D.IsAfternoon());
	EXPECT_FALSE(D.IsMorning());
	EXPECT_EQ(FDateTime(2024, 12, 31).GetDayOfYear(), 366);

	struct FHourCase
	{
		int32 Hour;
		int32 Hour12;
	};
	// Hours 0 and 12 both show as 12 on a 12-hour clock, so a bare modulo 12 would be wrong for
	// them.
	const FHourCase Hours[] = {{0, 12}, {1, 1}, {11, 11}, {12, 12}, {13, 1}, {23, 11}};
	for (const FHourCase& Case : Hours)
	{
		EXPECT_EQ(FDateTime(2026, 1, 1, Case.Hour).GetHour12(), Case.Hour12) << Case.Hour;
	}
}

TEST(DateTimeTest, InvalidPartsGiveTickZero)
{
	struct FCase
	{
		int32 Year, Month, Day, Hour, Minute, Second, Millisecond;
	};
	// Each row has exactly one part out of range, so a missing check for that part can't be hidden
	// by another.
	const FCase Cases[] = {
	    {2023, 2, 29, 0, 0, 0, 0},
	    {1900, 2, 29, 0, 0, 0, 0},
	    {2026, 13, 1, 0, 0, 0, 0},
	    {2026, 0, 1, 0, 0, 0, 0},
	    {2026, 4, 31, 0, 0, 0, 0},
	    {2026, 1, 0, 0, 0, 0, 0},
	    {2026, 1, 1, 24, 0, 0, 0},
	    {2026, 1, 1, 0, 60, 0, 0},
	    {2026, 1, 1, 0, 0, 60, 0},
	    {2026, 1, 1, 0, 0, 0, 1000},
	    {2026, 1, 1, -1, 0, 0, 0},
	    {0, 1, 1, 0, 0, 0, 0},
	    {10000, 1, 1, 0, 0, 0, 0},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_FALSE(FDateTime::Validate(C.Year, C.Month, C.Day, C.Hour, C.Minute, C.Second, C.Millisecond));
		// Tick 0 is also the valid date 1 January of year 1, so the constructor's result alone
		// doesn't reveal bad input. Call Validate when the difference matters.
		EXPECT_EQ(FDateTime(C.Year, C.Month, C.Day, C.Hour, C.Minute, C.Second, C.Millisecond).GetTicks(), 0);
	}
	// The limits themselves are valid: a leap day, the first moment and the last millisecond of
	// the range.
	EXPECT_TRUE(FDateTime::Validate(2024, 2, 29, 23, 59, 59, 999));
	EXPECT_TRUE(FDateTime::Validate(1, 1, 1, 0, 0, 0, 0));
	EXPECT_TRUE(FDateTime::Validate(9999, 12, 31, 23, 59, 59, 999));
}

TEST(DateTimeTest, OutOfRangeValuesDoNotTrap)
{
	// Subtraction can leave the range, giving negative ticks. Fields must then round down, not
	// towards zero: one hour before the start is 23:00 on Sunday 31 December of year 0.
	const FDateTime BeforeStart = FDateTime::MinValue() - FTimespan(1, 0, 0);
	EXPECT_EQ(BeforeStart.GetYear(), 0);
	EXPECT_EQ(BeforeStart.GetMonth(), 12);
	EXPECT_EQ(BeforeStart.GetDay(), 31);
	EXPECT_EQ(BeforeStart.GetHour(), 23);
	EXPECT_EQ(BeforeStart.GetDayOfWeek(), EDayOfWeek::Sunday);
	EXPECT_FALSE(BeforeStart.ToString().IsEmpty());
	// At the extremes of the tick type only some non-empty text is required; its wording is left
	// open.
	EXPECT_FALSE(FDateTime(ETimespan::MinTicks).ToString().IsEmpty());
	EXPECT_FALSE(FDateTime(ETimespan::MaxTicks).ToString().IsEmpty());
}

TEST(DateTimeTest, JulianDayAndUnixTime)
{
	EXPECT_DOUBLE_EQ(FDateTime(2000, 1, 1).GetJulianDay(), 2451544.5);
	// Julian days start at noon, so midnight ends in .5. GetJulianDay ignores the time of day, and
	// 18:00 gives the same number as midnight.
	EXPECT_DOUBLE_EQ(FDateTime(2000, 1, 1, 18).GetJulianDay(), 2451544.5);
	EXPECT_DOUBLE_EQ(FDateTime(1858, 11, 17).GetModifiedJulianDay(), 0.0);
	// FromJulianDay does use the fraction: half a day past 2451544.5 is noon.
	EXPECT_EQ(FDateTime::FromJulianDay(2451545.0), FDateTime(2000, 1, 1, 12));

	struct FCase
	{
		FDateTime Date;
		int64 Unix;
	};
	// Times before 1970 are negative, and the last row is one past the int32 maximum, so the count
	// has to stay 64-bit.
	const FCase Cases[] = {
	    {FDateTime(1970, 1, 1), 0},
	    {FDateTime(2000, 1, 1), 946684800},
	    {FDateTime(2026, 12, 19, 14, 5, 9), 1797689109},
	    {FDateTime(1969, 12, 31, 23, 59, 59), -1},
	    {FDateTime(2038, 1, 19, 3, 14, 8), 2147483648LL},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Date.ToUnixTimestamp(), Case.Unix);
		EXPECT_EQ(FDateTime::FromUnixTimestamp(Case.Unix), Case.Date);
	}
	// The whole-second form drops milliseconds, so 1.999 s gives 1; the Decimal form keeps them.
	EXPECT_EQ(FDateTime(1970, 1, 1, 0, 0, 1, 999).ToUnixTimestamp(), 1);
	EXPECT_DOUBLE_EQ(FDateTime(1970, 1, 1, 0, 0, 1, 500).ToUnixTimestampDecimal(), 1.5);
	EXPECT_EQ(FDateTime::FromUnixTimestampDecimal(1.25), FDateTime(1970, 1, 1, 0, 0, 1, 250));
	// A trillion seconds is over 31000 years, outside the calendar on either side, so the result
	// is clamped to the nearest limit.
	EXPECT_EQ(FDateTime::FromUnixTimestamp(-1000000000000LL), FDateTime::MinValue());
	EXPECT_EQ(FDateTime::FromUnixTimestamp(1000000000000LL), FDateTime::MaxValue());
	// 1e300 doesn't fit in an int64, so the limit has to be applied before any conversion to
	// ticks.
	EXPECT_EQ(FDateTime::FromUnixTimestampDecimal(1e300), FDateTime::MaxValue());
}

// ---- FDateTime: text ----

TEST(DateTimeTest, ToStringDefaultAndFormats)
{
	const FDateTime D(2026, 12, 19, 14, 5, 9, 7);
	EXPECT_EQ(U8(D.ToString()), "2026.12.19-14.05.09");

	struct FCase
	{
		const TCHAR* Format;
		const char* Expected;
	};
	// Case matters: %M is minutes and %m the month, %S is seconds while %s is milliseconds. This
	// differs from FTimespan, where %s is seconds. %f is microseconds, so 7 ms prints as 007000.
	// %h pads the 12-hour value and %l doesn't. An unknown code or a lone final percent sign is
	// copied as it stands.
	const FCase Cases[] = {
	    {TEXT("%d/%m/%Y %H:%M:%S"), "19/12/2026 14:05:09"},
	    {TEXT("%a %A %w"), "Sat Saturday 6"},
	    {TEXT("%y %Y"), "26 2026"},
	    {TEXT("%e %b %B"), "19 Dec December"},
	    {TEXT("%h %l %p"), "02 2 PM"},
	    {TEXT("%s %f"), "007 007000"},
	    {TEXT("%j %D"), "353 353"},
	    {TEXT("100%% %q"), "100% %q"},
	    {TEXT("trailing %"), "trailing %"},
	    {TEXT("plain"), "plain"},
	    {TEXT(""), ""},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(U8(D.ToString(Case.Format)), Case.Expected) << U8(FString(Case.Format));
	}

	const FDateTime Early(2005, 3, 4, 0, 7, 8);
	EXPECT_EQ(U8(Early.ToString(TEXT("%d/%m/%Y %H:%M:%S"))), "04/03/2005 00:07:08");
	// 4 March 2005 is day 31 + 28 + 4 = 63, padded to three digits, and the hour after midnight is
	// written 12 AM.
	EXPECT_EQ(U8(Early.ToString(TEXT("%e %j %D %h %l %p %a %w %y"))), "4 063 063 12 12 AM Fri 5 05");
	EXPECT_EQ(U8(FDateTime(2026, 12, 20).ToString(TEXT("%w %a"))), "0 Sun");
	EXPECT_EQ(U8(FDateTime(1, 1, 1).ToString()), "0001.01.01-00.00.00");
	// The time is labelled GMT without any shift, so the caller must pass a UTC value.
	EXPECT_EQ(U8(D.ToHttpDate()), "Sat, 19 Dec 2026 14:05:09 GMT");
}

TEST(DateTimeTest, Iso8601RoundTrip)
{
	// The dates have no ticks below a millisecond, because the text could not carry them back.
	const FDateTime Dates[] = {
	    FDateTime(2026, 12, 19, 14, 5, 9, 7),
	    FDateTime(1, 1, 1),
	    FDateTime(9999, 12, 31, 23, 59, 59, 999),
	    FDateTime(2024, 2, 29, 0, 0, 0, 500),
	    FDateTime(1970, 1, 1),
	};
	for (const FDateTime& D : Dates)
	{
		const FString Text = D.ToIso8601();
		FDateTime Parsed;
		ASSERT_TRUE(FDateTime::ParseIso8601(*Text, Parsed)) << U8(Text);
		EXPECT_EQ(Parsed, D) << U8(Text);
	}
	EXPECT_EQ(U8(FDateTime(2026, 12, 19, 14, 5, 9, 7).ToIso8601()), "2026-12-19T14:05:09.007Z");
	// Sub-millisecond ticks are not written.
	EXPECT_EQ(U8((FDateTime(2026, 1, 2) + FTimespan(9999)).ToIso8601()), "2026-01-02T00:00:00.000Z");
}

TEST(DateTimeTest, ParseIso8601Cases)
{
	struct FCase
	{
		const TCHAR* Text;
		bool bOk;
		FDateTime Expected;
	};
	// Date alone or hours and minutes are enough, and a T or a space may separate date and time.
	// Fractions keep seven digits, one per tick digit, and further digits are cut: .123456789
	// gives 1234567 ticks. Fields must be padded, so 2026-1-19 fails. The last two rows are well
	// formed but fail because the offset moves the UTC result outside years 1 to 9999.
	const FCase Cases[] = {
	    {TEXT("2026-12-19T14:05:09.007Z"), true, FDateTime(2026, 12, 19, 14, 5, 9, 7)},
	    {TEXT("2026-12-19T14:05:09Z"), true, FDateTime(2026, 12, 19, 14, 5, 9)},
	    {TEXT("2026-12-19T14:05:09"), true, FDateTime(2026, 12, 19, 14, 5, 9)},
	    {TEXT("2026-12-19"), true, FDateTime(2026, 12, 19)},
	    {TEXT("2026-12-19T14:05"), true, FDateTime(2026, 12, 19, 14, 5)},
	    {TEXT("2026-12-19 14:05:09z"), true, FDateTime(2026, 12, 19, 14, 5, 9)},
	    {TEXT("  2026-12-19T14:05:09Z  "), true, FDateTime(2026, 12, 19, 14, 5, 9)},
	    {TEXT("2026-12-19T14:05:09.5Z"), true, FDateTime(2026, 12, 19, 14, 5, 9, 500)},
	    {TEXT("2026-12-19T14:05:09,25Z"), true, FDateTime(2026, 12, 19, 14, 5, 9, 250)},
	    {TEXT("2026-12-19T14:05:09.1234567Z"), true, FDateTime(2026, 12, 19, 14, 5, 9) + FTimespan(1234567)},
	    {TEXT("2026-12-19T14:05:09.123456789Z"), true, FDateTime(2026, 12, 19, 14, 5, 9) + FTimespan(1234567)},
	    // Offsets convert to UTC: local = UTC + offset.
	    {TEXT("2026-12-19T14:05:09+02:00"), true, FDateTime(2026, 12, 19, 12, 5, 9)},
	    {TEXT("2026-12-19T14:05:09.250-05:30"), true, FDateTime(2026, 12, 19, 19, 35, 9, 250)},
	    {TEXT("2026-12-19T14:05:09+0100"), true, FDateTime(2026, 12, 19, 13, 5, 9)},
	    {TEXT("2026-12-19T14:05:09+01"), true, FDateTime(2026, 12, 19, 13, 5, 9)},
	    {TEXT("2026-12-19T01:00:00+03:00"), true, FDateTime(2026, 12, 18, 22, 0, 0)},
	    {TEXT("2026-12-31T23:30:00-01:00"), true, FDateTime(2027, 1, 1, 0, 30, 0)},
	    {TEXT("2024-03-01T00:30:00+01:00"), true, FDateTime(2024, 2, 29, 23, 30, 0)},
	    {TEXT("2026-12-19T14:05:09+00:00"), true, FDateTime(2026, 12, 19, 14, 5, 9)},
	    // Rejected.
	    {TEXT(""), false, FDateTime()},
	    {TEXT("garbage"), false, FDateTime()},
	    {TEXT("2026-13-19T14:05:09Z"), false, FDateTime()},
	    {TEXT("2023-02-29"), false, FDateTime()},
	    {TEXT("2026-12-19T24:00:00Z"), false, FDateTime()},
	    {TEXT("2026-12-19T14:05:60Z"), false, FDateTime()},
	    {TEXT("2026-12-19T14:05:09.Z"), false, FDateTime()},
	    {TEXT("2026-12-19T14:05:09+2"), false, FDateTime()},
	    {TEXT("2026-12-19T14:05:09+24:00"), false, FDateTime()},
	    {TEXT("2026-12-19T14:05:09Zjunk"), false, FDateTime()},
	    {TEXT("2026-12-19X14:05:09"), false, FDateTime()},
	    {TEXT("26-12-19"), false, FDateTime()},
	    {TEXT("2026-1-19"), false, FDateTime()},
	    {TEXT("0001-01-01T00:30:00+01:00"), false, FDateTime()},
	    {TEXT("9999-12-31T23:30:00-01:00"), false, FDateTime()},
	};
	const FDateTime Sentinel(1234, 5, 6);
	for (const FCase& Case : Cases)
	{
		// Reset for each row, so a value left by an earlier success can't pass for an untouched
		// output.
		FDateTime Out = Sentinel;
		EXPECT_EQ(FDateTime::ParseIso8601(Case.Text, Out), Case.bOk) << U8(FString(Case.Text));
		EXPECT_EQ(Out, Case.bOk ? Case.Expected : Sentinel) << U8(FString(Case.Text));
	}
	FDateTime Out = Sentinel;
	// A null pointer counts as a failed parse and must not be read.
	EXPECT_FALSE(FDateTime::ParseIso8601(nullptr, Out));
	EXPECT_EQ(Out, Sentinel);
}

TEST(DateTimeTest, ParseCases)
{
	struct FCase
	{
		const char* Text;
		bool bOk;
		FDateTime Expected;
	};
	// Looser than ISO 8601 about padding, since 2026/1/5 is accepted, but stricter about shape:
	// the separators within the date must match, as must those within the time, and a time needs
	// seconds. A fraction may follow a dot or a colon. Zone suffixes are refused.
	const FCase Cases[] = {
	    {"2026.12.19-14.05.09", true, FDateTime(2026, 12, 19, 14, 5, 9)},
	    {"2026-12-19 14:05:09", true, FDateTime(2026, 12, 19, 14, 5, 9)},
	    {"2026.12.19-14.05.09.250", true, FDateTime(2026, 12, 19, 14, 5, 9, 250)},
	    {"2026.12.19-14.05.09:007", true, FDateTime(2026, 12, 19, 14, 5, 9, 7)},
	    {"2026-12-19 14:05:09.5", true, FDateTime(2026, 12, 19, 14, 5, 9, 500)},
	    {"2026.12.19", true, FDateTime(2026, 12, 19)},
	    {"2026-12-19", true, FDateTime(2026, 12, 19)},
	    {"2026/1/5 9:03:07", true, FDateTime(2026, 1, 5, 9, 3, 7)},
	    {" 2026.12.19-14.05.09 ", true, FDateTime(2026, 12, 19, 14, 5, 9)},
	    {"2026.12-19", false, FDateTime()},
	    {"2026.12.19-14:05.09", false, FDateTime()},
	    {"2026.12.19-14.05", false, FDateTime()},
	    {"2026.02.30-00.00.00", false, FDateTime()},
	    {"2026.12.19-14.05.09Z", false, FDateTime()},
	    {"", false, FDateTime()},
	    {"hello", false, FDateTime()},
	};
	const FDateTime Sentinel(1234, 5, 6);
	for (const FCase& Case : Cases)
	{
		FDateTime Out = Sentinel;
		EXPECT_EQ(FDateTime::Parse(FString(Case.Text), Out), Case.bOk) << Case.Text;
		EXPECT_EQ(Out, Case.bOk ? Case.Expected : Sentinel) << Case.Text;
	}
	// What ToString writes reads back.
	const FDateTime D(2026, 12, 19, 14, 5, 9);
	FDateTime Parsed;
	// D has no milliseconds because the default format doesn't write them, and a value with some
	// would not compare equal.
	ASSERT_TRUE(FDateTime::Parse(D.ToString(), Parsed));
	EXPECT_EQ(Parsed, D);
}

// ---- FDateTime: clock ----

TEST(DateTimeTest, NowOverride)
{
	// An override left behind by another test would make the checks below meaningless, so stop
	// here if there is one.
	ASSERT_FALSE(FDateTime::IsNowOverridden());
	const FDateTime Fixed(2026, 12, 19, 14, 5, 9);
	{
		// With a single value both Now and UtcNow return it, and leaving the scope removes it.
		FScopedDateTimeNowOverride Override(Fixed);
		EXPECT_TRUE(FDateTime::IsNowOverridden());
		EXPECT_EQ(FDateTime::Now(), Fixed);
		EXPECT_EQ(FDateTime::UtcNow(), Fixed);
		EXPECT_EQ(FDateTime::Today(), FDateTime(2026, 12, 19));

		// A clock the test moves, with a separate UTC clock, nested inside the first override.
		FDateTime Local(2026, 1, 1, 9);
		{
			// The lambdas capture Local by reference, so changing it moves both clocks. Local must
			// therefore outlive Moving.
			FScopedDateTimeNowOverride Moving([&Local]() { return Local; }, [&Local]() { return Local - FTimespan(1, 0, 0); });
			EXPECT_EQ(FDateTime::Now(), FDateTime(2026, 1, 1, 9));
			EXPECT_EQ(FDateTime::UtcNow(), FDateTime(2026, 1, 1, 8));
			// 09:00 plus 15:30 is 00:30 the next day. UTC is still on 1 January at that point, so
			// the Today check proves that it follows the local clock.
			Local += FTimespan(15, 30, 0);
			EXPECT_EQ(FDateTime::Now(), FDateTime(2026, 1, 2, 0, 30));
			EXPECT_EQ(FDateTime::Today(), FDateTime(2026, 1, 2));
		}
		// Ending the inner scope must restore the outer override, not simply clear it.
		EXPECT_EQ(FDateTime::Now(), Fixed);
	}
	EXPECT_FALSE(FDateTime::IsNowOverridden());

	FDateTime::SetUtcNowOverride([]() { return FDateTime(2030, 6, 1); });
	EXPECT_EQ(FDateTime::UtcNow(), FDateTime(2030, 6, 1));
	// Overriding only UTC leaves the local clock running on system time.
	EXPECT_NE(FDateTime::Now(), FDateTime(2030, 6, 1));
	// Passing nullptr removes just this override; ClearNowOverrides below is the way to drop both.
	FDateTime::SetUtcNowOverride(nullptr);
	EXPECT_FALSE(FDateTime::IsNowOverridden());
	FDateTime::SetNowOverride([]() { return FDateTime(2030, 6, 1, 5); });
	EXPECT_EQ(FDateTime::Today(), FDateTime(2030, 6, 1));
	FDateTime::ClearNowOverrides();
	EXPECT_FALSE(FDateTime::IsNowOverridden());
}

TEST(DateTimeTest, SystemClockIsPlausible)
{
	const FDateTime Utc = FDateTime::UtcNow();
	// The difference holds the zone offset plus the gap between the two reads. Offsets reach 14
	// hours, which the 15-hour limit below allows for.
	const FDateTime Local = FDateTime::Now();
	EXPECT_GE(Utc.GetYear(), 2024);
	EXPECT_LE(Utc.GetYear(), 2200);
	// Local time is within a day of UTC whatever the zone.
	EXPECT_LT((Local - Utc).GetDuration(), FTimespan::FromHours(15));
	EXPECT_EQ(FDateTime::Today(), FDateTime::Now().GetDate());
	const FDateTime Later = FDateTime::UtcNow();
	// Equality is allowed because two quick reads can fall within the same step of the clock.
	EXPECT_GE(Later, Utc);
}

TEST(DateTimeTest, AbsurdSpansSaturateInsteadOfOverflowing)
{
	// Hours, minutes and seconds read from outside text may be anything an int32 holds.
	const FTimespan Huge(2147483647, 2147483647, 2147483647);
	// The hours alone come to about 7.7e19 ticks, past the int64 maximum of about 9.2e18. Only the
	// sign is checked, since a wrapped product could come out negative.
	EXPECT_GT(Huge.GetTicks(), 0);
	const FTimespan Tiny(-2147483647, -2147483647, -2147483647);
	EXPECT_LT(Tiny.GetTicks(), 0);
	const FDateTime Date(2026, 12, 19);
	// Adding a span already near the limit must not wrap round to an earlier date.
	EXPECT_GE((Date + Huge).GetTicks(), Date.GetTicks());
	EXPECT_LE((Date + Tiny).GetTicks(), Date.GetTicks());
	FDateTime Moved = Date;
	Moved += Huge;
	// The second addition starts from an already extreme date, so += has to hold at the limit too.
	Moved += Huge;
	EXPECT_GE(Moved.GetTicks(), Date.GetTicks());
	// Ordinary spans must remain exact despite the limiting.
	EXPECT_EQ((Date + FTimespan(1, 2, 3)) - Date, FTimespan(1, 2, 3));
}
