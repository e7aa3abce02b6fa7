#pragma once

#include "Core/CoreMinimal.h"
#include "MarketCalendar/MarketCalendar.h"

#include <string_view>

// The chart engine's view of the shared market calendar: which days the markets of the charts
// trade, and counts of trading days between date-times.
//
// Days are numbered from 1 January of the year 1 (a Monday), as the engine's date-times count.
// Counting uses the running total of trading days, so no count walks the days in between.
class FCalendarioMercado
{
public:
	// The chart engine's calendars, as the shared market library resolves them.
	enum class ECalendario : uint8
	{
		// Weekends, the European table and 26 December 2011: "55" and every market without a rule of its own.
		Europeo = static_cast<uint8>(MarketCalendar::Calendar::European),
		// The European calendar plus the German days: "22".
		Aleman = static_cast<uint8>(MarketCalendar::Calendar::German),
		// Weekends, the United States table and 26 December 2011: "65", "67", "145", "152".
		EEUU = static_cast<uint8>(MarketCalendar::Calendar::UnitedStates),
		// Weekends and 26 December 2011: "244" and "0".
		FinesDeSemana = static_cast<uint8>(MarketCalendar::Calendar::WeekendsOnly),
		// Every day trades: "2" and "3801".
		Continuo = static_cast<uint8>(MarketCalendar::Calendar::EveryDay)
	};

	static MarketCalendar::Market Mercado(const FString& Plaza)
	{
		return MarketCalendar::Classify(std::u16string_view(Plaza.GetStorage()));
	}
	static ECalendario De(MarketCalendar::Market Mercado) { return static_cast<ECalendario>(MarketCalendar::CalendarOf(Mercado)); }
	static MarketCalendar::Calendar Comun(ECalendario Calendario) { return static_cast<MarketCalendar::Calendar>(Calendario); }
	// The shared library counts days from 1970; the engine's date-times from the year 1.
	static MarketCalendar::Day DiaComun(int64 Dia) { return Dia - MarketCalendar::DaysFromYearOne; }

	static ECalendario De(const FString& Plaza) { return De(Mercado(Plaza)); }
	// Markets whose historic charts count calendar days rather than trading days.
	static bool CuentaDiasNaturales(const FString& Plaza) { return MarketCalendar::CountsCalendarDays(Mercado(Plaza)); }

	static int64 NumeroDia(const FDateTime& Fecha);
	static FDateTime FechaDeDia(int64 Dia);

	static bool EsFestivo(const FDateTime& Fecha, const FString& Plaza) { return EsFestivo(NumeroDia(Fecha), De(Plaza)); }
	static bool EsFestivo(int64 Dia, ECalendario Calendario) { return MarketCalendar::IsHoliday(DiaComun(Dia), Comun(Calendario)); }

	// Trading days d with Desde <= d < Hasta; 0 when Hasta is not after Desde.
	static int64 Habiles(int64 Desde, int64 Hasta, ECalendario Calendario)
	{
		return MarketCalendar::TradingDays(DiaComun(Desde), DiaComun(Hasta), Comun(Calendario));
	}
	// The N-th trading day after Dia (N > 0) or before it (N < 0); Dia itself for N = 0.
	static int64 Desplaza(int64 Dia, int64 N, ECalendario Calendario)
	{
		return Dia + (MarketCalendar::Shift(DiaComun(Dia), N, Comun(Calendario)) - DiaComun(Dia));
	}
	// Dia when it trades, otherwise the nearest trading day before (after) it.
	static int64 HabilAnterior(int64 Dia, ECalendario Calendario)
	{
		return EsFestivo(Dia, Calendario) ? Desplaza(Dia, -1, Calendario) : Dia;
	}
	static int64 HabilSiguiente(int64 Dia, ECalendario Calendario)
	{
		return EsFestivo(Dia, Calendario) ? Desplaza(Dia, 1, Calendario) : Dia;
	}

	// Day count of a chart between two date-times, both cut to their dates: trading days from
	// Desde up to the day before Hasta for daily bars, signed calendar days otherwise and on the
	// markets that count calendar days.
	static int32 DiasEntre(const FDateTime& Desde, const FDateTime& Hasta, const FString& Plaza, int32 Periodo);

	// Signed trading seconds from Referencia to Tiempo. A session runs from Apertura's time of day
	// to one second past Cierre's. The first day counts from its point to the close (negative
	// when it starts after the close), every trading day in between a whole session, and the
	// last day from its open (nothing when it does not trade or the point is before its open).
	// Two points on one date give their plain difference, with its fraction of a second.
	static double SegundosHabiles(
	    const FDateTime& Tiempo, const FDateTime& Referencia, const FDateTime& Apertura, const FDateTime& Cierre, const FString& Plaza);

	// The same two counts for a market classified once, for loops over many dates.
	static int32 DiasEntre(const FDateTime& Desde, const FDateTime& Hasta, MarketCalendar::Market Mercado, int32 Periodo);
	static double SegundosHabiles(
	    const FDateTime& Tiempo, const FDateTime& Referencia, const FDateTime& Apertura, const FDateTime& Cierre, ECalendario Calendario);
};
