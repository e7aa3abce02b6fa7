/*
 * Keeps timers in one unsorted vector and measures them against InternalTime, a clock that moves
 * only in Tick. Setting a timer appends an entry with an absolute expiry time and a fresh number
 * from LastHandle, and the caller's handle is just that number, found again by a linear scan. Tick
 * advances the clock, then searches for the earliest due entry over and over until none is left,
 * since a handler may change the vector between two searches.
 */
#include "Engine/Loop/TimerManager.h"

#include <algorithm>
#include <cmath>

void FTimerManager::InternalSetTimer(
    FTimerHandle& InOutHandle, FTimerDelegate Delegate, float InRate, bool InbLoop, float InFirstDelay, const void* Owner)
{
	// Clearing comes before the checks, so a rate of 0 or less or an unbound delegate still stops
	// the old timer and leaves the handle invalid.
	ClearTimer(InOutHandle);
	if (InRate <= 0.f || !Delegate.IsBound())
	{
		return;
	}
	FTimerData Data;
	Data.Handle = ++LastHandle;
	Data.Delegate = std::move(Delegate);
	Data.Owner = Owner;
	Data.Rate = InRate;
	Data.bLoop = InbLoop;
	// A negative first delay means one full period; 0 is a real delay and makes the timer due at
	// the next Tick.
	Data.ExpireTime = InternalTime + (InFirstDelay >= 0.f ? InFirstDelay : InRate);
	Timers.push_back(std::move(Data));
	InOutHandle.Handle = Timers.back().Handle;
}

void FTimerManager::SetTimer(
    FTimerHandle& InOutHandle, const FTimerDynamicDelegate& InDelegate, float InRate, bool InbLoop, float InFirstDelay)
{
	FTimerDynamicDelegate Copy = InDelegate;
	FTimerDelegate D;
	D.BindWeakLambda(InDelegate.GetUObject(), [Copy] { Copy.ExecuteIfBound(); });
	InternalSetTimer(InOutHandle, std::move(D), InRate, InbLoop, InFirstDelay, InDelegate.GetUObject());
}

FTimerHandle FTimerManager::SetTimerForNextTick(TFunction<void()>&& Callback)
{
	return SetTimerForNextTick(FTimerDelegate::CreateLambda(std::move(Callback)));
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDelegate& InDelegate)
{
	FTimerHandle Handle;
	if (!InDelegate.IsBound())
	{
		return Handle;
	}
	FTimerData Data;
	Data.Handle = ++LastHandle;
	Data.Delegate = InDelegate;
	Data.Owner = InDelegate.GetOwner();
	Data.bNextTick = true;
	// Already due, so the next Tick fires it whatever its DeltaTime. Set from a handler, it still
	// waits a frame, because its number is past that Tick's FirstNewHandle.
	Data.ExpireTime = InternalTime;
	Timers.push_back(std::move(Data));
	Handle.Handle = Timers.back().Handle;
	return Handle;
}

FTimerManager::FTimerData* FTimerManager::Find(FTimerHandle InHandle)
{
	if (!InHandle.IsValid())
	{
		return nullptr;
	}
	for (FTimerData& T : Timers)
	{
		if (T.Handle == InHandle.Handle)
		{
			return &T;
		}
	}
	return nullptr;
}

const FTimerManager::FTimerData* FTimerManager::Find(FTimerHandle InHandle) const
{
	return const_cast<FTimerManager*>(this)->Find(InHandle);
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
	if (InHandle.IsValid())
	{
		const uint64 H = InHandle.Handle;
		Timers.erase(std::remove_if(Timers.begin(), Timers.end(), [H](const FTimerData& T) { return T.Handle == H; }), Timers.end());
	}
	InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
	// Timers set from a plain callback have a null Owner, so a null Object would match and remove
	// them.
	if (!Object)
	{
		return;
	}
	Timers.erase(std::remove_if(Timers.begin(), Timers.end(), [Object](const FTimerData& T) { return T.Owner == Object; }), Timers.end());
}

void FTimerManager::PauseTimer(FTimerHandle InHandle)
{
	if (FTimerData* T = Find(InHandle); T && !T->bPaused)
	{
		T->bPaused = true;
		// Set at 10 and paused at 7, a timer keeps 3 seconds; resumed at 20, it expires at 23. The
		// bPaused test above keeps a second pause from recomputing this from a stale expiry.
		T->PausedRemaining = T->ExpireTime - InternalTime;
	}
}

void FTimerManager::UnPauseTimer(FTimerHandle InHandle)
{
	if (FTimerData* T = Find(InHandle); T && T->bPaused)
	{
		T->bPaused = false;
		T->ExpireTime = InternalTime + T->PausedRemaining;
	}
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
	const FTimerData* T = Find(InHandle);
	return T && !T->bPaused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle InHandle) const
{
	const FTimerData* T = Find(InHandle);
	return T && T->bPaused;
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const { return Find(InHandle) != nullptr; }

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
	const FTimerData* T = Find(InHandle);
	return T ? static_cast<float>(T->Rate) : -1.f;
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
	const FTimerData* T = Find(InHandle);
	if (!T)
	{
		return -1.f;
	}
	const double Remaining = T->bPaused ? T->PausedRemaining : T->ExpireTime - InternalTime;
	return static_cast<float>(T->Rate - Remaining);
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
	const FTimerData* T = Find(InHandle);
	if (!T)
	{
		return -1.f;
	}
	return static_cast<float>(T->bPaused ? T->PausedRemaining : T->ExpireTime - InternalTime);
}

double FTimerManager::GetSecondsUntilNextTimer() const
{
	// Returned unchanged when no timer is running; paused ones don't count.
	double Next = 1e9;
	for (const FTimerData& T : Timers)
	{
		if (!T.bPaused)
		{
			Next = std::min(Next, std::max(0.0, T.ExpireTime - InternalTime));
		}
	}
	return Next;
}

void FTimerManager::Tick(float DeltaTime)
{
	bTickedThisFrame = true;
	InternalTime += DeltaTime;
	// Timers that expire this frame run in expiry order; handlers may set or clear timers meanwhile, and
	// timers set by a handler wait for the next frame.
	const uint64 FirstNewHandle = LastHandle + 1;
	for (;;)
	{
		FTimerData* Next = nullptr;
		for (FTimerData& T : Timers)
		{
			if (T.Handle < FirstNewHandle && !T.bPaused && T.ExpireTime <= InternalTime + 1e-9 &&
			    (!Next || T.ExpireTime < Next->ExpireTime))
			{
				Next = &T;
			}
		}
		if (!Next)
		{
			break;
		}
		const uint64 Handle = Next->Handle;
		// Copied because a handler that sets or clears timers can move or destroy the entry Next
		// points to.
		FTimerDelegate Delegate = Next->Delegate;
		int32 Calls = 1;
		if (Next->bLoop)
		{
			// With a rate of 0.1, an expiry of 1.0 and a clock at 1.25, this gives floor(2.5) + 1
			// = 3 calls and moves the expiry to 1.3. The 1e-9 keeps rounding from losing a period
			// that has just completed.
			Calls = static_cast<int32>(std::floor((InternalTime - Next->ExpireTime) / Next->Rate + 1e-9)) + 1;
			Next->ExpireTime += Calls * Next->Rate;
		}
		else
		{
			// Removed before the call, so the handler already sees the timer as gone and can set a
			// new one through the same handle.
			Timers.erase(Timers.begin() + (Next - Timers.data()));
		}
		for (int32 I = 0; I < Calls; ++I)
		{
			if (!Delegate.ExecuteIfBound())
			{
				// Its object is gone: the timer goes too.
				Timers.erase(std::remove_if(Timers.begin(), Timers.end(), [Handle](const FTimerData& T) { return T.Handle == Handle; }),
				    Timers.end());
				break;
			}
			// A handler may clear its own looping timer, which must cancel the catch-up calls
			// still owed for this frame.
			if (I + 1 < Calls && !std::any_of(Timers.begin(), Timers.end(), [Handle](const FTimerData& T) { return T.Handle == Handle; }))
			{
				break;
			}
		}
	}
}
