// The portfolio window's reply of 20 portfolios, 500 open positions, 200 closed results and the
// quotes of their 100 values, read into its lists, summed and shown as rows (ParseaCarteras through
// RehacerLista), against a memchr scan of the same text in the same run.
#include "EscaneoCorchetes.h"
#include "Portfolio/UserWidCartera.h"
#include "Session/ZendavoGameInstance.h"

#include <benchmark/benchmark.h>

namespace
{
	// Builds the reply as fields that each end in "[": portfolios, open positions, closed results
	// and quotes, every block led by its count. All numbers derive from the loop index, so both
	// benchmarks below work on identical text.
	FString RespuestaCarteras()
	{
		constexpr int32 Valores = 100;
		FString Texto = TEXT("20[");
		for (int32 I = 1; I <= 20; ++I)
		{
			Texto += FString::Printf(TEXT("Cartera %d[%d["), I, I);
		}
		Texto += TEXT("500[");
		for (int32 I = 0; I < 500; ++I)
		{
			// Portfolio 1 + I % 20 and value I % 100 give each portfolio 25 positions and each
			// value 5. Position 0 reads 1000[1[0[ES0000000000[55[10,5[2,00[9,95[01/01/2024
			// 10:00:00[0,00[.
			Texto += FString::Printf(TEXT("%d[%d[0[ES%010d[55[%d,5[%d,%02d[9,95[%02d/%02d/2024 10:%02d:00[%d,00["), 1000 + I, 1 + I % 20,
			    I % Valores, 10 + I % 990, 2 + I % 40, I % 100, 1 + I % 28, 1 + I % 12, I % 60, I % 50);
		}
		Texto += TEXT("200[");
		for (int32 I = 0; I < 200; ++I)
		{
			// 7 shares no factor with 100, so (I * 7) % Valores passes through all 100 values and
			// each gets two of the 200 results. Days stop at 28 to stay valid in every month.
			Texto +=
			    FString::Printf(TEXT("%d[%d[ES%010d[55[%d[%d,%02d[%d,%02d[14,90[%02d/%02d/2023 10:00:00[%02d/%02d/2024 16:15:00[%d,50["),
			        5000 + I, 1 + I % 20, (I * 7) % Valores, 10 + I % 500, 2 + I % 40, I % 100, 3 + I % 40, (I * 3) % 100, 1 + I % 28,
			        1 + I % 12, 1 + I % 28, 1 + I % 12, I % 30);
		}
		// Valores also bounds the ISINs above, so each position and result finds its quote in this
		// block.
		Texto += FString::Printf(TEXT("%d["), Valores);
		for (int32 I = 0; I < Valores; ++I)
		{
			Texto += FString::Printf(TEXT("ES%010d[Empresa numero %d SA[x[55[101[%d,%02d[%d,%02d[%d,90[%d,10[1.%03d.%03d[9[2024-03-05 "
			                              "09:%02d:%02d[%d,00[EMP%d[3[y[%d,10[100[%d,00[200["),
			    I, I, 2 + I % 40, I % 100, 2 + I % 40, (I * 7) % 100, 3 + I % 40, 1 + I % 40, I % 1000, (I * 13) % 1000, I % 60,
			    (I * 7) % 60, 2 + I % 40, I, 2 + I % 40, 2 + I % 40);
		}
		return Texto;
	}

	void ParseaCarteras(benchmark::State& Estado)
	{
		UZendavoGameInstance* Juego = NewObject<UZendavoGameInstance>();
		Juego->AddToRoot();
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetCartera.WidgetCartera_C"));
		UUserWidCartera* Ventana = CreateWidget<UUserWidCartera>(Juego, Clase);
		if (Ventana == nullptr)
		{
			Estado.SkipWithError("the portfolio window's layout did not load");
			Juego->RemoveFromRoot();
			return;
		}
		// The loop collects garbage, so the window needs a root of its own besides the game
		// instance's.
		Ventana->AddToRoot();
		const FString Texto = RespuestaCarteras();
		for (auto _ : Estado)
		{
			Ventana->ParseaCarteras(Texto);
			benchmark::DoNotOptimize(Ventana->Valores.GetData());
			// The rows of the last rebuild go, as at the end of a frame.
			Estado.PauseTiming();
			CollectGarbage();
			Estado.ResumeTiming();
		}
		// These totals must follow the counts written by RespuestaCarteras. Being checked after
		// the last pass, they also catch lists that grow from one pass to the next.
		if (Ventana->Valores.Num() != 500 || Ventana->Resultados.Num() != 200 || Ventana->Carteras.Num() != 20 ||
		    Juego->Posiciones.Num() != 500 || !Ventana->Valores.Last().Fila)
		{
			Estado.SkipWithError("the reply was not read whole");
		}
		Estado.SetBytesProcessed(Estado.iterations() * Texto.Len() * int64(sizeof(TCHAR)));
		// Both roots go before the collection, which could not free the objects otherwise.
		Ventana->RemoveFromRoot();
		Juego->RemoveFromRoot();
		CollectGarbage();
	}
	BENCHMARK(ParseaCarteras)->Name("ParseaCarteras/20+500+200")->Unit(benchmark::kMicrosecond);

	void EscaneaCarteras(benchmark::State& Estado)
	{
		const FString Texto = RespuestaCarteras();
		for (auto _ : Estado)
		{
			benchmark::DoNotOptimize(CuentaCorchetes(Texto));
		}
		Estado.SetBytesProcessed(Estado.iterations() * Texto.Len() * int64(sizeof(TCHAR)));
	}
	BENCHMARK(EscaneaCarteras)->Name("Escaneo memchr/20+500+200")->Unit(benchmark::kMicrosecond);
}
