// The once-a-second price update answered for 500 values: in-process (the handler
// alone) and over loopback HTTP with a kept-alive connection.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <memory>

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
