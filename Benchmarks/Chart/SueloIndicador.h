#pragma once

// The floor the indicators are measured against: a plain loop over the input bars that writes the
// same output records an indicator writes (as many arrays, as many points each), with the bar's
// date and position and a value, into arrays whose capacity is kept from one run to the next. No
// calculation under this data model can cost less.
#include "Chart/GraficoIndicador.h"
#include "Chart/IndicadorADX.h"
#include "Chart/IndicadorElderRay.h"
#include "Chart/IndicadorICHIMOKU.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace Suelo
{
	// Every output array of the indicator, the kept input copy included.
	inline std::vector<const TArray<FBarraGrafico>*> Salidas(const FGraficoIndicador& I)
	{
		std::vector<const TArray<FBarraGrafico>*> Todas = {&I.Puntos, &I.Puntos2, &I.Barras};
		if (const FIndicadorICHIMOKU* X = dynamic_cast<const FIndicadorICHIMOKU*>(&I))
		{
			Todas.insert(Todas.end(), {&X->Puntos3, &X->Puntos4, &X->Puntos5, &X->Puntos6, &X->Puntos7});
		}
		if (const FIndicadorADX* X = dynamic_cast<const FIndicadorADX*>(&I))
		{
			Todas.insert(Todas.end(), {&X->Puntos3, &X->Puntos4});
		}
		if (const FIndicadorElderRay* X = dynamic_cast<const FIndicadorElderRay*>(&I))
		{
			Todas.insert(Todas.end(), {&X->Puntos3, &X->Puntos4});
		}
		return Todas;
	}

	// How many points the indicator left in each of its output arrays; empty arrays are left out.
	inline std::vector<int32> Tamanos(const FGraficoIndicador& I)
	{
		std::vector<int32> Salida;
		for (const TArray<FBarraGrafico>* S : Salidas(I))
		{
			if (!S->IsEmpty())
			{
				Salida.push_back(S->Num());
			}
		}
		return Salida;
	}

	struct FSuelo
	{
		std::vector<int32> Tamanos;
		std::vector<TArray<FBarraGrafico>> Destinos;

		// One run: the last points of the bars, each with its date, position and close.
		void Escribe(const TArray<FBarraGrafico>& Barras, const std::vector<float>& Posiciones)
		{
			Destinos.resize(Tamanos.size());
			for (SIZE_T K = 0; K < Tamanos.size(); ++K)
			{
				TArray<FBarraGrafico>& D = Destinos[K];
				const int32 M = std::min(Tamanos[K], Barras.Num());
				const int32 Desde = Barras.Num() - M;
				D.Reset(M);
				for (int32 J = 0; J < M; ++J)
				{
					const FBarraGrafico& B = Barras.GetData()[Desde + J];
					FBarraGrafico& P = D.AddDefaulted_GetRef();
					P.Fecha = B.Fecha;
					P.PosicionX = Posiciones[static_cast<SIZE_T>(Desde + J)];
					P.Cierre = B.Cierre;
				}
			}
		}
	};

	inline double Mediana(std::vector<double> Tiempos)
	{
		if (Tiempos.empty())
		{
			return 0.0;
		}
		std::nth_element(Tiempos.begin(), Tiempos.begin() + static_cast<std::ptrdiff_t>(Tiempos.size() / 2), Tiempos.end());
		return Tiempos[Tiempos.size() / 2];
	}

	// The median time of Veces runs of Trabajo, in seconds.
	inline double MedianaDe(const std::function<void()>& Trabajo, int32 Veces)
	{
		std::vector<double> Tiempos;
		for (int32 V = 0; V < Veces; ++V)
		{
			const auto Inicio = std::chrono::steady_clock::now();
			Trabajo();
			Tiempos.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - Inicio).count());
		}
		return Mediana(Tiempos);
	}
}
