#pragma once

// The benchmarks' input: daily bars of a random walk on the trading days of market "55", the same
// for a given seed in every run.
#include "Session/BarraGrafico.h"
#include "Session/DatosGrafico.h"

#include <cmath>
#include <random>

namespace Suelo
{
	inline void SerieDiaria(TArray<FBarraGrafico>& Serie, int32 NumBarras, uint32 Semilla)
	{
		FDatosGrafico Calendario;
		Calendario.Plaza = TEXT("55");
		std::mt19937 Generador(Semilla);
		std::normal_distribution<float> Paso(0.0f, 0.8f);
		std::uniform_real_distribution<float> Rango(0.0f, 1.5f);
		Serie.Reset(NumBarras);
		FDateTime Dia(1990, 1, 2);
		float Precio = 100.0f;
		while (Serie.Num() < NumBarras)
		{
			if (!Calendario.EsFestivo(Dia))
			{
				Precio = std::fmax(1.0f, Precio + Paso(Generador));
				FBarraGrafico& B = Serie.AddDefaulted_GetRef();
				B.Apertura = Precio - Paso(Generador) * 0.5f;
				B.Cierre = Precio;
				B.Maximo = std::fmax(B.Apertura, B.Cierre) + Rango(Generador);
				B.Minimo = std::fmin(B.Apertura, B.Cierre) - Rango(Generador);
				B.Volumen = 1000 + static_cast<int64>(Rango(Generador) * 10000.0f);
				B.Fecha = Dia;
			}
			Dia += FTimespan(ETimespan::TicksPerDay);
		}
	}
}
