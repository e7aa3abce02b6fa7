#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DataServer/CivilTime.h"

namespace DataServer
{

	// Fault injection for reliability tests; every share is a probability per request.
	struct FaultOptions
	{
		double Drop = 0;     // close the connection without an answer
		double Error500 = 0; // answer with status 500
		double Truncate = 0; // cut the body short
		double Garble = 0;   // overwrite some bytes of the body
		double Delay = 0;    // hold the answer for DelayMs
		int DelayMs = 1000;
		double Reorder = 0; // hold the answer for a random time up to ReorderMs
		int ReorderMs = 1000;
		uint64_t Seed = 1;
		std::string PathPrefix; // only requests whose path starts with it (all when empty)

		bool Any() const { return Drop > 0 || Error500 > 0 || Truncate > 0 || Garble > 0 || Delay > 0 || Reorder > 0; }
	};

	struct Options
	{
		int Port = 8421; // 0 picks a free port
		std::string DatabasePath = "DataServer.db";
		bool InMemory = false;
		uint64_t Seed = 1;
		std::string DemoUser = "demo";
		std::optional<std::string> DemoPassword;
		// The demo account's first start also fills forums of several users, with their pictures.
		bool DemoForum = true;
		std::optional<LocalSeconds> StartTime; // a simulated clock starting here
		bool FrozenClock = false;
		int64_t KdfIterations = 600000;
		int MinVersion = 0;      // clients below it must update
		int LatestVersion = 112; // clients below it are offered an update
		std::string UpdateUrl;
		std::string MakerMessage; // shown to up-to-date clients when set
		std::string MakerMessageUrl;
		int SessionDays = 30; // a session unused this long is over
		int Threads = 32;
		bool LogRequests = true;
		FaultOptions Faults;
		bool Help = false;
	};

	// Reads "--name value" and "--name=value" flags. On a bad flag returns nothing and sets
	// `error`.
	std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
	std::string UsageText();

} // namespace DataServer
