#pragma once

#include "Engine/Types/EngineTypes.h"
#include "Render2D/Painter.h"
#include "Render3D/MeshGeometry.h"
#include "Render3D/RenderMath.h"

#include <unordered_map>

class UWorld;
class UPrimitiveComponent;
class UMaterialInterface;
class UTextRenderComponent;
class UWidgetComponent;

// Where the 3D view looks from: the player's camera and the viewport's pixels.
struct FRenderView
{
	FVector Location;
	FRotator Rotation;
	// Horizontal, degrees.
	float FOV = 90.f;
	int32 Width = 0;
	int32 Height = 0;
	float NearPlane = 10.f;
	float FarPlane = 200000.f;
};

// What the last frame cost, for tests and the benchmark.
struct FRenderStats
{
	int32 DrawCalls = 0;
	int32 Triangles = 0;
	int32 TextureUploads = 0;
	int32 MeshUploads = 0;
};

// Draws a world's visible primitives (static meshes, procedural sections, text renders, widget
// components) with one lit shader into a framebuffer of its own and reads the pixels back, in the GL
// context current on the game thread. Prepare gathers the scene and says whether it differs from the
// frame last drawn; Draw renders only then and otherwise hands back the kept pixels.
class FWorldRenderer
{
public:
	FWorldRenderer();
	~FWorldRenderer();
	FWorldRenderer(const FWorldRenderer&) = delete;
	FWorldRenderer& operator=(const FWorldRenderer&) = delete;

	// Compiles the shader; needs a current context. False with the reason.
	bool Initialize(FString& OutError);
	bool IsInitialized() const { return Program != 0; }

	// Gathers what the world shows from View. True when the frame would differ from the last drawn.
	bool Prepare(UWorld* World, const FRenderView& View);
	// Something visible was gathered.
	bool HasDrawItems() const { return !Items.IsEmpty(); }
	// The prepared frame into Target (resized to the view), premultiplied B, G, R, A rows; with a region,
	// only into its rectangles.
	bool Draw(FPainterSurface& Target, const TArray<FPainterRect>* Region = nullptr);
	// Draws the prepared frame into the window's back buffer (framebuffer 0) or the window's own
	// framebuffer of that name, bottom row first.
	bool DrawToWindow(uint32 TargetFramebuffer = 0);
	// The frame drawn last into that framebuffer again.
	bool BlitToWindow(uint32 TargetFramebuffer = 0);
	// Forgets the frame drawn last, so the next Prepare reports a change.
	void Invalidate() { DrawnSignature = 0; }

	const FRenderStats& GetStats() const { return Stats; }
	uint64 GetSignature() const { return Signature; }

private:
	struct FDrawSection
	{
		int32 Section = 0;
		FLinearColor Color = FLinearColor::White;
		float Specular = 0.5f;
		float Roughness = 0.5f;
		const FPainterSurface* Texture = nullptr;
		bool bUnlit = false;
		// 0 opaque, 1 masked, 2 translucent.
		uint8 Blend = 0;
	};
	struct FDrawItem
	{
		const UPrimitiveComponent* Component = nullptr;
		const FRenderMesh* Mesh = nullptr;
		FRenderMatrix Model;
		float NormalMatrix[9] = {};
		double ViewDepth = 0.0;
		TArray<FDrawSection> Sections;
	};
	struct FGpuMesh;
	struct FGpuTexture;
	struct FOwnedSurface;

	void GatherComponent(const UPrimitiveComponent& Component, const FRenderView& View, FRenderHash& Hash);
	void ResolveMaterial(const UMaterialInterface* Material, FDrawSection& Out, FRenderHash& Hash) const;
	const FPainterSurface* TextSurface(const UTextRenderComponent& Text);
	const FPainterSurface* WidgetSurface(UWidgetComponent& Widget, FRenderHash& Hash);
	FGpuMesh* UploadMesh(const FRenderMesh& Mesh);
	uint32 UploadTexture(const FPainterSurface& Surface);
	bool EnsureFramebuffer(int32 Width, int32 Height);
	void Render(bool bFlipY);
	void ForgetUnused();

	uint32 Program = 0;
	uint32 Framebuffer = 0;
	uint32 ColorBuffer = 0;
	uint32 DepthBuffer = 0;
	int32 FramebufferWidth = 0;
	int32 FramebufferHeight = 0;

	FRenderView PreparedView;
	FVector LightDirection;
	FLinearColor LightColor;
	FLinearColor AmbientColor;
	TArray<FDrawItem> Items;
	uint64 Signature = 0;
	uint64 DrawnSignature = 0;
	uint64 FrameNumber = 0;
	TArray<uint8> KeptPixels;
	int32 KeptWidth = 0;
	int32 KeptHeight = 0;
	FRenderStats Stats;

	std::unordered_map<const FRenderMesh*, std::unique_ptr<FGpuMesh>> Meshes;
	std::unordered_map<const FPainterSurface*, std::unique_ptr<FGpuTexture>> Textures;
	std::unordered_map<const UPrimitiveComponent*, std::unique_ptr<FOwnedSurface>> OwnedSurfaces;
};
