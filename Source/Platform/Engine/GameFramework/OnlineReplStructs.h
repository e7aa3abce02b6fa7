#pragma once

#include "CoreUObject/CoreUObject.h"

// A player's net id as the engine hands it on: the online service that issued it and the id's text
// within that service. Empty until a service issues one.
struct FUniqueNetIdRepl
{
	DECLARE_KALV_STRUCT(FUniqueNetIdRepl)

	FUniqueNetIdRepl() = default;
	FUniqueNetIdRepl(FName InType, FString InId) : Type(InType.ToString()), Id(std::move(InId)) {}

	bool IsValid() const { return !Id.IsEmpty(); }
	FName GetType() const { return FName(*Type); }
	const FString& ToString() const { return Id; }
	bool operator==(const FUniqueNetIdRepl& Other) const { return Type == Other.Type && Id == Other.Id; }

	// Reflected, so that records holding an id save and load it.
	FString Type;
	FString Id;
};
