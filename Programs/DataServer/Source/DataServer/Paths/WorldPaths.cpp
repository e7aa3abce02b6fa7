#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/QuoteRecords.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{
	namespace
	{

		// Related values a value's level shows beside it (the sector's monitors).
		constexpr size_t MaxRelated = 6;
		constexpr size_t MaxDividends = 100;

		// The lists the 3D scenes and the ticker walls ask for: list key and its market.
		struct SceneList
		{
			const char* Index;
			const char* Plaza;
		};
		// Every list a market list or a scene asks for, with the market it is asked under.
		constexpr std::array<SceneList, 8> SceneLists{{{"ES0SI0000005", "55"}, {"ESI500000000", "55"}, {"BMEGrowth", "55"}, {"MAB", "55"},
		    {"US2605661048", "145"}, {"US6311011026", "67"}, {"Divisas", "244"}, {"CRIPTO", "3801"}}};

		bool IsWholeNumber(const std::string& text)
		{
			int64_t v = 0;
			const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
			return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
		}

		void WriteQuotes(ReplyWriter& w, Service& service, const std::vector<const ValueInfo*>& values)
		{
			const LocalSeconds now = service.Time().Now();
			w.Int(static_cast<int64_t>(values.size()));
			for (const ValueInfo* v : values)
				WriteQuoteRecord(w, service.Prices().QuoteAt(*v, now), service.Data().ForumMessageCount(v->Isin, v->Plaza));
		}

		// The value first, then the values of its sector on its market; an index's members.
		std::vector<const ValueInfo*> ValueAndRelated(const Universe& values, const ValueInfo& v)
		{
			std::vector<const ValueInfo*> out{&v};
			if (v.Kind == ValueKind::Index)
			{
				for (const ValueInfo* member : values.List(v.Isin))
				{
					if (out.size() > MaxRelated)
						break;
					if (member != &v)
						out.push_back(member);
				}
				return out;
			}
			for (const ValueInfo& other : values.Values())
			{
				if (out.size() > MaxRelated)
					break;
				if (&other != &v && other.Kind == ValueKind::Stock && other.Plaza == v.Plaza && other.Sector == v.Sector)
					out.push_back(&other);
			}
			return out;
		}

		std::string Lower(std::string text)
		{
			std::string out;
			for (const char c : text)
			{
				if (std::isalnum(static_cast<unsigned char>(c)))
					out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
			}
			return out;
		}

		// The company data of a value, generated from its identity: the same value gets the same texts.
		struct CompanyTexts
		{
			std::string TaxId, ListingCode, Sector, Market, Web, Ticker, Director, Profile;
		};

		CompanyTexts CompanyOf(const ValueInfo& v)
		{
			static const char* const Directors[] = {
			    "Ana Beltran", "Luis Ortega", "Marta Quiros", "Jorge Salvat", "Elena Prieto", "Pablo Iturbe"};
			CompanyTexts t;
			char id[16];
			std::snprintf(id, sizeof(id), "A%08d", 10000000 + v.Id * 7919 % 89999999);
			t.TaxId = id;
			t.ListingCode = std::to_string(1000 + v.Id);
			t.Sector = v.Sector.empty() ? std::string("Indices") : v.Sector;
			t.Market = v.Plaza == "55" ? "Mercado Continuo" : "Mercado " + v.Plaza;
			t.Web = "www." + Lower(v.ShortName) + ".com";
			t.Ticker = v.Ticker;
			t.Director = Directors[static_cast<size_t>(v.Id) % std::size(Directors)];
			t.Profile = v.LongName + " cotiza en el " + t.Market + ".<br>Sector: " + t.Sector + ".<br>Divisa: " + v.Currency + ".";
			return t;
		}

		// Target prices of a few brokers around the current price.
		void WriteRecommendations(ReplyWriter& w, const ValueInfo& v, double last, int64_t today)
		{
			static const char* const Brokers[] = {"Banco Norte", "Valores Sur", "Analistas Iberia", "Capital Research", "Bolsa Partners"};
			const int count = v.Kind == ValueKind::Stock ? 3 + v.Id % 3 : 0;
			w.Int(count);
			for (int i = 0; i < count; ++i)
			{
				const double target = last * (1.0 + 0.04 * ((v.Id + i) % 7 - 2));
				const double previous = target * (1.0 - 0.02 * ((v.Id + 2 * i) % 5 - 2));
				w.Text(Brokers[static_cast<size_t>(v.Id + i) % std::size(Brokers)])
				    .Decimal(target, v.Decimals)
				    .Decimal(previous, v.Decimals)
				    .Put(FormatDmy(today - 9 * (i + 1)));
			}
		}

		// "Tipo=1" and "Tipo=2": the value and its related quotes, the company texts, recommendations
		// and dividends, closed by "}". The 3D scene's request carries "hif" and reads seven texts;
		// the company window's does not, and reads eight (the listing code second).
		std::string ValueData(Service& service, const ValueInfo& v, bool scene)
		{
			const LocalSeconds now = service.Time().Now();
			const Quote q = service.Prices().QuoteAt(v, now);
			ReplyWriter w;
			w.Reserve(4096);
			WriteQuotes(w, service, ValueAndRelated(service.Values(), v));
			const CompanyTexts t = CompanyOf(v);
			w.Text(t.TaxId);
			if (!scene)
				w.Text(t.ListingCode);
			w.Text(t.Sector).Text(t.Market).Text(t.Web).Text(t.Ticker).Text(t.Director).Text(t.Profile);
			WriteRecommendations(w, v, q.Last, q.SessionDay);
			const std::vector<Dividend> dividends = service.Prices().Dividends(v, q.SessionDay);
			const size_t first = dividends.size() > MaxDividends ? dividends.size() - MaxDividends : 0;
			for (size_t i = first; i < dividends.size(); ++i)
				w.Put(FormatDmy(dividends[i].Day)).Decimal(dividends[i].Amount, 3).Int(0);
			w.Raw("}");
			return w.Take();
		}

		// The value of an ISIN and market parameter pair, or the refusal to answer.
		const ValueInfo* ValueOf(Service& service, const Request& r, Reply& refusal)
		{
			const std::string* isin = r.Param("ISIN");
			const std::string* plaza = r.Param("Plaza");
			if (!isin || !plaza || isin->empty() || plaza->empty())
			{
				refusal = Reply::Refused(400, "missing parameter ISIN or Plaza");
				return nullptr;
			}
			if (const std::string* hif = r.Param("hif"); hif && !IsWholeNumber(*hif))
			{
				refusal = Reply::Refused(400, "hif is a whole number");
				return nullptr;
			}
			const ValueInfo* v = service.Values().Find(*isin, *plaza);
			if (!v)
				refusal = Reply::Refused(404, "unknown value");
			return v;
		}

	} // namespace

	void RegisterWorldPaths(Router& router, Service& service)
	{
		// A market's, an index's or a list's values: a count, then one quote record per value.
		router.AddSelected("/UsersFavoritosUnreal", "Tipo", "0",
		    [&service](const Request& r)
		    {
			    const std::string* plaza = r.Param("Plaza");
			    const std::string* list = r.Param("Merca");
			    if (!plaza || !list || plaza->empty() || list->empty())
				    return Reply::Refused(400, "missing parameter Plaza or Merca");
			    if (const std::string* hif = r.Param("hif"); hif && !IsWholeNumber(*hif))
				    return Reply::Refused(400, "hif is a whole number");
			    for (const SceneList& scene : SceneLists)
			    {
				    if (EqualsNoCase(*list, scene.Index) && *plaza == scene.Plaza)
				    {
					    ReplyWriter w;
					    w.Reserve(16384);
					    WriteQuotes(w, service, service.Values().List(scene.Index));
					    return Reply::Ok(w.Take());
				    }
			    }
			    return Reply::Refused(404, "unknown list");
		    });

		router.AddSelected("/ValoresPidoUnreal", "Tipo", "1",
		    [&service](const Request& r)
		    {
			    Reply refusal;
			    const ValueInfo* v = ValueOf(service, r, refusal);
			    if (!v)
				    return refusal;
			    return Reply::Ok(ValueData(service, *v, r.Has("hif")));
		    });

		// The company window's request: the layout of "Tipo=1" without "hif" (eight texts).
		router.AddSelected("/ValoresPidoUnreal", "Tipo", "2",
		    [&service](const Request& r)
		    {
			    Reply refusal;
			    const ValueInfo* v = ValueOf(service, r, refusal);
			    if (!v)
				    return refusal;
			    return Reply::Ok(ValueData(service, *v, false));
		    });

		// A single monitor's quote: one quote record.
		router.AddSelected("/ValoresPidoUnreal", "Tipo", "4",
		    [&service](const Request& r)
		    {
			    Reply refusal;
			    const ValueInfo* v = ValueOf(service, r, refusal);
			    if (!v)
				    return refusal;
			    ReplyWriter w;
			    WriteQuoteRecord(
			        w, service.Prices().QuoteAt(*v, service.Time().Now()), service.Data().ForumMessageCount(v->Isin, v->Plaza));
			    return Reply::Ok(w.Take());
		    });

		// The rooms: a count, then id, name, host, port, users, limit, value and market of each.
		router.AddSelected("/UsersFavoritosUnreal", "Tipo", "ServerLista",
		    [&service](const Request&)
		    {
			    const std::vector<RoomRecord> rooms = service.Data().Rooms();
			    ReplyWriter w;
			    w.Int(static_cast<int64_t>(rooms.size()));
			    for (const RoomRecord& room : rooms)
			    {
				    w.Int(room.Id)
				        .Text(room.Name)
				        .Text(room.Host)
				        .Int(service.Rooms().PortOf(room))
				        .Int(room.Users)
				        .Int(room.MaxUsers)
				        .Text(room.Isin)
				        .Text(room.Plaza);
			    }
			    return Reply::Ok(w.Take());
		    });
	}

} // namespace DataServer
