/*
 * Gives skeletal mesh components a place to keep their mesh asset and animation class. The setters
 * only store what they are given, and the component overrides GetLocalBox to report its bounds.
 */
#pragma once

#include "Engine/MeshComponent.h"

// An animated mesh asset; only its name and bounds matter here.
class USkeletalMesh : public UObject
{
	DECLARE_KALV_CLASS(USkeletalMesh, UObject)
public:
	// Default box centred on the origin, 100 units along each axis (-50 to 50).
	FBox LocalBounds = FBox(FVector(-50.0), FVector(50.0));
};

class UAnimInstance : public UObject
{
	DECLARE_KALV_CLASS(UAnimInstance, UObject)
};

class USkinnedMeshComponent : public UMeshComponent
{
	DECLARE_KALV_CLASS(USkinnedMeshComponent, UMeshComponent)
};

// Holds a skeletal mesh; animation is not evaluated.
class USkeletalMeshComponent : public USkinnedMeshComponent
{
	DECLARE_KALV_CLASS(USkeletalMeshComponent, USkinnedMeshComponent)
public:
	USkeletalMeshComponent();

	TObjectPtr<USkeletalMesh> SkeletalMeshAsset;
	UClass* AnimClass = nullptr;

	// bReinitPose has no effect, as there is no pose to reset.
	void SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose = true) { SkeletalMeshAsset = NewMesh; }
	void SetSkeletalMeshAsset(USkeletalMesh* NewMesh) { SkeletalMeshAsset = NewMesh; }
	USkeletalMesh* GetSkeletalMeshAsset() const { return SkeletalMeshAsset.Get(); }
	void SetAnimInstanceClass(UClass* NewClass) { AnimClass = NewClass; }
	FBox GetLocalBox() const override;
};
