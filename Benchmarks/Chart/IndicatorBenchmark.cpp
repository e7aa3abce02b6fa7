// Every indicator kind with the indicator dialog's periods on 30,000 daily bars, as the chart
// engine runs it: the bars' steps on the time axis measured once beforehand ("Medicion" times that
// step) and shared. Each kind reports its floor, run before each of its calculations ("suelo_us": a
// plain loop writing the same output records, see SueloIndicador.h), and its time as a multiple of
// it ("x_suelo"); the reported time is the calculation's alone. Items are bars, so the time per item is the cost per bar.
#include "Chart/GraficoIndicador.h"
#include "Chart/PosicionesSerie.h"
#include "Chart/TablaIndicadores.h"
#include "SerieDiaria.h"
#include "Session/DatosGrafico.h"
#include "SueloIndicador.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
	constexpr int32 NumBarras = 30000;

	// Daily bars of a random walk on the trading days of market "55".
	const TArray<FBarraGrafico>& Diarias()
	{
		static const TArray<FBarraGrafico> Barras = []
		{
			TArray<FBarraGrafico> Serie;
			Suelo::SerieDiaria(Serie, NumBarras, 11);
			return Serie;
		}();
		return Barras;
	}

	// The position of every bar on the axis of a historic chart of "55".
	const std::vector<float>& PosicionesDiarias()
	{
		static const std::vector<float> Posiciones = []
		{
			FDatosGrafico Datos;
			Datos.Plaza = TEXT("55");
			Datos.Historico = 1;
			FPosicionesSerie Tabla;
			Tabla.Resuelve(&Datos);
			TArray<FBarraGrafico> Copia = Diarias();
			Tabla.PonPosiciones(Copia);
			std::vector<float> Salida;
			for (const FBarraGrafico& B : Copia)
			{
				Salida.push_back(B.PosicionX);
			}
			return Salida;
		}();
		return Posiciones;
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
		const TArray<FBarraGrafico>& Barras = Diarias();
		FPosicionesSerie Tabla;
		if (Datos)
		{
			Tabla.Mide(Barras, Datos);
			I->Posiciones = &Tabla;
		}
		I->Calcula(Barras);
		Suelo::FSuelo Minimo;
		Minimo.Tamanos = Suelo::Tamanos(*I);
		Minimo.Escribe(Barras, PosicionesDiarias());
		// The floor runs before every calculation, so that both see the same load on the machine.
		std::vector<double> Suelos;
		std::vector<double> Tiempos;
		for (auto _ : Estado)
		{
			const auto Inicio = std::chrono::steady_clock::now();
			Minimo.Escribe(Barras, PosicionesDiarias());
			const auto Medio = std::chrono::steady_clock::now();
			I->Calcula(Barras);
			const auto Fin = std::chrono::steady_clock::now();
			benchmark::DoNotOptimize(I->Puntos.GetData());
			Suelos.push_back(std::chrono::duration<double>(Medio - Inicio).count());
			Tiempos.push_back(std::chrono::duration<double>(Fin - Medio).count());
			Estado.SetIterationTime(Tiempos.back());
		}
		Estado.SetItemsProcessed(Estado.iterations() * NumBarras);
		const double Suelo = Suelo::Mediana(Suelos);
		Estado.counters["suelo_us"] = Suelo * 1e6;
		Estado.counters["x_suelo"] = Suelo > 0.0 ? Suelo::Mediana(Tiempos) / Suelo : 0.0;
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

	// The steps of the bars on the axis, measured once per recalculation for all indicators.
	void Medicion(benchmark::State& Estado)
	{
		FDatosGrafico Datos;
		Datos.Plaza = TEXT("55");
		Datos.Historico = 1;
		FPosicionesSerie Tabla;
		for (auto _ : Estado)
		{
			Tabla.Mide(Diarias(), &Datos);
			benchmark::DoNotOptimize(&Tabla);
		}
		Estado.SetItemsProcessed(Estado.iterations() * NumBarras);
	}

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
BENCHMARK(Medicion)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SinCalendario, EMA, ETipoIndicador::EMA, {20})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SinCalendario, ICHIMOKU, ETipoIndicador::ICHIMOKU, {26, 9, 26, 26, 52})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, SMA, ETipoIndicador::SMA, {20})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, EMA, ETipoIndicador::EMA, {20})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MMP, ETipoIndicador::MMP, {20})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MMP_200, ETipoIndicador::MMP, {200})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, BOLL, ETipoIndicador::BOLL, {20, 2, -2})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, BOLL_200, ETipoIndicador::BOLL, {200, 2, -2})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, RSI, ETipoIndicador::RSI, {14})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MOM, ETipoIndicador::MOM, {10})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, STO, ETipoIndicador::STO, {14, 3, 5})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MACD, ETipoIndicador::MACD, {12, 26, 9, 20})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, WilliansR, ETipoIndicador::WilliansR, {14})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, TRIX, ETipoIndicador::TRIX, {15, 9})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, CCI, ETipoIndicador::CCI, {20})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, AROON, ETipoIndicador::AROON, {14})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, ACD, ETipoIndicador::ACD, {})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, SAR, ETipoIndicador::SAR, {0.02f})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, ATR, ETipoIndicador::ATR, {14})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, AO, ETipoIndicador::AO, {})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, ICHIMOKU, ETipoIndicador::ICHIMOKU, {26, 9, 26, 26, 52})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, ICHIMOKU_520, ETipoIndicador::ICHIMOKU, {260, 90, 26, 26, 520})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, ADX, ETipoIndicador::ADX, {14})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, ElderRay, ETipoIndicador::ElderRay, {13, 13})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MaxMin, ETipoIndicador::MaxMin, {52})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MaxMin_520, ETipoIndicador::MaxMin, {520})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, MFI, ETipoIndicador::MFI, {14})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, IVN, ETipoIndicador::IVN, {1000, 255})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Indicador, IVP, ETipoIndicador::IVP, {1000, 255})->UseManualTime()->Unit(benchmark::kMicrosecond);
