#pragma once

#include "Core/CoreMinimal.h"
#include "MarketCalendar/MarketCalendar.h"

struct FDatosGrafico;

// The daily-history page of a value: a header, then one record per trading day, oldest first, of
// six fields each ended by "[": close, high, low, volume, open and the date as dd/mm/yyyy. The
// list ends at the end of the text or at a "}". The quote hub and the chart engine both read it
// here; where their readings differ, an option says which.
class FPaginaDiaria
{
public:
	static constexpr int32 MaximoRegistros = 55000;

	struct FOpciones
	{
		// The market whose closed days are dropped and whose volumes may come in tens.
		MarketCalendar::Market Mercado = MarketCalendar::Market::Other;
		MarketCalendar::Calendar Calendario = MarketCalendar::Calendar::European;
		// Each bar's Referencia is the close of the bar before it, the quote's bar included.
		bool bReferencias = false;
		// A record needs eight characters from its own first one, and its second may not be "}";
		// otherwise eight from the "[" before it, and its first may not be "}".
		bool bLimitesDesdeElRegistro = false;
		// With no record read the quote's bar is added whatever its date; otherwise only when it
		// is dated after 1 January of the year 1.
		bool bCotizacionSinRegistros = false;
	};

	// Appends the page's trading days to the record's Diarias, then a bar of the quote (the
	// record's own prices and FechaHora) when the quote is dated after the last record read. At
	// most MaximoRegistros records are read, dropped ones included. A record cut short by the end
	// of the text, or dated on no day of the calendar's years, is no record: it is dropped and does
	// not count as the last one read.
	static void Lee(const FString& Texto, const FOpciones& Opciones, FDatosGrafico& Registro);
};
