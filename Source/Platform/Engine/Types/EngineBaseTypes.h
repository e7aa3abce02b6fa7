#pragma once

#include "Engine/Types/EngineTypes.h"

// How often an actor or component ticks. With an interval of 0 it ticks every frame; otherwise it ticks on
// its first frame and then each time its interval runs out, at most once a frame, receiving the time since
// its last tick. Overrun counts towards the next interval, so the rate holds on average.
struct FTickFunction
{
	ETickingGroup TickGroup = TG_PrePhysics;
	bool bTickEvenWhenPaused = false;
	bool bCanEverTick = false;
	bool bStartWithTickEnabled = true;
	bool bAllowTickOnDedicatedServer = true;
	float TickInterval = 0.f;

	void SetTickFunctionEnable(bool bInEnabled) { bEnabled = bInEnabled; }
	bool IsTickFunctionEnabled() const { return bEnabled; }
	void UpdateTickIntervalAndCoolDown(float NewInterval) { TickInterval = NewInterval; }

	// Used by the world: time since the last tick, what is left of the interval, whether it ticked yet.
	double SinceLastTick = 0.0;
	double Cooldown = 0.0;
	bool bHasTicked = false;
	// Advances by Delta; true when the function ticks now, with the time to pass in OutDelta.
	bool Advance(double Delta, double& OutDelta);
	// Seconds until it ticks next: 0 for every frame or before its first tick.
	double GetSecondsUntilDue() const { return !bHasTicked || TickInterval <= 0.f ? 0.0 : (Cooldown > 0.0 ? Cooldown : 0.0); }
	void ResetCooldown()
	{
		SinceLastTick = 0.0;
		Cooldown = 0.0;
		bHasTicked = false;
	}

private:
	bool bEnabled = true;
};

struct FActorTickFunction : FTickFunction
{
};

struct FActorComponentTickFunction : FTickFunction
{
};
