// Positions of the output points on the chart's compressed time axis.
#include "Chart/IndicadorICHIMOKU.h"

#include "IndicadorTestSupport.h"

using namespace Prueba;

namespace
{
	std::vector<float> Posiciones(const TArray<FBarraGrafico>& Serie) { return Valores(Serie, &FBarraGrafico::PosicionX); }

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
	const FIndicadorICHIMOKU& Ichimoku = dynamic_cast<const FIndicadorICHIMOKU&>(*I);
	// Span B runs on to Saturday and Sunday, which share the position after Friday's.
	ASSERT_EQ(Ichimoku.Puntos7.Num(), 3);
	EXPECT_EQ(Ichimoku.Puntos7[0].Fecha, FDateTime(2024, 1, 12));
	EXPECT_EQ(Ichimoku.Puntos7[1].Fecha, FDateTime(2024, 1, 13));
	EXPECT_EQ(Ichimoku.Puntos7[2].Fecha, FDateTime(2024, 1, 14));
	EsperaValores(Posiciones(Ichimoku.Puntos7), {0, 1, 1});
	ASSERT_EQ(Ichimoku.Puntos6.Num(), 1);
	EXPECT_EQ(Ichimoku.Puntos6[0].Fecha, FDateTime(2024, 1, 13));

	// Intraday the step is the bar interval.
	Datos.Historico = 0;
	Datos.Intervalo = 5;
	TArray<FBarraGrafico> Cinco = Semana;
	for (int32 B = 0; B < Cinco.Num(); ++B)
	{
		Cinco[B].Fecha = FDateTime(2024, 1, 9, 10, 5 * B);
	}
	I->Calcula(Cinco);
	ASSERT_EQ(Ichimoku.Puntos7.Num(), 3);
	EXPECT_EQ(Ichimoku.Puntos7[1].Fecha, FDateTime(2024, 1, 9, 10, 25));
	EXPECT_EQ(Ichimoku.Puntos7[2].Fecha, FDateTime(2024, 1, 9, 10, 30));
	EsperaValores(Posiciones(Ichimoku.Puntos7), {0, 300, 600});
}
