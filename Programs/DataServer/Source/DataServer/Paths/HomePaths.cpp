#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "DataServer/CivilTime.h"
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Pictures.h"
#include "DataServer/QuoteRecords.h"
#include "DataServer/Random.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		// The home page's news: generated for the day, one picture each but the one without.
		constexpr int NewsCount = 6;
		// A picture's index in the news; the one at this place has none.
		constexpr int NewsWithoutPicture = 2;
		// The asked favourites a home request may carry.
		constexpr int64_t MaxFavourites = 100;
		constexpr size_t MoversCount = 5;

		// Media codes of the news in turn; 5 is a medium the terminal has no logo for.
		constexpr std::array<int, NewsCount> NewsMedia = {0, 1, 6, 9, 21, 5};

		bool WholeNumber(const std::string& text, int64_t& value)
		{
			if (text.empty() || text.size() > 6)
				return false;
			value = 0;
			for (const char c : text)
			{
				if (c < '0' || c > '9')
					return false;
				value = value * 10 + (c - '0');
			}
			return true;
		}

		bool PlainCode(const std::string& text)
		{
			return !text.empty() && text.size() <= 24 &&
			       std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
		}

		// "[ISIN[market[..." with exactly `count` pairs; nothing for anything else.
		std::optional<std::vector<std::pair<std::string, std::string>>> ReadFavourites(const std::string& list, int64_t count)
		{
			if (list.empty() || list[0] != '[')
				return std::nullopt;
			std::vector<std::string> fields;
			size_t start = 1;
			while (start < list.size())
			{
				const size_t end = list.find('[', start);
				if (end == std::string::npos)
					return std::nullopt;
				fields.push_back(list.substr(start, end - start));
				start = end + 1;
				if (static_cast<int64_t>(fields.size()) > count * 2)
					return std::nullopt;
			}
			if (static_cast<int64_t>(fields.size()) != count * 2)
				return std::nullopt;
			std::vector<std::pair<std::string, std::string>> out;
			for (size_t i = 0; i + 1 < fields.size(); i += 2)
			{
				if (!PlainCode(fields[i]) || !PlainCode(fields[i + 1]))
					return std::nullopt;
				out.emplace_back(fields[i], fields[i + 1]);
			}
			return out;
		}

		double Change(const Quote& q) { return q.Previous > 0 ? q.Last / q.Previous - 1.0 : 0.0; }

		// The continuous market's shares that moved, best first (risers) or worst first.
		std::vector<Quote> Movers(Service& service, LocalSeconds now, bool risers)
		{
			std::vector<Quote> quotes;
			for (const ValueInfo* v : service.Values().List("ESI500000000"))
			{
				if (v->Kind != ValueKind::Stock)
					continue;
				Quote q = service.Prices().QuoteAt(*v, now);
				if (q.Last > 0 && q.Previous > 0 && (risers ? Change(q) > 0 : Change(q) < 0))
					quotes.push_back(q);
			}
			std::stable_sort(quotes.begin(), quotes.end(),
			    [risers](const Quote& a, const Quote& b) { return risers ? Change(a) > Change(b) : Change(a) < Change(b); });
			if (quotes.size() > MoversCount)
				quotes.resize(MoversCount);
			return quotes;
		}

		void WriteList(ReplyWriter& w, Service& service, const std::vector<Quote>& quotes)
		{
			w.Int(static_cast<int64_t>(quotes.size()));
			for (const Quote& q : quotes)
				WriteQuoteRecord(w, q, service.Data().ForumMessageCount(q.Info->Isin, q.Info->Plaza));
		}

		std::string Percent(double fraction)
		{
			char buffer[32];
			std::snprintf(buffer, sizeof buffer, "%+.2f%%", fraction * 100.0);
			std::string text(buffer);
			std::replace(text.begin(), text.end(), '.', ',');
			return text;
		}

		// The day's news: one item on each of the day's biggest movers of the continuous market.
		void WriteNews(ReplyWriter& w, Service& service, LocalSeconds now)
		{
			std::vector<Quote> movers = Movers(service, now, true);
			for (Quote& q : Movers(service, now, false))
				movers.push_back(q);
			const int count = std::min<int>(NewsCount, static_cast<int>(movers.size()));
			w.Int(count);
			for (int i = 0; i < count; ++i)
			{
				const Quote& q = movers[static_cast<size_t>(i)];
				const double change = Change(q);
				const std::string name = q.Info->ShortName.empty() ? q.Info->LongName : q.Info->ShortName;
				w.Text(name + (change >= 0 ? " sube un " : " cae un ") + Percent(std::fabs(change)) + " en la sesion");
				w.Text("Las acciones de " + q.Info->LongName + " cotizan a " + FormatDecimal(q.Last, q.Info->Decimals) + " tras " +
				       std::to_string(q.TradeCount) + " operaciones.");
				w.Text(i == NewsWithoutPicture ? std::string("Sin")
				                               : service.OwnAddress() + "/FotosNoticias/noticia" + std::to_string(i) + ".png");
				w.Text(service.OwnAddress() + "/Noticias/noticia" + std::to_string(i) + ".html");
				w.Put(FormatDmyHms(q.LastTradeTime > 0 ? q.LastTradeTime : now));
				w.Text(name);
				w.Text(Percent(change));
				w.Int(i);
				w.Int(NewsMedia[static_cast<size_t>(i)]);
			}
		}

		Reply Home(Service& service, const Request& r)
		{
			const std::string* cuantos = r.Param("Cuantos");
			const std::string* valores = r.Param("Valores");
			int64_t count = 0;
			if (!cuantos || !WholeNumber(*cuantos, count) || count > MaxFavourites)
				return Reply::Refused(400, "Cuantos is no count of favourites");
			if (!valores)
				return Reply::Refused(400, "missing parameter Valores");
			const auto favourites = ReadFavourites(*valores, count);
			if (!favourites)
				return Reply::Refused(400, "Valores does not hold Cuantos pairs of ISIN and market");

			const LocalSeconds now = service.Time().Now();
			ReplyWriter w;
			w.Reserve(12000);
			WriteNews(w, service, now);

			std::vector<Quote> first;
			for (const auto& [isin, plaza] :
			    {std::pair<const char*, const char*>{"ES0SI0000005", "55"}, {"US2605661048", "145"}, {"US6311011026", "67"}})
			{
				if (const ValueInfo* v = service.Values().Find(isin, plaza))
					first.push_back(service.Prices().QuoteAt(*v, now));
			}
			// The important values: the index's heaviest traded shares.
			std::vector<Quote> members;
			for (const ValueInfo* v : service.Values().List("ES0SI0000005"))
			{
				if (v->Kind == ValueKind::Stock)
					members.push_back(service.Prices().QuoteAt(*v, now));
			}
			std::stable_sort(
			    members.begin(), members.end(), [](const Quote& a, const Quote& b) { return a.Info->DailyVolume > b.Info->DailyVolume; });
			for (size_t i = 0; i < members.size() && i < 6; ++i)
				first.push_back(members[i]);
			size_t coins = 0;
			for (const ValueInfo* v : service.Values().List("CRIPTO"))
			{
				if (coins++ < 2)
					first.push_back(service.Prices().QuoteAt(*v, now));
			}
			WriteList(w, service, first);
			WriteList(w, service, Movers(service, now, true));
			WriteList(w, service, Movers(service, now, false));
			std::vector<Quote> asked;
			for (const auto& [isin, plaza] : *favourites)
			{
				// A favourite the market no longer lists is left out.
				if (const ValueInfo* v = service.Values().Find(isin, plaza))
					asked.push_back(service.Prices().QuoteAt(*v, now));
			}
			WriteList(w, service, asked);
			return Reply::Ok(w.Take());
		}

		// "dd/mm/yyyy" exactly, a real date.
		std::optional<int64_t> ReadDay(const std::string& text)
		{
			if (text.size() != 10 || text[2] != '/' || text[5] != '/')
				return std::nullopt;
			for (const size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
			{
				if (text[i] < '0' || text[i] > '9')
					return std::nullopt;
			}
			const int day = std::stoi(text.substr(0, 2));
			const int month = std::stoi(text.substr(3, 2));
			const int year = std::stoi(text.substr(6, 4));
			if (month < 1 || month > 12 || day < 1 || year < 1971)
				return std::nullopt;
			const int64_t number = DaysFromCivil(year, month, day);
			const CivilDate back = CivilFromDays(number);
			if (back.Day != day || back.Month != month || back.Year != year)
				return std::nullopt;
			return number;
		}

		struct CalendarEvent
		{
			const char* Name;
			int Country; // the terminal's flag codes: 0 Spain, 1 euro area, 2 Germany, 3 United States
			int Hour;
			int Minute;
			double Level;
		};

		constexpr std::array<CalendarEvent, 10> Events = {{
		    {"Paro registrado", 0, 9, 0, 2.6},
		    {"IPC interanual", 0, 9, 0, 3.1},
		    {"PMI manufacturero", 1, 10, 0, 47.5},
		    {"Confianza del consumidor", 1, 11, 0, -14.2},
		    {"Indice Ifo de clima empresarial", 2, 10, 0, 86.4},
		    {"Produccion industrial", 2, 8, 0, 0.4},
		    {"Peticiones de subsidio por desempleo", 3, 14, 30, 221.0},
		    {"Ventas minoristas", 3, 14, 30, 0.5},
		    {"Existencias de crudo", 3, 16, 30, -1.8},
		    {"Decision de tipos del BCE", 4, 14, 15, 4.0},
		}};

		constexpr std::array<const char*, 6> Brokers = {
		    "Banco Iberico", "Capital Norte", "Valores del Sur", "Atlas Research", "Meridiano Bolsa", "Puerta Analistas"};

		std::string Level(double value) { return FormatDecimal(value, 1); }

		// A day's economic events, broker recommendations and dividends; a weekend has none.
		Reply Day(Service& service, const Request& r)
		{
			const std::string* fecha = r.Param("Fecha");
			if (!fecha)
				return Reply::Refused(400, "missing parameter Fecha");
			const std::optional<int64_t> day = ReadDay(*fecha);
			if (!day)
				return Reply::Refused(400, "Fecha is no date dd/mm/yyyy");
			const int weekday = WeekdayOfDay(*day);
			const bool weekend = weekday == 0 || weekday == 6;
			Rng rng(MixSeed(service.Prices().Seed(), "agenda", static_cast<uint64_t>(*day)));
			const LocalSeconds now = service.Time().Now();

			ReplyWriter w;
			w.Reserve(4000);
			std::vector<size_t> picked;
			if (!weekend)
			{
				const size_t count = 3 + rng.Below(4);
				while (picked.size() < count)
				{
					const size_t e = rng.Below(Events.size());
					if (std::find(picked.begin(), picked.end(), e) == picked.end())
						picked.push_back(e);
				}
				std::sort(picked.begin(), picked.end(),
				    [](size_t a, size_t b) { return Events[a].Hour * 60 + Events[a].Minute < Events[b].Hour * 60 + Events[b].Minute; });
			}
			w.Int(static_cast<int64_t>(picked.size()));
			for (const size_t e : picked)
			{
				const CalendarEvent& ev = Events[e];
				const LocalSeconds at = *day * SecondsPerDay + ev.Hour * 3600 + ev.Minute * 60;
				const double previous = ev.Level + rng.Uniform(-0.3, 0.3);
				const double forecast = ev.Level + rng.Uniform(-0.3, 0.3);
				const bool known = at <= now;
				const double actual = ev.Level + rng.Uniform(-0.5, 0.5);
				w.Int(static_cast<int64_t>(*day * 100 + static_cast<int64_t>(e)));
				w.Put(FormatDmyHms(at));
				w.Int(ev.Country);
				w.Int(static_cast<int64_t>(rng.Below(3)));
				w.Text(ev.Name);
				// 1 better than forecast, 2 worse, 0 not out yet.
				w.Int(known ? (actual >= forecast ? 1 : 2) : 0);
				w.Text(known ? Level(actual) : std::string());
				w.Text(Level(forecast));
				w.Text(Level(previous));
			}

			std::vector<const ValueInfo*> shares;
			for (const ValueInfo* v : service.Values().List("ESI500000000"))
			{
				if (v->Kind == ValueKind::Stock)
					shares.push_back(v);
			}
			const size_t recommendations = weekend || shares.empty() ? 0 : 1 + rng.Below(4);
			w.Int(static_cast<int64_t>(recommendations));
			for (size_t i = 0; i < recommendations; ++i)
			{
				const ValueInfo& v = *shares[rng.Below(shares.size())];
				const double before = v.BasePrice * rng.Uniform(0.9, 1.3);
				const double after = rng.Below(5) == 0 ? before : before * rng.Uniform(0.85, 1.2);
				w.Int(static_cast<int64_t>(*day * 10 + static_cast<int64_t>(i)));
				w.Put(FormatDmy(*day));
				w.Text(v.ShortName.empty() ? v.LongName : v.ShortName);
				w.Text(v.Isin);
				w.Text(v.Plaza);
				w.Text(Brokers[rng.Below(Brokers.size())]);
				w.Decimal(before, 2);
				w.Decimal(after, 2);
				w.Text(Percent(before > 0 ? after / before - 1.0 : 0.0));
			}

			std::vector<const ValueInfo*> payers;
			for (const ValueInfo* v : shares)
			{
				if (v->DividendYield > 0)
					payers.push_back(v);
			}
			const size_t dividends = weekend || payers.empty() ? 0 : rng.Below(4);
			w.Int(static_cast<int64_t>(dividends));
			for (size_t i = 0; i < dividends; ++i)
			{
				const ValueInfo& v = *payers[rng.Below(payers.size())];
				const double amount = v.BasePrice * v.DividendYield / std::max(1, v.DividendsPerYear);
				w.Int(static_cast<int64_t>(*day * 10 + static_cast<int64_t>(i)));
				w.Put(FormatDmy(*day));
				w.Put(FormatDmy(*day + 2));
				w.Text(v.ShortName.empty() ? v.LongName : v.ShortName);
				w.Text(v.Isin);
				w.Text(v.Plaza);
				w.Decimal(amount, 3);
				w.Text(Percent(v.DividendYield / std::max(1, v.DividendsPerYear)).substr(1));
			}
			return Reply::Ok(w.Take());
		}

		// "noticia<n>.png" or ".html" with n a place in the day's news; -1 for any other name.
		int NewsIndex(const std::string& path, const std::string& folder, const std::string& suffix)
		{
			const size_t at = path.find(folder);
			if (at == std::string::npos)
				return -1;
			const std::string name = path.substr(at + folder.size());
			const std::string stem = "noticia";
			if (name.size() != stem.size() + 1 + suffix.size() || name.compare(0, stem.size(), stem) != 0 ||
			    name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
				return -1;
			const char digit = name[stem.size()];
			const int index = digit >= '0' && digit <= '9' ? digit - '0' : -1;
			if (index < 0 || index >= NewsCount || (suffix == ".png" && index == NewsWithoutPicture))
				return -1;
			return index;
		}

	} // namespace

	void RegisterHomePaths(Router& router, Service& service)
	{
		router.AddSelected("/UsersFavoritosUnreal", "Tipo", "Home3", [&service](const Request& r) { return Home(service, r); });
		router.AddSelected("/UsersFavoritosUnreal", "Tipo", "11", [&service](const Request& r) { return Day(service, r); });
		router.AddPrefix("/FotosNoticias/",
		    [&service](const Request& r)
		    {
			    const int index = NewsIndex(r.Path, "/FotosNoticias/", ".png");
			    if (index < 0)
				    return Reply::Refused(404, "no such news picture");
			    Reply reply =
			        Reply::Ok(Pictures::Photo(MixSeed(service.Prices().Seed(), "noticia", static_cast<uint64_t>(index)), 300, 200));
			    reply.ContentType = "image/png";
			    return reply;
		    });
		router.AddPrefix("/Noticias/",
		    [](const Request& r)
		    {
			    const int index = NewsIndex(r.Path, "/Noticias/", ".html");
			    if (index < 0)
				    return Reply::Refused(404, "no such news page");
			    Reply reply = Reply::Ok("<!DOCTYPE html><html><body><p>Noticia " + std::to_string(index + 1) + "</p></body></html>");
			    reply.ContentType = "text/html; charset=utf-8";
			    return reply;
		    });
	}

} // namespace DataServer
