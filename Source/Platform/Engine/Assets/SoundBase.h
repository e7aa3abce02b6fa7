#pragma once

#include "CoreUObject/CoreUObject.h"

// A sound asset. Sounds play as state only: from Content/<path>.sound.json { "duration": 12.5, "looping": true }.
class USoundBase : public UObject
{
	DECLARE_KALV_CLASS(USoundBase, UObject)
public:
	// Seconds; 0 or less plays until stopped.
	float Duration = 0.f;
	bool bLooping = false;
	float GetDuration() const { return Duration; }
	bool IsLooping() const { return bLooping; }
};

class USoundWave : public USoundBase
{
	DECLARE_KALV_CLASS(USoundWave, USoundBase)
};

class USoundCue : public USoundBase
{
	DECLARE_KALV_CLASS(USoundCue, USoundBase)
};

class USoundConcurrency : public UObject
{
	DECLARE_KALV_CLASS(USoundConcurrency, UObject)
};
