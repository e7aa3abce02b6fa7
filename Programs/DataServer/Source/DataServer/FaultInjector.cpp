/*
 * Decides per request which failures to simulate and damages the finished reply to match. Plan
 * draws the faults, Apply carries out the 500 and the body changes, and a planned drop or delay is
 * left to the caller. Both draw from one seeded generator, so the mutex guards each draw.
 */
#include "DataServer/FaultInjector.h"

#include "DataServer/Text.h"

namespace DataServer
{

	std::string FaultPlan::Describe() const
	{
		std::string out;
		auto add = [&out](const std::string& part)
		{
			if (!out.empty())
				out += '+';
			out += part;
		};
		if (Drop)
			add("drop");
		if (Error500)
			add("500");
		if (Truncate)
			add("truncate");
		if (Garble)
			add("garble");
		if (DelayMs > 0)
			add("delay(" + std::to_string(DelayMs) + "ms)");
		return out;
	}

	// Random is built from Settings.Seed, so Settings has to stay declared before Random in the
	// class.
	FaultInjector::FaultInjector(FaultOptions options) : Settings(std::move(options)), Random(Settings.Seed) {}

	FaultPlan FaultInjector::Plan(const std::string& path)
	{
		FaultPlan plan;
		if (!Settings.Any())
			return plan;
		if (!Settings.PathPrefix.empty() && !StartsWithNoCase(path, Settings.PathPrefix))
			return plan;
		std::lock_guard<std::mutex> lock(Mutex);
		// One draw per kind in a fixed order, so a seed gives the same sequence of plans.
		const bool drop = Random.Uniform() < Settings.Drop;
		const bool error = Random.Uniform() < Settings.Error500;
		const bool truncate = Random.Uniform() < Settings.Truncate;
		const bool garble = Random.Uniform() < Settings.Garble;
		const bool delay = Random.Uniform() < Settings.Delay;
		const bool reorder = Random.Uniform() < Settings.Reorder;
		const double reorderShare = Random.Uniform();
		plan.Drop = drop;
		// A drop rules out the other reply faults and a 500 rules out body damage, while truncate
		// and garble can combine.
		plan.Error500 = !drop && error;
		plan.Truncate = !drop && !plan.Error500 && truncate;
		plan.Garble = !drop && !plan.Error500 && garble;
		if (delay)
			plan.DelayMs += Settings.DelayMs;
		// Both waits add up: DelayMs 200 plus a share of 0.5 of ReorderMs 300 gives 350 ms.
		if (reorder)
			plan.DelayMs += static_cast<int>(reorderShare * Settings.ReorderMs);
		return plan;
	}

	void FaultInjector::Apply(const FaultPlan& plan, Reply& reply)
	{
		if (plan.Error500)
		{
			reply = Reply{500, "Error interno del servidor", "text/plain; charset=utf-8", "injected fault"};
			return;
		}
		if (!plan.Truncate && !plan.Garble)
			return;
		std::lock_guard<std::mutex> lock(Mutex);
		if (plan.Truncate)
		{
			reply.Body.resize(reply.Body.size() <= 1 ? 0 : Random.Below(reply.Body.size()));
		}
		if (plan.Garble && !reply.Body.empty())
		{
			// Field ends and number separators are what a reader trips over; mix them in.
			static const char noise[] = "[[,,..09azAZ}%\xff\x01";
			// A 100-byte body gets 1 + 100 / 20 = 6 overwrites, which may hit the same byte twice;
			// sizeof noise - 1 leaves out the closing null.
			const size_t count = 1 + reply.Body.size() / 20;
			for (size_t i = 0; i < count; ++i)
			{
				reply.Body[Random.Below(reply.Body.size())] = noise[Random.Below(sizeof noise - 1)];
			}
		}
	}

} // namespace DataServer
