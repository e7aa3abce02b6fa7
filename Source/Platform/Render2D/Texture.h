#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Render2D/Painter.h"

// Pixel formats of textures and render targets. Textures hold 8-bit formats; render targets are
// always stored as B8G8R8A8 whatever format they are given.
enum EPixelFormat : uint8
{
	PF_Unknown = 0,
	PF_B8G8R8A8,
	PF_R8G8B8A8,
	PF_A8R8G8B8,
	PF_G8,
	PF_FloatRGBA,
	PF_MAX,
};

// Bytes of one pixel of a format a texture can hold; 0 for the others.
int32 KalvPixelFormatBytes(EPixelFormat Format);

enum TextureFilter : uint8
{
	TF_Nearest,
	TF_Bilinear,
	TF_Trilinear,
	TF_Default,
};

enum TextureAddress : uint8
{
	TA_Wrap,
	TA_Clamp,
	TA_Mirror,
};

enum TextureCompressionSettings : uint8
{
	TC_Default,
	TC_Normalmap,
	TC_Masks,
	TC_Grayscale,
	TC_Displacementmap,
	TC_VectorDisplacementmap,
	TC_HDR,
	TC_EditorIcon,
	TC_Alpha,
	TC_DistanceFieldFont,
	TC_HDR_Compressed,
	TC_BC7,
};

enum TextureGroup : uint8
{
	TEXTUREGROUP_World,
	TEXTUREGROUP_UI,
	TEXTUREGROUP_Pixels2D,
};

// What a texture draws with: its pixels, premultiplied, as the painter takes them. Canvas items and
// widget brushes hold these (GWhiteTexture is the white one that solid items name).
class FTexture
{
public:
	FTexture() = default;
	virtual ~FTexture() = default;
	FTexture(const FTexture&) = delete;
	FTexture& operator=(const FTexture&) = delete;

	uint32 GetSizeX() const { return static_cast<uint32>(Surface.GetWidth()); }
	uint32 GetSizeY() const { return static_cast<uint32>(Surface.GetHeight()); }
	FPainterSurface& GetSurface() { return Surface; }
	const FPainterSurface& GetSurface() const { return Surface; }

protected:
	FPainterSurface Surface;
};

class FTextureResource : public FTexture
{
};

// The 1x1 white texture of the engine.
extern FTexture* GWhiteTexture;

// Base of every texture object. UpdateResource refreshes what the texture draws with from its data
// (for a canvas render target: repaints it).
class UTexture : public UObject
{
	DECLARE_KALV_CLASS(UTexture, UObject)
public:
	UTexture();
	~UTexture() override;

	virtual void UpdateResource();
	// Null until the texture has pixels to draw with.
	FTextureResource* GetResource() const;
	virtual float GetSurfaceWidth() const { return 0.0f; }
	virtual float GetSurfaceHeight() const { return 0.0f; }

	bool SRGB = true;
	bool NeverStream = false;
	TextureCompressionSettings CompressionSettings = TC_Default;
	TextureFilter Filter = TF_Default;
	TextureGroup LODGroup = TEXTUREGROUP_World;

protected:
	void SetResource(std::unique_ptr<FTextureResource> InResource);
	// The resource whether or not it has pixels yet.
	FTextureResource* GetResourceObject() const { return Resource.get(); }

private:
	std::unique_ptr<FTextureResource> Resource;
};
