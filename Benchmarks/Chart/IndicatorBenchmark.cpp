// Every indicator kind with the indicator dialog's periods on 30,000 bars, as the chart engine runs
// it: a copy of the series per calculation (the copy itself is not timed; "SerieCopy" times it).
// Items are bars, so the time per item is the cost per bar.
#include "Chart/GraficoIndicador.h"
#include "Chart/TablaIndicadores.h"
#include "Session/DatosGrafico.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
	constexpr int32 NumBarras = 30000;

	// Daily bars of a random walk on the trading days of market "55".
	const TArray<FBarraGrafico>& Diarias()
	{
		static const TArray<FBarraGrafico> Barras = []
		{
			FDatosGrafico Calendario;
			Calendario.Plaza = TEXT("55");
			std::mt19937 Generador(11);
			std::normal_distribution<float> Paso(0.0f, 0.8f);
			std::uniform_real_distribution<float> Rango(0.0f, 1.5f);
			TArray<FBarraGrafico> Serie;
			Serie.Reserve(NumBarras);
			FDateTime Dia(1990, 1, 2);
			float Precio = 100.0f;
			while (Serie.Num() < NumBarras)
			{
				if (!Calendario.EsFestivo(Dia))
				{
					Precio = std::fmax(1.0f, Precio + Paso(Generador));
					FBarraGrafico& B = Serie.AddDefaulted_GetRef();
					B.Apertura = Precio - Paso(Generador) * 0.5f;
					B.Cierre = Precio;
					B.Maximo = std::fmax(B.Apertura, B.Cierre) + Rango(Generador);
					B.Minimo = std::fmin(B.Apertura, B.Cierre) - Rango(Generador);
					B.Volumen = 1000 + static_cast<int64>(Rango(Generador) * 10000.0f);
					B.Fecha = Dia;
				}
				Dia += FTimespan(ETimespan::TicksPerDay);
			}
			return Serie;
		}();
		return Barras;
	}

	void Calcula(benchmark::State& Estado, int32 Tipo, const std::vector<float>& Periodos, FDatosGrafico* Datos)
	{
		FGraficoIndicador Plantilla;
		Plantilla.Indicador = Tipo;
		for (SIZE_T L = 0; L < Periodos.size(); ++L)
		{
			Plantilla.Lineas[L].Valor = Periodos[L];
		}
		Plantilla.Lineas[0].ValorSecundario = 0.2f;
		const TUniquePtr<FGraficoIndicador> I(CreaIndicadorDeTipo(Plantilla));
		I->Datos = Datos;
		for (auto _ : Estado)
		{
			Estado.PauseTiming();
			TArray<FBarraGrafico> Copia = Diarias();
			Estado.ResumeTiming();
			I->Calcula(Copia);
			benchmark::DoNotOptimize(I->Puntos.GetData());
		}
		Estado.SetItemsProcessed(Estado.iterations() * NumBarras);
	}

	void Indicador(benchmark::State& Estado, int32 Tipo, std::vector<float> Periodos)
	{
		FDatosGrafico Datos;
		Datos.Plaza = TEXT("55");
		Datos.Historico = 1;
		Calcula(Estado, Tipo, Periodos, &Datos);
	}

	// Without a value record no position is computed: the calculation alone.
	void SinCalendario(benchmark::State& Estado, int32 Tipo, std::vector<float> Periodos) { Calcula(Estado, Tipo, Periodos, nullptr); }

	void SerieCopy(benchmark::State& Estado)
	{
		for (auto _ : Estado)
		{
			TArray<FBarraGrafico> Copia = Diarias();
			benchmark::DoNotOptimize(Copia.GetData());
		}
		Estado.SetItemsProcessed(Estado.iterations() * NumBarras);
	}
}

BENCHMARK(SerieCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SinCalendario, EMA, ETipoIndicador::EMA, {20})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SinCalendario, ICHIMOKU, ETipoIndicador::ICHIMOKU, {26, 9, 26, 26, 52})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, SMA, ETipoIndicador::SMA, {20})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, EMA, ETipoIndicador::EMA, {20})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MMP, ETipoIndicador::MMP, {20})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MMP_200, ETipoIndicador::MMP, {200})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, BOLL, ETipoIndicador::BOLL, {20, 2, -2})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, BOLL_200, ETipoIndicador::BOLL, {200, 2, -2})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, RSI, ETipoIndicador::RSI, {14})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MOM, ETipoIndicador::MOM, {10})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, STO, ETipoIndicador::STO, {14, 3, 5})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MACD, ETipoIndicador::MACD, {12, 26, 9, 20})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, WilliansR, ETipoIndicador::WilliansR, {14})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, TRIX, ETipoIndicador::TRIX, {15, 9})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, CCI, ETipoIndicador::CCI, {20})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, AROON, ETipoIndicador::AROON, {14})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, ACD, ETipoIndicador::ACD, {})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, SAR, ETipoIndicador::SAR, {0.02f})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, ATR, ETipoIndicador::ATR, {14})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, AO, ETipoIndicador::AO, {})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, ICHIMOKU, ETipoIndicador::ICHIMOKU, {26, 9, 26, 26, 52})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, ICHIMOKU_520, ETipoIndicador::ICHIMOKU, {260, 90, 26, 26, 520})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, ADX, ETipoIndicador::ADX, {14})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, ElderRay, ETipoIndicador::ElderRay, {13, 13})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MaxMin, ETipoIndicador::MaxMin, {52})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MaxMin_520, ETipoIndicador::MaxMin, {520})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MFI, ETipoIndicador::MFI, {14})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, IVN, ETipoIndicador::IVN, {1000, 255})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, IVP, ETipoIndicador::IVP, {1000, 255})->Unit(benchmark::kMicrosecond);
