// Positions of the output points on the chart's compressed time axis.
#include "Chart/IndicadorICHIMOKU.h"
#include "Chart/PosicionesSerie.h"
#include "Chart/TablaIndicadores.h"

#include "IndicadorTestSupport.h"

#include <algorithm>

using namespace Prueba;

namespace
{
	std::vector<float> Posiciones(const TArray<FBarraGrafico>& Serie) { return Valores(Serie, &FBarraGrafico::PosicionX); }

	// Builds one bar per date, in the order given. The closes climb by 1 from 10, each with a high
	// and a low 1 away, so three dates close at 10, 11 and 12. PosicionX isn't set here, so the
	// positions the tests read come from the indicator.
	TArray<FBarraGrafico> En(std::initializer_list<FDateTime> Fechas)
	{
		TArray<FBarraGrafico> Barras;
		float Precio = 10.0f;
		for (const FDateTime& Fecha : Fechas)
		{
			FBarraGrafico& B = Barras.AddDefaulted_GetRef();
			B.Cierre = Precio;
			B.Maximo = Precio + 1.0f;
			B.Minimo = Precio - 1.0f;
			B.Fecha = Fecha;
			Precio += 1.0f;
		}
		return Barras;
	}
}

// Runs an EMA and reads back PosicionX. Each expected list holds one entry per bar, so the test
// relies on the EMA giving a point from the first bar on, even in the overnight case, where two
// bars are fewer than its period of 3.
TEST(IndicadorPosicion, CountsTradingTimeFromTheFirstPoint)
{
	struct FCasoPosicion
	{
		const char* Nombre;
		const TCHAR* Plaza;
		int32 Historico;
		TArray<FBarraGrafico> Barras;
		std::vector<float> Posiciones;
	};
	// Thursday 4 January 2024 to Tuesday 9 January.
	const TArray<FBarraGrafico> Dias = En({FDateTime(2024, 1, 4), FDateTime(2024, 1, 5), FDateTime(2024, 1, 8), FDateTime(2024, 1, 9)});
	const FCasoPosicion Casos[] = {
	    {"trading days skip the weekend", TEXT("55"), 1, Dias, {0, 1, 2, 3}},
	    {"calendar days on 3801", TEXT("3801"), 1, Dias, {0, 1, 4, 5}},
	    {"calendar days on 22", TEXT("22"), 1, Dias, {0, 1, 4, 5}},
	    {"trading seconds within a session", TEXT("55"), 0,
	        En({FDateTime(2024, 1, 9, 10, 0), FDateTime(2024, 1, 9, 10, 1), FDateTime(2024, 1, 9, 10, 3)}), {0, 60, 180}},
	    // 2401 seconds to the close (and its second) of 17:40, then an hour of the next session.
	    {"trading seconds over the night", TEXT("55"), 0, En({FDateTime(2024, 1, 9, 17, 0), FDateTime(2024, 1, 10, 10, 0)}), {0, 6001}},
	};
	for (const FCasoPosicion& Caso : Casos)
	{
		SCOPED_TRACE(Caso.Nombre);
		FDatosGrafico Datos = DatosDiarios(Caso.Plaza);
		Datos.Historico = Caso.Historico;
		// The bars are from 2024, so the expected values hold only if the session counts by its
		// time of day, whatever its date.
		Datos.AperturaSesion = FDateTime(2020, 1, 1, 9, 0);
		Datos.CierreSesion = FDateTime(2020, 1, 1, 17, 40);
		const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::EMA, {3}, &Datos);
		I->Calcula(Caso.Barras);
		EsperaValores(Posiciones(I->Puntos), Caso.Posiciones);
	}
}

TEST(IndicadorPosicion, IchimokuProjectsInCalendarSteps)
{
	// Monday 8 to Friday 12 January 2024; Kijun 2, Tenkan 1, Chikou 1, Senkou A shift 2, Senkou B 2.
	const TArray<FBarraGrafico> Semana =
	    En({FDateTime(2024, 1, 8), FDateTime(2024, 1, 9), FDateTime(2024, 1, 10), FDateTime(2024, 1, 11), FDateTime(2024, 1, 12)});
	FDatosGrafico Datos = DatosDiarios(TEXT("55"));
	const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::ICHIMOKU, {2, 1, 1, 2, 2}, &Datos);
	I->Calcula(Semana);
	// A cast to a reference throws on the wrong type, so the test can't go on with a mistaken
	// object. The reference stays good for the second Calcula below, which refills the same
	// indicator.
	const FIndicadorICHIMOKU& Ichimoku = dynamic_cast<const FIndicadorICHIMOKU&>(*I);
	// Span B runs on to Saturday and Sunday, which share the position after Friday's.
	ASSERT_EQ(Ichimoku.Puntos7.Num(), 3);
	EXPECT_EQ(Ichimoku.Puntos7[0].Fecha, FDateTime(2024, 1, 12));
	EXPECT_EQ(Ichimoku.Puntos7[1].Fecha, FDateTime(2024, 1, 13));
	EXPECT_EQ(Ichimoku.Puntos7[2].Fecha, FDateTime(2024, 1, 14));
	// Counting starts at the span's own first point, Friday, and not at Monday's bar.
	EsperaValores(Posiciones(Ichimoku.Puntos7), {0, 1, 1});
	ASSERT_EQ(Ichimoku.Puntos6.Num(), 1);
	EXPECT_EQ(Ichimoku.Puntos6[0].Fecha, FDateTime(2024, 1, 13));

	// Intraday the step is the bar interval.
	Datos.Historico = 0;
	// The indicator was created with a pointer to Datos, so the next Calcula works with these
	// settings without a new indicator.
	Datos.Intervalo = 5;
	TArray<FBarraGrafico> Cinco = Semana;
	for (int32 B = 0; B < Cinco.Num(); ++B)
	{
		// Only the dates change. The last bar falls at 10:20, so the two later points, 10:25 and
		// 10:30, lie past the data, 300 and 600 seconds on.
		Cinco[B].Fecha = FDateTime(2024, 1, 9, 10, 5 * B);
	}
	I->Calcula(Cinco);
	ASSERT_EQ(Ichimoku.Puntos7.Num(), 3);
	EXPECT_EQ(Ichimoku.Puntos7[1].Fecha, FDateTime(2024, 1, 9, 10, 25));
	EXPECT_EQ(Ichimoku.Puntos7[2].Fecha, FDateTime(2024, 1, 9, 10, 30));
	EsperaValores(Posiciones(Ichimoku.Puntos7), {0, 300, 600});
}

namespace
{
	// Every output array of an indicator.
	std::vector<const TArray<FBarraGrafico>*> Salidas(const FGraficoIndicador& I)
	{
		// The pointers lead into the indicator itself and are good only while it lives. The fixed
		// order lets two indicators of the same kind be compared index by index.
		std::vector<const TArray<FBarraGrafico>*> Todas = {&I.Puntos, &I.Puntos2};
		if (const FIndicadorICHIMOKU* X = dynamic_cast<const FIndicadorICHIMOKU*>(&I))
		{
			Todas.insert(Todas.end(), {&X->Puntos3, &X->Puntos4, &X->Puntos5, &X->Puntos6, &X->Puntos7});
		}
		return Todas;
	}

	FGraficoIndicador PlantillaDe(int32 Tipo)
	{
		FGraficoIndicador P;
		P.Indicador = Tipo;
		std::vector<float> Valores = {14, 3, 5, 9, 26};
		if (Tipo == ETipoIndicador::ICHIMOKU)
		{
			Valores = {26, 9, 26, 26, 52};
		}
		else if (Tipo == ETipoIndicador::SAR)
		{
			Valores = {0.02f};
		}
		else if (Tipo == ETipoIndicador::IVN || Tipo == ETipoIndicador::IVP)
		{
			Valores = {1000, 255};
		}
		// Values go in by index, so a new record must already have a line for each of them, up to
		// five.
		for (SIZE_T L = 0; L < Valores.size(); ++L)
		{
			P.Lineas[L].Valor = Valores[L];
		}
		P.Lineas[0].ValorSecundario = 0.2f;
		return P;
	}

	// Bars with missing days or minutes and a flat stretch, so that some outputs skip bars.
	TArray<FBarraGrafico> ConHuecos(bool bIntradia)
	{
		TArray<FBarraGrafico> Barras = Aleatoria(400, 21);
		FDateTime Fecha = bIntradia ? FDateTime(2024, 1, 4, 16, 30) : FDateTime(2023, 12, 20);
		for (int32 I = 0; I < Barras.Num(); ++I)
		{
			// High, low and close are equal here, so any formula that divides by a bar range or a
			// price change meets zero.
			if (I >= 100 && I < 130)
			{
				FBarraGrafico& B = Barras[I];
				B.Maximo = B.Minimo = B.Cierre = 50.0f;
			}
			Barras[I].Fecha = Fecha;
			// Daily, bar 0 is 20 December, bar 1 is 22 December and bar 2 is 23 December, a
			// Saturday: weekends aren't left out.
			const int64 Paso = bIntradia ? ETimespan::TicksPerMinute * (I % 7 == 0 ? 3 : 1) : ETimespan::TicksPerDay * (I % 5 == 0 ? 2 : 1);
			Fecha += FTimespan(Paso);
			// A bar at 17:35 exactly still stays in the day. Bar 49 falls at 17:33 and steps 3
			// minutes to 17:36, so bar 50 opens the next day at 09:00.
			if (bIntradia && Fecha.GetTimeOfDay() > FTimespan(17, 35, 0))
			{
				Fecha = Fecha.GetDate() + FTimespan(ETimespan::TicksPerDay) + FTimespan(9, 0, 0);
			}
		}
		return Barras;
	}
}

TEST(IndicadorPosicion, SharedBarStepsGiveThePositionsOfCountingEveryPoint)
{
	struct FModo
	{
		const char* Nombre;
		const TCHAR* Plaza;
		int32 Historico;
		int32 Periodo;
	};
	const FModo Modos[] = {
	    {"trading days", TEXT("55"), 1, 1},
	    {"calendar days", TEXT("22"), 1, 1},
	    {"weekly bars", TEXT("65"), 1, 2},
	    {"trading seconds", TEXT("55"), 0, 1},
	};
	for (const FModo& Modo : Modos)
	{
		SCOPED_TRACE(Modo.Nombre);
		FDatosGrafico Datos = DatosDiarios(Modo.Plaza);
		Datos.Historico = Modo.Historico;
		Datos.Periodo = Modo.Periodo;
		Datos.PonHorarioSesion();
		const TArray<FBarraGrafico> Barras = ConHuecos(Modo.Historico == 0);
		FPosicionesSerie Pasos;
		// Measured once per mode, from the same bars that each Calcula gets. The indicators below
		// keep pointers to Pasos and Datos, so both must outlive them.
		Pasos.Mide(Barras, &Datos);
		for (const FFilaIndicador& Fila : FTablaIndicadores::Filas())
		{
			SCOPED_TRACE(testing::Message() << "kind " << Fila.Indicador);
			const TUniquePtr<FGraficoIndicador> Compartido(CreaIndicadorDeTipo(PlantillaDe(Fila.Indicador)));
			Compartido->Datos = &Datos;
			Compartido->Posiciones = &Pasos;
			Compartido->Calcula(Barras);
			const TUniquePtr<FGraficoIndicador> Propio(CreaIndicadorDeTipo(PlantillaDe(Fila.Indicador)));
			// Posiciones is left as created, so this indicator works out its positions without the
			// shared steps.
			Propio->Datos = &Datos;
			Propio->Calcula(Barras);
			const std::vector<const TArray<FBarraGrafico>*> A = Salidas(*Compartido);
			const std::vector<const TArray<FBarraGrafico>*> B = Salidas(*Propio);
			for (SIZE_T K = 0; K < A.size(); ++K)
			{
				const TArray<FBarraGrafico>& S = *A[K];
				// Stops here on unequal lengths, since the loop below indexes both arrays with the
				// same I.
				ASSERT_EQ(S.Num(), B[K]->Num());
				// An array placed on the axis (MOM's zero line is not) counts each point from the one
				// before it through the record's own calendar (ADX's lines start where their first DX
				// stands), with or without shared steps alike.
				const bool bColocada = std::any_of(S.begin(), S.end(), [](const FBarraGrafico& P) { return P.PosicionX != 0.0f; });
				// Starting from the stored first position means that the steps are checked, not
				// the origin. For an array left off the axis this stays 0, and every point must
				// then be 0.
				float Esperada = S.IsEmpty() ? 0.0f : S[0].PosicionX;
				for (int32 I = 0; I < S.Num(); ++I)
				{
					if (I > 0 && bColocada)
					{
						Esperada = Compartido->PosicionSiguiente(Esperada, S[I - 1].Fecha, S[I].Fecha, I);
					}
					ASSERT_EQ(S[I].PosicionX, Esperada) << "output " << K << " point " << I;
					ASSERT_EQ((*B[K])[I].PosicionX, Esperada) << "output " << K << " point " << I;
					// NaN never equals itself, so two NaN closes need their own clause to count as
					// a match.
					EXPECT_TRUE(S[I].Cierre == (*B[K])[I].Cierre || (std::isnan(S[I].Cierre) && std::isnan((*B[K])[I].Cierre)));
				}
			}
		}
	}
}
