/*
 * Keeps every element twice: Items holds the order for iteration, Lookup answers membership by
 * hash. Add and Remove consult Lookup first and touch Items only when membership changes, so both
 * must always hold the same elements.
 */
#pragma once

#include "Core/Array.h"
#include "Core/CoreTypes.h"

#include <unordered_set>

// Unordered set with the engine's interface; iterates in insertion order.
template <typename T>
class TSet
{
public:
	TSet() = default;
	TSet(std::initializer_list<T> Init)
	{
		for (const T& Item : Init)
		{
			Add(Item);
		}
	}

	int32 Num() const { return Items.Num(); }
	bool IsEmpty() const { return Items.IsEmpty(); }
	// Returns true when the element was not there before.
	bool Add(const T& Item)
	{
		if (Lookup.insert(Item).second)
		{
			Items.Add(Item);
			return true;
		}
		return false;
	}
	bool Contains(const T& Item) const { return Lookup.find(Item) != Lookup.end(); }
	int32 Remove(const T& Item)
	{
		if (Lookup.erase(Item) == 0)
		{
			return 0;
		}
		// Finding the element in Items is a linear scan, unlike the hash lookup above. The
		// predicate uses the same equality as Lookup's default.
		Items.RemoveAll([&Item](const T& Other) { return std::equal_to<T>()(Other, Item); });
		return 1;
	}
	void Empty()
	{
		Items.Empty();
		Lookup.clear();
	}
	void Reset() { Empty(); }
	TArray<T> Array() const { return Items; }
	const T* Find(const T& Item) const
	{
		// Scans Items in linear time; Contains is the cheaper membership test.
		return Items.FindByPredicate([&Item](const T& Other) { return std::equal_to<T>()(Other, Item); });
	}

	auto begin() const { return Items.begin(); }
	auto end() const { return Items.end(); }

private:
	TArray<T> Items;
	std::unordered_set<T> Lookup;
};
