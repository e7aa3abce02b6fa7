#pragma once

#include "Engine/Types/EngineTypes.h"
#include "Render2D/Painter.h"

#include <unordered_map>

class UPrimitiveComponent;
class UTextRenderComponent;
class FPainterFont;

struct FRenderVertex
{
	float Position[3];
	float Normal[3];
	float UV[2];
	// R, G, B, A; multiplies the material's colour.
	uint8 Color[4];
};

struct FRenderSection
{
	TArray<FRenderVertex> Vertices;
	TArray<uint32> Indices;
	// The component's material slot.
	int32 MaterialIndex = 0;
};

// Triangles of a mesh in groups with their bounds, so a ray tests few of them.
struct FRenderPickChunk
{
	FBox Bounds;
	int32 Section = 0;
	int32 FirstIndex = 0;
	int32 NumIndices = 0;
};

// What one component draws and is picked by, in its own space.
struct FRenderMesh
{
	TArray<FRenderSection> Sections;
	TArray<FRenderPickChunk> Chunks;
	FBox LocalBounds;
	// Changes whenever the geometry does.
	uint64 Key = 0;

	void AddQuad(const FVector& Corner, const FVector& UAxis, const FVector& VAxis, const FVector& Normal, int32 Section = 0);
	// Groups the triangles for picking; call once the sections are complete.
	void FinishGeometry();
	// The nearest triangle a ray (local space, any direction length) meets within MaxT of the direction's length.
	bool IntersectRay(const FVector& Origin, const FVector& Direction, double MaxT, double& OutT, FVector& OutNormal, int32& OutFace) const;
	int32 NumTriangles() const;
};

// The text of a text render component laid out as the component says: the painter font it is drawn
// with, its size in pixels and the quad it covers in component space.
struct FRenderTextLayout
{
	FString Text;
	// Pixels of the texture the text is drawn into.
	FIntPoint Pixels = FIntPoint(0, 0);
	// Component space: the quad's top-left corner and its extent along -Y (right) and -Z (down).
	FVector TopLeft;
	double Width = 0.0;
	double Height = 0.0;
	bool IsEmpty() const { return Pixels.X <= 0 || Pixels.Y <= 0; }
};

namespace KalvRenderMeshes
{
	// The engine's basic shapes by object name: "Plane" (100 x 100 at Z 0, facing +Z), "Cube" (100 on a side),
	// "Cylinder" (radius 50, 100 high) and "Sphere" (radius 50), centred on the origin. False for another name.
	bool MakeBasicShape(const FString& Name, FRenderMesh& Out);
	// A box with a texture on each face, readable from outside.
	void MakeBox(const FBox& Box, FRenderMesh& Out);
	// A screen (the "Pantalla" shape of a mesh file): the same box, its front (+X) face the second
	// material slot's, so a frame and its picture take a material each.
	void MakeScreen(const FBox& Box, FRenderMesh& Out);
	// Pixels per line of text textures: a world size of 26 is drawn 64 pixels high.
	constexpr int32 TextPixelsPerLine = 64;
	FRenderTextLayout LayoutText(const UTextRenderComponent& Text);
	// The painter font a text render component draws with at TextPixelsPerLine.
	FPainterFont MakeTextFont(const UTextRenderComponent& Text);
}

// The geometry of each component, made when first asked for and again whenever it changed.
class FRenderMeshCache
{
public:
	static FRenderMeshCache& Get();
	// Null for a component with nothing to draw (no mesh, an empty text, a widget without size).
	const FRenderMesh* Find(const UPrimitiveComponent& Component);
	// Forgets components that are gone.
	void Purge();
	void Reset() { Entries.clear(); }
	int32 Num() const { return static_cast<int32>(Entries.size()); }

	// What identifies a component's geometry now; 0 when it has none.
	static uint64 GeometryKey(const UPrimitiveComponent& Component);

private:
	struct FEntry
	{
		TWeakObjectPtr<UPrimitiveComponent> Owner;
		uint64 Key = 0;
		std::unique_ptr<FRenderMesh> Mesh;
	};
	std::unordered_map<const UPrimitiveComponent*, FEntry> Entries;
};

// 64-bit hashing of what the view shows, to tell whether a frame differs from the last.
struct FRenderHash
{
	uint64 Value = 1469598103934665603ull;
	void Add(const void* Data, size_t Size)
	{
		const uint8* P = static_cast<const uint8*>(Data);
		for (size_t I = 0; I < Size; ++I)
		{
			Value = (Value ^ P[I]) * 1099511628211ull;
		}
	}
	template <typename T>
	void Add(const T& V)
	{
		Add(&V, sizeof(T));
	}
	void Add(const FString& S) { Add(*S, sizeof(TCHAR) * static_cast<size_t>(S.Len())); }
	void Add(const FTransform& T)
	{
		Add(T.GetLocation());
		Add(T.GetRotation());
		Add(T.GetScale3D());
	}
};
