#pragma once

#include "Input/InputActionValue.h"

class UPlayerInput;

// Changes a raw value before the action sees it.
class UInputModifier : public UObject
{
	DECLARE_KALV_CLASS(UInputModifier, UObject)
public:
	virtual FInputActionValue ModifyRaw(const FInputActionValue& CurrentValue, float DeltaTime) { return CurrentValue; }
};

class UInputModifierNegate : public UInputModifier
{
	DECLARE_KALV_CLASS(UInputModifierNegate, UInputModifier)
public:
	bool bX = true;
	bool bY = true;
	bool bZ = true;
	FInputActionValue ModifyRaw(const FInputActionValue& CurrentValue, float DeltaTime) override;
};

enum class EInputAxisSwizzle : uint8
{
	YXZ,
	ZYX,
	XZY,
	YZX,
	ZXY,
};

class UInputModifierSwizzleAxis : public UInputModifier
{
	DECLARE_KALV_CLASS(UInputModifierSwizzleAxis, UInputModifier)
public:
	EInputAxisSwizzle Order = EInputAxisSwizzle::YXZ;
	FInputActionValue ModifyRaw(const FInputActionValue& CurrentValue, float DeltaTime) override;
};

class UInputModifierScalar : public UInputModifier
{
	DECLARE_KALV_CLASS(UInputModifierScalar, UInputModifier)
public:
	FVector Scalar = FVector::OneVector;
	FInputActionValue ModifyRaw(const FInputActionValue& CurrentValue, float DeltaTime) override;
};

enum class EDeadZoneType : uint8
{
	Axial,
	Radial,
};

class UInputModifierDeadZone : public UInputModifier
{
	DECLARE_KALV_CLASS(UInputModifierDeadZone, UInputModifier)
public:
	float LowerThreshold = 0.2f;
	float UpperThreshold = 1.f;
	EDeadZoneType Type = EDeadZoneType::Radial;
	FInputActionValue ModifyRaw(const FInputActionValue& CurrentValue, float DeltaTime) override;
};

enum class ETriggerState : uint8
{
	None,
	Ongoing,
	Triggered,
};

// Decides from a value whether the action fires. Without triggers an action fires while its value is not zero.
class UInputTrigger : public UObject
{
	DECLARE_KALV_CLASS(UInputTrigger, UObject)
public:
	float ActuationThreshold = 0.5f;
	bool IsActuated(const FInputActionValue& Value) const { return Value.GetMagnitudeSq() >= ActuationThreshold * ActuationThreshold; }
	// The state for this frame's value, given last frame's value.
	virtual ETriggerState UpdateState(const FInputActionValue& LastValue, const FInputActionValue& Value, float DeltaTime);
};

// Fires every frame the value is actuated.
class UInputTriggerDown : public UInputTrigger
{
	DECLARE_KALV_CLASS(UInputTriggerDown, UInputTrigger)
};

// Fires once, on the frame the value becomes actuated.
class UInputTriggerPressed : public UInputTrigger
{
	DECLARE_KALV_CLASS(UInputTriggerPressed, UInputTrigger)
public:
	ETriggerState UpdateState(const FInputActionValue& LastValue, const FInputActionValue& Value, float DeltaTime) override;
};

// Ongoing while actuated, fires on the frame it is let go.
class UInputTriggerReleased : public UInputTrigger
{
	DECLARE_KALV_CLASS(UInputTriggerReleased, UInputTrigger)
public:
	ETriggerState UpdateState(const FInputActionValue& LastValue, const FInputActionValue& Value, float DeltaTime) override;
};
