#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace DataServer
{

	// A fixed set of threads that run jobs in the order they came, at most `perKey` jobs of
	// one key (a client address) at once: one client cannot keep every worker busy, and its
	// further jobs wait their turn rather than being refused.
	class WorkerPool
	{
	public:
		using Job = std::function<void()>;

		WorkerPool(int threads, size_t perKey);
		~WorkerPool();
		WorkerPool(const WorkerPool&) = delete;
		WorkerPool& operator=(const WorkerPool&) = delete;

		void Submit(const std::string& key, Job job);
		// Drops the jobs that have not started and waits for those running.
		void Stop();
		// Jobs of that key running or ready to run, and waiting behind them.
		size_t Busy(const std::string& key) const;
		size_t Waiting(const std::string& key) const;

	private:
		struct Entry
		{
			std::string Key;
			Job Run;
		};
		struct PerKey
		{
			size_t Busy = 0;
			std::deque<Entry> Waiting;
		};
		void Loop();

		size_t Limit;
		mutable std::mutex Mutex;
		std::condition_variable Ready;
		std::deque<Entry> Queue;
		std::unordered_map<std::string, PerKey> Keys;
		bool Stopping = false;
		std::vector<std::thread> Threads;
	};

} // namespace DataServer
