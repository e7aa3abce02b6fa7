#pragma once

#include "Engine/Components/PrimitiveComponent.h"

class UFont;

// Text shown in the world, facing +X, WorldSize units high per line.
class UTextRenderComponent : public UPrimitiveComponent
{
	DECLARE_KALV_CLASS(UTextRenderComponent, UPrimitiveComponent)
public:
	UTextRenderComponent();

	FText Text;
	TObjectPtr<UMaterialInterface> TextMaterial;
	// Fonts are assets the asset registry keeps; this does not own it.
	UFont* Font = nullptr;
	EHorizTextAligment HorizontalAlignment = EHTA_Left;
	EVerticalTextAligment VerticalAlignment = EVRTA_TextBottom;
	FColor TextRenderColor = FColor::White;
	float XScale = 1.f;
	float YScale = 1.f;
	float WorldSize = 26.f;
	float HorizSpacingAdjust = 0.f;
	float VertSpacingAdjust = 0.f;

	void SetText(const FText& Value);
	void SetText(const FString& Value) { SetText(FText::FromString(Value)); }
	void K2_SetText(const FText& Value) { SetText(Value); }
	void SetTextRenderColor(FColor Value) { TextRenderColor = Value; }
	void SetHorizontalAlignment(EHorizTextAligment Value) { HorizontalAlignment = Value; }
	void SetVerticalAlignment(EVerticalTextAligment Value) { VerticalAlignment = Value; }
	void SetWorldSize(float Value) { WorldSize = Value; }
	void SetXScale(float Value) { XScale = Value; }
	void SetYScale(float Value) { YScale = Value; }
	void SetHorizSpacingAdjust(float Value) { HorizSpacingAdjust = Value; }
	void SetVertSpacingAdjust(float Value) { VertSpacingAdjust = Value; }
	void SetFont(UFont* Value) { Font = Value; }
	void SetTextMaterial(UMaterialInterface* Material) { TextMaterial = Material; }
	int32 GetNumMaterials() const override { return 1; }
	UMaterialInterface* GetMaterial(int32 ElementIndex) const override { return ElementIndex == 0 ? TextMaterial.Get() : nullptr; }
	void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;
	// An estimate from the text's length: about half the world size per character.
	FBox GetLocalBox() const override;
};
