/*
 * Tells a terminal whether its version may go on, using the limits and texts in the service's
 * settings. Both requests share VersionReply: one passes the version it received, the other passes
 * null, which skips the version checks and leaves only the maker's message or "0".
 */
#include <optional>

#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{
	namespace
	{

		// status "[" text "[" address "["; status "0" asks nothing of the terminal.
		Reply VersionReply(const Options& o, const std::string* versionText)
		{
			ReplyWriter w;
			if (versionText)
			{
				const std::optional<int> version = ReadInteger<int>(*versionText);
				if (!version)
				{
					return Reply::Refused(400, "Version is not a number");
				}
				// The minimum is tested before the latest, so the stronger answer wins. With a
				// minimum of 5 and a latest of 8, version 4 gets "2", 6 gets "1", and 8 goes on to
				// the maker's message.
				if (*version < o.MinVersion)
				{
					w.Put("2").Text("Tienes que actualizar la version de Zendavo, la version actual ya no funciona.").Text(o.UpdateUrl);
					return Reply::Ok(w.Take());
				}
				if (version < o.LatestVersion)
				{
					w.Put("1").Text("Hay una nueva version de Zendavo disponible.").Text(o.UpdateUrl);
					return Reply::Ok(w.Take());
				}
			}
			if (!o.MakerMessage.empty())
			{
				w.Put("3").Text(o.MakerMessage).Text(o.MakerMessageUrl);
				return Reply::Ok(w.Take());
			}
			return Reply::Ok("0[");
		}

	} // namespace

	void RegisterVersionPaths(Router& router, Service& service)
	{
		router.AddSelected("/Login", "Estado", "ControlVersion",
		    [&service](const Request& r)
		    {
			    const std::string* version = r.Param("Version");
			    if (!version)
				    return Reply::Refused(400, "missing parameter Version");
			    return VersionReply(service.Settings(), version);
		    });
		router.AddSelected(
		    "/Login", "Estado", "PidoVersion", [&service](const Request&) { return VersionReply(service.Settings(), nullptr); });
	}

} // namespace DataServer
