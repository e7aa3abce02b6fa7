#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DataServer/Calendar.h"
#include "DataServer/MarketData.h"
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/QuoteRecords.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{
	namespace
	{

		// The terminal reads at most this many trades of a reply.
		constexpr size_t MaxTrades = 20000;

		// "h:mm:ss" of a second of the day.
		std::string TimeOfDay(int second)
		{
			const int h = second / 3600;
			const int m = second / 60 % 60;
			const int s = second % 60;
			std::string out = std::to_string(h) + ":";
			out += static_cast<char>('0' + m / 10);
			out += static_cast<char>('0' + m % 10);
			out += ':';
			out += static_cast<char>('0' + s / 10);
			out += static_cast<char>('0' + s % 10);
			return out;
		}

		// Price, trade number (its place in the session, from 1), an unread field, shares, time of day.
		void WriteTrades(ReplyWriter& w, const ValueInfo& v, const std::vector<Trade>& trades, size_t first, size_t end)
		{
			w.Reserve((end - first) * 40 + 16);
			for (size_t i = first; i < end; ++i)
			{
				const Trade& t = trades[i];
				w.Decimal(t.Price, v.Decimals).Int(static_cast<int64_t>(i + 1)).Int(0).Int(t.Volume).Put(TimeOfDay(t.Second));
			}
		}

		// "yyyymmdd" as a day number; nothing for anything else or an impossible date.
		std::optional<int64_t> DayOfName(std::string_view text)
		{
			if (text.size() != 8)
				return std::nullopt;
			for (const char c : text)
			{
				if (c < '0' || c > '9')
					return std::nullopt;
			}
			const int year = std::stoi(std::string(text.substr(0, 4)));
			const int month = std::stoi(std::string(text.substr(4, 2)));
			const int day = std::stoi(std::string(text.substr(6, 2)));
			if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31)
				return std::nullopt;
			const int64_t n = DaysFromCivil(year, month, day);
			const CivilDate back = CivilFromDays(n);
			if (back.Day != day || back.Month != month)
				return std::nullopt;
			return n;
		}

		Reply Page(std::string body)
		{
			Reply reply = Reply::Ok(std::move(body));
			reply.ContentType = "text/html; charset=utf-8";
			return reply;
		}

		// "/DatHoy/TR" + ISIN + market + ".html": the value's quote record of the day.
		Reply QuotePage(Service& service, const Request& r)
		{
			const std::optional<std::string_view> name = PageName(r.Path, "/DatHoy/TR");
			if (!name)
				return Reply::Refused(404, "no such page");
			const ValueInfo* v = ValueOfPageName(service.Values(), *name);
			if (!v)
				return Reply::Refused(404, "unknown value");
			ReplyWriter w;
			WriteQuoteRecord(w, service.Prices().QuoteAt(*v, service.Time().Now()), service.Data().ForumMessageCount(v->Isin, v->Plaza));
			return Page(w.Take());
		}

		// "/Tick" + yyyymmdd + ISIN + market + ".html": the whole day's trades, oldest first.
		Reply TickFile(Service& service, const Request& r)
		{
			const std::optional<std::string_view> name = PageName(r.Path, "/Tick");
			if (!name || name->size() <= 8)
				return Reply::Refused(404, "no such file");
			const std::optional<int64_t> day = DayOfName(name->substr(0, 8));
			if (!day)
				return Reply::Refused(400, "malformed date");
			const ValueInfo* v = ValueOfPageName(service.Values(), name->substr(8));
			if (!v)
				return Reply::Refused(404, "unknown value");
			const LocalSeconds now = service.Time().Now();
			if (*day > DayOf(now) || *day < Market::FirstDay() || EsFestivo(*day, v->Plaza))
				return Reply::Refused(404, "no trades that day");
			// The end of a past day asks for the whole of its session; today's runs up to now.
			const LocalSeconds upTo = *day == DayOf(now) ? now : *day * SecondsPerDay + SecondsPerDay - 1;
			if (service.Prices().QuoteAt(*v, upTo).SessionDay != *day)
				return Reply::Refused(404, "no trades that day");
			const std::vector<Trade> trades = service.Prices().SessionTrades(*v, upTo);
			if (trades.empty())
				return Reply::Refused(404, "no trades that day");
			ReplyWriter w;
			WriteTrades(w, *v, trades, 0, std::min(trades.size(), MaxTrades));
			return Page(w.Take());
		}

		// "/PidoTicks.aspx?ISIN=&Plaza=&Id=": the count and the trades of the session after trade Id.
		Reply NewTrades(Service& service, const Request& r)
		{
			Reply refusal;
			const ValueInfo* v = NamedValue(service, r, refusal);
			if (!v)
				return refusal;
			const std::string* id = r.Param("Id");
			int64_t after = 0;
			const auto read = id ? std::from_chars(id->data(), id->data() + id->size(), after) : std::from_chars_result{};
			if (!id || id->empty() || read.ec != std::errc() || read.ptr != id->data() + id->size() || after < 0)
				return Reply::Refused(400, "Id is no trade number");
			const std::vector<Trade> trades = service.Prices().SessionTrades(*v, service.Time().Now());
			const size_t first = static_cast<size_t>(std::min<int64_t>(after, static_cast<int64_t>(trades.size())));
			const size_t end = std::min(trades.size(), first + MaxTrades);
			ReplyWriter w;
			w.Int(static_cast<int64_t>(end - first));
			WriteTrades(w, *v, trades, first, end);
			return Reply::Ok(w.Take());
		}

	} // namespace

	void RegisterTickPaths(Router& router, Service& service)
	{
		router.AddPrefix("/DatHoy/", [&service](const Request& r) { return QuotePage(service, r); });
		router.AddPrefix("/Tick", [&service](const Request& r) { return TickFile(service, r); });
		router.Add("/PidoTicks.aspx", [&service](const Request& r) { return NewTrades(service, r); });
	}

} // namespace DataServer
