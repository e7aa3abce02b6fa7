/*
 * Supplies the current local time from the machine, from a simulated start that advances, or from
 * a fixed value. The factories choose the mode and Now branches on it.
 */
#include "DataServer/Clock.h"

#include <ctime>

namespace DataServer
{

	Clock Clock::Running(LocalSeconds start)
	{
		Clock c;
		c.ModeValue = Mode::Running;
		c.Start = start;
		// The steady clock does not jump when the machine's time is adjusted, so simulated time
		// advances evenly.
		c.StartedAt = std::chrono::steady_clock::now();
		return c;
	}

	Clock Clock::Frozen(LocalSeconds at)
	{
		Clock c;
		c.ModeValue = Mode::Frozen;
		c.Start = at;
		return c;
	}

	// Written by hand because an atomic member cannot be copied by default.
	Clock::Clock(const Clock& other) : ModeValue(other.ModeValue), Start(other.Start.load()), StartedAt(other.StartedAt) {}

	Clock& Clock::operator=(const Clock& other)
	{
		ModeValue = other.ModeValue;
		Start = other.Start.load();
		StartedAt = other.StartedAt;
		return *this;
	}

	LocalSeconds Clock::Now() const
	{
		switch (ModeValue)
		{
		case Mode::Frozen: return Start.load();
		case Mode::Running:
		{
			const auto elapsed = std::chrono::steady_clock::now() - StartedAt;
			return Start.load() + std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
		}
		case Mode::System: break;
		}
		const std::time_t now = std::time(nullptr);
		std::tm local{};
		localtime_r(&now, &local);
		// A leap second can be reported as 60; held at 59, it does not spill into the next minute.
		return ToSeconds(
		    {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec});
	}

	void Clock::Set(LocalSeconds t)
	{
		if (ModeValue == Mode::Frozen)
			Start = t;
	}

} // namespace DataServer
