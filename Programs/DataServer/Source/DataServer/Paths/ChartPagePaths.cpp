#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DataServer/Calendar.h"
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"
#include "MarketCalendar/MarketCalendar.h"

namespace DataServer
{
	namespace
	{

		// A page holds at most this many records: the terminal reads no more.
		constexpr size_t MaxRecords = 55000;
		// The several-day page reaches this many calendar days before today's session.
		constexpr int64_t SeveralDaysBack = 62;

		// The terminal moves the records of the crypto market an hour on when it reads them.
		LocalSeconds PageTime(const ValueInfo& v, LocalSeconds t)
		{
			return t - MarketCalendar::PageClockLagSeconds(MarketCalendar::Classify(v.Plaza));
		}

		void WriteIntradayRecord(ReplyWriter& w, const ValueInfo& v, const IntradayBar& bar)
		{
			w.Decimal(bar.Close, v.Decimals)
			    .Decimal(bar.Open, v.Decimals)
			    .Decimal(bar.High, v.Decimals)
			    .Decimal(bar.Low, v.Decimals)
			    .Grouped(bar.Volume)
			    .Put(FormatDmyHms(PageTime(v, bar.Start)));
		}

		// Daily history: a header, then close, high, low, volume, open and date of every settled
		// session, oldest first. Today's bar is not on it: the terminal builds that one from the
		// quote. The US markets' volumes are written in tens on the days the terminal multiplies them.
		std::string DailyPage(Market& market, const ValueInfo& v, LocalSeconds now)
		{
			const Quote q = market.QuoteAt(v, now);
			const std::vector<DailyBar> bars = market.DailyHistory(v, Market::FirstDay(), now);
			ReplyWriter w;
			w.Reserve(bars.size() * 48 + 64);
			w.Raw("{").Put(v.Isin + v.Plaza);
			const MarketCalendar::Market rules = MarketCalendar::Classify(v.Plaza);
			size_t first = 0;
			size_t end = bars.size();
			while (end > 0 && bars[end - 1].Day >= q.SessionDay)
				--end;
			if (end - first > MaxRecords)
				first = end - MaxRecords;
			for (size_t i = first; i < end; ++i)
			{
				const DailyBar& b = bars[i];
				const int64_t volume = MarketCalendar::VolumeInTens(rules, b.Day) ? (b.Volume + 5) / 10 : b.Volume;
				w.Decimal(b.Close, v.Decimals)
				    .Decimal(b.High, v.Decimals)
				    .Decimal(b.Low, v.Decimals)
				    .Grouped(volume)
				    .Decimal(b.Open, v.Decimals)
				    .Put(FormatDmy(b.Day));
			}
			w.Raw("}");
			return w.Take();
		}

		// Today's page: the session's date as header, then one-minute bars of the session so far.
		std::string TodayPage(Market& market, const ValueInfo& v, LocalSeconds now)
		{
			const Quote q = market.QuoteAt(v, now);
			const std::vector<IntradayBar> bars = market.IntradayBars(v, now, 1);
			ReplyWriter w;
			w.Reserve(bars.size() * 56 + 32);
			w.Raw("{").Put(FormatDmy(q.SessionDay));
			const size_t first = bars.size() > MaxRecords ? bars.size() - MaxRecords : 0;
			for (size_t i = first; i < bars.size(); ++i)
				WriteIntradayRecord(w, v, bars[i]);
			w.Raw("}");
			return w.Take();
		}

		// The sessions of the last two months before today's, one-minute bars, oldest first and
		// without a header; when they are more than a page holds, the newest are kept.
		std::string SeveralDaysPage(Market& market, const ValueInfo& v, LocalSeconds now)
		{
			const Quote q = market.QuoteAt(v, now);
			std::vector<std::vector<IntradayBar>> sessions;
			size_t count = 0;
			for (int64_t day = PreviousTradingDay(q.SessionDay, v.Plaza); day >= q.SessionDay - SeveralDaysBack && count < MaxRecords;
			     day = PreviousTradingDay(day, v.Plaza))
			{
				// The end of that day asks for the whole of its session.
				sessions.push_back(market.IntradayBars(v, day * SecondsPerDay + SecondsPerDay - 1, 1));
				count += sessions.back().size();
			}
			ReplyWriter w;
			w.Reserve(std::min(count, MaxRecords) * 56 + 8);
			w.Raw("{");
			size_t skip = count > MaxRecords ? count - MaxRecords : 0;
			for (auto s = sessions.rbegin(); s != sessions.rend(); ++s)
			{
				for (const IntradayBar& bar : *s)
				{
					if (skip > 0)
					{
						--skip;
						continue;
					}
					WriteIntradayRecord(w, v, bar);
				}
			}
			w.Raw("}");
			return w.Take();
		}

		using PageBuilder = std::string (*)(Market&, const ValueInfo&, LocalSeconds);

		Handler PageHandler(Service& service, std::string prefix, PageBuilder build)
		{
			return [&service, prefix = std::move(prefix), build](const Request& r)
			{
				const std::optional<std::string_view> name = PageName(r.Path, prefix);
				if (!name)
					return Reply::Refused(404, "no such page");
				const ValueInfo* v = ValueOfPageName(service.Values(), *name);
				if (!v)
					return Reply::Refused(404, "unknown value");
				Reply reply = Reply::Ok(build(service.Prices(), *v, service.Time().Now()));
				reply.ContentType = "text/html; charset=utf-8";
				return reply;
			};
		}

	} // namespace

	const ValueInfo* ValueOfPageName(const Universe& values, std::string_view name)
	{
		for (const ValueInfo& v : values.Values())
		{
			if (name.size() == v.Isin.size() + v.Plaza.size() && EqualsNoCase(name.substr(0, v.Isin.size()), v.Isin) &&
			    EqualsNoCase(name.substr(v.Isin.size()), v.Plaza))
				return &v;
		}
		return nullptr;
	}

	std::optional<std::string_view> PageName(std::string_view path, std::string_view prefix)
	{
		constexpr std::string_view suffix = ".html";
		if (path.size() <= prefix.size() + suffix.size() || !StartsWithNoCase(path, prefix) ||
		    !EqualsNoCase(path.substr(path.size() - suffix.size()), suffix))
			return std::nullopt;
		return path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
	}

	void RegisterChartPagePaths(Router& router, Service& service)
	{
		router.AddPrefix("/GrafHisto/", PageHandler(service, "/GrafHisto/GrH", DailyPage));
		router.AddPrefix("/GrafIntraPruNu/", PageHandler(service, "/GrafIntraPruNu/GrINu", TodayPage));
		router.AddPrefix("/GrafIntraHis/", PageHandler(service, "/GrafIntraHis/InTodNew", SeveralDaysPage));
		// The second data server's form of today's page.
		router.Add("/DatosIntradia.aspx",
		    [&service](const Request& r)
		    {
			    const std::string* isin = r.Param("ISIN");
			    const std::string* plaza = r.Param("Plaza");
			    if (!isin || !plaza)
				    return Reply::Refused(400, "missing parameter ISIN or Plaza");
			    const ValueInfo* v = service.Values().Find(*isin, *plaza);
			    if (!v)
				    return Reply::Refused(404, "unknown value");
			    return Reply::Ok(TodayPage(service.Prices(), *v, service.Time().Now()));
		    });
	}

} // namespace DataServer
