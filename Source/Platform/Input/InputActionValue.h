/*
 * Holds one input reading as a vector plus a type tag, so booleans and one to three axes share one
 * representation. The constructors put zero in the axes a type lacks. The Get specialisations
 * choose axes by the requested type and do not check the tag, so the caller has to ask for a type
 * that fits.
 */
#pragma once

#include "CoreUObject/CoreUObject.h"

enum class EInputActionValueType : uint8
{
	Boolean,
	Axis1D,
	Axis2D,
	Axis3D,
};

// The value of an input action: up to three axes, read as the type the action declares.
struct FInputActionValue
{
	using Button = bool;
	using Axis1D = float;
	using Axis2D = FVector2D;
	using Axis3D = FVector;

	FInputActionValue() = default;
	FInputActionValue(bool bInValue) : Value(bInValue ? 1.0 : 0.0, 0.0, 0.0), ValueType(EInputActionValueType::Boolean) {}
	FInputActionValue(float InValue) : Value(InValue, 0.0, 0.0), ValueType(EInputActionValueType::Axis1D) {}
	FInputActionValue(const FVector2D& InValue) : Value(InValue.X, InValue.Y, 0.0), ValueType(EInputActionValueType::Axis2D) {}
	FInputActionValue(const FVector& InValue) : Value(InValue), ValueType(EInputActionValueType::Axis3D) {}
	// Keeps only the axes the type has.
	FInputActionValue(EInputActionValueType InType, const FVector& InValue);

	template <typename T>
	T Get() const;

	EInputActionValueType GetValueType() const { return ValueType; }
	float GetMagnitudeSq() const;
	float GetMagnitude() const;
	// Compares squares, so a tolerance of 0.5 is tested as 0.25. The bound is inclusive: with a
	// tolerance of 0 even a zero value passes.
	bool IsNonZero(float Tolerance = UE_KINDA_SMALL_NUMBER) const { return GetMagnitudeSq() >= Tolerance * Tolerance; }
	// Clears the axes but keeps the value type.
	void Reset() { Value = FVector::ZeroVector; }
	FString ToString() const;
	// The type counts too: true and 1.0f both store X = 1 but are not equal.
	bool operator==(const FInputActionValue& Other) const { return ValueType == Other.ValueType && Value == Other.Value; }

private:
	FVector Value;
	EInputActionValueType ValueType = EInputActionValueType::Boolean;
};

template <>
inline bool FInputActionValue::Get<bool>() const
{
	return IsNonZero();
}
template <>
inline float FInputActionValue::Get<float>() const
{
	return static_cast<float>(Value.X);
}
template <>
inline double FInputActionValue::Get<double>() const
{
	return Value.X;
}
template <>
inline FVector2D FInputActionValue::Get<FVector2D>() const
{
	return FVector2D(Value.X, Value.Y);
}
template <>
inline FVector FInputActionValue::Get<FVector>() const
{
	return Value;
}
