#pragma once

#include "CoreUObject/CoreUObject.h"

// The appearance of one kind of window.
struct FVentanasDef
{
	DECLARE_KALV_STRUCT(FVentanasDef)

	// 1: windows of this kind open dark.
	int32 Fondo = 0;
	// Text size: 0 small, 1 medium, 2 large.
	int32 Fuente = 1;
	int32 Para1Int = 0;
	FString Para1String;
};
