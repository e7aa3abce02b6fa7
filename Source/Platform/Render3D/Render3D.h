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

	// The context of a window that shows the frame (not owned); null goes back to a headless one.
	void SetContext(IRenderGLContext* InContext);
	// True until a context has been asked for and could not be had.
	bool IsAvailable() const { return !bFailed; }
	const FString& GetFailure() const { return Failure; }

	// The player's view of the current world at the viewport's size; false when the world is not drawn
	// (no world or player, world rendering switched off, an empty viewport).
	static bool GetPlayerView(FRenderView& OutView);
	// Whether the frame the world would draw now differs from the last one drawn (a transform, a material
	// parameter, a texture, the camera): the main loop repaints only then.
	bool IsWorldChanged();
	// The world drawn into Surface, under the widgets; false when it is not drawn (then the caller clears).
	bool PaintWorld(FPainterSurface& Surface);
	// The renderer, made (with its context) when first needed; null when there is no GL.
	FWorldRenderer* GetRenderer();
	// Lets go of every GL object and the headless context.
	void Shutdown();

private:
	FRender3D() = default;
	bool PrepareFrame(FRenderView& OutView);

	IRenderGLContext* Context = nullptr;
	TUniquePtr<FHeadlessGLContext> Headless;
	TUniquePtr<FWorldRenderer> Renderer;
	bool bFailed = false;
	FString Failure;
};
