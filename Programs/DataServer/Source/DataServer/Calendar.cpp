/*
 * Answers trading-day and session-hour questions by classifying the market name and passing the
 * result to the shared calendar library. It keeps no state, and the holiday check and both day
 * steps pick the calendar in the same way, so they agree on which days trade.
 */
#include "DataServer/Calendar.h"

#include "MarketCalendar/MarketCalendar.h"

namespace DataServer
{

	bool EsFestivo(int64_t day, std::string_view plaza)
	{
		return MarketCalendar::IsHoliday(day, MarketCalendar::CalendarOf(MarketCalendar::Classify(plaza)));
	}

	SessionHours HorarioSesion(std::string_view plaza)
	{
		// The generated market trades a round-the-clock session to the day's last second.
		const MarketCalendar::SessionHours hours =
		    MarketCalendar::OwnSession(MarketCalendar::Classify(plaza), MarketCalendar::Clock::Seconds)
		        .value_or(MarketCalendar::DefaultSession);
		// Copied field by field because the library's SessionHours is a separate type from the
		// server's.
		return {hours.Open, hours.Close};
	}

	int64_t PreviousTradingDay(int64_t day, std::string_view plaza)
	{
		return MarketCalendar::Shift(day, -1, MarketCalendar::CalendarOf(MarketCalendar::Classify(plaza)));
	}

	int64_t NextTradingDay(int64_t day, std::string_view plaza)
	{
		return MarketCalendar::Shift(day, 1, MarketCalendar::CalendarOf(MarketCalendar::Classify(plaza)));
	}

} // namespace DataServer
