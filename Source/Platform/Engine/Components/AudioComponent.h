#pragma once

#include "Engine/Assets/SoundBase.h"
#include "Engine/Components/SceneComponent.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnAudioFinished);

// Plays a sound as state: playing from Play until Stop, or until a non-looping sound's duration has passed.
class UAudioComponent : public USceneComponent
{
	DECLARE_KALV_CLASS(UAudioComponent, USceneComponent)
public:
	UAudioComponent();

	TObjectPtr<USoundBase> Sound;
	float VolumeMultiplier = 1.f;
	float PitchMultiplier = 1.f;
	bool bAutoDestroy = false;
	bool bIsUISound = false;
	bool bAllowSpatialization = true;
	bool bPersistAcrossLevelTransition = false;
	FOnAudioFinished OnAudioFinished;

	void SetSound(USoundBase* NewSound);
	virtual void Play(float StartTime = 0.f);
	virtual void Stop();
	void FadeIn(float FadeInDuration, float FadeVolumeLevel = 1.f, float StartTime = 0.f);
	void FadeOut(float FadeOutDuration, float FadeVolumeLevel);
	void SetPaused(bool bPause) { bPaused = bPause; }
	bool IsPlaying() const { return bPlaying; }
	bool IsPaused() const { return bPaused; }
	void SetVolumeMultiplier(float NewVolumeMultiplier) { VolumeMultiplier = NewVolumeMultiplier; }
	void SetPitchMultiplier(float NewPitchMultiplier) { PitchMultiplier = NewPitchMultiplier; }
	float GetPlaybackTime() const { return static_cast<float>(PlaybackTime); }
	int32 GetPlayCount() const { return PlayCount; }

	// Advances playback; the world calls it for sounds it owns, actors' components tick.
	void AdvancePlayback(float DeltaTime);
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
	double PlaybackTime = 0.0;
	int32 PlayCount = 0;
	bool bPlaying = false;
	bool bPaused = false;
};
