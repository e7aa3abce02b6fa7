/*
 * Creates engine objects, follows their life and lets callers find them or call them by text.
 * Construct parks class, outer, name and flags in GPending; the UObject base constructor picks
 * them up and enters the object in FUObjectArray. From then on the strong count matters: where it
 * is found at zero, the object is queued with MarkPending. MarkAsGarbage ends an object early and
 * clears its reflected references. Outers and weak pointers are kept as an index plus a serial and
 * resolved through the array, so they add no count.
 */
#include "CoreUObject/Object.h"

#include "CoreUObject/Reflection.h"
#include "CoreUObject/UObjectArray.h"
#include "CoreUObject/UObjectGlobals.h"

#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogObject, Log, All);

IMPLEMENT_KALV_CLASS(UObject) {}

namespace
{
	FObjectConstruction GPending;

	// Clears every reflected object reference held in a value of property P.
	void ReleaseReferences(const FProperty& P, void* Value)
	{
		switch (P.Kind)
		{
		case EPropertyKind::Object:
			// Assigning null to a TObjectPtr gives its count back through ReleaseStrongReference,
			// which can queue the old object. A raw pointer holds no count and is just cleared.
			if (P.bStrongReference)
			{
				*static_cast<TObjectPtr<UObject>*>(Value) = nullptr;
			}
			else
			{
				*static_cast<UObject**>(Value) = nullptr;
			}
			break;
		case EPropertyKind::Array:
			// An array of objects is emptied whole, while an array of structs keeps its elements
			// and only loses the references inside them.
			if (P.Inner && (P.Inner->Kind == EPropertyKind::Object || P.Inner->Kind == EPropertyKind::Struct))
			{
				if (P.Inner->Kind == EPropertyKind::Object)
				{
					P.ArraySetNum(Value, 0);
				}
				else
				{
					for (int32 I = 0; I < P.ArrayNum(Value); ++I)
					{
						ReleaseReferences(*P.Inner, P.ArrayAt(Value, I));
					}
				}
			}
			break;
		case EPropertyKind::Map:
			if (P.ValueProperty && P.ValueProperty->Kind == EPropertyKind::Object)
			{
				P.MapEmpty(Value);
			}
			break;
		case EPropertyKind::Struct:
			if (UScriptStruct* S = P.GetStruct())
			{
				for (const FProperty* Inner : S->GetProperties())
				{
					ReleaseReferences(*Inner, Inner->ContainerPtrToValuePtr(Value));
				}
			}
			break;
		default: break;
		}
	}
}

FObjectConstruction& FObjectConstruction::Pending() { return GPending; }

FName FObjectConstruction::MakeUniqueName(UClass* Class)
{
	static std::unordered_map<const UClass*, int32> Counters;
	FString Base = Class ? Class->GetName() : FString(TEXT("Object"));
	// Drops the type prefix only when a capital follows: UButton gives Button_0, then Button_1,
	// while a class named Actor keeps its A and gives Actor_0.
	if (Base.Len() > 1 && (Base[0] == u'U' || Base[0] == u'A') && Base[1] >= u'A' && Base[1] <= u'Z')
	{
		Base = Base.Mid(1);
	}
	return FName(FString::Printf(TEXT("%s_%d"), *Base, Counters[Class]++));
}

UObject* FObjectConstruction::Construct(UClass* Class, UObject* Outer, FName Name, uint32 Flags)
{
	UClass* Native = Class ? Class->GetNativeClass() : nullptr;
	if (!Native || !Native->ClassConstructor || Native->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogObject, Warning, TEXT("Cannot make an object of class %s"), Class ? *Class->GetName() : TEXT("(none)"));
		return nullptr;
	}
	const FObjectConstruction Saved = GPending;
	// The requested class is stored, not the native one whose constructor runs, so GetClass
	// reports what the caller asked for.
	GPending = FObjectConstruction{Class, Outer, Name.IsNone() ? MakeUniqueName(Class) : Name, Flags, true};
	UObject* Object = Native->ClassConstructor();
	GPending = Saved;
	// Called here because a virtual call from the base constructor would not reach an override in
	// a subclass.
	Object->PostInitProperties();
	return Object;
}

UObject::UObject()
{
	if (GPending.bSet)
	{
		ClassPrivate = GPending.Class;
		NamePrivate = GPending.Name;
		Flags = GPending.Flags;
		if (GPending.Outer)
		{
			// The serial is stored beside the index so that a slot reused by another object is not
			// taken for the old outer.
			OuterIndex = GPending.Outer->InternalIndex;
			OuterSerial = FUObjectArray::Get().GetSerial(OuterIndex);
		}
		// Marks the request as used, so another object built inside this constructor does not take
		// the same name and outer.
		GPending.bSet = false;
	}
	else
	{
		// Made outside NewObject (which the engine layer never does): still a valid, tracked object.
		ClassPrivate = UObject::StaticClass();
		NamePrivate = FObjectConstruction::MakeUniqueName(ClassPrivate);
	}
	InternalIndex = FUObjectArray::Get().Add(this);
	// Nothing refers to a new object yet: unless something takes it before the next collection, it goes.
	FUObjectArray::Get().MarkPending(this);
}

UObject::~UObject() { FUObjectArray::Get().Remove(this); }

UObject* UObject::GetOuter() const { return FUObjectArray::Get().Resolve(OuterIndex, OuterSerial); }

FString UObject::GetPathName() const
{
	// Recurses up the outers and joins names with dots, as in Menu.Panel.Button. When the outer no
	// longer resolves, the path starts at this object.
	const UObject* Outer = GetOuter();
	return Outer ? Outer->GetPathName() + TEXT(".") + GetName() : GetName();
}

UWorld* UObject::GetWorld() const
{
	const UObject* Outer = GetOuter();
	return Outer ? Outer->GetWorld() : nullptr;
}

bool UObject::IsA(const UClass* SomeBase) const { return SomeBase && ClassPrivate && ClassPrivate->IsChildOf(SomeBase); }

void UObject::MarkAsGarbage()
{
	if (IsGarbage())
	{
		return;
	}
	// Set before BeginDestroy, so an override that marks the same object again returns at the
	// check above.
	Flags |= RF_Garbage;
	if (!(Flags & RF_BeginDestroyed))
	{
		Flags |= RF_BeginDestroyed;
		// Runs before the references are cleared, so an override can still reach the objects this
		// one refers to.
		BeginDestroy();
	}
	// Dropping what it refers to breaks cycles through this object.
	if (ClassPrivate)
	{
		for (const FProperty* P : ClassPrivate->GetProperties())
		{
			ReleaseReferences(*P, P->ContainerPtrToValuePtr(static_cast<void*>(this)));
		}
	}
	// If strong references remain, the object waits: the last ReleaseStrongReference queues it
	// instead.
	if (RefCount == 0)
	{
		FUObjectArray::Get().MarkPending(this);
	}
}

void UObject::AddToRoot() { Flags |= RF_Rooted; }

void UObject::RemoveFromRoot()
{
	Flags &= ~static_cast<uint32>(RF_Rooted);
	// With a count of zero no later release will queue the object, so it has to be done here.
	if (RefCount == 0)
	{
		FUObjectArray::Get().MarkPending(this);
	}
}

void UObject::ReleaseStrongReference()
{
	check(RefCount > 0);
	if (--RefCount == 0)
	{
		FUObjectArray::Get().MarkPending(this);
	}
}

UFunction* UObject::FindFunction(FName FuncName) const { return ClassPrivate ? ClassPrivate->FindFunctionByName(FuncName) : nullptr; }

bool UObject::CallFunctionByNameWithArguments(const TCHAR* Command)
{
	FOutputDeviceNull Ar;
	return CallFunctionByNameWithArguments(Command, Ar, nullptr, true);
}

bool UObject::CallFunctionByNameWithArguments(const TCHAR* Command, FOutputDevice& Ar, UObject* Executor, bool bForceCallWithNonExec)
{
	// Tokens split on spaces; a double-quoted token may hold spaces.
	TArray<FString> Tokens;
	const FString Text(Command);
	FString Current;
	bool bQuoted = false;
	bool bHasToken = false;
	for (int32 I = 0; I < Text.Len(); ++I)
	{
		const TCHAR C = Text[I];
		if (C == u'"')
		{
			bQuoted = !bQuoted;
			// A quote alone counts as a token, so "" passes an empty argument. For example,
			// SetTitle "Hello World" "" splits into SetTitle, Hello World and an empty string.
			bHasToken = true;
		}
		else if (FChar::IsWhitespace(C) && !bQuoted)
		{
			if (bHasToken)
			{
				Tokens.Add(Current);
				Current.Empty();
				bHasToken = false;
			}
		}
		else
		{
			Current += C;
			bHasToken = true;
		}
	}
	if (bHasToken)
	{
		Tokens.Add(Current);
	}
	if (Tokens.IsEmpty())
	{
		return false;
	}
	UFunction* Func = FindFunction(FName(Tokens[0]));
	if (!Func || !Func->InvokeFromText)
	{
		return false;
	}
	Tokens.RemoveAt(0);
	if (!Func->InvokeFromText(this, Tokens))
	{
		Ar.Log(FString::Printf(TEXT("Bad arguments for %s"), *Func->GetName()));
		return false;
	}
	return true;
}

FLivenessCheck KalvMakeLivenessCheck(const UObject* Object)
{
	// The check captures a weak pointer by value, so holding it does not keep the object alive.
	FWeakObjectPtr Weak(Object);
	return [Weak] { return Weak.IsValid(); };
}

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	if (Object && Object->GetUniqueID() != INDEX_NONE)
	{
		Index = Object->GetUniqueID();
		Serial = FUObjectArray::Get().GetSerial(Index);
	}
	else
	{
		Index = INDEX_NONE;
		Serial = 0;
	}
	return *this;
}

UObject* FWeakObjectPtr::Get() const { return FUObjectArray::Get().Resolve(Index, Serial); }

UObject* StaticFindObject(UClass* Class, const FString& PathName)
{
	UObject* Found = nullptr;
	FUObjectArray::Get().ForEachObject(
	    [&](UObject* O)
	    {
		    // Accepts either the full path or the bare name; the first match in array order wins,
		    // so a bare name shared by two objects yields just one of them. A null Class matches
		    // any class.
		    if (!Found && !O->IsGarbage() && (!Class || O->IsA(Class)) && (O->GetPathName() == PathName || O->GetName() == PathName))
		    {
			    Found = O;
		    }
	    });
	return Found;
}
