#pragma once

#include "Engine/Components/PrimitiveComponent.h"

// A primitive with material slots; a slot's override wins over the mesh's own material.
class UMeshComponent : public UPrimitiveComponent
{
	DECLARE_KALV_CLASS(UMeshComponent, UPrimitiveComponent)
public:
	TArray<TObjectPtr<UMaterialInterface>> OverrideMaterials;

	int32 GetNumMaterials() const override;
	UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;
	int32 GetMaterialIndex(FName MaterialSlotName) const override;
	TArray<FName> GetMaterialSlotNames() const override;
	void EmptyOverrideMaterials() { OverrideMaterials.Empty(); }
	int32 GetNumOverrideMaterials() const { return OverrideMaterials.Num(); }
	TArray<UMaterialInterface*> GetMaterials() const;

protected:
	// The mesh's own material and slot count; none here.
	virtual UMaterialInterface* GetDefaultMaterial(int32 ElementIndex) const { return nullptr; }
	virtual int32 GetNumDefaultMaterials() const { return 0; }
	virtual FName GetDefaultSlotName(int32 ElementIndex) const { return NAME_None; }
};
