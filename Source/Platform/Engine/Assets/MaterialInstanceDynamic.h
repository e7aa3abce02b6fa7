/*
 * Holds material parameters that can be overridden per instance while the game runs. The setters
 * write to the instance's own maps, and the K2 getters use the inherited lookups, which fall back
 * to the parent chain. Clearing the maps therefore brings the parent's values back into view.
 */
#pragma once

#include "Engine/Assets/MaterialInterface.h"

// A material instance whose parameters are changed at run time.
class UMaterialInstanceDynamic : public UMaterialInstance
{
	DECLARE_KALV_CLASS(UMaterialInstanceDynamic, UMaterialInstance)
public:
	// Null without a parent.
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name = NAME_None);

	void SetScalarParameterValue(FName ParameterName, float Value) { ScalarParameters.Add(ParameterName, Value); }
	void SetVectorParameterValue(FName ParameterName, FLinearColor Value) { VectorParameters.Add(ParameterName, Value); }
	void SetVectorParameterValue(FName ParameterName, const FVector& Value)
	{
		// A vector has no alpha, so 1 is filled in: (0.5, 0.25, 0) is stored as (0.5, 0.25, 0, 1).
		SetVectorParameterValue(
		    ParameterName, FLinearColor(static_cast<float>(Value.X), static_cast<float>(Value.Y), static_cast<float>(Value.Z), 1.f));
	}
	// Takes any texture kind (a texture, a render target); null sets no texture.
	template <typename T>
	void SetTextureParameterValue(FName ParameterName, T* Value)
	{
		SetTextureParameterObject(ParameterName, static_cast<UObject*>(Value));
	}
	// T cannot be deduced from a bare nullptr, so the template above would not accept it.
	void SetTextureParameterValue(FName ParameterName, std::nullptr_t) { SetTextureParameterObject(ParameterName, nullptr); }
	void SetTextureParameterObject(FName ParameterName, UObject* Value);

	float K2_GetScalarParameterValue(FName ParameterName) const;
	FLinearColor K2_GetVectorParameterValue(FName ParameterName) const;
	template <typename T = UTexture>
	T* K2_GetTextureParameterValue(FName ParameterName) const
	{
		T* Out = nullptr;
		GetTextureParameterValue<T>(ParameterName, Out);
		return Out;
	}
	void ClearParameterValues();
	void CopyParameterOverrides(UMaterialInstance* MaterialInstance);
};
