// What one live tick costs each indicator kind on 30,000 one-minute bars: the engine's
// CalculaIndicador right after ActualizaTick, a tick a second, so that every 60th opens a bar.
// Against the kind's per-point floor (see SueloIndicador.h: the floor's time over the points it
// writes) times the points the tick changed (those whose record differs from before, the new
// ones included, at least one): "x_suelo" is the median of that ratio over the ticks,
// "x_suelo_barra" over the ticks that opened a bar; "tick_ns" the median time, "puntos" the median
// of the points changed, "suelo_ns" the per-point floor.
#include "../PaseoAleatorio.h"
#include "Chart/GraficoMotor.h"
#include "Chart/TablaIndicadores.h"
#include "SueloIndicador.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace
{
	constexpr int32 NumBarras = 30000;

	// Trading minutes of the Madrid market, 510 a day from 09:00, in a several-day intraday view.
	void Minutos(FDatosGrafico& D)
	{
		D.ISIN = TEXT("ES0113900J37");
		D.Plaza = TEXT("55");
		FDateTime Dia(2024, 1, 2);
		int32 Minuto = 0;
		Suelo::PaseoAleatorio(NumBarras, 13,
		    [&](float Apertura, float Cierre, float Maximo, float Minimo, int64 Volumen)
		    {
			    while (D.EsFestivo(Dia))
			    {
				    Dia += FTimespan::FromDays(1);
			    }
			    FBarraGrafico& B = D.Intradia.AddDefaulted_GetRef();
			    B.Fecha = Dia + FTimespan::FromHours(9) + FTimespan::FromMinutes(Minuto);
			    B.Apertura = Apertura;
			    B.Cierre = Cierre;
			    B.Maximo = Maximo;
			    B.Minimo = Minimo;
			    B.Volumen = Volumen;
			    if (++Minuto == 510)
			    {
				    Minuto = 0;
				    Dia += FTimespan::FromDays(1);
			    }
		    });
		D.Historico = 0;
		D.Intervalo = 1;
		D.IntervaloFijo = true;
		D.IntradiaCargado = 2;
		D.VariosDias = 1;
		D.PonHorarioSesion();
		D.FechaInicio = D.Intradia[0].Fecha;
		D.FechaHora = D.Intradia.Last().Fecha;
		D.FechaFin = D.FechaHora + FTimespan::FromMinutes(10);
		D.Ultimo = D.Intradia.Last().Cierre;
		D.Anterior = D.Ultimo;
		D.Volumen = 1000000;
	}

	// A point's bytes, its text apart.
	bool Mismo(const FBarraGrafico& A, const FBarraGrafico& B)
	{
		const auto Desde = [&A](const void* Campo)
		{ return static_cast<SIZE_T>(static_cast<const char*>(Campo) - reinterpret_cast<const char*>(&A)); };
		const SIZE_T Texto = Desde(&A.Etiqueta);
		const SIZE_T Resto = Desde(&A.Dato10);
		const SIZE_T Fin = Desde(&A.PosicionX) + sizeof(float);
		const char* PA = reinterpret_cast<const char*>(&A);
		const char* PB = reinterpret_cast<const char*>(&B);
		return std::memcmp(PA, PB, Texto) == 0 && std::memcmp(PA + Resto, PB + Resto, Fin - Resto) == 0 && A.Etiqueta == B.Etiqueta;
	}

	// The points of Ahora that differ from Antes or are new; Antes becomes Ahora.
	int32 Cambiados(const TArray<FBarraGrafico>& Ahora, TArray<FBarraGrafico>& Antes)
	{
		int32 N = 0;
		for (int32 I = 0; I < Ahora.Num(); ++I)
		{
			if (I >= Antes.Num() || !Mismo(Ahora[I], Antes[I]))
			{
				++N;
			}
		}
		const int32 Comunes = std::min(Ahora.Num(), Antes.Num());
		for (int32 I = 0; I < Comunes; ++I)
		{
			if (!Mismo(Ahora[I], Antes[I]))
			{
				Antes[I] = Ahora[I];
			}
		}
		Antes.SetNum(Comunes);
		Antes.Append(Ahora.GetData() + Comunes, Ahora.Num() - Comunes);
		return N;
	}

	void Tick(benchmark::State& Estado, int32 Tipo, std::vector<float> Periodos)
	{
		FGraficoMotor M;
		M.Datos = &M.DatosPropios;
		M.Plaza = TEXT("55");
		FDatosGrafico& D = M.DatosPropios;
		Minutos(D);
		M.Recalcula(0);
		FGraficoIndicador Plantilla;
		Plantilla.Indicador = Tipo;
		for (SIZE_T L = 0; L < Periodos.size(); ++L)
		{
			Plantilla.Lineas[L].Valor = Periodos[L];
		}
		Plantilla.Lineas[0].ValorSecundario = 0.2f;
		FGraficoIndicador* I = M.CreaIndicador(Plantilla);
		if (!I || M.Barras.Num() != NumBarras)
		{
			Estado.SkipWithError("no indicator on the bars");
			return;
		}
		M.CalculaIndicador(I);

		// The floor writes the same series, with the bars' own positions.
		Suelo::FSuelo Minimo;
		Minimo.Tamanos = Suelo::Tamanos(*I);
		std::vector<float> Posiciones;
		for (const FBarraGrafico& B : M.Barras)
		{
			Posiciones.push_back(B.PosicionX);
		}
		int64 Puntos = 0;
		for (const int32 T : Minimo.Tamanos)
		{
			Puntos += T;
		}
		const auto PorPunto = [&]()
		{ return Suelo::MedianaDe([&]() { Minimo.Escribe(M.Barras, Posiciones); }, 5) / static_cast<double>(Puntos); };
		const double SueloAntes = PorPunto();

		std::vector<TArray<FBarraGrafico>> Antes;
		for (const TArray<FBarraGrafico>* S : Suelo::Salidas(*I))
		{
			Antes.push_back(*S);
		}
		std::vector<double> Tiempos;
		std::vector<double> Cambios;
		std::vector<double> Razones;
		std::vector<double> RazonesBarra;
		const float Base = D.Ultimo;
		int32 K = 0;
		for (auto _ : Estado)
		{
			const float Precio = Base + 0.01f * static_cast<float>((K * 7) % 11 - 5);
			const int32 BarrasAntes = M.Barras.Num();
			M.ActualizaTick(
			    Precio, D.Volumen + 10, D.FechaHora + FTimespan::FromSeconds(1), Precio + 1.0f, Precio - 1.0f, Precio, 10, Precio, 10);
			const auto A = std::chrono::steady_clock::now();
			M.CalculaIndicador(I);
			const auto B = std::chrono::steady_clock::now();
			const double T = std::chrono::duration<double>(B - A).count();
			Estado.SetIterationTime(T);
			int32 N = 0;
			const std::vector<const TArray<FBarraGrafico>*> Ahora = Suelo::Salidas(*I);
			for (SIZE_T S = 0; S < Ahora.size(); ++S)
			{
				N += Cambiados(*Ahora[S], Antes[S]);
			}
			Tiempos.push_back(T);
			Cambios.push_back(N);
			(M.Barras.Num() > BarrasAntes ? RazonesBarra : Razones).push_back(T / (SueloAntes * std::max(N, 1)));
			++K;
		}
		const double SueloDespues = PorPunto();
		const double SueloPunto = std::min(SueloAntes, SueloDespues);
		Estado.counters["tick_ns"] = Suelo::Mediana(Tiempos) * 1e9;
		Estado.counters["puntos"] = Suelo::Mediana(Cambios);
		Estado.counters["suelo_ns"] = SueloPunto * 1e9;
		Estado.counters["x_suelo"] = Suelo::Mediana(Razones) * SueloAntes / SueloPunto;
		Estado.counters["x_suelo_barra"] = Suelo::Mediana(RazonesBarra) * SueloAntes / SueloPunto;
	}
}

#define KALV_TICK(Nombre, Tipo, ...)                                                                                                       \
	BENCHMARK_CAPTURE(Tick, Nombre, Tipo, __VA_ARGS__)->UseManualTime()->Iterations(900)->Unit(benchmark::kMicrosecond)

KALV_TICK(SMA, ETipoIndicador::SMA, {20});
KALV_TICK(EMA, ETipoIndicador::EMA, {20});
KALV_TICK(BOLL, ETipoIndicador::BOLL, {20, 2, -2});
KALV_TICK(RSI, ETipoIndicador::RSI, {14});
KALV_TICK(MOM, ETipoIndicador::MOM, {10});
KALV_TICK(STO, ETipoIndicador::STO, {14, 3, 5});
KALV_TICK(MACD, ETipoIndicador::MACD, {12, 26, 9, 20});
KALV_TICK(MMP, ETipoIndicador::MMP, {20});
KALV_TICK(WilliansR, ETipoIndicador::WilliansR, {14});
KALV_TICK(TRIX, ETipoIndicador::TRIX, {15, 9});
KALV_TICK(CCI, ETipoIndicador::CCI, {20});
KALV_TICK(AROON, ETipoIndicador::AROON, {14});
KALV_TICK(ACD, ETipoIndicador::ACD, {});
KALV_TICK(SAR, ETipoIndicador::SAR, {0.02f});
KALV_TICK(ATR, ETipoIndicador::ATR, {14});
KALV_TICK(AO, ETipoIndicador::AO, {});
KALV_TICK(ICHIMOKU, ETipoIndicador::ICHIMOKU, {26, 9, 26, 26, 52});
KALV_TICK(ADX, ETipoIndicador::ADX, {14});
KALV_TICK(ElderRay, ETipoIndicador::ElderRay, {13, 13});
KALV_TICK(MaxMin, ETipoIndicador::MaxMin, {52});
KALV_TICK(MFI, ETipoIndicador::MFI, {14});
KALV_TICK(IVN, ETipoIndicador::IVN, {1000, 255});
KALV_TICK(IVP, ETipoIndicador::IVP, {1000, 255});
