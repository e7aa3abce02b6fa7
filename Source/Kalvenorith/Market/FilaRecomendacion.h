#pragma once

#include "CoreUObject/CoreUObject.h"

class UUserWidget;

// One broker recommendation of the calendar's day and the row that shows it.
struct FFilaRecomendacion
{
	TObjectPtr<UUserWidget> Fila;
	FDateTime Fecha;
	FString Valor;
	FString Broker;
	FString Anterior;
	FString Objetivo;
	FString Diferencia;
	// "0" when the target was lowered, else "1".
	FString Direccion;
	FString Id;
	FString ISIN;
	FString Plaza;
};
