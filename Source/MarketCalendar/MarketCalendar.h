#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The rules that hang on a market code: which days a market trades, its session hours, how its
// days are counted. The terminal and the data server both link this one copy, so the market the
// server generates and the positions the terminal draws count the same trading days.
//
// Classify a code once (Classify, then CalendarOf) and ask per date with the result: no question
// per date compares text.
namespace MarketCalendar
{
	// Days since 1 January 1970 (negative before it), proleptic Gregorian calendar.
	using Day = int64_t;

	struct CivilDate
	{
		int64_t Year = 1970;
		int Month = 1;
		int DayOfMonth = 1;
	};

	constexpr Day DaysFromCivil(int64_t Year, int Month, int DayOfMonth) noexcept
	{
		const int64_t Y = Year - (Month <= 2 ? 1 : 0);
		const int64_t Era = (Y >= 0 ? Y : Y - 399) / 400;
		const int64_t YearOfEra = Y - Era * 400;
		const int64_t DayOfYear = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + DayOfMonth - 1;
		const int64_t DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
		return Era * 146097 + DayOfEra - 719468;
	}

	constexpr CivilDate CivilFromDays(Day D) noexcept
	{
		const int64_t Z = D + 719468;
		const int64_t Era = (Z >= 0 ? Z : Z - 146096) / 146097;
		const int64_t DayOfEra = Z - Era * 146097;
		const int64_t YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
		const int64_t DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
		const int64_t MonthIndex = (5 * DayOfYear + 2) / 153;
		const int DayOfMonth = static_cast<int>(DayOfYear - (153 * MonthIndex + 2) / 5 + 1);
		const int Month = static_cast<int>(MonthIndex < 10 ? MonthIndex + 3 : MonthIndex - 9);
		return {YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0), Month, DayOfMonth};
	}

	// 0 Monday ... 5 Saturday, 6 Sunday.
	constexpr int Weekday(Day D) noexcept
	{
		const int64_t R = (D + 3) % 7;
		return static_cast<int>(R < 0 ? R + 7 : R);
	}

	// Days of the years 0001 to 1969: the offset of a count that starts on 1 January of the year 1.
	inline constexpr int64_t DaysFromYearOne = 719162;

	// The years the calendar answers for. They hold every market's history and every chart's
	// range with centuries to spare; a date outside them is a corrupt one, no session of any market.
	inline constexpr int64_t FirstYear = 1800;
	inline constexpr int64_t LastYear = 2199;
	constexpr bool Covers(Day D) noexcept { return D >= DaysFromCivil(FirstYear, 1, 1) && D < DaysFromCivil(LastYear + 1, 1, 1); }

	// The market codes that have a rule of their own; every other code, the empty one included,
	// is Other. Codes are digits, so comparing them ignoring case is comparing them.
	enum class Market : uint8_t
	{
		Madrid,       // "55"
		Frankfurt,    // "22"
		NewYork,      // "65" and "67"
		DowJones,     // "145"
		UnitedStates, // "152"
		Currencies,   // "244"
		Zero,         // "0"
		Crypto,       // "3801"
		EveryDay,     // "2"
		Other
	};

	Market Classify(std::string_view Code) noexcept;
	Market Classify(std::u16string_view Code) noexcept;

	// "65", "67", "145" and "152".
	constexpr bool IsUnitedStates(Market M) noexcept { return M == Market::NewYork || M == Market::DowJones || M == Market::UnitedStates; }

	// Daily charts of "22" and "3801" count calendar days, not trading days.
	constexpr bool CountsCalendarDays(Market M) noexcept { return M == Market::Frankfurt || M == Market::Crypto; }

	// The United States markets publish daily volumes in tens for the days after 21 February 2012.
	inline constexpr Day UsVolumeInTensAfter = DaysFromCivil(2012, 2, 21);
	constexpr bool VolumeInTens(Market M, Day D) noexcept { return IsUnitedStates(M) && D > UsVolumeInTensAfter; }

	// The intraday pages of "3801" are written an hour behind the market's clock.
	constexpr int64_t PageClockLagSeconds(Market M) noexcept { return M == Market::Crypto ? 3600 : 0; }

	// Session hours in seconds of the market's local day.
	struct SessionHours
	{
		int32_t Open = 9 * 3600;
		int32_t Close = 18 * 3600;
	};

	// Hours of a record that has no others.
	inline constexpr SessionHours DefaultSession{};

	// A round-the-clock session closes at 23:59 on a clock of minutes (the charts), at 23:59:59 on
	// one of seconds (the generated market trades to the day's last second).
	enum class Clock : uint8_t
	{
		Minutes,
		Seconds
	};

	// The market's own hours; none for the markets that keep whatever hours the caller holds.
	std::optional<SessionHours> OwnSession(Market M, Clock Precision = Clock::Minutes) noexcept;

	// The close of a chart's time axis for bars of that many minutes: long bars need room past the
	// close for the day's last bar. The market's own close (or none) for other intervals.
	std::optional<int32_t> AxisClose(Market M, int32_t IntervalMinutes) noexcept;

	// One resolved set of closed days. Every calendar closes weekends except EveryDay.
	enum class Calendar : uint8_t
	{
		// The European table and 26 December 2011.
		European,
		// The European calendar plus the German days.
		German,
		// The United States table and 26 December 2011.
		UnitedStates,
		// Only 26 December 2011.
		WeekendsOnly,
		// No closed day at all.
		EveryDay,
		// The same tables cut after 2022, and a column of their own for "244", "3801" and "0".
		EuropeanTo2022,
		GermanTo2022,
		UnitedStatesTo2022,
		CurrenciesTo2022
	};

	// Which copy of the tables a caller follows: the charts and the data server read them through
	// 2026; the quote hub's own calendar ends with 2022 and treats "3801" like "244".
	enum class HolidayTables : uint8_t
	{
		Through2026,
		Through2022
	};

	Calendar CalendarOf(Market M, HolidayTables Tables = HolidayTables::Through2026) noexcept;

	bool IsHoliday(Day D, Calendar C) noexcept;
	inline bool Trades(Day D, Calendar C) noexcept { return !IsHoliday(D, C); }

	// Trading days before D from a fixed origin: differences of ranks count trading days.
	int64_t Rank(Day D, Calendar C) noexcept;

	// Trading days d with From <= d < To; 0 when To is not after From.
	inline int64_t TradingDays(Day From, Day To, Calendar C) noexcept { return To > From ? Rank(To, C) - Rank(From, C) : 0; }

	// The N-th trading day after D (N > 0) or before it (N < 0); D itself for N = 0.
	Day Shift(Day D, int64_t N, Calendar C) noexcept;

	// D when it trades, otherwise the nearest trading day before (after) it.
	inline Day OnOrBefore(Day D, Calendar C) noexcept { return IsHoliday(D, C) ? Shift(D, -1, C) : D; }
	inline Day OnOrAfter(Day D, Calendar C) noexcept { return IsHoliday(D, C) ? Shift(D, 1, C) : D; }
}
