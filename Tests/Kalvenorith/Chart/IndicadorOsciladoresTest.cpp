// Oscillators, with values worked out by hand.
#include "Chart/IndicadorADX.h"
#include "Chart/IndicadorElderRay.h"

#include "IndicadorTestSupport.h"

using namespace Prueba;

namespace
{
	TArray<FBarraGrafico> Subiendo(int32 Num)
	{
		TArray<FBarraGrafico> Barras;
		for (int32 I = 0; I < Num; ++I)
		{
			FBarraGrafico& B = Barras.AddDefaulted_GetRef();
			B.Cierre = 10.0f + I;
			B.Maximo = B.Cierre + 1.0f;
			B.Minimo = B.Cierre - 1.0f;
			B.Volumen = 100;
			B.Fecha = Origen + FTimespan(ETimespan::TicksPerDay * I);
		}
		return Barras;
	}

	// Highs, lows and closes for the stochastic and Williams %R.
	const TArray<FBarraGrafico> Cinco = Velas({{10, 8, 9}, {12, 9, 11}, {13, 10, 12}, {11, 7, 8}, {14, 9, 13}});
	// A flat window (bars 2 and 3) in the middle.
	const TArray<FBarraGrafico> ConHueco = Velas({{6, 4, 5}, {6, 4, 5}, {5, 5, 5}, {5, 5, 5}, {6, 4, 6}});
}

TEST(IndicadorRSI, WilderSmoothingAfterTheSeed)
{
	CompruebaCasos(ETipoIndicador::RSI, {
	                                        // Seed over the changes of bars 1 and 2; the change into bar 3 is not used.
	                                        {"period 2", {2}, Cierres({10, 11, 10, 12, 11, 13}), {{25, 4, 0}, {75, 5, 1}}},
	                                        // Without a losing change the index is 100, whatever the price units.
	                                        {"only rises", {2}, Cierres({1, 2, 3, 4, 5}), {{100, 4, 0}}},
	                                        {"only rises, larger prices", {2}, Cierres({100, 200, 300, 400, 500}), {{100, 4, 0}}},
	                                        {"16 bars, period 14", {14}, Subiendo(16), {}},
	                                        {"17 bars, period 14", {14}, Subiendo(17), {{100, 16, 0}}},
	                                        {"period 0", {0}, Subiendo(17), {}},
	                                    });
	FDatosGrafico Datos = DatosDiarios();
	const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::RSI, {2}, &Datos);
	I->Calcula(Cierres({10, 11, 10, 12, 11, 13}));
	EsperaValores(Valores(I->Puntos, &FBarraGrafico::Apertura), {11, 13});
	EsperaValores(Valores(I->Puntos, &FBarraGrafico::Maximo), {25, 75});
	EsperaValores(Valores(I->Puntos, &FBarraGrafico::Minimo), {25, 75});
	ASSERT_EQ(I->Puntos.Num(), 2);
	EXPECT_EQ(I->Puntos[0].IndiceBarra, 4);
	EXPECT_EQ(I->Puntos[1].IndiceBarra, 5);
	EXPECT_TRUE(I->Puntos2.IsEmpty());
}

TEST(IndicadorSTO, ExponentiallySmoothedK)
{
	CompruebaCasos(ETipoIndicador::STO, {
	                                        {"no smoothing", {2, 1, 3}, Cinco, {{75, 2, 0}, {100.0f / 6, 3, 1}, {600.0f / 7, 4, 2}}},
	                                        {"smoothing 3", {2, 3, 3}, Cinco, {{75, 2, 0}, {45.833333f, 3, 1}, {65.77381f, 4, 2}}},
	                                        // The gap of the flat window leaves its room on the axis.
	                                        {"flat window", {2, 1, 1}, ConHueco, {{50, 2, 0}, {100, 4, 2}}},
	                                        {"as long as the period", {5, 1, 1}, Cinco, {}},
	                                    });
	CompruebaCasos(
	    ETipoIndicador::STO, {{"%D", {2, 1, 3}, Cinco, {{75, 2, 0}, {45.833333f, 3, 1}, {65.77381f, 4, 2}}}}, &FGraficoIndicador::Puntos2);
	FDatosGrafico Datos = DatosDiarios();
	const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::STO, {2, 3, 3}, &Datos);
	I->Calcula(Cinco);
	EsperaValores(Valores(I->Puntos, &FBarraGrafico::Apertura), {75, 100.0f / 6, 600.0f / 7});
}

TEST(IndicadorWilliansR, DistanceFromTheHighOfTheWindow)
{
	CompruebaCasos(ETipoIndicador::WilliansR, {
	                                              {"period 2", {2}, Cinco, {{-25, 2, 0}, {-250.0f / 3, 3, 1}, {-100.0f / 7, 4, 2}}},
	                                              {"flat window", {2}, ConHueco, {{-50, 2, 0}, {0, 4, 2}}},
	                                              {"as long as the period", {5}, Cinco, {}},
	                                          });
}

TEST(IndicadorMOM, DifferenceWithTheCloseOfPBarsBefore)
{
	CompruebaCasos(ETipoIndicador::MOM, {
	                                        {"period 2", {2}, Cierres({1, 4, 2, 8}), {{1, 2, 0}, {4, 3, 1}}},
	                                        {"as long as the period", {4}, Cierres({1, 4, 2, 8}), {}},
	                                    });
	// The zero line has a point per value, all at position 0.
	CompruebaCasos(ETipoIndicador::MOM, {{"zero line", {2}, Cierres({1, 4, 2, 8}), {{0, 2, 0}, {0, 3, 0}}}}, &FGraficoIndicador::Puntos2);
}

TEST(IndicadorCCI, TypicalPriceAgainstItsAverage)
{
	TArray<FBarraGrafico> Constantes;
	for (int32 I = 0; I < 40; ++I)
	{
		FBarraGrafico& B = Constantes.AddDefaulted_GetRef();
		B.Maximo = 10.5f;
		B.Minimo = 10.2f;
		B.Cierre = 10.37f;
		B.Fecha = Origen + FTimespan(ETimespan::TicksPerDay * I);
	}
	std::vector<FEsperado> Ceros;
	for (int32 I = 20; I < 40; ++I)
	{
		Ceros.push_back({0, I, static_cast<float>(I - 20)});
	}
	CompruebaCasos(ETipoIndicador::CCI, {
	                                        // Window 2, 4, 3: average 3, the newest value 3. Window 4, 3, 7: average 14/3, deviation 14/9.
	                                        {"period 3", {3}, Cierres({2, 4, 3, 7, 5}), {{0, 3, 0}, {100, 4, 1}}},
	                                        {"constant prices", {20}, Constantes, Ceros},
	                                        {"as long as the period", {3}, Cierres({2, 4, 3}), {}},
	                                    });
	// The typical prices stay as the second output, at position 0.
	CompruebaCasos(
	    ETipoIndicador::CCI, {{"typical prices", {3}, Cierres({2, 4, 3}), {{2, 0, 0}, {4, 1, 0}, {3, 2, 0}}}}, &FGraficoIndicador::Puntos2);
}

TEST(IndicadorAROON, BarsSinceTheExtremes)
{
	struct FCasoAroon
	{
		const char* Nombre;
		TArray<FBarraGrafico> Barras;
		std::vector<float> Arriba, Abajo;
	};
	const FCasoAroon Casos[] = {
	    {"extremes inside the window", Velas({{5, 3, 4}, {7, 2, 4}, {6, 4, 5}, {4, 1, 2}, {8, 5, 6}}), {200.0f / 3, 100.0f / 3},
	        {200.0f / 3, 100}},
	    // The oldest bar of the window gives 100 / p on both lines.
	    {"extremes on the oldest bar", Velas({{9, 1, 5}, {5, 3, 4}, {6, 2, 4}, {4, 2, 3}}), {100.0f / 3}, {100.0f / 3}},
	    {"ties keep the older bar", Velas({{7, 2, 4}, {7, 2, 4}, {5, 3, 4}, {5, 3, 4}}), {100.0f / 3}, {100.0f / 3}},
	    {"as long as the period", Velas({{7, 2, 4}, {7, 2, 4}, {5, 3, 4}}), {}, {}},
	};
	for (const FCasoAroon& Caso : Casos)
	{
		SCOPED_TRACE(Caso.Nombre);
		FDatosGrafico Datos = DatosDiarios();
		const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::AROON, {3}, &Datos);
		I->Calcula(Caso.Barras);
		EsperaValores(Valores(I->Puntos), Caso.Arriba);
		EsperaValores(Valores(I->Puntos2), Caso.Abajo);
		for (int32 P = 0; P < I->Puntos2.Num(); ++P)
		{
			EXPECT_EQ(Dia(I->Puntos2[P]), 3 + P);
			EXPECT_EQ(I->Puntos2[P].PosicionX, static_cast<float>(P));
		}
	}
}

TEST(IndicadorACD, AccumulatesTheFlowOfEveryBar)
{
	CompruebaCasos(ETipoIndicador::ACD,
	    {
	        // The first value is the first bar's own flow; the bar without range adds nothing even
	        // though its close lies outside it.
	        {"three bars", {}, Velas({{10, 8, 9.5f, 100}, {12, 10, 10, 200}, {11, 11, 12, 300}}), {{50, 0, 0}, {-150, 1, 1}, {-150, 2, 2}}},
	        {"empty", {}, {}, {}},
	    });
}

TEST(IndicadorATR, WilderAverageOfTheTrueRange)
{
	// True ranges of bars 1 to 5: 2, 2, 3 (gap from the close before), 5, 1.
	const TArray<FBarraGrafico> Barras = Velas({{10, 8, 9}, {11, 9, 10}, {12, 10, 11}, {14, 12, 13}, {13, 8, 9}, {10, 9, 9.5f}});
	CompruebaCasos(ETipoIndicador::ATR, {
	                                        {"period 2", {2}, Barras, {{2, 3, 0}, {3.5f, 4, 1}, {2.25f, 5, 2}}},
	                                        {"15 bars, period 14", {14}, Subiendo(15), {}},
	                                        {"16 bars, period 14", {14}, Subiendo(16), {{2, 15, 0}}},
	                                    });
	FDatosGrafico Datos = DatosDiarios();
	const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::ATR, {2}, &Datos);
	I->Calcula(Barras);
	EsperaValores(Valores(I->Puntos, &FBarraGrafico::Apertura), {3, 5, 1});
}

TEST(IndicadorAO, ShortAgainstLongMedianAverage)
{
	// Median of bar j is j: the long average at bar 34 is 16.5 and the short one 31.
	const auto Medianas = [](int32 Num)
	{
		TArray<FBarraGrafico> Barras;
		for (int32 J = 0; J < Num; ++J)
		{
			FBarraGrafico& B = Barras.AddDefaulted_GetRef();
			B.Maximo = J + 1.0f;
			B.Minimo = J - 1.0f;
			B.Cierre = static_cast<float>(J);
			B.Fecha = Origen + FTimespan(ETimespan::TicksPerDay * J);
		}
		return Barras;
	};
	CompruebaCasos(ETipoIndicador::AO, {
	                                       {"34 bars", {}, Medianas(34), {}},
	                                       {"35 bars", {}, Medianas(35), {{14.5f, 34, 0}}},
	                                       {"36 bars", {}, Medianas(36), {{14.5f, 34, 0}, {14.5f, 35, 1}}},
	                                   });
	FDatosGrafico Datos = DatosDiarios();
	const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::AO, {}, &Datos);
	I->Calcula(Medianas(36));
	EsperaValores(Valores(I->Puntos, &FBarraGrafico::Apertura), {16.5f, 17.5f});
}

TEST(IndicadorADX, WilderDirectionalIndex)
{
	// Bar 4 moves down on both sides (+DM would be -1 without the test for positive movements).
	const TArray<FBarraGrafico> Barras = Velas({{10, 8, 9}, {12, 9, 11}, {11, 7, 8}, {13, 9, 12}, {12, 11, 11.5f}, {12, 6, 7}});
	FDatosGrafico Datos = DatosDiarios();
	const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::ADX, {2}, &Datos);
	I->Calcula(Barras);
	const FIndicadorADX& Adx = dynamic_cast<const FIndicadorADX&>(*I);
	// The seed at bar 2 is the plain sum of bars 1 and 2: +DM 2, -DM 2, TR 7.
	EsperaSerie(Adx.Puntos3, {{200.0f / 7, 2, 0}, {600.0f / 17, 3, 1}, {200.0f / 7, 4, 2}, {200.0f / 23, 5, 3}});
	EsperaSerie(Adx.Puntos4, {{200.0f / 7, 2, 0}, {200.0f / 17, 3, 1}, {200.0f / 21, 4, 2}, {1400.0f / 23, 5, 3}});
	// DX 0, 50, 50, 75; the first ADX is the mean of two of them and keeps the position of its DX.
	EsperaSerie(Adx.Puntos, {{25, 3, 1}, {37.5f, 4, 2}, {56.25f, 5, 3}});

	I->Calcula(TArray<FBarraGrafico>(Barras.GetData(), 3));
	EXPECT_TRUE(Adx.Puntos.IsEmpty());
	EXPECT_EQ(Adx.Puntos3.Num(), 1);
}

TEST(IndicadorElderRay, PowerAgainstTheAverages)
{
	const TArray<FBarraGrafico> Barras = Velas({{10, 8, 9}, {12, 9, 11}, {13, 10, 12}});
	FDatosGrafico Datos = DatosDiarios();
	const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::ElderRay, {3, 1}, &Datos);
	I->Calcula(Barras);
	const FIndicadorElderRay& Elder = dynamic_cast<const FIndicadorElderRay&>(*I);
	// The bull average of period 3 is 9, 10, 11; the bear average of period 1 is the close.
	EsperaSerie(Elder.Puntos, {{1, 0, 0}, {2, 1, 1}, {2, 2, 2}});
	EsperaSerie(Elder.Puntos2, {{-1, 0, 0}, {-2, 1, 1}, {-2, 2, 2}});
	EsperaSerie(Elder.Puntos3, {{9, 0, 0}, {11, 1, 1}, {12, 2, 2}});
}

TEST(IndicadorMFI, PositiveAndNegativeFlows)
{
	// Typical prices 10, 11, 10, 12, 12: the last one unchanged counts as neither flow.
	const TArray<FBarraGrafico> Barras =
	    Velas({{10, 10, 10, 100}, {11, 11, 11, 200}, {10, 10, 10, 300}, {12, 12, 12, 400}, {12, 12, 12, 500}});
	CompruebaCasos(ETipoIndicador::MFI, {
	                                        {"period 2", {2}, Barras, {{100 - 100 / 2.6f, 3, 0}, {100, 4, 1}}},
	                                        // Without a negative flow the index is 100.
	                                        {"rising", {2}, Subiendo(6), {{100, 3, 0}, {100, 4, 1}, {100, 5, 2}}},
	                                        {"as long as the period", {2}, TArray<FBarraGrafico>(Barras.GetData(), 3), {}},
	                                    });
	CompruebaCasos(ETipoIndicador::MFI, {{"typical prices", {2}, TArray<FBarraGrafico>(Barras.GetData(), 2), {{10, 0, 0}, {11, 1, 0}}}},
	    &FGraficoIndicador::Puntos2);
}
