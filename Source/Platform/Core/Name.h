#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"

// Interned name: compares and hashes by its lower-cased form, shows the spelling it was first made with.
class FName
{
public:
	FName() = default;
	FName(const TCHAR* Name) : FName(FString(Name)) {}
	FName(const char* Name) : FName(FString(Name)) {}
	FName(const FString& Name);

	FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	bool IsNone() const { return Index == 0; }
	bool IsValid() const { return true; }
	uint32 GetComparisonIndex() const { return Index; }

	bool operator==(const FName& Other) const { return Index == Other.Index; }
	bool operator!=(const FName& Other) const { return Index != Other.Index; }
	bool operator==(const TCHAR* Other) const { return *this == FName(Other); }
	// Lexical order ignoring case, so sorted name lists read naturally.
	bool LexicalLess(const FName& Other) const { return ToString() < Other.ToString(); }
	bool operator<(const FName& Other) const { return Index < Other.Index; }

	static int32 NumInterned();

private:
	uint32 Index = 0; // 0 is NAME_None
};

inline const FName NAME_None;

inline uint32 GetTypeHash(const FName& N) { return N.GetComparisonIndex(); }

template <>
struct std::hash<FName>
{
	size_t operator()(const FName& N) const noexcept { return N.GetComparisonIndex(); }
};
