#pragma once

#include "Engine/Components/MeshComponent.h"

// An animated mesh asset; only its name and bounds matter here. From Content/<path>.skeletalmesh.json:
//   { "shape": "Cylinder", "bounds": { "min": [-30, -30, -90], "max": [30, 30, 90] } }
// It is drawn as the basic shape stretched over its bounds (the box of the bounds without a shape).
class USkeletalMesh : public UObject
{
	DECLARE_KALV_CLASS(USkeletalMesh, UObject)
public:
	FBox LocalBounds = FBox(FVector(-50.0), FVector(50.0));
	FString KalvShape;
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

	void SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose = true) { SkeletalMeshAsset = NewMesh; }
	void SetSkeletalMeshAsset(USkeletalMesh* NewMesh) { SkeletalMeshAsset = NewMesh; }
	USkeletalMesh* GetSkeletalMeshAsset() const { return SkeletalMeshAsset.Get(); }
	void SetAnimInstanceClass(UClass* NewClass) { AnimClass = NewClass; }
	FBox GetLocalBox() const override;
};
