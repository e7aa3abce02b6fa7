/*
 * Wraps std::vector in the engine's array interface, with int32 counts and indices and INDEX_NONE
 * for a failed search. Element access, searching, sorting and range loops go through GetData as
 * plain T pointers, while growth and removal work on the vector itself. Pointers, references and
 * iterators therefore follow the vector's rules: they end when the storage is reallocated, and
 * those at or behind a removed element end as well. Index checks rest on the check macro.
 */
#pragma once

#include "Core/CoreTypes.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

// One bool per byte; it reads and writes as a plain bool through TArray.
struct FArrayBoolElement
{
	// The only data member, so the bool lies at the start of the object and GetData can view the
	// storage as an array of bool.
	bool Value = false;
	FArrayBoolElement() = default;
	// Left implicit so that bools and ranges of bools convert on their way into the vector.
	FArrayBoolElement(bool V) : Value(V) {}
};

// Dynamic array with the engine's interface; contiguous, value semantics.
template <typename T>
class TArray
{
	// bool elements are kept one per byte, so operator[] can hand out a bool& as for any other type.
	using StorageType = std::conditional_t<std::is_same_v<T, bool>, FArrayBoolElement, T>;

public:
	using ElementType = T;
	using iterator = T*;
	using const_iterator = const T*;

	TArray() = default;
	TArray(std::initializer_list<T> Init) : Data(Init.begin(), Init.end()) {}
	TArray(const T* Ptr, int32 Count) : Data(Ptr, Ptr + Count) {}
	explicit TArray(std::vector<T> V)
	{
		// std::vector<bool> packs its bits and is another type than the storage here, so its
		// elements are copied one by one; other vectors are moved in whole.
		if constexpr (std::is_same_v<T, bool>)
		{
			Data.assign(V.begin(), V.end());
		}
		else
		{
			Data = std::move(V);
		}
	}

	int32 Num() const { return static_cast<int32>(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	T* GetData() { return reinterpret_cast<T*>(Data.data()); }
	const T* GetData() const { return reinterpret_cast<const T*>(Data.data()); }
	SIZE_T GetTypeSize() const { return sizeof(T); }
	int32 Max() const { return static_cast<int32>(Data.capacity()); }

	T& operator[](int32 Index)
	{
		check(IsValidIndex(Index));
		return GetData()[Index];
	}
	const T& operator[](int32 Index) const
	{
		check(IsValidIndex(Index));
		return GetData()[Index];
	}

	// Counts back from the end: with five elements, Last(1) is index 3. On an empty array the
	// index becomes -1, which the check in operator[] refuses.
	T& Last(int32 IndexFromEnd = 0) { return (*this)[Num() - 1 - IndexFromEnd]; }
	const T& Last(int32 IndexFromEnd = 0) const { return (*this)[Num() - 1 - IndexFromEnd]; }
	T& Top() { return Last(); }

	int32 Add(const T& Item)
	{
		Data.push_back(Item);
		return Num() - 1;
	}
	int32 Add(T&& Item)
	{
		Data.push_back(std::move(Item));
		return Num() - 1;
	}
	template <typename... ArgsType>
	int32 Emplace(ArgsType&&... Args)
	{
		Data.emplace_back(std::forward<ArgsType>(Args)...);
		return Num() - 1;
	}
	template <typename... ArgsType>
	T& Emplace_GetRef(ArgsType&&... Args)
	{
		Data.emplace_back(std::forward<ArgsType>(Args)...);
		return Last();
	}
	int32 AddDefaulted(int32 Count = 1)
	{
		// The old count is the index of the first new element: adding 2 to an array of 3 returns
		// 3.
		const int32 First = Num();
		Data.resize(Data.size() + static_cast<SIZE_T>(Count));
		return First;
	}
	T& AddDefaulted_GetRef()
	{
		Data.emplace_back();
		return Last();
	}
	// The vector's resize value-initialises new elements, so numbers and pointers already start at
	// zero.
	int32 AddZeroed(int32 Count = 1) { return AddDefaulted(Count); }
	int32 AddUnique(const T& Item)
	{
		// A linear search by ==; an item already present gives back its existing index and nothing
		// is added.
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}
	void Push(const T& Item) { Add(Item); }
	T Pop()
	{
		// The value is moved out first, because pop_back destroys the slot.
		T Value = std::move(Last());
		Data.pop_back();
		return Value;
	}

	void Append(const TArray& Other) { Data.insert(Data.end(), Other.Data.begin(), Other.Data.end()); }
	void Append(const T* Ptr, int32 Count) { Data.insert(Data.end(), Ptr, Ptr + Count); }

	void Insert(const T& Item, int32 Index)
	{
		// Index may equal Num(), which inserts at the end.
		check(Index >= 0 && Index <= Num());
		Data.insert(Data.begin() + Index, Item);
	}
	void Insert(T&& Item, int32 Index)
	{
		check(Index >= 0 && Index <= Num());
		Data.insert(Data.begin() + Index, std::move(Item));
	}

	void RemoveAt(int32 Index, int32 Count = 1)
	{
		check(Index >= 0 && Count >= 0 && Index + Count <= Num());
		Data.erase(Data.begin() + Index, Data.begin() + Index + Count);
	}
	void RemoveAtSwap(int32 Index)
	{
		check(IsValidIndex(Index));
		// The last element fills the gap, so nothing else shifts but the order changes: removing
		// index 1 from A, B, C, D leaves A, D, C.
		std::swap((*this)[Index], Last());
		Data.pop_back();
	}
	// Removes every element equal to Item; returns how many.
	int32 Remove(const T& Item)
	{
		return RemoveAll([&Item](const T& Other) { return Other == Item; });
	}
	int32 RemoveSingle(const T& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}
	template <typename Predicate>
	int32 RemoveAll(Predicate Pred)
	{
		// remove_if packs the kept elements at the front in their old order, and the resize then
		// cuts the leftover tail. Removing the even numbers from 1, 2, 3, 4 leaves 1, 3 and
		// returns 2.
		T* NewEnd = std::remove_if(begin(), end(), Pred);
		const int32 Removed = static_cast<int32>(end() - NewEnd);
		Data.resize(Data.size() - static_cast<SIZE_T>(Removed));
		return Removed;
	}

	void Empty(int32 Slack = 0)
	{
		// clear keeps the capacity. With no slack asked for, shrink_to_fit then requests its
		// release; Reset below keeps it for refilling.
		Data.clear();
		if (Slack > 0)
		{
			Data.reserve(static_cast<SIZE_T>(Slack));
		}
		else
		{
			Data.shrink_to_fit();
		}
	}
	void Reset(int32 NewSize = 0)
	{
		Data.clear();
		Data.reserve(static_cast<SIZE_T>(NewSize));
	}
	void Reserve(int32 Count) { Data.reserve(static_cast<SIZE_T>(Count)); }
	// A negative count is treated as zero; without that the cast would turn it into a huge size.
	void SetNum(int32 NewNum) { Data.resize(static_cast<SIZE_T>(std::max(NewNum, 0))); }
	void SetNumZeroed(int32 NewNum) { SetNum(NewNum); }
	// Replaces the whole content. The explicit StorageType turns a bool into its one-byte element.
	void Init(const T& Value, int32 Count) { Data.assign(static_cast<SIZE_T>(std::max(Count, 0)), StorageType(Value)); }
	void Shrink() { Data.shrink_to_fit(); }
	void Swap(int32 A, int32 B) { std::swap((*this)[A], (*this)[B]); }

	int32 Find(const T& Item) const
	{
		const T* It = std::find(begin(), end(), Item);
		return It == end() ? INDEX_NONE : static_cast<int32>(It - begin());
	}
	bool Find(const T& Item, int32& OutIndex) const
	{
		OutIndex = Find(Item);
		return OutIndex != INDEX_NONE;
	}
	// Walks from the back, so among duplicates the highest index is returned.
	int32 FindLast(const T& Item) const
	{
		for (int32 I = Num() - 1; I >= 0; --I)
		{
			if ((*this)[I] == Item)
			{
				return I;
			}
		}
		return INDEX_NONE;
	}
	template <typename Predicate>
	int32 IndexOfByPredicate(Predicate Pred) const
	{
		const T* It = std::find_if(begin(), end(), Pred);
		return It == end() ? INDEX_NONE : static_cast<int32>(It - begin());
	}
	// Returns a pointer into the array, or null when nothing matches; adding elements may
	// invalidate it.
	template <typename Predicate>
	T* FindByPredicate(Predicate Pred)
	{
		T* It = std::find_if(begin(), end(), Pred);
		return It == end() ? nullptr : It;
	}
	template <typename Predicate>
	const T* FindByPredicate(Predicate Pred) const
	{
		const T* It = std::find_if(begin(), end(), Pred);
		return It == end() ? nullptr : It;
	}
	bool Contains(const T& Item) const { return Find(Item) != INDEX_NONE; }
	template <typename Predicate>
	bool ContainsByPredicate(Predicate Pred) const
	{
		return IndexOfByPredicate(Pred) != INDEX_NONE;
	}
	template <typename Predicate>
	TArray FilterByPredicate(Predicate Pred) const
	{
		TArray Out;
		for (const T& Item : *this)
		{
			if (Pred(Item))
			{
				Out.Add(Item);
			}
		}
		return Out;
	}

	// Like the engine's Sort: unstable. StableSort keeps the order of equal elements.
	void Sort() { std::sort(begin(), end()); }
	// The predicate says whether its first argument goes before the second and must be a strict
	// ordering, false for equal elements.
	template <typename Predicate>
	void Sort(Predicate Pred)
	{
		std::sort(begin(), end(), Pred);
	}
	void StableSort() { std::stable_sort(begin(), end()); }
	template <typename Predicate>
	void StableSort(Predicate Pred)
	{
		std::stable_sort(begin(), end(), Pred);
	}

	// The form of std::equal with both ends also compares lengths, so arrays of different size are
	// unequal.
	bool operator==(const TArray& Other) const { return std::equal(begin(), end(), Other.begin(), Other.end()); }
	bool operator!=(const TArray& Other) const { return !(*this == Other); }
	TArray& operator+=(const TArray& Other)
	{
		Append(Other);
		return *this;
	}

	iterator begin() { return GetData(); }
	iterator end() { return GetData() + Num(); }
	const_iterator begin() const { return GetData(); }
	const_iterator end() const { return GetData() + Num(); }

private:
	std::vector<StorageType> Data;
};
