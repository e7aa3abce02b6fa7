#pragma once

#include "Input/InputModifiers.h"

enum class ETriggerEvent : uint8
{
	None = 0x0,
	Triggered = 0x1,
	Started = 0x2,
	Ongoing = 0x4,
	Canceled = 0x8,
	Completed = 0x10,
};

// Something the player does (jump, move, look), bound to keys by mapping contexts. From
// Content/<path>.inputaction.json: { "valueType": "Axis2D", "triggers": ["Pressed"], "modifiers": [{ "type": "Negate" }] }.
class UInputAction : public UObject
{
	DECLARE_KALV_CLASS(UInputAction, UObject)
public:
	FText ActionDescription;
	EInputActionValueType ValueType = EInputActionValueType::Boolean;
	bool bConsumeInput = true;
	TArray<TObjectPtr<UInputTrigger>> Triggers;
	TArray<TObjectPtr<UInputModifier>> Modifiers;
};

// An action's state this frame, as handlers receive it.
struct FInputActionInstance
{
	FInputActionInstance() = default;
	FInputActionInstance(
	    const UInputAction* InAction, const FInputActionValue& InValue, ETriggerEvent InEvent, float InElapsed, float InTriggered)
	    : SourceAction(InAction), Value(InValue), TriggerEvent(InEvent), ElapsedTime(InElapsed), TriggeredTime(InTriggered)
	{
	}
	const UInputAction* GetSourceAction() const { return SourceAction; }
	FInputActionValue GetValue() const { return Value; }
	ETriggerEvent GetTriggerEvent() const { return TriggerEvent; }
	float GetElapsedTime() const { return ElapsedTime; }
	float GetTriggeredTime() const { return TriggeredTime; }

private:
	const UInputAction* SourceAction = nullptr;
	FInputActionValue Value;
	ETriggerEvent TriggerEvent = ETriggerEvent::None;
	float ElapsedTime = 0.f;
	float TriggeredTime = 0.f;
};
