/*
 * Checks the pages that serve trades and quotes: the tick file of a day, the poll for newer trades
 * and the quote page, along with the requests they refuse. Expected figures are not written down
 * but asked of the same service's Prices() at the frozen time, so a reply and its expectation
 * describe the same instant. Trades cuts the flat field list into records, and SecondOf turns
 * their clock text back into seconds for comparison.
 */
#include "TestSupport.h"

#include "DataServer/Calendar.h"

namespace DataServerTest
{
	namespace
	{

		// Trades of a reply: five fields each (price, number, 0, shares, h:mm:ss).
		std::vector<std::vector<std::string>> Trades(const std::vector<std::string>& fields, size_t from)
		{
			// The subtraction is unsigned, so from must not exceed the number of fields. Eleven
			// fields read from 1 make two trades.
			EXPECT_EQ((fields.size() - from) % 5, 0u);
			std::vector<std::vector<std::string>> out;
			// Testing i + 5 before the copy drops an incomplete last trade, so the end iterator
			// stays within the vector.
			for (size_t i = from; i + 5 <= fields.size(); i += 5)
				out.emplace_back(fields.begin() + static_cast<std::ptrdiff_t>(i), fields.begin() + static_cast<std::ptrdiff_t>(i) + 5);
			return out;
		}

		// "9:05:07" gives 32400 + 300 + 7 = 32707. The colon sixth from the end proves the
		// two-digit minutes and seconds, which sscanf alone would not: it also accepts "9:5:07".
		int SecondOf(const std::string& hms)
		{
			int h = 0, m = 0, s = 0;
			EXPECT_EQ(std::sscanf(hms.c_str(), "%d:%2d:%2d", &h, &m, &s), 3) << hms;
			EXPECT_EQ(hms.substr(hms.size() - 6, 1), ":") << "minutes and seconds with two digits: " << hms;
			return h * 3600 + m * 60 + s;
		}

		TEST(DataServerTicks, TickFileHoldsTheWholeSessionOldestFirst)
		{
			auto s = MakeService();
			const ValueInfo& v = *s->Values().Find("ES0113900J37", "55");
			// A past day is whole; today runs up to now.
			struct Case
			{
				std::string Day;
				LocalSeconds UpTo;
			};
			const std::vector<Case> cases = {{"20261215", ToSeconds({2026, 12, 15, 23, 59, 59})}, {"20261216", Wednesday11()}};
			for (const Case& c : cases)
			{
				// Day, ISIN and plaza are joined without separators: 20261215, ES0113900J37 and 55
				// become /Tick20261215ES0113900J3755.html.
				const Reply r = s->Handle(Get("/Tick" + c.Day + "ES0113900J3755.html"));
				ASSERT_EQ(r.Status, 200) << c.Day;
				std::string rest;
				const auto trades = Trades(Fields(r.Body, &rest), 0);
				EXPECT_EQ(rest, "");
				const std::vector<Trade> expected = s->Prices().SessionTrades(v, c.UpTo);
				// A file holds at most 20000 trades. Comparing from index 0 below means that a
				// longer session must keep its oldest ones.
				ASSERT_EQ(trades.size(), std::min<size_t>(expected.size(), 20000)) << c.Day;
				ASSERT_FALSE(trades.empty());
				// Compares a sample of about fifty: 1234 trades give a step of 24. Below fifty the
				// division gives 0, and the max keeps the loop moving.
				for (size_t i = 0; i < trades.size(); i += std::max<size_t>(1, trades.size() / 50))
				{
					EXPECT_EQ(trades[i][0], FormatDecimal(expected[i].Price, v.Decimals));
					EXPECT_EQ(trades[i][1], std::to_string(i + 1));
					EXPECT_EQ(trades[i][3], std::to_string(expected[i].Volume));
					EXPECT_EQ(SecondOf(trades[i][4]), expected[i].Second);
				}
				EXPECT_LE(SecondOf(trades.back()[4]), c.Day == "20261216" ? 11 * 3600 : 18 * 3600);
			}
		}

		TEST(DataServerTicks, PollGivesTheTradesAfterTheNumberHeld)
		{
			auto s = MakeService();
			const ValueInfo& v = *s->Values().Find("ES0113900J37", "55");
			const size_t all = s->Prices().SessionTrades(v, Wednesday11()).size();
			ASSERT_GT(all, 10u);
			// A client holding nothing, one three trades behind, one up to date, and one claiming
			// more than exist. The check above for more than ten trades keeps all - 3 from
			// wrapping.
			for (const size_t after : {size_t(0), all - 3, all, all + 50})
			{
				const Reply r = s->Handle(Get("/PidoTicks.aspx?ISIN=ES0113900J37&Plaza=55&Id=" + std::to_string(after)));
				ASSERT_EQ(r.Status, 200);
				const std::vector<std::string> fields = Fields(r.Body);
				// The subtraction is reached only when after is below all, since both are
				// unsigned. With 500 trades, after = 497 gives 3, numbered from 498.
				const size_t expected = after >= all ? 0 : std::min<size_t>(all - after, 20000);
				ASSERT_EQ(fields.front(), std::to_string(expected));
				// Field 0 is the count, so the trades begin at 1.
				const auto trades = Trades(fields, 1);
				ASSERT_EQ(trades.size(), expected);
				if (expected > 0)
				{
					EXPECT_EQ(trades.front()[1], std::to_string(after + 1));
				}
				else
				{
					EXPECT_EQ(r.Body, "0[");
				}
			}
		}

		TEST(DataServerTicks, QuotePageIsTheQuoteRecord)
		{
			auto s = MakeService();
			const ValueInfo& v = *s->Values().Find("ES0113900J37", "55");
			const Reply r = s->Handle(Get("/DatHoy/TRES0113900J3755.html"));
			ASSERT_EQ(r.Status, 200);
			FieldCursor c(r.Body);
			ExpectQuoteRecord(c, s->Prices().QuoteAt(v, Wednesday11()));
		}

		TEST(DataServerTicks, BadNamesDatesAndNumbersAreRefused)
		{
			auto s = MakeService();
			// The dump is compared again after the loop, so a refused request that wrote anything
			// to the database fails the test.
			const std::string before = s->Db().Dump();
			struct Case
			{
				std::string Target;
				int Status;
			};
			// A date or an Id that cannot be read gets 400; a page, value or day with nothing to
			// serve gets 404.
			const std::vector<Case> cases = {
			    {"/Tick20261216XX0000000000055.html", 404},
			    {"/Tick2026121ES0113900J3755.html", 400},
			    {"/Tick20261332ES0113900J3755.html", 400},
			    {"/Tick20260230ES0113900J3755.html", 400},
			    {"/Tick2026121xES0113900J3755.html", 400},
			    {"/Tick20261213ES0113900J3755.html", 404}, // a Sunday
			    {"/Tick20261217ES0113900J3755.html", 404}, // tomorrow
			    {"/Tick19000101ES0113900J3755.html", 404},
			    {"/Tick20261216.html", 404},
			    {"/DatHoy/TRXX0000000000055.html", 404},
			    {"/DatHoy/TRES0113900J3755.txt", 404},
			    {"/PidoTicks.aspx?ISIN=XX00&Plaza=55&Id=0", 404},
			    {"/PidoTicks.aspx?ISIN=ES0113900J37&Plaza=55", 400},
			    {"/PidoTicks.aspx?ISIN=ES0113900J37&Plaza=55&Id=-1", 400},
			    {"/PidoTicks.aspx?ISIN=ES0113900J37&Plaza=55&Id=1x", 400},
			    {"/PidoTicks.aspx?ISIN=ES0113900J37&Plaza=55&Id=99999999999999999999999", 400},
			};
			for (const Case& c : cases)
				ExpectRefused(s->Handle(Get(c.Target)), c.Status, c.Target);
			EXPECT_EQ(s->Db().Dump(), before);
		}

	} // namespace
} // namespace DataServerTest
