/*
 * Repaints a render target through the one shared canvas. A repaint makes sure of the pixels,
 * clears them if asked, opens the canvas on them, lets ReceiveUpdate and then the event draw, and
 * closes the canvas. bPainting covers that span and stops a callback from starting the same
 * repaint again.
 */
#include "Render2D/CanvasRenderTarget2D.h"

#include "Render2D/Canvas.h"

DEFINE_LOG_CATEGORY_STATIC(LogCanvasRenderTarget, Log, All);

IMPLEMENT_KALV_CLASS(UCanvasRenderTarget2D) { KPROP(bShouldClearRenderTargetOnReceiveUpdate); }

UCanvasRenderTarget2D::UCanvasRenderTarget2D()
{
	// Nothing shows through where an update paints nothing.
	ClearColor = FLinearColor::Transparent;
}

UCanvasRenderTarget2D* UCanvasRenderTarget2D::CreateCanvasRenderTarget2D(
    UObject* /*WorldContextObject*/, TSubclassOf<UCanvasRenderTarget2D> CanvasRenderTarget2DClass, int32 Width, int32 Height)
{
	if (!CanvasRenderTarget2DClass || !FPainterSurface::IsAcceptableSize(Width, Height))
	{
		UE_LOG(LogCanvasRenderTarget, Warning, TEXT("CreateCanvasRenderTarget2D: no target of %dx%d%s"), Width, Height,
		    CanvasRenderTarget2DClass ? TEXT("") : TEXT(" without a class"));
		return nullptr;
	}
	UCanvasRenderTarget2D* Target = NewObject<UCanvasRenderTarget2D>(nullptr, CanvasRenderTarget2DClass.Get(), NAME_None, RF_Transient);
	if (Target)
	{
		Target->InitAutoFormat(static_cast<uint32>(Width), static_cast<uint32>(Height));
	}
	return Target;
}

void UCanvasRenderTarget2D::UpdateResource() { RepaintCanvas(); }

void UCanvasRenderTarget2D::RepaintCanvas()
{
	if (bPainting)
	{
		UE_LOG(LogCanvasRenderTarget, Verbose, TEXT("%s: repaint asked for while painting; dropped"), *GetName());
		return;
	}
	if (!EnsurePixels())
	{
		return;
	}
	// With the flag off, the new drawing goes on top of the last update's pixels.
	if (bShouldClearRenderTargetOnReceiveUpdate)
	{
		ClearPixels();
	}
	UCanvas* Canvas = UCanvas::GetSharedCanvas();
	bPainting = true;
	Canvas->BeginDrawing(GetRenderSurface(), this);
	// Copied before the callbacks run, since one of them may repaint another target through this
	// same canvas.
	const int32 Width = Canvas->SizeX;
	const int32 Height = Canvas->SizeY;
	ReceiveUpdate(Canvas, Width, Height);
	OnCanvasRenderTargetUpdate.Broadcast(Canvas, Width, Height);
	Canvas->EndDrawing();
	bPainting = false;
}
