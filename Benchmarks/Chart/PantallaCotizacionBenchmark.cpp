// What a live quote costs a quote screen of the 3D scene: one repaint of a row (1200x62) and of a
// compact index screen with its chart (1200x420) for a quote whose price moved, and a forced
// repaint of a large screen with 500 one-minute bars (1200x965), each against the same canvas items
// replayed straight onto the target's painter, measured in the same run. "x_suelo" is the repaint's
// median time over the replay's; "elementos" the canvas items of one repaint, which the replay draws
// again one for one.
#include "Render2D/Canvas.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/TextureRenderTarget2D.h"
#include "Scene/MeshCotizacion.h"
#include "SueloIndicador.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
	FDatosGrafico Cotizacion(float Ultimo, const TCHAR* Tipo, int32 Hora)
	{
		FDatosGrafico V;
		V.ISIN = TEXT("ES0113900J37");
		V.Plaza = TEXT("55");
		V.Nombre = TEXT("EJEMPLO");
		V.NombreLargo = TEXT("EJEMPLO SA");
		V.TipoValor = Tipo;
		V.Ultimo = Ultimo;
		V.Anterior = 4.4f;
		V.Maximo = 5.6f;
		V.Minimo = 4.3f;
		V.Volumen = 1234567;
		V.FechaHora = FDateTime(2024, 3, 5, Hora, 20, 0);
		V.Venta = Ultimo + 0.01f;
		V.VentaVolumen = 1500;
		V.Compra = Ultimo - 0.01f;
		V.CompraVolumen = 2500;
		return V;
	}

	// Today's page of 5 March 2024: Minutos one-minute bars from 09:00, walking up from 4,40.
	FString Pagina(int32 Minutos)
	{
		FString T = TEXT("{05/03/2024[");
		const FDateTime Inicio(2024, 3, 5, 9, 0, 0);
		for (int32 I = 0; I < Minutos; ++I)
		{
			const float P = 4.4f + 0.002f * static_cast<float>(I) + (I % 7 < 4 ? 0.0f : -0.01f);
			const auto N = [](float V) { return FString::Printf(TEXT("%.3f"), static_cast<double>(V)).Replace(TEXT("."), TEXT(",")); };
			T += FString::Printf(TEXT("%s[%s[%s[%s[%d[%s["), *N(P), *N(P + 0.004f), *N(P + 0.01f), *N(P - 0.01f), 100 + I % 50,
			    *(Inicio + FTimespan::FromMinutes(I)).ToString(TEXT("%d/%m/%Y %H:%M:%S")));
		}
		return T + TEXT("}");
	}

	struct FPantalla
	{
		TObjectPtr<UMeshCotizacion> P;

		// A quote before noon makes one-minute bars, after it five-minute ones.
		FPantalla(int32 Tipo, int32 Alto, const TCHAR* TipoValor, int32 Minutos, int32 Hora)
		{
			P = NewObject<UMeshCotizacion>();
			P->AddToRoot();
			P->Tipo = Tipo;
			P->TamaY = Alto;
			P->PonMaterial(0, 0);
			P->PonValor(Cotizacion(4.9f, TipoValor, Hora), 0);
			if (Minutos > 0)
			{
				P->Grafico.ParseaIntradia(Pagina(Minutos), 0);
				P->Grafico.Recalcula(0);
			}
		}
		~FPantalla()
		{
			P->RemoveFromRoot();
			CollectGarbage();
		}
		FPantalla(const FPantalla&) = delete;
		FPantalla& operator=(const FPantalla&) = delete;
	};

	// The screen's repaint, the quote moving a tick each run (Forzar 0) or the same quote forced
	// (Forzar 1), against the items of one such repaint replayed onto the same target.
	void Mide(benchmark::State& Estado, int32 Tipo, int32 Alto, const TCHAR* TipoValor, int32 Minutos, int32 Hora, int32 Forzar)
	{
		FPantalla S(Tipo, Alto, TipoValor, Minutos, Hora);
		UMeshCotizacion* P = S.P.Get();
		UCanvas* Compartido = UCanvas::GetSharedCanvas();
		int32 Paso = 0;
		const auto Repinta = [&]
		{
			++Paso;
			P->ActualizaValor(Cotizacion(Forzar ? 4.9f : 4.9f + 0.01f * static_cast<float>(Paso % 2), TipoValor, Hora), Forzar);
		};
		Repinta();
		FCanvasItemRecording Grabacion;
		Compartido->Recording = &Grabacion;
		Repinta();
		Compartido->Recording = nullptr;

		const auto Reproduce = [&]
		{
			UCanvas* C = nullptr;
			FVector2D Tamano;
			FDrawToRenderTargetContext Contexto;
			UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(nullptr, P->Textura.Get(), C, Tamano, Contexto);
			if (C && C->Canvas)
			{
				Grabacion.Replay(*C->Canvas);
			}
			UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(nullptr, Contexto);
		};
		const double Suelo = Suelo::MedianaDe(Reproduce, 30);
		std::vector<double> Tiempos;
		for (auto _ : Estado)
		{
			const auto Inicio = std::chrono::steady_clock::now();
			Repinta();
			Tiempos.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - Inicio).count());
		}
		Estado.counters["suelo_us"] = Suelo * 1e6;
		Estado.counters["x_suelo"] = Suelo::Mediana(Tiempos) / Suelo;
		Estado.counters["elementos"] = Grabacion.Num();
	}

	void BM_PantallaFila(benchmark::State& Estado) { Mide(Estado, 4, 62, TEXT("101"), 0, 17, 0); }
	void BM_PantallaIndiceConGrafico(benchmark::State& Estado) { Mide(Estado, 5, 420, TEXT("501"), 300, 17, 0); }
	void BM_PantallaGrandeForzada(benchmark::State& Estado) { Mide(Estado, 1, 965, TEXT("101"), 500, 11, 1); }
}

BENCHMARK(BM_PantallaFila)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PantallaIndiceConGrafico)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PantallaGrandeForzada)->Unit(benchmark::kMicrosecond);
