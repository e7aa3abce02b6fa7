/*
 * Requests the calendar for a date and checks the reply's three lists: events, recommendations and
 * dividends. Read splits the body into text fields, and the tests convert those to times and
 * numbers to compare them with each other and with the service's own values and prices. Other
 * tests check that a date gives a repeatable answer and that malformed dates are refused without
 * touching the database.
 */
#include "TestSupport.h"

#include "DataServer/Calendar.h"

namespace DataServerTest
{
	namespace
	{

		struct Calendar
		{
			std::vector<std::vector<std::string>> Events, Recommendations, Dividends;
		};

		// Each list is a count followed by that many records of 9, 9 and 8 fields, so the lists
		// must be read in this order. A wrong field count shifts what follows, and the AtEnd check
		// catches leftovers.
		Calendar Read(const Reply& r)
		{
			Calendar c;
			FieldCursor f(r.Body);
			for (int64_t i = 0, n = f.Int(); i < n; ++i)
				c.Events.push_back(f.Take(9));
			for (int64_t i = 0, n = f.Int(); i < n; ++i)
				c.Recommendations.push_back(f.Take(9));
			for (int64_t i = 0, n = f.Int(); i < n; ++i)
				c.Dividends.push_back(f.Take(8));
			EXPECT_TRUE(f.AtEnd());
			return c;
		}

		// Drops grouping dots and unit signs and turns the decimal comma into a point, so
		// "1.234,5K" becomes 1234.5. The K or M is not multiplied in, so only figures with the
		// same unit can be compared. Empty text makes stod throw, which is why callers check for
		// it first.
		double Number(std::string t)
		{
			std::string out;
			for (const char ch : t)
			{
				if (ch != '.' && ch != '%' && ch != 'K' && ch != 'M')
					out += ch == ',' ? '.' : ch;
			}
			return std::stod(out);
		}

		std::optional<LocalSeconds> When(const std::string& text) { return ParseDmyHms(text); }

		TEST(DataServerAgendaPaths, AWeekdayHasReleasedAndComingEventsTargetsAndUpcomingDividends)
		{
			auto s = MakeService();
			// The requested date, 16/12/2026, is this same Wednesday, so the reply is split by the
			// time of day.
			const LocalSeconds now = Wednesday11();
			const Reply r = s->Handle(Get("/UsersFavoritosUnreal?Tipo=11&Fecha=16/12/2026"));
			ASSERT_EQ(r.Status, 200);
			const Calendar c = Read(r);
			ASSERT_GE(c.Events.size(), 5u);
			ASSERT_LE(c.Events.size(), 10u);
			LocalSeconds last = 0;
			int released = 0;
			for (const auto& e : c.Events)
			{
				const std::optional<LocalSeconds> at = When(e[1]);
				ASSERT_TRUE(at) << e[1];
				EXPECT_EQ(e[1].size(), 19u) << "dd/mm/yyyy hh:mm:ss, as the board reads it at fixed places";
				EXPECT_EQ(DayOf(*at), DayOf(now));
				// Events come in time order; equal times are allowed.
				EXPECT_GE(*at, last);
				last = *at;
				EXPECT_TRUE(e[2].size() == 1 && e[2][0] >= '0' && e[2][0] <= '5') << e[2];
				EXPECT_TRUE(e[3] == "0" || e[3] == "1" || e[3] == "2") << e[3];
				EXPECT_FALSE(e[4].empty());
				EXPECT_FALSE(e[7].empty() || e[8].empty()) << "a forecast and a previous figure always";
				if (*at <= now)
				{
					++released;
					ASSERT_FALSE(e[6].empty()) << e[4];
					const double actual = Number(e[6]), forecast = Number(e[7]);
					// The direction is 1 above the forecast, 2 below and 0 when equal: "2,5%"
					// against "2,1%" must give 1.
					EXPECT_EQ(e[5], actual > forecast ? "1" : actual < forecast ? "2" : "0") << e[6] << " against " << e[7];
				}
				else
				{
					EXPECT_TRUE(e[6].empty()) << "no figure before its time";
					EXPECT_EQ(e[5], "0");
				}
			}
			// Together with the next check this makes sure that both branches of the loop ran.
			EXPECT_GT(released, 0);
			EXPECT_LT(released, static_cast<int>(c.Events.size())) << "an 11 o'clock reply has figures still to come";

			for (const auto& rec : c.Recommendations)
			{
				const ValueInfo* v = s->Values().Find(rec[3], rec[4]);
				ASSERT_NE(v, nullptr) << rec[3];
				EXPECT_EQ(rec[2], v->ShortName);
				EXPECT_EQ(DayOf(*When(rec[1])), DayOf(now));
				EXPECT_FALSE(rec[5].empty());
				// The change follows from the two prices: from 10 to 11,5 it is 15 percent. The
				// tolerance leaves room for rounding in the printed figures.
				EXPECT_NEAR(Number(rec[8]), (Number(rec[7]) / Number(rec[6]) - 1) * 100, 0.6) << "the change of the target";
			}
			ASSERT_FALSE(c.Dividends.empty()) << "some value goes ex-dividend within a month";
			LocalSeconds previous = 0;
			for (const auto& d : c.Dividends)
			{
				const ValueInfo* v = s->Values().Find(d[4], d[5]);
				ASSERT_NE(v, nullptr) << d[4];
				EXPECT_GT(v->DividendsPerYear, 0);
				const LocalSeconds ex = *When(d[1]), paid = *When(d[2]);
				// The ex-dividend day may be today or up to 30 days ahead, and must not be a day
				// that EsFestivo reports for the value's own Plaza.
				EXPECT_GE(DayOf(ex), DayOf(now));
				EXPECT_LE(DayOf(ex), DayOf(now) + 30);
				EXPECT_FALSE(EsFestivo(DayOf(ex), v->Plaza));
				EXPECT_GT(paid, ex);
				EXPECT_GE(ex, previous);
				previous = ex;
				const double amount = Number(d[6]);
				const double last = s->Prices().QuoteAt(*v, now).Last;
				EXPECT_GT(amount, 0.0);
				// The yield is the amount as a percentage of the price now, so 0,25 on a price of
				// 5 gives 5.
				EXPECT_NEAR(Number(d[7]), amount / last * 100, 0.01);
			}
		}

		TEST(DataServerAgendaPaths, TheSameDayGivesTheSameCalendarAndAWeekendNoEvents)
		{
			auto s = MakeService();
			const std::string wednesday = s->Handle(Get("/UsersFavoritosUnreal?Tipo=11&Fecha=16/12/2026")).Body;
			// Asking again must neither draw new figures nor be influenced by the earlier
			// requests.
			EXPECT_EQ(s->Handle(Get("/UsersFavoritosUnreal?Tipo=11&Fecha=16/12/2026")).Body, wednesday);
			EXPECT_EQ(s->Handle(Get("/UsersFavoritosUnreal?Tipo=11&Fecha=16/12/2026")).Body, wednesday);
			EXPECT_NE(s->Handle(Get("/UsersFavoritosUnreal?Tipo=11&Fecha=17/12/2026")).Body, wednesday);
			// Single-digit parts name the same day.
			EXPECT_EQ(s->Handle(Get("/UsersFavoritosUnreal?Tipo=11&Fecha=1/3/2027")).Body,
			    s->Handle(Get("/UsersFavoritosUnreal?Tipo=11&Fecha=01/03/2027")).Body);
			// A Saturday and a Sunday. Dividends are not checked, because that list looks ahead
			// and need not be empty.
			for (const char* day : {"19/12/2026", "20/12/2026"})
			{
				const Calendar c = Read(s->Handle(Get(std::string("/UsersFavoritosUnreal?Tipo=11&Fecha=") + day)));
				EXPECT_TRUE(c.Events.empty()) << day;
				EXPECT_TRUE(c.Recommendations.empty()) << day;
			}
		}

		TEST(DataServerAgendaPaths, AMalformedDateIsRefusedAndChangesNothing)
		{
			auto s = MakeService();
			const std::string before = s->Db().Dump();
			// The list mixes wrong separators, short or long years, impossible days, signs and
			// trailing text. 29/02/2026 fails because 2026 is not a leap year, and "%2F%2F" is two
			// encoded slashes with no numbers. 1/1/1900 is well formed but still refused.
			for (const char* fecha : {"", "16-12-2026", "16/12/26", "32/12/2026", "29/02/2026", "16/13/2026", "0/12/2026",
			         "16/12/2026 10:00:00", "16/12/2026x", "+6/12/2026", "16/12/20266", "1/1/1900", "%2F%2F", "16//2026", "aa/bb/cccc"})
			{
				const Reply r = s->Handle(Get(std::string("/UsersFavoritosUnreal?Tipo=11&Fecha=") + fecha));
				EXPECT_EQ(r.Status, 400) << fecha;
				EXPECT_EQ(r.Body, "0") << fecha;
				EXPECT_FALSE(r.Error.empty()) << fecha;
			}
			EXPECT_EQ(s->Handle(Get("/UsersFavoritosUnreal?Tipo=11")).Status, 400);
			EXPECT_EQ(s->Db().Dump(), before);
		}

	} // namespace
} // namespace DataServerTest
