#include "GraficoTestSupport.h"

using namespace PruebaGrafico;

namespace
{
	// One-minute bars of volume 1 from Desde, Cuantas of them.
	void Minutos(FDatosGrafico& D, const FDateTime& Desde, int32 Cuantas)
	{
		for (int32 I = 0; I < Cuantas; ++I)
		{
			D.Intradia.Add(Barra(Desde + FTimespan::FromMinutes(I), 10.0f + static_cast<float>(I) * 0.01f, 1));
		}
	}

	// Weekday bars from Desde up to Hasta, both included, closes counting up from 10.
	void Diarias(FDatosGrafico& D, const FDateTime& Desde, const FDateTime& Hasta, int64 Volumen = 100)
	{
		float Cierre = 10.0f;
		for (FDateTime Dia = Desde; !(Hasta < Dia); Dia += FTimespan::FromDays(1))
		{
			if (Dia.GetDayOfWeek() != EDayOfWeek::Saturday && Dia.GetDayOfWeek() != EDayOfWeek::Sunday)
			{
				D.Diarias.Add(Barra(Dia, Cierre, Volumen, Cierre + 1.0f, Cierre - 1.0f));
				Cierre += 1.0f;
			}
		}
	}
}

TEST(GraficoSerie, IntradiaDeUnaHoraEnMadrid)
{
	FMotorPrueba M(TEXT("55"));
	M.D.Intervalo = 60;
	M.D.PonHorarioSesion();
	Minutos(M.D, Fecha(2024, 6, 10, 9), 520); // 09:00 to 17:39
	M.Motor.ConstruyeIntradia(60, Fecha(2024, 6, 10, 9), Fecha(2024, 6, 10, 18));
	ASSERT_EQ(M.Motor.Barras.Num(), 9);
	for (int32 I = 0; I < 9; ++I)
	{
		EXPECT_EQ(M.Motor.Barras[I].Fecha, Fecha(2024, 6, 10, 9 + I)) << I;
		EXPECT_FLOAT_EQ(M.Motor.Barras[I].PosicionX, 3600.0f * static_cast<float>(I));
	}
	EXPECT_EQ(M.Motor.Barras[0].Volumen, 60);
	// The 17:00 slot ends at the next session's 09:20; its own part holds 17:00 to 17:39, the
	// last trade of the day included.
	EXPECT_EQ(M.Motor.Barras[8].Volumen, 40);
	EXPECT_FLOAT_EQ(M.Motor.Barras[8].Cierre, M.D.Intradia.Last().Cierre);
	EXPECT_FLOAT_EQ(M.Motor.Barras[1].HAApertura, (M.Motor.Barras[0].HAApertura + M.Motor.Barras[0].HACierre) * 0.5f);
}

TEST(GraficoSerie, UltimaFranjaTrasLas18ConservaSusOperaciones)
{
	FMotorPrueba M(TEXT("65"));
	M.D.Intervalo = 120;
	M.D.PonHorarioSesion();
	Minutos(M.D, Fecha(2024, 6, 10, 15), 420); // 15:00 to 21:59
	Minutos(M.D, Fecha(2024, 6, 11, 15), 60);
	M.Motor.ConstruyeIntradia(120, Fecha(2024, 6, 10, 15), Fecha(2024, 6, 11, 16));
	ASSERT_GE(M.Motor.Barras.Num(), 5);
	EXPECT_EQ(M.Motor.Barras[3].Fecha, Fecha(2024, 6, 10, 21));
	EXPECT_EQ(M.Motor.Barras[3].Volumen, 60);
	EXPECT_EQ(M.Motor.Barras[2].Volumen, 120);
	EXPECT_EQ(M.Motor.Barras[4].Fecha, Fecha(2024, 6, 11, 15));
	EXPECT_EQ(M.Motor.Barras[4].Volumen, 60);
}

TEST(GraficoSerie, IntradiaEmpiezaUnDiaAntesYNoInventaFranjas)
{
	FMotorPrueba M(TEXT("55"));
	M.D.PonHorarioSesion();
	Minutos(M.D, Fecha(2024, 6, 7, 17, 30), 3); // Friday's last minutes
	Minutos(M.D, Fecha(2024, 6, 10, 17, 30), 3);
	Minutos(M.D, Fecha(2024, 6, 11, 9), 3);
	// From Tuesday: Monday's bars come along, Friday's do not.
	M.Motor.ConstruyeIntradia(1, Fecha(2024, 6, 11, 9), Fecha(2024, 6, 11, 10));
	ASSERT_EQ(M.Motor.Barras.Num(), 6);
	EXPECT_EQ(M.Motor.Barras[0].Fecha, Fecha(2024, 6, 10, 17, 30));
	// Monday 17:32 to Tuesday 09:00: to the close plus a second, then nothing for the night.
	EXPECT_FLOAT_EQ(M.Motor.Barras[3].PosicionX - M.Motor.Barras[2].PosicionX, 481.0f);
	// Bars out of time order still give a series, only slower.
	FMotorPrueba Desordenado(TEXT("55"));
	Desordenado.D.PonHorarioSesion();
	Minutos(Desordenado.D, Fecha(2024, 6, 10, 9, 5), 2);
	Minutos(Desordenado.D, Fecha(2024, 6, 10, 9), 2);
	Desordenado.Motor.ConstruyeIntradia(1, Fecha(2024, 6, 10, 9), Fecha(2024, 6, 10, 10));
	EXPECT_FALSE(Desordenado.Motor.Barras.IsEmpty());
}

TEST(GraficoSerie, SemanasMesesYMiles)
{
	struct FCaso
	{
		int32 Periodo;
		FDateTime Desde, Hasta;
		TArray<FDateTime> Fechas;
		float PrimerasDias;
	} Casos[] = {
	    {2, Fecha(2024, 6, 3), Fecha(2024, 6, 14), {Fecha(2024, 6, 6), Fecha(2024, 6, 13)}, 5.0f},
	    {2, Fecha(2024, 6, 7), Fecha(2024, 6, 14), {Fecha(2024, 6, 6)}, 6.0f}, // a first Friday takes the week after it
	    {3, Fecha(2024, 6, 3), Fecha(2024, 7, 5), {Fecha(2024, 6, 16), Fecha(2024, 7, 16)}, 20.0f},
	    {1, Fecha(2024, 6, 3), Fecha(2024, 6, 5), {Fecha(2024, 6, 3), Fecha(2024, 6, 4), Fecha(2024, 6, 5)}, 1.0f},
	};
	for (const FCaso& Caso : Casos)
	{
		FMotorPrueba M(TEXT("55"));
		M.D.Periodo = Caso.Periodo;
		Diarias(M.D, Caso.Desde, Caso.Hasta);
		M.Motor.ConstruyeHistorico(Caso.Periodo, Caso.Desde, Caso.Hasta);
		ASSERT_EQ(M.Motor.Barras.Num(), Caso.Fechas.Num()) << Caso.Periodo;
		for (int32 I = 0; I < Caso.Fechas.Num(); ++I)
		{
			EXPECT_EQ(M.Motor.Barras[I].Fecha, Caso.Fechas[I]) << Caso.Periodo << " " << I;
		}
		EXPECT_FLOAT_EQ(M.Motor.Barras[0].Dato4, Caso.PrimerasDias);
		EXPECT_FLOAT_EQ(M.Motor.Barras[0].Cierre, 10.0f + Caso.PrimerasDias - 1.0f);
	}

	FMotorPrueba Indice(TEXT("55"));
	Indice.D.TipoValor = TEXT("501");
	Diarias(Indice.D, Fecha(2024, 6, 3), Fecha(2024, 6, 4), 123456);
	Indice.Motor.ConstruyeHistorico(1, Fecha(2024, 6, 3), Fecha(2024, 6, 4));
	ASSERT_EQ(Indice.Motor.Barras.Num(), 2);
	EXPECT_EQ(Indice.Motor.Barras[0].Volumen, 123);
	EXPECT_FLOAT_EQ(Indice.Motor.Barras[1].PosicionX, 1.0f);
}

TEST(GraficoSerie, DiariaUnPasoPorDiaDelRangoSinRecorrerLosDias)
{
	// A range that ends centuries ahead takes the bars there are, at their trading-day places.
	FMotorPrueba Lejos(TEXT("55"));
	Diarias(Lejos.D, Fecha(2024, 6, 3), Fecha(2024, 6, 5));
	Lejos.D.Diarias.Add(Barra(Fecha(6012, 3, 5), 20.0f));
	Lejos.Motor.ConstruyeHistorico(1, Fecha(2024, 6, 3), Fecha(6012, 3, 7));
	ASSERT_EQ(Lejos.Motor.Barras.Num(), 4);
	EXPECT_EQ(Lejos.Motor.Barras[3].Fecha, Fecha(6012, 3, 5));
	EXPECT_FLOAT_EQ(
	    Lejos.Motor.Barras[3].PosicionX, 2.0f + static_cast<float>(Lejos.Motor.DiasEntre(Fecha(2024, 6, 5), Fecha(6012, 3, 5))));

	// One step per calendar day from 100 days before the start to the day after the end: a short
	// range shows no more bars than it has days, whatever the record holds after it.
	FMotorPrueba Corto(TEXT("55"));
	Diarias(Corto.D, Fecha(2024, 1, 1), Fecha(2024, 12, 31));
	Corto.Motor.ConstruyeHistorico(1, Fecha(2024, 1, 1), Fecha(2024, 1, 1));
	ASSERT_EQ(Corto.Motor.Barras.Num(), 102);
	EXPECT_EQ(Corto.Motor.Barras.Last().Fecha, Corto.D.Diarias[101].Fecha);

	// No period of bars, no bars.
	FMotorPrueba Otro(TEXT("55"));
	Diarias(Otro.D, Fecha(2024, 6, 3), Fecha(2024, 6, 5));
	Otro.Motor.ConstruyeHistorico(4, Fecha(2024, 6, 3), Fecha(2024, 6, 5));
	EXPECT_TRUE(Otro.Motor.Barras.IsEmpty());
}

TEST(GraficoSerie, RecalculaAnchosDeVela)
{
	struct FCaso
	{
		int32 Dias;
		int32 Periodo;
		float AnchoVela;
	} Casos[] = {{140, 1, 3.0f}, {210, 1, 2.0f}, {840, 1, -0.5f}, {140, 2, 19.0f}, {2, 1, 0.0f}};
	for (const FCaso& Caso : Casos)
	{
		FMotorPrueba M(TEXT("3801"));
		M.D.Historico = 1;
		M.D.Periodo = Caso.Periodo;
		M.D.FechaInicio = Fecha(2024, 1, 1);
		M.D.FechaFin = Fecha(2024, 1, 1) + FTimespan::FromDays(Caso.Dias);
		M.Motor.Recalcula(1);
		EXPECT_FLOAT_EQ(M.Motor.AnchoVela, Caso.AnchoVela) << Caso.Dias;
		EXPECT_FLOAT_EQ(M.D.AnchoBarra, Caso.AnchoVela);
		EXPECT_EQ(M.Motor.EstadoSerie, 2);
	}

	struct FCasoIntradia
	{
		int32 Minutos;
		int32 Modo3D;
		float AnchoVela;
	} CasosIntradia[] = {{14, 0, 26.0f}, {56, 0, 6.0f}, {56, 1, 6.5f}, {28, 0, 13.0f}};
	for (const FCasoIntradia& Caso : CasosIntradia)
	{
		FMotorPrueba M(TEXT("55"));
		M.Motor.Modo3D = Caso.Modo3D;
		M.D.IntradiaCargado = 1;
		M.D.FechaInicio = Fecha(2024, 6, 10, 10);
		M.D.FechaFin = Fecha(2024, 6, 10, 10, Caso.Minutos);
		M.Motor.Recalcula(1);
		EXPECT_FLOAT_EQ(M.Motor.AnchoVela, Caso.AnchoVela) << Caso.Minutos;
		EXPECT_FLOAT_EQ(M.D.UnidadesPorPixel, static_cast<float>(Caso.Minutos * 60) / 420.0f);
	}
}

TEST(GraficoSerie, RecalculaCuandoNoHayNadaQueHacer)
{
	FMotorContador SinDatos;
	SinDatos.Recalcula(0);
	EXPECT_EQ(SinDatos.Redibujos, 0);

	FMotorContador Motor;
	Motor.Datos = &Motor.DatosPropios;
	Motor.DatosPropios.Plaza = TEXT("55");
	Minutos(Motor.DatosPropios, Fecha(2024, 6, 10, 9), 30);
	Motor.PixelesPorUnidad = 7.0f;
	Motor.Recalcula(0); // intraday view, but no intraday page loaded
	EXPECT_FLOAT_EQ(Motor.PixelesPorUnidad, 7.0f);
	EXPECT_TRUE(Motor.Barras.IsEmpty());
	EXPECT_EQ(Motor.Redibujos, 0);

	Motor.DatosPropios.IntradiaCargado = 1;
	Motor.DatosPropios.FechaInicio = Fecha(2024, 6, 10, 9);
	Motor.DatosPropios.FechaFin = Fecha(2024, 6, 10, 10);
	Motor.PanelIndicador = 1; // an indicator pane has no intraday series of its own
	Motor.Recalcula(0);
	EXPECT_TRUE(Motor.Barras.IsEmpty());
	Motor.PanelIndicador = 0;
	Motor.Recalcula(0);
	EXPECT_EQ(Motor.Barras.Num(), 30);
	EXPECT_EQ(Motor.Redibujos, 1);
	EXPECT_EQ(Motor.DatosPropios.PerfilVolumen.Num(), 40);

	// A historic view from the unset year 1900 counts its seconds without overflowing.
	FMotorContador Historico;
	Historico.Datos = &Historico.DatosPropios;
	Historico.DatosPropios.Plaza = TEXT("55");
	Historico.DatosPropios.Historico = 1;
	Historico.PanelIndicador = 1; // historic panes do rebuild
	Diarias(Historico.DatosPropios, Fecha(2024, 6, 3), Fecha(2024, 6, 14));
	Historico.DatosPropios.FechaFin = Fecha(2024, 6, 16);
	Historico.Recalcula(0);
	EXPECT_GT(Historico.SegundosRango, 0);
	EXPECT_EQ(Historico.Barras.Num(), 10);
	EXPECT_EQ(Historico.Redibujos, 1);
}

TEST(GraficoSerie, RangoHistorico)
{
	struct FCaso
	{
		FDateTime Ultima;
		int32 Codigo;
		FDateTime Desde, Hasta;
		int32 Periodo;
	} Casos[] = {
	    {Fecha(2024, 6, 14), 12, Fecha(2023, 6, 14, 9), Fecha(2024, 6, 19), 1},
	    {Fecha(2024, 6, 14), 6, Fecha(2023, 12, 17, 9), Fecha(2024, 6, 19), 1},
	    {Fecha(2024, 6, 14), 1, Fecha(2024, 1, 1, 9), Fecha(2024, 6, 19), 1},
	    {Fecha(2024, 6, 14), 60, Fecha(2019, 5, 25, 9), Fecha(2024, 7, 9), 2},
	    {Fecha(2024, 6, 14), 7, Fecha(2024, 6, 14, 9), Fecha(2024, 6, 19), 3},
	    // From 29 February the same day some years back is the 28th.
	    {Fecha(2024, 2, 29), 12, Fecha(2023, 2, 28, 9), Fecha(2024, 3, 5), 1},
	    {Fecha(2024, 2, 29), 24, Fecha(2022, 2, 8, 9), Fecha(2024, 3, 25), 1},
	    {Fecha(2024, 2, 29), 120, Fecha(2014, 1, 29, 9), Fecha(2024, 4, 4), 3},
	    {Fecha(2028, 2, 29), 60, Fecha(2023, 2, 8, 9), Fecha(2028, 3, 25), 2},
	};
	for (const FCaso& Caso : Casos)
	{
		FDatosGrafico D;
		D.Periodo = 3;
		D.Diarias.Add(Barra(Caso.Ultima - FTimespan::FromDays(400), 1.0f));
		D.Diarias.Add(Barra(Caso.Ultima, 1.0f));
		D.PreparaHistorico(Caso.Codigo);
		EXPECT_EQ(D.FechaInicio, Caso.Desde) << Caso.Codigo << " " << Texto(D.FechaInicio);
		EXPECT_EQ(D.FechaFin, Caso.Hasta) << Caso.Codigo;
		EXPECT_EQ(D.Periodo, Caso.Periodo);
		EXPECT_EQ(D.Historico, 1);
		EXPECT_EQ(D.RangoHistorico, Caso.Codigo);
	}
	// Everything: from the second bar; a one-bar history has only the first; none, no range.
	FDatosGrafico Todo;
	Todo.Diarias.Add(Barra(Fecha(2020, 1, 10), 1.0f));
	Todo.PreparaHistorico(1000);
	EXPECT_EQ(Todo.FechaInicio, Fecha(2019, 12, 11));
	Todo.Diarias.Add(Barra(Fecha(2020, 3, 10), 1.0f));
	Todo.PreparaHistorico(1000);
	EXPECT_EQ(Todo.FechaInicio, Fecha(2020, 2, 9));
	EXPECT_EQ(Todo.FechaFin, Fecha(2020, 4, 14));
	FDatosGrafico Vacio;
	Vacio.PreparaHistorico(12);
	EXPECT_EQ(Vacio.Historico, 0);
	EXPECT_EQ(Vacio.FechaInicio, Fecha(1900, 1, 1, 9));
}

TEST(GraficoSerie, RangoIntradia)
{
	// Monday 11:00 with a 17:35 close: the one-day view starts on Friday, five minutes before the close.
	FMotorPrueba M(TEXT("7"));
	M.D.CierreSesion = Hora2020(17, 35);
	M.D.Intradia.Add(Barra(Fecha(2024, 6, 10, 11), 10.0f));
	M.Motor.PreparaIntradia(1);
	EXPECT_EQ(M.D.FechaInicio, Fecha(2024, 6, 7, 17, 30));
	EXPECT_EQ(M.D.FechaFin, Fecha(2024, 6, 10, 11, 6));
	EXPECT_EQ(M.D.Intervalo, 1);
	EXPECT_EQ(M.D.RangoIntradia, 1);

	struct FCaso
	{
		int32 Dias;
		int32 Intervalo;
		FDateTime Desde, Hasta;
	} Casos[] = {
	    {2, 5, Fecha(2024, 6, 8, 17, 15), Fecha(2024, 6, 10, 11, 10)},
	    {60, 120, Fecha(2024, 4, 10, 16, 35), Fecha(2024, 6, 10, 15)},
	    {1000, 1, Fecha(2024, 6, 10, 10, 6), Fecha(2024, 6, 10, 11, 6)},
	    {3, 1, Fecha(2024, 6, 9, 17, 35), Fecha(2024, 6, 10, 11)},
	};
	for (const FCaso& Caso : Casos)
	{
		FDatosGrafico D = M.D;
		D.Intervalo = 1;
		D.PreparaIntradiaDias(Caso.Dias);
		EXPECT_EQ(D.Intervalo, Caso.Intervalo) << Caso.Dias;
		EXPECT_EQ(D.FechaInicio, Caso.Desde) << Caso.Dias << " " << Texto(D.FechaInicio);
		EXPECT_EQ(D.FechaFin, Caso.Hasta) << Caso.Dias;
	}

	// A first load before midday keeps one-minute bars; a fixed interval always does.
	for (const auto& [Hora, bFijo, Intervalo] : {std::tuple{10, false, 1}, std::tuple{13, false, 5}, std::tuple{13, true, 1}})
	{
		FMotorPrueba P(TEXT("55"));
		P.D.FechaHora = Fecha(2024, 6, 10, Hora);
		P.D.IntervaloFijo = bFijo;
		P.D.Intradia.Add(Barra(Fecha(2024, 6, 10, 9), 10.0f));
		P.Motor.PreparaRango();
		EXPECT_EQ(P.D.Intervalo, Intervalo) << Hora;
		EXPECT_EQ(P.Motor.EstadoSerie, 2);
		EXPECT_EQ(P.D.RangoAmpliado, 0);
		// A range the user chose before today's page asks for the several-day page.
		P.D.FechaInicio = Fecha(2024, 6, 5, 9);
		P.Motor.PreparaRango();
		EXPECT_EQ(P.D.RangoAmpliado, 1);
		EXPECT_EQ(P.D.FechaInicio, Fecha(2024, 6, 5, 9));
	}

	// A historic record without a chosen range shows the last 160 days.
	FDateTime::SetNowOverride([] { return FDateTime(2024, 6, 14, 12); });
	FMotorPrueba H(TEXT("55"));
	H.D.Historico = 1;
	Diarias(H.D, Fecha(2024, 6, 3), Fecha(2024, 6, 14));
	H.Motor.PreparaRango();
	EXPECT_EQ(H.D.FechaInicio, Fecha(2024, 6, 14, 12) - FTimespan::FromDays(160));
	EXPECT_EQ(H.D.FechaFin, Fecha(2024, 6, 16));
	EXPECT_EQ(H.Motor.Barras.Num(), 10);
	FDateTime::ClearNowOverrides();
}
