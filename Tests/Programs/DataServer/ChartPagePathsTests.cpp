/*
 * Requests the chart pages for daily history, the current day and the days before it, then splits
 * them into six-field records to check order, limits and number formats. The service's clock
 * stands at 11:00 on Wednesday 16 December 2026, which decides what counts as today. The daily
 * page is compared with the price source itself, while the intraday pages are checked by rules
 * such as strictly rising times.
 */
#include "TestSupport.h"

#include "DataServer/Calendar.h"

namespace DataServerTest
{
	namespace
	{

		struct PageRecord
		{
			// The order depends on the page. Daily records hold close, high, low, volume, open and
			// date; in today's page the high is at index 2 and the low at index 3. The date or
			// time is at index 5 in both.
			std::vector<std::string> Fields;
		};

		// A chart page: "{", an optional header closed by "[", records of six fields, "}".
		std::vector<PageRecord> Records(const std::string& body, bool header, std::string* headerText = nullptr)
		{
			EXPECT_EQ(body.front(), '{');
			EXPECT_EQ(body.back(), '}');
			std::string rest;
			// Without the opening brace the body is a run of terminated fields, so what is left
			// after the last terminator has to be the closing brace alone.
			const std::vector<std::string> fields = Fields(body.substr(1), &rest);
			EXPECT_EQ(rest, "}");
			size_t i = 0;
			if (header)
			{
				EXPECT_FALSE(fields.empty());
				if (headerText && !fields.empty())
					*headerText = fields[0];
				i = 1;
			}
			// After the header the fields must divide into whole records: 13 fields with a header
			// are 1 + 2 * 6, two records.
			EXPECT_EQ((fields.size() - i) % 6, 0u);
			std::vector<PageRecord> out;
			for (; i + 6 <= fields.size(); i += 6)
				out.push_back({std::vector<std::string>(
				    fields.begin() + static_cast<std::ptrdiff_t>(i), fields.begin() + static_cast<std::ptrdiff_t>(i) + 6)});
			return out;
		}

		LocalSeconds PageTime(const std::string& text)
		{
			// Takes a date with or without a time, since daily records carry only the date. On
			// unreadable text the check fails and 0 is returned, so the test can go on to report
			// other records.
			const std::optional<LocalSeconds> t = ParseDmyHms(text);
			EXPECT_TRUE(t.has_value()) << text;
			return t.value_or(0);
		}

		double Number(const std::string& text)
		{
			// Turns the page's number format into the one std::stod reads: dots that group
			// thousands are dropped and the decimal comma becomes a dot, so "1.234,56" gives
			// 1234.56.
			std::string t;
			for (const char c : text)
			{
				if (c != '.')
					t += c == ',' ? '.' : c;
			}
			return std::stod(t);
		}

		TEST(DataServerChartPages, DailyHistoryOfSettledSessions)
		{
			auto s = MakeService();
			const ValueInfo& v = *s->Values().Find("ES0113900J37", "55");
			const Reply r = s->Handle(Get("/GrafHisto/GrHES0113900J3755.html"));
			ASSERT_EQ(r.Status, 200);
			std::string header;
			const std::vector<PageRecord> records = Records(r.Body, true, &header);
			EXPECT_EQ(header, "ES0113900J3755");
			ASSERT_GT(records.size(), 2000u);

			// Byte for byte the generated history, without today's session.
			const std::vector<DailyBar> bars = s->Prices().DailyHistory(v, Market::FirstDay(), Wednesday11());
			// The price source is asked up to the present moment and so includes today's
			// unfinished session as its last bar; the page has one record fewer.
			ASSERT_EQ(records.size() + 1, bars.size());
			const DailyBar& b = bars.front();
			EXPECT_EQ(records.front().Fields,
			    (std::vector<std::string>{FormatDecimal(b.Close, v.Decimals), FormatDecimal(b.High, v.Decimals),
			        FormatDecimal(b.Low, v.Decimals), FormatGrouped(b.Volume), FormatDecimal(b.Open, v.Decimals), FormatDmy(b.Day)}));
			int64_t previous = 0;
			for (const PageRecord& rec : records)
			{
				// Days must rise strictly, which rules out duplicates as well as disorder.
				const int64_t day = DayOf(PageTime(rec.Fields[5]));
				EXPECT_GT(day, previous);
				EXPECT_FALSE(EsFestivo(day, "55")) << rec.Fields[5];
				EXPECT_LE(Number(rec.Fields[2]), Number(rec.Fields[0]));
				EXPECT_GE(Number(rec.Fields[1]), Number(rec.Fields[0]));
				previous = day;
			}
			EXPECT_LT(previous, DayOf(Wednesday11()));

			// The US markets write their volumes in tens: the terminal multiplies them back.
			const ValueInfo& dow = *s->Values().Find("US2605661048", "145");
			const std::vector<DailyBar> dowBars = s->Prices().DailyHistory(dow, Market::FirstDay(), Wednesday11());
			// The path is written in another letter case on purpose; folder, file name and
			// extension are matched regardless of case.
			const std::vector<PageRecord> dowRecords = Records(s->Handle(Get("/grafhisto/grhus2605661048145.HTML")).Body, true);
			ASSERT_FALSE(dowRecords.empty());
			// Adding 5 before the division rounds to the nearest ten: a volume of 12344 is written
			// as 1234 and 12345 as 1235.
			EXPECT_EQ(dowRecords.front().Fields[3], FormatGrouped((dowBars.front().Volume + 5) / 10));
		}

		TEST(DataServerChartPages, TodayPageAndItsSecondServerForm)
		{
			auto s = MakeService();
			const Reply r = s->Handle(Get("/GrafIntraPruNu/GrINuES0113900J3755.html"));
			ASSERT_EQ(r.Status, 200);
			std::string header;
			const std::vector<PageRecord> records = Records(r.Body, true, &header);
			EXPECT_EQ(header, "16/12/2026");
			ASSERT_FALSE(records.empty());
			LocalSeconds previous = 0;
			for (const PageRecord& rec : records)
			{
				const LocalSeconds t = PageTime(rec.Fields[5]);
				// Times fall on whole minutes, from the 9:00 opening of this market up to the
				// service's clock and no later.
				EXPECT_EQ(t % 60, 0);
				EXPECT_GT(t, previous);
				EXPECT_GE(SecondOfDay(t), 9 * 3600);
				EXPECT_LE(t, Wednesday11());
				EXPECT_GE(Number(rec.Fields[2]), Number(rec.Fields[3])); // high over low
				previous = t;
			}
			// The page has to reach back to the start of the session, not just hold the latest
			// minutes.
			EXPECT_LT(PageTime(records.front().Fields[5]), ToSeconds({2026, 12, 16, 9, 10, 0}));

			// The query form names the same value by ISIN and market and must return an identical
			// body. Leaving out the market is a bad request (400), while an ISIN that does not
			// exist is 404.
			EXPECT_EQ(s->Handle(Get("/DatosIntradia.aspx?ISIN=ES0113900J37&Plaza=55")).Body, r.Body);
			EXPECT_EQ(s->Handle(Get("/DatosIntradia.aspx?ISIN=ES0113900J37")).Status, 400);
			EXPECT_EQ(s->Handle(Get("/DatosIntradia.aspx?ISIN=XX0000000000&Plaza=55")).Status, 404);

			// The crypto market's records are written an hour early: the terminal adds it back.
			const std::vector<PageRecord> crypto = Records(s->Handle(Get("/GrafIntraPruNu/GrINu3947512138013333801.html")).Body, true);
			ASSERT_FALSE(crypto.empty());
			const LocalSeconds midnight = ToSeconds({2026, 12, 16, 0, 0, 0});
			// This market opens at midnight, so a first record for 00:05 is written as 23:05 of
			// the day before. Adding the hour back must land on today again.
			EXPECT_LT(PageTime(crypto.front().Fields[5]), midnight);
			EXPECT_GE(PageTime(crypto.front().Fields[5]) + 3600, midnight);
		}

		TEST(DataServerChartPages, SeveralDaysBeforeToday)
		{
			auto s = MakeService();
			const Reply r = s->Handle(Get("/GrafIntraHis/InTodNewES0113900J3755.html"));
			ASSERT_EQ(r.Status, 200);
			// This page has no header, so its first field already belongs to a record.
			const std::vector<PageRecord> records = Records(r.Body, false);
			ASSERT_GT(records.size(), 10000u);
			EXPECT_LE(records.size(), 55000u);
			LocalSeconds previous = 0;
			for (const PageRecord& rec : records)
			{
				const LocalSeconds t = PageTime(rec.Fields[5]);
				EXPECT_GT(t, previous);
				previous = t;
			}
			// The last record is from Tuesday the 15th, the session before today; the first may be
			// at most 62 days before the 16th, which is 15 October.
			EXPECT_EQ(DayOf(previous), DaysFromCivil(2026, 12, 15));
			EXPECT_GE(DayOf(PageTime(records.front().Fields[5])), DaysFromCivil(2026, 12, 16) - 62);
			// A market that trades round the clock fills the page up to its cap with the newest days.
			const std::vector<PageRecord> crypto = Records(s->Handle(Get("/GrafIntraHis/InTodNew3947512138013333801.html")).Body, false);
			EXPECT_EQ(crypto.size(), 55000u);
		}

		TEST(DataServerChartPages, UnknownPagesAreRefused)
		{
			auto s = MakeService();
			// An unknown ISIN, a wrong extension, two names without a value, and an existing ISIN
			// paired with a market it is not listed on.
			for (const char* target : {"/GrafHisto/GrHXX00000000055.html", "/GrafHisto/GrHES0113900J3755.txt", "/GrafHisto/",
			         "/GrafIntraHis/InTodNew.html", "/GrafIntraPruNu/GrINuES0113900J3722.html"})
			{
				const Reply r = s->Handle(Get(target));
				EXPECT_EQ(r.Status, 404) << target;
				// The client sees only "0"; the reason is kept apart in the reply's Error.
				EXPECT_EQ(r.Body, "0");
				EXPECT_FALSE(r.Error.empty());
			}
		}

	} // namespace
} // namespace DataServerTest
