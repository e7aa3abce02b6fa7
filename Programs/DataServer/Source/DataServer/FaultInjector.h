#pragma once

#include <mutex>
#include <string>

#include "DataServer/Options.h"
#include "DataServer/Random.h"
#include "DataServer/Router.h"

namespace DataServer
{

	struct FaultPlan
	{
		bool Drop = false;
		bool Error500 = false;
		bool Truncate = false;
		bool Garble = false;
		int DelayMs = 0;

		bool Any() const { return Drop || Error500 || Truncate || Garble || DelayMs > 0; }
		std::string Describe() const; // "drop", "500", "truncate+delay(250ms)", ...
	};

	// Chooses, per request, which faults to inject. Off unless a share is set.
	class FaultInjector
	{
	public:
		explicit FaultInjector(FaultOptions options);

		bool Enabled() const { return Settings.Any(); }
		FaultPlan Plan(const std::string& path);
		// Status 500, a cut body or overwritten bytes, as planned.
		void Apply(const FaultPlan& plan, Reply& reply);

	private:
		FaultOptions Settings;
		std::mutex Mutex;
		Rng Random;
	};

} // namespace DataServer
