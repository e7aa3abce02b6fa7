// The chart engine on long series: a full recalculation (series and indicators), a pan step,
// reading a page at its record cap, a daily series reaching far ahead, and the trading-time axis
// over a 60-day intraday view.
#include "Chart/GraficoIndicador.h"
#include "Chart/GraficoMotor.h"
#include "Session/DatosGrafico.h"
#include "SueloIndicador.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
	constexpr int64 Dia = ETimespan::TicksPerDay;

	// Weekday bars of a random walk, daily from 1996 or one a minute of Madrid's session.
	void Serie(FDatosGrafico& D, int32 Cuantas, bool bIntradia)
	{
		std::mt19937 Generador(5);
		std::normal_distribution<float> Paso(0.0f, bIntradia ? 0.02f : 0.5f);
		TArray<FBarraGrafico>& Barras = bIntradia ? D.Intradia : D.Diarias;
		Barras.Reserve(Cuantas);
		FDateTime Fecha = bIntradia ? FDateTime(2024, 1, 2, 9) : FDateTime(1996, 1, 2);
		float Precio = 50.0f;
		while (Barras.Num() < Cuantas)
		{
			if (!D.EsFestivo(Fecha) && (!bIntradia || Fecha.GetTimeOfDay() < FTimespan(17, 40, 0)))
			{
				Precio = std::fmax(1.0f, Precio + Paso(Generador));
				FBarraGrafico& B = Barras.AddDefaulted_GetRef();
				B.Apertura = Precio;
				B.Cierre = Precio + Paso(Generador);
				B.Maximo = std::fmax(B.Apertura, B.Cierre) + 0.1f;
				B.Minimo = std::fmin(B.Apertura, B.Cierre) - 0.1f;
				B.Volumen = 1000;
				B.Fecha = Fecha;
			}
			if (!bIntradia)
			{
				Fecha += FTimespan(Dia);
			}
			else
			{
				Fecha += FTimespan(ETimespan::TicksPerMinute);
				if (Fecha.GetTimeOfDay() >= FTimespan(17, 40, 0))
				{
					Fecha = Fecha.GetDate() + FTimespan(Dia) + FTimespan(9, 0, 0);
				}
			}
		}
	}

	struct FMotor
	{
		FGraficoMotor Motor;
		std::vector<std::unique_ptr<FGraficoIndicador>> Propios;

		FMotor(bool bIntradia, int32 Barras, int32 Indicadores)
		{
			Motor.Datos = &Motor.DatosPropios;
			FDatosGrafico& D = Motor.DatosPropios;
			D.Plaza = TEXT("55");
			Motor.Ancho = 1200.0f;
			Motor.Alto = 500.0f;
			Serie(D, Barras, bIntradia);
			if (bIntradia)
			{
				D.Historico = 0;
				D.IntradiaCargado = 2;
				D.Intervalo = 1;
				D.FechaInicio = D.Intradia[0].Fecha.GetDate() + FTimespan(9, 0, 0);
				D.FechaFin = D.Intradia.Last().Fecha + FTimespan::FromMinutes(20);
			}
			else
			{
				D.Historico = 1;
				D.FechaInicio = D.Diarias[0].Fecha;
				D.FechaFin = D.Diarias.Last().Fecha + FTimespan(2 * Dia);
			}
			const int32 Tipos[] = {ETipoIndicador::SMA, ETipoIndicador::EMA, ETipoIndicador::BOLL, ETipoIndicador::RSI, ETipoIndicador::MOM,
			    ETipoIndicador::STO, ETipoIndicador::MACD, ETipoIndicador::ATR, ETipoIndicador::CCI, ETipoIndicador::ADX};
			for (int32 I = 0; I < Indicadores; ++I)
			{
				FGraficoIndicador Plantilla;
				Plantilla.Indicador = Tipos[I % 10];
				Plantilla.Lineas[0].Valor = 14.0f;
				Plantilla.Lineas[1].Valor = 26.0f;
				Plantilla.Lineas[2].Valor = 9.0f;
				if (FGraficoIndicador* Nuevo = Motor.CreaIndicador(Plantilla))
				{
					Propios.emplace_back(Nuevo);
				}
			}
		}
	};

	// "x_suelo": the time as a multiple of the sum of its indicators' floors (SueloIndicador.h),
	// run over the series the engine built before every recalculation; the reported time is the
	// recalculation's alone.
	void Recalcula0(benchmark::State& Estado, bool bIntradia, int32 Barras)
	{
		FMotor M(bIntradia, Barras, static_cast<int32>(Estado.range(0)));
		M.Motor.Recalcula(0);
		std::vector<float> Posiciones;
		for (const FBarraGrafico& B : M.Motor.Barras)
		{
			Posiciones.push_back(M.Motor.Datos->Posicion(B.Fecha));
		}
		std::vector<Suelo::FSuelo> Minimos(M.Propios.size());
		for (SIZE_T K = 0; K < M.Propios.size(); ++K)
		{
			Minimos[K].Tamanos = Suelo::Tamanos(*M.Propios[K]);
			Minimos[K].Escribe(M.Motor.Barras, Posiciones);
		}
		// The floors run before every recalculation, so that both see the same load on the machine.
		std::vector<double> Suelos;
		std::vector<double> Tiempos;
		for (auto _ : Estado)
		{
			const auto Inicio = std::chrono::steady_clock::now();
			for (Suelo::FSuelo& Minimo : Minimos)
			{
				Minimo.Escribe(M.Motor.Barras, Posiciones);
			}
			const auto Medio = std::chrono::steady_clock::now();
			M.Motor.Recalcula(0);
			const auto Fin = std::chrono::steady_clock::now();
			benchmark::DoNotOptimize(M.Motor.Barras.Num());
			Suelos.push_back(std::chrono::duration<double>(Medio - Inicio).count());
			Tiempos.push_back(std::chrono::duration<double>(Fin - Medio).count());
			Estado.SetIterationTime(Tiempos.back());
		}
		Estado.SetItemsProcessed(Estado.iterations() * Barras);
		Estado.counters["barras"] = static_cast<double>(M.Motor.Barras.Num());
		if (!Minimos.empty())
		{
			const double Suelo = Suelo::Mediana(Suelos);
			Estado.counters["suelo_us"] = Suelo * 1e6;
			Estado.counters["x_suelo"] = Suelo > 0.0 ? Suelo::Mediana(Tiempos) / Suelo : 0.0;
		}
	}

	void Desplaza(benchmark::State& Estado, bool bIntradia, int32 Barras)
	{
		FMotor M(bIntradia, Barras, 3);
		M.Motor.Recalcula(0);
		float Paso = 5.0f;
		for (auto _ : Estado)
		{
			M.Motor.Datos->DesplazamientoX += Paso;
			Paso = -Paso;
			M.Motor.Recalcula(1);
			benchmark::DoNotOptimize(M.Motor.PrecioArriba);
		}
	}

	// A page at the record cap, in the format the data server writes.
	FString Pagina(bool bIntradia)
	{
		FDatosGrafico D;
		D.Plaza = TEXT("55");
		Serie(D, 55000, bIntradia);
		FString Texto = bIntradia ? TEXT("{") : TEXT("{ES0113900J3755[");
		for (const FBarraGrafico& B : bIntradia ? D.Intradia : D.Diarias)
		{
			const FString Precio = FGraficoMotor::TextoValor(B.Cierre, 2);
			const FString FechaTexto = B.Fecha.ToString(bIntradia ? TEXT("%d/%m/%Y %H:%M:%S") : TEXT("%d/%m/%Y"));
			Texto += FString::Printf(TEXT("%s[%s[%s[1.000[%s[%s["), *Precio, *Precio, *Precio, *Precio, *FechaTexto);
		}
		return Texto + TEXT("}");
	}

	void ParseaHistorico(benchmark::State& Estado)
	{
		const FString Texto = Pagina(false);
		FGraficoMotor Motor;
		Motor.Datos = &Motor.DatosPropios;
		// A chosen six-month view at the end of the history: the parse ends with its range set-up
		// and series, as it does in the chart.
		FDatosGrafico Fechas;
		Fechas.Plaza = TEXT("55");
		Serie(Fechas, 55000, false);
		Motor.DatosPropios.FechaInicio = Fechas.Diarias.Last().Fecha - FTimespan(180 * Dia);
		for (auto _ : Estado)
		{
			Motor.ParseaHistorico(Texto);
			benchmark::DoNotOptimize(Motor.DatosPropios.Diarias.Num());
		}
		Estado.SetItemsProcessed(Estado.iterations() * 55000);
	}

	void ParseaIntradiaVariosDias(benchmark::State& Estado)
	{
		const FString Texto = Pagina(true);
		FGraficoMotor Motor;
		Motor.Datos = &Motor.DatosPropios;
		Motor.AjustoDividendos = 0;
		for (auto _ : Estado)
		{
			Motor.DatosPropios.Intradia.Empty();
			Motor.ParseaIntradia(Texto, 1);
			benchmark::DoNotOptimize(Motor.DatosPropios.Intradia.Num());
		}
		Estado.SetItemsProcessed(Estado.iterations() * 55000);
	}

	// The axis position of points spread over 60 days of an intraday view.
	void Posicion(benchmark::State& Estado)
	{
		FGraficoMotor Motor;
		Motor.Datos = &Motor.DatosPropios;
		FDatosGrafico& D = Motor.DatosPropios;
		D.Plaza = TEXT("55");
		D.FechaInicio = FDateTime(2024, 3, 1, 9);
		D.PonHorarioSesion();
		std::mt19937 Generador(3);
		std::uniform_int_distribution<int64> Desfase(0, 60 * Dia);
		std::vector<FDateTime> Tiempos;
		for (int32 I = 0; I < 1024; ++I)
		{
			Tiempos.push_back(D.FechaInicio + FTimespan(Desfase(Generador)));
		}
		size_t I = 0;
		for (auto _ : Estado)
		{
			benchmark::DoNotOptimize(Motor.Posicion(Tiempos[I++ & 1023]));
		}
	}

	void SegundosHabilesRegistro(benchmark::State& Estado)
	{
		FDatosGrafico D;
		D.Plaza = TEXT("55");
		D.PonHorarioSesion();
		const FDateTime Desde(2024, 3, 1, 9);
		std::mt19937 Generador(3);
		std::uniform_int_distribution<int64> Desfase(0, 60 * Dia);
		std::vector<FDateTime> Tiempos;
		for (int32 I = 0; I < 1024; ++I)
		{
			Tiempos.push_back(Desde + FTimespan(Desfase(Generador)));
		}
		size_t I = 0;
		for (auto _ : Estado)
		{
			benchmark::DoNotOptimize(D.SegundosHabiles(Tiempos[I++ & 1023], Desde, D.AperturaSesion, D.CierreSesion));
		}
	}

	// The same count by walking the days one by one, the way it reads on paper: the floor the
	// table of trading days is measured against.
	void SegundosHabilesPasoAPaso(benchmark::State& Estado)
	{
		FDatosGrafico D;
		D.Plaza = TEXT("55");
		D.PonHorarioSesion();
		const FDateTime Desde(2024, 3, 1, 9);
		std::mt19937 Generador(3);
		std::uniform_int_distribution<int64> Desfase(0, 60 * Dia);
		std::vector<FDateTime> Tiempos;
		for (int32 I = 0; I < 1024; ++I)
		{
			Tiempos.push_back(Desde + FTimespan(Desfase(Generador)));
		}
		const FTimespan Apertura = D.AperturaSesion.GetTimeOfDay();
		const FTimespan Fin = D.CierreSesion.GetTimeOfDay() + FTimespan::FromSeconds(1);
		const double Sesion = (Fin - Apertura).GetTotalSeconds();
		size_t I = 0;
		for (auto _ : Estado)
		{
			const FDateTime L = Tiempos[I++ & 1023];
			FDateTime P = Desde;
			double A = (P.GetDate() + Fin - P).GetTotalSeconds();
			P = P.GetDate() + FTimespan(Dia) + Apertura;
			while (P.GetDate() < L.GetDate())
			{
				if (!D.EsFestivo(P))
				{
					A += Sesion;
				}
				P += FTimespan(Dia);
			}
			benchmark::DoNotOptimize(A + (L - P).GetTotalSeconds());
		}
	}

	// The daily series of 7,500 bars whose last bar is dated in the year 6012 and a range reaching
	// it: the builder steps per bar of the record, not per calendar day of the range.
	void ConstruyeHistoricoLejano(benchmark::State& Estado)
	{
		FMotor M(false, 7500, 0);
		FDatosGrafico& D = M.Motor.DatosPropios;
		D.Diarias.Last().Fecha = FDateTime(6012, 3, 5);
		D.FechaFin = D.Diarias.Last().Fecha + FTimespan(2 * Dia);
		for (auto _ : Estado)
		{
			M.Motor.Barras.Empty();
			M.Motor.ConstruyeHistorico(1, D.FechaInicio, D.FechaFin);
			benchmark::DoNotOptimize(M.Motor.Barras.Num());
		}
		Estado.SetItemsProcessed(Estado.iterations() * 7500);
	}

	// Its floor: the same bars copied into the series with their dates and a running position.
	void CopiaBarrasDiarias(benchmark::State& Estado)
	{
		FMotor M(false, 7500, 0);
		const TArray<FBarraGrafico>& Diarias = M.Motor.DatosPropios.Diarias;
		TArray<FBarraGrafico> Serie;
		for (auto _ : Estado)
		{
			Serie.Empty();
			Serie.Reserve(Diarias.Num());
			float X = 0.0f;
			for (const FBarraGrafico& B : Diarias)
			{
				FBarraGrafico& Copia = Serie.AddDefaulted_GetRef();
				Copia.Fecha = B.Fecha;
				Copia.Apertura = B.Apertura;
				Copia.Cierre = B.Cierre;
				Copia.Maximo = B.Maximo;
				Copia.Minimo = B.Minimo;
				Copia.Volumen = B.Volumen;
				Copia.PosicionX = X;
				X += 1.0f;
			}
			benchmark::DoNotOptimize(Serie.Num());
		}
		Estado.SetItemsProcessed(Estado.iterations() * 7500);
	}
}

BENCHMARK(ConstruyeHistoricoLejano)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopiaBarrasDiarias)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Recalcula0, Diario7500, false, 7500)->Arg(0)->Arg(3)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recalcula0, Minuto30000, true, 30000)->Arg(0)->Arg(3)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Desplaza, Diario7500, false, 7500)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Desplaza, Minuto30000, true, 30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParseaHistorico)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseaIntradiaVariosDias)->Unit(benchmark::kMillisecond);
BENCHMARK(Posicion);
BENCHMARK(SegundosHabilesRegistro);
BENCHMARK(SegundosHabilesPasoAPaso);
