#pragma once

#include "Render3D/GLContext.h"
#include "Render3D/WorldRenderer.h"

// The 3D view of the running game: draws the player's world under the widget layer and answers complex
// traces (picking) from the same triangles. Without a usable GL driver the view stays off (logged once)
// and the 2D desktop works as before; picking does not need GL.
class FRender3D
{
public:
	static FRender3D& Get();

	// The context of a window that shows the frame (not owned); null goes back to a headless one. With
	// bCompositeInWindow the world is drawn straight into the window and the widget layer is painted over
	// transparent pixels, for the window to put on top.
	void SetContext(IRenderGLContext* InContext, bool bCompositeInWindow = false);
	bool IsCompositingInWindow() const { return bCompositeInWindow; }
	// The next paint puts the world into the frame's pixels even when the window composites (screenshots).
	void CaptureNextPaint();
	// In the window's context, once the frame is painted: the world into the back buffer, or into the
	// framebuffer the window composes in before its last copy; false when the frame has no world (the
	// window clears to black instead).
	bool DrawWorldIntoWindow(uint32 TargetFramebuffer = 0);
	// The world last drawn into the window, again (reading back what the window shows).
	bool BlitWorldIntoWindow(uint32 TargetFramebuffer = 0) { return Renderer && Renderer->BlitToWindow(TargetFramebuffer); }
	// True until a context has been asked for and could not be had.
	bool IsAvailable() const { return !bFailed; }
	const FString& GetFailure() const { return Failure; }

	// The player's view of the current world at the viewport's size; false when the world is not drawn
	// (no world or player, world rendering switched off, an empty viewport).
	static bool GetPlayerView(FRenderView& OutView);
	// Whether the world the frame would show now differs from the one last painted (a transform, a material
	// parameter, a texture, the camera, world drawing switched on or off): the frame is painted whole then.
	bool IsWorldChanged();
	// The world drawn into Surface under the widgets, into the region's rectangles (all of it without one);
	// false when it is not drawn (then the caller clears).
	bool PaintWorld(FPainterSurface& Surface, const TArray<FPainterRect>* Region = nullptr);
	// The renderer, made (with its context) when first needed; null when there is no GL.
	FWorldRenderer* GetRenderer();
	// Lets go of every GL object and the headless context.
	void Shutdown();

private:
	FRender3D() = default;
	bool PrepareFrame(FRenderView& OutView);
	// Whether a paint now would show the world, with the view it would show.
	bool WouldShow(FRenderView& OutView);

	IRenderGLContext* Context = nullptr;
	TUniquePtr<FHeadlessGLContext> Headless;
	TUniquePtr<FWorldRenderer> Renderer;
	bool bFailed = false;
	bool bCompositeInWindow = false;
	bool bCaptureNext = false;
	bool bWorldPending = false;
	// What the last paint showed: the world, and whether it went into the frame's pixels for a capture.
	bool bShownLast = false;
	bool bCapturedLast = false;
	FString Failure;
};
