// The once-a-second price update answered for 500 values: in-process (the handler
// alone) and over loopback HTTP with a kept-alive connection.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "DataServer/HttpServer.h"
#include "DataServer/Service.h"

namespace
{

	using namespace DataServer;

	constexpr size_t Values = 500;

	// Wednesday 16 December 2026, 11:00: Madrid and Frankfurt trade, crypto-currencies too.
	LocalSeconds Start() { return ToSeconds({2026, 12, 16, 11, 0, 0}); }

	std::unique_ptr<Service> MakeService()
	{
		Options o;
		o.InMemory = true;
		o.KdfIterations = 1000;
		o.DemoPassword = "bench";
		o.LogRequests = false;
		return std::make_unique<Service>(o, Clock::Frozen(Start()));
	}

	// The five fixed indices first, then other values up to 500 keys, as a terminal sends.
	std::string Keys(const Universe& u)
	{
		std::string keys = "[ES0SI0000005[55[DE0008469008[22[US2605661048[145[394751213801333[3801[401495613801333[3801";
		size_t n = 5;
		for (const ValueInfo& v : u.Values())
		{
			if (n == Values)
				break;
			if (keys.find("[" + v.Isin + "[" + v.Plaza + "[") != std::string::npos)
				continue;
			keys += "[" + v.Isin + "[" + v.Plaza;
			++n;
		}
		return keys + "[";
	}

	std::string Body(const std::string& keys, LocalSeconds since)
	{
		return "Valores=" + keys + "&Hora=" + FormatDmyHms(since) + "&Cuantos=" + std::to_string(Values) +
		       "&Foro=1&Not=35754&Men=0&bhes=0&IDB=0";
	}

	// The clock moves one second per answer, as the terminal's requests do, and stops
	// before Madrid closes (a run longer than that answers the same second again).
	LocalSeconds Tick(Service& s, int64_t i)
	{
		const LocalSeconds now = Start() + std::min<int64_t>(i, 6 * 3600);
		s.Time().Set(now);
		return now;
	}

	void PriceUpdateInProcess(benchmark::State& state)
	{
		auto s = MakeService();
		const std::string keys = Keys(s->Values());
		const bool fullDay = state.range(0) == 1;
		// A warm server: the first minutes of answers are behind it.
		int64_t i = 0;
		for (; i < 300; ++i)
			s->Handle(Request::From("POST", "/ValoresActuUnreal", Body(keys, Tick(*s, i))));
		size_t bytes = 0;
		for (auto _ : state)
		{
			const LocalSeconds now = Tick(*s, i++);
			// The full day (the hour written as 7) answers every value; the last second, those that traded.
			const std::string body = Body(keys, fullDay ? DayOf(now) * SecondsPerDay + 7 * 3600 : now - 1);
			const Reply r = s->Handle(Request::From("POST", "/ValoresActuUnreal", body));
			bytes += r.Body.size();
			benchmark::DoNotOptimize(r.Body.data());
		}
		state.counters["reply_bytes"] = benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
	}
	BENCHMARK(PriceUpdateInProcess)->Arg(1)->Arg(0)->ArgName("full_day")->Unit(benchmark::kMicrosecond);

	void PriceUpdateOverLoopback(benchmark::State& state)
	{
		auto s = MakeService();
		HttpServer http(*s);
		const int port = http.Bind(0);
		http.Start();
		httplib::Client client("127.0.0.1", port);
		client.set_keep_alive(true);
		client.set_tcp_nodelay(true);
		const std::string keys = Keys(s->Values());
		int64_t i = 0;
		for (; i < 300; ++i)
			s->Handle(Request::From("POST", "/ValoresActuUnreal", Body(keys, Tick(*s, i))));
		for (auto _ : state)
		{
			const LocalSeconds now = Tick(*s, i++);
			const auto r =
			    client.Post("/ValoresActuUnreal", Body(keys, DayOf(now) * SecondsPerDay + 7 * 3600), "application/x-www-form-urlencoded");
			if (!r || r->status != 200)
			{
				state.SkipWithError("request failed");
				break;
			}
			benchmark::DoNotOptimize(r->body.data());
		}
		http.Stop();
	}
	BENCHMARK(PriceUpdateOverLoopback)->Unit(benchmark::kMicrosecond);

	// CPU seconds of this process's threads but the callers', so the server's share shows.
	double ServerCpuSeconds(const std::set<pid_t>& callers)
	{
		double ticks = 0;
		const std::filesystem::path tasks = "/proc/self/task";
		std::error_code error;
		for (const auto& task : std::filesystem::directory_iterator(tasks, error))
		{
			const pid_t tid = static_cast<pid_t>(std::atoi(task.path().filename().c_str()));
			if (callers.count(tid))
				continue;
			std::ifstream stat(task.path() / "stat");
			std::string line;
			std::getline(stat, line);
			// Fields after the command name, which is in brackets and may hold blanks.
			std::istringstream rest(line.substr(line.rfind(')') + 2));
			std::string field;
			double utime = 0, stime = 0;
			for (int i = 3; i <= 15 && rest >> field; ++i)
			{
				if (i == 14)
					utime = std::atof(field.c_str());
				if (i == 15)
					stime = std::atof(field.c_str());
			}
			ticks += utime + stime;
		}
		return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
	}

	// Several terminals at once, each on its own kept-alive connection: the server should
	// answer them side by side, not one after another.
	struct SharedServer
	{
		std::unique_ptr<Service> App;
		std::unique_ptr<HttpServer> Http;
		std::string Keys;
		std::mutex CallersMutex;
		std::set<pid_t> Callers;
		double CpuAtStart = 0;
		std::chrono::steady_clock::time_point StartedAt;
	};
	SharedServer Shared;

	void PriceUpdateManyClients(benchmark::State& state)
	{
		if (state.thread_index() == 0)
		{
			Shared.App = MakeService();
			Shared.Http = std::make_unique<HttpServer>(*Shared.App);
			Shared.Http->Bind(0);
			Shared.Http->Start();
			Shared.Keys = Keys(Shared.App->Values());
			for (int64_t i = 0; i < 300; ++i)
				Shared.App->Handle(Request::From("POST", "/ValoresActuUnreal", Body(Shared.Keys, Tick(*Shared.App, i))));
		}
		{
			std::lock_guard<std::mutex> lock(Shared.CallersMutex);
			Shared.Callers.insert(static_cast<pid_t>(syscall(SYS_gettid)));
		}
		// The server exists once every thread is inside the loop.
		std::unique_ptr<httplib::Client> client;
		for (auto _ : state)
		{
			if (!client)
			{
				client = std::make_unique<httplib::Client>("127.0.0.1", Shared.Http->Port());
				client->set_keep_alive(true);
				client->set_tcp_nodelay(true);
				if (state.thread_index() == 0)
				{
					Shared.CpuAtStart = ServerCpuSeconds(Shared.Callers);
					Shared.StartedAt = std::chrono::steady_clock::now();
				}
			}
			const LocalSeconds now = Shared.App->Time().Now();
			const auto r = client->Post(
			    "/ValoresActuUnreal", Body(Shared.Keys, DayOf(now) * SecondsPerDay + 7 * 3600), "application/x-www-form-urlencoded");
			if (!r || r->status != 200)
			{
				state.SkipWithError("request failed");
				break;
			}
			benchmark::DoNotOptimize(r->body.data());
		}
		state.SetItemsProcessed(state.iterations());
		if (state.thread_index() == 0)
		{
			const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - Shared.StartedAt).count();
			state.counters["server_cores"] = (ServerCpuSeconds(Shared.Callers) - Shared.CpuAtStart) / wall;
			Shared.Http->Stop();
			Shared.Http.reset();
			Shared.App.reset();
			std::lock_guard<std::mutex> lock(Shared.CallersMutex);
			Shared.Callers.clear();
		}
	}
	// The same requests straight to the shared service, without the HTTP front: what the
	// handler alone allows side by side.
	void PriceUpdateManyThreadsInProcess(benchmark::State& state)
	{
		if (state.thread_index() == 0)
		{
			Shared.App = MakeService();
			Shared.Keys = Keys(Shared.App->Values());
			for (int64_t i = 0; i < 300; ++i)
				Shared.App->Handle(Request::From("POST", "/ValoresActuUnreal", Body(Shared.Keys, Tick(*Shared.App, i))));
		}
		for (auto _ : state)
		{
			const LocalSeconds now = Shared.App->Time().Now();
			const Reply r =
			    Shared.App->Handle(Request::From("POST", "/ValoresActuUnreal", Body(Shared.Keys, DayOf(now) * SecondsPerDay + 7 * 3600)));
			benchmark::DoNotOptimize(r.Body.data());
		}
		state.SetItemsProcessed(state.iterations());
		if (state.thread_index() == 0)
			Shared.App.reset();
	}
	BENCHMARK(PriceUpdateManyThreadsInProcess)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

	BENCHMARK(PriceUpdateManyClients)->Threads(1)->Threads(8)->Threads(64)->UseRealTime()->Unit(benchmark::kMicrosecond);

	// The first answer of a fresh server: every value's series generated from nothing.
	void PriceUpdateColdStart(benchmark::State& state)
	{
		for (auto _ : state)
		{
			state.PauseTiming();
			auto s = MakeService();
			const std::string body = Body(Keys(s->Values()), Start() - 4 * 3600);
			state.ResumeTiming();
			benchmark::DoNotOptimize(s->Handle(Request::From("POST", "/ValoresActuUnreal", body)).Body.data());
			state.PauseTiming();
			s.reset();
			state.ResumeTiming();
		}
	}
	BENCHMARK(PriceUpdateColdStart)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
