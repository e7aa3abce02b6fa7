#pragma once

#include "Engine/GameFramework/LocalPlayer.h"
#include "Input/InputMappingContext.h"

struct FModifyContextOptions
{
	bool bIgnoreAllPressedKeysUntilRelease = true;
	bool bForceImmediately = false;
	bool bNotifyUserSettings = false;
};

// The local player's mapping contexts; higher priority contexts are read first.
class UEnhancedInputLocalPlayerSubsystem : public ULocalPlayerSubsystem
{
	DECLARE_KALV_CLASS(UEnhancedInputLocalPlayerSubsystem, ULocalPlayerSubsystem)
public:
	struct FAppliedContext
	{
		TObjectPtr<const UInputMappingContext> Context;
		int32 Priority = 0;
	};

	// Adding a context again changes its priority.
	void AddMappingContext(
	    const UInputMappingContext* MappingContext, int32 Priority, const FModifyContextOptions& Options = FModifyContextOptions());
	void RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions& Options = FModifyContextOptions());
	void ClearAllMappings() { AppliedContexts.Empty(); }
	bool HasMappingContext(const UInputMappingContext* MappingContext) const;
	bool HasMappingContext(const UInputMappingContext* MappingContext, int32& OutFoundPriority) const;
	TArray<FKey> QueryKeysMappedToAction(const UInputAction* Action) const;
	// Highest priority first.
	const TArray<FAppliedContext>& GetAppliedContexts() const { return AppliedContexts; }
	// A value for an action as if a key gave it, for the next frame.
	void InjectInputForAction(const UInputAction* Action, FInputActionValue RawValue);
	TArray<TPair<TWeakObjectPtr<const UInputAction>, FInputActionValue>> TakeInjectedInput();
	void Deinitialize() override;

private:
	TArray<FAppliedContext> AppliedContexts;
	TArray<TPair<TWeakObjectPtr<const UInputAction>, FInputActionValue>> Injected;
};
