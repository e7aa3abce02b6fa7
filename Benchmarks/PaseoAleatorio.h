#pragma once

// The benchmarks' random walk: a price that moves by a normal step every bar, the bar's open half a
// step off it, its high and low a random range beyond and a volume, the same for a given seed in
// every run. The chart benchmarks put it on trading days (Chart/SerieDiaria.h); the 3D view's
// benchmark builds its boxes from it.
#include "Core/CoreTypes.h"

#include <cmath>
#include <random>

namespace Suelo
{
	// Calls Barra(Apertura, Cierre, Maximo, Minimo, Volumen) for each of NumBarras bars, in order.
	template <typename FBarra>
	void PaseoAleatorio(int32 NumBarras, uint32 Semilla, FBarra&& Barra)
	{
		std::mt19937 Generador(Semilla);
		std::normal_distribution<float> Paso(0.0f, 0.8f);
		std::uniform_real_distribution<float> Rango(0.0f, 1.5f);
		float Precio = 100.0f;
		for (int32 I = 0; I < NumBarras; ++I)
		{
			Precio = std::fmax(1.0f, Precio + Paso(Generador));
			const float Apertura = Precio - Paso(Generador) * 0.5f;
			const float Maximo = std::fmax(Apertura, Precio) + Rango(Generador);
			const float Minimo = std::fmin(Apertura, Precio) - Rango(Generador);
			const int64 Volumen = 1000 + static_cast<int64>(Rango(Generador) * 10000.0f);
			Barra(Apertura, Precio, Maximo, Minimo, Volumen);
		}
	}
}
