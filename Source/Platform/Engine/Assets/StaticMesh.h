#pragma once

#include "Engine/Types/EngineTypes.h"

class UMaterialInterface;

struct FStaticMaterial
{
	TObjectPtr<UMaterialInterface> MaterialInterface;
	FName MaterialSlotName;
};

// A mesh asset: its bounds and material slots. From Content/<path>.mesh.json:
//   { "bounds": { "min": [-50, -50, 0], "max": [50, 50, 0] }, "materials": [ { "slot": "Pantalla", "material": "/Game/..." } ],
//     "shape": "Plane" }
// "shape" names one of the engine's basic shapes the renderer makes the triangles of; without it the mesh
// draws as the box of its bounds.
class UStaticMesh : public UObject
{
	DECLARE_KALV_CLASS(UStaticMesh, UObject)
public:
	FBox LocalBounds = FBox(FVector::ZeroVector, FVector::ZeroVector);
	TArray<FStaticMaterial> StaticMaterials;
	FString KalvShape;

	FBoxSphereBounds GetBounds() const { return FBoxSphereBounds(LocalBounds); }
	FBox GetBoundingBox() const { return LocalBounds; }
	const TArray<FStaticMaterial>& GetStaticMaterials() const { return StaticMaterials; }
	UMaterialInterface* GetMaterial(int32 MaterialIndex) const;
	int32 GetMaterialIndex(FName MaterialSlotName) const;
	int32 GetNumSections(int32 InLOD = 0) const { return StaticMaterials.Num(); }
	void BeginDestroy() override;
};
