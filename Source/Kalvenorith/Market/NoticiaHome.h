#pragma once

#include "CoreUObject/CoreUObject.h"

class UImage;
class UUserWidMenPrivado;

// One news item of the home panel: its widget, its picture and the texts of the reply.
struct FNoticiaHome
{
	TObjectPtr<UUserWidMenPrivado> Item;
	UImage* ImageUser = nullptr;
	FString Imagen;
	FString Enlace;
	FString Titulo;
	FString Descripcion;
	FString Fecha;
	FString Nombre;
	FString Valor;
};
