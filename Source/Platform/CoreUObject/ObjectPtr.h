/*
 * Holds the ways to refer to engine objects and classes. TObjectPtr owns one strong count on its
 * object and gives it back when it is cleared, reassigned or destroyed. FWeakObjectPtr stores an
 * array index and serial and looks the object up at each Get, and TWeakObjectPtr adds the type on
 * top. TSubclassOf holds a class pointer that was checked against T when it was set.
 */
#pragma once

#include "CoreUObject/Object.h"

#include <type_traits>

// Strong reference to an engine object: while one exists the object is not reclaimed.
template <typename T>
class TObjectPtr
{
public:
	using ElementType = T;

	TObjectPtr() = default;
	TObjectPtr(std::nullptr_t) {}
	TObjectPtr(T* InPtr) : Ptr(InPtr), Base(ToBase(InPtr)) { Acquire(); }
	TObjectPtr(const TObjectPtr& Other) : Ptr(Other.Ptr), Base(Other.Base) { Acquire(); }
	// Takes over the count that Other held, so nothing is acquired, and Other must be emptied or
	// its destructor would release that count a second time.
	TObjectPtr(TObjectPtr&& Other) noexcept : Ptr(Other.Ptr), Base(Other.Base)
	{
		Other.Ptr = nullptr;
		Other.Base = nullptr;
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr(const TObjectPtr<U>& Other) : TObjectPtr(static_cast<T*>(Other.Get()))
	{
	}
	~TObjectPtr() { Drop(); }

	TObjectPtr& operator=(const TObjectPtr& Other)
	{
		if (this != &Other)
		{
			// The new object is acquired before the old one is let go: after the swap, Copy holds
			// the old pointer and releases it at the end of the block.
			TObjectPtr Copy(Other);
			Swap(Copy);
		}
		return *this;
	}
	TObjectPtr& operator=(TObjectPtr&& Other) noexcept
	{
		if (this != &Other)
		{
			Drop();
			Ptr = Other.Ptr;
			Base = Other.Base;
			Other.Ptr = nullptr;
			Other.Base = nullptr;
		}
		return *this;
	}
	// Excludes U equal to T, leaving that case to the plain copy assignment.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
	TObjectPtr& operator=(const TObjectPtr<U>& Other)
	{
		return *this = static_cast<T*>(Other.Get());
	}
	TObjectPtr& operator=(T* InPtr)
	{
		// Copy first, then swap, also keeps assigning the pointer already held harmless: the count
		// goes up by one before it comes down by one.
		TObjectPtr Copy(InPtr);
		Swap(Copy);
		return *this;
	}
	TObjectPtr& operator=(std::nullptr_t)
	{
		Drop();
		return *this;
	}

	T* Get() const { return Ptr; }
	operator T*() const { return Ptr; }
	T* operator->() const { return Ptr; }
	T& operator*() const { return *Ptr; }
	explicit operator bool() const { return Ptr != nullptr; }
	void Reset() { Drop(); }

	template <typename U>
	bool operator==(const TObjectPtr<U>& Other) const
	{
		// Compares the UObject addresses, since pointers to one object through different types
		// need not hold the same address.
		return Base == Other.GetBase();
	}
	bool operator==(const T* Other) const { return Ptr == Other; }
	bool operator==(std::nullptr_t) const { return Ptr == nullptr; }
	UObject* GetBase() const { return Base; }

private:
	static UObject* ToBase(T* P)
	{
		if constexpr (std::is_const_v<T>)
		{
			// Counting changes the object, so a pointer to const still needs a mutable UObject to
			// count on.
			return const_cast<UObject*>(static_cast<const UObject*>(P));
		}
		else
		{
			return P;
		}
	}
	void Acquire()
	{
		if (Base)
		{
			Base->AddStrongReference();
		}
	}
	void Drop()
	{
		// Both members are cleared before the release, so this pointer already reads empty while
		// the release runs.
		UObject* Old = Base;
		Ptr = nullptr;
		Base = nullptr;
		if (Old)
		{
			Old->ReleaseStrongReference();
		}
	}
	void Swap(TObjectPtr& Other)
	{
		std::swap(Ptr, Other.Ptr);
		std::swap(Base, Other.Base);
	}

	T* Ptr = nullptr;
	// The same object as Ptr, kept as a UObject so that releasing and comparing do not need the
	// full definition of T. The two are set and cleared together.
	UObject* Base = nullptr;
};

template <typename T>
using TStrongObjectPtr = TObjectPtr<T>;

// Non-owning reference that reads empty once its object is garbage or reclaimed; it never dangles.
class FWeakObjectPtr
{
public:
	FWeakObjectPtr() = default;
	FWeakObjectPtr(const UObject* Object) { *this = Object; }
	FWeakObjectPtr& operator=(const UObject* Object);
	UObject* Get() const;
	bool IsValid() const { return Get() != nullptr; }
	// Pointed at something once that is gone now.
	bool IsStale() const { return Index != INDEX_NONE && Get() == nullptr; }
	void Reset()
	{
		Index = INDEX_NONE;
		Serial = 0;
	}
	// Compares identity, not liveness: index 5 with serial 1 differs from index 5 with serial 2,
	// even if both now read empty.
	bool operator==(const FWeakObjectPtr& Other) const { return Index == Other.Index && Serial == Other.Serial; }
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }

private:
	int32 Index = INDEX_NONE;
	int32 Serial = 0;
};

template <typename T>
class TWeakObjectPtr
{
public:
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	TWeakObjectPtr(const T* Object) : Weak(static_cast<const UObject*>(Object)) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TObjectPtr<U>& Object) : Weak(static_cast<const UObject*>(Object.Get()))
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Weak(Other.GetWeak())
	{
	}

	TWeakObjectPtr& operator=(const T* Object)
	{
		Weak = static_cast<const UObject*>(Object);
		return *this;
	}
	// The downcast holds because the constructors and assignment only take pointers convertible to
	// T.
	T* Get() const { return static_cast<T*>(Weak.Get()); }
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return IsValid(); }
	bool IsValid() const { return Weak.IsValid(); }
	bool IsStale() const { return Weak.IsStale(); }
	void Reset() { Weak.Reset(); }
	bool operator==(const TWeakObjectPtr& Other) const { return Weak == Other.Weak; }
	bool operator!=(const TWeakObjectPtr& Other) const { return Weak != Other.Weak; }
	// Compares the resolved object, so a stale pointer equals null here, though it does not equal
	// a weak pointer that was never set.
	bool operator==(const T* Other) const { return Get() == Other; }
	const FWeakObjectPtr& GetWeak() const { return Weak; }

private:
	FWeakObjectPtr Weak;
};

// A class that is T or one of its subclasses; anything else reads as none.
template <typename T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* InClass) : Class(Accept(InClass)) {}
	// No check is needed, as U converting to T already makes the class a subclass of T.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get())
	{
	}
	TSubclassOf& operator=(UClass* InClass)
	{
		Class = Accept(InClass);
		return *this;
	}
	UClass* Get() const { return Class; }
	operator UClass*() const { return Class; }
	UClass* operator->() const { return Class; }
	UClass* operator*() const { return Class; }
	explicit operator bool() const { return Class != nullptr; }
	T* GetDefaultObject() const { return Class ? static_cast<T*>(Class->GetDefaultObject()) : nullptr; }

private:
	// A class outside T's hierarchy becomes null rather than an error, so callers must test the
	// result. GetDefaultObject relies on this check for its cast.
	static UClass* Accept(UClass* C) { return (C && C->IsChildOf(T::StaticClass())) ? C : nullptr; }
	UClass* Class = nullptr;
};

template <typename T>
uint32 GetTypeHash(const TWeakObjectPtr<T>& P)
{
	return static_cast<uint32>(reinterpret_cast<uintptr_t>(P.Get()));
}

template <typename T>
struct std::hash<TObjectPtr<T>>
{
	// Hashes the same pointer that operator== compares, so equal pointers hash alike.
	size_t operator()(const TObjectPtr<T>& P) const noexcept { return std::hash<const void*>()(P.GetBase()); }
};
