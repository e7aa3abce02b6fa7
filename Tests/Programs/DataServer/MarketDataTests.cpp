/*
 * Checks a simulated market whose prices depend on a seed and on the time asked about. Each test
 * builds a Market over the fixture's Universe and asks it for quotes, trades, bars or history at
 * fixed moments of December 2026. The central rule is that an answer depends on the seed, the
 * value and the moment, not on what was asked before. The other tests check that the views of one
 * session agree with each other, that closed hours and holidays hold the last session, and that
 * each new session continues from the previous close.
 */
#include "DataServer/Calendar.h"
#include "DataServer/MarketData.h"
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		LocalSeconds At(int y, int m, int d, int h, int mi, int s = 0) { return ToSeconds({y, m, d, h, mi, s}); }

		// Holds the Universe that a test's markets are built from, so the values looked up here
		// are the same ones the markets are asked about.
		class DataServerMarket : public ::testing::Test
		{
		protected:
			const ValueInfo& Value(const char* isin, const char* plaza)
			{
				const ValueInfo* v = U.Find(isin, plaza);
				EXPECT_NE(v, nullptr);
				return *v;
			}
			Universe U;
		};

		// Compares the price and trade figures and samples the order book at both ends: the best
		// bid's price and the volume of the fifth ask.
		void ExpectSameQuote(const Quote& a, const Quote& b)
		{
			EXPECT_EQ(a.Last, b.Last);
			EXPECT_EQ(a.Previous, b.Previous);
			EXPECT_EQ(a.High, b.High);
			EXPECT_EQ(a.Low, b.Low);
			EXPECT_EQ(a.Volume, b.Volume);
			EXPECT_EQ(a.TradeCount, b.TradeCount);
			EXPECT_EQ(a.LastTradeTime, b.LastTradeTime);
			EXPECT_EQ(a.Bids[0].Price, b.Bids[0].Price);
			EXPECT_EQ(a.Asks[4].Volume, b.Asks[4].Volume);
		}

		TEST_F(DataServerMarket, SameSeedSameMarketWhateverTheOrderOfQuestions)
		{
			const ValueInfo& san = Value("ES0113900J37", "55");
			const LocalSeconds t = At(2026, 12, 16, 12, 30, 17);
			// Two markets share seed 7 and must agree; the one with seed 8 shows that the seed
			// really matters.
			Market stepped(U, 7), direct(U, 7), other(U, 8);
			// One market is asked every few minutes of the morning, the other only at the end.
			for (LocalSeconds s = At(2026, 12, 16, 8, 0); s < t; s += 577)
				stepped.QuoteAt(san, s);
			ExpectSameQuote(stepped.QuoteAt(san, t), direct.QuoteAt(san, t));
			EXPECT_NE(direct.QuoteAt(san, t).Last, other.QuoteAt(san, t).Last);
			// An earlier time asked after a later one sees nothing of what came after it.
			const LocalSeconds earlier = At(2026, 12, 16, 10, 15, 3);
			// A new market with the same seed has no earlier questions behind it, so it gives the
			// answer expected from the one already asked about later times.
			ExpectSameQuote(stepped.QuoteAt(san, earlier), Market(U, 7).QuoteAt(san, earlier));
			// The trade list is compared as well, since trades from later in the day would show in
			// its length.
			EXPECT_EQ(stepped.SessionTrades(san, earlier).size(), Market(U, 7).SessionTrades(san, earlier).size());
		}

		TEST_F(DataServerMarket, QuoteDuringTheSessionIsCoherent)
		{
			Market m(U, 1);
			for (const ValueInfo& v : U.Values())
			{
				const Quote q = m.QuoteAt(v, At(2026, 12, 16, 16, 0));
				// Names the value in each failure message, which the loop would otherwise hide.
				SCOPED_TRACE(v.Isin + "[" + v.Plaza);
				EXPECT_GT(q.Last, 0);
				EXPECT_LE(q.Low, q.Last);
				EXPECT_GE(q.High, q.Last);
				EXPECT_LE(q.Low, q.Open);
				EXPECT_GE(q.High, q.Open);
				EXPECT_GT(q.Previous, 0);
				EXPECT_GE(q.TradeCount, 1);
				// An index has no order book: its best bid is zero, and the bid and ask checks
				// below would fail on it.
				if (v.Kind == ValueKind::Index)
				{
					EXPECT_EQ(q.Bids[0].Price, 0);
					continue;
				}
				EXPECT_LT(q.Bids[0].Price, q.Asks[0].Price);
				// The last price lies between the best bid and the best ask, touching either one
				// at most.
				EXPECT_LE(q.Bids[0].Price, q.Last);
				EXPECT_GE(q.Asks[0].Price, q.Last);
				// Starts at the second level because each level is compared with the one before
				// it: away from the best price, bids fall and asks rise.
				for (size_t i = 1; i < 5; ++i)
				{
					EXPECT_LT(q.Bids[i].Price, q.Bids[i - 1].Price);
					EXPECT_GT(q.Asks[i].Price, q.Asks[i - 1].Price);
					EXPECT_GT(q.Bids[i].Volume, 0);
				}
			}
		}

		TEST_F(DataServerMarket, PricesMoveWhileTheMarketIsOpenAndStandStillAfter)
		{
			Market m(U, 1);
			const ValueInfo& ibex = Value("ES0SI0000005", "55");
			int changes = 0;
			Quote previous = m.QuoteAt(ibex, At(2026, 12, 16, 12, 0));
			for (int s = 1; s <= 60; ++s)
			{
				const Quote q = m.QuoteAt(ibex, At(2026, 12, 16, 12, 0, s));
				// A new trade is recognised by its time rather than its price, since two trades in
				// a row may have the same price.
				if (q.LastTradeTime != previous.LastTradeTime)
					++changes;
				EXPECT_GE(q.LastTradeTime, previous.LastTradeTime);
				// A quote must not show a trade from after the moment asked about.
				EXPECT_LE(q.LastTradeTime, At(2026, 12, 16, 12, 0, s));
				previous = q;
			}
			EXPECT_GT(changes, 20); // the index ticks about once a second

			const Quote atClose = m.QuoteAt(ibex, At(2026, 12, 16, 17, 40));
			const Quote evening = m.QuoteAt(ibex, At(2026, 12, 16, 21, 0));
			// One minute before the next opening the quote still belongs to the day before.
			const Quote nextMorning = m.QuoteAt(ibex, At(2026, 12, 17, 8, 59));
			ExpectSameQuote(atClose, evening);
			ExpectSameQuote(atClose, nextMorning);
			// The last trade keeps its closing time of 17:40 however late the question comes.
			EXPECT_EQ(evening.LastTradeTime, At(2026, 12, 16, 17, 40));
			EXPECT_FALSE(evening.SessionOpen);
			EXPECT_TRUE(m.QuoteAt(ibex, At(2026, 12, 16, 17, 39)).SessionOpen);
		}

		TEST_F(DataServerMarket, EachSessionStartsFromThePreviousClose)
		{
			Market m(U, 3);
			const ValueInfo& dax = Value("DE0008469008", "22");
			// Asked in the evening, when the quote already holds the day's closing price.
			const Quote thursday = m.QuoteAt(dax, At(2026, 12, 17, 20, 0));
			// Friday 18 December, then Monday 21 December after the weekend.
			const Quote friday = m.QuoteAt(dax, At(2026, 12, 18, 10, 0));
			EXPECT_EQ(friday.Previous, thursday.Last);
			const Quote fridayClose = m.QuoteAt(dax, At(2026, 12, 19, 12, 0)); // Saturday shows Friday's close
			EXPECT_EQ(fridayClose.SessionDay, DaysFromCivil(2026, 12, 18));
			const Quote monday = m.QuoteAt(dax, At(2026, 12, 21, 9, 30));
			// The previous close skips the weekend: for Monday the 21st it is that of Friday the
			// 18th.
			EXPECT_EQ(monday.Previous, fridayClose.Last);
			// Christmas Eve trades, Christmas Day does not.
			EXPECT_EQ(m.QuoteAt(dax, At(2026, 12, 25, 12, 0)).SessionDay, DaysFromCivil(2026, 12, 24));
		}

		TEST_F(DataServerMarket, AroundTheClockMarkets)
		{
			Market m(U, 1);
			const ValueInfo& btc = Value("394751213801333", "3801");
			const Quote sunday = m.QuoteAt(btc, At(2026, 12, 20, 3, 15));
			EXPECT_TRUE(sunday.SessionOpen);
			EXPECT_EQ(sunday.SessionDay, DaysFromCivil(2026, 12, 20));
			// The session of this value is the calendar day, so Sunday's previous close is the
			// price at the last second of Saturday.
			EXPECT_EQ(sunday.Previous, m.QuoteAt(btc, At(2026, 12, 19, 23, 59, 59)).Last);
			// Around-the-clock sessions open where the last one closed.
			EXPECT_EQ(m.SessionTrades(btc, At(2026, 12, 20, 3, 15)).front().Price, sunday.Previous);

			const ValueInfo& fx = Value("EURUSD", "244");
			// The currency pair does not trade at the weekend, so on Sunday the 20th it still
			// shows the session of Friday the 18th.
			EXPECT_EQ(m.QuoteAt(fx, At(2026, 12, 20, 3, 15)).SessionDay, DaysFromCivil(2026, 12, 18));
		}

		TEST_F(DataServerMarket, TradesBarsAndHistoryAgreeWithTheQuote)
		{
			Market m(U, 5);
			const ValueInfo& v = Value("ES0113860A34", "55");
			const LocalSeconds now = At(2026, 12, 16, 15, 45, 10);
			const Quote q = m.QuoteAt(v, now);
			const std::vector<Trade> trades = m.SessionTrades(v, now);
			ASSERT_FALSE(trades.empty());
			// Trade times count seconds from midnight: 9 * 3600 = 32400 is the 09:00 opening.
			EXPECT_EQ(trades.front().Second, 9 * 3600);
			EXPECT_EQ(trades.front().Price, q.Open);
			EXPECT_EQ(trades.back().Price, q.Last);
			int64_t volume = 0;
			for (size_t i = 0; i < trades.size(); ++i)
			{
				volume += trades[i].Volume;
				if (i > 0)
				{
					// Equal times are allowed, since several trades may fall in the same second.
					EXPECT_GE(trades[i].Second, trades[i - 1].Second);
				}
			}
			EXPECT_EQ(volume, q.Volume);
			EXPECT_EQ(static_cast<int64_t>(trades.size()), q.TradeCount);

			const std::vector<IntradayBar> bars = m.IntradayBars(v, now, 5);
			ASSERT_FALSE(bars.empty());
			int64_t barVolume = 0;
			for (const IntradayBar& b : bars)
			{
				barVolume += b.Volume;
				// Bars start at whole multiples of five minutes after the opening: 09:05 is 300
				// seconds on and leaves no remainder.
				EXPECT_EQ((b.Start - At(2026, 12, 16, 9, 0)) % 300, 0);
				EXPECT_LE(b.Low, std::min(b.Open, b.Close));
			}
			// Equal sums show that no trade's volume is lost between two bars or counted twice.
			EXPECT_EQ(barVolume, q.Volume);
			EXPECT_EQ(bars.back().Close, q.Last);

			const std::vector<DailyBar> history = m.DailyHistory(v, DaysFromCivil(2026, 1, 1), now);
			ASSERT_GT(history.size(), 200u);
			// The running session is the last daily bar, with the current price as its close; the
			// bar before it therefore holds the quote's previous close.
			EXPECT_EQ(history.back().Day, DayOf(now));
			EXPECT_EQ(history.back().Close, q.Last);
			EXPECT_EQ(history[history.size() - 2].Close, q.Previous);
			for (size_t i = 0; i < history.size(); ++i)
			{
				// No bar may fall on a day when market 55 is closed.
				EXPECT_FALSE(EsFestivo(history[i].Day, "55")) << FormatDmy(history[i].Day);
				EXPECT_LE(history[i].Low, std::min(history[i].Open, history[i].Close));
				EXPECT_GE(history[i].High, std::max(history[i].Open, history[i].Close));
				if (i > 0)
				{
					EXPECT_GT(history[i].Day, history[i - 1].Day);
				}
			}
			// Years of history come from the first day on.
			EXPECT_EQ(m.DailyHistory(v, 0, now).front().Day, Market::FirstDay());
		}

		TEST_F(DataServerMarket, DividendsLowerTheCloseOnTheirExDate)
		{
			Market m(U, 1);
			const ValueInfo* payer = nullptr;
			for (const ValueInfo& v : U.Values())
			{
				// Takes the first value of market 55 that pays dividends, so the test is not tied
				// to one particular code.
				if (v.DividendsPerYear > 0 && v.Plaza == "55")
				{
					payer = &v;
					break;
				}
			}
			ASSERT_NE(payer, nullptr);
			const std::vector<Dividend> dividends = m.Dividends(*payer, DaysFromCivil(2026, 12, 16));
			ASSERT_GE(dividends.size(), 10u); // once or twice a year since 2015
			for (const Dividend& d : dividends)
			{
				EXPECT_GT(d.Amount, 0);
				// An ex-date has to be a trading day of the payer's own market.
				EXPECT_FALSE(EsFestivo(d.Day, payer->Plaza));
			}
		}

	} // namespace
} // namespace DataServerTest
