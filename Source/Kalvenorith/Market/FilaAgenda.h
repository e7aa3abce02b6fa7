#pragma once

#include "CoreUObject/CoreUObject.h"

class UUserWidget;

// One event of the economic calendar's day and the row that shows it.
struct FFilaAgenda
{
	TObjectPtr<UUserWidget> Fila;
	FDateTime FechaHora;
	FString Pais;
	FString Importancia;
	FString Nombre;
	// "1" better than expected, "2" worse.
	FString Resultado;
	FString Dato;
	FString Previsto;
	FString Anterior;
	FString Id;
};
