/*
 * Keeps the table that maps an object's index to its pointer, and frees unreferenced objects in
 * batches. MarkPending queues an index with its current serial; CollectGarbage drains that queue
 * and hands entries that still match, and that nothing holds, to Reclaim, which calls Remove
 * before deleting. Vacating a slot raises its serial, so Resolve and the queue can tell a reused
 * slot from the one they recorded.
 */
#include "CoreUObject/UObjectArray.h"

#include "CoreUObject/Reflection.h"

FUObjectArray& FUObjectArray::Get()
{
	// Never destroyed, so objects still alive at exit stay reachable rather than leaked.
	static FUObjectArray* Instance = new FUObjectArray();
	return *Instance;
}

int32 FUObjectArray::Add(UObject* Object)
{
	int32 Index;
	if (!FreeSlots.empty())
	{
		Index = FreeSlots.back();
		FreeSlots.pop_back();
	}
	else
	{
		Index = static_cast<int32>(Slots.size());
		Slots.emplace_back();
	}
	Slots[static_cast<size_t>(Index)].Object = Object;
	++LiveCount;
	return Index;
}

void FUObjectArray::Remove(UObject* Object)
{
	const int32 Index = Object->GetUniqueID();
	if (Index < 0 || Index >= static_cast<int32>(Slots.size()) || Slots[static_cast<size_t>(Index)].Object != Object)
	{
		return;
	}
	FSlot& S = Slots[static_cast<size_t>(Index)];
	S.Object = nullptr;
	// A weak pointer holding index 3 and serial 1 stops resolving here, and stays null after Add
	// puts another object in slot 3, whose serial is now 2.
	++S.Serial;
	FreeSlots.push_back(Index);
	--LiveCount;
}

UObject* FUObjectArray::Resolve(int32 Index, int32 Serial) const
{
	if (Index < 0 || Index >= static_cast<int32>(Slots.size()))
	{
		return nullptr;
	}
	const FSlot& S = Slots[static_cast<size_t>(Index)];
	if (S.Serial != Serial || !S.Object || S.Object->IsGarbage())
	{
		return nullptr;
	}
	return S.Object;
}

int32 FUObjectArray::GetSerial(int32 Index) const
{
	return (Index >= 0 && Index < static_cast<int32>(Slots.size())) ? Slots[static_cast<size_t>(Index)].Serial : 0;
}

void FUObjectArray::MarkPending(UObject* Object)
{
	const int32 Index = Object->GetUniqueID();
	Pending.emplace_back(Index, GetSerial(Index));
}

void FUObjectArray::Reclaim(UObject* Object)
{
	if (!Object->HasAnyFlags(RF_BeginDestroyed))
	{
		Object->SetFlags(RF_BeginDestroyed);
		Object->BeginDestroy();
	}
	Remove(Object);
	delete Object;
}

int32 FUObjectArray::CollectGarbage()
{
	if (bCollecting)
	{
		return 0;
	}
	bCollecting = true;
	int32 Reclaimed = 0;
	while (!Pending.empty())
	{
		std::vector<std::pair<int32, int32>> Batch;
		// Reclaim can queue more objects while the loop runs. They land in the emptied Pending and
		// are taken by the next pass.
		Batch.swap(Pending);
		for (const auto& [Index, Serial] : Batch)
		{
			// An object queued twice is reclaimed at most once, since Remove raised the serial.
			if (Index < 0 || Index >= static_cast<int32>(Slots.size()) || Slots[static_cast<size_t>(Index)].Serial != Serial)
			{
				continue;
			}
			UObject* Object = Slots[static_cast<size_t>(Index)].Object;
			if (Object && Object->GetStrongReferenceCount() == 0 && !Object->IsRooted())
			{
				Reclaim(Object);
				++Reclaimed;
			}
		}
	}
	bCollecting = false;
	return Reclaimed;
}

void FUObjectArray::Shutdown()
{
	bCollecting = true;
	// Release every object's references first, so nothing is reclaimed while another still points at it.
	for (FSlot& S : Slots)
	{
		if (S.Object && !S.Object->IsGarbage())
		{
			S.Object->MarkAsGarbage();
		}
	}
	for (size_t I = Slots.size(); I-- > 0;)
	{
		if (UObject* Object = Slots[I].Object)
		{
			Reclaim(Object);
		}
	}
	Pending.clear();
	bCollecting = false;
}
