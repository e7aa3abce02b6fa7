// The 3D chart of a monitor rebuilt over 500 visible daily candles, making new mesh and text
// components every time (0) or taking those of the last redraw (1). The floor is the engine's own
// Recalcula(1) on the same bars, without a renderer, run before every redraw; "x_suelo" is the
// redraw's time as a multiple of it, "componentes" the components made per redraw.
#include "Chart/GraficoStockActor.h"
#include "CoreUObject/CoreUObject.h"
#include "SerieDiaria.h"
#include "SueloIndicador.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
	constexpr int32 NumBarras = 500;

	// Daily candles of the shared walk, in a historic view of them all.
	void Serie(FDatosGrafico& D)
	{
		Suelo::SerieDiaria(D.Diarias, NumBarras, 9);
		D.Plaza = TEXT("55");
		D.HistoricoCargado = 1;
		D.Historico = 1;
		D.Periodo = 1;
		D.FechaInicio = D.Diarias[0].Fecha - FTimespan::FromDays(4.0);
		D.FechaFin = D.Diarias.Last().Fecha + FTimespan::FromDays(4.0);
		D.Ultimo = D.Diarias.Last().Cierre;
		D.Anterior = D.Diarias[D.Diarias.Num() - 2].Cierre;
		D.Maximo = D.Diarias.Last().Maximo;
		D.Minimo = D.Diarias.Last().Minimo;
	}

	void Redibuja3D(benchmark::State& Estado)
	{
		AGraficoStockActor* A = NewObject<AGraficoStockActor>();
		A->AddToRoot();
		A->Tipo = 9;
		FGraficoMotorStock& M = A->Motor;
		M.ReutilizaComponentes = Estado.range(0) == 1;
		M.MargenSuperior = 0;
		M.TipoGrafico = 2;
		A->AplicaTema();
		Serie(*M.Datos);
		M.Recalcula(0);

		FGraficoMotor Suelo;
		Suelo.Datos = &Suelo.DatosPropios;
		Suelo.Modo3D = 1;
		Suelo.MargenSuperior = 0;
		Suelo.TipoGrafico = 2;
		Serie(Suelo.DatosPropios);
		Suelo.Recalcula(0);

		int32 Visibles = 0;
		for (int32 I = std::max(0, M.PrimeraBarraVisible); I < M.Barras.Num(); ++I)
		{
			const float X = (M.Barras[I].PosicionX + M.PosicionPrimeraBarra) * M.Datos->PixelesPorUnidad + M.Datos->DesplazamientoX;
			Visibles += X > 0.0f && X < M.Ancho ? 1 : 0;
		}
		std::vector<double> Suelos;
		std::vector<double> Tiempos;
		const int32 CreadosAntes = M.ComponentesCreados;
		for (auto _ : Estado)
		{
			const auto Inicio = std::chrono::steady_clock::now();
			Suelo.Recalcula(1);
			const auto Medio = std::chrono::steady_clock::now();
			M.Redibuja(0, 0);
			const auto Fin = std::chrono::steady_clock::now();
			benchmark::DoNotOptimize(M.PiezasGrafico.Num());
			Suelos.push_back(std::chrono::duration<double>(Medio - Inicio).count());
			Tiempos.push_back(std::chrono::duration<double>(Fin - Medio).count());
			Estado.SetIterationTime(Tiempos.back());
			// The components a redraw destroyed are reclaimed between redraws, as at the end of a frame.
			CollectGarbage();
		}
		const double Piso = Suelo::Mediana(Suelos);
		Estado.counters["barras_visibles"] = static_cast<double>(Visibles);
		Estado.counters["componentes"] =
		    static_cast<double>(M.ComponentesCreados - CreadosAntes) / static_cast<double>(std::max<int64>(1, Estado.iterations()));
		Estado.counters["suelo_us"] = Piso * 1e6;
		Estado.counters["x_suelo"] = Piso > 0.0 ? Suelo::Mediana(Tiempos) / Piso : 0.0;
		M.BorraPiezas();
		A->RemoveFromRoot();
		CollectGarbage();
	}
}

BENCHMARK(Redibuja3D)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
