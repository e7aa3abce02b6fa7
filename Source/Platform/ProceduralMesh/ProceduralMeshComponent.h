#pragma once

#include "Engine/Components/MeshComponent.h"

struct FProcMeshTangent
{
	FVector TangentX = FVector(1.0, 0.0, 0.0);
	bool bFlipTangentY = false;

	FProcMeshTangent() = default;
	FProcMeshTangent(float X, float Y, float Z) : TangentX(X, Y, Z) {}
	FProcMeshTangent(FVector InTangentX, bool bInFlipTangentY) : TangentX(InTangentX), bFlipTangentY(bInFlipTangentY) {}
	bool operator==(const FProcMeshTangent& Other) const { return TangentX == Other.TangentX && bFlipTangentY == Other.bFlipTangentY; }
};

struct FProcMeshVertex
{
	FVector Position;
	FVector Normal = FVector(0.0, 0.0, 1.0);
	FProcMeshTangent Tangent;
	FColor Color = FColor(255, 255, 255);
	FVector2D UV0;
	FVector2D UV1;
	FVector2D UV2;
	FVector2D UV3;
};

struct FProcMeshSection
{
	TArray<FProcMeshVertex> ProcVertexBuffer;
	TArray<uint32> ProcIndexBuffer;
	FBox SectionLocalBox;
	bool bEnableCollision = false;
	bool bSectionVisible = true;

	void Reset()
	{
		ProcVertexBuffer.Empty();
		ProcIndexBuffer.Empty();
		SectionLocalBox = FBox();
		bEnableCollision = false;
		bSectionVisible = true;
	}
};

// A mesh built at run time from sections of vertices and triangles. Per-vertex arrays (normals, UVs,
// colours, tangents) are used when they have one entry per vertex, as the engine does; triangle indices
// beyond the vertices are clamped and a trailing incomplete triangle is dropped.
class UProceduralMeshComponent : public UMeshComponent
{
	DECLARE_KALV_CLASS(UProceduralMeshComponent, UMeshComponent)
public:
	UProceduralMeshComponent();

	bool bUseComplexAsSimpleCollision = true;
	bool bUseAsyncCooking = false;

	void CreateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
	    const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FColor>& VertexColors,
	    const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision);
	void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
	    const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors,
	    const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision, bool bSRGBConversion = false);
	void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
	    const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1, const TArray<FVector2D>& UV2,
	    const TArray<FVector2D>& UV3, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
	    bool bCreateCollision, bool bSRGBConversion = false);
	// Replaces positions and the per-vertex arrays of a section whose vertex count stays the same.
	void UpdateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<FVector>& Normals,
	    const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
	    bool bSRGBConversion = false);
	void ClearMeshSection(int32 SectionIndex);
	void ClearAllMeshSections();
	void SetMeshSectionVisible(int32 SectionIndex, bool bNewVisibility);
	bool IsMeshSectionVisible(int32 SectionIndex) const;
	int32 GetNumSections() const { return ProcMeshSections.Num(); }
	FProcMeshSection* GetProcMeshSection(int32 SectionIndex);
	const FProcMeshSection* GetProcMeshSection(int32 SectionIndex) const;
	void SetProcMeshSection(int32 SectionIndex, const FProcMeshSection& Section);

	// What a section holds, read back.
	TArray<FVector> GetSectionVertices(int32 SectionIndex) const;
	TArray<int32> GetSectionTriangles(int32 SectionIndex) const;
	TArray<FVector> GetSectionNormals(int32 SectionIndex) const;
	TArray<FColor> GetSectionColors(int32 SectionIndex) const;
	TArray<FVector2D> GetSectionUV0(int32 SectionIndex) const;

	// Changes whenever a section's vertices, triangles or visibility may have changed.
	uint64 GetMeshRevision() const { return MeshRevision; }

	int32 GetNumMaterials() const override;
	FBox GetLocalBox() const override;
	bool HasCollisionGeometry() const override;

private:
	bool PrepareSection(int32 SectionIndex);
	void MarkMeshChanged();
	TArray<FProcMeshSection> ProcMeshSections;
	uint64 MeshRevision = 0;
};
