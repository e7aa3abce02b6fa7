// What the chart pane costs per live quote and per idle frame.
// ActualizarCotizacion: one tick a second on a pane of 30,000 one-minute bars with the default
// indicators (two EMAs and the Bollinger bands), through the recalculation and the repaint it
// asks for, against the same pane's repaint alone of the same view between the ticks
// ("repintar_us"); "x_motor" is the tick over the engine's own ActualizaTick on a copy of the bars.
// NativeTick: one frame of twelve idle panes laid out as a full grid, against a plain loop that
// reads each canvas's size and compares it with the kept one; the frame must lay nothing out and
// allocate nothing. "x_suelo" is the median time over the floor's.
#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Market/UserWidMercadoRow.h"
#include "SueloIndicador.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
	std::atomic<int64> Reservas{0};
}

// Counts every allocation of the program, so a frame can be checked to make none. The sanitizers
// bring allocators of their own: there nothing is counted.
#if !defined(__SANITIZE_ADDRESS__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t Tamano)
{
	Reservas.fetch_add(1, std::memory_order_relaxed);
	if (void* P = std::malloc(Tamano ? Tamano : 1))
	{
		return P;
	}
	throw std::bad_alloc();
}
void* operator new[](std::size_t Tamano) { return operator new(Tamano); }
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t) noexcept { std::free(P); }
#pragma GCC diagnostic pop
#endif

namespace
{
	UGraficoCanvas* NuevoCanvas()
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/GraficoCanvas.GraficoCanvas_C"));
		return CreateWidget<UGraficoCanvas>(static_cast<UObject*>(nullptr), Clase);
	}

	// Trading minutes of the Madrid market from a January morning, the last one at 16:00.
	void Minutos(FDatosGrafico& D, int32 Num)
	{
		D.ISIN = TEXT("ES0113900J37");
		D.Plaza = TEXT("55");
		uint32 Estado = 11;
		float Precio = 20.0f;
		const int32 PorDia = 510;
		const int32 Ultimo = Num % PorDia == 0 ? PorDia : Num % PorDia;
		FDateTime Dia(2024, 1, 2);
		int32 Hechas = 0;
		while (Hechas < Num)
		{
			if (Dia.GetDayOfWeek() == EDayOfWeek::Saturday || Dia.GetDayOfWeek() == EDayOfWeek::Sunday || D.EsFestivo(Dia))
			{
				Dia += FTimespan::FromDays(1);
				continue;
			}
			const int32 Hoy = Num - Hechas == Ultimo ? Ultimo : PorDia;
			for (int32 M = 0; M < Hoy; ++M, ++Hechas)
			{
				Estado = Estado * 1664525u + 1013904223u;
				const float Paso = static_cast<float>(Estado >> 8) / 16777216.0f;
				FBarraGrafico B;
				B.Fecha = Dia + FTimespan::FromHours(9) + FTimespan::FromMinutes(M);
				B.Apertura = Precio;
				Precio = std::max(2.0f, Precio + (Paso - 0.5f) * 0.05f);
				B.Cierre = Precio;
				B.Maximo = std::max(B.Apertura, Precio) + 0.01f;
				B.Minimo = std::min(B.Apertura, Precio) - 0.01f;
				B.Volumen = 100 + static_cast<int64>(Paso * 900.0f);
				D.Intradia.Add(B);
			}
			Dia += FTimespan::FromDays(1);
		}
		int64 Volumen = 0;
		for (const FBarraGrafico& B : D.Intradia)
		{
			Volumen += B.Volumen;
		}
		D.Historico = 0;
		D.Intervalo = 1;
		D.IntradiaCargado = 2;
		D.VariosDias = 1;
		D.FechaInicio = D.Intradia[0].Fecha;
		D.FechaFin = D.Intradia.Last().Fecha + FTimespan::FromMinutes(10);
		D.FechaHora = D.Intradia.Last().Fecha;
		D.Ultimo = D.Intradia.Last().Cierre;
		D.Anterior = D.Ultimo;
		D.Maximo = D.Ultimo + 1.0f;
		D.Minimo = D.Ultimo - 1.0f;
		D.Volumen = Volumen;
	}

	// The K-th tick, a second after the last trade; its price wanders around Base.
	struct FTick
	{
		float Precio;
		int32 Volumen;
		FDateTime Hora;
	};
	FTick Tick(const FDatosGrafico& D, float Base, int32 K)
	{
		const float Precio = Base + 0.01f * static_cast<float>((K * 7) % 11 - 5);
		return {Precio, static_cast<int32>(D.Volumen) + 10, D.FechaHora + FTimespan::FromSeconds(1)};
	}

	void Prepara(UGraficoCanvas* Canvas, FIntPoint Donde, FVector2D Tamano)
	{
		FGraficoMotorCanvas& M = Canvas->Motor;
		M.FormatoLarge = 0;
		M.AnchoEscala = 54;
		M.AnchoTotal = static_cast<float>(Tamano.X);
		M.AltoTotal = static_cast<float>(Tamano.Y);
		M.Ancho = M.AnchoTotal - 54.0f;
		M.Alto = M.AltoTotal - 36.0f;
		M.TipoGrafico = 2;
		M.Datos = &M.DatosPropios;
		Canvas->AddToViewport(0);
		Canvas->SetPositionInViewport(FVector2D(Donde.X, Donde.Y));
		Canvas->SetDesiredSizeInViewport(Tamano);
	}

	void ActualizarCotizacion(benchmark::State& Estado)
	{
		FSlateApplication::Get().Reset();
		FSlateApplication::Get().SetViewportSize(FIntPoint(1000, 1100));
		GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
		GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
		UUserWidGrafico* Pane = NewObject<UUserWidGrafico>();
		Pane->AddToRoot();
		UGraficoCanvas* Canvas = NuevoCanvas();
		UGraficoCanvas* Suelo = NuevoCanvas();
		Canvas->Grafico = Pane;
		Pane->GrafCanvas = Canvas;
		Prepara(Canvas, FIntPoint(0, 0), FVector2D(990, 520));
		Prepara(Suelo, FIntPoint(0, 540), FVector2D(990, 520));
		Minutos(Canvas->Motor.DatosPropios, 30000);
		Suelo->Motor.DatosPropios = Canvas->Motor.DatosPropios;
		Canvas->AplicaTema();
		FSlateApplication::Get().Tick(1.f / 60.f);
		// Argument 1: the same series seen over its last day only.
		if (Estado.range(0) == 1)
		{
			FDatosGrafico& D = Canvas->Motor.DatosPropios;
			const FDateTime Hoy = D.FechaHora.GetDate() + FTimespan::FromHours(9);
			D.FechaInicio = Hoy;
			Suelo->Motor.DatosPropios.FechaInicio = Hoy;
		}
		Canvas->Motor.Recalcula(0);
		Suelo->Motor.Recalcula(0);
		Pane->DatosValor = Canvas->Motor.DatosPropios;
		Pane->Construido = 1;
		Pane->PonerIndicadoresDefecto();
		Pane->RecalcularIndicadores();
		Pane->HoraUltimaRespuesta = FDateTime::Now();
		if (Canvas->Motor.Datos->Intradia.Num() != 30000 || Canvas->Motor.Indicadores.Num() != 3)
		{
			Estado.SkipWithError("the pane does not hold the bars and the default indicators");
		}
		std::vector<double> Tiempos;
		std::vector<double> Suelos;
		std::vector<double> Repintes;
		bool bSinRepintar = false;
		const int32 Antes = Pane->Repintados;
		const int32 BarrasAntes = Canvas->Motor.Barras.Num();
		const float Base = Pane->DatosValor.Ultimo;
		int32 K = 0;
		for (auto _ : Estado)
		{
			const FTick T = Tick(Suelo->Motor.DatosPropios, Base, K);
			const FTick P = Tick(*Canvas->Motor.Datos, Base, K);
			const auto A = std::chrono::steady_clock::now();
			Suelo->Motor.ActualizaTick(T.Precio, T.Volumen, T.Hora, T.Precio + 1.0f, T.Precio - 1.0f, T.Precio, 10, T.Precio, 10);
			const auto B = std::chrono::steady_clock::now();
			Pane->ActualizarCotizacion(P.Precio, P.Volumen, P.Hora, P.Precio + 1.0f, P.Precio - 1.0f, P.Precio, 10, P.Precio, 10);
			const auto C = std::chrono::steady_clock::now();
			// The floor: the same view painted again with nothing changed.
			const int32 Pintados = Pane->Repintados;
			Pane->Repintar();
			bSinRepintar |= Pane->Repintados == Pintados;
			const auto E = std::chrono::steady_clock::now();
			Suelos.push_back(std::chrono::duration<double>(B - A).count());
			Tiempos.push_back(std::chrono::duration<double>(C - B).count());
			Repintes.push_back(std::chrono::duration<double>(E - C).count());
			Estado.SetIterationTime(Tiempos.back());
			++K;
		}
		if (Pane->Repintados == Antes || Canvas->Motor.Barras.Num() <= BarrasAntes)
		{
			Estado.SkipWithError("the ticks neither repainted nor extended the chart");
		}
		if (bSinRepintar)
		{
			Estado.SkipWithError("a repaint between the ticks painted nothing");
		}
		const double S = Suelo::Mediana(Suelos);
		const double R = Suelo::Mediana(Repintes);
		Estado.counters["motor_us"] = S * 1e6;
		Estado.counters["x_motor"] = S > 0.0 ? Suelo::Mediana(Tiempos) / S : 0.0;
		Estado.counters["repintar_us"] = R * 1e6;
		Estado.counters["x_suelo"] = R > 0.0 ? Suelo::Mediana(Tiempos) / R : 0.0;
		Estado.counters["barras"] = Canvas->Motor.Barras.Num();
		Estado.counters["repintados"] = Pane->Repintados - Antes;
		Pane->RemoveFromRoot();
		Canvas->RemoveFromParent();
		Suelo->RemoveFromParent();
		FSlateApplication::Get().Reset();
		CollectGarbage();
	}

	void NativeTickMalla(benchmark::State& Estado)
	{
		FSlateApplication::Get().Reset();
		FSlateApplication::Get().SetViewportSize(FIntPoint(1920, 1080));
		GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
		GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"));
		std::vector<UUserWidGrafico*> Panes;
		FDatosGrafico Valor;
		Minutos(Valor, 300);
		for (int32 I = 0; I < 12; ++I)
		{
			UUserWidGrafico* Pane = Cast<UUserWidGrafico>(CreateWidget<UUserWidget>(static_cast<UObject*>(nullptr), Clase));
			if (!Pane)
			{
				Estado.SkipWithError("no pane layout");
				return;
			}
			Pane->ModoMalla = 1;
			Pane->AddToViewport(0);
			Pane->SetPositionInViewport(FVector2D(480 * (I % 4), 360 * (I / 4)));
			Pane->SetDesiredSizeInViewport(FVector2D(480, 360));
			Pane->PonerDatos(Valor);
			Panes.push_back(Pane);
		}
		// Layout settles and the first frames size every canvas and row once.
		for (int32 F = 0; F < 5; ++F)
		{
			FSlateApplication::Get().Tick(1.f / 60.f);
		}
		for (UUserWidGrafico* Pane : Panes)
		{
			if (!Pane->GrafCanvas || Pane->GrafCanvas->TamanoY <= 0.0f || !Pane->FilaCotizacion)
			{
				Estado.SkipWithError("a pane was not laid out");
				return;
			}
		}
		int32 Filas = 0;
		for (UUserWidGrafico* Pane : Panes)
		{
			Filas += Pane->FilaCotizacion->Llamadas.Num();
		}
		std::vector<double> Tiempos;
		std::vector<double> Suelos;
		int64 Reservado = 0;
		bool bDistinto = false;
		for (auto _ : Estado)
		{
			const auto A = std::chrono::steady_clock::now();
			for (UUserWidGrafico* Pane : Panes)
			{
				const FVector2D T = Pane->GrafCanvas->GetCachedGeometry().GetLocalSize();
				bDistinto |= T.X != Pane->GrafCanvas->TamanoX || T.Y != Pane->GrafCanvas->TamanoY;
			}
			const auto B = std::chrono::steady_clock::now();
			const int64 Desde = Reservas.load(std::memory_order_relaxed);
			for (UUserWidGrafico* Pane : Panes)
			{
				Pane->NativeTick(Pane->GetCachedGeometry(), 1.f / 60.f);
			}
			Reservado += Reservas.load(std::memory_order_relaxed) - Desde;
			const auto C = std::chrono::steady_clock::now();
			Suelos.push_back(std::chrono::duration<double>(B - A).count());
			Tiempos.push_back(std::chrono::duration<double>(C - B).count());
			Estado.SetIterationTime(Tiempos.back());
		}
		int32 FilasDespues = 0;
		for (UUserWidGrafico* Pane : Panes)
		{
			FilasDespues += Pane->FilaCotizacion->Llamadas.Num();
		}
		if (bDistinto || FilasDespues != Filas)
		{
			Estado.SkipWithError("an idle frame laid something out");
		}
		if (Reservado != 0)
		{
			Estado.SkipWithError("an idle frame allocated");
		}
		const double S = Suelo::Mediana(Suelos);
		Estado.counters["suelo_us"] = S * 1e6;
		Estado.counters["x_suelo"] = S > 0.0 ? Suelo::Mediana(Tiempos) / S : 0.0;
		Estado.counters["reservas"] = static_cast<double>(Reservado);
		for (UUserWidGrafico* Pane : Panes)
		{
			Pane->RemoveFromParent();
		}
		FSlateApplication::Get().Reset();
		CollectGarbage();
	}
}

// The whole series in view (past a minute, so a bar is added) and one day of it in view.
BENCHMARK(ActualizarCotizacion)->Arg(0)->UseManualTime()->Iterations(65)->Unit(benchmark::kMicrosecond);
BENCHMARK(ActualizarCotizacion)->Arg(1)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(NativeTickMalla)->UseManualTime()->Unit(benchmark::kMicrosecond);
