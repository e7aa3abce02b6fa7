#include "GraficoTestSupport.h"

using namespace PruebaGrafico;

namespace
{
	struct FDiaria
	{
		const TCHAR* Fecha;
		const TCHAR* Cierre;
		const TCHAR* Volumen = TEXT("1.000");
	};

	// A daily page: a header, then close, high, low, volume, open and date per record.
	FString PaginaDiaria(std::initializer_list<FDiaria> Registros)
	{
		FString T = TEXT("{ES0113900J3755[");
		for (const FDiaria& R : Registros)
		{
			T += FString::Printf(TEXT("%s[%s[%s[%s[%s[%s["), R.Cierre, R.Cierre, R.Cierre, R.Volumen, R.Cierre, R.Fecha);
		}
		return T + TEXT("}");
	}

	// An intraday page: close, open, high, low, volume and date-time per record.
	FString PaginaIntradia(const TCHAR* Cabecera, std::initializer_list<const TCHAR*> Horas)
	{
		FString T = Cabecera ? FString(TEXT("{")) + Cabecera + TEXT("[") : FString(TEXT("{"));
		float Precio = 10.0f;
		for (const TCHAR* Hora : Horas)
		{
			T += FString::Printf(TEXT("%s[%s[%s[%s[100[%s["), *FGraficoMotor::TextoValor(Precio, 2), *FGraficoMotor::TextoValor(Precio, 2),
			    *FGraficoMotor::TextoValor(Precio + 0.5f, 2), *FGraficoMotor::TextoValor(Precio - 0.5f, 2), Hora);
			Precio += 1.0f;
		}
		return T + TEXT("}");
	}
}

TEST(GraficoPaginas, DiariaVolumenEEUUYFestivos)
{
	FMotorPrueba M(TEXT("145"));
	M.Motor.AjustoDividendos = 0;
	M.D.FechaHora = Fecha(2012, 2, 25, 12); // Saturday: the same date as the last record
	M.Motor.ParseaHistorico(
	    PaginaDiaria({{TEXT("21/02/2012"), TEXT("10,5")}, {TEXT("22/02/2012"), TEXT("11")}, {TEXT("25/02/2012"), TEXT("12")}}));
	ASSERT_EQ(M.D.Diarias.Num(), 2); // the Saturday is dropped and no quote bar is added
	EXPECT_EQ(M.D.Diarias[0].Volumen, 1000);
	EXPECT_EQ(M.D.Diarias[1].Volumen, 10000);
	EXPECT_FLOAT_EQ(M.D.Diarias[0].Cierre, 10.5f);
	EXPECT_EQ(M.D.Diarias[1].Fecha, Fecha(2012, 2, 22));
	EXPECT_EQ(M.D.Historico, 1);
	EXPECT_EQ(M.D.HistoricoCargado, 1);
}

TEST(GraficoPaginas, DiariaBarraDeLaCotizacion)
{
	struct FCaso
	{
		const TCHAR* UltimaFecha;
		FDateTime FechaHora;
		bool bAnade;
	} Casos[] = {
	    {TEXT("07/06/2024"), Fecha(2024, 6, 10, 10, 15), true},
	    {TEXT("10/06/2024"), Fecha(2024, 6, 10, 10, 15), false},
	    {TEXT("30/12/2024"), Fecha(2025, 1, 2, 9, 30), true},
	};
	for (const FCaso& Caso : Casos)
	{
		FMotorPrueba M;
		M.D.FechaHora = Caso.FechaHora;
		M.D.Ultimo = 7.5f;
		M.D.Apertura = 7.0f;
		M.D.Maximo = 8.0f;
		M.D.Minimo = 6.5f;
		M.D.Volumen = 4321;
		M.Motor.ParseaHistorico(PaginaDiaria({{TEXT("06/06/2024"), TEXT("5")}, {Caso.UltimaFecha, TEXT("6")}}));
		ASSERT_EQ(M.D.Diarias.Num(), Caso.bAnade ? 3 : 2) << U8(Caso.UltimaFecha);
		if (Caso.bAnade)
		{
			const FBarraGrafico& Hoy = M.D.Diarias.Last();
			EXPECT_EQ(Hoy.Fecha, Caso.FechaHora);
			EXPECT_FLOAT_EQ(Hoy.Cierre, 7.5f);
			EXPECT_FLOAT_EQ(Hoy.Apertura, 7.0f);
			EXPECT_EQ(Hoy.Volumen, 4321);
		}
	}
	// A page without records still gets the quote's bar; no record and no quote time, nothing.
	FMotorPrueba Vacia;
	Vacia.D.FechaHora = Fecha(2024, 6, 10, 10);
	Vacia.Motor.ParseaHistorico(TEXT("{x[}"));
	EXPECT_EQ(Vacia.D.Diarias.Num(), 1);
	FMotorPrueba SinNada;
	SinNada.Motor.ParseaHistorico(TEXT(""));
	EXPECT_TRUE(SinNada.D.Diarias.IsEmpty());
}

TEST(GraficoPaginas, DiariaFechasFueraDelCalendarioYVolumenesEnormes)
{
	// A record dated in no year of the calendar is a bad one: dropped, and not the last one read,
	// so the quote's bar still follows the last good record.
	FDateTime::SetNowOverride([] { return FDateTime(2024, 3, 5, 18, 0); });
	FMotorPrueba M;
	M.D.FechaHora = Fecha(2024, 3, 5, 17, 30);
	M.D.Ultimo = M.D.Maximo = M.D.Minimo = M.D.Apertura = 10.0f;
	M.Motor.ParseaHistorico(
	    PaginaDiaria({{TEXT("04/03/2024"), TEXT("9")}, {TEXT("05/03/6012"), TEXT("8")}, {TEXT("01/01/1799"), TEXT("7")}}));
	ASSERT_EQ(M.D.Diarias.Num(), 2);
	EXPECT_EQ(M.D.Diarias[0].Fecha, Fecha(2024, 3, 4));
	EXPECT_EQ(M.D.Diarias[1].Fecha, Fecha(2024, 3, 5, 17, 30));
	// The default range, the last 160 days, shows both.
	EXPECT_EQ(M.Motor.Barras.Num(), 2);
	FDateTime::ClearNowOverrides();

	// Ten times a volume near the 64-bit limit saturates instead of overflowing.
	struct FCaso
	{
		const TCHAR* Volumen;
		int64 Esperado;
	} Casos[] = {
	    {TEXT("7"), 70},
	    {TEXT("9.000.000.000.000.000.000"), INT64_MAX},
	    {TEXT("-9.000.000.000.000.000.000"), INT64_MIN},
	};
	for (const FCaso& Caso : Casos)
	{
		FMotorPrueba Dow(TEXT("145"));
		Dow.Motor.AjustoDividendos = 0;
		Dow.Motor.ParseaHistorico(PaginaDiaria({{TEXT("22/02/2012"), TEXT("11"), Caso.Volumen}}));
		ASSERT_FALSE(Dow.D.Diarias.IsEmpty());
		EXPECT_EQ(Dow.D.Diarias[0].Volumen, Caso.Esperado) << U8(Caso.Volumen);
	}
}

TEST(GraficoPaginas, AjustesDeDividendosYCapital)
{
	FMotorPrueba M;
	FBarraGrafico Dividendo;
	Dividendo.Fecha = Fecha(2024, 6, 10);
	Dividendo.Cierre = 1.0f;
	M.D.Dividendos.Add(Dividendo);
	M.Motor.ParseaHistorico(
	    PaginaDiaria({{TEXT("06/06/2024"), TEXT("10")}, {TEXT("07/06/2024"), TEXT("20")}, {TEXT("10/06/2024"), TEXT("21")}}));
	ASSERT_EQ(M.D.Diarias.Num(), 3);
	EXPECT_FLOAT_EQ(M.D.Diarias[2].Cierre, 21.0f);
	EXPECT_FLOAT_EQ(M.D.Diarias[1].Cierre, 19.0f);
	EXPECT_FLOAT_EQ(M.D.Diarias[1].Maximo, 19.0f);
	EXPECT_FLOAT_EQ(M.D.Diarias[0].Cierre, 9.5f);

	// A split dated the 10th halves everything before it; its record is dated the day before.
	FMotorPrueba Capital;
	FBarraGrafico Ajuste;
	Ajuste.Fecha = Fecha(2024, 6, 9);
	Ajuste.Cierre = 0.5f;
	Capital.D.Ajustes.Add(Ajuste);
	Capital.Motor.ParseaHistorico(
	    PaginaDiaria({{TEXT("06/06/2024"), TEXT("10")}, {TEXT("07/06/2024"), TEXT("20")}, {TEXT("10/06/2024"), TEXT("21")}}));
	EXPECT_FLOAT_EQ(Capital.D.Diarias[2].Cierre, 21.0f);
	EXPECT_FLOAT_EQ(Capital.D.Diarias[1].Cierre, 10.0f);
	EXPECT_FLOAT_EQ(Capital.D.Diarias[1].FactorAjuste, 0.5f);
	EXPECT_FLOAT_EQ(Capital.D.Diarias[0].Cierre, 5.0f);

	// With the switch off the page is taken as it is.
	FMotorPrueba SinAjuste;
	SinAjuste.Motor.AjustoDividendos = 0;
	SinAjuste.D.Dividendos.Add(Dividendo);
	SinAjuste.Motor.ParseaHistorico(PaginaDiaria({{TEXT("07/06/2024"), TEXT("20")}, {TEXT("10/06/2024"), TEXT("21")}}));
	EXPECT_FLOAT_EQ(SinAjuste.D.Diarias[0].Cierre, 20.0f);
}

TEST(GraficoPaginas, PaginasMalFormadas)
{
	const TCHAR* Paginas[] = {
	    TEXT("{x[1[2[3[4[5[06/06/2024[7[8[9"),    // cut inside a record
	    TEXT("{x[1[2[3[4[5[ab/cd/efgh[}"),        // a date that is no date
	    TEXT("[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["), // separators only
	    TEXT("{x[ }"),
	};
	for (const TCHAR* Pagina : Paginas)
	{
		FMotorPrueba M;
		M.Motor.ParseaHistorico(Pagina);
		M.Motor.ParseaIntradia(Pagina, 0);
		M.Motor.ParseaIntradia(Pagina, 1);
		// Broken records give bars of default values, never more than the page has records.
		EXPECT_LE(M.D.Diarias.Num(), 6) << U8(Pagina);
	}
	FMotorPrueba Cortada;
	Cortada.Motor.ParseaHistorico(TEXT("{x[1[2[3[4[5[06/06/2024[7[8[9"));
	EXPECT_EQ(Cortada.D.Diarias.Num(), 1);
	// No record is read without a record: the engine holds no value yet.
	FGraficoMotor SinDatos;
	SinDatos.ParseaHistorico(PaginaDiaria({{TEXT("06/06/2024"), TEXT("5")}}));
	SinDatos.ParseaIntradia(TEXT("{x[}"), 0);
	EXPECT_EQ(SinDatos.Datos, nullptr);
}

TEST(GraficoPaginas, IntradiaDeHoyYMercadoCripto)
{
	for (const TCHAR* Plaza : {TEXT("55"), TEXT("3801")})
	{
		FMotorPrueba M(Plaza);
		M.D.FechaHora = Fecha(2024, 6, 10, 17, 36);
		M.Motor.ParseaIntradia(
		    PaginaIntradia(TEXT("10/06/2024"), {TEXT("10/06/2024 09:05:00"), TEXT("10/06/2024 17:35:00"), TEXT("10/06/2024 17:37:00")}), 0);
		EXPECT_EQ(M.D.Historico, 0);
		EXPECT_EQ(M.D.IntradiaCargado, 1);
		const bool bCripto = FString(Plaza) == FString(TEXT("3801"));
		// The 3801 record times come an hour early; shifted, the last two pass the quote's time.
		ASSERT_EQ(M.D.Intradia.Num(), bCripto ? 1 : 2) << U8(Plaza);
		EXPECT_EQ(M.D.Intradia[0].Fecha, Fecha(2024, 6, 10, bCripto ? 10 : 9, 5));
		EXPECT_FLOAT_EQ(M.D.Intradia[0].Datos11[2], 9.0f);
		EXPECT_FLOAT_EQ(M.D.Intradia[0].Cierre, 10.0f);
		EXPECT_FLOAT_EQ(M.D.Intradia[0].Maximo, 10.5f);
		EXPECT_EQ(M.D.Intradia[0].Volumen, 100);
		if (!bCripto)
		{
			EXPECT_EQ(M.D.Intradia[1].Fecha, Fecha(2024, 6, 10, 17, 35));
			// A first load chooses the one-day view; after midday with five-minute bars.
			EXPECT_EQ(M.D.FechaFin, Fecha(2024, 6, 10, 17, 41));
			EXPECT_EQ(M.D.Intervalo, 5);
		}
	}
	// Without a single "[" only the view changes.
	FMotorPrueba Nada;
	Nada.D.Historico = 1;
	Nada.D.FechaFin = Fecha(2024, 1, 1);
	Nada.Motor.ParseaIntradia(TEXT("no page"), 0);
	EXPECT_EQ(Nada.D.Historico, 0);
	EXPECT_EQ(Nada.D.FechaFin, Fecha(2024, 1, 1));
}

TEST(GraficoPaginas, IntradiaRepetidaNoDuplica)
{
	FMotorPrueba M;
	M.D.FechaHora = Fecha(2024, 6, 10, 12);
	const FString Pagina = PaginaIntradia(TEXT("10/06/2024"), {TEXT("10/06/2024 09:05:00"), TEXT("10/06/2024 09:06:00")});
	M.Motor.ParseaIntradia(Pagina, 0);
	M.D.Intradia.Add(Barra(Fecha(2024, 6, 10, 11, 59), 12.0f)); // a live trade after the page
	M.Motor.ParseaIntradia(Pagina, 0);
	ASSERT_EQ(M.D.Intradia.Num(), 3);
	EXPECT_EQ(M.D.Intradia[1].Fecha, Fecha(2024, 6, 10, 9, 6));
	EXPECT_EQ(M.D.Intradia[2].Fecha, Fecha(2024, 6, 10, 11, 59));
}

TEST(GraficoPaginas, VariosDiasDelanteDeHoy)
{
	FMotorPrueba M;
	M.D.FechaHora = Fecha(2024, 6, 10, 12);
	M.Motor.ParseaIntradia(PaginaIntradia(TEXT("10/06/2024"), {TEXT("10/06/2024 09:00:00"), TEXT("10/06/2024 09:01:00")}), 0);
	M.D.FechaInicio = Fecha(1900, 1, 1, 9);
	M.Motor.ParseaIntradia(PaginaIntradia(nullptr, {TEXT("06/06/2024 17:30:00"), TEXT("07/06/2024 09:00:00"), TEXT("10/06/2024 09:00:00"),
	                                                   TEXT("10/06/2024 09:01:00")}),
	    1);
	ASSERT_EQ(M.D.Intradia.Num(), 4);
	EXPECT_EQ(M.D.Intradia[0].Fecha, Fecha(2024, 6, 6, 17, 30));
	EXPECT_EQ(M.D.Intradia[1].Fecha, Fecha(2024, 6, 7, 9));
	EXPECT_EQ(M.D.Intradia[2].Fecha, Fecha(2024, 6, 10, 9));
	EXPECT_EQ(M.D.IntradiaCargado, 2);
	EXPECT_EQ(M.D.VariosDias, 1);
	EXPECT_EQ(M.D.FechaFin, Fecha(2024, 6, 10, 9, 1) + FTimespan::FromMinutes(30 + M.D.Intervalo));
}
