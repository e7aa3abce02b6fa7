/*
 * Converts between day numbers, seconds on the local clock and the date texts the server reads and
 * writes. Day arithmetic is left to the shared library, and the time of day is added or split off
 * here. The formatters go through FromSeconds or CivilFromDays, while ParseDmyHms checks its parts
 * before handing them to ToSeconds, which does no checking itself.
 */
#include "DataServer/CivilTime.h"

#include <cstdio>
#include <optional>

#include "DataServer/Text.h"
#include "MarketCalendar/MarketCalendar.h"

namespace DataServer
{

	// The shared market library's civil days, so both count the same days.
	int64_t DaysFromCivil(int year, int month, int day) { return MarketCalendar::DaysFromCivil(year, month, day); }

	CivilDate CivilFromDays(int64_t days)
	{
		const MarketCalendar::CivilDate c = MarketCalendar::CivilFromDays(days);
		return {static_cast<int>(c.Year), c.Month, c.DayOfMonth};
	}

	// 0 = Sunday here, 0 = Monday in the library.
	int WeekdayOfDay(int64_t days) { return (MarketCalendar::Weekday(days) + 1) % 7; }

	// 1970-01-02 01:01:01 gives 1 * 86400 + 3600 + 60 + 1 = 90061. Out-of-range parts are not
	// refused; they simply carry into the sum.
	LocalSeconds ToSeconds(const CivilDateTime& t)
	{
		return DaysFromCivil(t.Year, t.Month, t.Day) * SecondsPerDay + t.Hour * 3600 + t.Minute * 60 + t.Second;
	}

	CivilDateTime FromSeconds(LocalSeconds t)
	{
		// DayOf rounds down, so the second of the day is not negative even before 1970: t = -1 is
		// day -1, second 86399, which reads as 1969-12-31 23:59:59.
		const int64_t day = DayOf(t);
		const int sod = SecondOfDay(t);
		const CivilDate d = CivilFromDays(day);
		return {d.Year, d.Month, d.Day, sod / 3600, (sod / 60) % 60, sod % 60};
	}

	std::string FormatDmyHms(LocalSeconds t)
	{
		const CivilDateTime c = FromSeconds(t);
		char buf[48];
		std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", c.Day, c.Month, c.Year, c.Hour, c.Minute, c.Second);
		return buf;
	}

	std::string FormatDmy(int64_t day)
	{
		const CivilDate c = CivilFromDays(day);
		char buf[24];
		std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", c.Day, c.Month, c.Year);
		return buf;
	}

	std::string FormatYmdHms(LocalSeconds t)
	{
		const CivilDateTime c = FromSeconds(t);
		char buf[48];
		std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %d:%02d:%02d", c.Year, c.Month, c.Day, c.Hour, c.Minute, c.Second);
		return buf;
	}

	namespace
	{

		// Takes one number of 1 to 4 characters off the front of `rest`, along with its separator;
		// the last part must use up everything that remains. On failure neither `out` nor `rest`
		// changes.
		bool ReadPart(std::string_view& rest, char separator, int& out, bool last)
		{
			size_t end = last ? rest.size() : rest.find(separator);
			if (end == std::string_view::npos || end == 0 || end > 4)
				return false;
			const std::optional<int> value = ReadInteger<int>(rest.substr(0, end));
			if (!value)
				return false;
			out = *value;
			rest.remove_prefix(last ? rest.size() : end + 1);
			return true;
		}

		bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

		// The month must already be 1 to 12, since it indexes the table.
		int DaysInMonth(int y, int m)
		{
			static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
			return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
		}

	} // namespace

	std::optional<LocalSeconds> ParseDmyHms(std::string_view text)
	{
		std::string normalised;
		normalised.reserve(text.size());
		for (size_t i = 0; i < text.size(); ++i)
		{
			if (text[i] == '+')
			{
				normalised += ' ';
			}
			else if (text.substr(i, 3) == "%20")
			{
				normalised += ' ';
				// Skips two characters; the loop's own step skips the third. substr stops at the
				// end of the text, so a lone "%" there is kept as it is.
				i += 2;
			}
			else
			{
				normalised += text[i];
			}
		}
		std::string_view rest = normalised;
		while (!rest.empty() && rest.front() == ' ')
			rest.remove_prefix(1);
		while (!rest.empty() && rest.back() == ' ')
			rest.remove_suffix(1);

		CivilDateTime t;
		const size_t blank = rest.find(' ');
		// With no blank, substr takes the whole text as the date, and the hour, minute and second
		// keep their default of 0. "18/12/2026+9:05:30" has become "18/12/2026 9:05:30" by now and
		// splits into date and time.
		std::string_view date = rest.substr(0, blank);
		std::string_view time = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
		while (!time.empty() && time.front() == ' ')
			time.remove_prefix(1);
		if (!ReadPart(date, '/', t.Day, false) || !ReadPart(date, '/', t.Month, false) || !ReadPart(date, '/', t.Year, true))
		{
			return std::nullopt;
		}
		if (!time.empty())
		{
			if (!ReadPart(time, ':', t.Hour, false) || !ReadPart(time, ':', t.Minute, false) || !ReadPart(time, ':', t.Second, true))
			{
				return std::nullopt;
			}
		}
		// The order matters: the month is checked before DaysInMonth uses it. 29/02/2023 fails
		// here because that February has 28 days, while 29/02/2024 passes.
		if (t.Year < 1900 || t.Year > 9999 || t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > DaysInMonth(t.Year, t.Month) ||
		    t.Hour < 0 || t.Hour > 23 || t.Minute < 0 || t.Minute > 59 || t.Second < 0 || t.Second > 59)
		{
			return std::nullopt;
		}
		return ToSeconds(t);
	}

} // namespace DataServer
