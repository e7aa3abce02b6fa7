#pragma once

#include <atomic>
#include <chrono>

#include "DataServer/CivilTime.h"

namespace DataServer
{

	// The server's notion of "now" on the markets' local clock. By default the machine's
	// local time; a start time makes it a simulated clock that runs at real speed from
	// there, or stands still (tests move it by hand).
	class Clock
	{
	public:
		enum class Mode
		{
			System,
			Running,
			Frozen
		};

		Clock() = default;
		static Clock System() { return Clock(); }
		static Clock Running(LocalSeconds start);
		static Clock Frozen(LocalSeconds at);

		Clock(const Clock& other);
		Clock& operator=(const Clock& other);

		LocalSeconds Now() const;
		// Moves a frozen clock; the other kinds ignore it.
		void Set(LocalSeconds t);
		Mode GetMode() const { return ModeValue; }

	private:
		Mode ModeValue = Mode::System;
		std::atomic<LocalSeconds> Start{0};
		std::chrono::steady_clock::time_point StartedAt{};
	};

} // namespace DataServer
