/*
 * Serves the request log as JSON to callers on the same machine, judged by the remote address
 * before any parameter is read.
 */
#include <optional>

#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		bool IsLoopback(const std::string& address)
		{
			// rfind with position 0 is a prefix test; the last form is an IPv4 loopback address
			// mapped into IPv6.
			return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
		}

	} // namespace

	void RegisterStatsPaths(Router& router, Service& service)
	{
		// What arrived, for end-to-end tests: "/__stats?since=N" lists requests after seq N.
		router.Add("/__stats",
		    [&service](const Request& r)
		    {
			    if (!IsLoopback(r.RemoteAddr))
				    return Reply::Refused(403, "loopback only");
			    // Without the parameter the log is asked from 0; malformed text is refused
			    // instead.
			    uint64_t since = 0;
			    if (const std::string* text = r.Param("since"))
			    {
				    const std::optional<uint64_t> value = ReadInteger<uint64_t>(*text);
				    if (!value)
					    return Reply::Refused(400, "since is a number");
				    since = *value;
			    }
			    Reply reply = Reply::Ok(service.Log().ToJson(since));
			    reply.ContentType = "application/json";
			    return reply;
		    });
	}

} // namespace DataServer
