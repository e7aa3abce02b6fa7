// Every kind on empty, short, flat and malformed input.
#include "Chart/IndicadorADX.h"
#include "Chart/IndicadorICHIMOKU.h"
#include "Chart/IndicadorMACD.h"

#include "IndicadorTestSupport.h"

#include <algorithm>
#include <optional>

using namespace Prueba;

namespace
{
	struct FTipo
	{
		int32 Tipo;
		// The indicator dialog's defaults.
		std::vector<float> Periodos;
	};

	// Kinds with their usual values, shared by three tests. Two of them run through the whole
	// table, and FlatSeries looks up its periods here by kind.
	const FTipo Tipos[] = {
	    {ETipoIndicador::SMA, {20}},
	    {ETipoIndicador::EMA, {20}},
	    {ETipoIndicador::BOLL, {20, 2, -2}},
	    {ETipoIndicador::RSI, {14}},
	    {ETipoIndicador::MOM, {10}},
	    {ETipoIndicador::STO, {14, 3, 5}},
	    {ETipoIndicador::MACD, {12, 26, 9, 20}},
	    {ETipoIndicador::MMP, {20}},
	    {ETipoIndicador::WilliansR, {14}},
	    {ETipoIndicador::TRIX, {15, 9}},
	    {ETipoIndicador::CCI, {20}},
	    {ETipoIndicador::AROON, {14}},
	    {ETipoIndicador::ACD, {}},
	    {ETipoIndicador::SAR, {0.02f}},
	    {ETipoIndicador::ATR, {14}},
	    {ETipoIndicador::AO, {}},
	    {ETipoIndicador::ICHIMOKU, {26, 9, 26, 26, 52}},
	    {ETipoIndicador::ADX, {14}},
	    {ETipoIndicador::ElderRay, {13, 13}},
	    {ETipoIndicador::MaxMin, {52}},
	    {ETipoIndicador::MFI, {14}},
	    {ETipoIndicador::IVN, {1000, 255}},
	    {ETipoIndicador::IVP, {1000, 255}},
	};

	// Gathers every output series so that a test can check them all alike. ICHIMOKU and ADX keep
	// extra series in their own classes, which the casts reach; a new class with more series needs
	// a branch here or its output goes unchecked. The pointers lead into the indicator and must
	// not outlive it.
	std::vector<const TArray<FBarraGrafico>*> Salidas(const FGraficoIndicador& I)
	{
		std::vector<const TArray<FBarraGrafico>*> Todas = {&I.Puntos, &I.Puntos2};
		if (const FIndicadorICHIMOKU* Ichimoku = dynamic_cast<const FIndicadorICHIMOKU*>(&I))
		{
			Todas.insert(Todas.end(), {&Ichimoku->Puntos3, &Ichimoku->Puntos4, &Ichimoku->Puntos5, &Ichimoku->Puntos6, &Ichimoku->Puntos7});
		}
		if (const FIndicadorADX* Adx = dynamic_cast<const FIndicadorADX*>(&I))
		{
			Todas.insert(Todas.end(), {&Adx->Puntos3, &Adx->Puntos4});
		}
		return Todas;
	}

	// The series that shows the indicator's first point.
	const TArray<FBarraGrafico>& Principal(const FGraficoIndicador& I)
	{
		if (const FIndicadorICHIMOKU* Ichimoku = dynamic_cast<const FIndicadorICHIMOKU*>(&I))
		{
			return Ichimoku->Puntos3;
		}
		return I.Puntos;
	}
}

TEST(IndicadorDegenerados, EmptySeriesEmptiesEveryOutput)
{
	for (const FTipo& T : Tipos)
	{
		SCOPED_TRACE(testing::Message() << "kind " << T.Tipo);
		FDatosGrafico Datos = DatosDiarios();
		const TUniquePtr<FGraficoIndicador> I = Crea(T.Tipo, T.Periodos, &Datos);
		// A full calculation comes first so that the empty one has old points to remove. On a new
		// indicator the check would pass even if nothing were cleared.
		I->Calcula(Aleatoria(300));
		I->Calcula({});
		for (const TArray<FBarraGrafico>* Serie : Salidas(*I))
		{
			EXPECT_TRUE(Serie->IsEmpty());
		}
	}
}

TEST(IndicadorDegenerados, ShorterThanThePeriodGivesNoPoint)
{
	struct FCorto
	{
		int32 Tipo;
		std::vector<float> Periodos;
		// Bars that give no point yet; one more bar gives the first, at that bar.
		int32 Barras;
	};
	// SAR has no row here; FlatSeries covers its point count. Where the count is 0, the first
	// calculation gets an empty series and a single bar already gives a point.
	const FCorto Casos[] = {
	    {ETipoIndicador::SMA, {3}, 3},
	    {ETipoIndicador::EMA, {3}, 0},
	    {ETipoIndicador::BOLL, {3, 2, -2}, 3},
	    {ETipoIndicador::RSI, {14}, 16},
	    {ETipoIndicador::MOM, {10}, 10},
	    {ETipoIndicador::STO, {14, 3, 5}, 14},
	    {ETipoIndicador::MACD, {12, 26, 9}, 0},
	    {ETipoIndicador::MMP, {3}, 3},
	    {ETipoIndicador::WilliansR, {14}, 14},
	    {ETipoIndicador::TRIX, {15, 9}, 1},
	    {ETipoIndicador::CCI, {20}, 20},
	    {ETipoIndicador::AROON, {14}, 14},
	    {ETipoIndicador::ACD, {}, 0},
	    {ETipoIndicador::ATR, {14}, 15},
	    {ETipoIndicador::AO, {}, 34},
	    {ETipoIndicador::ICHIMOKU, {26, 9, 26, 26, 52}, 26},
	    // 14 DX values from bar 14 on.
	    {ETipoIndicador::ADX, {14}, 27},
	    {ETipoIndicador::ElderRay, {13, 13}, 0},
	    {ETipoIndicador::MaxMin, {52}, 52},
	    {ETipoIndicador::MFI, {14}, 15},
	    {ETipoIndicador::IVN, {1000, 255}, 0},
	    {ETipoIndicador::IVP, {1000, 255}, 0},
	};
	// Each case copies a prefix of this series from the raw pointer, so Barras + 1 must not exceed
	// 60. The longest prefix now is 53 bars, for MaxMin.
	const TArray<FBarraGrafico> Serie = Aleatoria(60);
	for (const FCorto& Caso : Casos)
	{
		SCOPED_TRACE(testing::Message() << "kind " << Caso.Tipo);
		FDatosGrafico Datos = DatosDiarios();
		const TUniquePtr<FGraficoIndicador> I = Crea(Caso.Tipo, Caso.Periodos, &Datos);
		I->Calcula(TArray<FBarraGrafico>(Serie.GetData(), Caso.Barras));
		EXPECT_TRUE(Principal(*I).IsEmpty());
		// The same indicator calculates again, so the new result must replace the old one. For SMA
		// of 3, bars 0 to 3 go in and the only point belongs to bar 3.
		I->Calcula(TArray<FBarraGrafico>(Serie.GetData(), Caso.Barras + 1));
		ASSERT_EQ(Principal(*I).Num(), 1);
		EXPECT_EQ(Dia(Principal(*I)[0]), Caso.Barras);
		// The first ADX value comes at bar 27, which is 27 - 14 = 13 steps after the first DX
		// value at bar 14. Other kinds place their first point at 0.
		EXPECT_EQ(Principal(*I)[0].PosicionX, Caso.Tipo == ETipoIndicador::ADX ? 13.0f : 0.0f);
	}
}

TEST(IndicadorDegenerados, FlatSeries)
{
	struct FPlano
	{
		int32 Tipo;
		int32 Puntos;
		// Every point's value; none where the divisions have nothing to divide.
		std::optional<float> Valor;
	};
	// Counts are the 60 bars less the bars each kind needs before its first point: 60 - 20 = 40
	// for SMA of 20, 60 - 16 = 44 for RSI of 14. Changing a period in Tipos changes the count
	// expected here.
	const FPlano Casos[] = {
	    {ETipoIndicador::SMA, 40, 10},
	    {ETipoIndicador::EMA, 60, 10},
	    {ETipoIndicador::BOLL, 40, 10},
	    // No change at all: the average loss divides by 1 and the index reads 0.
	    {ETipoIndicador::RSI, 44, 0},
	    {ETipoIndicador::MOM, 50, 0},
	    // Flat windows leave no point.
	    {ETipoIndicador::STO, 0, {}},
	    {ETipoIndicador::MACD, 60, 0},
	    {ETipoIndicador::MMP, 40, 10},
	    {ETipoIndicador::WilliansR, 0, {}},
	    {ETipoIndicador::TRIX, 59, 0},
	    {ETipoIndicador::CCI, 40, 0},
	    // The oldest bar of the window holds both extremes.
	    {ETipoIndicador::AROON, 46, 100.0f / 14},
	    {ETipoIndicador::ACD, 60, 0},
	    {ETipoIndicador::SAR, 58, 10},
	    {ETipoIndicador::ATR, 45, 0},
	    {ETipoIndicador::AO, 26, 0},
	    {ETipoIndicador::ICHIMOKU, 0, {}},
	    // Directional lines of 0 / 0.
	    {ETipoIndicador::ADX, 33, {}},
	    {ETipoIndicador::ElderRay, 60, 0},
	    {ETipoIndicador::MaxMin, 8, 10},
	    // No flow at all: the neutral 50.
	    {ETipoIndicador::MFI, 45, 50},
	    {ETipoIndicador::IVN, 60, 1000},
	    {ETipoIndicador::IVP, 60, 1000},
	};
	TArray<FBarraGrafico> Plana;
	for (int32 I = 0; I < 60; ++I)
	{
		FBarraGrafico& B = Plana.AddDefaulted_GetRef();
		B.Apertura = B.Maximo = B.Minimo = B.Cierre = 10.0f;
		B.Volumen = 100;
		B.Fecha = Origen + FTimespan(ETimespan::TicksPerDay * I);
	}
	for (const FPlano& Caso : Casos)
	{
		SCOPED_TRACE(testing::Message() << "kind " << Caso.Tipo);
		// The result is dereferenced without comparing it to the end, so every kind in Casos must
		// also be in Tipos.
		const FTipo& T = *std::find_if(std::begin(Tipos), std::end(Tipos), [&](const FTipo& X) { return X.Tipo == Caso.Tipo; });
		FDatosGrafico Datos = DatosDiarios();
		const TUniquePtr<FGraficoIndicador> I = Crea(T.Tipo, T.Periodos, &Datos);
		I->Calcula(Plana);
		ASSERT_EQ(Principal(*I).Num(), Caso.Puntos);
		// ADX still gives 33 points, but 0 / 0 is NaN, which would fail any EXPECT_NEAR. Its row
		// therefore checks the count alone.
		if (Caso.Valor)
		{
			for (const FBarraGrafico& P : Principal(*I))
			{
				EXPECT_NEAR(P.Cierre, *Caso.Valor, 1e-4f);
			}
		}
	}
}

TEST(IndicadorDegenerados, WindowsWithoutChangeOrFlowAndTheCappedAcceleration)
{
	struct FBorde
	{
		const char* Nombre;
		int32 Tipo;
		// The loop reads only the first value, so a case can't set a second line.
		std::vector<float> Periodos;
		// SAR's maximum acceleration.
		float Maximo;
		TArray<FBarraGrafico> Barras;
		// The bar of the point looked at, and its value.
		int32 Barra;
		float Valor;
	};
	// Builds 17 daily bars that shift by Sube each day, with open and close halfway between high
	// and low. Equal Alto and Bajo give bars of a single price. Seventeen bars are just enough for
	// RSI of 14, whose first point is at bar 16; MFI needs one fewer, so its cases cut the series
	// to 16.
	const auto Serie = [](float Alto, float Bajo, float Sube, int64 Volumen)
	{
		TArray<FBarraGrafico> Barras;
		for (int32 I = 0; I < 17; ++I)
		{
			FBarraGrafico& B = Barras.AddDefaulted_GetRef();
			B.Maximo = Alto + Sube * I;
			B.Minimo = Bajo + Sube * I;
			B.Apertura = B.Cierre = (B.Maximo + B.Minimo) * 0.5f;
			B.Volumen = Volumen;
			B.Fecha = Origen + FTimespan(ETimespan::TicksPerDay * I);
		}
		return Barras;
	};
	const TArray<FBarraGrafico> Plana = Serie(10, 10, 0, 1000);
	// The last SAR value can be traced from 10 at bar 2, each step moving towards the previous
	// bar's high. Bar 3 is 10 + 0.04 * (13 - 10) = 10.12 and bar 4 is 10.12 + 0.06 * (14 - 10.12)
	// = 10.3528. The factor then stays at 0.06, giving 10.6316 and 10.9537. A factor held at
	// exactly 0.05 would give a lower value.
	const FBorde Casos[] = {
	    {"RSI of 17 equal closes", ETipoIndicador::RSI, {14}, 0, Plana, 16, 0},
	    // Gains without a losing change still read 100.
	    {"RSI of rising closes", ETipoIndicador::RSI, {14}, 0, Serie(10, 10, 1, 1000), 16, 100},
	    {"MFI of flat bars with volume", ETipoIndicador::MFI, {14}, 0, TArray<FBarraGrafico>(Plana.GetData(), 16), 15, 50},
	    {"MFI of rising bars without volume", ETipoIndicador::MFI, {14}, 0, TArray<FBarraGrafico>(Serie(10, 10, 1, 0).GetData(), 16), 15,
	        50},
	    {"MFI of rising bars with volume", ETipoIndicador::MFI, {14}, 0, TArray<FBarraGrafico>(Serie(10, 10, 1, 1000).GetData(), 16), 15,
	        100},
	    // A new high at every bar: the factor reaches 0.2 after nine steps and stays there.
	    {"SAR at its maximum acceleration", ETipoIndicador::SAR, {0.02f}, 0.2f, TArray<FBarraGrafico>(Serie(11, 10, 1, 0).GetData(), 16),
	        12, 17.2976f},
	    // A maximum that is not a whole multiple of the step is passed by less than one step:
	    // the factor grows to 0.04 and then to 0.06.
	    {"SAR past a maximum between steps", ETipoIndicador::SAR, {0.02f}, 0.05f, TArray<FBarraGrafico>(Serie(11, 10, 1, 0).GetData(), 16),
	        6, 10.9537f},
	};
	for (const FBorde& Caso : Casos)
	{
		SCOPED_TRACE(Caso.Nombre);
		// Declared before the indicator, which keeps a plain pointer to it, so that it is
		// destroyed after it.
		FDatosGrafico Datos = DatosDiarios();
		FGraficoIndicador Plantilla;
		Plantilla.Indicador = Caso.Tipo;
		Plantilla.Lineas[0].Valor = Caso.Periodos[0];
		Plantilla.Lineas[0].ValorSecundario = Caso.Maximo;
		const TUniquePtr<FGraficoIndicador> I(CreaIndicadorDeTipo(Plantilla));
		I->Datos = &Datos;
		I->Calcula(Caso.Barras);
		const FBarraGrafico* Punto = nullptr;
		// Points are matched by day because their index starts after the warm-up: the RSI point of
		// bar 16 is at index 0.
		for (const FBarraGrafico& P : I->Puntos)
		{
			Punto = Dia(P) == Caso.Barra ? &P : Punto;
		}
		ASSERT_NE(Punto, nullptr);
		EXPECT_NEAR(Punto->Cierre, Caso.Valor, 1e-3f);
	}
}

TEST(IndicadorDegenerados, MalformedPeriodsAndPricesNeverReadOutsideTheSeries)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Inf = std::numeric_limits<float>::infinity();
	TArray<FBarraGrafico> Malas = Aleatoria(80);
	// Every seventh bar is spoiled. Bar 0 gets a zero close and a NaN high, bar 7 a NaN close and
	// an infinite high, bar 14 a zero close and an infinite high; the low is NaN in all of them.
	for (int32 I = 0; I < Malas.Num(); I += 7)
	{
		Malas[I].Cierre = I % 2 ? NaN : 0.0f;
		Malas[I].Maximo = I % 3 ? Inf : NaN;
		Malas[I].Minimo = NaN;
	}
	const TArray<FBarraGrafico> Series[] = {Aleatoria(80), Aleatoria(1), Malas};
	for (const FTipo& T : Tipos)
	{
		SCOPED_TRACE(testing::Message() << "kind " << T.Tipo);
		// Zero, negative, fractional and non-finite periods, plus 1e10 in both signs, which is
		// beyond the range of int32.
		for (const float Periodo : {0.0f, -5.0f, 0.5f, 3.5f, NaN, Inf, -Inf, 1e10f, -1e10f})
		{
			for (const TArray<FBarraGrafico>& Serie : Series)
			{
				FDatosGrafico Datos = DatosDiarios();
				// The parentheses matter: braces would make a list of two values, 5 and Periodo.
				// Five copies fill as many values as the longest row of Tipos, ICHIMOKU's.
				const TUniquePtr<FGraficoIndicador> I = Crea(T.Tipo, std::vector<float>(5, Periodo), &Datos);
				I->Calcula(Serie);
				for (const TArray<FBarraGrafico>* Salida : Salidas(*I))
				{
					// Only the size is checked, since such input has no expected values. The limit
					// is 162 points for 80 bars and 4 for a single bar.
					EXPECT_LE(Salida->Num(), 2 * Serie.Num() + 2);
				}
			}
		}
		// Without a value record the points stay at position 0.
		const TUniquePtr<FGraficoIndicador> I = Crea(T.Tipo, T.Periodos, nullptr);
		// 120 bars are well past the longest warm-up in these tests, 52 bars for MaxMin, so there
		// are points to look at.
		I->Calcula(Aleatoria(120));
		for (const TArray<FBarraGrafico>* Salida : Salidas(*I))
		{
			for (const FBarraGrafico& P : *Salida)
			{
				EXPECT_EQ(P.PosicionX, 0.0f);
			}
		}
	}
}
