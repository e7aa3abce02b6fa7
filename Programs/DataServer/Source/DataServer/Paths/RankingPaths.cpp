/*
 * Ranks the shares of one market by the day's rise, fall or volume, for the terminal's requests
 * and for other callers through RankedShares. Both routes pick the shares by list and market, take
 * their quotes at a single time, drop those that do not qualify, sort the rest and cut to the best
 * thirty. The handlers write quote records; RankedShares returns the values alone.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/QuoteRecords.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		constexpr size_t RankingLength = 30;

		enum class Ranking
		{
			Risers,
			Fallers,
			MostTraded
		};

		// Rounds to the decimals given: 10.126 with two becomes 1012.6, then 1013, then 10.13.
		double Shown(double price, int decimals)
		{
			const double scale = std::pow(10.0, decimals);
			return std::round(price * scale) / scale;
		}

		// On the prices as the record writes them, so a riser never shows an unchanged price.
		double Change(const Quote& q)
		{
			// With two decimals, a move from 10.001 to 10.004 compares 10.00 with 10.00 and counts
			// as no change. A previous price such as 0.004 rounds to zero; the test below then
			// yields 0 instead of dividing by it.
			const double previous = Shown(q.Previous, q.Info->Decimals);
			return previous > 0 ? Shown(q.Last, q.Info->Decimals) / previous - 1.0 : 0.0;
		}

		// Whether the quote belongs in the ranking at all, and whether a ranks before b.
		bool Qualifies(Ranking kind, const Quote& q)
		{
			// Applies to the most traded too: volume without both prices does not rank.
			if (q.Last <= 0 || q.Previous <= 0)
				return false;
			switch (kind)
			{
			case Ranking::Risers: return Change(q) > 0;
			case Ranking::Fallers: return Change(q) < 0;
			case Ranking::MostTraded: return q.Volume > 0;
			}
			return false;
		}

		// The comparisons are strict, so equal quotes rank before each other in neither direction,
		// as the sort requires. Fallers run from the lowest change up: -5% comes before -2%.
		bool Before(Ranking kind, const Quote& a, const Quote& b)
		{
			switch (kind)
			{
			case Ranking::Risers: return Change(a) > Change(b);
			case Ranking::Fallers: return Change(a) < Change(b);
			case Ranking::MostTraded: return a.Volume > b.Volume;
			}
			return false;
		}

		// The shares of a list key on one market, e.g. the continuous market "ESI500000000" on "55".
		std::vector<const ValueInfo*> SharesOf(const Universe& values, const std::string& list, const std::string& plaza)
		{
			std::vector<const ValueInfo*> out;
			for (const ValueInfo* v : values.List(list))
			{
				if (v->Kind == ValueKind::Stock && EqualsNoCase(v->Plaza, plaza))
					out.push_back(v);
			}
			return out;
		}

		// A count, then that many quote records, best first; ties keep the universe's order.
		Handler RankingHandler(Service& service, Ranking kind)
		{
			// The handler keeps a reference to the service, which must outlive the router's use of
			// it.
			return [&service, kind](const Request& r)
			{
				const std::string* merca = r.Param("Merca");
				const std::string* plaza = r.Param("Plaza");
				if (!merca || !plaza || merca->empty() || plaza->empty())
					return Reply::Refused(400, "missing parameter Merca or Plaza");
				const std::vector<const ValueInfo*> shares = SharesOf(service.Values(), *merca, *plaza);
				// Only a list and market without shares is refused; if shares exist but none
				// qualifies, the answer is a count of 0.
				if (shares.empty())
					return Reply::Refused(404, "unknown market");

				const LocalSeconds now = service.Time().Now();
				std::vector<Quote> quotes;
				quotes.reserve(shares.size());
				for (const ValueInfo* v : shares)
				{
					Quote q = service.Prices().QuoteAt(*v, now);
					if (Qualifies(kind, q))
						quotes.push_back(q);
				}
				std::stable_sort(quotes.begin(), quotes.end(), [kind](const Quote& a, const Quote& b) { return Before(kind, a, b); });
				// Cut only after sorting, or the first thirty in universe order would stay instead
				// of the best.
				if (quotes.size() > RankingLength)
					quotes.resize(RankingLength);

				ReplyWriter w;
				w.Reserve(quotes.size() * 200 + 8);
				w.Int(static_cast<int64_t>(quotes.size()));
				for (const Quote& q : quotes)
				{
					// Message counts are looked up here, after the cut, so a request makes at most
					// thirty lookups.
					WriteQuoteRecord(w, q, service.Data().ForumMessageCount(q.Info->Isin, q.Info->Plaza));
				}
				return Reply::Ok(w.Take());
			};
		}

	} // namespace

	std::vector<const ValueInfo*> RankedShares(Service& service, int kind, const std::string& list, const std::string& plaza)
	{
		// Any kind other than 0 or 1 means most traded. An unknown list or market is not an error
		// here: it gives an empty result.
		const Ranking ranking = kind == 0 ? Ranking::Risers : (kind == 1 ? Ranking::Fallers : Ranking::MostTraded);
		const LocalSeconds now = service.Time().Now();
		std::vector<Quote> quotes;
		for (const ValueInfo* v : SharesOf(service.Values(), list, plaza))
		{
			Quote q = service.Prices().QuoteAt(*v, now);
			if (Qualifies(ranking, q))
				quotes.push_back(q);
		}
		std::stable_sort(quotes.begin(), quotes.end(), [ranking](const Quote& a, const Quote& b) { return Before(ranking, a, b); });
		if (quotes.size() > RankingLength)
			quotes.resize(RankingLength);
		std::vector<const ValueInfo*> out;
		out.reserve(quotes.size());
		for (const Quote& q : quotes)
			out.push_back(q.Info);
		return out;
	}

	void RegisterRankingPaths(Router& router, Service& service)
	{
		router.AddSelected("/UsersFavoritosUnreal", "Tipo", "1", RankingHandler(service, Ranking::Risers));
		router.AddSelected("/UsersFavoritosUnreal", "Tipo", "2", RankingHandler(service, Ranking::Fallers));
		router.AddSelected("/UsersFavoritosUnreal", "Tipo", "3", RankingHandler(service, Ranking::MostTraded));
		// The terminal's keep-alive: it reads nothing from the answer.
		router.AddSelected("/UsersFavoritosUnreal", "Tipo", "Ping", [](const Request&) { return Reply::Ok("0"); });
	}

} // namespace DataServer
