#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Session/DatosGrafico.h"

// One alarm of the user, or one notice of a new forum or private message.
// Kinds: 0 price above Precio, 1 price below it, 2 volume above it, 4 forum message of a value,
// 5 new trade of a value, 7 private message, 8 message of a user in a forum.
struct FDatosAlarma
{
	DECLARE_KALV_STRUCT(FDatosAlarma)

	// The watch skips an alarm once it has fired.
	int32 Disparada = 0;
	int32 IdAlarma = 0;
	int32 Tipo = 0;
	// A price (kinds 0, 1), a volume (kind 2), or how often it fired (kind 5).
	float Precio = 0.0f;
	// In-app notice ("WidUserToogleAviso").
	int32 Aviso = 0;
	// Bring the window to the front ("WidUserToogleTop").
	int32 Top = 0;
	// Kept and sent back to the server ("WidUserToogleEmail").
	int32 Email = 0;
	FDatosGrafico Grafico;
	FString ISIN;
	FString Plaza;
	FString Texto1;
	FString Texto2;
	int32 Numero = 0;
};
