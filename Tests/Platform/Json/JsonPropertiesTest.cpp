/*
 * Feeds the same JSON values to a strict reader, SetValue, and a lenient one, ReadStructLenient,
 * to pin down where they differ and what a failed read leaves behind. ReadStrict looks up one
 * property and sets it directly, while ReadLenient wraps the value in an object under the field's
 * name and reads the whole struct. Both work on records with recognisable defaults, so an
 * untouched field can be told from a read one.
 */
#include "Json/JsonProperties.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

// Levels and layouts (strict) and saves (lenient) read JSON into properties through one path; the
// same text shows where the two rule sets part.
struct FRulesRecord
{
	DECLARE_KALV_STRUCT(FRulesRecord)
	int32 Count = 7;
	bool bOn = false;
	FString Name = TEXT("antes");
	FVector2D Pos = FVector2D(5, 5);
	TArray<int32> List;
};

IMPLEMENT_KALV_STRUCT(FRulesRecord)
{
	KPROP(Count);
	KPROP(bOn);
	KPROP(Name);
	KPROP(Pos);
	KPROP(List);
}

struct FRulesTree
{
	DECLARE_KALV_STRUCT(FRulesTree)
	int32 Depth = 0;
	TArray<FRulesTree> Children;
};

IMPLEMENT_KALV_STRUCT(FRulesTree)
{
	KPROP(Depth);
	KPROP(Children);
}

namespace
{
	// Field must name a registered property, as the lookup result is dereferenced at once. Also
	// checks that the error text is empty exactly when the read succeeds.
	bool ReadStrict(FRulesRecord& Record, const char* Field, const std::string& Value)
	{
		const FProperty* P = FRulesRecord::StaticStruct()->FindPropertyByName(FName(FString(Field)));
		FString Error;
		const bool bOk = KalvProperties::SetValue(*P, P->ContainerPtrToValuePtr(&Record), nlohmann::json::parse(Value), Error);
		EXPECT_EQ(Error.IsEmpty(), bOk) << Field << " = " << Value << ": " << Error.ToUtf8();
		return bOk;
	}

	bool ReadLenient(FRulesRecord& Record, const char* Field, const std::string& Value)
	{
		nlohmann::ordered_json Object = nlohmann::ordered_json::object();
		Object[Field] = nlohmann::ordered_json::parse(Value);
		return KalvProperties::ReadStructLenient(FRulesRecord::StaticStruct(), &Record, Object);
	}
}

TEST(JsonPropertiesTest, OnePathTwoRules)
{
	struct FCase
	{
		const char* Field;
		const char* Value;
		bool bStrict;
		bool bLenient;
	};
	// Quoted or fractional numbers pass just the lenient reader, while 3000000000 exceeds int32
	// for both. Pos reverses the pattern: a lone number is accepted by the strict reader and
	// refused by the lenient one.
	const FCase Cases[] = {
	    {"Count", "12", true, true},
	    {"Count", "\"12\"", false, true},
	    {"Count", "1.5", false, true},
	    {"Count", "3000000000", false, false},
	    {"Count", "null", false, true},
	    {"bOn", "1", false, true},
	    {"Name", "5", false, true},
	    {"Pos", "2", true, false},
	    {"Pos", "{\"x\": 1, \"y\": 2}", true, true},
	    {"Pos", "{\"x\": 1, \"w\": 2}", false, true},
	    {"List", "[1, \"x\", 3]", false, false},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(std::string(C.Field) + " = " + C.Value);
		FRulesRecord Strict;
		EXPECT_EQ(ReadStrict(Strict, C.Field, C.Value), C.bStrict);
		FRulesRecord Lenient;
		EXPECT_EQ(ReadLenient(Lenient, C.Field, C.Value), C.bLenient);
	}
}

TEST(JsonPropertiesTest, WhatAFailedReadLeaves)
{
	// Strict: a struct is all or nothing, a list stops at its first bad entry.
	FRulesRecord Strict;
	EXPECT_FALSE(ReadStrict(Strict, "Pos", "{\"x\": 1, \"y\": \"dos\"}"));
	EXPECT_EQ(Strict.Pos, FVector2D(5, 5));
	// Lenient: the members that convert are read, the others keep their value or their default.
	FRulesRecord Lenient;
	EXPECT_FALSE(ReadLenient(Lenient, "Pos", "{\"x\": 1, \"y\": \"dos\"}"));
	EXPECT_EQ(Lenient.Pos, FVector2D(1, 5));
	EXPECT_FALSE(ReadLenient(Lenient, "List", "[1, \"x\", 3]"));
	// The list keeps its length: [1, "x", 3] becomes 1, 0, 3, with the default in place of the bad
	// entry.
	ASSERT_EQ(Lenient.List.Num(), 3);
	EXPECT_EQ(Lenient.List[0], 1);
	EXPECT_EQ(Lenient.List[1], 0);
	EXPECT_EQ(Lenient.List[2], 3);
	EXPECT_TRUE(ReadLenient(Lenient, "Count", "null"));
	EXPECT_EQ(Lenient.Count, 7);
}

TEST(JsonPropertiesTest, NestingBeyondTheLimitIsRefusedByBothRules)
{
	std::string Deep;
	// Goes ten levels past the limit, well clear of the exact boundary.
	for (int32 I = 0; I < KalvProperties::MaxJsonDepth + 10; ++I)
	{
		Deep += "{\"Children\": [";
	}
	for (int32 I = 0; I < KalvProperties::MaxJsonDepth + 10; ++I)
	{
		Deep += "]}";
	}
	FRulesTree Tree;
	const FProperty* Children = FRulesTree::StaticStruct()->FindPropertyByName(FName(TEXT("Children")));
	FString Error;
	// SetValue expects the property's own value, so it gets the outermost Children array and not
	// the object around it.
	EXPECT_FALSE(KalvProperties::SetValue(*Children, &Tree.Children, nlohmann::json::parse(Deep)["Children"], Error));
	EXPECT_FALSE(Error.IsEmpty());
	EXPECT_FALSE(KalvProperties::ReadStructLenient(FRulesTree::StaticStruct(), &Tree, nlohmann::ordered_json::parse(Deep)));
}
