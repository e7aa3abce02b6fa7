#pragma once

#include "Engine/Types/InputCoreTypes.h"
#include "Input/InputAction.h"

struct FEnhancedActionKeyMapping
{
	TObjectPtr<const UInputAction> Action;
	FKey Key;
	TArray<TObjectPtr<UInputTrigger>> Triggers;
	TArray<TObjectPtr<UInputModifier>> Modifiers;

	FEnhancedActionKeyMapping() = default;
	FEnhancedActionKeyMapping(const UInputAction* InAction, const FKey InKey) : Action(InAction), Key(InKey) {}
};

// Keys to actions, with modifiers per key. From Content/<path>.inputmappingcontext.json:
//   { "mappings": [ { "action": "/Game/Input/IA_Move.IA_Move", "key": "W", "modifiers": [{ "type": "SwizzleAxis" }] } ] }
class UInputMappingContext : public UObject
{
	DECLARE_KALV_CLASS(UInputMappingContext, UObject)
public:
	FText ContextDescription;
	TArray<FEnhancedActionKeyMapping> Mappings;

	// The new mapping; the reference lasts until the next change of the mappings.
	FEnhancedActionKeyMapping& MapKey(const UInputAction* Action, FKey ToKey);
	void UnmapKey(const UInputAction* Action, FKey Key);
	void UnmapAllKeysFromAction(const UInputAction* Action);
	void UnmapAll() { Mappings.Empty(); }
	const TArray<FEnhancedActionKeyMapping>& GetMappings() const { return Mappings; }
	void BeginDestroy() override;
};
