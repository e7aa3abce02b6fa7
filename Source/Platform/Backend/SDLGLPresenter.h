#pragma once

#include "Render2D/Painter.h"
#include "Render3D/GLContext.h"

struct SDL_Window;

// An SDL window's OpenGL context: each frame the 3D view draws into the back buffer and the widget
// layer (transparent where no widget is) goes on top as one texture, then the buffers swap. At a
// display gamma other than 2.2 both are composed in a framebuffer of the presenter's instead, and the
// last copy into the back buffer sends every channel through the gamma's table.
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
	// The layer's texture over what the bound framebuffer holds.
	void DrawLayer();
	// The world and the layer composed where the last copy takes them from: the back buffer at gamma
	// 2.2, else the gamma framebuffer (made or resized here, with the table of the gamma).
	void Compose(int32 Width, int32 Height, bool bDrawWorld);
	bool PrepareGamma(int32 Width, int32 Height, float Gamma);
	// The gamma framebuffer into the back buffer through the table.
	void DrawThroughGamma();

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
	// The gamma pass: its program, the framebuffer it reads and the table it applies.
	uint32 GammaProgram = 0;
	uint32 GammaFramebuffer = 0;
	uint32 GammaColor = 0;
	uint32 GammaTable = 0;
	int32 GammaWidth = 0;
	int32 GammaHeight = 0;
	float TableGamma = 0.0f;
	// The last composition went through the gamma framebuffer.
	bool bLastGamma = false;
};
