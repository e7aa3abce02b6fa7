/*
 * Generates a synthetic market in which prices, trades, order books and dividends are computed
 * from seeds when asked for. One random walk per value gives the daily closes, and a session's
 * trades are then drawn so that they start at the day's open and end exactly on its close.
 * Sub-seeds depend on the day or second, so a dropped session comes back identical whatever was
 * asked in between. Public queries lock the value's state, find the latest session, extend its
 * trades up to the asked second and summarize only those. The private helpers that take a state
 * expect its mutex to be held already.
 */
#include "DataServer/MarketData.h"

#include <limits>

#include <algorithm>
#include <cmath>

#include "DataServer/Calendar.h"

namespace DataServer
{
	namespace
	{

		// The log distance to the base shrinks by 0.3% a session, so half of it is gone after
		// about 231 sessions.
		constexpr double MeanReversion = 0.003; // per session, towards the value's base level
		constexpr size_t CachedSessions = 4;

		bool TradesAroundTheClock(const ValueInfo& v) { return v.Kind == ValueKind::Currency || v.Kind == ValueKind::Crypto; }

		// Never returns less than one tick, which keeps later logarithms finite. With a tick of
		// 0.05, 10.037 becomes 10.05 and 0.01 becomes 0.05.
		double RoundToTick(double price, double tick)
		{
			const double r = std::round(price / tick) * tick;
			return r < tick ? tick : r;
		}

		// Volatility grows with the square root of time, and a year counts as 252 sessions: 0.20 a
		// year gives about 0.0126 a day.
		double DailySigma(const ValueInfo& v) { return v.AnnualVolatility / std::sqrt(252.0); }

	} // namespace

	// One day's trades, produced lazily in time order. High, Low and Volume cover everything
	// produced so far, which may reach beyond the second being asked about.
	struct Market::Session
	{
		int64_t Day = 0;
		SessionHours Hours;
		double OpenPrice = 0;
		double ClosePrice = 0;
		double SigmaPerSecond = 0;
		double MeanTradeSize = 0;
		Rng Random{0};
		// Kept unrounded, so tick rounding of the recorded prices doesn't build up along the path.
		double LogPrice = 0; // bridge state: log price at BridgeTime
		double BridgeTime = 0;
		// Drawn ahead and kept between calls, so extending in many small steps gives the same
		// trades as extending in one.
		double NextTime = 0; // time of the next trade not yet produced
		bool Started = false;
		bool Finished = false;
		std::vector<Trade> Trades;
		double High = 0, Low = 0;
		int64_t Volume = 0;
	};

	// Mutex guards all the other fields. Days and Closes run in parallel, in ascending order, and
	// only ever grow at the end.
	struct Market::ValueState
	{
		std::mutex Mutex;
		uint64_t Seed = 0; // the market's seed mixed with the value's identity
		bool Started = false;
		// Drawn from strictly in day order, so a close can't be computed without those before it.
		Rng Walk{0};
		double LogPrice = 0;
		std::vector<int32_t> Days;
		std::vector<double> Closes;
		std::vector<Dividend> Divs;
		std::map<int64_t, std::unique_ptr<Session>> Sessions;
		// The last quote built: every terminal asks for the same second, and building it under
		// the value's lock made their requests queue one behind another.
		LocalSeconds QuotedAt = std::numeric_limits<LocalSeconds>::min();
		Quote LastQuote;
	};

	Market::Market(const Universe& universe, uint64_t seed) : UniverseRef(universe), SeedValue(seed)
	{
		States.reserve(universe.Values().size());
		for (const ValueInfo& v : universe.Values())
		{
			// Held by pointer because a mutex can't be moved.
			States.push_back(std::make_unique<ValueState>());
			// The plaza is part of the seed, so one ISIN listed on two plazas gets two independent
			// price paths.
			States.back()->Seed = MixSeed(seed, v.Isin + "[" + v.Plaza);
		}
	}

	// Defined here because destroying the states needs their complete types, which this file
	// supplies.
	Market::~Market() = default;

	int64_t Market::FirstDay() { return DaysFromCivil(2015, 1, 2); }

	// Relies on ids running from 1 in the order of the universe's values, as the states were
	// created in that order.
	Market::ValueState& Market::State(const ValueInfo& value) { return *States[static_cast<size_t>(value.Id - 1)]; }

	// Appends closes until the last stored day is at or after upToDay. A day without trading
	// therefore carries the list on to the next session, and a day already covered costs nothing.
	void Market::EnsureDaily(ValueState& s, const ValueInfo& v, int64_t upToDay)
	{
		if (!s.Started)
		{
			s.Started = true;
			s.Walk = Rng(SubSeed(s.Seed, 1));
			// The start is scattered around the base price: one standard deviation is a factor of
			// about 1.35.
			s.LogPrice = std::log(v.BasePrice) + 0.3 * s.Walk.Normal();
			int64_t first = FirstDay();
			if (EsFestivo(first, v.Plaza))
				first = NextTradingDay(first, v.Plaza);
			s.Days.push_back(static_cast<int32_t>(first));
			s.Closes.push_back(RoundToTick(std::exp(s.LogPrice), v.Tick));
		}
		const double sigma = DailySigma(v);
		const double base = std::log(v.BasePrice);
		while (s.Days.back() < upToDay)
		{
			const int64_t day = NextTradingDay(s.Days.back(), v.Plaza);
			s.LogPrice += MeanReversion * (base - s.LogPrice) + sigma * s.Walk.Normal();
			double close = std::exp(s.LogPrice);
			if (v.DividendsPerYear > 0)
			{
				// Ex-dates fall on the first session on or after the value's dates of the year.
				const CivilDate date = CivilFromDays(day);
				for (int k = 0; k < v.DividendsPerYear; ++k)
				{
					// Payments lie six months apart: a first month of 1 with two a year gives
					// months 1 and 7.
					const int month = v.DividendMonth + 6 * k;
					int64_t exDay = DaysFromCivil(date.Year, month, v.DividendDay);
					if (EsFestivo(exDay, v.Plaza))
						exDay = NextTradingDay(exDay, v.Plaza);
					if (exDay == day)
					{
						// Based on the previous close, to a thousandth: 20.00 at a yield of 0.04
						// paid twice a year gives 0.400.
						const double amount = std::round(s.Closes.back() * v.DividendYield / v.DividendsPerYear * 1000) / 1000;
						// Amounts that round to zero are dropped, and the upper bound keeps the
						// reduced close positive for the logarithm below.
						if (amount > 0 && amount < close * 0.5)
						{
							s.Divs.push_back({day, amount});
							close -= amount;
							// The walk itself drops too; otherwise the next session would win the
							// dividend back at once.
							s.LogPrice = std::log(close);
						}
					}
				}
			}
			s.Days.push_back(static_cast<int32_t>(day));
			s.Closes.push_back(RoundToTick(close, v.Tick));
		}
	}

	// Gives the position of the first stored day at or after the given one. EnsureDaily runs
	// first, so the search always finds an entry; a day before the first session gives 0.
	size_t Market::DayIndex(ValueState& s, const ValueInfo& v, int64_t day)
	{
		EnsureDaily(s, v, day);
		const auto it = std::lower_bound(s.Days.begin(), s.Days.end(), static_cast<int32_t>(day));
		return static_cast<size_t>(it - s.Days.begin());
	}

	// Builds a past day's bar from its close alone, with a generator seeded by the day, so bars
	// can be made in any order without producing trades.
	DailyBar Market::DerivedBar(ValueState& s, const ValueInfo& v, size_t i) const
	{
		// The offset keeps this stream apart from those for the walk, the session's trades and the
		// book, which use other ranges of sub-seeds.
		Rng r(SubSeed(s.Seed, 0x100000000ULL + static_cast<uint64_t>(s.Days[i])));
		const double sigma = DailySigma(v);
		const double previous = i > 0 ? s.Closes[i - 1] : s.Closes[0];
		DailyBar bar;
		bar.Day = s.Days[i];
		bar.Close = s.Closes[i];
		// Drawn even where the open ignores it, so the draws after it keep their places in the
		// stream.
		const double gap = r.Normal();
		bar.Open = TradesAroundTheClock(v) ? previous : RoundToTick(previous * std::exp(0.25 * sigma * gap), v.Tick);
		// The absolute value makes the factor at least 1 here and at most 1 for the low, so the
		// range always encloses open and close.
		bar.High = RoundToTick(std::max(bar.Open, bar.Close) * std::exp(0.5 * sigma * std::fabs(r.Normal())), v.Tick);
		bar.Low = RoundToTick(std::min(bar.Open, bar.Close) * std::exp(-0.5 * sigma * std::fabs(r.Normal())), v.Tick);
		// The 0.08 is half of 0.4 squared, which keeps the average of the log-normal factor at 1
		// and so the mean volume at DailyVolume.
		bar.Volume = static_cast<int64_t>(std::llround(v.DailyVolume * std::exp(0.4 * r.Normal() - 0.08)));
		return bar;
	}

	// The reference holds until the session is evicted, so use it under the lock and before asking
	// for another day.
	Market::Session& Market::SessionOf(ValueState& s, const ValueInfo& v, int64_t day)
	{
		auto found = s.Sessions.find(day);
		if (found != s.Sessions.end())
			return *found->second;

		const size_t i = DayIndex(s, v, day);
		const DailyBar bar = DerivedBar(s, v, i);
		auto session = std::make_unique<Session>();
		session->Day = day;
		session->Hours = HorarioSesion(v.Plaza);
		session->OpenPrice = bar.Open;
		session->ClosePrice = bar.Close;
		const double length = std::max(60, session->Hours.Close - session->Hours.Open);
		session->SigmaPerSecond = DailySigma(v) / std::sqrt(length);
		// The 35 stands for the opening and closing auctions, sized 15 and 20 ordinary trades. A
		// volume of 1,000,000 at 0.5 trades a second over 30,600 seconds gives 1,000,000 / 15,335,
		// about 65.
		session->MeanTradeSize = v.DailyVolume / (v.TradesPerSecond * length + 35.0);
		session->Random = Rng(SubSeed(s.Seed, 0x200000000ULL + static_cast<uint64_t>(day)));

		// Evicts the earliest day, not the least recently used. Doing so before the insert keeps
		// the new session from being the one removed when it is the earliest.
		if (s.Sessions.size() >= CachedSessions)
			s.Sessions.erase(s.Sessions.begin());
		Session& ref = *session;
		s.Sessions.emplace(day, std::move(session));
		return ref;
	}

	// Produces trades up to and including second upTo, resuming where the last call stopped.
	// Trades are only added, so an earlier upTo changes nothing.
	void Market::Extend(Session& ss, const ValueInfo& v, int upTo)
	{
		if (ss.Finished)
			return;
		const int open = ss.Hours.Open;
		const int close = ss.Hours.Close;
		const bool auctions = !TradesAroundTheClock(v);
		auto tradeSize = [&](double factor) -> int64_t
		{
			if (ss.MeanTradeSize <= 0)
				return 0;
			// Subtracting 0.32, half of 0.8 squared, keeps the mean size at MeanTradeSize times
			// the factor.
			const double size = ss.MeanTradeSize * factor * std::exp(0.8 * ss.Random.Normal() - 0.32);
			return std::max<int64_t>(1, std::llround(size));
		};
		auto record = [&](int second, double price, int64_t volume)
		{
			ss.Trades.push_back({second, price, volume});
			if (ss.Trades.size() == 1)
			{
				ss.High = ss.Low = price;
			}
			else
			{
				ss.High = std::max(ss.High, price);
				ss.Low = std::min(ss.Low, price);
			}
			ss.Volume += volume;
		};

		if (upTo < open)
			return;
		if (!ss.Started)
		{
			ss.Started = true;
			ss.LogPrice = std::log(ss.OpenPrice);
			ss.BridgeTime = open;
			record(open, ss.OpenPrice, tradeSize(auctions ? 15.0 : 1.0));
			ss.NextTime = open + ss.Random.Exponential(v.TradesPerSecond);
		}
		const double target = std::log(ss.ClosePrice);
		// Trade times are fractional but recorded as whole seconds, so a trade at 36000.7 belongs
		// to second 36000 and must be included when upTo is 36000. Staying below close also keeps
		// the divisor inside the loop positive.
		while (ss.NextTime < close && ss.NextTime <= upTo + 0.999999)
		{
			// Brownian bridge towards the session's close.
			const double t = ss.NextTime;
			const double remaining = close - ss.BridgeTime;
			const double step = t - ss.BridgeTime;
			// With 100 seconds left and a step of 25, the mean moves a quarter of the way to the
			// target and the variance is 18.75 times the per-second variance. It shrinks to zero
			// at the close.
			const double mean = ss.LogPrice + (target - ss.LogPrice) * step / remaining;
			const double variance = ss.SigmaPerSecond * ss.SigmaPerSecond * step * (close - t) / remaining;
			ss.LogPrice = mean + std::sqrt(std::max(0.0, variance)) * ss.Random.Normal();
			ss.BridgeTime = t;
			record(static_cast<int>(t), RoundToTick(std::exp(ss.LogPrice), v.Tick), tradeSize(1.0));
			ss.NextTime = t + ss.Random.Exponential(v.TradesPerSecond);
		}
		// The last trade is the stored close itself, so the session agrees with the daily series.
		// Finished stops later calls from adding it again.
		if (upTo >= close)
		{
			record(close, ss.ClosePrice, tradeSize(auctions ? 20.0 : 1.0));
			ss.Finished = true;
		}
	}

	// Before the opening, or on a day without trading, the answer is the previous session at its
	// close. After the close the second is held at the closing one.
	std::pair<int64_t, int> Market::LatestSession(const ValueInfo& v, LocalSeconds now) const
	{
		const int64_t day = DayOf(now);
		const int second = SecondOfDay(now);
		const SessionHours hours = HorarioSesion(v.Plaza);
		if (!EsFestivo(day, v.Plaza) && second >= hours.Open)
			return {day, std::min(second, hours.Close)};
		return {PreviousTradingDay(day, v.Plaza), hours.Close};
	}

	namespace
	{

		// The part of a session's trades up to a second. Sessions are produced ahead of a
		// question now and then (a clock set back, a later question answered first), so every
		// answer looks only at the trades up to its own time.
		struct SessionSoFar
		{
			size_t Count = 0;
			double High = 0, Low = 0;
			int64_t Volume = 0;
		};

		SessionSoFar Summarize(const std::vector<Trade>& trades, double high, double low, int64_t volume, int upTo)
		{
			// If the last trade is within the question, the running totals apply as they are and
			// no scan is needed.
			if (!trades.empty() && trades.back().Second <= upTo)
				return {trades.size(), high, low, volume};
			const auto end =
			    std::upper_bound(trades.begin(), trades.end(), upTo, [](int second, const Trade& t) { return second < t.Second; });
			SessionSoFar out;
			out.Count = static_cast<size_t>(end - trades.begin());
			if (end == trades.end())
			{ // the usual case: nothing produced beyond the question
				out.High = high;
				out.Low = low;
				out.Volume = volume;
				return out;
			}
			for (auto it = trades.begin(); it != end; ++it)
			{
				out.High = it == trades.begin() ? it->Price : std::max(out.High, it->Price);
				out.Low = it == trades.begin() ? it->Price : std::min(out.Low, it->Price);
				out.Volume += it->Volume;
			}
			return out;
		}

	} // namespace

	// Takes no lock itself, so that callers already holding the value's mutex can use it.
	Quote Market::BuildQuote(ValueState& s, const ValueInfo& v, LocalSeconds now)
	{
		const auto [day, upTo] = LatestSession(v, now);
		Session& ss = SessionOf(s, v, day);
		Extend(ss, v, upTo);
		const size_t i = DayIndex(s, v, day);
		const SessionSoFar sofar = Summarize(ss.Trades, ss.High, ss.Low, ss.Volume, upTo);

		Quote q;
		q.Info = &v;
		q.SessionDay = day;
		q.SessionOpen = day == DayOf(now) && SecondOfDay(now) < ss.Hours.Close;
		// There is always at least one trade here: upTo is never before the opening, and Extend
		// records the opening trade at that second.
		const Trade& last = ss.Trades[sofar.Count - 1];
		q.Last = last.Price;
		q.Previous = i > 0 ? s.Closes[i - 1] : ss.OpenPrice;
		q.Open = ss.OpenPrice;
		q.High = sofar.High;
		q.Low = sofar.Low;
		q.Volume = sofar.Volume;
		q.TradeCount = static_cast<int64_t>(sofar.Count);
		q.LastTradeTime = day * SecondsPerDay + last.Second;

		if (v.Kind == ValueKind::Index)
			return q;
		// The book changes every second while the session runs and stays as it closed after.
		const LocalSeconds bookTime = q.SessionOpen ? now : day * SecondsPerDay + upTo;
		// Seeding by the book's second gives the same book however often that second is asked for.
		Rng r(SubSeed(s.Seed, 0x300000000ULL + static_cast<uint64_t>(bookTime)));
		const bool liquid = v.TradesPerSecond >= 0.05;
		const int spread = liquid ? 1 + static_cast<int>(r.Below(2)) : 2 + static_cast<int>(r.Below(5));
		// Places the last price between bid and ask, ends included: last 10.00, tick 0.01, spread
		// 2 and below 1 give 9.99 and 10.01.
		const int below = static_cast<int>(r.Below(static_cast<uint64_t>(spread) + 1));
		double bid = RoundToTick(q.Last - below * v.Tick, v.Tick);
		double ask = RoundToTick(bid + spread * v.Tick, v.Tick);
		// Values without volume have a mean trade size of zero, so their depth is scaled from a
		// fixed amount instead.
		const double lot = v.DailyVolume > 0 ? std::max(1.0, ss.MeanTradeSize) : 1e6;
		for (size_t level = 0; level < 5; ++level)
		{
			if (level > 0)
			{
				bid = RoundToTick(bid - v.Tick * static_cast<double>(1 + r.Below(2)), v.Tick);
				ask = RoundToTick(ask + v.Tick * static_cast<double>(1 + r.Below(2)), v.Tick);
			}
			// Depth grows away from the best price; sizes spread over a factor of ten.
			const double depth = lot * (1.0 + 0.5 * static_cast<double>(level));
			// Braced initializers are evaluated left to right, so size and order count take their
			// draws in a fixed order.
			q.Bids[level] = {bid, std::max<int64_t>(1, std::llround(depth * r.Uniform(0.3, 3.0))), 1 + static_cast<int>(r.Below(8))};
			q.Asks[level] = {ask, std::max<int64_t>(1, std::llround(depth * r.Uniform(0.3, 3.0))), 1 + static_cast<int>(r.Below(8))};
		}
		return q;
	}

	// Keeps one quote per value, for the last second asked; a different second, even an earlier
	// one, replaces it.
	Quote Market::QuoteAt(const ValueInfo& v, LocalSeconds now)
	{
		ValueState& s = State(v);
		std::lock_guard<std::mutex> lock(s.Mutex);
		if (s.QuotedAt != now)
		{
			s.LastQuote = BuildQuote(s, v, now);
			s.QuotedAt = now;
		}
		return s.LastQuote;
	}

	std::vector<Trade> Market::SessionTrades(const ValueInfo& v, LocalSeconds now)
	{
		ValueState& s = State(v);
		std::lock_guard<std::mutex> lock(s.Mutex);
		const auto [day, upTo] = LatestSession(v, now);
		Session& ss = SessionOf(s, v, day);
		Extend(ss, v, upTo);
		const size_t count = Summarize(ss.Trades, ss.High, ss.Low, ss.Volume, upTo).Count;
		// Copied under the lock, since another request may extend or evict the session once it is
		// released.
		return std::vector<Trade>(ss.Trades.begin(), ss.Trades.begin() + static_cast<std::ptrdiff_t>(count));
	}

	// Only the copying of trades happens under the lock; grouping them into bars works on the
	// copy. Intervals without trades get no bar, and minutes below 1 count as 1.
	std::vector<IntradayBar> Market::IntradayBars(const ValueInfo& v, LocalSeconds now, int minutes)
	{
		const int width = std::max(1, minutes) * 60;
		std::vector<IntradayBar> bars;
		int64_t day = 0;
		std::vector<Trade> trades;
		{
			ValueState& s = State(v);
			std::lock_guard<std::mutex> lock(s.Mutex);
			const auto latest = LatestSession(v, now);
			day = latest.first;
			Session& ss = SessionOf(s, v, day);
			Extend(ss, v, latest.second);
			const size_t count = Summarize(ss.Trades, ss.High, ss.Low, ss.Volume, latest.second).Count;
			trades.assign(ss.Trades.begin(), ss.Trades.begin() + static_cast<std::ptrdiff_t>(count));
		}
		const int open = HorarioSesion(v.Plaza).Open;
		for (const Trade& t : trades)
		{
			// Bars are aligned to the opening, not to midnight. With an opening at 32400 and a
			// width of 300, a trade at 32750 falls in the bar starting at 32700.
			const LocalSeconds start = day * SecondsPerDay + open + (t.Second - open) / width * width;
			if (bars.empty() || bars.back().Start != start)
			{
				bars.push_back({start, t.Price, t.Price, t.Price, t.Price, 0});
			}
			IntradayBar& b = bars.back();
			b.High = std::max(b.High, t.Price);
			b.Low = std::min(b.Low, t.Price);
			b.Close = t.Price;
			b.Volume += t.Volume;
		}
		return bars;
	}

	std::vector<DailyBar> Market::DailyHistory(const ValueInfo& v, int64_t fromDay, LocalSeconds now)
	{
		ValueState& s = State(v);
		std::lock_guard<std::mutex> lock(s.Mutex);
		// QuoteAt can't be called here: it would lock the same mutex a second time.
		const Quote q = BuildQuote(s, v, now);
		const size_t last = DayIndex(s, v, q.SessionDay);
		std::vector<DailyBar> bars;
		const auto first = std::lower_bound(s.Days.begin(), s.Days.end(), static_cast<int32_t>(fromDay));
		// The latest session is left out because its stored close is already known while it still
		// trades; the bar added below shows only what has traded up to now.
		for (size_t i = static_cast<size_t>(first - s.Days.begin()); i < last; ++i)
			bars.push_back(DerivedBar(s, v, i));
		if (q.SessionDay >= fromDay)
			bars.push_back({q.SessionDay, q.Open, q.High, q.Low, q.Last, q.Volume});
		return bars;
	}

	std::vector<Dividend> Market::Dividends(const ValueInfo& v, int64_t upToDay)
	{
		ValueState& s = State(v);
		std::lock_guard<std::mutex> lock(s.Mutex);
		EnsureDaily(s, v, upToDay);
		std::vector<Dividend> out;
		for (const Dividend& d : s.Divs)
		{
			// Earlier questions may have carried the series past upToDay, so later dividends are
			// filtered out.
			if (d.Day <= upToDay)
				out.push_back(d);
		}
		return out;
	}

} // namespace DataServer
