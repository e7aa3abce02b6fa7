/*
 * Answers the chart's quote request: the handler checks the parameters and finds the value, and
 * ChartQuote writes everything about it into one string of fields. Every refusal happens in the
 * handler, so ChartQuote starts from a value that exists. Quote, history and dividends hang on a
 * single reading of the clock and on the quote's session day. The fields carry no names, so the
 * order of the writer calls is the layout.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "DataServer/Calendar.h"
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/QuoteRecords.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{
	namespace
	{

		// Dividends of the last years only: the terminal reads at most a hundred.
		constexpr size_t MaxDividends = 100;

		// The parse must use up the whole text: "12" and "-5" pass, while "", "+5", "12a" and
		// numbers beyond 64 bits fail.
		bool IsWholeNumber(const std::string& text)
		{
			int64_t v = 0;
			const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
			return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
		}

		// The chart's quote: the quote fields, the best prices, the previous session's close, high
		// and low (the pivot levels come from them), the five-level book of each side, then the
		// dividends (date, amount, a third value) and the capital adjustments (none are generated),
		// each list closed by "}".
		std::string ChartQuote(Service& service, const ValueInfo& v)
		{
			const LocalSeconds now = service.Time().Now();
			Market& market = service.Prices();
			const Quote q = market.QuoteAt(v, now);
			const int d = v.Decimals;
			ReplyWriter w;
			w.Reserve(1024);
			w.Text(v.Isin)
			    .Text(v.LongName)
			    .Text(v.ShortName)
			    .Int(q.TradeCount)
			    .Text(v.Plaza)
			    .Text(v.TipoValor)
			    .Decimal(q.Last, d)
			    .Decimal(q.Previous, d)
			    .Grouped(q.Volume)
			    .Put(FormatYmdHms(q.LastTradeTime))
			    .Decimal(q.High, d)
			    .Decimal(q.Low, d)
			    .Grouped(static_cast<int64_t>(v.DailyVolume * 400))
			    .Decimal(q.Open, d)
			    .Int(service.Data().ForumMessageCount(v.Isin, v.Plaza))
			    .Text(v.Currency)
			    .Text(v.Sector)
			    .Decimal(q.Asks[0].Price, d)
			    .Grouped(ClampInt32(q.Asks[0].Volume))
			    .Decimal(q.Bids[0].Price, d)
			    .Grouped(ClampInt32(q.Bids[0].Volume));
			// Counted back from the session the quote belongs to, which need not be today's date.
			const int64_t previous = PreviousTradingDay(q.SessionDay, v.Plaza);
			const std::vector<DailyBar> days = market.DailyHistory(v, previous, now);
			// Looks for that exact day instead of trusting the last bar. If it is absent, the
			// quote's previous close fills all three fields, so the later fields keep their
			// places.
			const auto settled = std::find_if(days.begin(), days.end(), [previous](const DailyBar& b) { return b.Day == previous; });
			if (settled != days.end())
				w.Decimal(settled->Close, d).Decimal(settled->High, d).Decimal(settled->Low, d);
			else
				w.Decimal(q.Previous, d).Decimal(q.Previous, d).Decimal(q.Previous, d);
			w.Put("");
			for (const std::array<BookLevel, 5>* side : {&q.Asks, &q.Bids})
			{
				for (const BookLevel& level : *side)
					w.Decimal(level.Price, d).Grouped(level.Volume);
			}
			// Without dividends the reply ends early with a literal "[}", before the separator and
			// the two closing marks of the full form.
			const std::vector<Dividend> dividends = market.Dividends(v, q.SessionDay);
			if (dividends.empty())
			{
				w.Raw("[}");
				return w.Take();
			}
			w.Put("");
			// Keeps the tail of the list: with 130 dividends, entries 30 to 129 are written. The
			// size is compared first because an unsigned subtraction would wrap.
			const size_t first = dividends.size() > MaxDividends ? dividends.size() - MaxDividends : 0;
			for (size_t i = first; i < dividends.size(); ++i)
				w.Put(FormatDmy(dividends[i].Day)).Decimal(dividends[i].Amount, 3).Int(0);
			w.Put("}").Raw("}");
			return w.Take();
		}

	} // namespace

	void RegisterValuePaths(Router& router, Service& service)
	{
		router.AddSelected("/ValoresPidoUnreal", "Tipo", "U",
		    [&service](const Request& r)
		    {
			    const std::string* isin = r.Param("ISIN");
			    const std::string* plaza = r.Param("Plaza");
			    if (!isin || !plaza || isin->empty() || plaza->empty())
				    return Reply::Refused(400, "missing parameter ISIN or Plaza");
			    // Optional and checked for form only; its value does not change the reply.
			    if (const std::string* hif = r.Param("hif"); hif && !IsWholeNumber(*hif))
				    return Reply::Refused(400, "hif is a whole number");
			    const ValueInfo* v = service.Values().Find(*isin, *plaza);
			    if (!v)
				    return Reply::Refused(404, "unknown value");
			    return Reply::Ok(ChartQuote(service, *v));
		    });
	}

} // namespace DataServer
