/*
 * Keeps a bounded history of requests in memory and renders it as JSON or as single log lines.
 * MaskedParams prepares the query text for an entry, Record numbers and stores the entry, and
 * ToJson returns those after a given number. A single mutex guards the entries, the route counts
 * and the byte total, while stored entries are immutable and shared, so they can be read after the
 * lock is released.
 */
#include "DataServer/RequestLog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		bool IsSecret(std::string_view key)
		{
			// Compared with the whole key, ignoring case. A new parameter that carries a secret
			// must be added here, or its value is logged.
			static const char* const secrets[] = {"uk", "contra", "pass", "password", "key", "token", "men", "idtick"};
			for (const char* s : secrets)
			{
				if (EqualsNoCase(key, s))
					return true;
			}
			return false;
		}

		// The result can exceed MaxValueBytes by the note: 500 bytes become the first 120 followed
		// by "...(500 bytes)".
		std::string Cut(const std::string& text)
		{
			if (text.size() <= RequestLog::MaxValueBytes)
				return text;
			return text.substr(0, RequestLog::MaxValueBytes) + "...(" + std::to_string(text.size()) + " bytes)";
		}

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

	RequestLog::RequestLog(size_t capacity, size_t maxBytes) : Capacity(capacity), MaxBytes(maxBytes) {}

	// An estimate of the memory held. Record adds it on entry and subtracts it on eviction, so it
	// must give the same figure both times.
	size_t RequestLog::SizeOf(const RequestLogEntry& e)
	{
		return sizeof e + e.Method.size() + e.Route.size() + e.Query.size() + e.Fault.size();
	}

	void RequestLog::Record(RequestLogEntry entry)
	{
		auto shared = std::make_shared<RequestLogEntry>(std::move(entry));
		const size_t size = SizeOf(*shared);
		std::lock_guard<std::mutex> lock(Mutex);
		// Numbered under the same lock as the push, so Seq rises along the deque; the binary
		// search in ToJson depends on that.
		shared->Seq = NextSeq++;
		++Counts[shared->Route];
		HeldBytes += size;
		Entries.push_back(std::move(shared));
		// The oldest go first. An entry larger than MaxBytes by itself empties the deque, itself
		// included, yet remains in Counts and the total.
		while (!Entries.empty() && (Entries.size() > Capacity || HeldBytes > MaxBytes))
		{
			HeldBytes -= SizeOf(*Entries.front());
			Entries.pop_front();
		}
	}

	uint64_t RequestLog::Total() const
	{
		std::lock_guard<std::mutex> lock(Mutex);
		// NextSeq starts at 1, so this is the number ever recorded, evicted entries included.
		return NextSeq - 1;
	}

	uint64_t RequestLog::CountOf(const std::string& route) const
	{
		std::lock_guard<std::mutex> lock(Mutex);
		const auto it = Counts.find(route);
		return it == Counts.end() ? 0 : it->second;
	}

	size_t RequestLog::Size() const
	{
		std::lock_guard<std::mutex> lock(Mutex);
		return Entries.size();
	}

	size_t RequestLog::Bytes() const
	{
		std::lock_guard<std::mutex> lock(Mutex);
		return HeldBytes;
	}

	// NextSeq is kept, so Total continues and a caller's since value remains meaningful, while the
	// route counts start again.
	void RequestLog::Clear()
	{
		std::lock_guard<std::mutex> lock(Mutex);
		Entries.clear();
		Counts.clear();
		HeldBytes = 0;
	}

	std::string RequestLog::ToJson(uint64_t since) const
	{
		uint64_t total = 0;
		std::map<std::string, uint64_t> counts;
		std::vector<EntryPtr> entries;
		{
			// Totals, counts and pointers come from one moment; formatting happens outside the
			// block so that Record is not held up by it.
			std::lock_guard<std::mutex> lock(Mutex);
			total = NextSeq - 1;
			counts = Counts;
			// Sequence numbers rise along the deque: skip what the caller has seen.
			const auto first = std::partition_point(Entries.begin(), Entries.end(), [since](const EntryPtr& e) { return e->Seq <= since; });
			entries.assign(first, Entries.end());
		}
		std::string out = "{\"total\":" + std::to_string(total) + ",\"routes\":{";
		bool first = true;
		for (const auto& [route, count] : counts)
		{
			if (!first)
				out += ',';
			first = false;
			out += JsonString(route) + ":" + std::to_string(count);
		}
		out += "},\"requests\":[";
		first = true;
		for (const EntryPtr& p : entries)
		{
			const RequestLogEntry& e = *p;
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
		size_t kept = 0;
		for (const auto& [key, value] : request.Params)
		{
			// The size is tested before a parameter is added, so the last one may pass
			// MaxQueryBytes. Of 40 short parameters, 32 are kept and "&...(8 more parameters)"
			// follows.
			if (kept == MaxParams || out.size() >= MaxQueryBytes)
			{
				out += "&...(" + std::to_string(request.Params.size() - kept) + " more parameters)";
				break;
			}
			if (!out.empty())
				out += '&';
			out += Cut(key);
			out += '=';
			// The full key decides, not its cut form, and a masked value does not reveal its
			// length.
			out += IsSecret(key) ? std::string("***") : Cut(value);
			++kept;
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
