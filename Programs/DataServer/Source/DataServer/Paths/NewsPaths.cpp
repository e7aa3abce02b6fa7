#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DataServer/CivilTime.h"
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{
	namespace
	{

		// A value's news, newest first; "Todas" holds the news of every share of the index.
		constexpr int ValueNewsCount = 25;
		constexpr int AllNewsCount = 35;
		constexpr int PageSize = 10;
		// The news board shows one page of the index's news.
		constexpr int BoardCount = 10;
		// The day's news pictures of the home page, by place; the third has none.
		constexpr std::array<int, 5> Pictures = {0, 1, 3, 4, 5};
		// Media codes in turn; 5 is a medium the terminal has no logo for.
		constexpr std::array<int, 12> Media = {0, 1, 6, 9, 13, 21, 22, 23, 29, 35, 36, 5};
		const char* const Topics[] = {"presenta resultados trimestrales", "anuncia un nuevo plan estrategico",
		    "recibe una mejora de recomendacion", "cierra una emision de bonos", "amplia su programa de recompra",
		    "nombra un nuevo consejero", "firma un acuerdo de colaboracion"};
		const char* const Writers[] = {"Redaccion", "Mesa de mercados", "Analisis", "Agencias"};

		bool Key(const std::string& text, int64_t& value)
		{
			const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
			return !text.empty() && text.size() <= 9 && ec == std::errc() && ptr == text.data() + text.size() && value >= 0;
		}

		struct NewsItem
		{
			int Key = 0;
			const ValueInfo* Value = nullptr;
			std::string Headline, Summary, Picture, Link, Date;
			int Medium = 0;
		};

		// The news of a value, or of every share of the index for "Todas": keys count down to 1.
		std::vector<NewsItem> NewsOf(Service& service, const ValueInfo* value)
		{
			std::vector<const ValueInfo*> subjects;
			if (value)
				subjects.push_back(value);
			else
			{
				for (const ValueInfo* v : service.Values().List("ES0SI0000005"))
				{
					if (v->Kind == ValueKind::Stock)
						subjects.push_back(v);
				}
			}
			std::vector<NewsItem> items;
			if (subjects.empty())
				return items;
			const int count = value ? ValueNewsCount : AllNewsCount;
			const LocalSeconds now = service.Time().Now();
			const std::string& site = service.OwnAddress();
			for (int i = 0; i < count; ++i)
			{
				NewsItem n;
				n.Key = count - i;
				n.Value = subjects[static_cast<size_t>(i) % subjects.size()];
				const int seed = n.Value->Id + i;
				const std::string name = n.Value->ShortName.empty() ? n.Value->LongName : n.Value->ShortName;
				n.Headline = name + " " + Topics[static_cast<size_t>(seed) % std::size(Topics)];
				n.Summary = "La compania " + n.Value->LongName + " informo al mercado. Noticia " + std::to_string(n.Key) + ".";
				const int place = Pictures[static_cast<size_t>(i) % Pictures.size()];
				// Now and then an item without a picture, and one whose picture field is empty.
				n.Picture = i % 7 == 3    ? std::string("Sin")
				            : i % 11 == 5 ? std::string()
				                          : site + "/FotosNoticias/noticia" + std::to_string(place) + ".png";
				n.Link = site + "/Noticias/noticia" + std::to_string(place) + ".html";
				n.Date = FormatDmyHms(now - static_cast<LocalSeconds>(i) * 3700);
				n.Medium = Media[static_cast<size_t>(i) % Media.size()];
				items.push_back(std::move(n));
			}
			return items;
		}

		// "Tipo=3Pc" and "Tipo=3" with "Buscar": the page after the paging key (0: the newest),
		// nine fields an item: headline, summary, picture, link, date, value name, change, key, medium.
		Reply NewsPage(Service& service, const Request& r)
		{
			const std::string* isin = r.Param("ISIN");
			const std::string* plaza = r.Param("Plaza");
			const std::string* buscar = r.Param("Buscar");
			if (!isin || !plaza || isin->empty() || plaza->empty())
				return Reply::Refused(400, "missing parameter ISIN or Plaza");
			int64_t key = 0;
			if (!buscar || !Key(*buscar, key))
				return Reply::Refused(400, "Buscar is no paging key");
			// The news window asks under "55", the home panel's button under "1".
			const bool all = *isin == "Todas" && (*plaza == "55" || *plaza == "1");
			const ValueInfo* value = all ? nullptr : service.Values().Find(*isin, *plaza);
			if (!all && !value)
				return Reply::Refused(404, "unknown value");
			const std::vector<NewsItem> items = NewsOf(service, value);
			const LocalSeconds now = service.Time().Now();
			std::vector<const NewsItem*> page;
			for (const NewsItem& n : items)
			{
				if ((key == 0 || n.Key < key) && page.size() < static_cast<size_t>(PageSize))
					page.push_back(&n);
			}
			ReplyWriter w;
			w.Reserve(4096);
			w.Int(static_cast<int64_t>(page.size()));
			for (const NewsItem* n : page)
			{
				const Quote q = service.Prices().QuoteAt(*n->Value, now);
				const double change = q.Previous > 0 ? q.Last * 100.0 / q.Previous - 100.0 : 0.0;
				char percent[32];
				std::snprintf(percent, sizeof(percent), "%.2f%%", change);
				std::string changeText(percent);
				std::replace(changeText.begin(), changeText.end(), '.', ',');
				w.Text(n->Headline).Text(n->Summary).Text(n->Picture).Text(n->Link).Put(n->Date);
				w.Text(n->Value->ShortName.empty() ? n->Value->LongName : n->Value->ShortName).Text(changeText);
				w.Int(n->Key).Int(n->Medium);
			}
			return Reply::Ok(w.Take());
		}

		// "Tipo=3" without "Buscar": the news board's page, five fields an item: text, picture,
		// link, date, writer.
		Reply NewsBoard(Service& service, const Request& r)
		{
			const std::string* isin = r.Param("ISIN");
			const std::string* plaza = r.Param("Plaza");
			if (!isin || !plaza || isin->empty() || plaza->empty())
				return Reply::Refused(400, "missing parameter ISIN or Plaza");
			const ValueInfo* value = service.Values().Find(*isin, *plaza);
			if (!value)
				return Reply::Refused(404, "unknown value");
			// The index's board shows the news of its shares.
			const std::vector<NewsItem> items = NewsOf(service, value->Kind == ValueKind::Index ? nullptr : value);
			const size_t count = std::min<size_t>(items.size(), BoardCount);
			ReplyWriter w;
			w.Int(static_cast<int64_t>(count));
			for (size_t i = 0; i < count; ++i)
			{
				const NewsItem& n = items[i];
				w.Text(n.Headline).Text(n.Picture.empty() ? std::string("Sin") : n.Picture).Text(n.Link).Put(n.Date);
				w.Text(Writers[i % std::size(Writers)]);
			}
			return Reply::Ok(w.Take());
		}

	} // namespace

	void RegisterNewsPaths(Router& router, Service& service)
	{
		router.AddSelected("/ValoresPidoUnreal", "Tipo", "3Pc", [&service](const Request& r) { return NewsPage(service, r); });
		router.AddSelected("/ValoresPidoUnreal", "Tipo", "3",
		    [&service](const Request& r) { return r.Has("Buscar") ? NewsPage(service, r) : NewsBoard(service, r); });
	}

} // namespace DataServer
