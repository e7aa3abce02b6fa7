#pragma once

#include "CoreUObject/CoreUObject.h"

class FGraficoIndicador;
struct FLineaIndicador;

// One row of the indicator table: what the factory and the indicator menus know of a kind.
struct FFilaIndicador
{
	int32 Indicador = 0;
	// The caption format, filled with the Valor of the first lines.
	const TCHAR* Formato = nullptr;
	// Template lines the kind takes, from line 0.
	int32 NumLineas = 0;
	// A new indicator of the kind with the given lines; the caller owns it.
	FGraficoIndicador* (*Crea)(const FLineaIndicador* Lineas) = nullptr;
};
