/*
 * Turns the engine's display gamma into a 256-entry lookup table and rewrites pixel bytes through
 * it. ApplyCurrent runs the whole path on a surface in place: it reads the gamma, stops when
 * nothing would change, builds the table, applies it and marks the surface dirty.
 */
#include "Backend/DisplayGamma.h"

#include "Engine/Loop/Engine.h"
#include "Render2D/Painter.h"

#include <cmath>

float KalvDisplayGamma::Current() { return GEngine ? GEngine->DisplayGamma : Neutral; }

// The negated comparison also catches NaN.
bool KalvDisplayGamma::IsNeutral(float Gamma) { return !(Gamma > 0.0f) || !std::isfinite(Gamma) || Gamma == Neutral; }

void KalvDisplayGamma::BuildTable(float Gamma, uint8 (&OutTable)[256])
{
	const bool bNeutral = IsNeutral(Gamma);
	// Decoded as the 2.2 the frame was painted for, encoded for the display's gamma.
	const double Exponent = bNeutral ? 1.0 : static_cast<double>(Neutral) / static_cast<double>(Gamma);
	// Gamma 1.1 gives exponent 2, so entry 128 becomes 64; gamma 4.4 gives 0.5, so entry 64
	// becomes 128. Entries 0 and 255 stay put at either.
	for (int32 I = 0; I < 256; ++I)
	{
		OutTable[I] = bNeutral ? static_cast<uint8>(I)
		                       : static_cast<uint8>(FMath::Clamp(std::lround(255.0 * std::pow(I / 255.0, Exponent)), 0l, 255l));
	}
}

void KalvDisplayGamma::Apply(const uint8 (&Table)[256], uint8* Pixels, int32 Width, int32 Height, int32 Stride)
{
	for (int32 Y = 0; Y < Height; ++Y)
	{
		uint8* Row = Pixels + static_cast<size_t>(Y) * Stride;
		for (int32 X = 0; X < Width; ++X)
		{
			uint8* P = Row + static_cast<size_t>(X) * 4;
			P[0] = Table[P[0]];
			P[1] = Table[P[1]];
			P[2] = Table[P[2]];
		}
	}
}

void KalvDisplayGamma::ApplyCurrent(FPainterSurface& Surface)
{
	const float Gamma = Current();
	if (IsNeutral(Gamma) || !Surface.IsValid())
	{
		return;
	}
	uint8 Table[256];
	BuildTable(Gamma, Table);
	Apply(Table, Surface.GetData(), Surface.GetWidth(), Surface.GetHeight(), Surface.GetStride());
	Surface.MarkDirty();
}
