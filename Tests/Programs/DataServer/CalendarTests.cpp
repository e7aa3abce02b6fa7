#include "DataServer/Calendar.h"
#include "DataServer/CivilTime.h"
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		int64_t Day(int y, int m, int d) { return DaysFromCivil(y, m, d); }

		TEST(DataServerCalendar, HolidaysByMarket)
		{
			struct Case
			{
				int Y, M, D;
				const char* Plaza;
				bool Holiday;
			} cases[] = {
			    {2024, 6, 8, "55", true},    // Saturday
			    {2024, 6, 8, "3801", false}, // crypto trades every day
			    {2024, 6, 8, "2", false},
			    {2024, 6, 8, "244", true}, // currencies rest at weekends
			    {2024, 10, 3, "22", true}, // German addition
			    {2024, 10, 3, "55", false},
			    {2011, 12, 26, "244", true}, // the one day every weekday market closed
			    {2011, 12, 26, "0", true},
			    {2011, 12, 26, "145", true},
			    {2011, 12, 26, "3801", false},
			    {2020, 12, 25, "55", true},
			    {2020, 12, 25, "3801", false},
			    {2020, 12, 24, "55", false},
			    {2025, 6, 19, "145", true}, // US table only
			    {2025, 6, 19, "55", false},
			    {2026, 10, 12, "67", true},
			    {2026, 5, 1, "22", true},
			    {2026, 5, 1, "ab", true}, // unknown markets follow the European table
			    {2026, 5, 1, "", true},
			    {2030, 1, 1, "55", false}, // no table beyond 2026
			    {2010, 1, 1, "145", false},
			    {2026, 12, 28, "55", false},
			};
			for (const Case& c : cases)
			{
				EXPECT_EQ(EsFestivo(Day(c.Y, c.M, c.D), c.Plaza), c.Holiday) << c.D << "/" << c.M << "/" << c.Y << " " << c.Plaza;
			}
		}

		TEST(DataServerCalendar, SessionHours)
		{
			EXPECT_EQ(HorarioSesion("55").Open, 9 * 3600);
			EXPECT_EQ(HorarioSesion("55").Close, 17 * 3600 + 40 * 60);
			EXPECT_EQ(HorarioSesion("145").Open, 15 * 3600 + 30 * 60);
			EXPECT_EQ(HorarioSesion("67").Open, 15 * 3600);
			EXPECT_EQ(HorarioSesion("3801").Open, 0);
			EXPECT_EQ(HorarioSesion("3801").Close, 86399);
			EXPECT_EQ(HorarioSesion("22").Close, 18 * 3600);
		}

		TEST(DataServerCalendar, TradingDaySteps)
		{
			// Good Friday and Easter Monday 2026 close Madrid: Thursday 2 April to Tuesday 7 April.
			EXPECT_EQ(NextTradingDay(Day(2026, 4, 2), "55"), Day(2026, 4, 7));
			EXPECT_EQ(PreviousTradingDay(Day(2026, 4, 7), "55"), Day(2026, 4, 2));
			EXPECT_EQ(NextTradingDay(Day(2026, 4, 2), "3801"), Day(2026, 4, 3));
			EXPECT_EQ(PreviousTradingDay(Day(2026, 12, 28), "145"), Day(2026, 12, 24));
		}

	} // namespace
} // namespace DataServerTest
