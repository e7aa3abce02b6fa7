/*
 * Tests the reader that turns a page of daily quotes into bars, used by both the session hub and
 * the chart with different options. A page is a header up to "[", then records of six fields, then
 * "}"; the current quote passed in may add one more bar after them. The first test varies the
 * options one reader at a time, and the second reads the same page through both callers.
 */
#include "Session/PaginaDiaria.h"
#include "Chart/GraficoMotor.h"
#include "Session/DatosGrafico.h"
#include "Session/ZendavoGameInstance.h"

#include <gtest/gtest.h>

namespace
{
	// The closing price fills the price fields alike, so a bar can be recognised by one number.
	FString Registro(const TCHAR* Cierre, const TCHAR* Fecha)
	{
		return FString::Printf(TEXT("%s[%s[%s[1.000[%s[%s["), Cierre, Cierre, Cierre, Cierre, Fecha);
	}

	// Its price of 12 differs from the record prices used below.
	FDatosGrafico Cotizacion(const FDateTime& FechaHora)
	{
		FDatosGrafico R;
		R.Plaza = TEXT("55");
		R.FechaHora = FechaHora;
		R.Ultimo = R.Apertura = R.Maximo = R.Minimo = 12.0f;
		return R;
	}

	struct FLeida
	{
		int32 Barras;
		float Referencias; // sum of every bar's Referencia
	};

	// Starts from a new quote on each call, so bars of one case cannot add to the next.
	FLeida Lee(const FString& Texto, const FPaginaDiaria::FOpciones& Opciones, const FDateTime& FechaHora)
	{
		FDatosGrafico R = Cotizacion(FechaHora);
		FPaginaDiaria::Lee(Texto, Opciones, R);
		float Suma = 0.0f;
		for (const FBarraGrafico& B : R.Diarias)
		{
			Suma += B.Referencia;
		}
		return {R.Diarias.Num(), Suma};
	}
}

TEST(PaginaDiaria, EachOptionGivesOneReadersRule)
{
	const FString Pagina = TEXT("{h[") + Registro(TEXT("10"), TEXT("04/03/2024")) + Registro(TEXT("11"), TEXT("05/03/2024")) + TEXT("}");
	// A record whose first character is the end mark: the hub's reader stops, the chart's reads it.
	const FString Marca = TEXT("{h[}") + Registro(TEXT("1"), TEXT("04/03/2024"));
	// A day after the last record, so the quote becomes a third bar of its own.
	const FDateTime Manana(2024, 3, 6, 10, 0, 0);
	struct FCaso
	{
		const TCHAR* Nombre;
		FString Texto;
		FDateTime FechaHora;
		bool bReferencias, bLimites, bSinRegistros;
		// When chained, each bar's reference is the close before it: 0 for the first, 10 for the
		// second and 11 for the quote's bar, 21 in all. An unset quote time normally adds no bar;
		// the option for pages without records adds one all the same.
		FLeida Esperada;
	} Casos[] = {
	    {TEXT("references chained"), Pagina, Manana, true, false, false, {3, 10.0f + 11.0f}},
	    {TEXT("references left"), Pagina, Manana, false, false, false, {3, 0.0f}},
	    {TEXT("no record, unset quote time, hub"), TEXT("{h[}"), FDateTime(), false, false, true, {1, 0.0f}},
	    {TEXT("no record, unset quote time, chart"), TEXT("{h[}"), FDateTime(), false, false, false, {0, 0.0f}},
	    {TEXT("end mark first, hub"), Marca, FDateTime(), false, false, false, {0, 0.0f}},
	    {TEXT("end mark first, chart"), Marca, FDateTime(), false, true, false, {1, 0.0f}},
	};
	for (const FCaso& Caso : Casos)
	{
		// The three options are set on each pass, so no case depends on their defaults.
		FPaginaDiaria::FOpciones Opciones;
		Opciones.bReferencias = Caso.bReferencias;
		Opciones.bLimitesDesdeElRegistro = Caso.bLimites;
		Opciones.bCotizacionSinRegistros = Caso.bSinRegistros;
		const FLeida Leida = Lee(Caso.Texto, Opciones, Caso.FechaHora);
		EXPECT_EQ(Leida.Barras, Caso.Esperada.Barras) << FString(Caso.Nombre).ToUtf8();
		EXPECT_FLOAT_EQ(Leida.Referencias, Caso.Esperada.Referencias) << FString(Caso.Nombre).ToUtf8();
	}
}

TEST(PaginaDiaria, HubAndChartReadTheSameBarsWithTheirOwnCalendars)
{
	// 3 April 2024 is no holiday anywhere; 25 December 2023 closes Madrid only in the chart's
	// tables, which run past 2022.
	const FString Pagina = TEXT("{ES0113900J3755[") + Registro(TEXT("9,5"), TEXT("22/12/2023")) + Registro(TEXT("1"), TEXT("25/12/2023")) +
	                       Registro(TEXT("10,25"), TEXT("03/04/2024")) + TEXT("}");
	FDatosGrafico Hub = Cotizacion(FDateTime(2024, 4, 4, 10, 0, 0));
	UZendavoGameInstance::ParseaHistoricoDiario(Pagina, Hub);

	FGraficoMotor Motor;
	// The engine reads through this pointer, so it has to be set before parsing. Assigning new
	// contents to DatosPropios afterwards leaves it valid.
	Motor.Datos = &Motor.DatosPropios;
	Motor.Plaza = TEXT("55");
	Motor.AjustoDividendos = 0;
	Motor.DatosPropios = Cotizacion(FDateTime(2024, 4, 4, 10, 0, 0));
	Motor.ParseaHistorico(Pagina);
	const TArray<FBarraGrafico>& Grafico = Motor.DatosPropios.Diarias;

	// Three records and the quote make four bars for the hub; the chart drops 25 December and has
	// three. Fatal, because fixed positions are read below.
	ASSERT_EQ(Hub.Diarias.Num(), 4);
	ASSERT_EQ(Grafico.Num(), 3);
	EXPECT_EQ(Hub.Diarias[1].Fecha, FDateTime(2023, 12, 25));
	// Pairs of hub and chart positions: past the dropped day the chart is one behind.
	const int32 Comunes[][2] = {{0, 0}, {2, 1}, {3, 2}};
	for (const auto& Par : Comunes)
	{
		const FBarraGrafico& A = Hub.Diarias[Par[0]];
		const FBarraGrafico& B = Grafico[Par[1]];
		EXPECT_EQ(A.Fecha, B.Fecha);
		EXPECT_FLOAT_EQ(A.Cierre, B.Cierre);
		EXPECT_EQ(A.Volumen, B.Volumen);
		EXPECT_FLOAT_EQ(B.Referencia, 0.0f);
	}
	// The hub chains references, so the quote's bar carries the 10,25 close of 3 April, while the
	// chart's bars were left at 0.
	EXPECT_FLOAT_EQ(Hub.Diarias[3].Referencia, 10.25f);
}
