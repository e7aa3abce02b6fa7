/*
 * Turns JSON content files into input actions and mapping contexts, through two loader functions
 * registered by kind name. Each loader parses its file, creates the asset, then fills the modifier
 * and trigger lists through ReadList, which calls a factory function for each entry. A file that
 * does not parse to an object gives null, whereas an unusable entry inside a good file is logged
 * and skipped so that the rest still loads. Reading a context also loads the actions its mappings
 * name.
 */
#include "Engine/GameFramework/LevelLoader.h"
#include "Input/InputMappingContext.h"

#include <nlohmann/json.hpp>

DEFINE_LOG_CATEGORY_STATIC(LogInputAssets, Log, All);

using json = nlohmann::json;

// Input actions and mapping contexts as content files ("inputaction", "inputmappingcontext").

namespace
{
	// A root that is an array or a bare value counts as a failure, just like a file that cannot be
	// read.
	bool ParseFile(const FString& File, json& Out) { return KalvContent::ReadJsonFile(File, Out, LogInputAssets) && Out.is_object(); }

	// A field of the expected type, or the default (a field of another type is not an error worth a crash).
	bool BoolField(const json& Entry, const char* Key, bool Default)
	{
		// On a JSON value that is not an object, find gives end(), so the default is returned
		// there as well.
		const auto It = Entry.find(Key);
		return (It != Entry.end() && It->is_boolean()) ? It->get<bool>() : Default;
	}

	float FloatField(const json& Entry, const char* Key, float Default)
	{
		const auto It = Entry.find(Key);
		// is_number accepts integers too, so 1 and 1.0 read the same.
		return (It != Entry.end() && It->is_number()) ? It->get<float>() : Default;
	}

	// An entry may be a bare string, "Negate", or an object, { "type": "Negate" }. Anything else
	// gives an empty name, which no factory matches, so it ends in their warning.
	FString TypeOf(const json& Entry)
	{
		if (Entry.is_string())
		{
			return FString(Entry.get<std::string>());
		}
		if (Entry.is_object() && Entry.contains("type") && Entry["type"].is_string())
		{
			return FString(Entry["type"].get<std::string>());
		}
		return FString();
	}

	// Creates the modifier under Outer, or returns null for an unknown type. A bare string entry
	// carries no settings, so the class defaults stay.
	UInputModifier* MakeModifier(UObject* Outer, const json& Entry, const FString& File)
	{
		const FString Type = TypeOf(Entry);
		if (Type == TEXT("Negate"))
		{
			UInputModifierNegate* M = NewObject<UInputModifierNegate>(Outer);
			if (Entry.is_object())
			{
				M->bX = BoolField(Entry, "x", true);
				M->bY = BoolField(Entry, "y", true);
				M->bZ = BoolField(Entry, "z", true);
			}
			return M;
		}
		if (Type == TEXT("SwizzleAxis") || Type == TEXT("Swizzle"))
		{
			UInputModifierSwizzleAxis* M = NewObject<UInputModifierSwizzleAxis>(Outer);
			const FString Order = Entry.is_object() && Entry.contains("order") && Entry["order"].is_string()
			                          ? FString(Entry["order"].get<std::string>())
			                          : FString(TEXT("YXZ"));
			// The order must match EInputAxisSwizzle, because the index is cast to the enum: "XZY"
			// is found at 2 and becomes the enumerator with value 2. A name not in the table
			// leaves the modifier's default order, without a warning.
			const TCHAR* Names[] = {TEXT("YXZ"), TEXT("ZYX"), TEXT("XZY"), TEXT("YZX"), TEXT("ZXY")};
			for (int32 I = 0; I < 5; ++I)
			{
				if (Order == Names[I])
				{
					M->Order = static_cast<EInputAxisSwizzle>(I);
				}
			}
			return M;
		}
		if (Type == TEXT("Scalar"))
		{
			UInputModifierScalar* M = NewObject<UInputModifierScalar>(Outer);
			if (Entry.is_object() && Entry.contains("scalar"))
			{
				KalvProperties::ReadVector(Entry["scalar"], M->Scalar);
			}
			return M;
		}
		if (Type == TEXT("DeadZone"))
		{
			UInputModifierDeadZone* M = NewObject<UInputModifierDeadZone>(Outer);
			if (Entry.is_object())
			{
				// These fallbacks repeat the defaults of UInputModifierDeadZone. Change both
				// together, or "DeadZone" as a string and as an object would behave differently.
				M->LowerThreshold = FloatField(Entry, "lower", 0.2f);
				M->UpperThreshold = FloatField(Entry, "upper", 1.f);
				M->Type = BoolField(Entry, "radial", true) ? EDeadZoneType::Radial : EDeadZoneType::Axial;
			}
			return M;
		}
		UE_LOG(LogInputAssets, Warning, TEXT("%s: no input modifier %s; skipped"), *File, *Type);
		return nullptr;
	}

	UInputTrigger* MakeTrigger(UObject* Outer, const json& Entry, const FString& File)
	{
		const FString Type = TypeOf(Entry);
		UInputTrigger* T = nullptr;
		if (Type == TEXT("Down"))
		{
			T = NewObject<UInputTriggerDown>(Outer);
		}
		else if (Type == TEXT("Pressed"))
		{
			T = NewObject<UInputTriggerPressed>(Outer);
		}
		else if (Type == TEXT("Released"))
		{
			T = NewObject<UInputTriggerReleased>(Outer);
		}
		else
		{
			UE_LOG(LogInputAssets, Warning, TEXT("%s: no input trigger %s; skipped"), *File, *Type);
			return nullptr;
		}
		// Read after the type is chosen, so the threshold applies to every trigger type; without
		// it the class default stays.
		if (Entry.is_object() && Entry.contains("threshold") && Entry["threshold"].is_number())
		{
			T->ActuationThreshold = Entry["threshold"].get<float>();
		}
		return T;
	}

	// Appends what Make builds for each element of the array at Key. A missing key or a value that
	// is not an array leaves Out unchanged, and entries for which Make returns null are dropped.
	template <typename T>
	void ReadList(UObject* Outer, const json& Data, const char* Key, TArray<TObjectPtr<T>>& Out, const FString& File,
	    T* (*Make)(UObject*, const json&, const FString&))
	{
		// contains has to come first: Data is const, and operator[] on a const object must not be
		// given a missing key.
		if (!Data.contains(Key) || !Data[Key].is_array())
		{
			return;
		}
		for (const json& Entry : Data[Key])
		{
			if (T* Made = Make(Outer, Entry, File))
			{
				Out.Add(Made);
			}
		}
	}

	UObject* LoadAction(const FString& File, const FAssetPath& Path)
	{
		json Data;
		if (!ParseFile(File, Data))
		{
			return nullptr;
		}
		UInputAction* Action = NewObject<UInputAction>(nullptr, FName(Path.ObjectName));
		// A missing or non-string type gives an empty string, which keeps the Boolean default
		// silently. Only a non-empty, unknown name is logged.
		const FString Type =
		    Data.contains("valueType") && Data["valueType"].is_string() ? FString(Data["valueType"].get<std::string>()) : FString();
		if (Type == TEXT("Axis1D"))
		{
			Action->ValueType = EInputActionValueType::Axis1D;
		}
		else if (Type == TEXT("Axis2D"))
		{
			Action->ValueType = EInputActionValueType::Axis2D;
		}
		else if (Type == TEXT("Axis3D"))
		{
			Action->ValueType = EInputActionValueType::Axis3D;
		}
		else if (!Type.IsEmpty() && Type != TEXT("Boolean") && Type != TEXT("Digital"))
		{
			UE_LOG(LogInputAssets, Warning, TEXT("%s: value type %s is not Boolean, Axis1D, Axis2D or Axis3D; Boolean used"), *File, *Type);
		}
		ReadList<UInputModifier>(Action, Data, "modifiers", Action->Modifiers, File, &MakeModifier);
		ReadList<UInputTrigger>(Action, Data, "triggers", Action->Triggers, File, &MakeTrigger);
		return Action;
	}

	UObject* LoadContext(const FString& File, const FAssetPath& Path)
	{
		json Data;
		if (!ParseFile(File, Data))
		{
			return nullptr;
		}
		UInputMappingContext* Context = NewObject<UInputMappingContext>(nullptr, FName(Path.ObjectName));
		if (!Data.contains("mappings") || !Data["mappings"].is_array())
		{
			// A context without a mappings array is still a valid, empty asset.
			return Context;
		}
		for (const json& M : Data["mappings"])
		{
			if (!M.is_object() || !M.contains("action") || !M["action"].is_string() || !M.contains("key") || !M["key"].is_string())
			{
				UE_LOG(LogInputAssets, Warning, TEXT("%s: a mapping needs an \"action\" path and a \"key\"; skipped"), *File);
				continue;
			}
			const FKey Key(FName(FString(M["key"].get<std::string>())));
			// The key is checked before the action is loaded, so a mapping with an unknown key
			// does not trigger a load.
			if (!EKeys::IsKnown(Key))
			{
				UE_LOG(LogInputAssets, Warning, TEXT("%s: no key %s; mapping skipped"), *File, *Key.ToString());
				continue;
			}
			const UInputAction* Action = LoadObject<UInputAction>(nullptr, *FString(M["action"].get<std::string>()));
			if (!Action)
			{
				UE_LOG(LogInputAssets, Warning, TEXT("%s: %s is not an input action; mapping skipped"), *File,
				    *FString(M["action"].get<std::string>()));
				continue;
			}
			// Mapping refers to an element of the context's array, so both lists must be filled
			// before the next MapKey call, which may move the elements.
			FEnhancedActionKeyMapping& Mapping = Context->MapKey(Action, Key);
			ReadList<UInputModifier>(Context, M, "modifiers", Mapping.Modifiers, File, &MakeModifier);
			ReadList<UInputTrigger>(Context, M, "triggers", Mapping.Triggers, File, &MakeTrigger);
		}
		return Context;
	}

	const FKalvAutoRegister RegisterInputAssets(
	    []
	    {
		    // The kind is the middle part of the file name, as in Jump.inputaction.json; renaming
		    // it here means renaming the content files.
		    FAssetRegistry::RegisterKind(TEXT("inputaction"), &LoadAction, nullptr);
		    FAssetRegistry::RegisterKind(TEXT("inputmappingcontext"), &LoadContext, nullptr);
	    });
}
