#pragma once

#include "Render2D/TextureRenderTarget2D.h"

class UCanvas;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnCanvasRenderTargetUpdate, UCanvas*, Canvas, int32, Width, int32, Height);

// A render target that paints itself: UpdateResource clears it to ClearColor (unless
// bShouldClearRenderTargetOnReceiveUpdate is off) and raises OnCanvasRenderTargetUpdate with the shared
// canvas (UCanvas::GetSharedCanvas) and the target's pixel size, then the pixels are ready. A repaint
// asked for while this target is painting is dropped; another target may be repainted meanwhile
// (the shared canvas then draws into it and returns to this one afterwards).
class UCanvasRenderTarget2D : public UTextureRenderTarget2D
{
	DECLARE_KALV_CLASS(UCanvasRenderTarget2D, UTextureRenderTarget2D)
public:
	UCanvasRenderTarget2D();

	// A target of Class (UCanvasRenderTarget2D or a subclass) of Width x Height, cleared; null for a
	// size of 0 or less, a size beyond the painter's limits, or no class. The world context is not
	// needed here and may be null.
	static UCanvasRenderTarget2D* CreateCanvasRenderTarget2D(
	    UObject* WorldContextObject, TSubclassOf<UCanvasRenderTarget2D> CanvasRenderTarget2DClass, int32 Width = 1024, int32 Height = 1024);

	void UpdateResource() override;
	// The same as UpdateResource.
	void RepaintCanvas();
	void GetSize(int32& Width, int32& Height) const
	{
		Width = SizeX;
		Height = SizeY;
	}
	bool IsPainting() const { return bPainting; }

	// For subclasses: called before the event, on the same canvas.
	virtual void ReceiveUpdate(UCanvas* Canvas, int32 Width, int32 Height) {}

	FOnCanvasRenderTargetUpdate OnCanvasRenderTargetUpdate;
	bool bShouldClearRenderTargetOnReceiveUpdate = true;

private:
	bool bPainting = false;
};
