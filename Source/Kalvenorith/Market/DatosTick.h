#pragma once

#include "Core/CoreMinimal.h"

// One entry of a trade list: a single trade as the servers send it, or a group of trades or a
// trade-size count built from them. Only the time of day of Hora is meaningful.
struct FDatosTick
{
	// The trade number; 0 for groups and sizes.
	int32 IdTick = 0;
	// Shares of the trade, summed shares of a group, or the size of a trade-size count.
	int64 Volumen = 0;
	// Time of the trade or start of the group's bucket; 0 for a size.
	FDateTime Hora;
	// Price of the trade, average price of a group, 0 for a size.
	float Precio = 0.0f;
	int32 NumOperaciones = 0;
	// Amount of a group or a size, truncated.
	int64 Importe = 0;
};
