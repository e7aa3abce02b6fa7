#include "DataServer/RequestLog.h"

#include <cstdio>

#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		bool IsSecret(std::string_view key)
		{
			static const char* const secrets[] = {"uk", "contra", "pass", "password", "key", "token", "men", "idtick"};
			for (const char* s : secrets)
			{
				if (EqualsNoCase(key, s))
					return true;
			}
			return false;
		}

		constexpr size_t MaxLoggedValue = 120;

	} // namespace

	std::string JsonString(std::string_view text)
	{
		std::string out = "\"";
		for (const char ch : text)
		{
			const unsigned char c = static_cast<unsigned char>(ch);
			switch (c)
			{
			case '"': out += "\\\""; break;
			case '\\': out += "\\\\"; break;
			case '\n': out += "\\n"; break;
			case '\r': out += "\\r"; break;
			case '\t': out += "\\t"; break;
			default:
				if (c < 0x20 || c >= 0x80)
				{
					// Escaped so that the text stays valid JSON whatever bytes a request carried.
					char buf[8];
					std::snprintf(buf, sizeof buf, "\\u%04x", c);
					out += buf;
				}
				else
				{
					out += ch;
				}
			}
		}
		out += '"';
		return out;
	}

	RequestLog::RequestLog(size_t capacity) : Capacity(capacity) {}

	void RequestLog::Record(RequestLogEntry entry)
	{
		std::lock_guard<std::mutex> lock(Mutex);
		entry.Seq = NextSeq++;
		++Counts[entry.Route];
		Entries.push_back(std::move(entry));
		while (Entries.size() > Capacity)
			Entries.pop_front();
	}

	uint64_t RequestLog::Total() const
	{
		std::lock_guard<std::mutex> lock(Mutex);
		return NextSeq - 1;
	}

	uint64_t RequestLog::CountOf(const std::string& route) const
	{
		std::lock_guard<std::mutex> lock(Mutex);
		const auto it = Counts.find(route);
		return it == Counts.end() ? 0 : it->second;
	}

	void RequestLog::Clear()
	{
		std::lock_guard<std::mutex> lock(Mutex);
		Entries.clear();
		Counts.clear();
	}

	std::string RequestLog::ToJson(uint64_t since) const
	{
		std::lock_guard<std::mutex> lock(Mutex);
		std::string out = "{\"total\":" + std::to_string(NextSeq - 1) + ",\"routes\":{";
		bool first = true;
		for (const auto& [route, count] : Counts)
		{
			if (!first)
				out += ',';
			first = false;
			out += JsonString(route) + ":" + std::to_string(count);
		}
		out += "},\"requests\":[";
		first = true;
		for (const RequestLogEntry& e : Entries)
		{
			if (e.Seq <= since)
				continue;
			if (!first)
				out += ',';
			first = false;
			char ms[32];
			std::snprintf(ms, sizeof ms, "%.3f", e.Millis);
			out += "{\"seq\":" + std::to_string(e.Seq) + ",\"time\":" + JsonString(FormatDmyHms(e.Time)) +
			       ",\"method\":" + JsonString(e.Method) + ",\"route\":" + JsonString(e.Route) + ",\"query\":" + JsonString(e.Query) +
			       ",\"status\":" + std::to_string(e.Status) + ",\"fault\":" + JsonString(e.Fault) + ",\"ms\":" + ms +
			       ",\"bytes\":" + std::to_string(e.Bytes) + "}";
		}
		out += "]}";
		return out;
	}

	std::string RequestLog::MaskedParams(const Request& request)
	{
		std::string out;
		for (const auto& [key, value] : request.Params)
		{
			if (!out.empty())
				out += '&';
			out += key.size() > MaxLoggedValue ? key.substr(0, MaxLoggedValue) + "..." : key;
			out += '=';
			if (IsSecret(key))
			{
				out += "***";
			}
			else if (value.size() > MaxLoggedValue)
			{
				out += value.substr(0, MaxLoggedValue) + "...(" + std::to_string(value.size()) + " bytes)";
			}
			else
			{
				out += value;
			}
		}
		return out;
	}

	std::string RequestLog::Line(const RequestLogEntry& e)
	{
		char ms[32];
		std::snprintf(ms, sizeof ms, "%.1f", e.Millis);
		std::string line = FormatDmyHms(e.Time) + " " + e.Method + " " + e.Route + " " + std::to_string(e.Status) + " " + ms + "ms " +
		                   std::to_string(e.Bytes) + "B";
		if (!e.Fault.empty())
			line += " fault=" + e.Fault;
		if (!e.Query.empty())
			line += " " + e.Query;
		// A log line is one line, whatever a request carried.
		for (char& c : line)
		{
			if (static_cast<unsigned char>(c) < 0x20)
				c = ' ';
		}
		return line;
	}

} // namespace DataServer
