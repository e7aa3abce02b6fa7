#include "DataServer/Calendar.h"

#include <algorithm>

#include "DataServer/CivilTime.h"
#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		// yyyymmdd of the weekday holidays of each table.
		constexpr int EuropeanHolidays[] = {
		    20110422,
		    20110425,
		    20120406,
		    20120409,
		    20120501,
		    20121225,
		    20121226,
		    20130101,
		    20130329,
		    20130401,
		    20130501,
		    20131225,
		    20131226,
		    20140101,
		    20140418,
		    20140421,
		    20140501,
		    20141225,
		    20141226,
		    20150101,
		    20150403,
		    20150406,
		    20150501,
		    20151225,
		    20160101,
		    20160325,
		    20160328,
		    20161226,
		    20170414,
		    20170417,
		    20170501,
		    20171225,
		    20171226,
		    20180101,
		    20180330,
		    20180402,
		    20180501,
		    20181225,
		    20181226,
		    20190101,
		    20190419,
		    20190422,
		    20190501,
		    20191225,
		    20191226,
		    20200101,
		    20200410,
		    20200413,
		    20200501,
		    20201225,
		    20210101,
		    20210402,
		    20210405,
		    20211224,
		    20211231,
		    20220415,
		    20220418,
		    20221226,
		    20230407,
		    20230410,
		    20230501,
		    20231225,
		    20231226,
		    20240101,
		    20240329,
		    20240401,
		    20240501,
		    20241225,
		    20241226,
		    20250101,
		    20250418,
		    20250421,
		    20250501,
		    20251225,
		    20251226,
		    20260101,
		    20260403,
		    20260406,
		    20260501,
		    20261225,
		};

		constexpr int UsHolidays[] = {
		    20110117,
		    20110221,
		    20110401,
		    20110422,
		    20110530,
		    20110704,
		    20110905,
		    20111124,
		    20120102,
		    20120116,
		    20120220,
		    20120406,
		    20120528,
		    20120704,
		    20120903,
		    20121122,
		    20121225,
		    20130101,
		    20130121,
		    20130218,
		    20130329,
		    20130527,
		    20130704,
		    20130902,
		    20131128,
		    20131225,
		    20140101,
		    20140120,
		    20140217,
		    20140418,
		    20140526,
		    20140704,
		    20140901,
		    20141127,
		    20141225,
		    20150101,
		    20150119,
		    20150216,
		    20150403,
		    20150525,
		    20150703,
		    20150907,
		    20151126,
		    20151225,
		    20160101,
		    20160119,
		    20160216,
		    20160525,
		    20160704,
		    20160905,
		    20161124,
		    20161226,
		    20170102,
		    20170116,
		    20170220,
		    20170414,
		    20170529,
		    20170704,
		    20170904,
		    20171123,
		    20171225,
		    20180101,
		    20180115,
		    20180219,
		    20180330,
		    20180528,
		    20180704,
		    20180903,
		    20181122,
		    20190101,
		    20190121,
		    20190218,
		    20190419,
		    20190527,
		    20190704,
		    20190902,
		    20191225,
		    20200101,
		    20200121,
		    20200217,
		    20200410,
		    20200525,
		    20200902,
		    20201225,
		    20201228,
		    20210101,
		    20210118,
		    20210215,
		    20210402,
		    20210902,
		    20211228,
		    20220118,
		    20220215,
		    20220415,
		    20220704,
		    20220902,
		    20221228,
		    20230102,
		    20230116,
		    20230220,
		    20230407,
		    20230529,
		    20230704,
		    20230904,
		    20231123,
		    20231225,
		    20231226,
		    20240102,
		    20240116,
		    20240220,
		    20240529,
		    20240704,
		    20240904,
		    20241225,
		    20241226,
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
		    20251225,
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

		constexpr int GermanAdditions[] = {
		    20161003,
		    20170605,
		    20171003,
		    20181003,
		    20181231,
		    20191003,
		    20191231,
		    20201231,
		    20221003,
		    20231003,
		    20241003,
		    20241231,
		    20251003,
		    20251231,
		};

		template <size_t N>
		constexpr bool IsAscending(const int (&table)[N])
		{
			for (size_t i = 1; i < N; ++i)
			{
				if (table[i - 1] >= table[i])
					return false;
			}
			return true;
		}
		static_assert(IsAscending(EuropeanHolidays) && IsAscending(UsHolidays) && IsAscending(GermanAdditions),
		    "holiday tables are searched by bisection");

		template <size_t N>
		bool Contains(const int (&table)[N], int key)
		{
			return std::binary_search(std::begin(table), std::end(table), key);
		}

		bool IsUsMarket(std::string_view plaza)
		{
			return EqualsNoCase(plaza, "65") || EqualsNoCase(plaza, "67") || EqualsNoCase(plaza, "145") || EqualsNoCase(plaza, "152");
		}

	} // namespace

	bool EsFestivo(int64_t day, std::string_view plaza)
	{
		if (EqualsNoCase(plaza, "2") || EqualsNoCase(plaza, "3801"))
			return false;
		const int weekday = WeekdayOfDay(day);
		if (weekday == 0 || weekday == 6)
			return true;
		const CivilDate date = CivilFromDays(day);
		const int key = date.Year * 10000 + date.Month * 100 + date.Day;
		if (IsUsMarket(plaza))
		{
			if (Contains(UsHolidays, key))
				return true;
		}
		else if (!EqualsNoCase(plaza, "244") && !EqualsNoCase(plaza, "0"))
		{
			if (Contains(EuropeanHolidays, key))
				return true;
			if (EqualsNoCase(plaza, "22") && Contains(GermanAdditions, key))
				return true;
		}
		return key == 20111226;
	}

	SessionHours HorarioSesion(std::string_view plaza)
	{
		if (EqualsNoCase(plaza, "55"))
			return {9 * 3600, 17 * 3600 + 40 * 60};
		if (EqualsNoCase(plaza, "65") || EqualsNoCase(plaza, "67"))
			return {15 * 3600, 22 * 3600};
		if (EqualsNoCase(plaza, "145"))
			return {15 * 3600 + 30 * 60, 22 * 3600};
		if (EqualsNoCase(plaza, "244") || EqualsNoCase(plaza, "3801"))
			return {0, 23 * 3600 + 59 * 60 + 59};
		return {};
	}

	int64_t PreviousTradingDay(int64_t day, std::string_view plaza)
	{
		do
		{
			--day;
		} while (EsFestivo(day, plaza));
		return day;
	}

	int64_t NextTradingDay(int64_t day, std::string_view plaza)
	{
		do
		{
			++day;
		} while (EsFestivo(day, plaza));
		return day;
	}

} // namespace DataServer
