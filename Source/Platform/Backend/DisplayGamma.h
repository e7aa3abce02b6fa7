#pragma once

#include "Core/CoreMinimal.h"

class FPainterSurface;

// The display gamma of the engine (GEngine->DisplayGamma) as the window applies it: frames are painted
// for a display of gamma 2.2, and the last copy to the window sends each colour channel through a
// table that encodes it for the gamma asked for instead. 2.2 leaves every pixel as it is; a lower
// gamma darkens the middle tones, a higher one lightens them.
namespace KalvDisplayGamma
{
	constexpr float Neutral = 2.2f;

	// The engine's gamma now; 2.2 without an engine.
	float Current();
	// Whether that gamma leaves the pixels as they are (2.2, or a value that is no positive number).
	bool IsNeutral(float Gamma);
	// The table of a gamma: entry i is what channel value i becomes.
	void BuildTable(float Gamma, uint8 (&OutTable)[256]);
	// B, G, R of every pixel of rows of Width * 4 bytes, Stride bytes apart, through the table; alpha
	// is kept.
	void Apply(const uint8 (&Table)[256], uint8* Pixels, int32 Width, int32 Height, int32 Stride);
	// The surface as it is shown at the current gamma.
	void ApplyCurrent(FPainterSurface& Surface);
}
