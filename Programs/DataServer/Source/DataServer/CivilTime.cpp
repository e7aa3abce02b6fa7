#include "DataServer/CivilTime.h"

#include <charconv>
#include <cstdio>

namespace DataServer
{

	// Howard Hinnant's days-from-civil algorithm (proleptic Gregorian calendar).
	int64_t DaysFromCivil(int year, int month, int day)
	{
		const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
		const int64_t era = (y >= 0 ? y : y - 399) / 400;
		const int64_t yoe = y - era * 400;
		const int64_t mp = (month + 9) % 12;
		const int64_t doy = (153 * mp + 2) / 5 + day - 1;
		const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
		return era * 146097 + doe - 719468;
	}

	CivilDate CivilFromDays(int64_t days)
	{
		const int64_t z = days + 719468;
		const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
		const int64_t doe = z - era * 146097;
		const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
		const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
		const int64_t mp = (5 * doy + 2) / 153;
		const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
		const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
		const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
		return {year, month, day};
	}

	int WeekdayOfDay(int64_t days)
	{
		// 1970-01-01 was a Thursday.
		const int64_t w = (days + 4) % 7;
		return static_cast<int>(w < 0 ? w + 7 : w);
	}

	LocalSeconds ToSeconds(const CivilDateTime& t)
	{
		return DaysFromCivil(t.Year, t.Month, t.Day) * SecondsPerDay + t.Hour * 3600 + t.Minute * 60 + t.Second;
	}

	CivilDateTime FromSeconds(LocalSeconds t)
	{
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

		bool ReadPart(std::string_view& rest, char separator, int& out, bool last)
		{
			size_t end = last ? rest.size() : rest.find(separator);
			if (end == std::string_view::npos || end == 0 || end > 4)
				return false;
			const std::string_view part = rest.substr(0, end);
			const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
			if (ec != std::errc() || ptr != part.data() + part.size())
				return false;
			rest.remove_prefix(last ? rest.size() : end + 1);
			return true;
		}

		bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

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
		if (t.Year < 1900 || t.Year > 9999 || t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > DaysInMonth(t.Year, t.Month) ||
		    t.Hour < 0 || t.Hour > 23 || t.Minute < 0 || t.Minute > 59 || t.Second < 0 || t.Second > 59)
		{
			return std::nullopt;
		}
		return ToSeconds(t);
	}

} // namespace DataServer
