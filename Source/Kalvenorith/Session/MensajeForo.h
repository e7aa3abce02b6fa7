#pragma once

#include "CoreUObject/CoreUObject.h"

// One forum, chat or private message. Every holder keeps its own copy.
struct FMensajeForo
{
	DECLARE_KALV_STRUCT(FMensajeForo)

	int32 IdMensaje = 0;
	// The author; in a private message, the other user.
	int32 IdUsuario = 0;
	// "0" and "12" no picture, "10" a posted picture, else the id of a shared chart.
	FString Adjunto;
	FString ISIN;
	FString Plaza;
	FString TickerValor;
	FString NombreUsuario;
	FString AvatarUsuario;
	FString TextoMensaje;
	// Day change with a decimal comma.
	FString Porcentaje;
	FString Imagen;
	// The text's first link; in a private message, the other user's name.
	FString EnlaceMensaje;
	FDateTime FechaMensaje;
	FString HoraMensaje;
	FString TextoExtra;
	float VotosUsuario = 0.0f;
	float PuntosUsuario = 0.0f;
	float VotosMensaje = 0.0f;
	float PuntosMensaje = 0.0f;
	int32 MarcaAutor = 0;
	int32 Entero1 = 0;
	int32 Entero2 = 0;
	int32 TieneRespuesta = 0;
	int32 Entero3 = 0;
	FString TextoRespuesta;
	FString UsuarioRespuesta;
	FString NumeroRespuestas;
	FString HoraRespuestaCitada;
};
