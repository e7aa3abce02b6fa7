#pragma once

#include "CoreUObject/CoreUObject.h"

class UTexture;

// A material: named scalar, vector and texture parameters. Materials come from Content/<path>.material.json:
//   { "parent": "/Game/...", "scalars": { "Specular": 0.5 }, "vectors": { "Color": [1, 0, 0, 1] },
//     "textures": { "Base Texture": "/Game/..." } }
// An instance reads what it does not set from its parent.
class UMaterialInterface : public UObject
{
	DECLARE_KALV_CLASS(UMaterialInterface, UObject)
public:
	TObjectPtr<UMaterialInterface> Parent;
	TMap<FName, float> ScalarParameters;
	TMap<FName, FLinearColor> VectorParameters;
	TMap<FName, TObjectPtr<UObject>> TextureParameters;

	bool GetScalarParameterValue(FName ParameterName, float& OutValue) const;
	bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const;
	// The texture of a parameter (a UTexture or one of its kinds).
	template <typename T = UTexture>
	bool GetTextureParameterValue(FName ParameterName, T*& OutValue) const
	{
		UObject* Found = nullptr;
		const bool bFound = GetTextureParameterObject(ParameterName, Found);
		OutValue = static_cast<T*>(Found);
		return bFound;
	}
	bool GetTextureParameterObject(FName ParameterName, UObject*& OutValue) const;
	// Names of every parameter it or its parents define.
	TArray<FName> GetScalarParameterNames() const;
	TArray<FName> GetVectorParameterNames() const;
	TArray<FName> GetTextureParameterNames() const;
	// The material at the root of the parent chain.
	UMaterialInterface* GetBaseMaterial();
	UMaterialInterface* GetMaterial() { return GetBaseMaterial(); }
};

class UMaterial : public UMaterialInterface
{
	DECLARE_KALV_CLASS(UMaterial, UMaterialInterface)
};

class UMaterialInstance : public UMaterialInterface
{
	DECLARE_KALV_CLASS(UMaterialInstance, UMaterialInterface)
};

class UMaterialInstanceConstant : public UMaterialInstance
{
	DECLARE_KALV_CLASS(UMaterialInstanceConstant, UMaterialInstance)
};
