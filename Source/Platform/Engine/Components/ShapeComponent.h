/*
 * Defines box, sphere and capsule collision shapes, each stored as unscaled half sizes or radii
 * around the component's origin. GetLocalBox turns those sizes into a symmetric local box, and the
 * scaled getters bring in the component's world scale. The Init methods only store a size, while
 * the Set methods also take a flag for updating overlaps.
 */
#pragma once

#include "Engine/Components/PrimitiveComponent.h"

// A simple collision shape; shapes generate overlap events by default.
class UShapeComponent : public UPrimitiveComponent
{
	DECLARE_KALV_CLASS(UShapeComponent, UPrimitiveComponent)
public:
	UShapeComponent();
	FColor ShapeColor = FColor(223, 149, 157, 255);
	bool bDrawOnlyIfSelected = false;
	float LineThickness = 0.f;
};

class UBoxComponent : public UShapeComponent
{
	DECLARE_KALV_CLASS(UBoxComponent, UShapeComponent)
public:
	// Half sizes: the default of 32 per axis makes a box 64 units wide.
	FVector BoxExtent = FVector(32.0, 32.0, 32.0);

	void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);
	void InitBoxExtent(const FVector& InBoxExtent) { BoxExtent = InBoxExtent; }
	// Multiplied axis by axis: an extent of 32 under a scale of 2 gives 64.
	FVector GetScaledBoxExtent() const { return BoxExtent * GetComponentScale(); }
	FVector GetUnscaledBoxExtent() const { return BoxExtent; }
	FBox GetLocalBox() const override { return FBox(-BoxExtent, BoxExtent); }
};

class USphereComponent : public UShapeComponent
{
	DECLARE_KALV_CLASS(USphereComponent, UShapeComponent)
public:
	float SphereRadius = 32.f;

	void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true);
	void InitSphereRadius(float InSphereRadius) { SphereRadius = InSphereRadius; }
	float GetScaledSphereRadius() const;
	float GetUnscaledSphereRadius() const { return SphereRadius; }
	FBox GetLocalBox() const override { return FBox(FVector(-SphereRadius), FVector(SphereRadius)); }
};

class UCapsuleComponent : public UShapeComponent
{
	DECLARE_KALV_CLASS(UCapsuleComponent, UShapeComponent)
public:
	// Measured from the centre to the very top, so the default local box reaches from -44 to 44 in
	// Z and from -22 to 22 in X and Y.
	float CapsuleHalfHeight = 44.f;
	float CapsuleRadius = 22.f;

	void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
	void InitCapsuleSize(float InRadius, float InHalfHeight);
	// Passes the current half height along, so both dimensions go through SetCapsuleSize together.
	void SetCapsuleRadius(float Radius, bool bUpdateOverlaps = true) { SetCapsuleSize(Radius, CapsuleHalfHeight, bUpdateOverlaps); }
	void SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps = true) { SetCapsuleSize(CapsuleRadius, HalfHeight, bUpdateOverlaps); }
	float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
	float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
	float GetScaledCapsuleRadius() const;
	float GetScaledCapsuleHalfHeight() const;
	FBox GetLocalBox() const override
	{
		return FBox(FVector(-CapsuleRadius, -CapsuleRadius, -CapsuleHalfHeight), FVector(CapsuleRadius, CapsuleRadius, CapsuleHalfHeight));
	}
};
