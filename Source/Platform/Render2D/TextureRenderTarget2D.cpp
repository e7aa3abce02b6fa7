/*
 * Keeps the pixels of a paintable texture in step with its size fields. The init, resize and
 * update calls lead to UpdateResourceImmediate, which has EnsurePixels reuse or allocate the
 * surface and clears it when it is new or when asked. GetRenderSurface decides whether there are
 * pixels, and clearing, reading and exporting rely on it to do nothing or fail when there are
 * none.
 */
#include "Render2D/TextureRenderTarget2D.h"

DEFINE_LOG_CATEGORY_STATIC(LogRenderTarget, Log, All);

IMPLEMENT_KALV_CLASS(UTextureRenderTarget) { KPROP(TargetGamma); }

IMPLEMENT_KALV_CLASS(UTextureRenderTarget2D)
{
	KPROP(SizeX);
	KPROP(SizeY);
	KPROP(ClearColor);
	KPROP(bAutoGenerateMips);
	KPROP(bForceLinearGamma);
}

bool FTextureRenderTargetResource::ReadPixels(TArray<FColor>& OutImageData) const
{
	Surface.ReadPixels(OutImageData);
	return Surface.IsValid();
}

UTextureRenderTarget2D::UTextureRenderTarget2D() = default;

FTextureRenderTargetResource& UTextureRenderTarget2D::EnsureResource()
{
	if (!GetResourceObject())
	{
		SetResource(std::make_unique<FTextureRenderTargetResource>());
	}
	// The cast holds only while every resource set on this object is of the derived type made
	// above.
	return static_cast<FTextureRenderTargetResource&>(*GetResourceObject());
}

bool UTextureRenderTarget2D::EnsurePixels()
{
	FPainterSurface& Surface = EnsureResource().GetSurface();
	// A surface of the right size is kept with its contents; clearing it is left to the caller.
	if (Surface.IsValid() && Surface.GetWidth() == SizeX && Surface.GetHeight() == SizeY)
	{
		return true;
	}
	if (!FPainterSurface::IsAcceptableSize(SizeX, SizeY))
	{
		UE_LOG(LogRenderTarget, Warning, TEXT("%s: a render target of %dx%d has no pixels"), *GetName(), SizeX, SizeY);
		// A refused size drops the old pixels too, so nothing goes on drawing at the former size.
		Surface.Release();
		return false;
	}
	if (!Surface.Allocate(SizeX, SizeY))
	{
		return false;
	}
	ClearPixels();
	return true;
}

void UTextureRenderTarget2D::ClearPixels()
{
	if (FPainterSurface* Surface = GetRenderSurface())
	{
		Surface->Fill(KalvEncodeLinearColor(ClearColor));
	}
}

void UTextureRenderTarget2D::InitCustomFormat(uint32 InSizeX, uint32 InSizeY, EPixelFormat InOverrideFormat, bool bInForceLinearGamma)
{
	// Sizes that do not fit an int32 are as wrong as 0.
	SizeX = InSizeX > 0x7fffffffu ? 0 : static_cast<int32>(InSizeX);
	SizeY = InSizeY > 0x7fffffffu ? 0 : static_cast<int32>(InSizeY);
	OverrideFormat = InOverrideFormat;
	bForceLinearGamma = bInForceLinearGamma;
	UpdateResourceImmediate(true);
}

void UTextureRenderTarget2D::InitAutoFormat(uint32 InSizeX, uint32 InSizeY)
{
	// The flag is passed back to itself and so stays as it was. The format is reset afterwards,
	// which makes GetFormat answer with its default.
	InitCustomFormat(InSizeX, InSizeY, PF_B8G8R8A8, bForceLinearGamma);
	OverrideFormat = PF_Unknown;
}

void UTextureRenderTarget2D::ResizeTarget(uint32 InSizeX, uint32 InSizeY)
{
	const int32 NewX = InSizeX > 0x7fffffffu ? 0 : static_cast<int32>(InSizeX);
	const int32 NewY = InSizeY > 0x7fffffffu ? 0 : static_cast<int32>(InSizeY);
	// The pixel test matters when the size is the same but nothing was allocated yet, as after
	// setting SizeX and SizeY directly.
	if (NewX == SizeX && NewY == SizeY && HasPixels())
	{
		return;
	}
	SizeX = NewX;
	SizeY = NewY;
	UpdateResourceImmediate(true);
}

void UTextureRenderTarget2D::UpdateResource() { UpdateResourceImmediate(true); }

void UTextureRenderTarget2D::UpdateResourceImmediate(bool bClearRenderTarget)
{
	// Must be read before EnsurePixels, which changes the surface. Going from 64x64 to 128x64
	// gives false, so the new pixels are cleared once, not twice. They are cleared even when
	// bClearRenderTarget is false.
	const bool bHad = HasPixels() && GetRenderSurface()->GetWidth() == SizeX && GetRenderSurface()->GetHeight() == SizeY;
	// EnsurePixels clears new pixels itself.
	if (EnsurePixels() && bHad && bClearRenderTarget)
	{
		ClearPixels();
	}
}

FTextureRenderTargetResource* UTextureRenderTarget2D::GameThread_GetRenderTargetResource()
{
	// Tests first, so that asking does not create a resource.
	return HasPixels() ? &EnsureResource() : nullptr;
}

EPixelFormat UTextureRenderTarget2D::GetFormat() const { return OverrideFormat != PF_Unknown ? OverrideFormat : PF_B8G8R8A8; }

bool UTextureRenderTarget2D::HasPixels() const { return GetRenderSurface() != nullptr; }

FPainterSurface* UTextureRenderTarget2D::GetRenderSurface() const
{
	FTextureResource* Resource = GetResourceObject();
	return Resource && Resource->GetSurface().IsValid() ? &Resource->GetSurface() : nullptr;
}

bool UTextureRenderTarget2D::ReadPixels(TArray<FColor>& OutImageData) const
{
	const FPainterSurface* Surface = GetRenderSurface();
	if (!Surface)
	{
		// Emptied so that the caller cannot take pixels from an earlier read for these.
		OutImageData.Reset();
		return false;
	}
	Surface->ReadPixels(OutImageData);
	return true;
}

bool UTextureRenderTarget2D::ExportToPng(const FString& Path) const
{
	const FPainterSurface* Surface = GetRenderSurface();
	if (!Surface)
	{
		UE_LOG(LogRenderTarget, Warning, TEXT("%s: no pixels to write to %s"), *GetName(), *Path);
		return false;
	}
	return Surface->SavePng(Path);
}
