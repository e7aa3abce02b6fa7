/*
 * Checks the calendar functions against tables of expected values and against a slow walk over
 * single days. Civil dates go through DaysFromCivil into day numbers, with 0 for 1 January 1970,
 * and the holiday, counting and shifting calls work on those numbers. Market codes take another
 * path: Classify turns the text into a market, and that market then selects calendars, session
 * hours and volume rules. The tests share no changing state, only the constant list of calendars
 * and the counting helper, so their order does not matter.
 */
#include "MarketCalendar/MarketCalendar.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace MarketCalendar;

namespace
{
	// The day-by-day walk below runs over this list. It is kept by hand: a calendar added to the
	// enum is not walked until it is added here too.
	constexpr std::array AllCalendars = {Calendar::European, Calendar::German, Calendar::UnitedStates, Calendar::WeekendsOnly,
	    Calendar::EveryDay, Calendar::EuropeanTo2022, Calendar::GermanTo2022, Calendar::UnitedStatesTo2022, Calendar::CurrenciesTo2022};

	// Walks from 1 January up to, but not including, the next 1 January, so leap years need no
	// special case.
	int ClosedWeekdays(int64_t Year, Calendar C)
	{
		int Count = 0;
		for (Day D = DaysFromCivil(Year, 1, 1); D < DaysFromCivil(Year + 1, 1, 1); ++D)
		{
			// Weekday counts from Monday as 0, so values below 5 are Monday to Friday. The test is
			// needed because IsHoliday can also hold on a Saturday, as the row for 8 June 2024
			// shows; without it weekends would swamp the counts.
			Count += Weekday(D) < 5 && IsHoliday(D, C) ? 1 : 0;
		}
		return Count;
	}
}

TEST(MarketCalendar, HolidayTablesCloseTheListedWeekdaysOfEachYear)
{
	// Closed weekdays per year, counted from the published lists (26 December 2011 included).
	struct Row
	{
		int64_t Year;
		// The EveryDay calendar has no column because it expects 0 in all these years, and three
		// of the calendars ending in 2022 reuse the columns of their full versions.
		int European, German, UnitedStates, WeekendsOnly, Currencies2022;
	} Rows[] = {
	    {2010, 0, 0, 0, 0, 0},
	    {2011, 3, 3, 9, 1, 2},
	    {2012, 5, 5, 9, 0, 1},
	    {2013, 6, 6, 9, 0, 0},
	    {2014, 6, 6, 9, 0, 0},
	    {2015, 5, 5, 9, 0, 0},
	    {2016, 4, 5, 8, 0, 0},
	    {2017, 5, 7, 9, 0, 0},
	    {2018, 6, 8, 8, 0, 0},
	    {2019, 6, 8, 8, 0, 0},
	    {2020, 5, 6, 8, 0, 0},
	    {2021, 5, 5, 6, 0, 0},
	    {2022, 3, 4, 6, 0, 0},
	    {2023, 5, 6, 10, 0, 0},
	    {2024, 6, 8, 8, 0, 0},
	    {2025, 6, 8, 11, 0, 0},
	    {2026, 5, 5, 10, 0, 0},
	    {2027, 0, 0, 0, 0, 0},
	    {2030, 0, 0, 0, 0, 0},
	};
	for (const Row& R : Rows)
	{
		// The year 2022 still belongs to the shortened tables. EuropeanTo2022 expects 3 closed
		// weekdays in 2022, like European, but 0 in 2023, where European expects 5.
		const bool To2022 = R.Year <= 2022;
		EXPECT_EQ(ClosedWeekdays(R.Year, Calendar::European), R.European) << R.Year;
		EXPECT_EQ(ClosedWeekdays(R.Year, Calendar::German), R.German) << R.Year;
		EXPECT_EQ(ClosedWeekdays(R.Year, Calendar::UnitedStates), R.UnitedStates) << R.Year;
		EXPECT_EQ(ClosedWeekdays(R.Year, Calendar::WeekendsOnly), R.WeekendsOnly) << R.Year;
		EXPECT_EQ(ClosedWeekdays(R.Year, Calendar::EveryDay), 0) << R.Year;
		EXPECT_EQ(ClosedWeekdays(R.Year, Calendar::EuropeanTo2022), To2022 ? R.European : 0) << R.Year;
		EXPECT_EQ(ClosedWeekdays(R.Year, Calendar::GermanTo2022), To2022 ? R.German : 0) << R.Year;
		EXPECT_EQ(ClosedWeekdays(R.Year, Calendar::UnitedStatesTo2022), To2022 ? R.UnitedStates : 0) << R.Year;
		// This calendar needs its own column because it differs from WeekendsOnly: 2 against 1 in
		// 2011, and 1 against 0 in 2012.
		EXPECT_EQ(ClosedWeekdays(R.Year, Calendar::CurrenciesTo2022), R.Currencies2022) << R.Year;
	}

	// A yearly count would still match if one listed day were swapped for another weekday, so
	// these rows pin single dates, often the same date under two calendars.
	struct Date
	{
		int64_t Y;
		int M, D;
		Calendar C;
		bool Closed;
	} Dates[] = {
	    {2024, 6, 8, Calendar::European, true}, // a Saturday
	    {2024, 6, 8, Calendar::EveryDay, false},
	    {2024, 10, 3, Calendar::German, true}, // German addition
	    {2024, 10, 3, Calendar::European, false},
	    {2011, 12, 26, Calendar::WeekendsOnly, true},
	    {2011, 12, 26, Calendar::EveryDay, false},
	    {2016, 1, 19, Calendar::UnitedStates, true}, // a day of the list that no rule gives
	    {2025, 6, 19, Calendar::UnitedStates, true},
	    {2025, 6, 19, Calendar::European, false},
	    {2011, 4, 6, Calendar::CurrenciesTo2022, true},
	    {2011, 4, 6, Calendar::WeekendsOnly, false},
	    {2020, 12, 25, Calendar::CurrenciesTo2022, false},
	    {2023, 12, 25, Calendar::EuropeanTo2022, false},
	    {2023, 12, 25, Calendar::European, true},
	};
	for (const Date& T : Dates)
	{
		EXPECT_EQ(IsHoliday(DaysFromCivil(T.Y, T.M, T.D), T.C), T.Closed) << T.D << "/" << T.M << "/" << T.Y;
	}
}

TEST(MarketCalendar, CountsAndShiftsAgreeWithADayByDayWalk)
{
	// The range begins before 2011 and ends after 2026, the first and last years with closed
	// weekdays in the table above, so the walk also crosses years without any.
	const Day From = DaysFromCivil(2010, 11, 1);
	const Day To = DaysFromCivil(2027, 3, 1);
	for (const Calendar C : AllCalendars)
	{
		int64_t Walked = 0;
		for (Day D = From; D < To; ++D)
		{
			// Walked holds the trading days from From up to, but not including, D, because D is
			// added only after the comparison. The first step therefore expects 0. ASSERT ends the
			// whole test at the first miss, since a wrong count would carry on into the days after
			// it.
			ASSERT_EQ(TradingDays(From, D, C), Walked) << static_cast<int>(C) << " " << D;
			Walked += Trades(D, C) ? 1 : 0;
		}
		// The 20 days left free at both ends give the shifts room inside the range. Steps of 5
		// days bring the start onto all seven weekdays in turn, closed days included.
		for (Day D = From + 20; D < To - 20; D += 5)
		{
			for (const int64_t N : {-9, -1, 1, 7})
			{
				Day Expected = D;
				for (int64_t Left = N < 0 ? -N : N; Left > 0; --Left)
				{
					// Moves before it tests, so the start day is not counted even when it is open.
					// From a Friday under WeekendsOnly, a shift of 1 passes Saturday and Sunday
					// and stops on Monday, unless that is a listed day.
					do
					{
						Expected += N < 0 ? -1 : 1;
					} while (IsHoliday(Expected, C));
				}
				ASSERT_EQ(Shift(D, N, C), Expected) << static_cast<int>(C) << " " << D << " " << N;
			}
			EXPECT_EQ(OnOrBefore(D, C), Trades(D, C) ? D : Shift(D, -1, C));
			EXPECT_EQ(OnOrAfter(D, C), Trades(D, C) ? D : Shift(D, 1, C));
		}
	}
	// A range given backwards counts as 0, not as a negative number.
	EXPECT_EQ(TradingDays(To, From, Calendar::European), 0);
	// Good Friday and Easter Monday 2026: Thursday 2 April to Tuesday 7 April.
	EXPECT_EQ(Shift(DaysFromCivil(2026, 4, 2), 1, Calendar::European), DaysFromCivil(2026, 4, 7));
}

TEST(MarketCalendar, MarketCodesResolveTheirRules)
{
	struct Case
	{
		// Codes match as whole text, not as numbers or prefixes: 55 is Madrid but 055 is Other,
		// and 3801 is Crypto but 38010 is Other.
		const char* Code;
		Market M;
		Calendar Charts;
		Calendar QuoteHub;
		bool UnitedStates;
		// This cannot be derived from the calendar: Frankfurt has holidays and yet counts calendar
		// days, while the EveryDay market does not count them.
		bool CalendarDays;
	} Cases[] = {
	    {"55", Market::Madrid, Calendar::European, Calendar::EuropeanTo2022, false, false},
	    {"22", Market::Frankfurt, Calendar::German, Calendar::GermanTo2022, false, true},
	    {"65", Market::NewYork, Calendar::UnitedStates, Calendar::UnitedStatesTo2022, true, false},
	    {"67", Market::NewYork, Calendar::UnitedStates, Calendar::UnitedStatesTo2022, true, false},
	    {"145", Market::DowJones, Calendar::UnitedStates, Calendar::UnitedStatesTo2022, true, false},
	    {"152", Market::UnitedStates, Calendar::UnitedStates, Calendar::UnitedStatesTo2022, true, false},
	    {"244", Market::Currencies, Calendar::WeekendsOnly, Calendar::CurrenciesTo2022, false, false},
	    {"0", Market::Zero, Calendar::WeekendsOnly, Calendar::CurrenciesTo2022, false, false},
	    {"3801", Market::Crypto, Calendar::EveryDay, Calendar::CurrenciesTo2022, false, true},
	    {"2", Market::EveryDay, Calendar::EveryDay, Calendar::EveryDay, false, false},
	    {"", Market::Other, Calendar::European, Calendar::EuropeanTo2022, false, false},
	    {"ab", Market::Other, Calendar::European, Calendar::EuropeanTo2022, false, false},
	    {"055", Market::Other, Calendar::European, Calendar::EuropeanTo2022, false, false},
	    {"38010", Market::Other, Calendar::European, Calendar::EuropeanTo2022, false, false},
	};
	for (const Case& T : Cases)
	{
		const std::string Code = T.Code;
		// Widening char by char is enough because the codes in the table are plain ASCII.
		const std::u16string Wide(Code.begin(), Code.end());
		EXPECT_EQ(Classify(Code), T.M) << T.Code;
		EXPECT_EQ(Classify(Wide), T.M) << T.Code;
		EXPECT_EQ(CalendarOf(T.M), T.Charts) << T.Code;
		EXPECT_EQ(CalendarOf(T.M, HolidayTables::Through2022), T.QuoteHub) << T.Code;
		EXPECT_EQ(IsUnitedStates(T.M), T.UnitedStates) << T.Code;
		EXPECT_EQ(CountsCalendarDays(T.M), T.CalendarDays) << T.Code;
	}
	// The rule depends on both the market and the date: it starts for DowJones on 22 February
	// 2012, and Madrid stays out of it on that same day.
	EXPECT_FALSE(VolumeInTens(Market::DowJones, DaysFromCivil(2012, 2, 21)));
	EXPECT_TRUE(VolumeInTens(Market::DowJones, DaysFromCivil(2012, 2, 22)));
	EXPECT_FALSE(VolumeInTens(Market::Madrid, DaysFromCivil(2012, 2, 22)));
	EXPECT_EQ(PageClockLagSeconds(Market::Crypto), 3600);
	EXPECT_EQ(PageClockLagSeconds(Market::Madrid), 0);
}

TEST(MarketCalendar, SessionHoursAndAxisCloses)
{
	// Seconds since midnight, so 17:40 becomes 63600.
	const auto H = [](int Hour, int Minute, int Second = 0) { return Hour * 3600 + Minute * 60 + Second; };
	struct Case
	{
		Market M;
		int32_t Interval;
		// The Axis value for Madrid is the close moved up to a whole number of intervals after the
		// open. From 9:00 to 17:40 is 520 minutes, so 120-minute steps need five and end at 19:00.
		// NewYork at 30 minutes expects 22:30 although 22:00 already falls on a step, and the
		// markets open all day stay at 23:59.
		std::optional<int32_t> Open, Close, Axis, CloseBySecond;
	} Cases[] = {
	    {Market::Madrid, 1, H(9, 0), H(17, 40), H(17, 40), H(17, 40)},
	    {Market::Madrid, 60, H(9, 0), H(17, 40), H(18, 0), H(17, 40)},
	    {Market::Madrid, 120, H(9, 0), H(17, 40), H(19, 0), H(17, 40)},
	    {Market::Madrid, 240, H(9, 0), H(17, 40), H(21, 0), H(17, 40)},
	    {Market::NewYork, 30, H(15, 0), H(22, 0), H(22, 30), H(22, 0)},
	    {Market::DowJones, 240, H(15, 30), H(22, 0), H(23, 30), H(22, 0)},
	    {Market::DowJones, 15, H(15, 30), H(22, 0), H(22, 0), H(22, 0)},
	    {Market::Crypto, 60, 0, H(23, 59), H(23, 59), H(23, 59, 59)},
	    {Market::Currencies, 5, 0, H(23, 59), H(23, 59), H(23, 59, 59)},
	    {Market::Frankfurt, 60, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
	    {Market::UnitedStates, 60, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
	};
	for (const Case& T : Cases)
	{
		const std::optional<SessionHours> Own = OwnSession(T.M);
		// Must be an ASSERT: the lines below dereference the expected values, which are filled
		// only in rows that have an open.
		ASSERT_EQ(Own.has_value(), T.Open.has_value()) << static_cast<int>(T.M);
		if (Own)
		{
			EXPECT_EQ(Own->Open, *T.Open);
			EXPECT_EQ(Own->Close, *T.Close);
			EXPECT_EQ(OwnSession(T.M, Clock::Seconds)->Close, *T.CloseBySecond);
		}
		EXPECT_EQ(AxisClose(T.M, T.Interval), T.Axis) << static_cast<int>(T.M) << " " << T.Interval;
	}
	EXPECT_EQ(DefaultSession.Open, H(9, 0));
	EXPECT_EQ(DefaultSession.Close, H(18, 0));
}

TEST(MarketCalendar, CivilDaysAndTheYearsCovered)
{
	EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
	EXPECT_EQ(Weekday(0), 3); // a Thursday
	EXPECT_EQ(Weekday(DaysFromCivil(2024, 6, 8)), 5);
	// DaysFromYearOne is a positive distance, hence the minus sign.
	EXPECT_EQ(DaysFromCivil(1, 1, 1), -DaysFromYearOne);
	// The days -1 and 0 lie on either side of the epoch, where division that truncates towards
	// zero would go wrong, and 1600 is a century year that does have a 29 February.
	for (const Day D : {DaysFromCivil(1600, 2, 29), Day(-1), Day(0), DaysFromCivil(2024, 2, 29), DaysFromCivil(9999, 12, 31)})
	{
		const CivilDate C = CivilFromDays(D);
		EXPECT_EQ(DaysFromCivil(C.Year, C.Month, C.DayOfMonth), D);
	}
	// Both ends are included: 1800 to 2199, with the nearest day outside refused on either side.
	EXPECT_TRUE(Covers(DaysFromCivil(1800, 1, 1)));
	EXPECT_TRUE(Covers(DaysFromCivil(2199, 12, 31)));
	EXPECT_FALSE(Covers(DaysFromCivil(1799, 12, 31)));
	EXPECT_FALSE(Covers(DaysFromCivil(2200, 1, 1)));
	EXPECT_FALSE(Covers(DaysFromCivil(6012, 3, 5)));
}
