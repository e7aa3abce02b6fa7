/*
 * Parses a request's target and body into parameters and picks the handler for it. Handlers are
 * registered by exact path, by path plus the value of one selector parameter, or by path prefix,
 * with case ignored throughout. Dispatch and RouteName search in the same order, so the name
 * logged for a request follows the route taken.
 */
#include "DataServer/Router.h"

#include "DataServer/Text.h"

namespace DataServer
{

	// The first match wins, and From puts query parameters ahead of those from the body, so the
	// query takes precedence.
	const std::string* Request::Param(std::string_view name) const
	{
		for (const auto& [key, value] : Params)
		{
			if (EqualsNoCase(key, name))
				return &value;
		}
		return nullptr;
	}

	Request Request::From(std::string method, std::string_view target, std::string body)
	{
		Request r;
		r.Method = std::move(method);
		const size_t q = target.find('?');
		// Without a "?" q is npos, and substr then takes the whole target.
		r.Path = PercentDecode(target.substr(0, q));
		if (q != std::string_view::npos)
			r.Params = ParseForm(target.substr(q + 1));
		if (!body.empty())
		{
			for (auto& p : ParseForm(body))
				r.Params.push_back(std::move(p));
		}
		// Moved only now, after the form parameters have been read from it.
		r.Body = std::move(body);
		return r;
	}

	void Router::Add(std::string path, Handler handler)
	{
		Family& f = Families[ToLower(path)];
		f.Path = std::move(path);
		f.Plain = std::move(handler);
	}

	// Shares its family with Add for the same path. A family has one selector, so a later call
	// with another name replaces it for the values already added.
	void Router::AddSelected(std::string path, std::string selector, std::string value, Handler handler)
	{
		Family& f = Families[ToLower(path)];
		f.Path = std::move(path);
		f.Selector = std::move(selector);
		const std::string key = ToLower(value);
		f.ByValue[key] = {std::move(value), std::move(handler)};
	}

	void Router::AddPrefix(std::string prefix, Handler handler) { Prefixes.emplace_back(std::move(prefix), std::move(handler)); }

	const Router::Family* Router::FindFamily(const Request& request) const
	{
		const auto it = Families.find(ToLower(request.Path));
		return it == Families.end() ? nullptr : &it->second;
	}

	Reply Router::Dispatch(const Request& request) const
	{
		if (const Family* f = FindFamily(request))
		{
			if (!f->Selector.empty())
			{
				const std::string* value = request.Param(f->Selector);
				if (value)
				{
					const auto h = f->ByValue.find(ToLower(*value));
					// An exact value comes first. An unlisted or missing one falls back to the
					// plain handler, and is refused with 404 or 400 only if there is none.
					if (h != f->ByValue.end())
						return h->second.second(request);
					if (!f->Plain)
						return Reply::Refused(404, "unknown " + f->Selector + " for " + f->Path);
				}
				else if (!f->Plain)
				{
					return Reply::Refused(400, "missing parameter " + f->Selector);
				}
			}
			if (f->Plain)
				return f->Plain(request);
		}
		// Tried in the order they were added, so a longer prefix must be registered before a
		// shorter one that covers it.
		for (const auto& [prefix, handler] : Prefixes)
		{
			if (StartsWithNoCase(request.Path, prefix))
				return handler(request);
		}
		return Reply::Refused(404, "unknown path");
	}

	// Built from the registered spelling, never the request's own, so arbitrary paths and values
	// cannot multiply the names.
	std::string Router::RouteName(const Request& request) const
	{
		if (const Family* f = FindFamily(request))
		{
			if (!f->Selector.empty())
			{
				if (const std::string* value = request.Param(f->Selector))
				{
					const auto h = f->ByValue.find(ToLower(*value));
					if (h != f->ByValue.end())
						return f->Path + "?" + f->Selector + "=" + h->second.first;
					return f->Path + "?" + f->Selector + "=(unknown)";
				}
			}
			return f->Path;
		}
		for (const auto& [prefix, handler] : Prefixes)
		{
			if (StartsWithNoCase(request.Path, prefix))
				return prefix;
		}
		return "(unknown)";
	}

} // namespace DataServer
