#pragma once

#include "CoreUObject/CoreUObject.h"

class UImage;
class UUserWidMenPrivado;

// One news item of the news window, as received.
struct FFilaNoticia
{
	TObjectPtr<UUserWidMenPrivado> Widget;
	// The item's "ImageUser".
	UImage* Imagen = nullptr;
	// The picture's address; "Sin": none.
	FString Foto;
	FString Enlace;
	FString Titular;
	FString Resumen;
	FString Fecha;
	FString Nombre;
	FString Valor;
};
