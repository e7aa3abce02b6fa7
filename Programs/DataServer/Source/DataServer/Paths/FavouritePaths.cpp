#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/QuoteRecords.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{

	void RegisterFavouritePaths(Router& router, Service& service)
	{
		// Adds a value to the session user's favourites and answers with its quote record.
		router.AddSelected("/CotizacionComprar", "Estado", "FavoritoAdd",
		    [&service](const Request& r)
		    {
			    Reply refusal;
			    const std::optional<int64_t> user = UnrealSessionUser(service, r, refusal);
			    if (!user)
				    return refusal;
			    const ValueInfo* v = NamedValue(service, r, refusal);
			    if (!v)
				    return refusal;
			    // The store keeps the value's own spelling, whatever case the request used.
			    service.Data().AddFavourite(*user, v->Isin, v->Plaza);
			    ReplyWriter w;
			    w.Reserve(256);
			    WriteQuoteRecord(
			        w, service.Prices().QuoteAt(*v, service.Time().Now()), service.Data().ForumMessageCount(v->Isin, v->Plaza));
			    return Reply::Ok(w.Take());
		    });

		// Removes a value, named by its value id, from the session user's favourites.
		router.AddSelected("/CotizacionComprar", "Estado", "FavoritoBorro",
		    [&service](const Request& r)
		    {
			    const std::string* tipo = r.Param("Tipo");
			    if (!tipo || *tipo != "Unreal")
				    return Reply::Refused(400, "Tipo must be Unreal");
			    const std::string* idText = r.Param("IdVal");
			    const std::optional<int> id = idText ? ReadInteger<int>(*idText) : std::nullopt;
			    if (!id)
				    return Reply::Refused(400, "IdVal is a whole number");
			    const std::optional<int64_t> user = SessionUser(service, r);
			    if (!user)
				    return Reply::Refused(403, "no valid session");
			    const ValueInfo* v = service.Values().FindById(*id);
			    if (!v || !service.Data().RemoveFavourite(*user, v->Isin, v->Plaza))
				    return Reply::Refused(404, "no such favourite");
			    return Reply::Ok("1");
		    });
	}

} // namespace DataServer
