#pragma once

#include "CoreUObject/ObjectPtr.h"

#include <functional>
#include <tuple>
#include <type_traits>

// "&UFoo::ButCerrar" -> "ButCerrar": the name a dynamic binding is known by.
FName KalvFunctionNameFromText(const TCHAR* Text);

// A delegate bound to an object and a function name. A destroyed object, or a name the object's
// class does not have, makes the call do nothing.
template <typename Signature>
class TDynamicDelegate;

template <typename RetType, typename... ArgTypes>
class TDynamicDelegate<RetType(ArgTypes...)>
{
public:
	TDynamicDelegate() = default;

	void BindUFunction(UObject* Object, const FName& FunctionName)
	{
		Target = Object;
		Function = FunctionName;
		Direct = nullptr;
	}
	template <typename UserClass, typename Method>
	void __Internal_BindDynamic(UserClass* Object, Method M, FName FunctionName)
	{
		Target = static_cast<UObject*>(Object);
		Function = FunctionName;
		Direct = [M](UObject* O, ArgTypes... Args) -> RetType { return (static_cast<UserClass*>(O)->*M)(Args...); };
	}
	void Unbind()
	{
		Target.Reset();
		Function = NAME_None;
		Direct = nullptr;
	}

	bool IsBound() const
	{
		UObject* O = Target.Get();
		return O && (Direct || Resolve(O));
	}
	bool IsBoundToObject(const UObject* Object) const { return Target.Get() == Object && Object; }
	UObject* GetUObject() const { return Target.Get(); }
	FName GetFunctionName() const { return Function; }

	RetType Execute(ArgTypes... Args) const
	{
		UObject* O = Target.Get();
		if (O && Direct)
		{
			return Direct(O, Args...);
		}
		UFunction* F = O ? Resolve(O) : nullptr;
		if (!F)
		{
			if constexpr (!std::is_void_v<RetType>)
			{
				return RetType();
			}
			else
			{
				return;
			}
		}
		std::tuple<std::decay_t<ArgTypes>...> Packed(Args...);
		if constexpr (std::is_void_v<RetType>)
		{
			F->Invoke(O, &Packed, nullptr);
		}
		else
		{
			RetType Result{};
			F->Invoke(O, &Packed, &Result);
			return Result;
		}
	}
	bool ExecuteIfBound(ArgTypes... Args) const
	{
		if (!IsBound())
		{
			return false;
		}
		Execute(Args...);
		return true;
	}

	bool operator==(const TDynamicDelegate& Other) const { return Target == Other.Target && Function == Other.Function; }

private:
	UFunction* Resolve(UObject* O) const
	{
		UFunction* F = O->FindFunction(Function);
		using FSig = RetType(std::decay_t<ArgTypes>...);
		return (F && F->Signature == std::type_index(typeid(FSig))) ? F : nullptr;
	}

	TWeakObjectPtr<UObject> Target;
	FName Function;
	std::function<RetType(UObject*, ArgTypes...)> Direct;
};

template <typename Signature>
class TDynamicMulticastDelegate;

template <typename... ArgTypes>
class TDynamicMulticastDelegate<void(ArgTypes...)>
{
public:
	using FDelegate = TDynamicDelegate<void(ArgTypes...)>;

	template <typename UserClass, typename Method>
	void __Internal_AddDynamic(UserClass* Object, Method M, FName FunctionName)
	{
		FDelegate D;
		D.__Internal_BindDynamic(Object, M, FunctionName);
		Bindings.Add(D);
	}
	template <typename UserClass, typename Method>
	void __Internal_AddUniqueDynamic(UserClass* Object, Method M, FName FunctionName)
	{
		if (!Contains(Object, FunctionName))
		{
			__Internal_AddDynamic(Object, M, FunctionName);
		}
	}
	template <typename UserClass, typename Method>
	void __Internal_RemoveDynamic(UserClass* Object, Method, FName FunctionName)
	{
		Remove(Object, FunctionName);
	}
	template <typename UserClass, typename Method>
	bool __Internal_IsAlreadyBound(UserClass* Object, Method, FName FunctionName) const
	{
		return Contains(Object, FunctionName);
	}
	void Add(const FDelegate& D) { Bindings.Add(D); }
	void AddUnique(const FDelegate& D)
	{
		if (!Bindings.Contains(D))
		{
			Bindings.Add(D);
		}
	}
	void Remove(const UObject* Object, FName FunctionName)
	{
		Bindings.RemoveAll([&](const FDelegate& D) { return D.GetUObject() == Object && D.GetFunctionName() == FunctionName; });
	}
	void RemoveAll(const UObject* Object)
	{
		Bindings.RemoveAll([&](const FDelegate& D) { return D.GetUObject() == Object; });
	}
	bool Contains(const UObject* Object, FName FunctionName) const
	{
		return Bindings.ContainsByPredicate(
		    [&](const FDelegate& D) { return D.GetUObject() == Object && D.GetFunctionName() == FunctionName; });
	}
	void Clear() { Bindings.Empty(); }
	bool IsBound() const
	{
		return Bindings.ContainsByPredicate([](const FDelegate& D) { return D.IsBound(); });
	}
	// A handler may add or remove bindings, or destroy its own object: the broadcast runs on a copy.
	void Broadcast(ArgTypes... Args) const
	{
		const TArray<FDelegate> Snapshot = Bindings;
		for (const FDelegate& D : Snapshot)
		{
			D.ExecuteIfBound(Args...);
		}
	}
	int32 Num() const { return Bindings.Num(); }

private:
	TArray<FDelegate> Bindings;
};

#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, FuncName, KalvFunctionNameFromText(TEXT(#FuncName)))
#define AddUniqueDynamic(UserObject, FuncName) __Internal_AddUniqueDynamic(UserObject, FuncName, KalvFunctionNameFromText(TEXT(#FuncName)))
#define RemoveDynamic(UserObject, FuncName) __Internal_RemoveDynamic(UserObject, FuncName, KalvFunctionNameFromText(TEXT(#FuncName)))
#define IsAlreadyBound(UserObject, FuncName) __Internal_IsAlreadyBound(UserObject, FuncName, KalvFunctionNameFromText(TEXT(#FuncName)))
#define BindDynamic(UserObject, FuncName) __Internal_BindDynamic(UserObject, FuncName, KalvFunctionNameFromText(TEXT(#FuncName)))
#define BindUFunctionByName(UserObject, Name) BindUFunction(UserObject, Name)

// The parameter names the engine's macros carry are dropped; only the types matter here.
#define DECLARE_DYNAMIC_DELEGATE(Name) using Name = TDynamicDelegate<void()>
#define DECLARE_DYNAMIC_DELEGATE_OneParam(Name, T1, N1) using Name = TDynamicDelegate<void(T1)>
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(Name, T1, N1, T2, N2) using Name = TDynamicDelegate<void(T1, T2)>
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3) using Name = TDynamicDelegate<void(T1, T2, T3)>
#define DECLARE_DYNAMIC_DELEGATE_RetVal(Ret, Name) using Name = TDynamicDelegate<Ret()>
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(Ret, Name, T1, N1) using Name = TDynamicDelegate<Ret(T1)>
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(Ret, Name, T1, N1, T2, N2) using Name = TDynamicDelegate<Ret(T1, T2)>
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(Name) using Name = TDynamicMulticastDelegate<void()>
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(Name, T1, N1) using Name = TDynamicMulticastDelegate<void(T1)>
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(Name, T1, N1, T2, N2) using Name = TDynamicMulticastDelegate<void(T1, T2)>
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(Name, T1, N1, T2, N2, T3, N3)                                                       \
	using Name = TDynamicMulticastDelegate<void(T1, T2, T3)>
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(Name, T1, N1, T2, N2, T3, N3, T4, N4)                                                \
	using Name = TDynamicMulticastDelegate<void(T1, T2, T3, T4)>
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(Name, T1, N1, T2, N2, T3, N3, T4, N4, T5, N5)                                        \
	using Name = TDynamicMulticastDelegate<void(T1, T2, T3, T4, T5)>
