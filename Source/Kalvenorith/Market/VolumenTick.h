#pragma once

#include "Core/CoreMinimal.h"

// One trade size of the trade-size view.
struct FVolumenTick
{
	int32 NumOperaciones = 0;
	// The trade size in shares.
	int64 Volumen = 0;
	// Shares times price of those trades, each truncated as it is added.
	int64 Importe = 0;
};
