#pragma once

#include "CoreUObject/CoreUObject.h"

// The chart display defaults every new chart window starts from.
struct FGraficoDefectoDef
{
	DECLARE_KALV_STRUCT(FGraficoDefectoDef)

	int32 GraficoAjustadoDividendo = 1;
	int32 TipoGrafico = 4;
	int32 MostrarAlarmas = 1;
	int32 MostrarCarteras = 1;
	int32 MostrarPrimer = 1;
	int32 VerPivotsPoint = 1;
	int32 MostrarSoportes = 1;
	int32 MostrarUltimo = 1;
	int32 VeoCotizacion = 1;
	int32 FormatoDark = 0;
	int32 FormatoLarge = 0;
	int32 MostrarPosiciones = 1;
	int32 Logaritmico = 0;
};
