// The once-a-second price update answered for 500 values: in-process (the handler
// alone) and over loopback HTTP with a kept-alive connection.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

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

	// A terminal's kept-alive connection, from a loopback address of its own (127.0.0.N): the
	// server answers at most a few requests of one address at once.
	class Client
	{
	public:
		Client(int port, int addressIndex)
		    : Handle(curl_easy_init()), Url("http://127.0.0.1:" + std::to_string(port) + "/ValoresActuUnreal"),
		      From("host!127.0.0." + std::to_string(10 + addressIndex % 200))
		{
			curl_easy_setopt(Handle, CURLOPT_URL, Url.c_str());
			curl_easy_setopt(Handle, CURLOPT_INTERFACE, From.c_str());
			curl_easy_setopt(Handle, CURLOPT_TCP_NODELAY, 1L);
			curl_easy_setopt(Handle, CURLOPT_NOSIGNAL, 1L);
			curl_easy_setopt(Handle, CURLOPT_TIMEOUT, 30L);
			curl_easy_setopt(Handle, CURLOPT_WRITEFUNCTION, &Client::Collect);
			curl_easy_setopt(Handle, CURLOPT_WRITEDATA, &Body);
		}
		~Client() { curl_easy_cleanup(Handle); }
		Client(const Client&) = delete;
		Client& operator=(const Client&) = delete;

		// Posts the form; false unless answered 200.
		bool Post(const std::string& form)
		{
			Body.clear();
			curl_easy_setopt(Handle, CURLOPT_POSTFIELDS, form.c_str());
			curl_easy_setopt(Handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
			long status = 0;
			if (curl_easy_perform(Handle) != CURLE_OK)
				return false;
			curl_easy_getinfo(Handle, CURLINFO_RESPONSE_CODE, &status);
			return status == 200;
		}
		const std::string& Answer() const { return Body; }

	private:
		static size_t Collect(char* data, size_t size, size_t count, void* into)
		{
			static_cast<std::string*>(into)->append(data, size * count);
			return size * count;
		}
		CURL* Handle;
		std::string Url;
		std::string From;
		std::string Body;
	};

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
		Client client(port, 0);
		const std::string keys = Keys(s->Values());
		int64_t i = 0;
		for (; i < 300; ++i)
			s->Handle(Request::From("POST", "/ValoresActuUnreal", Body(keys, Tick(*s, i))));
		for (auto _ : state)
		{
			const LocalSeconds now = Tick(*s, i++);
			if (!client.Post(Body(keys, DayOf(now) * SecondsPerDay + 7 * 3600)))
			{
				state.SkipWithError("request failed");
				break;
			}
			benchmark::DoNotOptimize(client.Answer().data());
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
		std::unique_ptr<Client> client;
		for (auto _ : state)
		{
			if (!client)
			{
				client = std::make_unique<Client>(Shared.Http->Port(), state.thread_index());
				if (state.thread_index() == 0)
				{
					Shared.CpuAtStart = ServerCpuSeconds(Shared.Callers);
					Shared.StartedAt = std::chrono::steady_clock::now();
				}
			}
			const LocalSeconds now = Shared.App->Time().Now();
			if (!client->Post(Body(Shared.Keys, DayOf(now) * SecondsPerDay + 7 * 3600)))
			{
				state.SkipWithError("request failed");
				break;
			}
			benchmark::DoNotOptimize(client->Answer().data());
		}
		client.reset();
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
