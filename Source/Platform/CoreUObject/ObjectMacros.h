/*
 * Supplies the macros that tie a C++ type to its run-time description. The Unreal-style markers
 * expand to nothing; the KALV macros do the work. A DECLARE macro in the type adds its static
 * getter, and the matching IMPLEMENT macro in one source defines that getter around a
 * function-local static, so registration happens once, on the first call. IMPLEMENT also hands the
 * getter to a static FKalvAutoRegister object and leaves a function header open, so the braces
 * after it become the reflection body. KPROP, KPROP_SET, KEVENT and KFUNC work inside that body,
 * through the builder named Reflect.
 */
#pragma once

// Markers the game code keeps for readability; reflection is registered by hand in each source.
#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UPROPERTY(...)
// Has no effect on its own. A member marked with it but not listed with KPROP is unknown to
// reflection, so MarkAsGarbage does not clear it.
#define UFUNCTION(...)
#define UMETA(...)
#define UINTERFACE(...)
// Expands to nothing, so it leaves the access level as it was, whereas DECLARE_KALV_CLASS ends in
// private. Members and constructors written after that one need their own public label if
// reflection is to reach them.
#define GENERATED_BODY()
#define GENERATED_UCLASS_BODY()
#define GENERATED_USTRUCT_BODY()

// Forward declarations are enough here, since the getters declared by the macros only return
// pointers.
class UClass;
class UScriptStruct;

// In a UObject subclass: the run-time class and the Super/ThisClass aliases.
#define DECLARE_KALV_CLASS(TClass, TSuperClass)                                                                                            \
public:                                                                                                                                    \
	using Super = TSuperClass;                                                                                                             \
	using ThisClass = TClass;                                                                                                              \
	static UClass* StaticClass();                                                                                                          \
	static const TCHAR* StaticClassName() { return TEXT(#TClass); }                                                                        \
                                                                                                                                           \
private:

// In a reflected plain record: its script struct.
#define DECLARE_KALV_STRUCT(TStruct)                                                                                                       \
public:                                                                                                                                    \
	using ThisStruct = TStruct;                                                                                                            \
	static UScriptStruct* StaticStruct();

// Registers a class and opens the body that lists its reflected members:
//   IMPLEMENT_KALV_CLASS(UFoo) { KPROP(Bar); KFUNC(ButCerrar); }
#define IMPLEMENT_KALV_CLASS(TClass)                                                                                                       \
	static void KalvReflect_##TClass(TClassBuilder<TClass>& Reflect);                                                                      \
	UClass* TClass::StaticClass()                                                                                                          \
	{                                                                                                                                      \
		static UClass* Class = KalvRegisterClass<TClass>(&KalvReflect_##TClass);                                                           \
		return Class;                                                                                                                      \
	}                                                                                                                                      \
	static const FKalvAutoRegister KalvAutoRegister_##TClass(&TClass::StaticClass);                                                        \
	static void KalvReflect_##TClass([[maybe_unused]] TClassBuilder<TClass>& Reflect)

// TStruct is pasted into function and variable names, so it must be a plain identifier without a
// namespace or scope. The getter is wrapped in a lambda that drops its result, where the class
// version passes StaticClass directly. As the registered name is the macro argument turned to
// text, renaming the struct renames it in reflection too.
#define IMPLEMENT_KALV_STRUCT(TStruct)                                                                                                     \
	static void KalvReflect_##TStruct(TStructBuilder<TStruct>& Reflect);                                                                   \
	UScriptStruct* TStruct::StaticStruct()                                                                                                 \
	{                                                                                                                                      \
		static UScriptStruct* Struct = KalvRegisterStruct<TStruct>(TEXT(#TStruct), &KalvReflect_##TStruct);                                \
		return Struct;                                                                                                                     \
	}                                                                                                                                      \
	static const FKalvAutoRegister KalvAutoRegister_##TStruct([] { TStruct::StaticStruct(); });                                            \
	static void KalvReflect_##TStruct([[maybe_unused]] TStructBuilder<TStruct>& Reflect)

// Inside a reflection body.
#define KPROP(Member) Reflect.template Property<&std::remove_reference_t<decltype(Reflect)>::OwnerType::Member>(TEXT(#Member))
// A property written through its setter: KPROP_SET(MinValue, SetMinValue).
#define KPROP_SET(Member, Setter)                                                                                                          \
	Reflect.template PropertyWithSetter<&std::remove_reference_t<decltype(Reflect)>::OwnerType::Member,                                    \
	    &std::remove_reference_t<decltype(Reflect)>::OwnerType::Setter>(TEXT(#Member))
// A delegate member bound by name: KEVENT(OnClicked).
#define KEVENT(Member) Reflect.template Event<&std::remove_reference_t<decltype(Reflect)>::OwnerType::Member>(TEXT(#Member))
// Takes the address of the member from a free function, so the method must be public there, and an
// overloaded name does not compile because the address is ambiguous.
#define KFUNC(Member) Reflect.template Function<&std::remove_reference_t<decltype(Reflect)>::OwnerType::Member>(TEXT(#Member))
