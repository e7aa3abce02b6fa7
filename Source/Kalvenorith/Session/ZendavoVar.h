#pragma once

#include "CoreUObject/CoreUObject.h"

// The user's settings.
struct FZendavoVar
{
	DECLARE_KALV_STRUCT(FZendavoVar)

	// The last main view: 0 the 3D scene, 1 the 2D home panel, 2 the economic calendar.
	int32 Entrada = 0;
	int32 CalidadGrafica = 2;
	bool TickersVer = false;
	float EscalaDPI = 1.0f;
	FString Para1String;
	int32 FormatoDarkHome = 1;
	int32 FormatoLargeHome = 1;
	int32 Sonido = 1;
	int32 Ambiente = 1;
	// Room to rejoin after login; -1 none.
	int32 ServerID = -1;
	int32 GrafTamaYHome = 400;
	bool PrimeraVez = true;
	// The program's window on the desktop; Y -1 means maximised.
	FVector2D VentanaPosi = FVector2D(0.0, 0.0);
	FVector2D VentanaTama = FVector2D(0.0, 0.0);
};
