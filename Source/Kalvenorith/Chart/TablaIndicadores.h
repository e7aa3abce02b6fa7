#pragma once

#include "Chart/FilaIndicador.h"
#include "Chart/GraficoIndicador.h"

#include <utility>

// The indicator kinds, one row each, registered from each kind's own file at start-up, so that
// the base class knows none of them. The rows live in a function-local table, built on first use
// whatever the order in which the files' initialisers run; the libraries are linked whole, so no
// kind's file is dropped. Nothing may create an indicator during static initialisation.
class FTablaIndicadores
{
public:
	// Adds a row; a second row for the same kind number is refused.
	static bool Registra(const FFilaIndicador& Fila);

	// A kind whose setter takes its first NumLineas template lines by value.
	template <class TIndicador, int32 NumLineas>
	static bool Registra(int32 Indicador, const TCHAR* Formato)
	{
		return Registra(FFilaIndicador{Indicador, Formato, NumLineas, &Crea<TIndicador, NumLineas>});
	}

	// The row of a kind number, or null for a kind that is not built.
	static const FFilaIndicador* Busca(int32 Indicador);
	// Every row, by kind number.
	static const TArray<FFilaIndicador>& Filas();

private:
	template <class TIndicador, int32 NumLineas>
	static FGraficoIndicador* Crea(const FLineaIndicador* Lineas)
	{
		TIndicador* Nuevo = new TIndicador();
		[&]<SIZE_T... K>(std::index_sequence<K...>) { Nuevo->PonParametros(Lineas[K]...); }
		(std::make_index_sequence<NumLineas>());
		return Nuevo;
	}

	static TArray<FFilaIndicador>& Tabla();
};

// The factory behind FGraficoMotor::CreaIndicador: a new indicator of the template's kind with the
// template's lines, or null for a kind that is not built. The caller owns the result.
FGraficoIndicador* CreaIndicadorDeTipo(const FGraficoIndicador& Plantilla);
