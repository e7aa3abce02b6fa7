/*
 * Keeps key-value pairs in an array and a hash index from each key to its array position, giving
 * hashed lookup with ordered iteration. Both containers must change together: each key in the
 * index points at the pair holding that key. Adding appends, removing shifts later positions down,
 * and sorting rebuilds the index from scratch.
 */
#pragma once

#include "Core/Array.h"
#include "Core/CoreTypes.h"

#include <unordered_map>
#include <utility>

template <typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;

	bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
};

template <typename KeyType, typename ValueType>
using TTuple = TPair<KeyType, ValueType>;

// Key-value map that iterates in insertion order, as the engine's does until an element is removed.
// Keys hash through std::hash (FString and FName hash without regard to case).
template <typename KeyType, typename ValueType>
class TMap
{
public:
	using ElementType = TPair<KeyType, ValueType>;

	TMap() = default;
	TMap(std::initializer_list<ElementType> Init)
	{
		for (const ElementType& E : Init)
		{
			Add(E.Key, E.Value);
		}
	}

	int32 Num() const { return Pairs.Num(); }
	bool IsEmpty() const { return Pairs.IsEmpty(); }

	ValueType& Add(const KeyType& Key, const ValueType& Value)
	{
		// An existing key keeps its place in the order and its stored spelling; just the value is
		// replaced.
		if (ValueType* Existing = Find(Key))
		{
			*Existing = Value;
			return *Existing;
		}
		// The count before the append is the position the new pair will take.
		Index.emplace(Key, Pairs.Num());
		return Pairs.Emplace_GetRef(ElementType{Key, Value}).Value;
	}
	// Resets the value of a key already present to the default; FindOrAdd leaves it alone.
	ValueType& Add(const KeyType& Key) { return Add(Key, ValueType()); }
	ValueType& Emplace(const KeyType& Key, ValueType Value) { return Add(Key, std::move(Value)); }
	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ValueType* Existing = Find(Key))
		{
			return *Existing;
		}
		return Add(Key);
	}
	// The pointer leads into the pair array, so don't hold it across a call that adds, removes or
	// sorts.
	ValueType* Find(const KeyType& Key)
	{
		const auto It = Index.find(Key);
		return It == Index.end() ? nullptr : &Pairs[It->second].Value;
	}
	const ValueType* Find(const KeyType& Key) const
	{
		const auto It = Index.find(Key);
		return It == Index.end() ? nullptr : &Pairs[It->second].Value;
	}
	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Found = Find(Key);
		check(Found);
		return *Found;
	}
	const ValueType& FindChecked(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		check(Found);
		return *Found;
	}
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		return Found ? *Found : ValueType();
	}
	// Linear search by value; with duplicate values the first in iteration order wins.
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& E : Pairs)
		{
			if (E.Value == Value)
			{
				return &E.Key;
			}
		}
		return nullptr;
	}
	bool Contains(const KeyType& Key) const { return Index.find(Key) != Index.end(); }
	// Asserts that the key exists and, unlike std::map, doesn't insert it.
	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }

	int32 Remove(const KeyType& Key)
	{
		const auto It = Index.find(Key);
		if (It == Index.end())
		{
			return 0;
		}
		const int32 Removed = It->second;
		Index.erase(It);
		Pairs.RemoveAt(Removed);
		// Removing position 0 of A, B, C moves B to 0 and C to 1. This visits the whole index, so
		// removal costs linear time.
		for (auto& Entry : Index)
		{
			if (Entry.second > Removed)
			{
				--Entry.second;
			}
		}
		return 1;
	}
	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutValue)
	{
		if (const ValueType* Found = Find(Key))
		{
			// Copy before Remove, because Found points into the array that Remove shifts.
			OutValue = *Found;
			Remove(Key);
			return true;
		}
		return false;
	}
	void Empty()
	{
		Pairs.Empty();
		Index.clear();
	}
	void Reset() { Empty(); }

	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& E : Pairs)
		{
			OutKeys.Add(E.Key);
		}
		return OutKeys.Num();
	}
	void GenerateValueArray(TArray<ValueType>& OutValues) const
	{
		OutValues.Reset();
		for (const ElementType& E : Pairs)
		{
			OutValues.Add(E.Value);
		}
	}
	template <typename Predicate>
	void KeySort(Predicate Pred)
	{
		// Stable, so pairs that compare equal keep their earlier relative order.
		Pairs.StableSort([&Pred](const ElementType& A, const ElementType& B) { return Pred(A.Key, B.Key); });
		Reindex();
	}
	template <typename Predicate>
	void ValueSort(Predicate Pred)
	{
		Pairs.StableSort([&Pred](const ElementType& A, const ElementType& B) { return Pred(A.Value, B.Value); });
		Reindex();
	}

	bool operator==(const TMap& Other) const
	{
		if (Num() != Other.Num())
		{
			return false;
		}
		// Order is ignored: with equal counts, finding each pair in the other map is enough.
		for (const ElementType& E : Pairs)
		{
			const ValueType* V = Other.Find(E.Key);
			if (!V || !(*V == E.Value))
			{
				return false;
			}
		}
		return true;
	}

	// Values may be changed while iterating, but changing a Key would leave the index pointing
	// from the old one.
	auto begin() { return Pairs.begin(); }
	auto end() { return Pairs.end(); }
	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

private:
	void Reindex()
	{
		Index.clear();
		for (int32 I = 0; I < Pairs.Num(); ++I)
		{
			Index.emplace(Pairs[I].Key, I);
		}
	}

	TArray<ElementType> Pairs;
	std::unordered_map<KeyType, int32> Index;
};
