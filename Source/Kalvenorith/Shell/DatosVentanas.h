#pragma once

#include "CoreUObject/CoreUObject.h"

// A saved 2D work space, as parallel arrays: entry i is element i of every array. The recent-search
// lists use the same record with only Ventanas, ISIN, Plaza, Nombre and ConfiXML.
struct FDatosVentanas
{
	DECLARE_KALV_STRUCT(FDatosVentanas)

	int32 Ventanas = 0;
	FString Info;
	TArray<FString> ISIN;
	TArray<FString> Plaza;
	TArray<FString> Nombre;
	TArray<FString> ConfiXML;
	TArray<int32> Tipo;
	TArray<FVector2D> GuardoPosVentana;
	TArray<FVector2D> GuardoSizeVentana;
	// The window lives in an OS window of its own.
	TArray<bool> IsWindow;
	TArray<int32> IsMaxiMini;
	TArray<int32> FormatoDark;
	TArray<int32> FormatoLarge;
	TArray<int32> WidDerecha;
	TArray<int32> WidArriba;
	TArray<int32> DifXWid;
	TArray<int32> DifYWid;
};
