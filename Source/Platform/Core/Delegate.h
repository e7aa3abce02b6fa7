/*
 * Wraps callables behind one function signature, singly or as a list of handlers called together.
 * Each bind stores the callable, an optional liveness check and the owner's address.
 * ExecuteIfBound() and Broadcast() consult the check first, so a binding whose object has died is
 * skipped, while the address serves lookup and bulk removal. The multicast form keeps its bindings
 * in an array keyed by handle, and the macros at the end name aliases of either form.
 */
#pragma once

#include "Core/Array.h"
#include "Core/CoreTypes.h"

#include <functional>
#include <memory>
#include <utility>

// Identifies one binding of a multicast delegate, for removal.
class FDelegateHandle
{
public:
	FDelegateHandle() = default;
	static FDelegateHandle New();
	bool IsValid() const { return Id != 0; }
	void Reset() { Id = 0; }
	bool operator==(const FDelegateHandle& Other) const { return Id == Other.Id; }
	bool operator!=(const FDelegateHandle& Other) const { return Id != Other.Id; }

private:
	// Zero marks a handle with no binding; New() counts from 1, so a default handle never equals
	// an issued one.
	uint64 Id = 0;
};

// Liveness of an engine object a binding is tied to. The object layer supplies
// KalvMakeLivenessCheck(UObject-derived*) so bindings to a destroyed object run nothing.
using FLivenessCheck = std::function<bool()>;

// Non-object owners are always alive.
inline FLivenessCheck KalvMakeLivenessCheck(const void*) { return nullptr; }

template <typename Signature>
class TDelegate;

template <typename RetType, typename... ArgTypes>
class TDelegate<RetType(ArgTypes...)>
{
public:
	using FFunc = std::function<RetType(ArgTypes...)>;

	TDelegate() = default;

	template <typename Functor>
	static TDelegate CreateLambda(Functor&& F)
	{
		TDelegate D;
		D.BindLambda(std::forward<Functor>(F));
		return D;
	}
	template <typename UserClass, typename Method>
	static TDelegate CreateRaw(UserClass* Object, Method M)
	{
		TDelegate D;
		D.BindRaw(Object, M);
		return D;
	}
	template <typename UserClass, typename Method>
	static TDelegate CreateUObject(UserClass* Object, Method M)
	{
		TDelegate D;
		D.BindUObject(Object, M);
		return D;
	}
	static TDelegate CreateStatic(RetType (*F)(ArgTypes...))
	{
		TDelegate D;
		D.BindStatic(F);
		return D;
	}

	template <typename Functor>
	void BindLambda(Functor&& F)
	{
		Func = FFunc(std::forward<Functor>(F));
		// Cleared so that a rebind is not still gated by the previous object's liveness.
		Alive = nullptr;
		Owner = nullptr;
	}
	void BindStatic(RetType (*F)(ArgTypes...))
	{
		Func = F;
		Alive = nullptr;
		Owner = nullptr;
	}
	template <typename UserClass, typename Method>
	void BindRaw(UserClass* Object, Method M)
	{
		// Object is captured as a plain pointer and nothing checks it later, so it must outlive
		// the binding or be unbound first.
		Func = [Object, M](ArgTypes... Args) -> RetType { return (Object->*M)(std::forward<ArgTypes>(Args)...); };
		Alive = nullptr;
		Owner = Object;
	}
	// Bound weakly: once the object is gone the delegate is unbound.
	template <typename UserClass, typename Method>
	void BindUObject(UserClass* Object, Method M)
	{
		Func = [Object, M](ArgTypes... Args) -> RetType { return (Object->*M)(std::forward<ArgTypes>(Args)...); };
		// The overload is chosen by Object's static type. A type with no closer match falls to the
		// const void* version, whose empty result makes this behave like BindRaw().
		Alive = KalvMakeLivenessCheck(Object);
		Owner = Object;
	}
	template <typename UserClass, typename Functor>
	void BindWeakLambda(UserClass* Object, Functor&& F)
	{
		Func = FFunc(std::forward<Functor>(F));
		Alive = KalvMakeLivenessCheck(Object);
		Owner = Object;
	}

	// An empty Alive means there is nothing to check, so lambda, static and raw bindings count as
	// live whenever Func is set.
	bool IsBound() const { return static_cast<bool>(Func) && (!Alive || Alive()); }
	bool IsBoundToObject(const void* Object) const { return IsBound() && Owner == Object; }
	void Unbind()
	{
		Func = nullptr;
		Alive = nullptr;
		Owner = nullptr;
	}
	// Returned without a liveness check, unlike IsBoundToObject(), so RemoveAll() can still match
	// a binding whose object is gone.
	const void* GetOwner() const { return Owner; }

	RetType Execute(ArgTypes... Args) const
	{
		check(IsBound());
		return Func(std::forward<ArgTypes>(Args)...);
	}
	// Runs the binding when there is a live one; returns whether it ran.
	bool ExecuteIfBound(ArgTypes... Args) const
	{
		if (!IsBound())
		{
			return false;
		}
		Func(std::forward<ArgTypes>(Args)...);
		return true;
	}

private:
	FFunc Func;
	FLivenessCheck Alive;
	const void* Owner = nullptr;
};

template <typename Signature>
class TMulticastDelegate;

template <typename... ArgTypes>
class TMulticastDelegate<void(ArgTypes...)>
{
public:
	using FDelegate = TDelegate<void(ArgTypes...)>;

	FDelegateHandle Add(const FDelegate& D)
	{
		const FDelegateHandle Handle = FDelegateHandle::New();
		// Adding the same delegate twice stores two bindings with separate handles, and a
		// broadcast runs both.
		Bindings->Add({Handle, D});
		return Handle;
	}
	template <typename Functor>
	FDelegateHandle AddLambda(Functor&& F)
	{
		return Add(FDelegate::CreateLambda(std::forward<Functor>(F)));
	}
	template <typename UserClass, typename Method>
	FDelegateHandle AddRaw(UserClass* Object, Method M)
	{
		return Add(FDelegate::CreateRaw(Object, M));
	}
	template <typename UserClass, typename Method>
	FDelegateHandle AddUObject(UserClass* Object, Method M)
	{
		return Add(FDelegate::CreateUObject(Object, M));
	}
	template <typename UserClass, typename Functor>
	FDelegateHandle AddWeakLambda(UserClass* Object, Functor&& F)
	{
		FDelegate D;
		D.BindWeakLambda(Object, std::forward<Functor>(F));
		return Add(D);
	}
	bool Remove(FDelegateHandle Handle)
	{
		return Bindings->RemoveAll([Handle](const FBinding& B) { return B.Handle == Handle; }) > 0;
	}
	int32 RemoveAll(const void* Object)
	{
		// Lambda and static bindings have a null owner, so passing null removes them all.
		// Otherwise Object must be the address that was bound; with multiple inheritance, a
		// pointer to another base can differ.
		return Bindings->RemoveAll([Object](const FBinding& B) { return B.Delegate.GetOwner() == Object; });
	}
	void Clear() { Bindings->Empty(); }
	bool IsBound() const
	{
		for (const FBinding& B : *Bindings)
		{
			if (B.Delegate.IsBound())
			{
				return true;
			}
		}
		return false;
	}
	// Bindings added or removed by a handler take effect from the next broadcast.
	void Broadcast(ArgTypes... Args) const
	{
		// The copy keeps the loop valid when a handler changes the array. If the first of two
		// handlers removes the second, the second still runs this time.
		const TArray<FBinding> Snapshot = *Bindings;
		for (const FBinding& B : Snapshot)
		{
			// Passed as lvalues, not forwarded: moving them into the first handler could leave
			// later ones with emptied values.
			B.Delegate.ExecuteIfBound(Args...);
		}
	}

private:
	struct FBinding
	{
		FDelegateHandle Handle;
		FDelegate Delegate;
	};
	// Heap-held so a copy of the owner's delegate member does not share or lose bindings by accident.
	std::unique_ptr<TArray<FBinding>> Bindings = std::make_unique<TArray<FBinding>>();

public:
	TMulticastDelegate() = default;
	// Declaring the copy operations suppresses implicit moves, so std::move copies too. That keeps
	// Bindings non-null in the source, which the other methods dereference unchecked.
	TMulticastDelegate(const TMulticastDelegate& Other) : Bindings(std::make_unique<TArray<FBinding>>(*Other.Bindings)) {}
	TMulticastDelegate& operator=(const TMulticastDelegate& Other)
	{
		*Bindings = *Other.Bindings;
		return *this;
	}
};

// The variadic part becomes the parameter list: DECLARE_DELEGATE_OneParam(FOnDone, int32) gives
// TDelegate<void(int32)>. A type with a top-level comma, such as a two-argument template, would be
// split and needs an alias first.
#define FUNC_DECLARE_DELEGATE(Name, Ret, ...) using Name = TDelegate<Ret(__VA_ARGS__)>
#define FUNC_DECLARE_MULTICAST_DELEGATE(Name, ...) using Name = TMulticastDelegate<void(__VA_ARGS__)>

#define DECLARE_DELEGATE(Name) FUNC_DECLARE_DELEGATE(Name, void)
#define DECLARE_DELEGATE_OneParam(Name, T1) FUNC_DECLARE_DELEGATE(Name, void, T1)
#define DECLARE_DELEGATE_TwoParams(Name, T1, T2) FUNC_DECLARE_DELEGATE(Name, void, T1, T2)
#define DECLARE_DELEGATE_ThreeParams(Name, T1, T2, T3) FUNC_DECLARE_DELEGATE(Name, void, T1, T2, T3)
#define DECLARE_DELEGATE_FourParams(Name, T1, T2, T3, T4) FUNC_DECLARE_DELEGATE(Name, void, T1, T2, T3, T4)
#define DECLARE_DELEGATE_RetVal(Ret, Name) FUNC_DECLARE_DELEGATE(Name, Ret)
#define DECLARE_DELEGATE_RetVal_OneParam(Ret, Name, T1) FUNC_DECLARE_DELEGATE(Name, Ret, T1)
#define DECLARE_DELEGATE_RetVal_TwoParams(Ret, Name, T1, T2) FUNC_DECLARE_DELEGATE(Name, Ret, T1, T2)
#define DECLARE_MULTICAST_DELEGATE(Name) FUNC_DECLARE_MULTICAST_DELEGATE(Name)
#define DECLARE_MULTICAST_DELEGATE_OneParam(Name, T1) FUNC_DECLARE_MULTICAST_DELEGATE(Name, T1)
#define DECLARE_MULTICAST_DELEGATE_TwoParams(Name, T1, T2) FUNC_DECLARE_MULTICAST_DELEGATE(Name, T1, T2)
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(Name, T1, T2, T3) FUNC_DECLARE_MULTICAST_DELEGATE(Name, T1, T2, T3)
#define DECLARE_MULTICAST_DELEGATE_FourParams(Name, T1, T2, T3, T4) FUNC_DECLARE_MULTICAST_DELEGATE(Name, T1, T2, T3, T4)
