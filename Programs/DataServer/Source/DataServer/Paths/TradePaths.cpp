#include "DataServer/CivilTime.h"
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"

#include <charconv>
#include <cmath>

namespace DataServer
{

	namespace
	{
		// The largest figures a record takes: beyond them a typing slip, not a trade.
		constexpr double MaxPrice = 1e9;
		constexpr double MaxShares = 1e9;
		constexpr double MaxAmount = 1e12;
		constexpr size_t MaxNameBytes = 50;

		// What a request asks, or why it is refused.
		struct Refusal
		{
			int Status = 400;
			std::string Why;
		};

		// A decimal-point number of the whole text, finite and within [low, high].
		std::optional<double> Number(const Request& r, const char* name, double low, double high)
		{
			const std::string* text = r.Param(name);
			if (!text || text->empty())
				return std::nullopt;
			double v = 0;
			const auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), v, std::chars_format::fixed);
			if (ec != std::errc() || ptr != text->data() + text->size() || !std::isfinite(v) || v < low || v > high)
				return std::nullopt;
			return v;
		}

		std::optional<int64_t> Id(const Request& r, const char* name)
		{
			const std::string* text = r.Param(name);
			const std::optional<int64_t> id = text ? ReadInteger<int64_t>(*text) : std::nullopt;
			return id && *id > 0 ? id : std::nullopt;
		}

		// "d/m/yyyy" of a day that exists, in the years a trade can have.
		std::optional<LocalSeconds> Day(const Request& r)
		{
			const std::string* text = r.Param("Fecha");
			if (!text || text->find(' ') != std::string::npos || text->find('+') != std::string::npos)
				return std::nullopt;
			const std::optional<LocalSeconds> t = ParseDmyHms(*text);
			if (!t)
				return std::nullopt;
			const int year = FromSeconds(*t).Year;
			return year >= 1900 && year <= 2200 ? t : std::nullopt;
		}

		// A portfolio name: some text that is not only blanks, UTF-8 without control characters.
		bool ValidName(const std::string& name)
		{
			if (name.empty() || name.size() > MaxNameBytes || !IsUtf8(name))
				return false;
			bool text = false;
			for (const unsigned char c : name)
			{
				if (c < 0x20 || c == 0x7f)
					return false;
				text = text || c != ' ';
			}
			return text;
		}

		// The figures every trade carries: price, shares, commissions, the day and the portfolio;
		// the dividends unless it is a buy.
		std::optional<Refusal> ReadTrade(Service& s, const Request& r, int64_t user, bool dividends, PositionRecord& out)
		{
			const std::optional<double> price = Number(r, "Precio", 0, MaxPrice);
			if (!price)
				return Refusal{400, "Precio must be a price of 0 or more"};
			const std::optional<double> shares = Number(r, "Titulos", 0, MaxShares);
			if (!shares || *shares <= 0)
				return Refusal{400, "Titulos must be a number of shares above 0"};
			const std::optional<double> commissions = Number(r, "Comisiones", 0, MaxAmount);
			if (!commissions)
				return Refusal{400, "Comisiones must be an amount of 0 or more"};
			std::optional<double> paid = 0.0;
			if (dividends)
				paid = Number(r, "Dividendos", 0, MaxAmount);
			if (!paid)
				return Refusal{400, "Dividendos must be an amount of 0 or more"};
			const std::optional<LocalSeconds> day = Day(r);
			if (!day)
				return Refusal{400, "Fecha must be a day that exists, d/m/yyyy"};
			const std::optional<int64_t> portfolio = Id(r, "IdCartera");
			if (!portfolio)
				return Refusal{400, "IdCartera must be a portfolio id"};
			// Another user's portfolio answers as a missing one.
			if (!s.Data().HasPortfolio(user, *portfolio))
				return Refusal{404, "no such portfolio"};
			out.PortfolioId = *portfolio;
			out.Shares = *shares;
			out.Price = *price;
			out.Commissions = *commissions;
			out.Dividends = *paid;
			out.BoughtAt = *day;
			return std::nullopt;
		}

		// Every trade path: a request of the terminal's kind, from a live session.
		using TradeHandler = std::function<Reply(Service&, const Request&, int64_t user)>;
		void AddTrade(Router& router, Service& service, const char* estado, TradeHandler handler)
		{
			router.AddSelected("/CotizacionComprar", "Estado", estado,
			    [&service, handler](const Request& r)
			    {
				    Reply refusal;
				    const std::optional<int64_t> user = UnrealSessionUser(service, r, refusal);
				    return user ? handler(service, r, *user) : refusal;
			    });
		}

		Reply Refuse(const Refusal& why) { return Reply::Refused(why.Status, why.Why); }
	}

	void RegisterTradePaths(Router& router, Service& service)
	{
		// Buys a value into one of the session user's portfolios.
		AddTrade(router, service, "Com",
		    [](Service& s, const Request& r, int64_t user)
		    {
			    Reply refusal;
			    const ValueInfo* v = NamedValue(s, r, refusal);
			    if (!v)
				    return refusal;
			    PositionRecord p;
			    if (const std::optional<Refusal> why = ReadTrade(s, r, user, false, p))
				    return Refuse(*why);
			    p.Isin = v->Isin;
			    p.Plaza = v->Plaza;
			    s.Data().AddPosition(user, p);
			    return Reply::Ok("0");
		    });

		// Sells shares of an open position: they become a closed result, the rest stays open.
		AddTrade(router, service, "VenUnReal",
		    [](Service& s, const Request& r, int64_t user)
		    {
			    const std::optional<int64_t> id = Id(r, "IdVal");
			    if (!id)
				    return Reply::Refused(400, "IdVal must be a position id");
			    PositionRecord sale;
			    if (const std::optional<Refusal> why = ReadTrade(s, r, user, true, sale))
				    return Refuse(*why);
			    const std::optional<PositionRecord> open = s.Data().FindPosition(user, *id, false);
			    if (!open)
				    return Reply::Refused(404, "no such position");
			    if (sale.Shares > open->Shares)
				    return Reply::Refused(400, "more shares sold than held");
			    // The price and day read are the sale's.
			    sale.SoldPrice = sale.Price;
			    sale.SoldAt = sale.BoughtAt;
			    if (DayOf(sale.SoldAt) < DayOf(open->BoughtAt))
				    return Reply::Refused(400, "a sale before the buy");
			    if (!s.Data().SellPosition(user, *id, sale))
				    return Reply::Refused(404, "no such position");
			    return Reply::Ok("0");
		    });

		// Corrects an open position: price, shares, commissions, dividends, buy day and portfolio.
		AddTrade(router, service, "ModUnReal",
		    [](Service& s, const Request& r, int64_t user)
		    {
			    const std::optional<int64_t> id = Id(r, "IdVal");
			    if (!id)
				    return Reply::Refused(400, "IdVal must be a position id");
			    PositionRecord fix;
			    if (const std::optional<Refusal> why = ReadTrade(s, r, user, true, fix))
				    return Refuse(*why);
			    std::optional<PositionRecord> open = s.Data().FindPosition(user, *id, false);
			    if (!open)
				    return Reply::Refused(404, "no such position");
			    open->PortfolioId = fix.PortfolioId;
			    open->Shares = fix.Shares;
			    open->Price = fix.Price;
			    open->Commissions = fix.Commissions;
			    open->Dividends = fix.Dividends;
			    open->BoughtAt = fix.BoughtAt;
			    if (!s.Data().UpdatePosition(user, *open))
				    return Reply::Refused(404, "no such position");
			    return Reply::Ok("0");
		    });

		// Corrects a closed result: the price is the sale's, the day the buy's; the buy price and the
		// sale day stay.
		AddTrade(router, service, "ModResUnReal",
		    [](Service& s, const Request& r, int64_t user)
		    {
			    const std::optional<int64_t> id = Id(r, "IdVal");
			    if (!id)
				    return Reply::Refused(400, "IdVal must be a result id");
			    PositionRecord fix;
			    if (const std::optional<Refusal> why = ReadTrade(s, r, user, true, fix))
				    return Refuse(*why);
			    std::optional<PositionRecord> result = s.Data().FindPosition(user, *id, true);
			    if (!result)
				    return Reply::Refused(404, "no such result");
			    if (DayOf(fix.BoughtAt) > DayOf(result->SoldAt))
				    return Reply::Refused(400, "a buy after the sale");
			    result->PortfolioId = fix.PortfolioId;
			    result->Shares = fix.Shares;
			    result->SoldPrice = fix.Price;
			    result->Commissions = fix.Commissions;
			    result->Dividends = fix.Dividends;
			    result->BoughtAt = fix.BoughtAt;
			    if (!s.Data().UpdatePosition(user, *result))
				    return Reply::Refused(404, "no such result");
			    return Reply::Ok("0");
		    });

		// Deletions of the session user's own open position, result or portfolio.
		const struct
		{
			const char* Estado;
			const char* What;
			int Kind; // 0 position, 1 result, 2 portfolio
		} deletions[] = {{"Bor", "no such position", 0}, {"BorRes", "no such result", 1}, {"BorCar", "no such portfolio", 2}};
		for (const auto& d : deletions)
		{
			AddTrade(router, service, d.Estado,
			    [d](Service& s, const Request& r, int64_t user)
			    {
				    const std::optional<int64_t> id = Id(r, "IdVal");
				    if (!id)
					    return Reply::Refused(400, "IdVal must be an id");
				    const bool done = d.Kind == 2 ? s.Data().DeletePortfolio(user, *id) : s.Data().DeletePosition(user, *id, d.Kind == 1);
				    return done ? Reply::Ok("0") : Reply::Refused(404, d.What);
			    });
		}

		AddTrade(router, service, "RenCar",
		    [](Service& s, const Request& r, int64_t user)
		    {
			    const std::optional<int64_t> id = Id(r, "IdVal");
			    if (!id)
				    return Reply::Refused(400, "IdVal must be a portfolio id");
			    const std::string* name = r.Param("Nombre");
			    if (!name || !ValidName(*name))
				    return Reply::Refused(400, "Nombre must be 1 to 50 bytes of text");
			    if (!s.Data().RenamePortfolio(user, *id, *name))
				    return Reply::Refused(404, "no such portfolio");
			    return Reply::Ok("0");
		    });

		AddTrade(router, service, "CreCar",
		    [](Service& s, const Request& r, int64_t user)
		    {
			    const std::string* name = r.Param("Nombre");
			    if (!name || !ValidName(*name))
				    return Reply::Refused(400, "Nombre must be 1 to 50 bytes of text");
			    s.Data().CreatePortfolio(user, *name, s.Time().Now());
			    return Reply::Ok("0");
		    });
	}

} // namespace DataServer
