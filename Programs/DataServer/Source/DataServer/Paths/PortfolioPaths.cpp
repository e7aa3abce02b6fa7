/*
 * Answers the two /CarterasUnreal requests: a user's portfolios with open positions and closed
 * results, and the user's alarms. Each handler checks the user id and the session, then hands the
 * user to a reply builder that reads the store into one ReplyWriter. Both builders write a list as
 * a count followed by its rows, and mention the key of each position, result or alarm to a
 * QuotedValues, which writes the quotes after the last list.
 */
#include "DataServer/CivilTime.h"
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/QuoteRecords.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"

#include <cmath>

namespace DataServer
{

	namespace
	{
		// The session user's portfolios, open positions, closed results and the quotes of their values.
		std::string PortfolioReply(Service& s, int64_t user)
		{
			Store& store = s.Data();
			const Universe& values = s.Values();
			const LocalSeconds now = s.Time().Now();
			ReplyWriter w;
			w.Reserve(4096);

			const std::vector<PortfolioRecord> portfolios = store.Portfolios(user);
			w.Int(static_cast<int64_t>(portfolios.size()));
			for (const PortfolioRecord& p : portfolios)
				w.Text(p.Name).Int(p.Id);

			// One collector spans the open positions and the closed results, so the quotes come
			// once, behind both lists.
			QuotedValues quoted(values);
			const std::vector<PositionRecord> positions = store.OpenPositions(user);
			w.Int(static_cast<int64_t>(positions.size()));
			for (const PositionRecord& p : positions)
			{
				w.Int(p.Id).Int(p.PortfolioId).Int(0).Text(p.Isin).Text(p.Plaza).Put(FormatShares(p.Shares));
				// The price takes the value's own number of decimals, while amounts of money such
				// as commissions and dividends take two.
				w.Decimal(p.Price, values.DecimalsOf(p.Isin, p.Plaza)).Decimal(p.Commissions, 2);
				w.Put(FormatDmyHms(p.BoughtAt)).Decimal(p.Dividends, 2);
				quoted.Mention(p.Isin, p.Plaza);
			}

			// A result's shares are read as a whole number.
			const std::vector<PositionRecord> results = store.ClosedResults(user);
			w.Int(static_cast<int64_t>(results.size()));
			for (const PositionRecord& r : results)
			{
				const int d = values.DecimalsOf(r.Isin, r.Plaza);
				// Truncation goes toward zero, not to the nearest number: 12.7 shares are written
				// as 12.
				w.Int(r.Id).Int(r.PortfolioId).Text(r.Isin).Text(r.Plaza).Int(ClampInt32(static_cast<int64_t>(std::trunc(r.Shares))));
				w.Decimal(r.Price, d).Decimal(r.SoldPrice, d).Decimal(r.Commissions, 2);
				w.Put(FormatDmyHms(r.BoughtAt)).Put(FormatDmyHms(r.SoldAt)).Decimal(r.Dividends, 2);
				quoted.Mention(r.Isin, r.Plaza);
			}

			quoted.Write(w, s.Prices(), store, now);
			return w.Take();
		}
	}

	namespace
	{
		// The session user's alarms in nine fields each, then the quotes of the values they watch.
		std::string AlarmReply(Service& s, int64_t user)
		{
			Store& store = s.Data();
			const Universe& values = s.Values();
			ReplyWriter w;
			w.Reserve(1024);
			QuotedValues quoted(values);
			const std::vector<AlarmRecord> alarms = store.Alarms(user);
			w.Int(static_cast<int64_t>(alarms.size()));
			for (const AlarmRecord& a : alarms)
			{
				// A price threshold (kinds 0 and 1) keeps four decimals, as in 12.3456; a volume
				// threshold (kind 2) or a notice is written with none.
				w.Int(a.Id).Int(0).Text(a.Text1).Text(a.Text2).Decimal(a.Threshold, a.Kind == 0 || a.Kind == 1 ? 4 : 0);
				w.Int(a.Kind).Int(a.Flags[0]).Int(a.Flags[1]).Int(a.Flags[2]);
				// A user's id names no value: it brings no quote.
				quoted.Mention(a.Text1, a.Text2);
			}
			quoted.Write(w, s.Prices(), store, s.Time().Now());
			return w.Take();
		}
	}

	void RegisterPortfolioPaths(Router& router, Service& service)
	{
		router.AddSelected("/CarterasUnreal", "Tipo", "1",
		    [&service](const Request& r)
		    {
			    const std::string* id = r.Param("ik");
			    // Tested before the session, so a missing or malformed id answers 400 and only a
			    // well-formed one can get the 403.
			    if (!id || !ReadInteger<int64_t>(*id))
				    return Reply::Refused(400, "ik must be a user id");
			    const std::optional<int64_t> user = SessionUser(service, r);
			    if (!user)
				    return Reply::Refused(403, "no valid session");
			    return Reply::Ok(AlarmReply(service, *user));
		    });

		router.AddSelected("/CarterasUnreal", "Tipo", "0",
		    [&service](const Request& r)
		    {
			    const std::string* id = r.Param("ik");
			    if (!id || !ReadInteger<int64_t>(*id))
				    return Reply::Refused(400, "ik must be a user id");
			    const std::optional<int64_t> user = SessionUser(service, r);
			    if (!user)
				    return Reply::Refused(403, "no valid session");
			    return Reply::Ok(PortfolioReply(service, *user));
		    });
	}

} // namespace DataServer
