#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Pictures.h"
#include "DataServer/Service.h"

namespace DataServer
{

	// The maker's web server shares this process and base address. Its chart pages are a family of
	// their own (ChartPagePaths.cpp); here are the pictures of the social views, one folder per
	// prefix, served by plain file name, and the chart documents of configurations and shared charts
	// by their id. The avatars' folder is also reached with the leading "//"
	// that the message lists put after the web site's address.
	void RegisterWebPaths(Router& router, Service& service)
	{
		for (const char* folder : {"GrafUserMen", "GrafUserMenPeq", "FilesCompartir", "FilesCompartirPeq", "Configuraciones",
		         "ConfiguracionesPeq", "Fotos", "FotosPeq"})
		{
			const std::string name(folder);
			auto serve = [&service, name](const Request& r)
			{
				const size_t slash = r.Path.find(name + "/");
				const std::string file = slash == std::string::npos ? std::string() : r.Path.substr(slash + name.size() + 1);
				if (!Pictures::PlainName(file))
					return Reply::Refused(404, "not a file of " + name);
				if (std::optional<std::string> document = ChartDocument(service, name, file))
				{
					Reply reply = Reply::Ok(std::move(*document));
					reply.ContentType = "application/xml; charset=utf-8";
					return reply;
				}
				std::optional<std::string> bytes = service.Data().Picture(name, file);
				if (!bytes)
					return Reply::Refused(404, "no such file");
				Reply reply = Reply::Ok(std::move(*bytes));
				const std::string_view type = Pictures::ContentType(reply.Body);
				reply.ContentType = type.empty() ? "application/octet-stream" : std::string(type);
				return reply;
			};
			router.AddPrefix("/" + name + "/", serve);
			router.AddPrefix("//" + name + "/", serve);
		}
	}

} // namespace DataServer
