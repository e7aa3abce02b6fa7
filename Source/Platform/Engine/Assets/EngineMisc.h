#pragma once

#include "CoreUObject/CoreUObject.h"

// Assets and helpers the game refers to without this layer giving them behaviour.

class UBlueprintFunctionLibrary : public UObject
{
	DECLARE_KALV_CLASS(UBlueprintFunctionLibrary, UObject)
};

class UAnimMontage : public UObject
{
	DECLARE_KALV_CLASS(UAnimMontage, UObject)
};

// The on-screen joysticks of touch devices.
class UTouchInterface : public UObject
{
	DECLARE_KALV_CLASS(UTouchInterface, UObject)
public:
	float ActiveOpacity = 1.f;
	float InactiveOpacity = 0.1f;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnMovieSceneSequencePlayerEvent);

// A level sequence player: plays as state for its duration.
class ULevelSequencePlayer : public UObject
{
	DECLARE_KALV_CLASS(ULevelSequencePlayer, UObject)
public:
	FOnMovieSceneSequencePlayerEvent OnPlay;
	FOnMovieSceneSequencePlayerEvent OnStop;
	FOnMovieSceneSequencePlayerEvent OnFinished;
	float Duration = 0.f;

	void Play();
	void Stop();
	bool IsPlaying() const { return bPlaying; }

private:
	bool bPlaying = false;
};
