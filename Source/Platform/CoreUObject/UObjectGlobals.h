#pragma once

#include "CoreUObject/Object.h"
#include "CoreUObject/ObjectPtr.h"
#include "CoreUObject/UObjectArray.h"

// What NewObject hands to the UObject constructor.
struct FObjectConstruction
{
	UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	uint32 Flags = 0;
	bool bSet = false;

	static FObjectConstruction& Pending();
	static UObject* Construct(UClass* Class, UObject* Outer, FName Name, uint32 Flags);
	// A name unique among this run's objects: "Class_N".
	static FName MakeUniqueName(UClass* Class);
};

// Makes an object of Class (T or a subclass, possibly generated from an asset); null when the class
// is not a T, is abstract, or is null.
template <typename T>
T* NewObject(UObject* Outer, UClass* Class, FName Name = NAME_None, uint32 Flags = RF_NoFlags)
{
	if (!Class || !Class->IsChildOf(T::StaticClass()))
	{
		return nullptr;
	}
	return static_cast<T*>(FObjectConstruction::Construct(Class, Outer, Name, Flags));
}

template <typename T>
T* NewObject(UObject* Outer = nullptr)
{
	return NewObject<T>(Outer, T::StaticClass());
}

template <typename T>
T* NewObject(UObject* Outer, FName Name)
{
	return NewObject<T>(Outer, T::StaticClass(), Name);
}

template <typename T>
T* Cast(UObject* Object)
{
	return (Object && Object->IsA(T::StaticClass())) ? static_cast<T*>(Object) : nullptr;
}

template <typename T>
const T* Cast(const UObject* Object)
{
	return (Object && Object->IsA(T::StaticClass())) ? static_cast<const T*>(Object) : nullptr;
}

template <typename T, typename U>
T* Cast(const TObjectPtr<U>& Object)
{
	return Cast<T>(static_cast<UObject*>(Object.Get()));
}

template <typename T>
T* CastChecked(UObject* Object)
{
	T* Result = Cast<T>(Object);
	check(Result);
	return Result;
}

template <typename T>
T* GetMutableDefault()
{
	return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}

template <typename T>
const T* GetDefault()
{
	return GetMutableDefault<T>();
}

// Reclaims unreferenced objects; the main loop runs it at the end of every frame.
inline int32 CollectGarbage() { return FUObjectArray::Get().CollectGarbage(); }

// Finds a live object by its path name ("Outer.Name"), or null.
UObject* StaticFindObject(UClass* Class, const FString& PathName);
template <typename T>
T* FindObject(UObject* /*Outer*/, const TCHAR* PathName)
{
	return Cast<T>(StaticFindObject(T::StaticClass(), FString(PathName)));
}

template <typename T>
T* UObject::CreateDefaultSubobject(FName Name, bool /*bTransient*/)
{
	return NewObject<T>(this, T::StaticClass(), Name);
}
