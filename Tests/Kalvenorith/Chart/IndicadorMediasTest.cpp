// Averages, bands and trend lines, with values worked out by hand.
#include "Chart/IndicadorICHIMOKU.h"
#include "Chart/IndicadorIVN.h"
#include "Chart/IndicadorIVP.h"

#include "IndicadorTestSupport.h"

using namespace Prueba;

namespace
{
	// Ordered comparisons with NaN are false, so a test such as "period <= 0" alone would let it
	// through.
	const float NaN = std::numeric_limits<float>::quiet_NaN();
}

TEST(IndicadorSMA, AveragesTheBarsBeforeEachPoint)
{
	// Expected points read value, bar, position. With period 3, closes 1, 2, 3 average 2 and land
	// on bar 3 at position 0; 2, 3, 4 give 3 on bar 4. A series as long as the period has no bar
	// left after the window, hence no point.
	CompruebaCasos(ETipoIndicador::SMA, {
	                                        // The close 5 enters no average: each point is one bar late.
	                                        {"closes 1 to 5", {3}, Cierres({1, 2, 3, 4, 5}), {{2, 3, 0}, {3, 4, 1}}},
	                                        {"flat", {2}, Cierres({5, 5, 5, 5}), {{5, 2, 0}, {5, 3, 1}}},
	                                        {"as long as the period", {3}, Cierres({1, 2, 3}), {}},
	                                        {"empty", {3}, {}, {}},
	                                        {"period 0", {0}, Cierres({1, 2, 3}), {}},
	                                        {"negative period", {-2}, Cierres({1, 2, 3}), {}},
	                                        {"period NaN", {NaN}, Cierres({1, 2, 3}), {}},
	                                    });
}

TEST(IndicadorEMA, StartsAtTheFirstCloseWithoutWarmUp)
{
	// The factor is 2 / (period + 1), so 0.5 for period 3: 1, then 1 + 0.5 * (2 - 1) = 1.5, then
	// 1.5 + 0.5 * (3 - 1.5) = 2.25. Period 1 makes it 1 and the average equals the close.
	CompruebaCasos(ETipoIndicador::EMA, {
	                                        {"alpha 0.5", {3}, Cierres({1, 2, 3}), {{1, 0, 0}, {1.5f, 1, 1}, {2.25f, 2, 2}}},
	                                        {"period 1 follows the closes", {1}, Cierres({4, 2, 7}), {{4, 0, 0}, {2, 1, 1}, {7, 2, 2}}},
	                                        {"empty", {3}, {}, {}},
	                                    });
	FDatosGrafico Datos = DatosDiarios();
	const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::EMA, {3}, &Datos);
	I->Calcula(Cierres({1, 2, 3}));
	// Apertura carries the close of each point's own bar, not an opening price.
	EsperaValores(Valores(I->Puntos, &FBarraGrafico::Apertura), {1, 2, 3});
}

TEST(IndicadorMMP, WeighsTheNewestCloseMost)
{
	// Weights grow from 1 at the oldest close, and the point's own bar stays out: period 2 gives
	// (1 * 1 + 2 * 2) / 3 = 5/3 at bar 2, period 3 gives (1 + 4 + 9) / 6 at bar 3.
	CompruebaCasos(ETipoIndicador::MMP,
	    {
	        {"period 2 over 1, 2, 3", {2}, Cierres({1, 2, 3}), {{5.0f / 3, 2, 0}}},
	        {"period 2 over 1 to 5", {2}, Cierres({1, 2, 3, 4, 5}), {{5.0f / 3, 2, 0}, {8.0f / 3, 3, 1}, {11.0f / 3, 4, 2}}},
	        {"period 3 over 1 to 5", {3}, Cierres({1, 2, 3, 4, 5}), {{14.0f / 6, 3, 0}, {20.0f / 6, 4, 1}}},
	        {"as long as the period", {3}, Cierres({1, 2, 3}), {}},
	        {"period 0", {0}, Cierres({1, 2, 3}), {}},
	    });
	FDatosGrafico Datos = DatosDiarios();
	const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::MMP, {2}, &Datos);
	I->Calcula(Cierres({1, 2, 3, 4, 5}));
	// Apertura holds the oldest close of the window.
	EsperaValores(Valores(I->Puntos, &FBarraGrafico::Apertura), {1, 2, 3});
}

TEST(IndicadorBOLL, BandsUseTheSampleDeviationOfTheWindowBeforeTheBar)
{
	struct FBandas
	{
		const char* Nombre;
		std::vector<float> Periodos;
		TArray<FBarraGrafico> Barras;
		std::vector<float> Medio, Superior, Inferior;
	};
	// Closes 1, 2, 3 have mean 2 and sample deviation 1, so multipliers 2 and -2 put the bands at
	// 4 and 0. Truncation turns 2.9 into 2 and -1.5 into -1, which moves only the lower band, to
	// 1. With period 1 the divisor n - 1 would be 0; the expected spread is 0 and the bands meet
	// the middle.
	const FBandas Casos[] = {
	    {"default multipliers", {3, 2, -2}, Cierres({1, 2, 3, 4, 6}), {2, 3}, {4, 5}, {0, 1}},
	    {"multipliers truncated", {3, 2.9f, -1.5f}, Cierres({1, 2, 3, 4, 6}), {2, 3}, {4, 5}, {1, 2}},
	    // Population deviation 2, sample deviation sqrt(32 / 7).
	    {"sample deviation", {8, 2, -2}, Cierres({2, 4, 4, 4, 5, 5, 7, 9, 10}), {5}, {9.276179f}, {0.723821f}},
	    {"flat", {3, 2, -2}, Cierres({7, 7, 7, 7}), {7}, {7}, {7}},
	    {"period 1 has no spread", {1, 2, -2}, Cierres({7, 9}), {7}, {7}, {7}},
	    {"as long as the period", {3, 2, -2}, Cierres({1, 2, 3}), {}, {}, {}},
	    {"period 0", {0, 2, -2}, Cierres({1, 2, 3}), {}, {}, {}},
	};
	for (const FBandas& Caso : Casos)
	{
		SCOPED_TRACE(Caso.Nombre);
		FDatosGrafico Datos = DatosDiarios();
		const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::BOLL, Caso.Periodos, &Datos);
		I->Calcula(Caso.Barras);
		EsperaValores(Valores(I->Puntos), Caso.Medio);
		// One series holds all three lines: the upper band travels in Maximo and the lower in
		// Minimo of the same point.
		EsperaValores(Valores(I->Puntos, &FBarraGrafico::Maximo), Caso.Superior);
		EsperaValores(Valores(I->Puntos, &FBarraGrafico::Minimo), Caso.Inferior);
		// The bars are kept even when the period leaves no points.
		EXPECT_EQ(I->Barras.Num(), Caso.Barras.Num());
	}
}

TEST(IndicadorSAR, FollowsTheTrendAndReverses)
{
	// Each candle is high, low, close. Four rising bars followed by a drop force exactly one
	// reversal.
	const TArray<FBarraGrafico> Seis =
	    Velas({{10, 9, 9.5f}, {11, 10, 10.5f}, {12, 11, 11.5f}, {13, 12, 12.5f}, {9.5f, 8, 9}, {9, 7.5f, 8}});
	struct FCasoSar
	{
		const char* Nombre;
		float Paso;
		float Maximo;
		TArray<FBarraGrafico> Barras;
		std::vector<FEsperado> Esperados;
		// Trend flag for each point: 0 while rising, 1 once falling.
		std::vector<float> Bajista;
	};
	// With maximum 0.2 the step has grown to 0.04 at bar 3: 9 + 0.04 * (12 - 9) = 9.12. Four bars
	// are the least that give points; three give none, although the first point belongs to bar 2.
	const FCasoSar Casos[] = {
	    // Bar 2: 9.02 is above the low of bar 0 and drops to it; bar 4 breaks below and the stop
	    // jumps to the extreme high; bar 5's stop is lifted to the high of bar 3.
	    {"rise and reversal", 0.02f, 0.2f, Seis, {{9, 2, 0}, {9.12f, 3, 1}, {13, 4, 2}, {13, 5, 3}}, {0, 0, 1, 1}},
	    // The step stops growing at the maximum: 9 + 0.02 * 3 at bar 3.
	    {"maximum reached", 0.02f, 0.02f, Seis, {{9, 2, 0}, {9.06f, 3, 1}, {13, 4, 2}, {13, 5, 3}}, {0, 0, 1, 1}},
	    {"four bars", 0.02f, 0.2f, TArray<FBarraGrafico>(Seis.GetData(), 4), {{9, 2, 0}, {9.12f, 3, 1}}, {0, 0}},
	    {"three bars", 0.02f, 0.2f, TArray<FBarraGrafico>(Seis.GetData(), 3), {}, {}},
	};
	for (const FCasoSar& Caso : Casos)
	{
		SCOPED_TRACE(Caso.Nombre);
		FDatosGrafico Datos = DatosDiarios();
		FGraficoIndicador Plantilla;
		Plantilla.Indicador = ETipoIndicador::SAR;
		Plantilla.Lineas[0].Valor = Caso.Paso;
		Plantilla.Lineas[0].ValorSecundario = Caso.Maximo;
		const TUniquePtr<FGraficoIndicador> I(CreaIndicadorDeTipo(Plantilla));
		I->Datos = &Datos;
		I->Calcula(Caso.Barras);
		EsperaSerie(I->Puntos, Caso.Esperados);
		// For this kind Maximo holds the trend flag and not a price.
		EsperaValores(Valores(I->Puntos, &FBarraGrafico::Maximo), Caso.Bajista);
	}
}

TEST(IndicadorMaxMin, ExtremesOfTheLastBars)
{
	const TArray<FBarraGrafico> Barras = Velas({{5, 1, 3}, {6, 2, 4}, {4, 0, 2}, {7, 3, 5}});
	// Unlike the averages, the window includes the point's own bar: bar 2 takes the higher of 6
	// and 4, bar 3 of 4 and 7. Bar 1 gets no point although two bars already exist there.
	CompruebaCasos(ETipoIndicador::MaxMin, {{"highs", {2}, Barras, {{6, 2, 0}, {7, 3, 1}}}});
	CompruebaCasos(ETipoIndicador::MaxMin, {{"lows", {2}, Barras, {{0, 2, 0}, {0, 3, 1}}}}, &FGraficoIndicador::Puntos2);

	// A period that no longer fits the series clears the lines of the series before.
	FDatosGrafico Datos = DatosDiarios();
	const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::MaxMin, {2}, &Datos);
	// Covers a series just as long as the period and an empty one. The full series is calculated
	// first each time, so there are old points to clear.
	for (const TArray<FBarraGrafico>& Corta : {TArray<FBarraGrafico>(Barras.GetData(), 2), TArray<FBarraGrafico>()})
	{
		I->Calcula(Barras);
		ASSERT_EQ(I->Puntos.Num(), 2);
		I->Calcula(Corta);
		EXPECT_TRUE(I->Puntos.IsEmpty());
		EXPECT_TRUE(I->Puntos2.IsEmpty());
	}
}

TEST(IndicadorICHIMOKU, LinesSpansAndProjection)
{
	const TArray<FBarraGrafico> Barras =
	    Velas({{10, 8, 9}, {12, 9, 11}, {13, 10, 12}, {11, 7, 8}, {14, 9, 13}, {15, 12, 14}, {16, 13, 15}, {15, 11, 12}});
	FDatosGrafico Datos = DatosDiarios();
	// Kijun 2, Tenkan 1, Chikou 1, Senkou A shift 2, Senkou B 3.
	const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::ICHIMOKU, {2, 1, 1, 2, 3}, &Datos);
	I->Calcula(Barras);
	const FIndicadorICHIMOKU& Ichimoku = dynamic_cast<const FIndicadorICHIMOKU&>(*I);
	// Each Kijun value is the middle of the range of its window, own bar included: bars 1 and 2
	// reach from 9 to 13, giving 11 at bar 2.
	EsperaSerie(Ichimoku.Puntos3, {{11, 2, 0}, {10, 3, 1}, {10.5f, 4, 2}, {12, 5, 3}, {14, 6, 4}, {13.5f, 7, 5}});
	EsperaSerie(Ichimoku.Puntos4, {{10.5f, 1, 0}, {11.5f, 2, 1}, {9, 3, 2}, {11.5f, 4, 3}, {13.5f, 5, 4}, {14.5f, 6, 5}, {13, 7, 6}});
	// Closes are drawn one bar back: the 11 of bar 1 appears at bar 0, so the last bar has no
	// point.
	EsperaSerie(Ichimoku.Puntos5, {{11, 0, 0}, {12, 1, 1}, {8, 2, 2}, {13, 3, 3}, {14, 4, 4}, {15, 5, 5}, {12, 6, 6}});
	// The last two points of span A and the last two of span B run past the last bar.
	EsperaSerie(Ichimoku.Puntos6, {{11, 6, 0}, {12.75f, 7, 1}, {14.25f, 8, 2}, {13.25f, 9, 3}});
	// Span B is the middle of three bars, drawn two bars ahead: bars 1 to 3 reach from 7 to 13, so
	// 10 lands on bar 5. Span A averages Tenkan and Kijun with the same shift: 11.5 and 10.5 at
	// bar 4 give 11 at bar 6.
	EsperaSerie(Ichimoku.Puntos7, {{10, 5, 0}, {10.5f, 6, 1}, {11, 7, 2}, {12.5f, 8, 3}, {13.5f, 9, 4}});
	EXPECT_TRUE(Ichimoku.Puntos.IsEmpty() && Ichimoku.Puntos2.IsEmpty());
	EXPECT_EQ(Ichimoku.Barras.Num(), Barras.Num());

	// A flat window gives no Kijun, Tenkan or Senkou B point.
	I->Calcula(Velas({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {6, 4, 5}}));
	// The first Kijun point sits at position 0 although earlier windows were skipped, so flat
	// windows take no room on the axis here.
	EsperaSerie(Ichimoku.Puntos3, {{5, 3, 0}});
	EsperaSerie(Ichimoku.Puntos4, {{5, 3, 0}});
	EsperaSerie(Ichimoku.Puntos7, {{5, 4, 0}});
}

TEST(IndicadorMACD, LineAndSignal)
{
	FDatosGrafico Datos = DatosDiarios();
	// The short average of period 1 is the close itself.
	const TUniquePtr<FGraficoIndicador> I = Crea(ETipoIndicador::MACD, {1, 3, 3, 20}, &Datos);
	I->Calcula(Cierres({1, 2, 3}));
	// Closes 1, 2, 3 less their period 3 average 1, 1.5, 2.25 leave 0, 0.5, 0.75. The signal
	// smooths these with factor 0.5: 0, 0.25, 0.5.
	EsperaSerie(I->Puntos, {{0, 0, 0}, {0.5f, 1, 1}, {0.75f, 2, 2}});
	EsperaValores(Valores(I->Puntos, &FBarraGrafico::Apertura), {1, 2, 3});
	EsperaSerie(I->Puntos2, {{0, 0, 0}, {0.25f, 1, 1}, {0.5f, 2, 2}});
	// The signal's points carry the MACD value they were smoothed from in Apertura.
	EsperaValores(Valores(I->Puntos2, &FBarraGrafico::Apertura), {0, 0.5f, 0.75f});
	I->Calcula({});
	EXPECT_TRUE(I->Puntos.IsEmpty() && I->Puntos2.IsEmpty());
}

TEST(IndicadorTRIX, ChangeOfTheTripleAverage)
{
	// Values are percentage changes from the bar before, so the first point is at bar 1 and a
	// single bar gives none. In the period 3 case, 1 to 1.125 is 12.5 and 1.125 to 1.4375 is
	// 27.78.
	CompruebaCasos(ETipoIndicador::TRIX, {
	                                         {"period 1", {1, 3}, Cierres({100, 110, 99}), {{10, 1, 0}, {-10, 2, 1}}},
	                                         // Triple average 1, 1.125, 1.4375.
	                                         {"period 3", {3, 3}, Cierres({1, 2, 3}), {{12.5f, 1, 0}, {27.777779f, 2, 1}}},
	                                         {"one bar", {3, 3}, Cierres({1}), {}},
	                                         {"empty", {3, 3}, {}, {}},
	                                     });
	// The signal starts at the first change, 10, and then moves halfway to -10, which is 0.
	CompruebaCasos(
	    ETipoIndicador::TRIX, {{"signal", {1, 3}, Cierres({100, 110, 99}), {{10, 1, 0}, {0, 2, 1}}}}, &FGraficoIndicador::Puntos2);
}

TEST(IndicadorIVN, FollowsTheClosesOnBarsOfFallingVolume)
{
	// The fourth number is the volume. It falls at bars 1 and 3, so the index goes 1000 * 11 / 10
	// = 1100 and later 1100 * 9 / 12 = 825; at bar 2 it rises and the index stays.
	const TArray<FBarraGrafico> Barras = Velas({{10, 10, 10, 100}, {11, 11, 11, 50}, {12, 12, 12, 80}, {9, 9, 9, 40}});
	// The initial value is taken whole.
	CompruebaCasos(ETipoIndicador::IVN, {
	                                        {"index", {1000.7f, 3}, Barras, {{1000, 0, 0}, {1100, 1, 1}, {1100, 2, 2}, {825, 3, 3}}},
	                                        {"empty", {1000, 3}, {}, {}},
	                                    });
	CompruebaCasos(ETipoIndicador::IVN, {{"signal", {1000, 3}, Barras, {{1000, 0, 0}, {1050, 1, 1}, {1075, 2, 2}, {950, 3, 3}}}},
	    &FGraficoIndicador::Puntos2);
}

TEST(IndicadorIVP, FollowsTheClosesOnBarsOfRisingVolume)
{
	// Same bars as for IVN, with the opposite condition: only bar 2 has rising volume, giving 1000
	// * 12 / 11. The fall of the close from 12 to 9 at bar 3 leaves the index alone.
	const TArray<FBarraGrafico> Barras = Velas({{10, 10, 10, 100}, {11, 11, 11, 50}, {12, 12, 12, 80}, {9, 9, 9, 40}});
	CompruebaCasos(
	    ETipoIndicador::IVP, {
	                             {"index", {1000, 3}, Barras, {{1000, 0, 0}, {1000, 1, 1}, {12000.0f / 11, 2, 2}, {12000.0f / 11, 3, 3}}},
	                             {"empty", {1000, 3}, {}, {}},
	                         });
	// The signal moves halfway to the index at each bar: from 1000 towards 1090.91 gives 1045.45,
	// then 1068.18.
	CompruebaCasos(ETipoIndicador::IVP,
	    {{"signal", {1000, 3}, Barras, {{1000, 0, 0}, {1000, 1, 1}, {1045.4545f, 2, 2}, {1068.1818f, 3, 3}}}}, &FGraficoIndicador::Puntos2);
}
