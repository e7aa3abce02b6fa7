/*
 * Answers a request for a grid's list of values: the key in Merca picks the list, and the reply
 * names each value by ISIN and market code. Ranking keys go to RankedShares, the coin key reads a
 * list of the universe, and sector keys filter the whole universe through SectorShares. Each
 * branch yields pointers that GridList reads once to build the body. The handler keeps a reference
 * to the service, which must therefore outlive the router.
 */
#include <string>
#include <string_view>
#include <vector>

#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		constexpr size_t ListLength = 30;

		bool NameHas(const ValueInfo& v, std::string_view part)
		{
			// Adding to i, not subtracting from the name's size, keeps a name shorter than part
			// from wrapping the unsigned bound; the loop then does not run.
			for (size_t i = 0; i + part.size() <= v.LongName.size(); ++i)
			{
				if (EqualsNoCase(std::string_view(v.LongName).substr(i, part.size()), part))
					return true;
			}
			return false;
		}

		// The shares of the universe that a sector key names, in universe order.
		std::vector<const ValueInfo*> SectorShares(const Universe& values, const std::string& key)
		{
			std::vector<const ValueInfo*> out;
			for (const ValueInfo& v : values.Values())
			{
				// Once 30 shares are in, the rest are skipped, so the cut follows universe order
				// and not size or price.
				if (v.Kind != ValueKind::Stock || out.size() >= ListLength)
					continue;
				bool in = false;
				if (key == "Bancos")
					in = v.Sector == "Banca";
				else if (key == "Ener")
					in = v.Sector == "Energia";
				else if (key == "Reno")
					// The power producers of the energy sector, not its gas companies.
					in = v.Sector == "Energia" && NameHas(v, "energ");
				else if (key == "Pharma")
					in = v.Sector == "Farmacia" || v.Sector == "Salud";
				if (in)
					out.push_back(&v);
			}
			return out;
		}

		// A count, then the ISIN and market code of each value, each followed by "[".
		Reply GridList(Service& service, const Request& r)
		{
			const std::string* merca = r.Param("Merca");
			if (!merca || merca->empty())
				return Reply::Refused(400, "missing parameter Merca");
			std::vector<const ValueInfo*> list;
			if (*merca == "Suben")
				list = RankedShares(service, 0, "ESI500000000", "55");
			else if (*merca == "Bajan")
				list = RankedShares(service, 1, "ESI500000000", "55");
			else if (*merca == "Volu")
				list = RankedShares(service, 2, "ESI500000000", "55");
			else if (*merca == "Cripto")
			{
				list = service.Values().List("CRIPTO");
				if (list.size() > ListLength)
					list.resize(ListLength);
			}
			else if (*merca == "Bancos" || *merca == "Ener" || *merca == "Reno" || *merca == "Pharma")
				list = SectorShares(service.Values(), *merca);
			else
				return Reply::Refused(400, "unknown list key");
			// Two values give "2[ISIN[market[ISIN[market["; an empty list gives just "0[".
			std::string body = std::to_string(list.size()) + "[";
			for (const ValueInfo* v : list)
				body += v->Isin + "[" + v->Plaza + "[";
			return Reply::Ok(body);
		}

	} // namespace

	void RegisterGridListPaths(Router& router, Service& service)
	{
		router.AddSelected("/UsersFavoritosUnreal", "Tipo", "Malla", [&service](const Request& r) { return GridList(service, r); });
	}

} // namespace DataServer
