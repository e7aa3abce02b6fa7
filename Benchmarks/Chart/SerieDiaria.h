#pragma once

// The benchmarks' input: daily bars of the shared random walk on the trading days of market "55",
// the same for a given seed in every run.
#include "../PaseoAleatorio.h"
#include "Session/BarraGrafico.h"
#include "Session/DatosGrafico.h"

namespace Suelo
{
	inline void SerieDiaria(TArray<FBarraGrafico>& Serie, int32 NumBarras, uint32 Semilla)
	{
		FDatosGrafico Calendario;
		Calendario.Plaza = TEXT("55");
		Serie.Reset(NumBarras);
		FDateTime Dia(1990, 1, 2);
		PaseoAleatorio(NumBarras, Semilla,
		    [&](float Apertura, float Cierre, float Maximo, float Minimo, int64 Volumen)
		    {
			    while (Calendario.EsFestivo(Dia))
			    {
				    Dia += FTimespan(ETimespan::TicksPerDay);
			    }
			    FBarraGrafico& B = Serie.AddDefaulted_GetRef();
			    B.Apertura = Apertura;
			    B.Cierre = Cierre;
			    B.Maximo = Maximo;
			    B.Minimo = Minimo;
			    B.Volumen = Volumen;
			    B.Fecha = Dia;
			    Dia += FTimespan(ETimespan::TicksPerDay);
		    });
	}
}
