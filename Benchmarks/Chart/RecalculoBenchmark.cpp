// What the chart pane's RecalcularIndicadores costs, as every live tick that changes the bars
// asks for it: ten indicators over the price chart and six in panes of their own, on 30,000 daily
// bars. The floor is the same sixteen indicators' own Calcula on the same bars, the steps of the
// bars on the time axis measured once beforehand, run right before each recalculation. The panes'
// canvases are not on screen, so no render target is painted: the figure is the recalculation's
// own. "suelo_us" is the floor's median time, "x_suelo" the recalculation's over it.
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/PosicionesSerie.h"
#include "Chart/TablaIndicadores.h"
#include "ChartWindows/UserWidGrafico.h"
#include "SerieDiaria.h"
#include "SueloIndicador.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
	constexpr int32 NumBarras = 30000;

	struct FAjuste
	{
		int32 Tipo;
		std::vector<float> Valores;
	};

	// The dialog's usual settings; several overlays twice with other periods, as users stack them.
	const std::vector<FAjuste> Superpuestos = {
	    {ETipoIndicador::SMA, {20}},
	    {ETipoIndicador::SMA, {200}},
	    {ETipoIndicador::EMA, {50}},
	    {ETipoIndicador::EMA, {100}},
	    {ETipoIndicador::BOLL, {20, 2, -2}},
	    {ETipoIndicador::MMP, {20}},
	    {ETipoIndicador::SAR, {0.02f}},
	    {ETipoIndicador::ICHIMOKU, {26, 9, 26, 26, 52}},
	    {ETipoIndicador::MaxMin, {52}},
	    {ETipoIndicador::MMP, {50}},
	};
	const std::vector<FAjuste> EnPaneles = {
	    {ETipoIndicador::RSI, {14}},
	    {ETipoIndicador::MACD, {12, 26, 9, 20}},
	    {ETipoIndicador::STO, {14, 3, 5}},
	    {ETipoIndicador::CCI, {20}},
	    {ETipoIndicador::ADX, {14}},
	    {ETipoIndicador::MFI, {14}},
	};

	FGraficoIndicador Plantilla(const FAjuste& A)
	{
		FGraficoIndicador P;
		P.Indicador = A.Tipo;
		for (SIZE_T L = 0; L < A.Valores.size(); ++L)
		{
			P.Lineas[L].Valor = A.Valores[L];
		}
		P.Lineas[0].ValorSecundario = 0.2f;
		return P;
	}

	UGraficoCanvas* NuevoCanvas()
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/GraficoCanvas.GraficoCanvas_C"));
		return CreateWidget<UGraficoCanvas>(static_cast<UObject*>(nullptr), Clase);
	}

	void RecalcularIndicadores(benchmark::State& Estado)
	{
		UUserWidGrafico* Pane = NewObject<UUserWidGrafico>();
		Pane->AddToRoot();
		UGraficoCanvas* Canvas = NuevoCanvas();
		if (!Canvas)
		{
			Estado.SkipWithError("no canvas layout");
			return;
		}
		Canvas->Grafico = Pane;
		Pane->GrafCanvas = Canvas;
		FGraficoMotorCanvas& M = Canvas->Motor;
		M.Datos = &M.DatosPropios;
		M.DatosPropios.ISIN = TEXT("ES0113900J37");
		M.DatosPropios.Plaza = TEXT("55");
		M.DatosPropios.Historico = 1;
		Suelo::SerieDiaria(M.Barras, NumBarras, 7);
		for (const FAjuste& A : Superpuestos)
		{
			M.CreaIndicador(Plantilla(A));
		}
		std::vector<UGraficoCanvas*> Paneles;
		for (const FAjuste& A : EnPaneles)
		{
			UGraficoCanvas* P = NuevoCanvas();
			P->Grafico = Pane;
			P->Motor.Datos = M.Datos;
			P->Motor.PanelIndicador = 1;
			if (FGraficoIndicador* I = P->Motor.CreaIndicador(Plantilla(A)))
			{
				I->Panel = P;
			}
			Pane->CanvasArray.Add(P);
			Paneles.push_back(P);
		}

		// The floor: the same kinds and settings, each on its own, on the same bars.
		std::vector<TUniquePtr<FGraficoIndicador>> Suelo;
		for (const std::vector<FAjuste>* Lista : {&Superpuestos, &EnPaneles})
		{
			for (const FAjuste& A : *Lista)
			{
				Suelo.emplace_back(CreaIndicadorDeTipo(Plantilla(A)));
			}
		}
		FPosicionesSerie Tabla;
		Tabla.Mide(M.Barras, M.Datos);
		const auto CalculaSuelo = [&]()
		{
			for (const TUniquePtr<FGraficoIndicador>& I : Suelo)
			{
				I->Datos = M.Datos;
				I->Posiciones = &Tabla;
				I->Calcula(M.Barras);
				I->Posiciones = nullptr;
			}
		};
		if (M.Indicadores.Num() != 10 || Pane->CanvasArray.Num() != 6 || Suelo.size() != 16 || M.Barras.Num() != NumBarras)
		{
			Estado.SkipWithError("the pane does not hold ten overlays and six panes on the bars");
			return;
		}
		CalculaSuelo();
		Pane->RecalcularIndicadores();
		// Both leave outputs of the same sizes and the same last value.
		for (int32 K = 0; K < 16; ++K)
		{
			const FGraficoIndicador& Hecho = K < 10 ? *M.Indicadores[K] : *Paneles[static_cast<SIZE_T>(K - 10)]->Motor.Indicadores[0];
			const FGraficoIndicador& Base = *Suelo[static_cast<SIZE_T>(K)];
			const std::vector<int32> Tamanos = Suelo::Tamanos(Hecho);
			const bool bUltimo = Hecho.Puntos.IsEmpty() || Hecho.Puntos.Last().Cierre == Base.Puntos.Last().Cierre;
			if (Tamanos.empty() || Tamanos != Suelo::Tamanos(Base) || !bUltimo)
			{
				Estado.SkipWithError("the pane's indicators differ from their own calculation");
				return;
			}
		}

		std::vector<double> Suelos;
		std::vector<double> Tiempos;
		for (auto _ : Estado)
		{
			const auto A = std::chrono::steady_clock::now();
			CalculaSuelo();
			const auto B = std::chrono::steady_clock::now();
			Pane->RecalcularIndicadores();
			const auto C = std::chrono::steady_clock::now();
			benchmark::DoNotOptimize(M.Indicadores[0]->Puntos.GetData());
			Suelos.push_back(std::chrono::duration<double>(B - A).count());
			Tiempos.push_back(std::chrono::duration<double>(C - B).count());
			Estado.SetIterationTime(Tiempos.back());
		}
		const double S = Suelo::Mediana(Suelos);
		Estado.counters["suelo_us"] = S * 1e6;
		Estado.counters["x_suelo"] = S > 0.0 ? Suelo::Mediana(Tiempos) / S : 0.0;
		Estado.SetItemsProcessed(Estado.iterations() * NumBarras);

		for (UGraficoCanvas* P : Paneles)
		{
			P->Motor.LiberaIndicadores();
		}
		M.LiberaIndicadores();
		Pane->CanvasArray.Reset();
		Pane->GrafCanvas = nullptr;
		Pane->RemoveFromRoot();
		CollectGarbage();
	}
}

BENCHMARK(RecalcularIndicadores)->UseManualTime()->Unit(benchmark::kMillisecond);
