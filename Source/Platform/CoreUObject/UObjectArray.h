#pragma once

#include "CoreUObject/Object.h"

#include <vector>

// Every live object has a slot; a slot's serial changes when its object goes, so weak pointers never dangle.
class FUObjectArray
{
public:
	static FUObjectArray& Get();

	int32 Add(UObject* Object);
	void Remove(UObject* Object);
	UObject* Resolve(int32 Index, int32 Serial) const;
	int32 GetSerial(int32 Index) const;

	// An object whose last strong reference went, or that was just made: reclaimed at the next collection
	// unless something takes a reference first.
	void MarkPending(UObject* Object);
	// Reclaims every pending object without strong references, and what that frees in turn.
	// Returns how many objects were reclaimed.
	int32 CollectGarbage();
	// At exit: every object is released and reclaimed, whatever holds it.
	void Shutdown();

	int32 GetObjectCount() const { return LiveCount; }
	template <typename Visit>
	void ForEachObject(Visit&& V) const
	{
		for (const FSlot& S : Slots)
		{
			if (S.Object)
			{
				V(S.Object);
			}
		}
	}

private:
	struct FSlot
	{
		UObject* Object = nullptr;
		int32 Serial = 1;
	};
	void Reclaim(UObject* Object);

	std::vector<FSlot> Slots;
	std::vector<int32> FreeSlots;
	std::vector<std::pair<int32, int32>> Pending;
	int32 LiveCount = 0;
	bool bCollecting = false;
};
