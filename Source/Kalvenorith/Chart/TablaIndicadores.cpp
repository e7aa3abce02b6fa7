/*
 * Keeps the indicator kinds in a table sorted by number and creates indicators through the row
 * found there.
 */
#include "Chart/TablaIndicadores.h"

TArray<FFilaIndicador>& FTablaIndicadores::Tabla()
{
	static TArray<FFilaIndicador> Filas;
	return Filas;
}

bool FTablaIndicadores::Registra(const FFilaIndicador& Fila)
{
	TArray<FFilaIndicador>& Filas = Tabla();
	int32 Donde = 0;
	while (Donde < Filas.Num() && Filas[Donde].Indicador < Fila.Indicador)
	{
		++Donde;
	}
	// With kinds 3 and 7 present, 5 stops at index 1 and goes between them.
	if (Fila.Crea == nullptr || (Donde < Filas.Num() && Filas[Donde].Indicador == Fila.Indicador))
	{
		return false;
	}
	Filas.Insert(Fila, Donde);
	return true;
}

const FFilaIndicador* FTablaIndicadores::Busca(int32 Indicador)
{
	for (const FFilaIndicador& Fila : Tabla())
	{
		if (Fila.Indicador == Indicador)
		{
			// Points into the array, so a later Registra may leave it dangling.
			return &Fila;
		}
	}
	return nullptr;
}

const TArray<FFilaIndicador>& FTablaIndicadores::Filas() { return Tabla(); }

FGraficoIndicador* CreaIndicadorDeTipo(const FGraficoIndicador& Plantilla)
{
	const FFilaIndicador* Fila = FTablaIndicadores::Busca(Plantilla.Indicador);
	return Fila ? Fila->Crea(Plantilla.Lineas) : nullptr;
}
