/*
 * Builds the home page in one reply and serves the pictures and pages its news items link to. Home
 * checks the asked favourites first, then writes the news, the important values, the risers, the
 * fallers and the favourites, in that order, all quoted at one moment. News items and mover lists
 * both come from Movers, so the headlines match the lists below them. The index in a news address
 * is read back by NewsIndex, which ties the two prefix handlers to the items WriteNews wrote.
 */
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
		// Limits risers and fallers separately, so the news has at most ten quotes to choose from.
		constexpr size_t MoversCount = 5;

		// Media codes of the news in turn; 5 is a medium the terminal has no logo for.
		constexpr std::array<int, NewsCount> NewsMedia = {0, 1, 6, 9, 21, 5};

		// Takes digits only, without sign or blanks. On failure value may hold a partial number,
		// so callers must test the result first.
		bool WholeNumber(const std::string& text, int64_t& value)
		{
			// Six digits end at 999999, so the sum below cannot overflow.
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
			// The lambda takes unsigned char because isalnum is undefined for negative char
			// values.
			return !text.empty() && text.size() <= 24 &&
			       std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
		}

		// "[ISIN[market[..." with exactly `count` pairs; nothing for anything else.
		std::optional<std::vector<std::pair<std::string, std::string>>> ReadFavourites(const std::string& list, int64_t count)
		{
			// The leading "[" is required even for no favourites: with count 0 the text "[" gives
			// an empty list, while an empty text is refused.
			if (list.empty() || list[0] != '[')
				return std::nullopt;
			std::vector<std::string> fields;
			size_t start = 1;
			while (start < list.size())
			{
				const size_t end = list.find('[', start);
				// Each field must be closed by its own "[", so "[ES0SI0000005[55[" reads as one
				// pair and the same text without the last "[" is refused.
				if (end == std::string::npos)
					return std::nullopt;
				fields.push_back(list.substr(start, end - start));
				start = end + 1;
				// Stops as soon as there is one field too many, so a long list is not split to its
				// end.
				if (static_cast<int64_t>(fields.size()) > count * 2)
					return std::nullopt;
			}
			if (static_cast<int64_t>(fields.size()) != count * 2)
				return std::nullopt;
			std::vector<std::pair<std::string, std::string>> out;
			for (size_t i = 0; i + 1 < fields.size(); i += 2)
			{
				// Empty fields, as in "[[55[", get through the splitting and are refused here.
				if (!PlainCode(fields[i]) || !PlainCode(fields[i + 1]))
					return std::nullopt;
				out.emplace_back(fields[i], fields[i + 1]);
			}
			return out;
		}

		// A fraction, not a percentage: 10.50 after 10.00 gives 0.05. Without a previous price it
		// gives 0, which avoids a division by zero.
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
				// An unchanged share is in neither list, and one without a last or previous price
				// is left out because its change would mean nothing.
				if (q.Last > 0 && q.Previous > 0 && (risers ? Change(q) > 0 : Change(q) < 0))
					quotes.push_back(q);
			}
			// The stable sort keeps shares with equal changes in list order, so repeated calls on
			// the same quotes agree.
			std::stable_sort(quotes.begin(), quotes.end(),
			    [risers](const Quote& a, const Quote& b) { return risers ? Change(a) > Change(b) : Change(a) < Change(b); });
			if (quotes.size() > MoversCount)
				quotes.resize(MoversCount);
			return quotes;
		}

		// The count goes first because the lists vary in length and follow each other in the
		// reply.
		void WriteList(ReplyWriter& w, Service& service, const std::vector<Quote>& quotes)
		{
			w.Int(static_cast<int64_t>(quotes.size()));
			for (const Quote& q : quotes)
				WriteQuoteRecord(w, q, service.Data().ForumMessageCount(q.Info->Isin, q.Info->Plaza));
		}

		std::string Percent(double fraction)
		{
			char buffer[32];
			// The sign is always written, and the point becomes a comma: 0.0125 gives "+1,25%".
			std::snprintf(buffer, sizeof buffer, "%+.2f%%", fraction * 100.0);
			std::string text(buffer);
			std::replace(text.begin(), text.end(), '.', ',');
			return text;
		}

		// The day's news: one item on each of the day's biggest movers of the continuous market.
		void WriteNews(ReplyWriter& w, Service& service, LocalSeconds now)
		{
			std::vector<Quote> movers = Movers(service, now, true);
			// Fallers follow the risers, so with five risers only the worst faller still fits into
			// the six items.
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
				// Item 2 sends "Sin" in place of an address, in step with NewsIndex, which refuses
				// a picture for that place.
				w.Text(i == NewsWithoutPicture ? std::string("Sin")
				                               : service.OwnAddress() + "/FotosNoticias/noticia" + std::to_string(i) + ".png");
				w.Text(service.OwnAddress() + "/Noticias/noticia" + std::to_string(i) + ".html");
				w.Put(FormatDmyHms(q.LastTradeTime > 0 ? q.LastTradeTime : now));
				w.Text(name);
				w.Text(Percent(change));
				w.Int(i);
				// count is capped at NewsCount, the size of this table, so i stays inside it.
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
			// The pair count must match Cuantos exactly; a longer or shorter list is refused, not
			// cut or filled up.
			const auto favourites = ReadFavourites(*valores, count);
			if (!favourites)
				return Reply::Refused(400, "Valores does not hold Cuantos pairs of ISIN and market");

			// One time is read here and used for every quote, so a value that appears in several
			// lists shows the same state in each.
			const LocalSeconds now = service.Time().Now();
			ReplyWriter w;
			w.Reserve(12000);
			WriteNews(w, service, now);

			std::vector<Quote> first;
			for (const auto& [isin, plaza] :
			    {std::pair<const char*, const char*>{"ES0SI0000005", "55"}, {"US2605661048", "145"}, {"US6311011026", "67"}})
			{
				// A value missing from the universe is skipped, so the first list holds up to
				// eleven records: three here, six shares and two coins.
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
			// Sorts by the value's DailyVolume, not by the trades of the current session.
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

		// "noticia<n>.png" or ".html" with n a place in the day's news; -1 for any other name.
		int NewsIndex(const std::string& path, const std::string& folder, const std::string& suffix)
		{
			const size_t at = path.find(folder);
			if (at == std::string::npos)
				return -1;
			const std::string name = path.substr(at + folder.size());
			const std::string stem = "noticia";
			// The length is tested first: it allows exactly one digit and keeps the offsets of
			// both comparisons inside the name. "noticia3.png" passes, "noticia12.png" does not.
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
		router.AddPrefix("/FotosNoticias/",
		    [&service](const Request& r)
		    {
			    const int index = NewsIndex(r.Path, "/FotosNoticias/", ".png");
			    if (index < 0)
				    return Reply::Refused(404, "no such news picture");
			    // The seed mixes the price seed with the news index and does not read the clock,
			    // so each index asks for its own picture.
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
			    // The page counts from one, so "noticia0.html" shows "Noticia 1".
			    Reply reply = Reply::Ok("<!DOCTYPE html><html><body><p>Noticia " + std::to_string(index + 1) + "</p></body></html>");
			    reply.ContentType = "text/html; charset=utf-8";
			    return reply;
		    });
	}

} // namespace DataServer
