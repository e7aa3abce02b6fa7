#include "DataServer/WorkerPool.h"

#include <algorithm>

namespace DataServer
{

	WorkerPool::WorkerPool(int threads, size_t perKey) : Limit(std::max<size_t>(1, perKey))
	{
		for (int i = 0; i < std::max(1, threads); ++i)
			Threads.emplace_back([this] { Loop(); });
	}

	WorkerPool::~WorkerPool() { Stop(); }

	void WorkerPool::Submit(const std::string& key, Job job)
	{
		{
			std::lock_guard<std::mutex> lock(Mutex);
			if (Stopping)
				return;
			PerKey& k = Keys[key];
			if (k.Busy >= Limit)
			{
				k.Waiting.push_back({key, std::move(job)});
				return;
			}
			++k.Busy;
			Queue.push_back({key, std::move(job)});
		}
		Ready.notify_one();
	}

	void WorkerPool::Stop()
	{
		{
			std::lock_guard<std::mutex> lock(Mutex);
			Stopping = true;
			Queue.clear();
			Keys.clear();
		}
		Ready.notify_all();
		for (std::thread& t : Threads)
		{
			if (t.joinable())
				t.join();
		}
		Threads.clear();
	}

	size_t WorkerPool::Busy(const std::string& key) const
	{
		std::lock_guard<std::mutex> lock(Mutex);
		const auto it = Keys.find(key);
		return it == Keys.end() ? 0 : it->second.Busy;
	}

	size_t WorkerPool::Waiting(const std::string& key) const
	{
		std::lock_guard<std::mutex> lock(Mutex);
		const auto it = Keys.find(key);
		return it == Keys.end() ? 0 : it->second.Waiting.size();
	}

	void WorkerPool::Loop()
	{
		while (true)
		{
			Entry entry;
			{
				std::unique_lock<std::mutex> lock(Mutex);
				Ready.wait(lock, [this] { return Stopping || !Queue.empty(); });
				if (Stopping)
					return;
				entry = std::move(Queue.front());
				Queue.pop_front();
			}
			entry.Run();
			entry.Run = nullptr; // what the job held goes before the next one starts
			bool more = false;
			{
				std::lock_guard<std::mutex> lock(Mutex);
				if (Stopping)
					return;
				const auto it = Keys.find(entry.Key);
				if (it == Keys.end())
					continue;
				PerKey& k = it->second;
				if (!k.Waiting.empty())
				{
					// The key's place goes to its own next job, which keeps its turn.
					Queue.push_back(std::move(k.Waiting.front()));
					k.Waiting.pop_front();
					more = true;
				}
				else if (--k.Busy == 0)
				{
					Keys.erase(it);
				}
			}
			if (more)
				Ready.notify_one();
		}
	}

} // namespace DataServer
