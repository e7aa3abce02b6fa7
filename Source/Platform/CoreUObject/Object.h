#pragma once

#include "Core/CoreMinimal.h"
#include "CoreUObject/Class.h"
#include "CoreUObject/ObjectMacros.h"

#include <tuple>
#include <type_traits>

class UWorld;
class UObject;

enum EObjectFlags : uint32
{
	RF_NoFlags = 0,
	RF_Rooted = 1 << 0,
	RF_Garbage = 1 << 1,
	RF_ClassDefaultObject = 1 << 2,
	RF_BeginDestroyed = 1 << 3,
	RF_Transient = 1 << 4,
};

// Where a call by text sends its complaints; nothing here prints.
struct FOutputDevice
{
	virtual ~FOutputDevice() = default;
	virtual void Log(const FString&) {}
};
struct FOutputDeviceNull : FOutputDevice
{
};

// The base of every engine object. Objects come from NewObject and are never deleted by hand:
// strong references (TObjectPtr) keep them, and one with none is reclaimed at the end of a frame.
class UObject
{
public:
	using ThisClass = UObject;
	static UClass* StaticClass();
	static const TCHAR* StaticClassName() { return TEXT("UObject"); }

	UObject();
	virtual ~UObject();
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	UClass* GetClass() const { return ClassPrivate; }
	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	UObject* GetOuter() const;
	template <typename T>
	T* GetTypedOuter() const;
	FString GetPathName() const;
	virtual UWorld* GetWorld() const;

	bool IsA(const UClass* SomeBase) const;
	template <typename T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}

	// After construction, once class, outer and name are set.
	virtual void PostInitProperties() {}
	// Once, when the object becomes garbage or is reclaimed: release what it owns.
	virtual void BeginDestroy() {}

	// Invalid at once: IsValid reads false, weak pointers read empty, its reflected references are released.
	void MarkAsGarbage();
	bool IsGarbage() const { return (Flags & RF_Garbage) != 0; }
	bool HasAnyFlags(uint32 F) const { return (Flags & F) != 0; }
	void SetFlags(uint32 F) { Flags |= F; }
	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const { return (Flags & RF_Rooted) != 0; }

	UFunction* FindFunction(FName FuncName) const;
	// "Name arg1 arg2": arguments are read from text by the function's parameter types.
	// An unknown function, or arguments that do not read, does nothing and returns false.
	bool CallFunctionByNameWithArguments(const TCHAR* Command);
	bool CallFunctionByNameWithArguments(const TCHAR* Command, FOutputDevice& Ar, UObject* Executor, bool bForceCallWithNonExec = false);
	// Typed call of a reflected function; false when missing or of another signature.
	template <typename RetType = void, typename... ArgTypes>
	bool CallFunctionByName(FName FuncName, RetType* OutReturn, ArgTypes&&... Args);

	// In a constructor: a part of this object (its outer). The caller keeps it in a TObjectPtr member.
	template <typename T>
	T* CreateDefaultSubobject(FName Name, bool bTransient = false);

	int32 GetUniqueID() const { return InternalIndex; }
	int32 GetStrongReferenceCount() const { return RefCount; }

	// Used by TObjectPtr; the count decides when the object is reclaimed.
	void AddStrongReference() { ++RefCount; }
	void ReleaseStrongReference();

private:
	friend class FUObjectArray;
	friend struct FObjectConstruction;

	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	int32 OuterIndex = INDEX_NONE;
	int32 OuterSerial = 0;
	int32 InternalIndex = INDEX_NONE;
	int32 RefCount = 0;
	uint32 Flags = RF_NoFlags;
};

// True for a live object that is not garbage.
inline bool IsValid(const UObject* Object) { return Object != nullptr && !Object->IsGarbage(); }

template <typename T>
T* UObject::GetTypedOuter() const
{
	for (UObject* O = GetOuter(); O; O = O->GetOuter())
	{
		if (O->IsA(T::StaticClass()))
		{
			return static_cast<T*>(O);
		}
	}
	return nullptr;
}

template <typename RetType, typename... ArgTypes>
bool UObject::CallFunctionByName(FName FuncName, RetType* OutReturn, ArgTypes&&... Args)
{
	UFunction* Func = FindFunction(FuncName);
	using FSig = std::conditional_t<std::is_void_v<RetType>, void, RetType>(std::decay_t<ArgTypes>...);
	if (!Func || Func->Signature != std::type_index(typeid(FSig)))
	{
		return false;
	}
	std::tuple<std::decay_t<ArgTypes>...> Packed(std::forward<ArgTypes>(Args)...);
	Func->Invoke(this, &Packed, static_cast<void*>(OutReturn));
	return true;
}

// Bindings of native delegates to an object are dropped once it is gone.
FLivenessCheck KalvMakeLivenessCheck(const UObject* Object);
