#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Json/JsonProperties.h"

// Converts reflected records to and from JSON text.
//
// Writing: one member per field in declaration order (base type's first), named after the field with its
// first character lower-cased ("Nombre" -> "nombre", "ISIN" -> "iSIN"). Arrays are JSON arrays, records and
// maps JSON objects, FDateTime ISO-8601 text, FName/FText/FString strings, enums their value (their entry
// name when the enum has registered names), floats the shortest text that reads back to the same value.
// Object and class references are not written. Pretty text is tab-indented.
//
// Reading is the lenient rules of the one JSON-to-property path (Json/JsonProperties.h): member names match
// fields without regard to case (the last of two spellings wins); fields without a member, or with null,
// keep their value. Numbers and numeric strings are accepted for number fields, numbers for text fields.
// Text that does not parse, or whose root is not an object, changes nothing.
struct FJsonObjectConverter
{
	// Deeper nesting of records, arrays and maps than this is not written or read (recursive record types).
	static constexpr int32 MaxDepth = KalvProperties::MaxJsonDepth;

	// CheckFlags and SkipFlags select fields by property flags, which this layer's reflection has none of:
	// every convertible field is written. Indent adds that many tabs before every line after the first.
	// False (OutJsonString untouched) for a null type or value, or nesting beyond MaxDepth.
	static bool UStructToJsonObjectString(const UStruct* StructDefinition, const void* Struct, FString& OutJsonString, int64 CheckFlags = 0,
	    int64 SkipFlags = 0, int32 Indent = 0, bool bPrettyPrint = true);

	template <typename InStructType>
	static bool UStructToJsonObjectString(const InStructType& InStruct, FString& OutJsonString, int64 CheckFlags = 0, int64 SkipFlags = 0,
	    int32 Indent = 0, bool bPrettyPrint = true)
	{
		return UStructToJsonObjectString(
		    KalvGetStruct<InStructType>(), &InStruct, OutJsonString, CheckFlags, SkipFlags, Indent, bPrettyPrint);
	}

	// True when the text is a JSON object and every member that names a field converted. A member whose
	// value cannot be converted leaves its field as it was (false is returned; the other fields are read).
	// Array members replace the whole array; its elements start from their defaults.
	static bool JsonObjectStringToUStruct(
	    const FString& JsonString, const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags = 0, int64 SkipFlags = 0);

	template <typename OutStructType>
	static bool JsonObjectStringToUStruct(const FString& JsonString, OutStructType* OutStruct, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		return JsonObjectStringToUStruct(JsonString, KalvGetStruct<OutStructType>(), OutStruct, CheckFlags, SkipFlags);
	}

	// "Nombre" -> "nombre": the member name a field is written under.
	static FString StandardizeCase(const FString& FieldName);
};
