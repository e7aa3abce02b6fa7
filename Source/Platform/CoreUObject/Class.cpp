#include "CoreUObject/Class.h"

#include "CoreUObject/Object.h"
#include "CoreUObject/UObjectGlobals.h"

#include <unordered_map>

bool UStruct::IsChildOf(const UStruct* Other) const
{
	for (const UStruct* S = this; S; S = S->SuperStruct)
	{
		if (S == Other)
		{
			return true;
		}
	}
	return false;
}

const std::vector<const FProperty*>& UStruct::GetProperties() const
{
	if (!bPropertiesCached)
	{
		AllProperties.clear();
		if (SuperStruct)
		{
			AllProperties = SuperStruct->GetProperties();
		}
		for (const auto& P : OwnProperties)
		{
			AllProperties.push_back(P.get());
		}
		bPropertiesCached = true;
	}
	return AllProperties;
}

const FProperty* UStruct::FindPropertyByName(FName PropName) const
{
	for (const FProperty* P : GetProperties())
	{
		if (P->Name == PropName)
		{
			return P;
		}
	}
	return nullptr;
}

const FEventProperty* UClass::FindEventByName(FName EventName) const
{
	for (const UClass* C = this; C; C = C->GetSuperClass())
	{
		for (const auto& E : C->Events)
		{
			if (E->Name == EventName)
			{
				return E.get();
			}
		}
	}
	return nullptr;
}

UEnum* UEnum::Register(const TCHAR* Name)
{
	UEnum* Enum = new UEnum();
	Enum->Name = FName(Name);
	return Enum;
}

UFunction* UClass::FindFunctionByName(FName FuncName) const
{
	for (const UClass* C = this; C; C = C->GetSuperClass())
	{
		for (const auto& F : C->Functions)
		{
			if (F->Name == FuncName)
			{
				return F.get();
			}
		}
	}
	return nullptr;
}

UClass* UClass::GetNativeClass() const
{
	const UClass* C = this;
	while (C && C->HasAnyClassFlags(CLASS_AssetGenerated))
	{
		C = C->GetSuperClass();
	}
	return const_cast<UClass*>(C);
}

UObject* UClass::GetDefaultObject() const
{
	if (!DefaultObject && ClassConstructor)
	{
		DefaultObject = FObjectConstruction::Construct(
		    const_cast<UClass*>(this), nullptr, FName(FString(TEXT("Default__")) + GetName()), RF_ClassDefaultObject | RF_Rooted);
	}
	return DefaultObject;
}

bool FProperty::IsInteger() const
{
	switch (Kind)
	{
	case EPropertyKind::Int8:
	case EPropertyKind::Int16:
	case EPropertyKind::Int32:
	case EPropertyKind::Int64:
	case EPropertyKind::UInt8:
	case EPropertyKind::UInt16:
	case EPropertyKind::UInt32:
	case EPropertyKind::UInt64:
	case EPropertyKind::Enum: return true;
	default: return false;
	}
}

int64 FProperty::GetIntegerValue(const void* V) const
{
	switch (Kind)
	{
	case EPropertyKind::Bool: return *static_cast<const bool*>(V) ? 1 : 0;
	case EPropertyKind::Int8: return *static_cast<const int8*>(V);
	case EPropertyKind::Int16: return *static_cast<const int16*>(V);
	case EPropertyKind::Int32: return *static_cast<const int32*>(V);
	case EPropertyKind::Int64: return *static_cast<const int64*>(V);
	case EPropertyKind::UInt8: return *static_cast<const uint8*>(V);
	case EPropertyKind::UInt16: return *static_cast<const uint16*>(V);
	case EPropertyKind::UInt32: return *static_cast<const uint32*>(V);
	case EPropertyKind::UInt64: return static_cast<int64>(*static_cast<const uint64*>(V));
	case EPropertyKind::Enum:
		switch (EnumSize)
		{
		case 1: return *static_cast<const uint8*>(V);
		case 2: return *static_cast<const int16*>(V);
		case 8: return *static_cast<const int64*>(V);
		default: return *static_cast<const int32*>(V);
		}
	case EPropertyKind::Float: return static_cast<int64>(*static_cast<const float*>(V));
	case EPropertyKind::Double: return static_cast<int64>(*static_cast<const double*>(V));
	default: return 0;
	}
}

void FProperty::SetIntegerValue(void* V, int64 Value) const
{
	switch (Kind)
	{
	case EPropertyKind::Bool: *static_cast<bool*>(V) = Value != 0; break;
	case EPropertyKind::Int8: *static_cast<int8*>(V) = static_cast<int8>(Value); break;
	case EPropertyKind::Int16: *static_cast<int16*>(V) = static_cast<int16>(Value); break;
	case EPropertyKind::Int32: *static_cast<int32*>(V) = static_cast<int32>(Value); break;
	case EPropertyKind::Int64: *static_cast<int64*>(V) = Value; break;
	case EPropertyKind::UInt8: *static_cast<uint8*>(V) = static_cast<uint8>(Value); break;
	case EPropertyKind::UInt16: *static_cast<uint16*>(V) = static_cast<uint16>(Value); break;
	case EPropertyKind::UInt32: *static_cast<uint32*>(V) = static_cast<uint32>(Value); break;
	case EPropertyKind::UInt64: *static_cast<uint64*>(V) = static_cast<uint64>(Value); break;
	case EPropertyKind::Enum:
		switch (EnumSize)
		{
		case 1: *static_cast<uint8*>(V) = static_cast<uint8>(Value); break;
		case 2: *static_cast<int16*>(V) = static_cast<int16>(Value); break;
		case 8: *static_cast<int64*>(V) = Value; break;
		default: *static_cast<int32*>(V) = static_cast<int32>(Value); break;
		}
		break;
	case EPropertyKind::Float: *static_cast<float*>(V) = static_cast<float>(Value); break;
	case EPropertyKind::Double: *static_cast<double*>(V) = static_cast<double>(Value); break;
	default: break;
	}
}

double FProperty::GetFloatingValue(const void* V) const
{
	if (Kind == EPropertyKind::Float)
	{
		return *static_cast<const float*>(V);
	}
	if (Kind == EPropertyKind::Double)
	{
		return *static_cast<const double*>(V);
	}
	return static_cast<double>(GetIntegerValue(V));
}

void FProperty::SetFloatingValue(void* V, double Value) const
{
	if (Kind == EPropertyKind::Float)
	{
		*static_cast<float*>(V) = static_cast<float>(Value);
	}
	else if (Kind == EPropertyKind::Double)
	{
		*static_cast<double*>(V) = Value;
	}
	else
	{
		SetIntegerValue(V, static_cast<int64>(Value));
	}
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
	for (const auto& E : Entries)
	{
		if (E.Value == Value)
		{
			return E.Key.ToString();
		}
	}
	return FString();
}

int64 UEnum::GetValueByNameString(const FString& EntryName, int64 Default) const
{
	for (const auto& E : Entries)
	{
		FString Short = E.Key.ToString();
		int32 Colons = INDEX_NONE;
		if ((Colons = Short.Find(TEXT("::"))) != INDEX_NONE)
		{
			Short = Short.Mid(Colons + 2);
		}
		if (E.Key.ToString() == EntryName || Short == EntryName)
		{
			return E.Value;
		}
	}
	return Default;
}

namespace
{
	struct FRegistry
	{
		std::unordered_map<FString, UClass*> Classes;
		TArray<UClass*> Order;
		std::unordered_map<FString, UScriptStruct*> Structs;
	};
	FRegistry& Registry()
	{
		static FRegistry* Instance = new FRegistry();
		return *Instance;
	}

	// "UButton" and "Button" both find the class; so does "/Script/UMG.Button".
	FString ShortClassName(const FString& Name)
	{
		FString N = Name;
		int32 Dot = INDEX_NONE;
		if (N.FindLastChar(u'.', Dot))
		{
			N = N.Mid(Dot + 1);
		}
		if (N.Len() > 1 && (N[0] == u'U' || N[0] == u'A' || N[0] == u'F') && FChar::IsAlpha(N[1]) && N[1] >= u'A' && N[1] <= u'Z')
		{
			return N.Mid(1);
		}
		return N;
	}
}

void FClassRegistry::Add(UClass* Class)
{
	FRegistry& R = Registry();
	R.Classes[Class->GetName()] = Class;
	R.Classes.emplace(ShortClassName(Class->GetName()), Class);
	R.Order.Add(Class);
}

void FClassRegistry::AddStruct(UScriptStruct* Struct)
{
	FRegistry& R = Registry();
	R.Structs[Struct->GetName()] = Struct;
	R.Structs.emplace(ShortClassName(Struct->GetName()), Struct);
}

UClass* FClassRegistry::FindClass(const FString& Name)
{
	FRegistry& R = Registry();
	FString Key = Name;
	int32 Dot = INDEX_NONE;
	if (Key.FindLastChar(u'.', Dot))
	{
		Key = Key.Mid(Dot + 1);
	}
	if (auto It = R.Classes.find(Key); It != R.Classes.end())
	{
		return It->second;
	}
	if (auto It = R.Classes.find(ShortClassName(Key)); It != R.Classes.end())
	{
		return It->second;
	}
	return nullptr;
}

UScriptStruct* FClassRegistry::FindStruct(const FString& Name)
{
	FRegistry& R = Registry();
	if (auto It = R.Structs.find(Name); It != R.Structs.end())
	{
		return It->second;
	}
	if (auto It = R.Structs.find(ShortClassName(Name)); It != R.Structs.end())
	{
		return It->second;
	}
	return nullptr;
}

TArray<UClass*> FClassRegistry::GetAllClasses() { return Registry().Order; }
