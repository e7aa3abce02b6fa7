#pragma once

#include "Core/CoreMinimal.h"
#include "Core/Function.h"

// The clock the scene's screens time a press with: the local date-time in units of 100 µs. A press
// released within PulsacionCorta units is a click. Tests put a clock of their own in its place.
struct FRelojEscena
{
	static constexpr int64 PulsacionCorta = 3000;

	static int64 Ahora();
	// The local date-time of the same clock.
	static FDateTime Fecha();
	// Replaces the local clock until it is given an empty function.
	static void PonReloj(TFunction<FDateTime()> Reloj);
};
