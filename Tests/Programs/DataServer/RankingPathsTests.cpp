/*
 * Compares the ranking replies of /UsersFavoritosUnreal with the service's own quotes. The first
 * test reads each of three rankings, checks order and membership record by record, then goes
 * through the market's other shares to prove that none should have displaced a listed one. The
 * second covers the ping and the refused requests, and checks that they leave the database as it
 * was.
 */
#include "TestSupport.h"

#include <algorithm>
#include <functional>
#include <set>

namespace DataServerTest
{
	namespace
	{

		// Starts with an ampersand, so it must follow a first parameter such as Tipo.
		const std::string Continuo = "&Merca=ESI500000000&Plaza=55&hif=0";

		TEST(DataServerRankings, RisersFallersAndMostTradedAreTheTopOfTheMarketsShares)
		{
			auto s = MakeService();
			const LocalSeconds now = s->Time().Now();
			// The change the terminal sees: on the prices as written.
			auto shown = [](double price, const ValueInfo& v)
			{
				std::string text = FormatDecimal(price, v.Decimals);
				// The grouping points must go before the comma becomes a point, or the decimal
				// point would be erased with them: "1.234,50" turns into "1234,50", then
				// "1234.50".
				text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
				std::replace(text.begin(), text.end(), ',', '.');
				return std::stod(text);
			};
			// A last price of 10,50 against a previous 10,00 gives 0.05.
			auto change = [&](const Quote& q) { return shown(q.Last, *q.Info) / shown(q.Previous, *q.Info) - 1.0; };
			// Fallers use the negated change so that larger first holds for all three rankings: a
			// fall of 3% measures 0.03 and comes before a fall of 1%.
			struct Case
			{
				std::string Tipo;
				// The ranked measure, larger first, and whether a quote belongs in the ranking.
				std::function<double(const Quote&)> Measure;
				std::function<bool(const Quote&)> Belongs;
			} cases[] = {
			    {"1", change, [&](const Quote& q) { return change(q) > 0; }},
			    {"2", [&](const Quote& q) { return -change(q); }, [&](const Quote& q) { return change(q) < 0; }},
			    {"3", [](const Quote& q) { return double(q.Volume); }, [](const Quote& q) { return q.Volume > 0; }},
			};
			for (const Case& c : cases)
			{
				SCOPED_TRACE("Tipo=" + c.Tipo);
				const Reply r = s->Handle(Post("/UsersFavoritosUnreal?Tipo=" + c.Tipo + Continuo));
				ASSERT_EQ(r.Status, 200) << r.Error;
				FieldCursor f(r.Body);
				const int64_t count = f.Int();
				// Each record has 20 fields, so 30 records leave exactly 600 after the count.
				EXPECT_EQ(size_t(count) * 20, f.Remaining());
				EXPECT_EQ(count, 30) << "a Madrid session has thirty values on each side";

				std::vector<std::string> listed;
				// Holds the measure of the record before. After the loop it is the lowest listed
				// one, the bar for the shares left out.
				double last = 0;
				for (int64_t i = 0; i < count; ++i)
				{
					const std::vector<std::string> record = f.Take(20);
					const ValueInfo* v = s->Values().Find(record[0], record[3]);
					ASSERT_NE(v, nullptr) << record[0];
					EXPECT_EQ(v->Kind, ValueKind::Stock);
					const std::vector<std::string>& lists = v->Lists;
					EXPECT_NE(std::find(lists.begin(), lists.end(), "ESI500000000"), lists.end()) << record[0];
					const Quote q = s->Prices().QuoteAt(*v, now);
					EXPECT_TRUE(c.Belongs(q)) << record[0];
					EXPECT_EQ(record[6], FormatDecimal(q.Last, v->Decimals));
					if (i > 0)
					{
						// Equal measures may stand in either order.
						EXPECT_LE(c.Measure(q), last) << record[0];
					}
					last = c.Measure(q);
					listed.push_back(v->Isin);
				}
				EXPECT_TRUE(f.AtEnd());
				// A set drops repeats, so equal sizes mean that no ISIN came twice.
				EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size()) << "a value listed twice";
				// No share left out ranks above the last one listed.
				for (const ValueInfo* v : s->Values().List("ESI500000000"))
				{
					// The market's list may hold values that are not shares, and these never
					// compete.
					if (v->Kind != ValueKind::Stock || std::find(listed.begin(), listed.end(), v->Isin) != listed.end())
						continue;
					const Quote q = s->Prices().QuoteAt(*v, now);
					if (c.Belongs(q))
					{
						EXPECT_LE(c.Measure(q), last) << v->Isin;
					}
				}
			}
		}

		TEST(DataServerRankings, PingAnswersZeroAndBadRequestsAreRefused)
		{
			auto s = MakeService();
			const std::string before = s->Db().Dump();
			const Reply ping = s->Handle(Post("/UsersFavoritosUnreal?Tipo=Ping&hif=0"));
			EXPECT_EQ(ping.Status, 200);
			EXPECT_EQ(ping.Body, "0");
			// An unknown Tipo, an unknown market or a market code that does not fit it gives 404,
			// and a missing market field gives 400. An empty Merca counts as missing, but an empty
			// Tipo as unknown.
			struct Case
			{
				std::string Target;
				int Status;
			} cases[] = {
			    {"/UsersFavoritosUnreal?Tipo=4" + Continuo, 404},
			    {"/UsersFavoritosUnreal?Tipo=1x" + Continuo, 404},
			    {"/UsersFavoritosUnreal?Tipo=" + Continuo, 404},
			    {"/UsersFavoritosUnreal?Tipo=1&Merca=XX0000000000&Plaza=55", 404},
			    {"/UsersFavoritosUnreal?Tipo=2&Merca=ESI500000000&Plaza=22", 404},
			    {"/UsersFavoritosUnreal?Tipo=3&Merca=CRIPTO&Plaza=3801", 404}, // a list without shares
			    {"/UsersFavoritosUnreal?Tipo=1&Plaza=55", 400},
			    {"/UsersFavoritosUnreal?Tipo=2&Merca=ESI500000000", 400},
			    {"/UsersFavoritosUnreal?Tipo=3&Merca=&Plaza=55", 400},
			};
			for (const Case& c : cases)
			{
				ExpectRefused(s->Handle(Post(c.Target)), c.Status, c.Target);
			}
			EXPECT_EQ(s->Db().Dump(), before);
		}

	} // namespace
} // namespace DataServerTest
