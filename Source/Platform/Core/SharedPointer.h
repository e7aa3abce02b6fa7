/*
 * Wraps the standard smart pointers under other names. TSharedPtr may be null, TSharedRef is meant
 * to hold an object at all times, and TWeakPtr observes without owning; they convert into one
 * another by passing the underlying std::shared_ptr through GetStd, so all of them share one
 * reference count. MakeShared creates an object together with its first reference, while
 * MakeShareable adopts one that already exists. TUniquePtr covers sole ownership.
 */
#pragma once

#include <memory>
#include <utility>

// Shared ownership for plain (non-object) types, with the engine's names.
template <typename T>
class TSharedRef;

template <typename T>
class TSharedPtr
{
public:
	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}
	explicit TSharedPtr(T* Raw) : Ptr(Raw) {}
	TSharedPtr(std::shared_ptr<T> P) : Ptr(std::move(P)) {}
	// Takes part in overload resolution only where U* converts to T*, so derived-to-base works and
	// unrelated types fail to compile.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSharedPtr(const TSharedPtr<U>& Other) : Ptr(Other.GetStd())
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSharedPtr(const TSharedRef<U>& Other);

	bool IsValid() const { return static_cast<bool>(Ptr); }
	explicit operator bool() const { return IsValid(); }
	T* Get() const { return Ptr.get(); }
	T* operator->() const { return Ptr.get(); }
	T& operator*() const { return *Ptr; }
	void Reset() { Ptr.reset(); }
	TSharedRef<T> ToSharedRef() const;
	long GetSharedReferenceCount() const { return Ptr.use_count(); }
	const std::shared_ptr<T>& GetStd() const { return Ptr; }

	bool operator==(const TSharedPtr& Other) const { return Ptr == Other.Ptr; }
	bool operator!=(const TSharedPtr& Other) const { return Ptr != Other.Ptr; }
	bool operator==(std::nullptr_t) const { return !Ptr; }
	bool operator!=(std::nullptr_t) const { return static_cast<bool>(Ptr); }

private:
	std::shared_ptr<T> Ptr;
};

// A shared pointer that is never null.
template <typename T>
class TSharedRef
{
public:
	// The pointer passed in must not be null, since the accessors below dereference it without a
	// test.
	explicit TSharedRef(std::shared_ptr<T> P) : Ptr(std::move(P)) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSharedRef(const TSharedRef<U>& Other) : Ptr(Other.GetStd())
	{
	}

	T* operator->() const { return Ptr.get(); }
	T& Get() const { return *Ptr; }
	T& operator*() const { return *Ptr; }
	TSharedPtr<T> ToSharedPtr() const { return TSharedPtr<T>(Ptr); }
	const std::shared_ptr<T>& GetStd() const { return Ptr; }
	bool operator==(const TSharedRef& Other) const { return Ptr == Other.Ptr; }

private:
	std::shared_ptr<T> Ptr;
};

template <typename T>
template <typename U, typename>
TSharedPtr<T>::TSharedPtr(const TSharedRef<U>& Other) : Ptr(Other.GetStd())
{
}

template <typename T>
TSharedRef<T> TSharedPtr<T>::ToSharedRef() const
{
	// Call this only on a pointer that IsValid.
	return TSharedRef<T>(Ptr);
}

template <typename T>
class TWeakPtr
{
public:
	TWeakPtr() = default;
	TWeakPtr(const TSharedPtr<T>& Shared) : Ptr(Shared.GetStd()) {}
	TWeakPtr(const TSharedRef<T>& Shared) : Ptr(Shared.GetStd()) {}

	// Yields null once the object is gone. Test the pinned result rather than calling IsValid
	// first, because the last owner may let go between the two calls.
	TSharedPtr<T> Pin() const { return TSharedPtr<T>(Ptr.lock()); }
	bool IsValid() const { return !Ptr.expired(); }
	void Reset() { Ptr.reset(); }

private:
	std::weak_ptr<T> Ptr;
};

template <typename T, typename... ArgTypes>
TSharedRef<T> MakeShared(ArgTypes&&... Args)
{
	return TSharedRef<T>(std::make_shared<T>(std::forward<ArgTypes>(Args)...));
}

template <typename T>
TSharedPtr<T> MakeShareable(T* Raw)
{
	// Takes ownership of Raw. Wrapping the same raw pointer twice would create two separate counts
	// and delete the object twice.
	return TSharedPtr<T>(Raw);
}

template <typename To, typename From>
TSharedPtr<To> StaticCastSharedPtr(const TSharedPtr<From>& P)
{
	// The cast is not checked at run time; the object must really be a To. The result shares
	// ownership with P.
	return TSharedPtr<To>(std::static_pointer_cast<To>(P.GetStd()));
}

template <typename T>
class TSharedFromThis : public std::enable_shared_from_this<T>
{
public:
	// The object must already be owned by a shared pointer, so this cannot be used in its
	// constructor.
	TSharedRef<T> AsShared() { return TSharedRef<T>(this->shared_from_this()); }
};

template <typename T>
class TUniquePtr : public std::unique_ptr<T>
{
public:
	using std::unique_ptr<T>::unique_ptr;
	// The inherited constructors leave out the base's own move constructor, so this one is needed
	// to accept a plain std::unique_ptr, as MakeUnique does.
	TUniquePtr(std::unique_ptr<T>&& P) : std::unique_ptr<T>(std::move(P)) {}
	bool IsValid() const { return static_cast<bool>(*this); }
};

template <typename T, typename... ArgTypes>
TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(std::make_unique<T>(std::forward<ArgTypes>(Args)...));
}
