#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "DataServer/CivilTime.h"
#include "DataServer/Router.h"

namespace DataServer
{

	struct RequestLogEntry
	{
		uint64_t Seq = 0;
		LocalSeconds Time = 0;
		std::string Method;
		std::string Route; // e.g. "/Login?Estado=LogUnreal"
		std::string Query; // parameters with secrets masked
		int Status = 0;
		std::string Fault; // fault injected, empty when none
		double Millis = 0;
		size_t Bytes = 0;
	};

	// What requests arrived, for end-to-end tests ("/__stats") and the log line. Session
	// keys, passwords and the update token never reach it: MaskedParams replaces them.
	class RequestLog
	{
	public:
		explicit RequestLog(size_t capacity = 5000);

		void Record(RequestLogEntry entry);
		// {"total":N,"routes":{route:count,...},"requests":[entries with seq > since]}
		std::string ToJson(uint64_t since) const;
		uint64_t Total() const;
		uint64_t CountOf(const std::string& route) const;
		void Clear();

		static std::string MaskedParams(const Request& request);
		static std::string Line(const RequestLogEntry& entry);

	private:
		mutable std::mutex Mutex;
		size_t Capacity;
		uint64_t NextSeq = 1;
		std::deque<RequestLogEntry> Entries;
		std::map<std::string, uint64_t> Counts;
	};

	std::string JsonString(std::string_view text);

} // namespace DataServer
