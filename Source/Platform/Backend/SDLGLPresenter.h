#pragma once

#include "Render2D/Painter.h"
#include "Render3D/GLContext.h"

struct SDL_Window;

// An SDL window's OpenGL context: each frame the 3D view draws into the back buffer and the widget
// layer (transparent where no widget is) goes on top as one texture, then the buffers swap.
class FSDLGLPresenter : public IRenderGLContext
{
public:
	~FSDLGLPresenter() override;
	// Null with the reason when the window has no OpenGL 3.3 core context.
	static TUniquePtr<FSDLGLPresenter> Create(SDL_Window* Window, FString& OutError);
	const TCHAR* GetName() const override { return TEXT("the SDL window"); }
	bool MakeCurrent() override;

	void Present(const FPainterSurface& Layer);
	// What the window shows now, B, G, R, A rows from the top: the last frame composed again and read.
	bool ReadPixels(TArray<FColor>& OutPixels, int32& OutWidth, int32& OutHeight);

private:
	FSDLGLPresenter() = default;
	bool MakeLayerProgram(FString& OutError);
	// The layer's texture over what the back buffer holds.
	void DrawLayer();

	SDL_Window* Window = nullptr;
	void* Context = nullptr;
	uint32 Program = 0;
	uint32 VertexArray = 0;
	uint32 Texture = 0;
	int32 TextureWidth = 0;
	int32 TextureHeight = 0;
	uint64 TextureRevision = 0;
	const FPainterSurface* TextureSource = nullptr;
	bool bLastHadWorld = false;
};
