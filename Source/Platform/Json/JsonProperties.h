#pragma once

#include "CoreUObject/CoreUObject.h"

#include <nlohmann/json_fwd.hpp>

// The one path from JSON to reflected values: level files, layouts and saves all read through it.
//
// Content files (levels, layouts) are read by the strict rules: a value has its property's JSON type,
// enums by name (with or without the prefix before "_" or "::") or by a registered number, structs as
// objects or lists of their first fields, object and class references as asset paths; an unknown field
// or a bad value is an error, and a struct is changed only when all of it reads.
//
// Saves are read by the lenient rules (FJsonObjectConverter): numbers may come as text and flags as
// numbers, null and unknown members change nothing, member names match fields without regard to case
// (the last of two spellings wins), a member that does not convert is skipped while the rest are read,
// and references are not read.
namespace KalvProperties
{
	enum class EJsonRules : uint8
	{
		Strict,
		Lenient
	};

	// Deeper nesting of records, arrays and maps than this is not read (recursive record types).
	inline constexpr int32 MaxJsonDepth = 128;

	// One value by the strict rules.
	bool SetValue(const FProperty& Property, void* ValuePtr, const nlohmann::json& Value, FString& OutError);
	// SetValue on an object's property, through the class's setter when it declares one.
	bool SetObjectValue(UObject* Target, const FProperty& Property, const nlohmann::json& Value, FString& OutError);
	// A record's fields from a JSON object by the lenient rules; false when one member did not convert.
	bool ReadStructLenient(const UStruct* Struct, void* Container, const nlohmann::ordered_json& Object);
	// Fields with a JSON form: references and unknown types have none.
	bool HasJsonForm(const FProperty& Property);

	// A written form of a struct type beside its fields (a margin as one number, a font as an object of
	// its own keys), tried first by the strict rules.
	using FStructReader = TFunction<bool(void* ValuePtr, const nlohmann::json& Value, FString& OutError)>;
	void RegisterStructReader(const UScriptStruct* Struct, FStructReader Reader);

	// A class by native name ("AHUD", "HUD") or class asset path; it must be a RequiredBase.
	UClass* ResolveClass(const FString& Name, UClass* RequiredBase, FString& OutError);
	// A member of a JSON object, its name compared without regard to case; null when absent.
	const nlohmann::json* FindMember(const nlohmann::json& Object, const char* Key);
	bool ReadVector(const nlohmann::json& Value, FVector& Out);
	bool ReadRotator(const nlohmann::json& Value, FRotator& Out);
	bool ReadLinearColor(const nlohmann::json& Value, FLinearColor& Out);
}
