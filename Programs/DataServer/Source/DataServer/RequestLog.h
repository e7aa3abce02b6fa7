#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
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
	// Each entry and the whole log are bounded, whatever the requests carried.
	class RequestLog
	{
	public:
		static constexpr size_t MaxParams = 32;       // parameters kept per entry
		static constexpr size_t MaxQueryBytes = 2048; // bytes of parameters kept per entry
		static constexpr size_t MaxValueBytes = 120;  // bytes kept of one key or value
		static constexpr size_t DefaultMaxBytes = 8 << 20;

		explicit RequestLog(size_t capacity = 5000, size_t maxBytes = DefaultMaxBytes);

		void Record(RequestLogEntry entry);
		// {"total":N,"routes":{route:count,...},"requests":[entries with seq > since]}
		std::string ToJson(uint64_t since) const;
		uint64_t Total() const;
		uint64_t CountOf(const std::string& route) const;
		size_t Size() const;
		size_t Bytes() const;
		void Clear();

		static std::string MaskedParams(const Request& request);
		static std::string Line(const RequestLogEntry& entry);

	private:
		// Entries are shared, so that the statistics copy pointers under the lock and write
		// their JSON after it.
		using EntryPtr = std::shared_ptr<const RequestLogEntry>;
		static size_t SizeOf(const RequestLogEntry& entry);

		mutable std::mutex Mutex;
		size_t Capacity;
		size_t MaxBytes;
		size_t HeldBytes = 0;
		uint64_t NextSeq = 1;
		std::deque<EntryPtr> Entries;
		std::map<std::string, uint64_t> Counts;
	};

	std::string JsonString(std::string_view text);

} // namespace DataServer
