/*
 * Connects canvas items to the painter of one target. DrawItem hands the canvas to the item, whose
 * Draw calls back for the blend mode and the painter. Blend modes are translated in two steps,
 * from material mode to element mode and from there to the painter's own.
 */
#include "Render2D/CanvasTypes.h"

#include "Render2D/CanvasItem.h"

// Modes without a case, such as SE_BLEND_Masked and SE_BLEND_AlphaComposite, blend as Translucent.
EPainterBlend KalvPainterBlend(ESimpleElementBlendMode Mode)
{
	switch (Mode)
	{
	case SE_BLEND_Opaque: return EPainterBlend::Opaque;
	case SE_BLEND_Additive: return EPainterBlend::Additive;
	case SE_BLEND_Modulate: return EPainterBlend::Modulate;
	case SE_BLEND_AlphaHoldout: return EPainterBlend::Holdout;
	default: return EPainterBlend::Translucent;
	}
}

FCanvas::FCanvas(FPainterSurface& Target, UTexture* InRenderTarget)
    : Painter(std::make_unique<FCairoPainter>(Target)), RenderTarget(InRenderTarget)
{
}

FCanvas::~FCanvas() = default;

void FCanvas::DrawItem(FCanvasItem& Item) { Item.Draw(this); }

void FCanvas::DrawItem(FCanvasItem& Item, const FVector2D& InPosition) { Item.Draw(this, InPosition); }

void FCanvas::DrawItem(FCanvasItem& Item, float X, float Y) { Item.Draw(this, X, Y); }

void FCanvas::Clear(const FLinearColor& Color) { Painter->Clear(Color); }

void FCanvas::Flush_GameThread(bool /*bForce*/) { Painter->Flush(); }

FIntPoint FCanvas::GetSize() const { return FIntPoint(Painter->GetWidth(), Painter->GetHeight()); }

void FCanvas::SetBlendMode(ESimpleElementBlendMode Mode) { Painter->SetBlend(KalvPainterBlend(Mode)); }

ESimpleElementBlendMode FCanvas::BlendToSimpleElementBlend(EBlendMode BlendMode)
{
	switch (BlendMode)
	{
	case BLEND_Opaque: return SE_BLEND_Opaque;
	case BLEND_Masked: return SE_BLEND_Masked;
	case BLEND_Additive: return SE_BLEND_Additive;
	case BLEND_Modulate: return SE_BLEND_Modulate;
	case BLEND_AlphaComposite: return SE_BLEND_AlphaComposite;
	case BLEND_AlphaHoldout: return SE_BLEND_AlphaHoldout;
	// A value outside the listed modes, such as BLEND_MAX, also ends up Translucent.
	case BLEND_Translucent:
	default: return SE_BLEND_Translucent;
	}
}
