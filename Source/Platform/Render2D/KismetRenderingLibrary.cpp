/*
 * Lets game code make render targets, clear them, draw into them through the one shared canvas,
 * and read back or export their pixels. A draw is a pair of calls: Begin opens a level on the
 * shared canvas and records its depth in the context, and End closes levels until that depth is
 * gone, so a nested draw needs its own context and has to end before the outer one. The pixels
 * belong to the target's painter surface, and clearing, drawing and reading cope with a target
 * that has none.
 */
#include "Render2D/KismetRenderingLibrary.h"

#include "Render2D/Canvas.h"

DEFINE_LOG_CATEGORY_STATIC(LogRenderingLibrary, Log, All);

IMPLEMENT_KALV_CLASS(UKismetRenderingLibrary) {}

UTextureRenderTarget2D* UKismetRenderingLibrary::CreateRenderTarget2D(UObject* /*WorldContextObject*/, int32 Width, int32 Height,
    ETextureRenderTargetFormat Format, FLinearColor ClearColor, bool bAutoGenerateMipMaps, bool bSupportUAVs)
{
	// Tested while the sizes are still signed: the casts to uint32 below would turn a width of -1
	// into 4294967295.
	if (!FPainterSurface::IsAcceptableSize(Width, Height))
	{
		UE_LOG(LogRenderingLibrary, Warning, TEXT("CreateRenderTarget2D: no target of %dx%d"), Width, Height);
		return nullptr;
	}
	UTextureRenderTarget2D* Target =
	    NewObject<UTextureRenderTarget2D>(nullptr, UTextureRenderTarget2D::StaticClass(), NAME_None, RF_Transient);
	Target->RenderTargetFormat = Format;
	Target->ClearColor = ClearColor;
	Target->bAutoGenerateMips = bAutoGenerateMipMaps;
	Target->bCanCreateUAV = bSupportUAVs;
	Target->InitAutoFormat(static_cast<uint32>(Width), static_cast<uint32>(Height));
	return Target;
}

void UKismetRenderingLibrary::ClearRenderTarget2D(
    UObject* /*WorldContextObject*/, UTextureRenderTarget2D* TextureRenderTarget, FLinearColor ClearColor)
{
	if (!TextureRenderTarget)
	{
		UE_LOG(LogRenderingLibrary, Warning, TEXT("ClearRenderTarget2D: no target"));
		return;
	}
	if (FPainterSurface* Surface = TextureRenderTarget->GetRenderSurface())
	{
		Surface->Fill(KalvEncodeLinearColor(ClearColor));
	}
}

void UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(UObject* /*WorldContextObject*/, UTextureRenderTarget2D* TextureRenderTarget,
    UCanvas*& Canvas, FVector2D& Size, FDrawToRenderTargetContext& Context)
{
	Canvas = UCanvas::GetSharedCanvas();
	Context = FDrawToRenderTargetContext();
	Size = FVector2D::ZeroVector;
	FPainterSurface* Surface = TextureRenderTarget ? TextureRenderTarget->GetRenderSurface() : nullptr;
	if (!Surface)
	{
		UE_LOG(LogRenderingLibrary, Warning, TEXT("BeginDrawCanvasToRenderTarget: %s"),
		    TextureRenderTarget ? TEXT("the target has no pixels") : TEXT("no target"));
	}
	// Opened even without pixels, so the End that follows closes what this Begin opened.
	Canvas->BeginDrawing(Surface, TextureRenderTarget);
	Context.RenderTarget = TextureRenderTarget;
	// Read after BeginDrawing, so that it names the level just opened; End closes down to and
	// including this level.
	Context.DrawingDepth = Canvas->GetDrawingDepth();
	Size = FVector2D(Canvas->SizeX, Canvas->SizeY);
}

void UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(UObject* /*WorldContextObject*/, const FDrawToRenderTargetContext& Context)
{
	UCanvas* Canvas = UCanvas::GetSharedCanvas();
	// A context that opened nothing has depth 0. One that was ended already is deeper than the
	// canvas is now: depth 2 against a canvas at 1 closes nothing, which protects the outer draw.
	if (Context.DrawingDepth <= 0 || Canvas->GetDrawingDepth() < Context.DrawingDepth)
	{
		UE_LOG(LogRenderingLibrary, Warning, TEXT("EndDrawCanvasToRenderTarget without a matching begin"));
		return;
	}
	// Draws opened after this one and never closed are closed with it.
	while (Canvas->GetDrawingDepth() >= Context.DrawingDepth)
	{
		Canvas->EndDrawing();
	}
}

bool UKismetRenderingLibrary::ExportRenderTarget(
    UObject* /*WorldContextObject*/, UTextureRenderTarget2D* TextureRenderTarget, const FString& FilePath, const FString& FileName)
{
	if (!TextureRenderTarget)
	{
		UE_LOG(LogRenderingLibrary, Warning, TEXT("ExportRenderTarget: no target"));
		return false;
	}
	return TextureRenderTarget->ExportToPng(FPaths::Combine(FilePath, FileName));
}

FColor UKismetRenderingLibrary::ReadRenderTargetPixel(
    UObject* /*WorldContextObject*/, UTextureRenderTarget2D* TextureRenderTarget, int32 X, int32 Y)
{
	const FPainterSurface* Surface = TextureRenderTarget ? TextureRenderTarget->GetRenderSurface() : nullptr;
	// GetPixel checks X and Y against the surface, so a missing surface is the one case left to
	// answer here.
	return Surface ? Surface->GetPixel(X, Y) : FColor(0, 0, 0, 0);
}
