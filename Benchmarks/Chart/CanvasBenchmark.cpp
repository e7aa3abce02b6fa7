// What the chart widget costs per pointer step: one pan step through the widget (the move event,
// the engine's Recalcula(1) through the window, and the repaint of the three targets) and one
// frame of dragging a drawn object (the move event and the shown target alone), against the
// engine's own Recalcula(1) plus a full PintaGrafico of the same chart, measured in the same run.
// "x_suelo" is the step's median time over the floor's.
#include "Backend/UIDriver.h"
#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/TextureRenderTarget2D.h"
#include "SueloIndicador.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

namespace
{
	// A year of daily candles with volume in a 990 x 520 chart widget on the viewport.
	struct FEscena
	{
		UUserWidGrafico* Ventana = nullptr;
		UGraficoCanvas* Canvas = nullptr;
		TObjectPtr<UTextureRenderTarget2D> Destino;

		FEscena()
		{
			FSlateApplication::Get().Reset();
			FSlateApplication::Get().SetViewportSize(FIntPoint(1000, 600));
			GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
			GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
			Ventana = NewObject<UUserWidGrafico>();
			Ventana->AddToRoot();
			UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/GraficoCanvas.GraficoCanvas_C"));
			Canvas = CreateWidget<UGraficoCanvas>(static_cast<UObject*>(nullptr), Clase);
			Canvas->Grafico = Ventana;
			Ventana->GrafCanvas = Canvas;
			FGraficoMotorCanvas& M = Canvas->Motor;
			M.FormatoLarge = 0;
			M.AnchoEscala = 54;
			M.AnchoTotal = 990.0f;
			M.AltoTotal = 520.0f;
			M.Ancho = 936.0f;
			M.Alto = 484.0f;
			M.TipoGrafico = 2;
			M.Datos = &M.DatosPropios;
			Serie(M.DatosPropios, 250);
			M.Recalcula(0);
			Canvas->AplicaTema();
			Canvas->AddToViewport(0);
			Canvas->SetPositionInViewport(FVector2D(0, 0));
			Canvas->SetDesiredSizeInViewport(FVector2D(990, 520));
			FSlateApplication::Get().Tick(1.f / 60.f);
			Destino = UKismetRenderingLibrary::CreateRenderTarget2D(nullptr, 990, 520, RTF_RGBA8, FLinearColor::White);
		}

		~FEscena()
		{
			Canvas->LimpiaDibujos();
			Canvas->RemoveFromParent();
			Ventana->RemoveFromRoot();
			FSlateApplication::Get().Reset();
			CollectGarbage();
		}

		static void Serie(FDatosGrafico& D, int32 Num)
		{
			uint32 Estado = 7;
			float Precio = 20.0f;
			FDateTime Dia(2024, 1, 2);
			for (int32 I = 0; I < Num; ++I)
			{
				while (Dia.GetDayOfWeek() == EDayOfWeek::Saturday || Dia.GetDayOfWeek() == EDayOfWeek::Sunday)
				{
					Dia += FTimespan::FromDays(1);
				}
				Estado = Estado * 1664525u + 1013904223u;
				const float Paso = static_cast<float>(Estado >> 8) / 16777216.0f;
				FBarraGrafico B;
				B.Fecha = Dia;
				B.Apertura = Precio;
				Precio = std::max(2.0f, Precio + (Paso - 0.48f) * 1.2f);
				B.Cierre = Precio;
				B.Maximo = std::max(B.Apertura, Precio) + 0.3f;
				B.Minimo = std::min(B.Apertura, Precio) - 0.3f;
				B.Volumen = 1000 + static_cast<int64>(Paso * 9000.0f);
				D.Diarias.Add(B);
				Dia += FTimespan::FromDays(1);
			}
			D.HistoricoCargado = 1;
			D.Historico = 1;
			D.Periodo = 1;
			D.FechaInicio = FDateTime(2023, 12, 27, 9);
			D.FechaFin = D.Diarias.Last().Fecha + FTimespan::FromDays(10);
			D.Ultimo = D.Diarias.Last().Cierre;
			D.Anterior = D.Diarias[D.Diarias.Num() - 2].Cierre;
		}

		// The floor: the engine alone recalculating and painting the whole chart.
		void Suelo()
		{
			FGraficoMotorCanvas& M = Canvas->Motor;
			M.Recalcula(1);
			UCanvas* C = nullptr;
			FVector2D Tamano;
			FDrawToRenderTargetContext Contexto;
			UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(nullptr, Destino, C, Tamano, Contexto);
			FCanvasTileItem Fondo(FVector2D(0, 0), FVector2D(990, 520), FLinearColor(M.ColorFondo));
			C->DrawItem(Fondo);
			M.PintaGrafico(C, 0, 0);
			UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(nullptr, Contexto);
		}

		// Pointer moves come apart in time, as the widget drops those closer than 0.01 s while held.
		static void Mueve(FVector2D P)
		{
			FSlateApplication::Get().Tick(0.02f);
			FUIDriver::MouseMove(P);
		}
	};

	void Informa(benchmark::State& Estado, const std::vector<double>& Tiempos, double Suelo)
	{
		Estado.counters["suelo_us"] = Suelo * 1e6;
		Estado.counters["x_suelo"] = Suelo::Mediana(Tiempos) / Suelo;
	}

	// One timed pointer move a frame, alternately to each side of the start: Mueve gets -1 or 1.
	std::vector<double> MovimientosCronometrados(benchmark::State& Estado, const std::function<void(int32)>& Mueve)
	{
		std::vector<double> Tiempos;
		int32 Lado = 1;
		for (auto _ : Estado)
		{
			Estado.PauseTiming();
			FSlateApplication::Get().Tick(0.02f);
			Lado = -Lado;
			Estado.ResumeTiming();
			const auto Inicio = std::chrono::steady_clock::now();
			Mueve(Lado);
			Tiempos.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - Inicio).count());
		}
		return Tiempos;
	}

	void PasoDePaneo(benchmark::State& Estado)
	{
		FEscena E;
		const double Suelo = Suelo::MedianaDe([&] { E.Suelo(); }, 31);
		FEscena::Mueve(FVector2D(500, 250));
		FUIDriver::MouseDown(FVector2D(500, 250));
		int64 Repintados = 0;
		const std::vector<double> Tiempos = MovimientosCronometrados(Estado,
		    [&](int32 Lado)
		    {
			    // The pan recalculates through the window, whose engine then asks the widget to repaint.
			    const int32 Antes = E.Ventana->Repintados;
			    FUIDriver::MouseMove(FVector2D(500 + 3 * Lado, 250));
			    Repintados += E.Ventana->Repintados - Antes;
		    });
		FUIDriver::MouseUp(FVector2D(500, 250));
		if (Repintados != static_cast<int64>(Tiempos.size()))
		{
			Estado.SkipWithError("a move did not pan and repaint the chart once");
		}
		Informa(Estado, Tiempos, Suelo);
	}

	void CuadroDeArrastre(benchmark::State& Estado)
	{
		FEscena E;
		const double Suelo = Suelo::MedianaDe([&] { E.Suelo(); }, 31);
		FGraficoMotorCanvas& M = E.Canvas->Motor;
		// A line over the chart, selected and held by its body.
		FDatosDibujo* O = new FDatosDibujo();
		O->Inicializa(FDatosDibujo::Linea, 0, 0, nullptr, false, 1.0f);
		O->entryStartFecha = M.Barras[60].Fecha;
		O->endPointFecha = M.Barras[200].Fecha;
		O->entryStartY = M.YAPrecio(380.0f);
		O->endPointY = M.YAPrecio(140.0f);
		M.Dibujos.Add(O);
		E.Ventana->Repintar();
		const FVector2D Medio((O->X1 + O->X2) / 2, (O->Y1 + O->Y2) / 2);
		FEscena::Mueve(Medio);
		FSlateApplication::Get().Tick(0.6f);
		FUIDriver::MouseDown(Medio);
		FEscena::Mueve(Medio + FVector2D(1, 0));
		const std::vector<double> Tiempos =
		    MovimientosCronometrados(Estado, [&](int32 Lado) { FUIDriver::MouseMove(Medio + FVector2D(1 + 3 * Lado, 2 * Lado)); });
		FUIDriver::MouseUp(Medio);
		if (M.DibujoSeleccionado != O || O->Agarre != 0 || M.Datos->DesplazamientoX != 0.0f)
		{
			Estado.SkipWithError("the moves did not drag the object");
		}
		Informa(Estado, Tiempos, Suelo);
	}
}

BENCHMARK(PasoDePaneo)->Unit(benchmark::kMicrosecond);
BENCHMARK(CuadroDeArrastre)->Unit(benchmark::kMicrosecond);
