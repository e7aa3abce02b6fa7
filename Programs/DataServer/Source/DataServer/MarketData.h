#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "DataServer/CivilTime.h"
#include "DataServer/Random.h"
#include "DataServer/Universe.h"

namespace DataServer
{

	struct DailyBar
	{
		int64_t Day = 0;
		double Open = 0, High = 0, Low = 0, Close = 0;
		int64_t Volume = 0;
	};

	struct Trade
	{
		int32_t Second = 0; // second of the session's day
		double Price = 0;
		int64_t Volume = 0;
	};

	struct IntradayBar
	{
		LocalSeconds Start = 0;
		double Open = 0, High = 0, Low = 0, Close = 0;
		int64_t Volume = 0;
	};

	struct Dividend
	{
		int64_t Day = 0; // ex-date
		double Amount = 0;
	};

	struct BookLevel
	{
		double Price = 0;
		int64_t Volume = 0;
		int Orders = 0;
	};

	struct Quote
	{
		const ValueInfo* Info = nullptr;
		int64_t SessionDay = 0; // the session the quote belongs to (today's, or the last one)
		bool SessionOpen = false;
		double Last = 0, Previous = 0, Open = 0, High = 0, Low = 0;
		int64_t Volume = 0;
		int64_t TradeCount = 0;
		LocalSeconds LastTradeTime = 0;
		std::array<BookLevel, 5> Bids{}; // best first; all zero for an index
		std::array<BookLevel, 5> Asks{};
	};

	// Generated market data. Every series is a function of the seed and the value alone:
	// a daily random walk from a fixed first day, and for each session a trade process
	// bridged from the day's open to its close, produced lazily up to "now" and cached.
	// Safe to call from many threads; each value has its own lock.
	class Market
	{
	public:
		Market(const Universe& universe, uint64_t seed);
		~Market();

		const Universe& Values() const { return UniverseRef; }
		uint64_t Seed() const { return SeedValue; }

		Quote QuoteAt(const ValueInfo& value, LocalSeconds now);
		// Trades of the quote's session up to now, oldest first.
		std::vector<Trade> SessionTrades(const ValueInfo& value, LocalSeconds now);
		// Bars of the quote's session of the given width (minutes), oldest first.
		std::vector<IntradayBar> IntradayBars(const ValueInfo& value, LocalSeconds now, int minutes);
		// Daily bars of the sessions from `fromDay` up to the quote's session (included),
		// oldest first; the last bar is built from that session's trades so far.
		std::vector<DailyBar> DailyHistory(const ValueInfo& value, int64_t fromDay, LocalSeconds now);
		std::vector<Dividend> Dividends(const ValueInfo& value, int64_t upToDay);

		// First day of every generated series.
		static int64_t FirstDay();

	private:
		struct Session;
		struct ValueState;

		ValueState& State(const ValueInfo& value);
		void EnsureDaily(ValueState& state, const ValueInfo& value, int64_t upToDay);
		size_t DayIndex(ValueState& state, const ValueInfo& value, int64_t day);
		DailyBar DerivedBar(ValueState& state, const ValueInfo& value, size_t index) const;
		Session& SessionOf(ValueState& state, const ValueInfo& value, int64_t day);
		void Extend(Session& session, const ValueInfo& value, int upToSecond);
		// The session a quote at `now` belongs to and the second up to which it has run.
		std::pair<int64_t, int> LatestSession(const ValueInfo& value, LocalSeconds now) const;
		Quote BuildQuote(ValueState& state, const ValueInfo& value, LocalSeconds now);

		const Universe& UniverseRef;
		uint64_t SeedValue;
		std::vector<std::unique_ptr<ValueState>> States;
	};

} // namespace DataServer
