#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace DataServer
{

	// Wall-clock time of the markets' local zone, in seconds since 1970-01-01 00:00:00 of
	// that zone. The server never converts between zones: quotes, sessions and the times
	// the terminal sends back are all read on this one clock.
	using LocalSeconds = int64_t;

	inline constexpr int64_t SecondsPerDay = 86400;

	struct CivilDate
	{
		int Year = 1970;
		int Month = 1;
		int Day = 1;
	};

	struct CivilDateTime
	{
		int Year = 1970;
		int Month = 1;
		int Day = 1;
		int Hour = 0;
		int Minute = 0;
		int Second = 0;
	};

	// Day numbers count days since 1970-01-01 (negative before it).
	int64_t DaysFromCivil(int year, int month, int day);
	CivilDate CivilFromDays(int64_t days);
	// 0 = Sunday ... 6 = Saturday.
	int WeekdayOfDay(int64_t days);

	LocalSeconds ToSeconds(const CivilDateTime& t);
	CivilDateTime FromSeconds(LocalSeconds t);

	inline int64_t DayOf(LocalSeconds t) { return t >= 0 ? t / SecondsPerDay : -((-t + SecondsPerDay - 1) / SecondsPerDay); }
	inline int SecondOfDay(LocalSeconds t) { return static_cast<int>(t - DayOf(t) * SecondsPerDay); }

	// "18/12/2026 09:05:30": two-digit day, month, hour, minute and second, four-digit year.
	std::string FormatDmyHms(LocalSeconds t);
	// "18/12/2026".
	std::string FormatDmy(int64_t day);
	// "2026-12-18 9:05:30": the last-trade time of a quote record (hour without padding).
	std::string FormatYmdHms(LocalSeconds t);

	// Reads "d/m/yyyy h:m:s" (parts of any width; "+" or "%20" may stand for the blank).
	// The time part may be missing (midnight). Nothing is returned for text that is not
	// such a date or names an impossible one.
	std::optional<LocalSeconds> ParseDmyHms(std::string_view text);

} // namespace DataServer
