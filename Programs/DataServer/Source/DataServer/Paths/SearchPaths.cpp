#include <algorithm>
#include <string>
#include <vector>

#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{
	namespace
	{

		// The terminal asks once a keystroke: a name is never longer, and a longer text is no search.
		constexpr size_t MaxSearchBytes = 64;
		constexpr size_t MaxValueResults = 40;
		constexpr int64_t MaxUserResults = 40;
		// A user with a session used this recently counts as on line.
		constexpr LocalSeconds OnLineSeconds = 5 * 60;

		// Why the search text is refused; empty when it may be searched for.
		std::string SearchTextProblem(const std::string* text)
		{
			if (!text || text->empty())
				return "missing parameter Buscar";
			if (text->size() > MaxSearchBytes)
				return "Buscar is longer than 64 bytes";
			if (std::any_of(text->begin(), text->end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
				return "Buscar holds a control character";
			if (!IsUtf8(*text))
				return "Buscar is not UTF-8";
			return {};
		}

		bool Contains(const std::string& lowerText, const std::string& lowerPart) { return lowerText.find(lowerPart) != std::string::npos; }

	} // namespace

	void RegisterSearchPaths(Router& router, Service& service)
	{
		// Values whose name, ticker or ISIN hold the text: a count, then name, short name, change of
		// the day in per cent, ISIN and market of each; a ticker or name that starts with the text first.
		router.AddSelected("/ValoresPidoUnreal", "Tipo", "BuVa",
		    [&service](const Request& r)
		    {
			    const std::string* text = r.Param("Buscar");
			    if (const std::string problem = SearchTextProblem(text); !problem.empty())
				    return Reply::Refused(400, problem);
			    const std::string part = ToLower(*text);
			    std::vector<std::pair<int, const ValueInfo*>> found;
			    for (const ValueInfo& v : service.Values().Values())
			    {
				    const std::string name = ToLower(v.LongName);
				    const std::string shortName = ToLower(v.ShortName);
				    const std::string ticker = ToLower(v.Ticker);
				    if (!Contains(name, part) && !Contains(shortName, part) && !Contains(ticker, part) && !Contains(ToLower(v.Isin), part))
					    continue;
				    const int rank = ticker == part || shortName == part ? 0
				                     : StartsWithNoCase(ticker, part) || StartsWithNoCase(shortName, part) || StartsWithNoCase(name, part)
				                         ? 1
				                         : 2;
				    found.emplace_back(rank, &v);
			    }
			    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
			    if (found.size() > MaxValueResults)
				    found.resize(MaxValueResults);
			    const LocalSeconds now = service.Time().Now();
			    ReplyWriter w;
			    w.Reserve(64 + found.size() * 64);
			    w.Int(static_cast<int64_t>(found.size()));
			    for (const auto& [rank, v] : found)
			    {
				    const Quote q = service.Prices().QuoteAt(*v, now);
				    const double change = q.Previous > 0 ? (q.Last - q.Previous) / q.Previous * 100.0 : 0.0;
				    w.Text(v->LongName).Text(v->ShortName).Decimal(change, 2).Put(v->Isin).Put(v->Plaza);
			    }
			    return Reply::Ok(w.Take());
		    });

		// Users whose name holds the text: a count, then name, id, avatar path, on-line state ("1", or
		// since when the user is away) and where the user is.
		router.AddSelected("/ValoresPidoUnreal", "Tipo", "BuUs",
		    [&service](const Request& r)
		    {
			    const std::string* text = r.Param("Buscar");
			    if (const std::string problem = SearchTextProblem(text); !problem.empty())
				    return Reply::Refused(400, problem);
			    const std::vector<UserSearchRecord> users = service.Data().SearchUsers(*text, MaxUserResults);
			    const LocalSeconds now = service.Time().Now();
			    ReplyWriter w;
			    w.Reserve(64 + users.size() * 96);
			    w.Int(static_cast<int64_t>(users.size()));
			    for (const UserSearchRecord& u : users)
			    {
				    const bool onLine = u.LastSeen > 0 && now - u.LastSeen <= OnLineSeconds;
				    const LocalSeconds last = std::max(u.LastSeen, u.LastLogin);
				    w.Text(u.Name).Int(u.Id).Text(u.Icon.empty() ? "//images//user_comment.png" : u.Icon);
				    if (onLine)
					    w.Put("1").Put("Zendavo");
				    else
					    w.Put(last > 0 ? "Desde " + FormatDmy(DayOf(last)) : "Sin conexion").Put("");
			    }
			    return Reply::Ok(w.Take());
		    });
	}

} // namespace DataServer
