#pragma once

#include "CoreUObject/CoreUObject.h"

// A saved set of 3D chart actors, as parallel arrays: entry i is element i of every array.
struct FDatosActorGra
{
	DECLARE_KALV_STRUCT(FDatosActorGra)

	int32 Ventanas = 0;
	int32 Actores = 0;
	FString Info;
	TArray<FString> ISIN;
	TArray<FString> Plaza;
	// The actor's first tag, which names it in its level.
	TArray<FString> Nombre;
	TArray<int32> Tipo;
	TArray<FVector2D> GuardoPosVentana;
	TArray<FVector2D> GuardoSizeVentana;
	// The chart lives in an OS window of its own.
	TArray<bool> IsWindow;
	// The chart's Historico flag: 1 the historic view, 0 intraday.
	TArray<int32> Intradia;
	TArray<int32> FormatoDark;
	TArray<int32> FormatoLarge;
	TArray<int32> TipoGrafico;
	TArray<FDateTime> Desde;
	TArray<FDateTime> Hasta;
};
