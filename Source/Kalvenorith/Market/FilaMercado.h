#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Session/DatosGrafico.h"

class UUserWidMercadoRow;
class UUserWidValorBotonRow;

// One quote row of a list view: the value's record and the widgets that show it.
struct FFilaMercado
{
	FDatosGrafico Datos;
	TWeakObjectPtr<UUserWidMercadoRow> Fila;
	TWeakObjectPtr<UUserWidValorBotonRow> BarraAcciones;
	int32 Tipo = 0;
};
