#pragma once

#include "Render2D/Texture.h"

enum ETextureRenderTargetFormat : uint8
{
	RTF_R8,
	RTF_RG8,
	RTF_RGBA8,
	RTF_RGBA8_SRGB,
	RTF_R16f,
	RTF_RG16f,
	RTF_RGBA16f,
	RTF_R32f,
	RTF_RG32f,
	RTF_RGBA32f,
	RTF_RGB10A2,
};

// A render target's pixels as the game reads them back.
class FTextureRenderTargetResource : public FTextureResource
{
public:
	// Straight-alpha pixels in B, G, R, A byte order, row after row; false (and empty) when the target
	// has no pixels.
	bool ReadPixels(TArray<FColor>& OutImageData) const;
	FIntPoint GetSizeXY() const { return FIntPoint(Surface.GetWidth(), Surface.GetHeight()); }
};

class UTextureRenderTarget : public UTexture
{
	DECLARE_KALV_CLASS(UTextureRenderTarget, UTexture)
public:
	float TargetGamma = 0.0f;
};

// A texture the canvas paints into. Its pixels are stored as 8-bit B8G8R8A8 whatever format it is
// given, sRGB-encoded: linear canvas colours are encoded on the way in (see FCairoPainter), with or
// without bForceLinearGamma, so what is drawn reads back, and exports, as the colours the game meant.
class UTextureRenderTarget2D : public UTextureRenderTarget
{
	DECLARE_KALV_CLASS(UTextureRenderTarget2D, UTextureRenderTarget)
public:
	UTextureRenderTarget2D();

	// Size and format, then pixels cleared to ClearColor. A size of 0 or beyond the limits of
	// FPainterSurface leaves the target without pixels (drawing into it does nothing) and logs why.
	void InitCustomFormat(uint32 InSizeX, uint32 InSizeY, EPixelFormat InOverrideFormat, bool bInForceLinearGamma);
	void InitAutoFormat(uint32 InSizeX, uint32 InSizeY);
	// Reallocates and clears when the size changes; keeps the pixels otherwise.
	void ResizeTarget(uint32 InSizeX, uint32 InSizeY);
	// Pixels made again at SizeX x SizeY, cleared to ClearColor.
	void UpdateResource() override;
	void UpdateResourceImmediate(bool bClearRenderTarget = true);

	FTextureRenderTargetResource* GameThread_GetRenderTargetResource();
	EPixelFormat GetFormat() const;
	float GetSurfaceWidth() const override { return static_cast<float>(SizeX); }
	float GetSurfaceHeight() const override { return static_cast<float>(SizeY); }
	// Has pixels to draw into.
	bool HasPixels() const;

	// See FTextureRenderTargetResource::ReadPixels.
	bool ReadPixels(TArray<FColor>& OutImageData) const;
	// The pixels as a PNG file; false with a log line when there are none or the file cannot be written.
	bool ExportToPng(const FString& Path) const;

	// The pixels the canvas draws into (null when there are none); for the engine layer's own code.
	FPainterSurface* GetRenderSurface() const;

	int32 SizeX = 0;
	int32 SizeY = 0;
	FLinearColor ClearColor = FLinearColor(0.0f, 1.0f, 0.0f, 1.0f);
	bool bAutoGenerateMips = false;
	bool bForceLinearGamma = true;
	bool bGPUSharedFlag = false;
	bool bCanCreateUAV = false;
	ETextureRenderTargetFormat RenderTargetFormat = RTF_RGBA16f;
	EPixelFormat OverrideFormat = PF_Unknown;
	TextureAddress AddressX = TA_Wrap;
	TextureAddress AddressY = TA_Wrap;

protected:
	FTextureRenderTargetResource& EnsureResource();
	// Pixels at SizeX x SizeY (reallocated when they differ or are missing); false when that size is
	// refused.
	bool EnsurePixels();
	void ClearPixels();
};
