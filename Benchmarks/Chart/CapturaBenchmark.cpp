// What sharing a chart costs before it is sent: CapturarImagen on a pane whose chart is 990 x 520
// with two indicator panes of 990 x 150 (their pixels read, joined and compressed as PNG) and the
// upload's body (the document, "]" and the picture), against the engine's PNG encoding of the same
// pixels already joined ("suelo_ms"). "x_suelo" is the median time over the floor's.
#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ImageWrapper/IImageWrapperModule.h"
#include "SueloIndicador.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
	// Builds one chart widget of the given size at the given viewport position, drawing its own
	// copy of the series, so the price chart and the panes share no data. It returns before any
	// recalculation: the caller links the widget to its pane, ticks the application and then runs
	// Recalcula(0).
	UGraficoCanvas* Lienzo(const FDatosGrafico& Serie, FIntPoint Donde, FVector2D Tamano)
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/GraficoCanvas.GraficoCanvas_C"));
		UGraficoCanvas* Canvas = CreateWidget<UGraficoCanvas>(static_cast<UObject*>(nullptr), Clase);
		FGraficoMotorCanvas& M = Canvas->Motor;
		M.DatosPropios = Serie;
		M.Datos = &M.DatosPropios;
		M.AnchoEscala = 54;
		M.AnchoTotal = static_cast<float>(Tamano.X);
		M.AltoTotal = static_cast<float>(Tamano.Y);
		// The plot is what remains after the 54 units of AnchoEscala and 36 units of height: 990 x
		// 520 leaves 936 x 484, and a 990 x 150 pane leaves 936 x 114.
		M.Ancho = M.AnchoTotal - 54.0f;
		M.Alto = M.AltoTotal - 36.0f;
		M.TipoGrafico = 2;
		Canvas->AddToViewport(0);
		Canvas->SetPositionInViewport(FVector2D(Donde.X, Donde.Y));
		Canvas->SetDesiredSizeInViewport(Tamano);
		return Canvas;
	}

	// Daily bars of a random walk.
	FDatosGrafico Serie(int32 Num)
	{
		FDatosGrafico D;
		D.ISIN = TEXT("ES0113900J37");
		D.Plaza = TEXT("55");
		D.Historico = 1;
		uint32 Estado = 7;
		float Precio = 20.0f;
		FDateTime Dia(2015, 1, 2);
		// One bar per calendar day, weekends included. Num must be at least 1, because the range
		// is read from the first and last bars after the loop.
		for (int32 I = 0; I < Num; ++I, Dia += FTimespan::FromDays(1))
		{
			// Unsigned overflow wraps, and the seed is fixed, so every run draws the same bars and
			// compresses a comparable picture.
			Estado = Estado * 1664525u + 1013904223u;
			// The remainder lies in 0 to 2000, so the step runs from -0.2 to 0.2: a remainder of
			// 1500 gives 500 / 5000 = 0.1.
			const float Paso = (float((Estado >> 8) % 2001) - 1000.0f) / 5000.0f;
			FBarraGrafico B;
			B.Fecha = Dia;
			B.Apertura = Precio;
			// The floor of 1 keeps prices positive; the lowest possible Minimo is then about 0.9.
			Precio = FMath::Max(1.0f, Precio + Paso);
			B.Cierre = Precio;
			B.Maximo = FMath::Max(B.Apertura, B.Cierre) + 0.1f;
			B.Minimo = FMath::Min(B.Apertura, B.Cierre) - 0.1f;
			B.Volumen = 1000 + (Estado >> 12) % 5000;
			D.Diarias.Add(B);
		}
		D.FechaInicio = D.Diarias[0].Fecha;
		D.FechaFin = D.Diarias.Last().Fecha;
		return D;
	}

	void CapturarImagen(benchmark::State& Estado)
	{
		FSlateApplication::Get().Reset();
		FSlateApplication::Get().SetViewportSize(FIntPoint(1000, 900));
		GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
		GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
		const FDatosGrafico Barras = Serie(1500);
		UUserWidGrafico* Pane = NewObject<UUserWidGrafico>();
		// A local pointer does not protect a UObject from garbage collection, so the pane stays
		// rooted until the RemoveFromRoot at the end.
		Pane->AddToRoot();
		UGraficoCanvas* Canvas = Lienzo(Barras, FIntPoint(0, 0), FVector2D(990, 520));
		Canvas->Grafico = Pane;
		Pane->GrafCanvas = Canvas;
		for (int32 I = 0; I < 2; ++I)
		{
			// The panes start at heights 530 and 690, so the last one ends at 840, inside the 900
			// of the viewport.
			UGraficoCanvas* Panel = Lienzo(Barras, FIntPoint(0, 530 + 160 * I), FVector2D(990, 150));
			Panel->Grafico = Pane;
			Pane->CanvasArray.Add(Panel);
		}
		FSlateApplication::Get().Tick(1.f / 60.f);
		for (UGraficoCanvas* Panel : Pane->CanvasArray)
		{
			Panel->CanvasGrafico->ResizeTarget(990, 150);
			Panel->Motor.Recalcula(0);
		}
		Canvas->Motor.Recalcula(0);
		Pane->DatosValor = Barras;
		Pane->Construido = 1;
		Pane->Repintar();
		for (UGraficoCanvas* Panel : Pane->CanvasArray)
		{
			Panel->Motor.Recalcula(0);
		}
		FSlateApplication::Get().Tick(1.f / 60.f);
		// Written once before the loop, so the timed part covers joining the document to the
		// picture but not producing its XML.
		const FString Documento = Pane->GuardarXml(FString(), 1, 2);
		IImageWrapperModule& Modulo = FImageWrapperModule::Get();
		std::vector<double> Tiempos;
		std::vector<double> Suelos;
		int64 Bytes = 0;
		for (auto _ : Estado)
		{
			const auto A = std::chrono::steady_clock::now();
			Pane->CapturarImagen();
			const TArray<uint8> Cuerpo = UUserWidGrafico::CuerpoCompartir(Documento, Pane->ImagenComprimida);
			const auto B = std::chrono::steady_clock::now();
			// The floor: the same joined pixels through the engine's PNG encoder.
			const TSharedPtr<IImageWrapper> Png = Modulo.CreateImageWrapper(EImageFormat::PNG);
			// CapturarImagen has just filled these pixels and their size, so the floor has to run
			// after it in each iteration.
			Png->SetRaw(
			    Pane->PixelesImagen.GetData(), Pane->PixelesImagen.Num(), Pane->TamanoImagen.X, Pane->TamanoImagen.Y, ERGBFormat::BGRA, 8);
			const TArray64<uint8> Suelo = Png->GetCompressed();
			const auto C = std::chrono::steady_clock::now();
			benchmark::DoNotOptimize(Cuerpo.GetData());
			benchmark::DoNotOptimize(Suelo.GetData());
			Bytes = Cuerpo.Num();
			Tiempos.push_back(std::chrono::duration<double>(B - A).count());
			Suelos.push_back(std::chrono::duration<double>(C - B).count());
			// Only the capture and the body count as the reported time; the floor's encoding runs
			// in the same iteration but is left out.
			Estado.SetIterationTime(Tiempos.back());
		}
		// The expected height is 520 + 150 + 150 = 820: the 10 unit gaps between the widgets on
		// screen are not part of the picture.
		if (Pane->TamanoImagen != FIntPoint(990, 820) || Pane->ImagenComprimida.IsEmpty())
		{
			Estado.SkipWithError("the picture is not the chart and its two panes");
		}
		const double S = Suelo::Mediana(Suelos);
		Estado.counters["captura_ms"] = Suelo::Mediana(Tiempos) * 1e3;
		Estado.counters["suelo_ms"] = S * 1e3;
		Estado.counters["x_suelo"] = S > 0.0 ? Suelo::Mediana(Tiempos) / S : 0.0;
		Estado.counters["cuerpo_kb"] = double(Bytes) / 1024.0;
		Pane->RemoveFromRoot();
		Canvas->RemoveFromParent();
		for (UGraficoCanvas* Panel : Pane->CanvasArray)
		{
			Panel->RemoveFromParent();
		}
		FSlateApplication::Get().Reset();
		CollectGarbage();
	}
}

// Manual timing takes its figures from SetIterationTime, so each pass of the loop must call it.
// The count is fixed at 20 passes.
BENCHMARK(CapturarImagen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
