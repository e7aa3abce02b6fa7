/*
 * Turns the parameters that many requests share into a session's user or a listed value. The two
 * functions that take a refusal write it only when they return nothing, so callers must test the
 * result before using it.
 */
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"

namespace DataServer
{

	std::optional<int64_t> SessionUser(Service& service, const Request& request)
	{
		const std::string* key = request.Param("Uk");
		const std::string* user = request.Param("ik");
		if (!key || !user)
			return std::nullopt;
		return service.Users().CheckSession(*key, *user);
	}

	std::optional<int64_t> UnrealSessionUser(Service& service, const Request& request, Reply& refusal)
	{
		const std::string* tipo = request.Param("Tipo");
		// The kind of request is tested before the session, so a wrong Tipo gets 400 even when the
		// session is invalid too.
		if (!tipo || *tipo != "Unreal")
		{
			refusal = Reply::Refused(400, "Tipo must be Unreal");
			return std::nullopt;
		}
		const std::optional<int64_t> user = SessionUser(service, request);
		if (!user)
			refusal = Reply::Refused(403, "no valid session");
		return user;
	}

	const ValueInfo* NamedValue(Service& service, const Request& request, Reply& refusal)
	{
		const std::string* isin = request.Param("ISIN");
		const std::string* plaza = request.Param("Plaza");
		if (!isin || !plaza || isin->empty() || plaza->empty())
		{
			refusal = Reply::Refused(400, "missing parameter ISIN or Plaza");
			return nullptr;
		}
		const ValueInfo* v = service.Values().Find(*isin, *plaza);
		if (!v)
			refusal = Reply::Refused(404, "unknown value");
		return v;
	}

} // namespace DataServer
