/*
 * Holds the drawable pixels of a texture and hands them out only while they are valid; also makes
 * the shared one-pixel white texture.
 */
#include "Render2D/Texture.h"

IMPLEMENT_KALV_CLASS(UTexture)
{
	KPROP(SRGB);
	KPROP(NeverStream);
}

namespace
{
	FTexture* MakeWhiteTexture()
	{
		// Static storage keeps the returned pointer valid for as long as the program uses
		// GWhiteTexture.
		static FTextureResource White;
		White.GetSurface().Allocate(1, 1);
		White.GetSurface().Fill(FColor::White);
		return &White;
	}
}

FTexture* GWhiteTexture = MakeWhiteTexture();

int32 KalvPixelFormatBytes(EPixelFormat Format)
{
	switch (Format)
	{
	case PF_B8G8R8A8:
	case PF_R8G8B8A8:
	case PF_A8R8G8B8: return 4;
	case PF_G8: return 1;
	default: return 0;
	}
}

UTexture::UTexture() = default;

UTexture::~UTexture() = default;

void UTexture::UpdateResource() {}

FTextureResource* UTexture::GetResource() const { return Resource && Resource->GetSurface().IsValid() ? Resource.get() : nullptr; }

void UTexture::SetResource(std::unique_ptr<FTextureResource> InResource) { Resource = std::move(InResource); }
