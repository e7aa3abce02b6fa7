/*
 * Holds a reference to a static mesh asset and overrides the mesh component's queries for the
 * local box, default materials and slot names, so that a subclass of UMeshComponent can be backed
 * by that asset.
 */
#pragma once

#include "Engine/Assets/StaticMesh.h"
#include "Engine/Components/MeshComponent.h"

class UStaticMeshComponent : public UMeshComponent
{
	DECLARE_KALV_CLASS(UStaticMeshComponent, UMeshComponent)
public:
	UStaticMeshComponent();

	TObjectPtr<UStaticMesh> StaticMesh;

	// False when the mesh is already this one.
	virtual bool SetStaticMesh(UStaticMesh* NewMesh);
	UStaticMesh* GetStaticMesh() const { return StaticMesh.Get(); }
	FBox GetLocalBox() const override;

protected:
	UMaterialInterface* GetDefaultMaterial(int32 ElementIndex) const override;
	int32 GetNumDefaultMaterials() const override;
	FName GetDefaultSlotName(int32 ElementIndex) const override;
};
