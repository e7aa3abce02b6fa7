#pragma once

#include "CoreUObject/CoreUObject.h"

#include <type_traits>
#include <vector>

// Identifies one timer; invalid until a timer is set through it.
struct FTimerHandle
{
	FTimerHandle() = default;
	bool IsValid() const { return Handle != 0; }
	void Invalidate() { Handle = 0; }
	bool operator==(const FTimerHandle& Other) const { return Handle == Other.Handle; }
	bool operator!=(const FTimerHandle& Other) const { return Handle != Other.Handle; }
	uint64 GetHandleValue() const { return Handle; }

private:
	friend class FTimerManager;
	uint64 Handle = 0;
};

DECLARE_DELEGATE(FTimerDelegate);
DECLARE_DYNAMIC_DELEGATE(FTimerDynamicDelegate);

// Timers that fire on the game thread as the loop advances. A method may be a base class's (&AActor::Foo on an AMyActor). A looping timer fires once for every period a
// frame covers; a timer bound to an object does nothing once that object is gone. Setting a timer through
// a handle that already runs one replaces it; a rate of 0 or less clears it.
class FTimerManager
{
public:
	template <typename UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, std::type_identity_t<void (UserClass::*)()> InTimerMethod, float InRate,
	    bool InbLoop = false, float InFirstDelay = -1.f)
	{
		FTimerDelegate D;
		if constexpr (std::is_base_of_v<UObject, UserClass>)
		{
			D.BindUObject(InObj, InTimerMethod);
		}
		else
		{
			D.BindRaw(InObj, InTimerMethod);
		}
		InternalSetTimer(InOutHandle, std::move(D), InRate, InbLoop, InFirstDelay, static_cast<const void*>(InObj));
	}
	template <typename UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, std::type_identity_t<void (UserClass::*)() const> InTimerMethod,
	    float InRate, bool InbLoop = false, float InFirstDelay = -1.f)
	{
		FTimerDelegate D;
		D.BindLambda([InObj, InTimerMethod] { (InObj->*InTimerMethod)(); });
		InternalSetTimer(InOutHandle, std::move(D), InRate, InbLoop, InFirstDelay, static_cast<const void*>(InObj));
	}
	void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop, float InFirstDelay = -1.f)
	{
		InternalSetTimer(InOutHandle, InDelegate, InRate, InbLoop, InFirstDelay, InDelegate.GetOwner());
	}
	void SetTimer(
	    FTimerHandle& InOutHandle, const FTimerDynamicDelegate& InDelegate, float InRate, bool InbLoop, float InFirstDelay = -1.f);
	void SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool InbLoop, float InFirstDelay = -1.f)
	{
		InternalSetTimer(InOutHandle, FTimerDelegate::CreateLambda(std::move(Callback)), InRate, InbLoop, InFirstDelay, nullptr);
	}
	FTimerHandle SetTimerForNextTick(TFunction<void()>&& Callback);
	FTimerHandle SetTimerForNextTick(const FTimerDelegate& InDelegate);

	void ClearTimer(FTimerHandle& InHandle);
	void ClearAllTimersForObject(const void* Object);
	void PauseTimer(FTimerHandle InHandle);
	void UnPauseTimer(FTimerHandle InHandle);
	bool IsTimerActive(FTimerHandle InHandle) const;
	bool IsTimerPaused(FTimerHandle InHandle) const;
	bool IsTimerPending(FTimerHandle InHandle) const { return IsTimerActive(InHandle); }
	bool TimerExists(FTimerHandle InHandle) const;
	float GetTimerRate(FTimerHandle InHandle) const;
	// Seconds since the timer last fired or was set; -1 for no timer.
	float GetTimerElapsed(FTimerHandle InHandle) const;
	// Seconds until it fires; -1 for no timer.
	float GetTimerRemaining(FTimerHandle InHandle) const;
	bool HasBeenTickedThisFrame() const { return bTickedThisFrame; }
	int32 GetNumTimers() const { return static_cast<int32>(Timers.size()); }
	// Seconds until the next running timer fires (0 when one is due); a large number when none runs.
	double GetSecondsUntilNextTimer() const;

	// Run by the loop once per frame.
	void Tick(float DeltaTime);
	void ResetTickedFlag() { bTickedThisFrame = false; }
	// Drops every timer (the manager's owner is going).
	void ClearAll() { Timers.clear(); }

private:
	struct FTimerData
	{
		uint64 Handle = 0;
		FTimerDelegate Delegate;
		const void* Owner = nullptr;
		double Rate = 0.0;
		double ExpireTime = 0.0;
		bool bLoop = false;
		bool bPaused = false;
		double PausedRemaining = 0.0;
		bool bNextTick = false;
	};
	void InternalSetTimer(
	    FTimerHandle& InOutHandle, FTimerDelegate Delegate, float InRate, bool InbLoop, float InFirstDelay, const void* Owner);
	FTimerData* Find(FTimerHandle InHandle);
	const FTimerData* Find(FTimerHandle InHandle) const;

	std::vector<FTimerData> Timers;
	double InternalTime = 0.0;
	uint64 LastHandle = 0;
	bool bTickedThisFrame = false;
};
