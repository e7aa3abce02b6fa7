/*
 * Turns a market code into its rules (session hours, end of the chart axis, closed days) and
 * counts trading days with them. Classify gives the Market, CalendarOf picks its Calendar, and the
 * functions that take a day work on that Calendar alone. Their one shared state is the set of
 * sorted closed-day lists in HolidaysOf, built from the tables below. Rank takes the closed days
 * off a plain count of weekdays, and Shift searches on Rank to go the other way. Both therefore
 * need lists without weekends or duplicates.
 */
#include "MarketCalendar/MarketCalendar.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace MarketCalendar
{
	namespace
	{
		// The holiday lists are data of the markets, not a rule: they carry days no rule gives and
		// end in 2026, after which only weekends are closed. Weekdays only, as yyyymmdd.
		constexpr int32_t EuropeanTable[] = {
		    20110422,
		    20110425, //
		    20120406,
		    20120409,
		    20120501,
		    20121225,
		    20121226, //
		    20130101,
		    20130329,
		    20130401,
		    20130501,
		    20131225,
		    20131226, //
		    20140101,
		    20140418,
		    20140421,
		    20140501,
		    20141225,
		    20141226, //
		    20150101,
		    20150403,
		    20150406,
		    20150501,
		    20151225, //
		    20160101,
		    20160325,
		    20160328,
		    20161226, //
		    20170414,
		    20170417,
		    20170501,
		    20171225,
		    20171226, //
		    20180101,
		    20180330,
		    20180402,
		    20180501,
		    20181225,
		    20181226, //
		    20190101,
		    20190419,
		    20190422,
		    20190501,
		    20191225,
		    20191226, //
		    20200101,
		    20200410,
		    20200413,
		    20200501,
		    20201225, //
		    20210101,
		    20210402,
		    20210405,
		    20211224,
		    20211231, //
		    20220415,
		    20220418,
		    20221226, //
		    20230407,
		    20230410,
		    20230501,
		    20231225,
		    20231226, //
		    20240101,
		    20240329,
		    20240401,
		    20240501,
		    20241225,
		    20241226, //
		    20250101,
		    20250418,
		    20250421,
		    20250501,
		    20251225,
		    20251226, //
		    20260101,
		    20260403,
		    20260406,
		    20260501,
		    20261225,
		};

		constexpr int32_t UnitedStatesTable[] = {
		    20110117,
		    20110221,
		    20110401,
		    20110422,
		    20110530,
		    20110704,
		    20110905,
		    20111124, //
		    20120102,
		    20120116,
		    20120220,
		    20120406,
		    20120528,
		    20120704,
		    20120903,
		    20121122,
		    20121225, //
		    20130101,
		    20130121,
		    20130218,
		    20130329,
		    20130527,
		    20130704,
		    20130902,
		    20131128,
		    20131225, //
		    20140101,
		    20140120,
		    20140217,
		    20140418,
		    20140526,
		    20140704,
		    20140901,
		    20141127,
		    20141225, //
		    20150101,
		    20150119,
		    20150216,
		    20150403,
		    20150525,
		    20150703,
		    20150907,
		    20151126,
		    20151225, //
		    20160101,
		    20160119,
		    20160216,
		    20160525,
		    20160704,
		    20160905,
		    20161124,
		    20161226, //
		    20170102,
		    20170116,
		    20170220,
		    20170414,
		    20170529,
		    20170704,
		    20170904,
		    20171123,
		    20171225, //
		    20180101,
		    20180115,
		    20180219,
		    20180330,
		    20180528,
		    20180704,
		    20180903,
		    20181122, //
		    20190101,
		    20190121,
		    20190218,
		    20190419,
		    20190527,
		    20190704,
		    20190902,
		    20191225, //
		    20200101,
		    20200121,
		    20200217,
		    20200410,
		    20200525,
		    20200902,
		    20201225,
		    20201228, //
		    20210101,
		    20210118,
		    20210215,
		    20210402,
		    20210902,
		    20211228, //
		    20220118,
		    20220215,
		    20220415,
		    20220704,
		    20220902,
		    20221228, //
		    20230102,
		    20230116,
		    20230220,
		    20230407,
		    20230529,
		    20230704,
		    20230904,
		    20231123,
		    20231225,
		    20231226, //
		    20240102,
		    20240116,
		    20240220,
		    20240529,
		    20240704,
		    20240904,
		    20241225,
		    20241226, //
		    20250101,
		    20250120,
		    20250217,
		    20250418,
		    20250526,
		    20250619,
		    20250704,
		    20250901,
		    20251127,
		    20251224,
		    20251225, //
		    20260101,
		    20260119,
		    20260216,
		    20260525,
		    20260619,
		    20260907,
		    20261012,
		    20261111,
		    20261126,
		    20261225,
		};

		// Joined to the European table, not used in its place: only days missing there need an
		// entry.
		constexpr int32_t GermanAdditions[] = {
		    20161003,
		    20170605,
		    20171003,
		    20181003,
		    20181231,
		    20191003,
		    20191231, //
		    20201231,
		    20221003,
		    20231003,
		    20241003,
		    20241231,
		    20251003,
		    20251231,
		};

		// The quote hub's column for "244", "3801" and "0".
		constexpr int32_t CurrenciesTable2022[] = {20110406, 20111226, 20120406};

		// Closed on every market that has holidays at all.
		constexpr int32_t CommonClosedDay = 20111226;

		// Written as yyyymmdd like the tables, so comparing the plain numbers compares the dates.
		// The limit itself is included.
		constexpr int32_t LastDayOf2022 = 20221231;

		// The comparison with >= turns down a repeated day as well as one out of order. A key
		// splits by division: 20110422 gives 2011, 4 and 22, a Friday, whose Weekday is 4 and
		// passes.
		template <size_t N>
		constexpr bool AscendingWeekdays(const int32_t (&Table)[N])
		{
			for (size_t I = 0; I < N; ++I)
			{
				if ((I > 0 && Table[I - 1] >= Table[I]) ||
				    Weekday(DaysFromCivil(Table[I] / 10000, Table[I] / 100 % 100, Table[I] % 100)) >= 5)
				{
					return false;
				}
			}
			return true;
		}
		// CommonClosedDay is not covered by this check. It is a Monday, and another value would
		// have to be a weekday too.
		static_assert(AscendingWeekdays(EuropeanTable) && AscendingWeekdays(UnitedStatesTable) && AscendingWeekdays(GermanAdditions) &&
		                  AscendingWeekdays(CurrenciesTable2022),
		    "the tables hold weekdays in order: the counts subtract them from the weekdays once");

		Day DayOfKey(int32_t Key) { return DaysFromCivil(Key / 10000, Key / 100 % 100, Key % 100); }

		// The closed weekdays of one calendar, sorted.
		struct Holidays
		{
			std::vector<Day> Days;

			template <size_t N>
			Holidays& Add(const int32_t (&Table)[N], int32_t Until = INT32_MAX)
			{
				for (const int32_t Key : Table)
				{
					Add(Key, Until);
				}
				return *this;
			}
			// Returns the object itself so that tables and single days can be chained, and leaves
			// out keys later than Until.
			Holidays& Add(int32_t Key, int32_t Until = INT32_MAX)
			{
				if (Key <= Until)
				{
					Days.push_back(DayOfKey(Key));
				}
				return *this;
			}
			// Sorting comes first because unique drops only neighbouring repeats; a day left in
			// twice would be subtracted twice by Rank. The list is moved out, so this belongs at
			// the end of a chain.
			Holidays Sorted()
			{
				std::sort(Days.begin(), Days.end());
				Days.erase(std::unique(Days.begin(), Days.end()), Days.end());
				return std::move(*this);
			}
		};

		// Taken from the last enumerator: a Calendar added behind CurrenciesTo2022 would index
		// past the array unless this changes with it.
		constexpr size_t CalendarCount = static_cast<size_t>(Calendar::CurrenciesTo2022) + 1;

		const std::vector<Day>& HolidaysOf(Calendar C)
		{
			// Built once, on first use; the data server asks from several threads.
			static const std::array<Holidays, CalendarCount> Tables = []
			{
				std::array<Holidays, CalendarCount> T;
				// EveryDay is given no list: IsHoliday, Rank and Shift answer for it before they
				// would come here.
				const auto At = [&T](Calendar C) -> Holidays& { return T[static_cast<size_t>(C)]; };
				At(Calendar::European) = Holidays{}.Add(EuropeanTable).Add(CommonClosedDay).Sorted();
				At(Calendar::German) = Holidays{}.Add(EuropeanTable).Add(GermanAdditions).Add(CommonClosedDay).Sorted();
				At(Calendar::UnitedStates) = Holidays{}.Add(UnitedStatesTable).Add(CommonClosedDay).Sorted();
				At(Calendar::WeekendsOnly) = Holidays{}.Add(CommonClosedDay).Sorted();
				At(Calendar::EuropeanTo2022) = Holidays{}.Add(EuropeanTable, LastDayOf2022).Add(CommonClosedDay).Sorted();
				At(Calendar::GermanTo2022) =
				    Holidays{}.Add(EuropeanTable, LastDayOf2022).Add(GermanAdditions, LastDayOf2022).Add(CommonClosedDay).Sorted();
				At(Calendar::UnitedStatesTo2022) = Holidays{}.Add(UnitedStatesTable, LastDayOf2022).Add(CommonClosedDay).Sorted();
				// CommonClosedDay is already in this column, so it is not added again.
				At(Calendar::CurrenciesTo2022) = Holidays{}.Add(CurrenciesTable2022).Sorted();
				return T;
			}();
			return Tables[static_cast<size_t>(C)].Days;
		}

		// Division in C++ rounds towards zero, which would put the days before the origin in the
		// wrong week: -1 / 7 is 0, while FloorDiv gives -1.
		int64_t FloorDiv(int64_t A, int64_t B)
		{
			const int64_t Q = A / B;
			return (A % B != 0 && (A < 0) != (B < 0)) ? Q - 1 : Q;
		}

		// One body for both text widths. The length picks the few codes worth comparing, and the
		// match is exact: "055" is Other.
		template <typename Char>
		Market ClassifyCode(std::basic_string_view<Char> Code)
		{
			const auto Is = [Code](std::string_view Text)
			{
				// The lengths are compared first because std::equal runs over the length of Code
				// and would read past a shorter Text.
				return Code.size() == Text.size() &&
				       std::equal(Code.begin(), Code.end(), Text.begin(), [](Char A, char B) { return A == static_cast<Char>(B); });
			};
			switch (Code.size())
			{
			case 1: return Is("2") ? Market::EveryDay : Is("0") ? Market::Zero : Market::Other;
			case 2:
				return Is("55") ? Market::Madrid : Is("22") ? Market::Frankfurt : Is("65") || Is("67") ? Market::NewYork : Market::Other;
			case 3: return Is("145") ? Market::DowJones : Is("152") ? Market::UnitedStates : Is("244") ? Market::Currencies : Market::Other;
			case 4: return Is("3801") ? Market::Crypto : Market::Other;
			default: return Market::Other;
			}
		}

		// Seconds since midnight: At(17, 40) is 63600.
		constexpr int32_t At(int32_t Hour, int32_t Minute, int32_t Second = 0) { return Hour * 3600 + Minute * 60 + Second; }
	}

	Market Classify(std::string_view Code) noexcept { return ClassifyCode(Code); }
	Market Classify(std::u16string_view Code) noexcept { return ClassifyCode(Code); }

	// Frankfurt, UnitedStates, Zero, EveryDay and Other have no hours here and give nullopt. The
	// round-the-clock close is 86340 in minutes precision and 86399 in seconds.
	std::optional<SessionHours> OwnSession(Market M, Clock Precision) noexcept
	{
		switch (M)
		{
		case Market::Madrid: return SessionHours{At(9, 0), At(17, 40)};
		case Market::NewYork: return SessionHours{At(15, 0), At(22, 0)};
		case Market::DowJones: return SessionHours{At(15, 30), At(22, 0)};
		case Market::Currencies:
		case Market::Crypto: return SessionHours{0, Precision == Clock::Seconds ? At(23, 59, 59) : At(23, 59)};
		default: return std::nullopt;
		}
	}

	// The values are where the last bar ends when bars are laid from the open. Madrid opens at
	// 9:00 and closes at 17:40: bars of 60 minutes end at 18:00, of 120 at 19:00, of 240 at 21:00.
	// From 15:30, bars of 60 end at 22:30 and bars of 120 or 240 at 23:30.
	std::optional<int32_t> AxisClose(Market M, int32_t IntervalMinutes) noexcept
	{
		if (M == Market::Madrid)
		{
			switch (IntervalMinutes)
			{
			case 30:
			case 60: return At(18, 0);
			case 120: return At(19, 0);
			case 240: return At(21, 0);
			default: break;
			}
		}
		else if (M == Market::NewYork || M == Market::DowJones)
		{
			switch (IntervalMinutes)
			{
			case 30:
			case 60: return At(22, 30);
			case 120:
			case 240: return At(23, 30);
			default: break;
			}
		}
		const std::optional<SessionHours> Own = OwnSession(M);
		return Own ? std::optional<int32_t>(Own->Close) : std::nullopt;
	}

	// Madrid and Other share the default, the European days. Crypto changes most with Tables: no
	// closed day through 2026, but weekends and the currency column in the set that ends with
	// 2022.
	Calendar CalendarOf(Market M, HolidayTables Tables) noexcept
	{
		const bool To2022 = Tables == HolidayTables::Through2022;
		switch (M)
		{
		case Market::Frankfurt: return To2022 ? Calendar::GermanTo2022 : Calendar::German;
		case Market::NewYork:
		case Market::DowJones:
		case Market::UnitedStates: return To2022 ? Calendar::UnitedStatesTo2022 : Calendar::UnitedStates;
		case Market::Currencies:
		case Market::Zero: return To2022 ? Calendar::CurrenciesTo2022 : Calendar::WeekendsOnly;
		case Market::Crypto: return To2022 ? Calendar::CurrenciesTo2022 : Calendar::EveryDay;
		case Market::EveryDay: return Calendar::EveryDay;
		default: return To2022 ? Calendar::EuropeanTo2022 : Calendar::European;
		}
	}

	bool IsHoliday(Day D, Calendar C) noexcept
	{
		if (C == Calendar::EveryDay)
		{
			return false;
		}
		// Weekends are answered here because the lists hold weekdays only; the search below would
		// not find them.
		if (Weekday(D) >= 5)
		{
			return true;
		}
		const std::vector<Day>& Days = HolidaysOf(C);
		return std::binary_search(Days.begin(), Days.end(), D);
	}

	// Counts the days strictly before D, so D itself never matters. Saturday 3 January 1970 is D =
	// 2: FromMonday is 5 and Weekdays 5. Sunday and Monday give 5 as well, since no weekday passes
	// in between. Ranks compare only within one calendar.
	int64_t Rank(Day D, Calendar C) noexcept
	{
		if (C == Calendar::EveryDay)
		{
			return D;
		}
		// Weeks counted from the Monday before 1 January 1970.
		const int64_t FromMonday = D + 3;
		const int64_t Weeks = FloorDiv(FromMonday, 7);
		const int64_t Weekdays = Weeks * 5 + std::min<int64_t>(FromMonday - Weeks * 7, 5);
		const std::vector<Day>& Days = HolidaysOf(C);
		// The position of the first closed day not before D is the number of closed days before
		// it.
		return Weekdays - (std::lower_bound(Days.begin(), Days.end(), D) - Days.begin());
	}

	// Finds the day by searching on Rank, which never falls as the date grows, so the cost grows
	// with the logarithm of the distance. D need not trade itself, which OnOrBefore and OnOrAfter
	// rely on.
	Day Shift(Day D, int64_t N, Calendar C) noexcept
	{
		// Far beyond any date; keeps the searches below clear of overflow.
		constexpr int64_t Reach = int64_t(1) << 40;
		N = std::clamp(N, -Reach, Reach);
		if (N == 0)
		{
			return D;
		}
		if (C == Calendar::EveryDay)
		{
			return D + N;
		}
		if (N > 0)
		{
			// The first day T after D with N trading days in (D, T]: such a T trades itself.
			const int64_t Base = Rank(D + 1, C);
			Day Low = D + 1;
			int64_t Step = N;
			Day High = D + Step;
			// Widens the range, doubling the step, until (D, High] holds N trading days. From a
			// Friday with N = 1 and no holidays, the steps 1 and 2 reach Saturday and Sunday with
			// none; step 4 reaches Tuesday with two, and Low is then Monday.
			while (Rank(High + 1, C) - Base < N)
			{
				Low = High + 1;
				Step *= 2;
				High = D + Step;
			}
			// The answer stays within [Low, High]. Middle rounds down, so both branches shrink the
			// range.
			while (Low < High)
			{
				const Day Middle = Low + (High - Low) / 2;
				if (Rank(Middle + 1, C) - Base >= N)
				{
					High = Middle;
				}
				else
				{
					Low = Middle + 1;
				}
			}
			return Low;
		}
		// The last day T before D with -N trading days in [T, D).
		const int64_t Count = -N;
		// D itself is outside the count, so its own rank serves without the + 1 of the forward
		// search.
		const int64_t Top = Rank(D, C);
		Day High = D - 1;
		int64_t Step = Count;
		Day Low = D - Step;
		while (Top - Rank(Low, C) < Count)
		{
			High = Low - 1;
			Step *= 2;
			Low = D - Step;
		}
		while (Low < High)
		{
			// Rounds up, unlike the forward search: with Low and High one apart, rounding down
			// would give Low again and the loop would not end.
			const Day Middle = High - (High - Low) / 2;
			if (Top - Rank(Middle, C) >= Count)
			{
				Low = Middle;
			}
			else
			{
				High = Middle - 1;
			}
		}
		return Low;
	}
}
