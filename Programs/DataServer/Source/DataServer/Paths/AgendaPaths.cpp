/*
 * Answers a request for one day's financial calendar with three generated lists written one after
 * another: economic releases, target price changes and upcoming dividends. The date text is
 * checked first, then the three writers append to the same reply, each a count followed by that
 * many records, so an empty list still has to write its 0. Releases and recommendations come from
 * random generators seeded by the market seed and the day, which makes a repeated request draw the
 * same items. Dividends are worked out from each stock's payment rule, and prices come from the
 * market's quote at the current clock time.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "DataServer/Calendar.h"
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Random.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{
	namespace
	{

		// Recommendations are drawn from this index's stocks. The plaza below decides which days
		// are holidays for them and which stocks the dividend list considers.
		constexpr const char* CalendarIndex = "ES0SI0000005";
		constexpr const char* CalendarPlaza = "55";
		// Days ahead an upcoming dividend is listed, and how many at most.
		constexpr int64_t DividendHorizon = 30;
		constexpr size_t MaxDividends = 8;

		struct EventKind
		{
			int Country; // 0 Spain, 1 euro area, 2 Germany, 3 United States, 4 France, 5 Italy
			const char* Name;
			double Level;  // a typical previous figure
			double Spread; // how far a figure moves from one release to the next
			const char* Unit;
		};

		// Entries are drawn by position, so adding, removing or reordering them changes the events
		// generated for a given seed. Level and Spread are in the entry's own unit.
		constexpr std::array<EventKind, 22> EventKinds{{
		    {0, "PIB trimestral (Espana)", 0.6, 0.3, "%"},
		    {0, "IPC interanual (Espana)", 2.8, 0.4, "%"},
		    {0, "Paro registrado (Espana)", 27.5, 6.0, "K"},
		    {0, "Produccion industrial (Espana)", 1.2, 0.8, "%"},
		    {0, "Ventas minoristas (Espana)", 2.1, 0.9, "%"},
		    {0, "Subasta de Letras a 12 meses", 2.9, 0.2, "%"},
		    {1, "IPC armonizado (Zona euro)", 2.4, 0.3, "%"},
		    {1, "PMI manufacturero (Zona euro)", 47.8, 1.5, ""},
		    {1, "Decision de tipos del BCE", 3.0, 0.25, "%"},
		    {1, "Confianza del consumidor (Zona euro)", -14.5, 1.5, ""},
		    {2, "Indice ZEW (Alemania)", 12.0, 6.0, ""},
		    {2, "Indice Ifo (Alemania)", 86.5, 1.5, ""},
		    {2, "PIB trimestral (Alemania)", 0.1, 0.3, "%"},
		    {2, "Pedidos de fabrica (Alemania)", -0.4, 1.5, "%"},
		    {3, "Nominas no agricolas (EEUU)", 180.0, 40.0, "K"},
		    {3, "Peticiones de subsidio (EEUU)", 215.0, 12.0, "K"},
		    {3, "IPC subyacente (EEUU)", 3.3, 0.2, "%"},
		    {3, "Ventas minoristas (EEUU)", 0.4, 0.5, "%"},
		    {3, "Inventarios de crudo (EEUU)", -1.2, 3.0, "M"},
		    {4, "IPC (Francia)", 2.2, 0.3, "%"},
		    {4, "PMI servicios (Francia)", 48.6, 1.5, ""},
		    {5, "Tasa de paro (Italia)", 7.4, 0.3, "%"},
		}};

		constexpr std::array<const char*, 6> Firms{
		    "Banco Norte", "Valores Sur", "Analistas Iberia", "Capital Research", "Bolsa Partners", "Gestion Atlantica"};

		// "dd/mm/yyyy": one or two digits for day and month, four for the year, nothing else.
		std::optional<int64_t> DayOfText(const std::string& text)
		{
			// For "5/11/2024" a is 1 and b is 4, leaving 1, 2 and 4 characters for the parts. A
			// missing slash makes b npos, which is tested before b is used in arithmetic.
			const size_t a = text.find('/');
			const size_t b = a == std::string::npos ? a : text.find('/', a + 1);
			if (b == std::string::npos || a < 1 || a > 2 || b - a - 1 < 1 || b - a - 1 > 2 || text.size() - b - 1 != 4)
				return std::nullopt;
			if (!std::all_of(text.begin(), text.end(), [](char c) { return c == '/' || (c >= '0' && c <= '9'); }))
				return std::nullopt;
			const int day = std::stoi(text.substr(0, a));
			const int month = std::stoi(text.substr(a + 1, b - a - 1));
			const int year = std::stoi(text.substr(b + 1));
			if (year < 1970 || year > 2200 || month < 1 || month > 12 || day < 1)
				return std::nullopt;
			// Day has no upper limit above, so the round trip catches dates that don't exist: 31/4
			// comes back as a different date and is refused.
			const int64_t days = DaysFromCivil(year, month, day);
			const CivilDate back = CivilFromDays(days);
			if (back.Day != day || back.Month != month || back.Year != year)
				return std::nullopt;
			return days;
		}

		std::string Figure(double value, const char* unit) { return FormatDecimal(value, 1) + unit; }

		// A weekday's releases, in time order; released ones (at or before now) carry their figure.
		void WriteEvents(ReplyWriter& w, uint64_t seed, int64_t day, LocalSeconds now)
		{
			const int weekday = WeekdayOfDay(day);
			if (weekday == 0 || weekday == 6)
			{
				w.Int(0);
				return;
			}
			// Multiplying by 3 and adding 1 here and 2 in the recommendations gives each day and
			// list its own stream, so a change in one list's draws doesn't disturb the other.
			Rng rng(SubSeed(seed, static_cast<uint64_t>(day) * 3 + 1));
			const int count = 5 + static_cast<int>(rng.Below(6));
			std::vector<int> slots; // quarter hours from 07:00 to 17:45
			// Draws again on a repeated slot, so times are distinct. It ends because at most 10 of
			// the 44 slots are needed.
			while (static_cast<int>(slots.size()) < count)
			{
				const int slot = 28 + static_cast<int>(rng.Below(44));
				if (std::find(slots.begin(), slots.end(), slot) == slots.end())
					slots.push_back(slot);
			}
			std::sort(slots.begin(), slots.end());
			w.Int(count);
			for (int i = 0; i < count; ++i)
			{
				const EventKind& kind = EventKinds[rng.Below(EventKinds.size())];
				// A slot is 900 seconds: slot 30 is 27000 seconds, or 07:30.
				const LocalSeconds at = day * SecondsPerDay + slots[static_cast<size_t>(i)] * 900;
				// Each figure builds on the one before. With level 2.8, spread 0.4 and draws 0.5,
				// -0.25 and 0.5, previous is 3.0, forecast 2.9 and actual 3.1. The actual is drawn
				// even before its release, so the later draws, and with them the rest of the day,
				// don't change as the clock passes an event.
				const double previous = kind.Level + kind.Spread * rng.Uniform(-1.0, 1.0);
				const double forecast = previous + kind.Spread * rng.Uniform(-0.5, 0.5);
				const double actual = forecast + kind.Spread * rng.Uniform(-0.6, 0.6);
				const std::string forecastText = Figure(forecast, kind.Unit);
				std::string actualText, colour = "0";
				if (at <= now)
				{
					actualText = Figure(actual, kind.Unit);
					// Compared as printed, so 2.84 against 2.81 counts as equal and keeps "0".
					// Otherwise "1" means above the forecast and "2" below it.
					const std::string rounded = Figure(actual, "");
					if (rounded != Figure(forecast, ""))
						colour = actual > forecast ? "1" : "2";
				}
				// Day 20000 and index 3 give id 2000003. Recommendations use the same formula, so
				// an id is unique only within its own list.
				w.Int(day * 100 + i)
				    .Put(FormatDmyHms(at))
				    .Int(kind.Country)
				    .Int(static_cast<int64_t>(rng.Below(3)))
				    .Text(kind.Name)
				    .Put(colour)
				    .Put(actualText)
				    .Put(forecastText)
				    .Put(Figure(previous, kind.Unit));
			}
		}

		// The trading day's changes of target price by firms, on shares of the index.
		void WriteRecommendations(ReplyWriter& w, Service& service, int64_t day, LocalSeconds now)
		{
			std::vector<const ValueInfo*> shares;
			for (const ValueInfo* v : service.Values().List(CalendarIndex))
			{
				if (v->Kind == ValueKind::Stock)
					shares.push_back(v);
			}
			// The empty test also keeps the draw below from picking out of an empty list.
			if (EsFestivo(day, CalendarPlaza) || shares.empty())
			{
				w.Int(0);
				return;
			}
			Rng rng(SubSeed(service.Prices().Seed(), static_cast<uint64_t>(day) * 3 + 2));
			const int count = static_cast<int>(rng.Below(6));
			w.Int(count);
			for (int i = 0; i < count; ++i)
			{
				const ValueInfo& v = *shares[rng.Below(shares.size())];
				// The share and the factors are fixed by the seed and day, but the price is the
				// one at `now`, so the amounts move with the market. The same share can be drawn
				// more than once.
				const double last = service.Prices().QuoteAt(v, now).Last;
				const double previous = last * rng.Uniform(0.95, 1.3);
				const double target = previous * rng.Uniform(0.88, 1.15);
				w.Int(day * 100 + i)
				    .Put(FormatDmyHms(day * SecondsPerDay + 8 * 3600 + 30 * 60))
				    .Text(v.ShortName)
				    .Put(v.Isin)
				    .Put(v.Plaza)
				    .Text(Firms[rng.Below(Firms.size())])
				    .Decimal(previous, v.Decimals)
				    .Decimal(target, v.Decimals)
				    .Decimal((target / previous - 1.0) * 100.0, 2);
			}
		}

		// A candidate payment, with its ex-date already moved off a holiday.
		struct Upcoming
		{
			int64_t ExDay;
			const ValueInfo* Value;
		};

		// Ex-dividend days from the day on, by the rule the generated market pays by.
		void WriteDividends(ReplyWriter& w, Service& service, int64_t day, LocalSeconds now)
		{
			std::vector<Upcoming> upcoming;
			const int year = CivilFromDays(day).Year;
			for (const ValueInfo& v : service.Values().Values())
			{
				if (v.Kind != ValueKind::Stock || v.Plaza != CalendarPlaza || v.DividendsPerYear <= 0)
					continue;
				// The next year is included because a window starting in December reaches into
				// January.
				for (int y = year; y <= year + 1; ++y)
				{
					for (int k = 0; k < v.DividendsPerYear; ++k)
					{
						// Payments are six months apart: a first month of 1 with two payments
						// gives January and July. The window is tested after the holiday shift,
						// and both its ends count.
						int64_t ex = DaysFromCivil(y, v.DividendMonth + 6 * k, v.DividendDay);
						if (EsFestivo(ex, v.Plaza))
							ex = NextTradingDay(ex, v.Plaza);
						if (ex >= day && ex <= day + DividendHorizon)
							upcoming.push_back({ex, &v});
					}
				}
			}
			// Sorting before the cut keeps the nearest dates. The id breaks ties, so the same
			// stocks survive the cut each time.
			std::sort(upcoming.begin(), upcoming.end(),
			    [](const Upcoming& a, const Upcoming& b) { return a.ExDay != b.ExDay ? a.ExDay < b.ExDay : a.Value->Id < b.Value->Id; });
			if (upcoming.size() > MaxDividends)
				upcoming.resize(MaxDividends);
			w.Int(static_cast<int64_t>(upcoming.size()));
			for (const Upcoming& u : upcoming)
			{
				const ValueInfo& v = *u.Value;
				const double last = service.Prices().QuoteAt(v, now).Last;
				// The yearly yield is a fraction split evenly over the payments: a price of 10, a
				// yield of 0.04 and two payments give 0.2, written with 2.00 percent.
				const double amount = std::round(last * v.DividendYield / v.DividendsPerYear * 1000) / 1000;
				// Payment falls two trading days after the ex-date: without holidays, a Thursday
				// leads to Monday.
				const int64_t paid = NextTradingDay(NextTradingDay(u.ExDay, v.Plaza), v.Plaza);
				w.Int(v.Id)
				    .Put(FormatDmyHms(u.ExDay * SecondsPerDay + 9 * 3600))
				    .Put(FormatDmyHms(paid * SecondsPerDay + 9 * 3600))
				    .Text(v.ShortName)
				    .Put(v.Isin)
				    .Put(v.Plaza)
				    .Decimal(amount, 3)
				    .Decimal(last > 0 ? amount / last * 100.0 : 0.0, 2);
			}
		}

	} // namespace

	// The handler keeps a reference to the service, which must therefore outlive the router's use
	// of it.
	void RegisterAgendaPaths(Router& router, Service& service)
	{
		// A day's calendar: the events, today's recommendations and the upcoming dividends, each a
		// count and its records; the same for the 3D board and the home panel.
		router.AddSelected("/UsersFavoritosUnreal", "Tipo", "11",
		    [&service](const Request& r)
		    {
			    const std::string* fecha = r.Param("Fecha");
			    if (!fecha || fecha->empty())
				    return Reply::Refused(400, "missing parameter Fecha");
			    const std::optional<int64_t> day = DayOfText(*fecha);
			    if (!day)
				    return Reply::Refused(400, "Fecha is a date dd/mm/yyyy");
			    // Read once, so the three lists describe the same moment.
			    const LocalSeconds now = service.Time().Now();
			    ReplyWriter w;
			    w.Reserve(4096);
			    // The lists carry no labels, so this order is part of the reply format.
			    WriteEvents(w, service.Prices().Seed(), *day, now);
			    WriteRecommendations(w, service, *day, now);
			    WriteDividends(w, service, *day, now);
			    return Reply::Ok(w.Take());
		    });
	}

} // namespace DataServer
