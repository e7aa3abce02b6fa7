#pragma once

#include "CoreUObject/CoreUObject.h"

// One user of the service as the social screens and the user search show them; copied by value.
struct FDatosUsuario
{
	DECLARE_KALV_STRUCT(FDatosUsuario)

	FString Nombre;
	int32 IdUsuario = 0;
	FString Avatar = TEXT("//images//user_comment.png");
	// "1" on line; otherwise since when the user is away.
	FString Conectado;
	// Where the user is while on line.
	FString Donde;
};
