#pragma once

#include "Core/CoreMinimal.h"
#include "Render2D/Painter.h"

#include <memory>

class FCanvasItem;
class UTexture;

// How a canvas item combines with the target. Opaque writes the colour with full opacity,
// Translucent blends by alpha, Additive adds, Modulate multiplies; the masked and distance-field
// variants blend like Translucent, AlphaHoldout cuts the target's alpha.
enum ESimpleElementBlendMode : uint8
{
	SE_BLEND_Opaque = 0,
	SE_BLEND_Masked,
	SE_BLEND_Translucent,
	SE_BLEND_Additive,
	SE_BLEND_Modulate,
	SE_BLEND_MaskedDistanceField,
	SE_BLEND_MaskedDistanceFieldShadowed,
	SE_BLEND_TranslucentDistanceField,
	SE_BLEND_TranslucentDistanceFieldShadowed,
	SE_BLEND_AlphaComposite,
	SE_BLEND_AlphaHoldout,
	SE_BLEND_AlphaBlend,
	SE_BLEND_TranslucentAlphaOnly,
	SE_BLEND_TranslucentAlphaOnlyWriteAlpha,
	SE_BLEND_MAX,
};

// Material blend modes; the canvas's texture drawing takes them (K2_DrawTexture, DrawTile).
enum EBlendMode : uint8
{
	BLEND_Opaque = 0,
	BLEND_Masked,
	BLEND_Translucent,
	BLEND_Additive,
	BLEND_Modulate,
	BLEND_AlphaComposite,
	BLEND_AlphaHoldout,
	BLEND_MAX,
};

EPainterBlend KalvPainterBlend(ESimpleElementBlendMode Mode);

// The low-level canvas over one target's pixels: items draw themselves through its painter.
// UCanvas::Canvas points at one while a render target is being drawn.
class FCanvas
{
public:
	explicit FCanvas(FPainterSurface& Target, UTexture* InRenderTarget = nullptr);
	~FCanvas();
	FCanvas(const FCanvas&) = delete;
	FCanvas& operator=(const FCanvas&) = delete;

	void DrawItem(FCanvasItem& Item);
	void DrawItem(FCanvasItem& Item, const FVector2D& InPosition);
	void DrawItem(FCanvasItem& Item, float X, float Y);
	// The whole target set to a colour.
	void Clear(const FLinearColor& Color);
	void Flush_GameThread(bool bForce = false);

	FCairoPainter& GetPainter() { return *Painter; }
	FIntPoint GetSize() const;
	UTexture* GetRenderTarget() const { return RenderTarget; }
	// Sets the painter's blend for the next primitive.
	void SetBlendMode(ESimpleElementBlendMode Mode);

	static ESimpleElementBlendMode BlendToSimpleElementBlend(EBlendMode BlendMode);

private:
	std::unique_ptr<FCairoPainter> Painter;
	UTexture* RenderTarget = nullptr;
};
