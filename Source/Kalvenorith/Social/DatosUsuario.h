#pragma once

#include "CoreUObject/CoreUObject.h"

class UImage;
class UTexture2D;

// One user of the service as the social screens and the user search show them; copied by value.
struct FDatosUsuario
{
	DECLARE_KALV_STRUCT(FDatosUsuario)

	FString Nombre;
	int32 Dato16 = 0;
	int32 IdUsuario = 0;
	int32 Seguidores = 0;
	int32 MensajesEnviados = 0;
	int32 Votos = 0;
	// The sum of the stars received.
	int32 Puntos = 0;
	// The page's picture and the avatar downloaded for it; shared, not owned.
	UImage* Imagen = nullptr;
	UTexture2D* Textura = nullptr;
	int32 Dato9 = 0;
	int32 LeIgnoran = 0;
	int32 Dato13 = 0;
	FString Avatar = TEXT("//images//user_comment.png");
	// "1" on line; otherwise since when the user is away.
	FString Conectado;
	// Where the user is while on line.
	FString Donde;
	int32 Dato5 = 0;
	FString Desde;
};
