/*
 * Checks the chart quote request, /ValoresPidoUnreal with Tipo=U, field by field. The expected
 * texts are not constants: the test asks the same service's price source for the quote, the daily
 * bars and the dividends, and formats them with the wire functions. A share with dividends and an
 * index cover the two endings of the reply. A second test covers the refusals and that they leave
 * the database as it was.
 */
#include "TestSupport.h"

#include "DataServer/Calendar.h"

namespace DataServerTest
{
	namespace
	{

		TEST(DataServerValuePaths, ChartQuoteCarriesQuoteBookPivotInputsAndDividends)
		{
			auto s = MakeService();
			// A Madrid share that pays dividends.
			const ValueInfo* v = nullptr;
			// The !v condition keeps the first match, so the choice follows the order of the
			// catalogue.
			for (const ValueInfo& c : s->Values().Values())
			{
				if (!v && c.Plaza == "55" && c.TipoValor == "101" && c.DividendsPerYear > 0)
					v = &c;
			}
			ASSERT_NE(v, nullptr);
			// The code is sent in lower case while f[0] must return the catalogue's spelling. The
			// cast to unsigned char is needed because std::tolower is undefined for negative
			// values.
			std::string lower = v->Isin;
			for (char& c : lower)
				c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
			const Reply r = s->Handle(Get("/ValoresPidoUnreal?Tipo=U&ISIN=" + lower + "&Plaza=55&hif=0"));
			ASSERT_EQ(r.Status, 200) << r.Error;
			std::string rest;
			const std::vector<std::string> f = Fields(r.Body, &rest);
			ASSERT_GE(f.size(), 46u);
			// The expected quote is taken at Wednesday11(), so the fields below agree only while
			// the service's clock stands at that same moment.
			const Quote q = s->Prices().QuoteAt(*v, Wednesday11());
			const int d = v->Decimals;
			EXPECT_EQ(f[0], v->Isin);
			EXPECT_EQ(f[1], v->LongName);
			EXPECT_EQ(f[4], "55");
			EXPECT_EQ(f[5], v->TipoValor);
			EXPECT_EQ(f[6], FormatDecimal(q.Last, d));
			EXPECT_EQ(f[7], FormatDecimal(q.Previous, d));
			EXPECT_EQ(f[9], FormatYmdHms(q.LastTradeTime));
			EXPECT_EQ(f[17], FormatDecimal(q.Asks[0].Price, d));
			EXPECT_EQ(f[19], FormatDecimal(q.Bids[0].Price, d));
			// The pivot levels' inputs: the previous session's close, high and low.
			const int64_t previous = PreviousTradingDay(q.SessionDay, "55");
			// The range starts at the previous session, so front() is the bar wanted; the asserts
			// confirm this before its prices are used.
			const std::vector<DailyBar> days = s->Prices().DailyHistory(*v, previous, Wednesday11());
			ASSERT_FALSE(days.empty());
			ASSERT_EQ(days.front().Day, previous);
			EXPECT_EQ(f[21], FormatDecimal(days.front().Close, d));
			EXPECT_EQ(f[22], FormatDecimal(days.front().High, d));
			EXPECT_EQ(f[23], FormatDecimal(days.front().Low, d));
			// Five levels a side, best first.
			for (int i = 0; i < 5; ++i)
			{
				// Price and volume alternate, asks from f[25] and bids from f[35]. For i = 2 the
				// ask is at f[29] and f[30], and the bid price at f[39].
				EXPECT_EQ(f[25 + 2 * i], FormatDecimal(q.Asks[i].Price, d)) << i;
				EXPECT_EQ(f[26 + 2 * i], FormatGrouped(q.Asks[i].Volume)) << i;
				EXPECT_EQ(f[35 + 2 * i], FormatDecimal(q.Bids[i].Price, d)) << i;
			}
			EXPECT_LT(q.Bids[0].Price, q.Asks[0].Price);
			// The dividends in threes up to "}", then no adjustments.
			const std::vector<Dividend> dividends = s->Prices().Dividends(*v, q.SessionDay);
			ASSERT_FALSE(dividends.empty());
			// At most the last hundred entries are sent. With 130 dividends the first one shown
			// would be index 30, and the reply would have 46 + 300 + 1 = 347 fields.
			const size_t shown = std::min<size_t>(dividends.size(), 100);
			ASSERT_EQ(f.size(), 46u + 3 * shown + 1);
			EXPECT_EQ(f[46], FormatDmy(dividends[dividends.size() - shown].Day));
			EXPECT_EQ(f[46 + 3 * shown], "}");
			// Fields() puts what follows the last "[" into rest. A share's reply thus has one "}"
			// as a field of its own and a second, unterminated one here.
			EXPECT_EQ(rest, "}");

			// An index has no dividends: the reply ends in "[}" right after its (empty) book.
			const Reply index = s->Handle(Get("/ValoresPidoUnreal?Tipo=U&ISIN=ES0SI0000005&Plaza=55"));
			ASSERT_EQ(index.Status, 200);
			EXPECT_EQ(Fields(index.Body, &rest).size(), 46u);
			EXPECT_EQ(rest, "}");
			// The first "[" ends the field before the last, the second ends an empty last field,
			// and the "}" follows without a field end.
			EXPECT_EQ(index.Body.substr(index.Body.size() - 3), "[[}");
		}

		TEST(DataServerValuePaths, ChartQuoteRefusesBadParameters)
		{
			auto s = MakeService();
			const std::string before = s->Db().Dump();
			// Missing, empty or malformed parameters give 400; well-formed ones that name no known
			// value, plaza or kind give 404. An hif that is sent must be readable, though the
			// index request in the test above leaves it out.
			struct Case
			{
				std::string Target;
				int Status;
			} cases[] = {
			    {"/ValoresPidoUnreal?Tipo=U", 400},
			    {"/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37", 400},
			    {"/ValoresPidoUnreal?Tipo=U&ISIN=&Plaza=55", 400},
			    {"/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=55&hif=x", 400},
			    {"/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=55&hif=", 400},
			    {"/ValoresPidoUnreal?Tipo=U&ISIN=XX0000000000&Plaza=55", 404},
			    {"/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=22", 404},
			    {"/ValoresPidoUnreal?Tipo=NoSuchKind&ISIN=ES0113900J37&Plaza=55", 404},
			};
			for (const Case& c : cases)
			{
				ExpectRefused(s->Handle(Get(c.Target)), c.Status, c.Target);
			}
			EXPECT_EQ(s->Db().Dump(), before);
		}

	} // namespace
} // namespace DataServerTest
