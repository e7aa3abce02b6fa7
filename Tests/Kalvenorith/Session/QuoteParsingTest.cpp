/*
 * Checks three static functions of the game instance: the reader of a single quote record, the
 * reader of a page of daily bars and the market holiday calendar. Quote tests build a valid
 * twenty-field text, overwrite one field and parse it, so a failure points at that field. History
 * tests join six-field bars behind a header field and look at the bars appended to a record, which
 * is both input and output because its market, time and prices shape the result. Both parsers are
 * also fed every possible truncation of a good text.
 */
#include "Session/ZendavoGameInstance.h"

#include "SessionTestSupport.h"

#include <gtest/gtest.h>

using GI = UZendavoGameInstance;

namespace
{
	// The twenty fields of a quote record, each closed by "[".
	struct FCampos
	{
		// The array index is the field's position in the record, which lets a test replace a
		// single field. Entries 2, 10 and 15 are filler that no expectation reads.
		FString C[20] = {TEXT("ES0113900J37"), TEXT("Banco Santander"), TEXT("x"), TEXT("55"), TEXT("101"), TEXT("4,10"), TEXT("4,51"),
		    TEXT("4,60"), TEXT("4,00"), TEXT("1.234.567"), TEXT("9"), TEXT("2024-03-05 9:07:02"), TEXT("4,20"), TEXT("SAN"), TEXT("12"),
		    TEXT("y"), TEXT("4,52"), TEXT("3.000"), TEXT("4,50"), TEXT("2.500")};

		FString Texto() const
		{
			FString Salida;
			for (const FString& Campo : C)
			{
				// The last field is closed too, so the text ends in "[" and a complete parse stops
				// on the final character.
				Salida += Campo + TEXT("[");
			}
			return Salida;
		}
	};

	// The last two arguments are the start of the record and the position of the bracket before
	// it. A record at the very start has no such bracket, hence 0 and -1; the start is one past
	// the bracket here as well as in a list.
	FDatosGrafico Parsea(const FCampos& Campos) { return GI::ParseaDatosGrafico(Campos.Texto(), 0, -1); }

	FString Barra(const TCHAR* Cierre, const TCHAR* Volumen, const TCHAR* Fecha)
	{
		// Six fields: the close fills the first, second, third and fifth, the volume is the fourth
		// and the date the sixth. Because the prices are all equal, a test can expect the opening
		// to match the close.
		return FString(Cierre) + TEXT("[") + Cierre + TEXT("[") + Cierre + TEXT("[") + Volumen + TEXT("[") + Cierre + TEXT("[") + Fecha +
		       TEXT("[");
	}
}

TEST(ParseaDatosGrafico, ReadsTheTwentyFields)
{
	const FDatosGrafico R = Parsea(FCampos());
	EXPECT_EQ(R.ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(R.NombreLargo, TEXT("Banco Santander"));
	EXPECT_EQ(R.Plaza, TEXT("55"));
	EXPECT_EQ(R.TipoValor, TEXT("101"));
	EXPECT_FLOAT_EQ(R.Anterior, 4.10f);
	EXPECT_FLOAT_EQ(R.Ultimo, 4.51f);
	EXPECT_FLOAT_EQ(R.Maximo, 4.60f);
	EXPECT_FLOAT_EQ(R.Minimo, 4.00f);
	EXPECT_EQ(R.Volumen, 1234567);
	EXPECT_EQ(R.FechaHora, FDateTime(2024, 3, 5, 9, 7, 2));
	EXPECT_FLOAT_EQ(R.Apertura, 4.20f);
	EXPECT_EQ(R.Nombre, TEXT("SAN"));
	EXPECT_EQ(R.Mensajes, 12);
	EXPECT_FLOAT_EQ(R.Venta, 4.52f);
	EXPECT_EQ(R.VentaVolumen, 3000);
	EXPECT_FLOAT_EQ(R.Compra, 4.50f);
	EXPECT_EQ(R.CompraVolumen, 2500);
	// The change is a percentage of the previous close: 4.51 * 100 / 4.10 - 100 is about 10.
	EXPECT_FLOAT_EQ(R.Diferencia, 4.51f * 100.0f / 4.10f - 100.0f);
	// The end position is the index of the closing bracket itself, not the index after it, which
	// is what lets a list pass it on as the next record's bracket.
	EXPECT_EQ(R.PosicionFin, FCampos().Texto().Len() - 1);
	// Fields no reply carries keep their defaults.
	EXPECT_EQ(R.Periodo, 1);
	EXPECT_EQ(R.FechaInicio, FDateTime(1900, 1, 1, 9));
}

TEST(ParseaDatosGrafico, NumberFields)
{
	struct FCaso
	{
		int32 Campo;
		const TCHAR* Texto;
		float Ultimo;
		int64 Volumen;
		int64 VolumenCompra;
	};
	const FCaso Casos[] = {
	    {6, TEXT("1.234,56"), 1234.56f, 1234567, 2500},
	    {6, TEXT("12,5"), 12.5f, 1234567, 2500},
	    {6, TEXT("abc"), 0.0f, 1234567, 2500},
	    {6, TEXT(""), 0.0f, 1234567, 2500},
	    {9, TEXT("1.234.567.890"), 4.51f, 123456789, 2500},
	    {9, TEXT("1.000.000.000"), 4.51f, 1000000000, 2500},
	    {9, TEXT("12,5"), 4.51f, 0, 2500},
	    {19, TEXT("5.000.000.000"), 4.51f, 1234567, 5000000000},
	};
	for (const FCaso& C : Casos)
	{
		FCampos Campos;
		Campos.C[C.Campo] = C.Texto;
		const FDatosGrafico R = Parsea(Campos);
		EXPECT_FLOAT_EQ(R.Ultimo, C.Ultimo) << FString(C.Texto).ToUtf8();
		EXPECT_EQ(R.Volumen, C.Volumen) << FString(C.Texto).ToUtf8();
		EXPECT_EQ(R.CompraVolumen, C.VolumenCompra) << FString(C.Texto).ToUtf8();
	}
}

TEST(ParseaDatosGrafico, NoPreviousCloseMeansNoChange)
{
	// Four texts that all read as a previous close of 0. The percentage would divide by it, so the
	// change has to be exactly 0 and not infinite or NaN.
	for (const TCHAR* Anterior : {TEXT("0"), TEXT("0,00"), TEXT(""), TEXT("abc")})
	{
		FCampos Campos;
		Campos.C[5] = Anterior;
		const FDatosGrafico R = Parsea(Campos);
		EXPECT_EQ(R.Diferencia, 0.0f) << FString(Anterior).ToUtf8();
	}
}

TEST(ParseaDatosGrafico, LastTradeTime)
{
	const FDateTime Ahora(2026, 6, 1, 10, 11, 12);
	// The clock is fixed because some rows expect the current time, which could not be compared
	// exactly against a running clock.
	FScopedDateTimeNowOverride Reloj(Ahora);
	struct FCaso
	{
		const TCHAR* Texto;
		FDateTime Fecha;
	};
	// Hour 0 is read as 8 with the minutes kept, so 0:15 becomes 8:15, while hours of 24 and above
	// become 0. Minutes or seconds beyond range also become 0, so 12:61:61 is 12:00:00. The first
	// of January of year 1 or 2001 at hour 0 gives the current time. An impossible day such as 29
	// February 2023 rejects the whole date, unlike an impossible hour.
	const FCaso Casos[] = {
	    {TEXT("2024-03-05 9:07:02"), FDateTime(2024, 3, 5, 9, 7, 2)},
	    {TEXT("2024-03-05 17:35:59"), FDateTime(2024, 3, 5, 17, 35, 59)},
	    {TEXT("2024/03/05 0:00:00"), FDateTime(2024, 3, 5, 8, 0, 0)},
	    {TEXT("2024-03-05 0:15:00"), FDateTime(2024, 3, 5, 8, 15, 0)},
	    {TEXT("2024-03-05 25:10:00"), FDateTime(2024, 3, 5, 0, 10, 0)},
	    {TEXT("2024-03-05 24:10:00"), FDateTime(2024, 3, 5, 0, 10, 0)},
	    {TEXT("2024-03-05 12:61:61"), FDateTime(2024, 3, 5, 12, 0, 0)},
	    {TEXT("2024-02-29 10:00:00"), FDateTime(2024, 2, 29, 10)},
	    {TEXT("1-01-01 0:00:00"), Ahora},
	    {TEXT("2001-01-01 0:00:00"), Ahora},
	    {TEXT("2001/01/01 0:00:00"), Ahora},
	    // Not a date: the record keeps its default.
	    {TEXT("2023-02-29 10:00:00"), FDateTime()},
	    {TEXT("ayer"), FDateTime()},
	    {TEXT(""), FDateTime()},
	};
	for (const FCaso& C : Casos)
	{
		FCampos Campos;
		Campos.C[11] = C.Texto;
		EXPECT_EQ(Parsea(Campos).FechaHora, C.Fecha) << FString(C.Texto).ToUtf8();
	}
}

TEST(ParseaDatosGrafico, ListOfRecordsBackToBack)
{
	// The list opens with its count, so its first bracket is at index 1 and the first record
	// starts at index 2.
	FString Lista = TEXT("3[");
	const TCHAR* Isins[] = {TEXT("ES0000000001"), TEXT("ES0000000002"), TEXT("ES0000000003")};
	for (const TCHAR* Isin : Isins)
	{
		FCampos Campos;
		Campos.C[0] = Isin;
		Lista += Campos.Texto();
	}
	int32 Corchete = 1;
	for (const TCHAR* Isin : Isins)
	{
		// The end of one record is the only link to the next: a position off by one would shift
		// every following ISIN.
		const FDatosGrafico R = GI::ParseaDatosGrafico(Lista, Corchete + 1, Corchete);
		EXPECT_EQ(R.ISIN, Isin);
		EXPECT_EQ(R.Nombre, TEXT("SAN"));
		// Stops the test before the next line indexes the text with a position outside it.
		ASSERT_LT(R.PosicionFin, Lista.Len());
		EXPECT_EQ(Lista[R.PosicionFin], u'[');
		Corchete = R.PosicionFin;
	}
	EXPECT_EQ(Corchete, Lista.Len() - 1);
}

TEST(ParseaDatosGrafico, TruncatedAndEmptyRepliesStayInsideTheText)
{
	// With nothing to read the end position is the text length, 0, and not the -1 that was passed
	// in.
	EXPECT_EQ(GI::ParseaDatosGrafico(FString(), 0, -1).PosicionFin, 0);

	const FString Completo = FCampos().Texto();
	// Cuts the record at every length, so a field can be missing, half present or lacking only its
	// bracket. The end position must never pass the cut.
	for (int32 Largo = 0; Largo < Completo.Len(); ++Largo)
	{
		const FString Cortado = Completo.Left(Largo);
		const FDatosGrafico R = GI::ParseaDatosGrafico(Cortado, 0, -1);
		EXPECT_LE(R.PosicionFin, Cortado.Len());
		// The ISIN and its bracket take 13 characters, so at more than 60 the first field is
		// certainly whole.
		if (Largo > 60)
		{
			// The fields before the cut are read.
			EXPECT_EQ(R.ISIN, TEXT("ES0113900J37"));
		}
	}
	// Cuts just before the short name, which makes the opening price the last whole field; what
	// follows reads as empty or 0 and the end position equals the cut length. The search must
	// respect case, since ignoring it would find the "San" of "Banco Santander" first and cut far
	// too early.
	const FDatosGrafico Medio = GI::ParseaDatosGrafico(Completo.Left(Completo.Find(TEXT("SAN"), ESearchCase::CaseSensitive)), 0, -1);
	EXPECT_FLOAT_EQ(Medio.Apertura, 4.20f);
	EXPECT_TRUE(Medio.Nombre.IsEmpty());
	EXPECT_EQ(Medio.CompraVolumen, 0);
	EXPECT_EQ(Medio.PosicionFin, Completo.Find(TEXT("SAN"), ESearchCase::CaseSensitive));

	// Starts beyond the text read nothing.
	EXPECT_TRUE(GI::ParseaDatosGrafico(Completo, Completo.Len() + 10, Completo.Len() + 9).ISIN.IsEmpty());
}

TEST(ParseaHistoricoDiario, DropsHolidaysAndChainsReferences)
{
	FDatosGrafico R;
	R.Plaza = TEXT("55");
	// The header field before the first bar is skipped whatever it holds: "OK[" here, "1[" in
	// other tests. 25 December 2020 is a holiday for market 55, so its bar must not appear.
	const FString Texto = TEXT("OK[") + Barra(TEXT("10,5"), TEXT("100"), TEXT("24/12/2020")) +
	                      Barra(TEXT("11"), TEXT("200"), TEXT("25/12/2020")) + Barra(TEXT("12"), TEXT("300"), TEXT("28/12/2020")) +
	                      TEXT("}");
	GI::ParseaHistoricoDiario(Texto, R);
	EXPECT_EQ(R.HistoricoCargado, 1);
	// The default record's time is older than the page: no bar of the quote.
	ASSERT_EQ(R.Diarias.Num(), 2);
	EXPECT_EQ(R.Diarias[0].Fecha, FDateTime(2020, 12, 24));
	EXPECT_EQ(R.Diarias[0].Referencia, 0.0f);
	EXPECT_EQ(R.Diarias[1].Fecha, FDateTime(2020, 12, 28));
	// The reference of a bar is the close of the previous kept bar: 10.5 from the 24th, not 11
	// from the dropped 25th. The first bar has no predecessor and keeps 0.
	EXPECT_FLOAT_EQ(R.Diarias[1].Referencia, 10.5f);
	EXPECT_EQ(R.Diarias[1].Volumen, 300);
	EXPECT_FLOAT_EQ(R.Diarias[1].Apertura, 12.0f);
}

TEST(ParseaHistoricoDiario, UnitedStatesVolumesAreInTensAfterTheChange)
{
	FDatosGrafico R;
	R.Plaza = TEXT("145");
	GI::ParseaHistoricoDiario(
	    TEXT("1[") + Barra(TEXT("1"), TEXT("7"), TEXT("21/02/2012")) + Barra(TEXT("1"), TEXT("7"), TEXT("22/02/2012")), R);
	ASSERT_EQ(R.Diarias.Num(), 2);
	// The change falls on 22 February 2012: for market 145 a volume of 7 stays 7 the day before
	// and becomes 70 from that day. Market 55 keeps 7 on the same date.
	EXPECT_EQ(R.Diarias[0].Volumen, 7);
	EXPECT_EQ(R.Diarias[1].Volumen, 70);

	FDatosGrafico Madrid;
	Madrid.Plaza = TEXT("55");
	GI::ParseaHistoricoDiario(TEXT("1[") + Barra(TEXT("1"), TEXT("7"), TEXT("22/02/2012")), Madrid);
	EXPECT_EQ(Madrid.Diarias[0].Volumen, 7);

	// 9e18 fits in 64 bits but ten times that does not, so the scaled volume must stop at the
	// largest value instead of wrapping to a negative one.
	FDatosGrafico Enorme;
	Enorme.Plaza = TEXT("65");
	GI::ParseaHistoricoDiario(TEXT("1[") + Barra(TEXT("1"), TEXT("9.000.000.000.000.000.000"), TEXT("22/02/2012")), Enorme);
	EXPECT_EQ(Enorme.Diarias[0].Volumen, INT64_MAX);
}

TEST(ParseaHistoricoDiario, AppendsTheQuoteWhenItIsNewer)
{
	FDatosGrafico R;
	R.Plaza = TEXT("55");
	R.FechaHora = FDateTime(2023, 1, 2, 17, 35, 0);
	R.Ultimo = 9.5f;
	R.Apertura = 9.0f;
	R.Maximo = 9.9f;
	R.Minimo = 8.8f;
	R.Volumen = 4242;
	// A bar already in the record is kept: the page is appended after it and its close of 1
	// becomes the reference of the page's first bar. The total is three: this bar, the page's bar
	// and the quote's.
	R.Diarias.AddDefaulted_GetRef().Cierre = 1.0f;
	GI::ParseaHistoricoDiario(TEXT("1[") + Barra(TEXT("9,1"), TEXT("10"), TEXT("30/12/2022")), R);
	ASSERT_EQ(R.Diarias.Num(), 3);
	EXPECT_FLOAT_EQ(R.Diarias[1].Referencia, 1.0f);
	const FBarraGrafico& Hoy = R.Diarias[2];
	// The quote's bar keeps the full time of the quote, whereas bars from a page carry only a day.
	EXPECT_EQ(Hoy.Fecha, R.FechaHora);
	EXPECT_FLOAT_EQ(Hoy.Cierre, 9.5f);
	EXPECT_FLOAT_EQ(Hoy.Apertura, 9.0f);
	EXPECT_FLOAT_EQ(Hoy.Maximo, 9.9f);
	EXPECT_FLOAT_EQ(Hoy.Minimo, 8.8f);
	EXPECT_EQ(Hoy.Volumen, 4242);
	EXPECT_FLOAT_EQ(Hoy.Referencia, 9.1f);

	// Same day as the page's last bar: nothing more. A dropped holiday still counts as read.
	FDatosGrafico Mismo;
	Mismo.FechaHora = FDateTime(2020, 12, 25, 12);
	GI::ParseaHistoricoDiario(
	    TEXT("1[") + Barra(TEXT("1"), TEXT("1"), TEXT("24/12/2020")) + Barra(TEXT("1"), TEXT("1"), TEXT("25/12/2020")), Mismo);
	EXPECT_EQ(Mismo.Diarias.Num(), 1);

	// No page at all: the quote's bar alone.
	FDatosGrafico Solo;
	Solo.FechaHora = FDateTime(2024, 3, 5, 10);
	Solo.Ultimo = 2.0f;
	GI::ParseaHistoricoDiario(FString(), Solo);
	ASSERT_EQ(Solo.Diarias.Num(), 1);
	EXPECT_FLOAT_EQ(Solo.Diarias[0].Cierre, 2.0f);
	EXPECT_EQ(Solo.HistoricoCargado, 1);
}

TEST(ParseaHistoricoDiario, StopsAtTheEndMarkAndAtACutRecord)
{
	FDatosGrafico R;
	const FString Buena = Barra(TEXT("1"), TEXT("1"), TEXT("04/03/2024"));
	// The default time of the record adds no quote bar, so a count of 1 shows that the whole
	// record after "}" was ignored.
	GI::ParseaHistoricoDiario(TEXT("1[") + Buena + TEXT("}") + Barra(TEXT("2"), TEXT("2"), TEXT("05/03/2024")), R);
	EXPECT_EQ(R.Diarias.Num(), 1);

	const FString Completa = TEXT("1[") + Buena + Barra(TEXT("2,5"), TEXT("2"), TEXT("05/03/2024"));
	for (int32 Largo = 0; Largo <= Completa.Len(); ++Largo)
	{
		FDatosGrafico Cortado;
		// The quote shares its day with the first bar, so it adds a bar only when no whole record
		// was read. That keeps the expected count at 1 for every cut.
		Cortado.FechaHora = FDateTime(2024, 3, 4, 10);
		GI::ParseaHistoricoDiario(Completa.Left(Largo), Cortado);
		// Only whole records become bars, a cut one is dropped; without any, the quote's bar stands alone.
		for (const FBarraGrafico& B : Cortado.Diarias)
		{
			EXPECT_TRUE(B.Fecha.GetDate() == FDateTime(2024, 3, 4) || B.Fecha == FDateTime(2024, 3, 5)) << Largo;
		}
		// A date counts only once its bracket has arrived: losing just the final "[" still drops
		// the second bar, so 2 is reached at the full length alone.
		EXPECT_EQ(Cortado.Diarias.Num(), Largo == Completa.Len() ? 2 : 1) << Largo;
	}

	// A record whose date is no date is no trading day.
	FDatosGrafico Basura;
	GI::ParseaHistoricoDiario(TEXT("1[") + Barra(TEXT("x"), TEXT("y"), TEXT("zz/zz/zzzz")) + Buena, Basura);
	ASSERT_EQ(Basura.Diarias.Num(), 1);
	EXPECT_EQ(Basura.Diarias[0].Fecha, FDateTime(2024, 3, 4));
}

TEST(ParseaHistoricoDiario, ReadsAtMostFiftyFiveThousandRecords)
{
	FString Texto = TEXT("1[");
	const FString Una = Barra(TEXT("1,5"), TEXT("10"), TEXT("03/01/2023"));
	// Reserves the whole text up front, so that 60000 appends do not keep reallocating it.
	Texto.GetStorage().reserve(static_cast<SIZE_T>(Una.Len() * 60000 + 8));
	for (int32 I = 0; I < 60000; ++I)
	{
		Texto += Una;
	}
	FDatosGrafico R;
	R.Plaza = TEXT("55");
	R.FechaHora = FDateTime(2023, 1, 4, 10);
	GI::ParseaHistoricoDiario(Texto, R);
	// 55000 bars from the page plus one for the quote, which is a day newer. All records share one
	// date, so repeated days are not merged and the cap counts records.
	EXPECT_EQ(R.Diarias.Num(), 55001);
}

TEST(EsFestivo, CalendarsByMarket)
{
	struct FCaso
	{
		const TCHAR* Plaza;
		FDateTime Fecha;
		bool bFestivo;
	};
	// Market "2" is open even on a Sunday, while "3801" closes at weekends but opens on 25
	// December. The time of day does not matter, as the row at 15:00 shows. Holidays depend on
	// market and year: 3 October 2016 closes "22" but not "55", and 24 December closes "55" in
	// 2021 but not in 2020. An unknown or empty market still has holidays.
	const FCaso Casos[] = {
	    {TEXT("2"), FDateTime(2024, 3, 3), false},
	    {TEXT("3801"), FDateTime(2024, 3, 2), true},
	    {TEXT("3801"), FDateTime(2020, 12, 25), false},
	    {TEXT("0"), FDateTime(2012, 4, 6, 15), true},
	    {TEXT("244"), FDateTime(2012, 4, 9), false},
	    {TEXT("55"), FDateTime(2020, 12, 25), true},
	    {TEXT("55"), FDateTime(2020, 12, 24), false},
	    {TEXT("55"), FDateTime(2021, 12, 24), true},
	    {TEXT("55"), FDateTime(2016, 10, 3), false},
	    {TEXT("22"), FDateTime(2016, 10, 3), true},
	    {TEXT("22"), FDateTime(2017, 6, 5), true},
	    {TEXT("145"), FDateTime(2016, 1, 19), true},
	    {TEXT("152"), FDateTime(2016, 1, 18), false},
	    {TEXT("67"), FDateTime(2020, 9, 2), true},
	    {TEXT("65"), FDateTime(2011, 7, 4), true},
	    {TEXT("65"), FDateTime(2020, 12, 25), true},
	    {TEXT("999"), FDateTime(2016, 12, 26), true},
	    {TEXT(""), FDateTime(2016, 12, 26), true},
	    {TEXT("55"), FDateTime(2016, 2, 29), false},
	    // Outside the listed years only weekends are closed.
	    {TEXT("55"), FDateTime(2023, 12, 25), false},
	    {TEXT("55"), FDateTime(2010, 12, 31), false},
	    {TEXT("55"), FDateTime(2023, 12, 24), true},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(GI::EsFestivo(C.Fecha, C.Plaza), C.bFestivo) << FString(C.Plaza).ToUtf8() << " " << C.Fecha.ToString().ToUtf8();
	}
}
