#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"

namespace DataServer
{

	// The maker's web server shares this process and base address. Its chart pages are a
	// family of their own (ChartPagePaths.cpp); the shared files come with the sharing work,
	// until then each prefix answers 404.
	void RegisterWebPaths(Router& router, Service&)
	{
		for (const char* prefix : {"/GrafUserMen/", "/Configuraciones/", "/FilesCompartir/"})
		{
			router.AddPrefix(prefix, [](const Request&) { return Reply::Refused(404, "not served yet"); });
		}
	}

} // namespace DataServer
