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

} // namespace DataServer
