#pragma once

#include "CoreUObject/CoreUObject.h"

class UUserWidget;

// One dividend of the calendar's day and the row that shows it.
struct FFilaDividendo
{
	TObjectPtr<UUserWidget> Fila;
	FDateTime FechaDescuento;
	FDateTime FechaAbono;
	FString Valor;
	FString Importe;
	FString Rentabilidad;
	FString Id;
	FString ISIN;
	FString Plaza;
};
