#pragma once

#include "Core/CoreMinimal.h"
#include "CoreUObject/ObjectMacros.h"

#include <functional>
#include <memory>
#include <tuple>
#include <typeindex>
#include <vector>

class UObject;
class UClass;
class UScriptStruct;
class UEnum;

enum class EPropertyKind : uint8
{
	Bool,
	Int8,
	Int16,
	Int32,
	Int64,
	UInt8,
	UInt16,
	UInt32,
	UInt64,
	Float,
	Double,
	String,
	Name,
	Text,
	Enum,
	Struct,
	DateTime,
	Object,
	WeakObject,
	Class,
	Array,
	Map,
	Unsupported
};

// One reflected field: its name, its type and how to reach it inside its container.
class FProperty
{
public:
	FName Name;
	EPropertyKind Kind = EPropertyKind::Unsupported;
	// Struct: the record type. Object, WeakObject, Class: the class it points to. Resolved on first use.
	UScriptStruct* (*StructGetter)() = nullptr;
	UClass* (*ClassGetter)() = nullptr;
	UScriptStruct* GetStruct() const { return StructGetter ? StructGetter() : nullptr; }
	UClass* GetPropertyClass() const { return ClassGetter ? ClassGetter() : nullptr; }
	UEnum* Enum = nullptr;
	int32 EnumSize = 0;
	// Object: held through TObjectPtr (keeps the target alive) rather than a raw pointer.
	bool bStrongReference = false;
	// Array: the element; Map: key (Inner) and value (ValueProperty). Their accessors are identity.
	std::shared_ptr<FProperty> Inner;
	std::shared_ptr<FProperty> ValueProperty;

	// Array operations on the container value this property describes.
	int32 (*ArrayNum)(const void* Array) = nullptr;
	void (*ArraySetNum)(void* Array, int32 Num) = nullptr;
	void* (*ArrayAt)(void* Array, int32 Index) = nullptr;
	// Map operations: iterate pairs, clear, add a default-valued key and return the value's address.
	int32 (*MapNum)(const void* Map) = nullptr;
	void (*MapForEach)(void* Map, const std::function<void(void* Key, void* Value)>& Visit) = nullptr;
	void (*MapEmpty)(void* Map) = nullptr;
	void* (*MapAdd)(void* Map, const void* Key) = nullptr;

	// Address of this property's value in a container (an object or a record); nullptr gives identity.
	void* (*Access)(void* Container) = nullptr;
	// Set through the class's own setter: Fill writes a copy of the current value, which is handed to
	// the setter only when Fill succeeds. Null for a plain field.
	bool (*SetThroughSetter)(void* Container, const std::function<bool(void* Value)>& Fill) = nullptr;

	void* ContainerPtrToValuePtr(void* Container) const { return Access ? Access(Container) : Container; }
	const void* ContainerPtrToValuePtr(const void* Container) const { return ContainerPtrToValuePtr(const_cast<void*>(Container)); }
	template <typename T>
	T* ValuePtr(void* Container) const
	{
		return static_cast<T*>(ContainerPtrToValuePtr(Container));
	}
	FString GetName() const { return Name.ToString(); }
	// Reads an integer-like value (ints, enums, bool) of this property's kind.
	int64 GetIntegerValue(const void* ValuePtr) const;
	void SetIntegerValue(void* ValuePtr, int64 Value) const;
	double GetFloatingValue(const void* ValuePtr) const;
	void SetFloatingValue(void* ValuePtr, double Value) const;
	bool IsInteger() const;
	bool IsFloating() const { return Kind == EPropertyKind::Float || Kind == EPropertyKind::Double; }
};

// A delegate member others bind by name (a layout's events): its signature and how to bind it.
class FEventProperty
{
public:
	FName Name;
	std::type_index Signature = typeid(void);
	// Binds Owner's function to the event of Target; a multicast event adds it.
	void (*Bind)(UObject* Target, UObject* Owner, FName FunctionName) = nullptr;
};

// A function callable by name, with typed arguments or from text.
class UFunction
{
public:
	FName Name;
	int32 NumParams = 0;
	std::type_index Signature = typeid(void);
	// Args is a std::tuple<decay_t<Params>...>*, Ret points to the return value or is null.
	std::function<void(UObject* Target, void* Args, void* Ret)> Invoke;
	// Parses each argument from its text; false when one cannot be read or the count is off.
	std::function<bool(UObject* Target, const TArray<FString>& Args)> InvokeFromText;

	FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
};

class UEnum
{
public:
	// A new enum description that lives for the run (see IMPLEMENT_KALV_ENUM); several names may share a value.
	static UEnum* Register(const TCHAR* Name);
	FName Name;
	TArray<TPair<FName, int64>> Entries;
	FString GetNameStringByValue(int64 Value) const;
	int64 GetValueByNameString(const FString& Name, int64 Default = -1) const;
};

// A record or class type: its properties in declaration order, base type first.
class UStruct
{
public:
	virtual ~UStruct() = default;

	FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	UStruct* GetSuperStruct() const { return SuperStruct; }
	bool IsChildOf(const UStruct* Other) const;
	// Own and inherited properties, base type's first.
	const std::vector<const FProperty*>& GetProperties() const;
	const FProperty* FindPropertyByName(FName PropName) const;

	FName Name;
	UStruct* SuperStruct = nullptr;
	std::vector<std::shared_ptr<FProperty>> OwnProperties;

private:
	mutable std::vector<const FProperty*> AllProperties;
	mutable bool bPropertiesCached = false;
};

class UScriptStruct : public UStruct
{
public:
	int32 Size = 0;
	std::function<void*()> NewInstance;
	std::function<void(void*)> DeleteInstance;
	std::function<void(void* Dest, const void* Src)> CopyInstance;
};

enum EClassFlags : uint32
{
	CLASS_None = 0,
	CLASS_Abstract = 1 << 0,
	// Made at run time from an asset (a widget layout, a level actor class) on a native parent.
	CLASS_AssetGenerated = 1 << 1,
};

class UClass : public UStruct
{
public:
	UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
	// Own or inherited function, found without regard to case.
	UFunction* FindFunctionByName(FName FuncName) const;
	// Own or inherited event, found without regard to case.
	const FEventProperty* FindEventByName(FName EventName) const;
	bool HasAnyClassFlags(uint32 F) const { return (ClassFlags & F) != 0; }
	// The nearest native class (itself unless generated from an asset).
	UClass* GetNativeClass() const;
	UObject* GetDefaultObject() const;
	// "/Script/Module.Class" for native classes, the asset path for generated ones.
	FString GetPathName() const { return PathName; }

	uint32 ClassFlags = CLASS_None;
	FString PathName;
	// Makes a native instance; generated classes use their native parent's.
	std::function<UObject*()> ClassConstructor;
	std::vector<std::shared_ptr<UFunction>> Functions;
	std::vector<std::shared_ptr<FEventProperty>> Events;
	// Asset a generated class came from (a layout file, a level actor description).
	FString AssetFile;
	std::shared_ptr<void> AssetData;

private:
	mutable UObject* DefaultObject = nullptr;
};

// Registry of every native class and struct, by name.
class FClassRegistry
{
public:
	static void Add(UClass* Class);
	static void AddStruct(UScriptStruct* Struct);
	// "UButton", "Button" or "/Script/UMG.Button": found without regard to case.
	static UClass* FindClass(const FString& Name);
	static UScriptStruct* FindStruct(const FString& Name);
	static TArray<UClass*> GetAllClasses();
};

struct FKalvAutoRegister
{
	template <typename Fn>
	explicit FKalvAutoRegister(Fn&& F)
	{
		F();
	}
};
