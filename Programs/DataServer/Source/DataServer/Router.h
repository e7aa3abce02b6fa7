#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace DataServer
{

	struct Request
	{
		std::string Method = "GET";
		std::string Path; // decoded path without the query
		// Query parameters, then the parameters of a form body, in order, percent-decoded.
		std::vector<std::pair<std::string, std::string>> Params;
		std::string Body;
		std::string RemoteAddr = "127.0.0.1";

		// First parameter of that name, compared without regard to case.
		const std::string* Param(std::string_view name) const;
		bool Has(std::string_view name) const { return Param(name) != nullptr; }

		// Builds a request from a target such as "/Login?Estado=PidoVersion" and a form body.
		static Request From(std::string method, std::string_view target, std::string body = {});
	};

	struct Reply
	{
		int Status = 200;
		std::string Body;
		std::string ContentType = "text/plain; charset=utf-8";
		std::string Error; // why a request was refused; goes out as the X-Error header

		static Reply Ok(std::string body) { return Reply{200, std::move(body), "text/plain; charset=utf-8", {}}; }
		// The protocol's refusal: a bare "0" body with a status that says what went wrong.
		static Reply Refused(int status, std::string why) { return Reply{status, "0", "text/plain; charset=utf-8", std::move(why)}; }
	};

	using Handler = std::function<Reply(const Request&)>;

	// Path families register here. A family is a path whose requests are told apart by one
	// parameter ("/Login?Estado=..."), a plain path, or a path prefix (static web files).
	// Paths and selector values are compared without regard to case.
	class Router
	{
	public:
		void Add(std::string path, Handler handler);
		void AddSelected(std::string path, std::string selector, std::string value, Handler handler);
		void AddPrefix(std::string prefix, Handler handler);

		Reply Dispatch(const Request& request) const;
		// A name for the request's route that carries no parameter values but the selector,
		// e.g. "/Login?Estado=LogUnreal"; used for statistics.
		std::string RouteName(const Request& request) const;

	private:
		struct Family
		{
			std::string Path;
			std::string Selector;
			std::map<std::string, std::pair<std::string, Handler>> ByValue; // lower-case value: (value, handler)
			Handler Plain;
		};
		const Family* FindFamily(const Request& request) const;

		std::map<std::string, Family> Families; // lower-case path
		std::vector<std::pair<std::string, Handler>> Prefixes;
	};

} // namespace DataServer
