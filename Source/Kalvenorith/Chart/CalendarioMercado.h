#pragma once

#include "Core/CoreMinimal.h"

// Which days the markets of the charts trade, and counts of trading days between dates.
//
// Days are numbered from 1 January of the year 1 (a Monday), so the weekday of a day number is
// its remainder by 7. Counting uses the running total of trading days: weekdays come from a
// formula and the holidays from a sorted table, so no count walks the days in between.
class FCalendarioMercado
{
public:
	enum class ECalendario : uint8
	{
		// Weekends, the European table and 26 December 2011: "55" and every market without a rule of its own.
		Europeo,
		// The European calendar plus the German days: "22".
		Aleman,
		// Weekends, the United States table and 26 December 2011: "65", "67", "145", "152".
		EEUU,
		// Weekends and 26 December 2011: "244" and "0".
		FinesDeSemana,
		// Every day trades: "2" and "3801".
		Continuo
	};

	static ECalendario De(const FString& Plaza);
	// Markets whose historic charts count calendar days rather than trading days.
	static bool CuentaDiasNaturales(const FString& Plaza);

	static int64 NumeroDia(const FDateTime& Fecha);
	static FDateTime FechaDeDia(int64 Dia);

	static bool EsFestivo(const FDateTime& Fecha, const FString& Plaza) { return EsFestivo(NumeroDia(Fecha), De(Plaza)); }
	static bool EsFestivo(int64 Dia, ECalendario Calendario);

	// Trading days d with Desde <= d < Hasta; 0 when Hasta is not after Desde.
	static int64 Habiles(int64 Desde, int64 Hasta, ECalendario Calendario);
	// The N-th trading day after Dia (N > 0) or before it (N < 0); Dia itself for N = 0.
	static int64 Desplaza(int64 Dia, int64 N, ECalendario Calendario);
	// Dia when it trades, otherwise the nearest trading day before (after) it.
	static int64 HabilAnterior(int64 Dia, ECalendario Calendario);
	static int64 HabilSiguiente(int64 Dia, ECalendario Calendario);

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

private:
	// Trading days from an arbitrary origin up to (not including) the day.
	static int64 Rango(int64 Dia, ECalendario Calendario);
};
