#pragma once

#include <cstdint>
#include <string_view>

namespace DataServer
{

	// Trading calendar of the markets the server simulates: which days a market trades and
	// its session hours on the markets' local clock. Days count from 1970-01-01. The rules
	// are the shared market library's, the terminal's own, so generated series line up with
	// the days its charts keep.
	bool EsFestivo(int64_t day, std::string_view plaza);

	struct SessionHours
	{
		int Open = 9 * 3600;   // second of the day of the opening auction
		int Close = 18 * 3600; // second of the day of the closing trade
	};

	SessionHours HorarioSesion(std::string_view plaza);

	// The trading day before (after) `day` for the market; `day` itself is never returned.
	int64_t PreviousTradingDay(int64_t day, std::string_view plaza);
	int64_t NextTradingDay(int64_t day, std::string_view plaza);

} // namespace DataServer
