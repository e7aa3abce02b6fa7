/*
 * Checks how day/month/year texts, with or without a time, become dates in the session's readers
 * and in the chart's. Most tests hand a reader and a table of texts with expected dates to one
 * helper, which compares them to the second. A date that cannot be read falls back to 1 January
 * 2000, but the hour depends on the reader: noon, eight o'clock or midnight. The tests share no
 * state and can run in any order.
 */
#include "Chart/GraficoMotor.h"
#include "Session/ZendavoGameInstance.h"

#include "SessionTestSupport.h"

#include <gtest/gtest.h>

using GI = UZendavoGameInstance;

namespace
{
	struct FCasoFecha
	{
		const TCHAR* Texto;
		FDateTime Fecha;
	};

	// Takes the reader as a plain function pointer, so one loop serves every static reader of this
	// signature. Both sides are compared as formatted text, which makes a failure readable and
	// ignores fractions of a second.
	void Comprueba(FDateTime (*Lector)(const FString&), std::initializer_list<FCasoFecha> Casos)
	{
		for (const FCasoFecha& C : Casos)
		{
			EXPECT_EQ(Lector(C.Texto).ToString(TEXT("%Y-%m-%d %H:%M:%S")), C.Fecha.ToString(TEXT("%Y-%m-%d %H:%M:%S")))
			    << FString(C.Texto).ToUtf8();
		}
	}
}

TEST(DateText, LeeFechaGivesNoonOfTheDay)
{
	// The day comes first, so 5/13/2024 asks for month 13 and falls back. In "5/3" the day is
	// kept, but the month has no slash after it and stays at January 2000.
	Comprueba(&GI::LeeFecha, {
	                             {TEXT("5/3/2024"), FDateTime(2024, 3, 5, 12)},
	                             {TEXT("05/03/2024"), FDateTime(2024, 3, 5, 12)},
	                             {TEXT("10/10/2010"), FDateTime(2010, 10, 10, 12)},
	                             {TEXT("29/02/2024"), FDateTime(2024, 2, 29, 12)},
	                             {TEXT("2024-03-05"), FDateTime(2000, 1, 1, 12)},
	                             {TEXT(""), FDateTime(2000, 1, 1, 12)},
	                             // No calendar date: a harmless one.
	                             {TEXT("29/02/2023"), FDateTime(2000, 1, 1, 12)},
	                             {TEXT("5/13/2024"), FDateTime(2000, 1, 1, 12)},
	                             {TEXT("5/3"), FDateTime(2000, 1, 5, 12)},
	                         });
}

TEST(DateText, TheChartsDateReaderIsTheSameReaderAtMidnight)
{
	for (const TCHAR* Texto : {TEXT("5/3/2024"), TEXT("05/03/2024"), TEXT("xx/07/"), TEXT("5/3"), TEXT("5/13/2024"), TEXT("29/02/2023"),
	         TEXT("sin fecha"), TEXT(""), TEXT("31/12/9999"), TEXT("1/1/99999")})
	{
		// Adding twelve hours to the chart's midnight must give the session's noon, for bad texts
		// and for years at or beyond the last one FDateTime can hold.
		EXPECT_EQ(FGraficoMotor::TextoAFecha(Texto) + FTimespan(12, 0, 0), GI::LeeFecha(Texto)) << FString(Texto).ToUtf8();
	}
	// Agreement alone would also pass if both readers were wrong in the same way, so one result is
	// fixed here.
	EXPECT_EQ(FGraficoMotor::TextoAFecha(TEXT("5/13/2024")), FDateTime(2000, 1, 1));
}

TEST(DateText, LeeFechaHoraAppliesTheServersHourRules)
{
	// Hour 0 becomes 8 and an hour above 24 becomes 0. Minutes or seconds above 59 become 0 on
	// their own, so 10:75:15 reads as 10:00:15. A text without a time keeps noon.
	Comprueba(&GI::LeeFechaHora, {
	                                 {TEXT("05/03/2024 0:30:15"), FDateTime(2024, 3, 5, 8, 30, 15)},
	                                 {TEXT("05/03/2024 00:30:15"), FDateTime(2024, 3, 5, 8, 30, 15)},
	                                 {TEXT("05/03/2024 26:30:15"), FDateTime(2024, 3, 5, 0, 30, 15)},
	                                 {TEXT("05/03/2024 10:75:15"), FDateTime(2024, 3, 5, 10, 0, 15)},
	                                 {TEXT("05/03/2024 10:30:75"), FDateTime(2024, 3, 5, 10, 30, 0)},
	                                 {TEXT("05/03/2024 10:30:08"), FDateTime(2024, 3, 5, 10, 30, 8)},
	                                 {TEXT("5/3/2024 9:5:7"), FDateTime(2024, 3, 5, 9, 5, 7)},
	                                 // 24 is kept and is midnight of the next day.
	                                 {TEXT("31/12/2024 24:00:00"), FDateTime(2025, 1, 1, 0, 0, 0)},
	                                 {TEXT("05/03/2024"), FDateTime(2024, 3, 5, 12)},
	                                 {TEXT("sin fecha"), FDateTime(2000, 1, 1, 12)},
	                             });
}

TEST(DateText, LeeFechaHoraFijaReadsFixedPlaces)
{
	// A missing time ends up at eight, like hour 0, where LeeFechaHora gives noon. Hour 24 rolls
	// over to the next day, but 25 becomes 0 of the same day.
	Comprueba(&GI::LeeFechaHoraFija, {
	                                     {TEXT("05/03/2024 09:07:08"), FDateTime(2024, 3, 5, 9, 7, 8)},
	                                     {TEXT("05/03/2024 00:15:00"), FDateTime(2024, 3, 5, 8, 15, 0)},
	                                     {TEXT("05/03/2024 17:00:00"), FDateTime(2024, 3, 5, 17, 0, 0)},
	                                     {TEXT("05/03/2024 24:10:00"), FDateTime(2024, 3, 6, 0, 10, 0)},
	                                     {TEXT("05/03/2024 25:10:00"), FDateTime(2024, 3, 5, 0, 10, 0)},
	                                     {TEXT("05/03/2024 10:61:59"), FDateTime(2024, 3, 5, 10, 0, 59)},
	                                     {TEXT("05/03/2024 10:01:61"), FDateTime(2024, 3, 5, 10, 1, 0)},
	                                     {TEXT("29/02/2024 9:01:02"), FDateTime(2024, 2, 29, 9, 1, 2)},
	                                     {TEXT("05/03/2024"), FDateTime(2024, 3, 5, 8)},
	                                     {TEXT(""), FDateTime(2000, 1, 1, 8)},
	                                 });
	// Must agree with the first row of the table above.
	EXPECT_EQ(GI::TextoAFechaHora(TEXT("05/03/2024 09:07:08")), FDateTime(2024, 3, 5, 9, 7, 8));
}
