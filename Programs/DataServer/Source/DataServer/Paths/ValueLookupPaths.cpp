#include <string>

#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{
	void RegisterValueLookupPaths(Router& router, Service& service)
	{
		// long name "[" ISIN "[" market "[" short name "["; "1[" for a value the server does not know.
		router.AddSelected("/UsersFavoritosUnreal", "Tipo", "DatosEmpre",
		    [&service](const Request& r)
		    {
			    const std::string* isin = r.Param("Merca");
			    // The terminal's deep links name no market.
			    const ValueInfo* v = isin && !isin->empty() ? service.Values().FindIsin(*isin) : nullptr;
			    if (v == nullptr)
				    return Reply::Ok("1[");
			    ReplyWriter w;
			    w.Text(v->LongName).Put(v->Isin).Put(v->Plaza).Text(v->ShortName);
			    return Reply::Ok(w.Take());
		    });
	}

} // namespace DataServer
