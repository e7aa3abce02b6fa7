/*
 * Checks the trading calendar behind the charts: which days are closed on each market, how many
 * days and session seconds lie between two moments, where a shift by trading days lands, and which
 * hours a session has. The fast counts and shifts are compared with slow walks, one day at a time,
 * over random or evenly spaced dates. The remaining tests compare with dates worked out by hand,
 * mostly around weekends and holidays in 2024.
 */
#include "GraficoTestSupport.h"

#include <cmath>
#include <random>

using namespace PruebaGrafico;

namespace
{
	// The straightforward walks the calendar's counts must agree with: one day at a time.
	int32 DiasPasoAPaso(const FDatosGrafico& D, FDateTime Desde, FDateTime Hasta)
	{
		// Without the time of day, the date of Desde counts and that of Hasta does not.
		Desde = Desde.GetDate();
		Hasta = Hasta.GetDate();
		// Trading days are counted only for Periodo 1 outside markets 22 and 3801. A reversed
		// range then gives 0, because the loop never runs, while the calendar-day count below goes
		// negative.
		if (D.Periodo == 1 && !D.Plaza.Equals(TEXT("22"), ESearchCase::IgnoreCase) &&
		    !D.Plaza.Equals(TEXT("3801"), ESearchCase::IgnoreCase))
		{
			int32 Cuenta = 0;
			for (FDateTime Dia = Desde; Dia < Hasta; Dia += FTimespan::FromDays(1))
			{
				Cuenta += D.EsFestivo(Dia) ? 0 : 1;
			}
			return Cuenta;
		}
		return static_cast<int32>((Hasta - Desde).GetTotalDays());
	}

	// Session seconds from R to T, negative when T is the earlier. With hours 9:00 to 17:40,
	// Thursday 6 June 2024 17:00 to Monday 10:00 gives 2401 for the rest of Thursday, 31201 for
	// Friday, nothing for the weekend and 3600 on Monday: 37202.
	double SegundosPasoAPaso(const FDatosGrafico& D, FDateTime T, FDateTime R, FDateTime O, FDateTime C)
	{
		const FTimespan Apertura = O.GetTimeOfDay();
		// The closing second belongs to the session, so 9:00 to 17:40 lasts 31201 seconds and not
		// 31200.
		const FTimespan FinSesion = C.GetTimeOfDay() + FTimespan::FromSeconds(1);
		const double S = std::trunc((FinSesion - Apertura).GetTotalSeconds());
		const FDateTime E = T > R ? R : T;
		const FDateTime L = T > R ? T : R;
		const double Signo = T > R ? 1.0 : -1.0;
		FDateTime P = E;
		double A = 0.0;
		bool bPaso = false;
		while (!(P > L) && P.GetDate() != L.GetDate())
		{
			// The first pass takes what is left of the starting day, without clamping it to the
			// session: a start at 18:00 with a 17:40 close gives -1199. Later passes add a full
			// session.
			A = bPaso ? A + S : std::trunc((P.GetDate() + FinSesion - P).GetTotalSeconds());
			bPaso = true;
			P = P.GetDate() + FTimespan::FromDays(1) + Apertura;
			while (D.EsFestivo(P))
			{
				P += FTimespan::FromDays(1);
			}
		}
		// The next opening lies beyond the end, because closed days were jumped or the last moment
		// comes before its own opening, so the last day adds nothing.
		if (P > L)
		{
			return A * Signo;
		}
		// When both moments share a date no session boundary is crossed, and the plain difference
		// is returned with its fraction.
		return bPaso ? std::trunc((L - P).GetTotalSeconds() + A) * Signo : (L - E).GetTotalSeconds() * Signo;
	}

	// Periodo defaults to 1, the value under which trading days can be counted at all.
	FDatosGrafico Registro(const TCHAR* Plaza, int32 Periodo = 1)
	{
		FDatosGrafico D;
		D.Plaza = Plaza;
		D.Periodo = Periodo;
		return D;
	}
}

TEST(CalendarioMercado, FestivosPorMercado)
{
	struct FCaso
	{
		FDateTime Dia;
		const TCHAR* Plaza;
		bool bFestivo;
	} Casos[] = {
	    {Fecha(2024, 6, 8), TEXT("55"), true}, // Saturday
	    {Fecha(2024, 6, 8), TEXT("3801"), false}, {Fecha(2024, 6, 8), TEXT("2"), false},
	    {Fecha(2024, 10, 3), TEXT("22"), true}, // German addition, a Thursday
	    {Fecha(2024, 10, 3), TEXT("55"), false}, {Fecha(2024, 10, 3), TEXT("65"), false},
	    {Fecha(2011, 12, 26), TEXT("55"), true}, // closed everywhere that closes at all
	    {Fecha(2011, 12, 26), TEXT("244"), true}, {Fecha(2011, 12, 26), TEXT("0"), true}, {Fecha(2011, 12, 26), TEXT("145"), true},
	    {Fecha(2011, 12, 26), TEXT("2"), false}, {Fecha(2011, 12, 26), TEXT("3801"), false},
	    {Fecha(2030, 1, 1), TEXT("55"), false},                                               // no tables beyond 2026 nor before 2011
	    {Fecha(2010, 1, 1), TEXT("65"), false}, {Fecha(2025, 6, 19), TEXT("65"), true},       // US table
	    {Fecha(2025, 6, 19), TEXT("55"), false}, {Fecha(2025, 12, 26), TEXT("55"), true},     // European table
	    {Fecha(2025, 12, 26), TEXT("152"), false}, {Fecha(2025, 12, 26), TEXT("244"), false}, // weekends only
	    {Fecha(2025, 12, 31), TEXT("22"), true}, {Fecha(2025, 12, 31), TEXT("999"), false},
	    {Fecha(2025, 12, 25), TEXT(""), true},         // an empty market follows the European table
	    {Fecha(2024, 5, 1, 15, 30), TEXT("55"), true}, // the time of day does not count
	};
	for (const FCaso& Caso : Casos)
	{
		EXPECT_EQ(FCalendarioMercado::EsFestivo(Caso.Dia, Caso.Plaza), Caso.bFestivo) << Texto(Caso.Dia) << " " << U8(Caso.Plaza);
		// The record has to give the same answer as the calendar for its own Plaza.
		EXPECT_EQ(Registro(Caso.Plaza).EsFestivo(Caso.Dia), Caso.bFestivo);
	}
}

TEST(CalendarioMercado, DiasHabilesCasos)
{
	// Friday 10:00 to Monday 09:00: only Friday's date counts on a trading-day market.
	EXPECT_EQ(Registro(TEXT("55")).DiasHabiles(Fecha(2024, 6, 7, 10), Fecha(2024, 6, 10, 9)), 1);
	// Market 22, and any market with Periodo 2, counts calendar days: 7 to 10 June is 3.
	EXPECT_EQ(Registro(TEXT("22")).DiasHabiles(Fecha(2024, 6, 7, 10), Fecha(2024, 6, 10, 9)), 3);
	EXPECT_EQ(Registro(TEXT("55"), 2).DiasHabiles(Fecha(2024, 6, 7, 10), Fecha(2024, 6, 10, 9)), 3);
	// Reversed ranges differ too: 0 where trading days are counted, a negative number where
	// calendar days are.
	EXPECT_EQ(Registro(TEXT("55")).DiasHabiles(Fecha(2024, 6, 10), Fecha(2024, 6, 7)), 0);
	EXPECT_EQ(Registro(TEXT("3801")).DiasHabiles(Fecha(2024, 6, 10), Fecha(2024, 6, 7)), -3);
}

TEST(CalendarioMercado, CuentasRapidasIgualesAlPasoAPaso)
{
	// A fixed seed, so that a failure can be repeated.
	std::mt19937 Azar(7);
	const TCHAR* Plazas[] = {TEXT("55"), TEXT("22"), TEXT("65"), TEXT("145"), TEXT("244"), TEXT("0"), TEXT("3801"), TEXT("2"), TEXT("7")};
	// Starting dates run from June 2010 to June 2027, which takes in years before and after the
	// holiday tables.
	const int64 Base = Fecha(2010, 6, 1).GetTicks();
	std::uniform_int_distribution<int64> Dias(0, 17 * 366);
	std::uniform_int_distribution<int64> Segundo(0, 86399);
	for (const TCHAR* Plaza : Plazas)
	{
		for (int32 Periodo : {1, 2})
		{
			const FDatosGrafico D = Registro(Plaza, Periodo);
			FGraficoMotor Motor;
			FDatosGrafico Propio = D;
			Motor.Datos = &Propio;
			for (int32 I = 0; I < 150; ++I)
			{
				const FDateTime A(Base + Dias(Azar) * ETimespan::TicksPerDay + Segundo(Azar) * ETimespan::TicksPerSecond);
				// B lies between 20 days before A and just under 70 days after it, so reversed
				// ranges are covered as well.
				const FDateTime B(
				    A.GetTicks() + (Dias(Azar) % 90 - 20) * ETimespan::TicksPerDay + Segundo(Azar) * ETimespan::TicksPerSecond);
				ASSERT_EQ(D.DiasHabiles(A, B), DiasPasoAPaso(D, A, B)) << U8(Plaza) << " " << Texto(A) << " " << Texto(B);
				ASSERT_EQ(Motor.DiasEntre(A, B), DiasPasoAPaso(D, A, B));
				const FDateTime O = Hora2020(9, 0);
				const FDateTime C = Hora2020(17, 40);
				const double Esperado = SegundosPasoAPaso(D, B, A, O, C);
				// The record answers in float, hence the narrowing and the float tolerance; the
				// engine's answer below is a whole number and must match exactly.
				ASSERT_FLOAT_EQ(D.SegundosHabiles(B, A, O, C), static_cast<float>(Esperado))
				    << U8(Plaza) << " " << Texto(A) << " " << Texto(B);
				ASSERT_EQ(Motor.SegundosHabiles(B, A, O, C), static_cast<int32>(Esperado));
			}
		}
	}
}

TEST(CalendarioMercado, SegundosHabilesCasos)
{
	const FDatosGrafico D = Registro(TEXT("55"));
	const FDateTime O = Hora2020(9, 0);
	const FDateTime C = Hora2020(17, 40);
	// 17:00 to the close plus one second, then the next day's first hour.
	EXPECT_FLOAT_EQ(D.SegundosHabiles(Fecha(2024, 6, 11, 10), Fecha(2024, 6, 10, 17), O, C), 6001.0f);
	// Over a weekend the closed days take no room.
	EXPECT_FLOAT_EQ(D.SegundosHabiles(Fecha(2024, 6, 10, 10), Fecha(2024, 6, 7, 17), O, C), 6001.0f);
	// Swapping the two moments changes the sign and nothing else.
	EXPECT_FLOAT_EQ(D.SegundosHabiles(Fecha(2024, 6, 7, 17), Fecha(2024, 6, 10, 10), O, C), -6001.0f);
	// Within one day it is the plain difference, two and a half hours, without the extra closing
	// second.
	EXPECT_FLOAT_EQ(D.SegundosHabiles(Fecha(2024, 6, 10, 12, 30), Fecha(2024, 6, 10, 10), O, C), 9000.0f);
	// A last day that does not trade adds nothing of itself.
	EXPECT_FLOAT_EQ(D.SegundosHabiles(Fecha(2024, 6, 8, 12), Fecha(2024, 6, 7, 17), O, C), 2401.0f);
}

TEST(CalendarioMercado, DesplazaIgualAlPasoAPaso)
{
	for (const FCalendarioMercado::ECalendario Calendario :
	    {FCalendarioMercado::ECalendario::Europeo, FCalendarioMercado::ECalendario::EEUU, FCalendarioMercado::ECalendario::Aleman,
	        FCalendarioMercado::ECalendario::FinesDeSemana, FCalendarioMercado::ECalendario::Continuo})
	{
		// Steps of 3 days still start on every day of the week, as 3 and 7 share no factor, and
		// the range runs a month past the end of 2026.
		for (int64 Dia = FCalendarioMercado::NumeroDia(Fecha(2011, 1, 1)); Dia < FCalendarioMercado::NumeroDia(Fecha(2027, 2, 1)); Dia += 3)
		{
			for (int64 N : {-12, -1, 1, 5})
			{
				int64 Esperado = Dia;
				for (int64 Paso = 0; Paso < (N < 0 ? -N : N); ++Paso)
				{
					// Each step moves at least one day and then on past closed ones, so the start
					// may itself be closed: where weekends close, Saturday 8 June 2024 goes to
					// Monday 10 with 1 and to Friday 7 with -1.
					do
					{
						Esperado += N < 0 ? -1 : 1;
					} while (FCalendarioMercado::EsFestivo(Esperado, Calendario));
				}
				ASSERT_EQ(FCalendarioMercado::Desplaza(Dia, N, Calendario), Esperado) << Dia << " " << N;
			}
		}
	}
}

TEST(CalendarioMercado, SumaDiasYDiasHabilesVecinos)
{
	FMotorPrueba M(TEXT("55"));
	EXPECT_EQ(M.Motor.SumaDias(Fecha(2024, 6, 7, 10, 15, 30), 1), Fecha(2024, 6, 10, 10, 15, 30));
	EXPECT_EQ(M.Motor.SumaDias(Fecha(2024, 3, 28), 1), Fecha(2024, 4, 2)); // Good Friday and Easter Monday
	EXPECT_EQ(M.Motor.SumaDias(Fecha(2024, 6, 10), -1), Fecha(2024, 6, 7));
	// A shift of zero leaves even a closed Saturday where it is.
	EXPECT_EQ(M.Motor.SumaDias(Fecha(2024, 6, 8), 0), Fecha(2024, 6, 8));
	EXPECT_EQ(M.Motor.DiaHabilAnterior(Fecha(2024, 6, 9, 17, 30)), Fecha(2024, 6, 7, 17, 30));
	EXPECT_EQ(M.Motor.DiaHabilSiguiente(Fecha(2024, 6, 8, 9)), Fecha(2024, 6, 10, 9));
	// A day that already trades is its own next trading day.
	EXPECT_EQ(M.Motor.DiaHabilSiguiente(Fecha(2024, 6, 11, 9)), Fecha(2024, 6, 11, 9));
	FMotorPrueba Cripto(TEXT("3801"));
	EXPECT_EQ(Cripto.Motor.SumaDias(Fecha(2024, 6, 7), 1), Fecha(2024, 6, 8));
}

TEST(CalendarioMercado, HorarioSesionPorMercado)
{
	// Market hours stay put while the axis close can move with Intervalo. For market 55, the 520
	// minutes from 9:00 to 17:40 need nine intervals of 60, ending at 18:00, or three of 240,
	// ending at 21:00. This is not plain rounding up everywhere: 65 expects 22:30 although 22:00
	// already completes an interval of 30, and 3801 stays at 23:59.
	struct FCaso
	{
		const TCHAR* Plaza;
		int32 Intervalo;
		FDateTime AperturaMercado, CierreMercado, AperturaEje, CierreEje;
	} Casos[] = {
	    {TEXT("55"), 1, Hora2020(9, 0), Hora2020(17, 40), Hora2020(9, 0), Hora2020(17, 40)},
	    {TEXT("55"), 60, Hora2020(9, 0), Hora2020(17, 40), Hora2020(9, 0), Hora2020(18, 0)},
	    {TEXT("55"), 240, Hora2020(9, 0), Hora2020(17, 40), Hora2020(9, 0), Hora2020(21, 0)},
	    {TEXT("65"), 30, Hora2020(15, 0), Hora2020(22, 0), Hora2020(15, 0), Hora2020(22, 30)},
	    {TEXT("145"), 120, Hora2020(15, 30), Hora2020(22, 0), Hora2020(15, 30), Hora2020(23, 30)},
	    {TEXT("3801"), 5, Hora2020(0, 0), Hora2020(23, 59), Hora2020(0, 0), Hora2020(23, 59)},
	    {TEXT("22"), 60, Hora2020(9, 0), Hora2020(18, 0), Hora2020(9, 0), Hora2020(18, 0)},
	};
	for (const FCaso& Caso : Casos)
	{
		FDatosGrafico D = Registro(Caso.Plaza);
		// Set before PonHorarioSesion, since the axis close depends on it.
		D.Intervalo = Caso.Intervalo;
		D.PonHorarioSesion();
		EXPECT_EQ(D.AperturaMercado, Caso.AperturaMercado) << U8(Caso.Plaza);
		EXPECT_EQ(D.CierreMercado, Caso.CierreMercado) << U8(Caso.Plaza);
		EXPECT_EQ(D.AperturaSesion, Caso.AperturaEje) << U8(Caso.Plaza);
		EXPECT_EQ(D.CierreSesion, Caso.CierreEje) << U8(Caso.Plaza) << " " << Caso.Intervalo;
	}
}

TEST(CalendarioMercado, SiguienteBarraYSumaSegundos)
{
	FMotorPrueba M(TEXT("55"));
	M.D.PonHorarioSesion();
	// Past the close the rest of the interval carries into the next session.
	EXPECT_EQ(M.Motor.SiguienteBarraIntradia(Fecha(2024, 6, 7, 17), 60), Fecha(2024, 6, 10, 9, 20));
	// Seconds are dropped: 10:05:30 moves to 10:10, not to 10:10:30.
	EXPECT_EQ(M.Motor.SiguienteBarraIntradia(Fecha(2024, 6, 10, 10, 5, 30), 5), Fecha(2024, 6, 10, 10, 10));
	// An interval of 0 advances by one minute.
	EXPECT_EQ(M.Motor.SiguienteBarraIntradia(Fecha(2024, 6, 10, 10, 5), 0), Fecha(2024, 6, 10, 10, 6));

	const FDateTime O = M.D.AperturaSesion;
	const FDateTime C = M.D.CierreSesion;
	// The fraction of a second survives the shift.
	EXPECT_EQ(
	    M.Motor.SumaSegundosHabiles(Fecha(2024, 6, 10, 10), 90.5f, O, C), Fecha(2024, 6, 10, 10, 1, 30) + FTimespan::FromMilliseconds(500));
	// Minutes past the reference close go on at the next session.
	EXPECT_EQ(M.Motor.SumaSegundosHabiles(Fecha(2024, 6, 7, 17, 40), 120.0f, O, C), Fecha(2024, 6, 10, 9, 2));
	// Going back, 120 seconds reach Monday's opening, which is the same point as Friday's close,
	// and the other 60 end at 17:39.
	EXPECT_EQ(M.Motor.SumaSegundosHabiles(Fecha(2024, 6, 10, 9, 2), -180.0f, O, C), Fecha(2024, 6, 7, 17, 39));
	// Whole sessions jump whole trading days.
	const float Sesion = static_cast<float>((Hora2020(17, 40, 2) - Hora2020(9, 1)).GetTotalSeconds());
	// Two sessions take Thursday 6 June past Friday to Monday at the same time of day, and the 30
	// seconds are added there.
	EXPECT_EQ(M.Motor.SumaSegundosHabiles(Fecha(2024, 6, 6, 12), 2.0f * Sesion + 30.0f, O, C), Fecha(2024, 6, 10, 12, 0, 30));
	// An amount that is not a number moves nothing.
	EXPECT_EQ(M.Motor.SumaSegundosHabiles(Fecha(2024, 6, 10, 12), std::nanf(""), O, C), Fecha(2024, 6, 10, 12));
}
