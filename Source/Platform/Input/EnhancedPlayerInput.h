#pragma once

#include "Engine/Components/InputComponent.h"
#include "Input/InputAction.h"

// The player input with actions: each frame it reads the keys through the local player's mapping contexts,
// moves every action's state on and fires the enhanced input components' handlers, then the plain bindings.
class UEnhancedPlayerInput : public UPlayerInput
{
	DECLARE_KALV_CLASS(UEnhancedPlayerInput, UPlayerInput)
public:
	void ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime, bool bGamePaused) override;
	// The action's value as last evaluated (zero when it is not mapped).
	FInputActionValue GetActionValue(const UInputAction* Action) const;
	ETriggerState GetActionState(const UInputAction* Action) const;

private:
	struct FActionState
	{
		TWeakObjectPtr<const UInputAction> Action;
		FInputActionValue Value;
		ETriggerState State = ETriggerState::None;
		float ElapsedTime = 0.f;
		float TriggeredTime = 0.f;
	};
	TArray<FActionState> States;
};
