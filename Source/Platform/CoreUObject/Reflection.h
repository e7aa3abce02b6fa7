/*
 * Builds run-time descriptions of classes, structs, enums and functions from C++ member pointers.
 * A getter made by an IMPLEMENT macro calls KalvRegisterClass or KalvRegisterStruct, which creates
 * the description, passes a builder to the reflection body and then finishes the type. The
 * builders use MakeProperty and MakeFunction, where the C++ type is inspected at compile time and
 * reduced to a kind plus type-erased callbacks. Code that later holds only a void pointer works
 * through those callbacks, so the pointer must really refer to the type they were made for.
 */
#pragma once

#include "CoreUObject/ObjectPtr.h"
#include "CoreUObject/UObjectGlobals.h"

#include <initializer_list>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

struct FDateTime;

// Script structs of engine value types that have no StaticStruct of their own (vectors, colours).
template <typename T>
struct TBaseStructure;

template <typename T>
concept CHasStaticStruct = requires
{
	T::StaticStruct();
};
// True only once TBaseStructure has been specialised for T, so DECLARE_KALV_BASE_STRUCT must be
// seen before the first property of that type is reflected. Otherwise the property ends up
// Unsupported.
template <typename T>
concept CHasBaseStructure = requires
{
	TBaseStructure<T>::Get();
};
template <typename T>
concept CUObjectType = std::is_base_of_v<UObject, T>;

template <typename T>
UScriptStruct* KalvGetStruct()
{
	if constexpr (CHasStaticStruct<T>)
	{
		return T::StaticStruct();
	}
	else
	{
		return TBaseStructure<T>::Get();
	}
}

// An enum's names, for enums registered with IMPLEMENT_KALV_ENUM; null otherwise.
template <typename E>
UEnum* KalvStaticEnum()
{
	return nullptr;
}

template <typename Signature>
class TDynamicDelegate;
template <typename Signature>
class TDynamicMulticastDelegate;

template <typename E>
UEnum* KalvRegisterEnum(const TCHAR* Name, std::initializer_list<std::pair<const TCHAR*, E>> Entries)
{
	UEnum* Enum = UEnum::Register(Name);
	for (const auto& [EntryName, Value] : Entries)
	{
		// Values are widened to int64, so enums of any underlying size share one entry type.
		Enum->Entries.Add({FName(EntryName), static_cast<int64>(Value)});
	}
	return Enum;
}

// Next to the enum, in its header (before any property of that type is reflected):
//   DECLARE_KALV_ENUM(EStretch::Type);
#define DECLARE_KALV_ENUM(TEnum)                                                                                                           \
	template <>                                                                                                                            \
	UEnum* KalvStaticEnum<TEnum>()

// In one source: the names a value is read and written by.
//   IMPLEMENT_KALV_ENUM(EStretch::Type, {{TEXT("None"), EStretch::None}, {TEXT("Fill"), EStretch::Fill}});
#define IMPLEMENT_KALV_ENUM(TEnum, ...)                                                                                                    \
	template <>                                                                                                                            \
	UEnum* KalvStaticEnum<TEnum>()                                                                                                         \
	{                                                                                                                                      \
		static UEnum* Enum = KalvRegisterEnum<TEnum>(TEXT(#TEnum), __VA_ARGS__);                                                           \
		return Enum;                                                                                                                       \
	}

namespace KalvReflection
{
	// These traits recognise a template and expose its arguments. The general case is false and
	// has no Element, so FillProperty may name Element only inside the branch that tested value.
	template <typename T>
	struct TIsTArray : std::false_type
	{
	};
	template <typename T>
	struct TIsTArray<TArray<T>> : std::true_type
	{
		using Element = T;
	};
	template <typename T>
	struct TIsTMap : std::false_type
	{
	};
	template <typename K, typename V>
	struct TIsTMap<TMap<K, V>> : std::true_type
	{
		using Key = K;
		using Value = V;
	};
	template <typename T>
	struct TIsObjectPtr : std::false_type
	{
	};
	template <typename T>
	struct TIsObjectPtr<TObjectPtr<T>> : std::true_type
	{
		using Element = T;
	};
	template <typename T>
	struct TIsWeakObjectPtr : std::false_type
	{
	};
	template <typename T>
	struct TIsWeakObjectPtr<TWeakObjectPtr<T>> : std::true_type
	{
		using Element = T;
	};
	template <typename T>
	struct TIsSubclassOf : std::false_type
	{
	};
	template <typename T>
	struct TIsSubclassOf<TSubclassOf<T>> : std::true_type
	{
		using Element = T;
	};

	// Lazily resolved class and struct pointers, so two classes that name each other register in any order.
	inline void SetLazyClass(FProperty& P, UClass* (*Getter)()) { P.ClassGetter = Getter; }
	inline void SetLazyStruct(FProperty& P, UScriptStruct* (*Getter)()) { P.StructGetter = Getter; }

	// Declared ahead of FillProperty because the two call each other for the contents of arrays
	// and maps.
	template <typename T>
	std::shared_ptr<FProperty> MakeProperty(FName Name);

	// Picks the kind by exact type and recurses into containers. For example, TMap<FName,
	// TArray<int32>> becomes a Map whose Inner is Name and whose ValueProperty is an Array with an
	// Int32 Inner. A new kind needs a branch here and, if it can hold object references, a case in
	// ReleaseReferences too.
	template <typename V>
	void FillProperty(FProperty& P)
	{
		using namespace KalvReflection;
		if constexpr (std::is_same_v<V, bool>)
			P.Kind = EPropertyKind::Bool;
		else if constexpr (std::is_same_v<V, int8>)
			P.Kind = EPropertyKind::Int8;
		else if constexpr (std::is_same_v<V, int16>)
			P.Kind = EPropertyKind::Int16;
		else if constexpr (std::is_same_v<V, int32>)
			P.Kind = EPropertyKind::Int32;
		else if constexpr (std::is_same_v<V, int64>)
			P.Kind = EPropertyKind::Int64;
		else if constexpr (std::is_same_v<V, uint8>)
			P.Kind = EPropertyKind::UInt8;
		else if constexpr (std::is_same_v<V, uint16>)
			P.Kind = EPropertyKind::UInt16;
		else if constexpr (std::is_same_v<V, uint32>)
			P.Kind = EPropertyKind::UInt32;
		else if constexpr (std::is_same_v<V, uint64>)
			P.Kind = EPropertyKind::UInt64;
		else if constexpr (std::is_same_v<V, float>)
			P.Kind = EPropertyKind::Float;
		else if constexpr (std::is_same_v<V, double>)
			P.Kind = EPropertyKind::Double;
		else if constexpr (std::is_same_v<V, FString>)
			P.Kind = EPropertyKind::String;
		else if constexpr (std::is_same_v<V, FName>)
			P.Kind = EPropertyKind::Name;
		else if constexpr (std::is_same_v<V, FText>)
			P.Kind = EPropertyKind::Text;
		else if constexpr (std::is_same_v<V, FDateTime>)
			P.Kind = EPropertyKind::DateTime;
		else if constexpr (std::is_enum_v<V>)
		{
			P.Kind = EPropertyKind::Enum;
			// Enums differ in width, so whoever reads the value must use this many bytes, for
			// example 1 for an enum over uint8.
			P.EnumSize = sizeof(V);
			// Null when the enum was not registered with names; the property still has kind Enum.
			P.Enum = KalvStaticEnum<V>();
		}
		else if constexpr (TIsTArray<V>::value)
		{
			using E = typename TIsTArray<V>::Element;
			P.Kind = EPropertyKind::Array;
			// The element description has no Access callback, because elements are reached through
			// ArrayAt and not through a containing object. It borrows the array's own name.
			P.Inner = MakeProperty<E>(P.Name);
			P.ArrayNum = [](const void* A) { return static_cast<const V*>(A)->Num(); };
			P.ArraySetNum = [](void* A, int32 N) { static_cast<V*>(A)->SetNum(N); };
			// The address points into the array's storage, so it must not be kept across a resize
			// through ArraySetNum.
			P.ArrayAt = [](void* A, int32 I) -> void* { return &(*static_cast<V*>(A))[I]; };
		}
		else if constexpr (TIsTMap<V>::value)
		{
			using K = typename TIsTMap<V>::Key;
			using MV = typename TIsTMap<V>::Value;
			P.Kind = EPropertyKind::Map;
			P.Inner = MakeProperty<K>(P.Name);
			// For a map, Inner describes the key and ValueProperty the value.
			P.ValueProperty = MakeProperty<MV>(P.Name);
			P.MapNum = [](const void* M) { return static_cast<const V*>(M)->Num(); };
			P.MapForEach = [](void* M, const std::function<void(void*, void*)>& Visit)
			{
				for (auto& Pair : *static_cast<V*>(M))
				{
					Visit(&Pair.Key, &Pair.Value);
				}
			};
			P.MapEmpty = [](void* M) { static_cast<V*>(M)->Empty(); };
			// Returns the slot of an existing key with its value intact, or of a newly added one,
			// so the caller can fill the value in place.
			P.MapAdd = [](void* M, const void* Key) -> void* { return &static_cast<V*>(M)->FindOrAdd(*static_cast<const K*>(Key)); };
		}
		else if constexpr (TIsObjectPtr<V>::value)
		{
			P.Kind = EPropertyKind::Object;
			// Tells ReleaseReferences that the memory holds a TObjectPtr whose count must be given
			// back. Treating it as a raw pointer would leave the count too high.
			P.bStrongReference = true;
			SetLazyClass(P, &TIsObjectPtr<V>::Element::StaticClass);
		}
		else if constexpr (std::is_pointer_v<V> && CUObjectType<std::remove_pointer_t<V>>)
		{
			P.Kind = EPropertyKind::Object;
			// The getter's address is stored, not its result. A class with a member of its own
			// type would otherwise call StaticClass again while that function's static is still
			// being initialised.
			SetLazyClass(P, &std::remove_pointer_t<V>::StaticClass);
		}
		else if constexpr (TIsWeakObjectPtr<V>::value)
		{
			// Weak references get a kind of their own and hold no count, so ReleaseReferences
			// passes them by.
			P.Kind = EPropertyKind::WeakObject;
			SetLazyClass(P, &TIsWeakObjectPtr<V>::Element::StaticClass);
		}
		else if constexpr (TIsSubclassOf<V>::value)
		{
			P.Kind = EPropertyKind::Class;
			SetLazyClass(P, &TIsSubclassOf<V>::Element::StaticClass);
		}
		else if constexpr (std::is_same_v<V, UClass*>)
		{
			P.Kind = EPropertyKind::Class;
			// A plain UClass pointer names no base class, so UObject stands as the widest bound.
			SetLazyClass(P, &UObject::StaticClass);
		}
		else if constexpr (CHasStaticStruct<V> || CHasBaseStructure<V>)
		{
			P.Kind = EPropertyKind::Struct;
			SetLazyStruct(P, &KalvGetStruct<V>);
		}
		else
		{
			// The type still compiles as a property, but generic code has no way to read it and
			// ReleaseReferences skips it.
			P.Kind = EPropertyKind::Unsupported;
		}
	}

	template <typename T>
	std::shared_ptr<FProperty> MakeProperty(FName Name)
	{
		auto P = std::make_shared<FProperty>();
		P->Name = Name;
		FillProperty<T>(*P);
		return P;
	}

	// Splits a member pointer into its class and value type. For an inherited member the class is
	// the base that declares it, not the type being reflected.
	template <typename M>
	struct TMemberTraits;
	template <typename C, typename V>
	struct TMemberTraits<V C::*>
	{
		using Class = C;
		using Value = V;
	};

	// The call signature of a dynamic delegate type, arguments decayed as reflected functions take them.
	template <typename D>
	struct TDelegateTraits;
	template <typename R, typename... A>
	struct TDelegateTraits<TDynamicDelegate<R(A...)>>
	{
		using Signature = R(std::decay_t<A>...);
		static constexpr bool bMulticast = false;
	};
	// Matches void signatures only, so a multicast delegate with a return value has no traits and
	// cannot be reflected with KEVENT.
	template <typename... A>
	struct TDelegateTraits<TDynamicMulticastDelegate<void(A...)>>
	{
		using Signature = void(std::decay_t<A>...);
		static constexpr bool bMulticast = true;
	};

	template <typename F>
	struct TMethodTraits;
	template <typename C, typename R, typename... A>
	struct TMethodTraits<R (C::*)(A...)>
	{
		using Class = C;
		using Ret = R;
		using Args = std::tuple<std::decay_t<A>...>;
		// Counts the declared parameters, including those with default arguments, so a call by
		// text must supply every one.
		static constexpr int32 Arity = sizeof...(A);
		using Signature = R(std::decay_t<A>...);
	};
	// Const methods reuse the non-const traits. Static and noexcept methods match neither form and
	// fail to compile when listed with KFUNC.
	template <typename C, typename R, typename... A>
	struct TMethodTraits<R (C::*)(A...) const> : TMethodTraits<R (C::*)(A...)>
	{
	};

	// Reading one call-by-text argument; types without a text form cannot be called from text.
	bool ParseArgument(const FString& Text, bool& Out);
	bool ParseArgument(const FString& Text, int64& Out);
	bool ParseArgument(const FString& Text, double& Out);
	bool ParseArgument(const FString& Text, FString& Out);
	bool ParseArgument(const FString& Text, FName& Out);
	bool ParseArgument(const FString& Text, FText& Out);
	// Catches the types that have no exact overload above, since int32 or float cannot bind to an
	// int64 or double reference. It parses into the wide type and casts. Enums are read as numbers
	// here: 2 is accepted, but an entry name such as Fill is refused.
	template <typename T>
	bool ParseArgument(const FString& Text, T& Out)
	{
		if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
		{
			int64 V = 0;
			if (!ParseArgument(Text, V))
			{
				return false;
			}
			Out = static_cast<T>(V);
			return true;
		}
		else if constexpr (std::is_floating_point_v<T>)
		{
			double V = 0;
			if (!ParseArgument(Text, V))
			{
				return false;
			}
			Out = static_cast<T>(V);
			return true;
		}
		else
		{
			// Such a parameter does not stop the function from being reflected; it only makes each
			// call by text return false.
			return false;
		}
	}

	// Wraps a method in two callbacks: Invoke for packed C++ values and InvokeFromText for
	// strings, which parses and then goes through Invoke. The method is a template argument, so it
	// is fixed in the generated code and takes no storage in the UFunction.
	template <auto Method>
	std::shared_ptr<UFunction> MakeFunction(FName Name)
	{
		using Traits = TMethodTraits<decltype(Method)>;
		using C = typename Traits::Class;
		using R = typename Traits::Ret;
		using Args = typename Traits::Args;
		auto F = std::make_shared<UFunction>();
		F->Name = Name;
		F->NumParams = Traits::Arity;
		// CallFunctionByName compares this with the decayed types of its arguments, and the match
		// must be exact. A method taking (const FString&, float) is recorded as (FString, float);
		// passing the literal 1 for the float gives int, and the call is refused.
		F->Signature = std::type_index(typeid(typename Traits::Signature));
		F->Invoke = [](UObject* Target, void* ArgsPtr, void* RetPtr)
		{
			// Nothing is checked at this point: the target must be a C, and ArgsPtr must point to
			// a tuple of exactly these types. The signature comparison in CallFunctionByName
			// covers the arguments.
			C* Object = static_cast<C*>(Target);
			Args& Packed = *static_cast<Args*>(ArgsPtr);
			if constexpr (std::is_void_v<R>)
			{
				// Arguments are passed as lvalues of the tuple. A method that takes a non-const
				// reference therefore changes the packed copy, not the caller's variable, and one
				// that takes an rvalue reference does not compile.
				std::apply([Object](auto&... A) { (Object->*Method)(A...); }, Packed);
			}
			else
			{
				R Result = std::apply([Object](auto&... A) -> R { return (Object->*Method)(A...); }, Packed);
				// A null RetPtr means that the caller does not want the result; the method has run
				// all the same.
				if (RetPtr)
				{
					*static_cast<std::decay_t<R>*>(RetPtr) = std::move(Result);
				}
			}
		};
		// Invoke is copied into the capture. Capturing F itself would make the function own itself
		// and never be freed.
		F->InvokeFromText = [Invoke = F->Invoke](UObject* Target, const TArray<FString>& Texts)
		{
			if (Texts.Num() != Traits::Arity)
			{
				return false;
			}
			Args Packed{};
			bool bOk = true;
			int32 Index = 0;
			// Parses from left to right and stops at the first failure, because the && skips the
			// remaining calls. With the texts 1 and x for two integers, the first is stored, the
			// second fails, and the method is not called.
			std::apply([&](auto&... A) { ((bOk = bOk && ParseArgument(Texts[Index++], A)), ...); }, Packed);
			if (!bOk)
			{
				return false;
			}
			if constexpr (std::is_void_v<R>)
			{
				Invoke(Target, &Packed, nullptr);
			}
			else
			{
				// The result is thrown away, so a caller by text learns that the call ran but not
				// what it returned.
				std::decay_t<R> Ignored{};
				Invoke(Target, &Packed, &Ignored);
			}
			return true;
		};
		return F;
	}

	void FinishClass(UClass* Class, const TCHAR* Name, UClass* Super, std::function<UObject*()> Constructor);
	void FinishStruct(UScriptStruct* Struct, const TCHAR* Name);
}

template <typename T>
class TClassBuilder
{
public:
	using OwnerType = T;
	explicit TClassBuilder(UClass* InClass) : Class(InClass) {}

	template <auto Member>
	void Property(const TCHAR* Name)
	{
		using Traits = KalvReflection::TMemberTraits<decltype(Member)>;
		auto P = KalvReflection::MakeProperty<typename Traits::Value>(FName(Name));
		// The container arrives as the address of the UObject part, so it is cast back to UObject
		// first. Going from void straight to the class would give a wrong address wherever UObject
		// is not at its start.
		P->Access = [](void* Container) -> void*
		{ return &(static_cast<typename Traits::Class*>(static_cast<UObject*>(Container))->*Member); };
		Class->OwnProperties.push_back(P);
	}
	// A property whose writes go through the class's setter (which may clamp, or flag an override).
	template <auto Member, auto Setter>
	void PropertyWithSetter(const TCHAR* Name)
	{
		// Adds the property in the ordinary way, then completes the entry just pushed, so nothing
		// may be added between these two steps.
		Property<Member>(Name);
		using Traits = KalvReflection::TMemberTraits<decltype(Member)>;
		Class->OwnProperties.back()->SetThroughSetter = [](void* Container, const std::function<bool(void*)>& Fill)
		{
			auto* Object = static_cast<typename Traits::Class*>(static_cast<UObject*>(Container));
			// Fill works on a copy that starts with the current value, so it may change just part
			// of it, and a failed Fill leaves the object untouched. The setter still sees the old
			// member value when it is called.
			typename Traits::Value Value = Object->*Member;
			if (!Fill(&Value))
			{
				return false;
			}
			(Object->*Setter)(Value);
			return true;
		};
	}
	template <auto Method>
	void Function(const TCHAR* Name)
	{
		Class->Functions.push_back(KalvReflection::MakeFunction<Method>(FName(Name)));
	}
	// A dynamic delegate member (single or multicast) others bind by function name.
	template <auto Member>
	void Event(const TCHAR* Name)
	{
		using Traits = KalvReflection::TMemberTraits<decltype(Member)>;
		using D = typename Traits::Value;
		auto E = std::make_shared<FEventProperty>();
		E->Name = FName(Name);
		// Built from decayed arguments like UFunction::Signature, so an event and a function can
		// be compared directly.
		E->Signature = std::type_index(typeid(typename KalvReflection::TDelegateTraits<D>::Signature));
		E->Bind = [](UObject* Target, UObject* Owner, FName Function)
		{
			D& Delegate = static_cast<typename Traits::Class*>(Target)->*Member;
			if constexpr (KalvReflection::TDelegateTraits<D>::bMulticast)
			{
				// A multicast delegate takes whole single delegates, so the binding is made on a
				// temporary one and added to those already there.
				typename D::FDelegate Single;
				Single.BindUFunction(Owner, Function);
				Delegate.Add(Single);
			}
			else
			{
				Delegate.BindUFunction(Owner, Function);
			}
		};
		Class->Events.push_back(E);
	}

	UClass* Class;
};

template <typename T>
class TStructBuilder
{
public:
	using OwnerType = T;
	explicit TStructBuilder(UScriptStruct* InStruct) : Struct(InStruct) {}

	template <auto Member>
	void Property(const TCHAR* Name)
	{
		using Traits = KalvReflection::TMemberTraits<decltype(Member)>;
		auto P = KalvReflection::MakeProperty<typename Traits::Value>(FName(Name));
		// Unlike in a class, the container is the address of the struct itself, so one cast is
		// enough.
		P->Access = [](void* Container) -> void* { return &(static_cast<T*>(Container)->*Member); };
		Struct->OwnProperties.push_back(P);
	}

	UScriptStruct* Struct;
};

template <typename T>
UClass* KalvRegisterClass(void (*Reflect)(TClassBuilder<T>&))
{
	UClass* Class = new UClass();
	UClass* Super = nullptr;
	if constexpr (!std::is_same_v<T, UObject>)
	{
		// Asking for the parent's class registers it first if needed, so a parent is complete
		// before its child.
		Super = T::Super::StaticClass();
	}
	std::function<UObject*()> Constructor;
	// A type with pure virtual methods or without a public default constructor leaves Constructor
	// empty. FinishClass then flags it abstract, and Construct logs a warning and returns null for
	// it.
	if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
	{
		Constructor = [] { return static_cast<UObject*>(new T()); };
	}
	TClassBuilder<T> Builder(Class);
	// The members are listed before FinishClass sets the name and parent, so a reflection body
	// must not rely on either. It also must not call its own StaticClass, which is still being
	// initialised.
	Reflect(Builder);
	KalvReflection::FinishClass(Class, T::StaticClassName(), Super, std::move(Constructor));
	return Class;
}

template <typename T>
UScriptStruct* KalvRegisterStruct(const TCHAR* Name, void (*Reflect)(TStructBuilder<T>&))
{
	UScriptStruct* Struct = new UScriptStruct();
	Struct->Size = sizeof(T);
	Struct->NewInstance = [] { return static_cast<void*>(new T()); };
	// Memory from NewInstance has to come back through the same struct's callback, as the void
	// pointer no longer carries the type.
	Struct->DeleteInstance = [](void* P) { delete static_cast<T*>(P); };
	// Assigns rather than constructs, so Dest must already hold a live instance.
	Struct->CopyInstance = [](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); };
	TStructBuilder<T> Builder(Struct);
	Reflect(Builder);
	KalvReflection::FinishStruct(Struct, Name);
	return Struct;
}

// A script struct for an engine value type, defined once in a source file:
//   IMPLEMENT_KALV_BASE_STRUCT(FVector2D) { KPROP(X); KPROP(Y); }
#define IMPLEMENT_KALV_BASE_STRUCT(TStruct)                                                                                                \
	static void KalvReflect_##TStruct(TStructBuilder<TStruct>& Reflect);                                                                   \
	UScriptStruct* TBaseStructure<TStruct>::Get()                                                                                          \
	{                                                                                                                                      \
		static UScriptStruct* Struct = KalvRegisterStruct<TStruct>(TEXT(#TStruct), &KalvReflect_##TStruct);                                \
		return Struct;                                                                                                                     \
	}                                                                                                                                      \
	static const FKalvAutoRegister KalvAutoRegister_##TStruct([] { TBaseStructure<TStruct>::Get(); });                                     \
	static void KalvReflect_##TStruct([[maybe_unused]] TStructBuilder<TStruct>& Reflect)

// Belongs in a header that reflecting sources include, while the matching IMPLEMENT macro goes in
// one source.
#define DECLARE_KALV_BASE_STRUCT(TStruct)                                                                                                  \
	template <>                                                                                                                            \
	struct TBaseStructure<TStruct>                                                                                                         \
	{                                                                                                                                      \
		static UScriptStruct* Get();                                                                                                       \
	}
