/*
 * Builds and edits meshes at run time as numbered sections, each with its own vertices, indices,
 * box and flags. Creating a section goes through PrepareSection, which checks the index and
 * empties the slot; the buffers are then filled and MarkMeshChanged raises the revision and
 * refreshes the bounds. Updating, clearing and hiding work on sections that already exist and end
 * in the same call. The const getters copy section data out and leave MeshRevision alone, so
 * reading a mesh back does not look like a change.
 */
#include "ProceduralMesh/ProceduralMeshComponent.h"

DEFINE_LOG_CATEGORY_STATIC(LogProceduralMesh, Log, All);

namespace
{
	// A section index past this is taken for a mistake rather than a mesh.
	constexpr int32 MaxSections = 65536;

	template <typename T>
	const T& PerVertex(const TArray<T>& Values, int32 NumVerts, int32 Index, const T& Default)
	{
		// An array of the wrong length is ignored as a whole, not used for the vertices it covers:
		// 3 normals for 4 vertices give all 4 the default. The result is a reference, so Default
		// must outlive its use.
		return Values.Num() == NumVerts ? Values[Index] : Default;
	}
}

IMPLEMENT_KALV_CLASS(UProceduralMeshComponent)
{
	KPROP(bUseComplexAsSimpleCollision);
	KPROP(bUseAsyncCooking);
}

UProceduralMeshComponent::UProceduralMeshComponent() { SetGenerateOverlapEvents(false); }

// Mutators call this after their last write, so that the bounds are refreshed from finished
// sections.
void UProceduralMeshComponent::MarkMeshChanged()
{
	++MeshRevision;
	UpdateBounds();
}

// Accepts indices 0 to 65535. On success the slot exists and is empty, and the caller must fill it
// and then call MarkMeshChanged, which is not done here.
bool UProceduralMeshComponent::PrepareSection(int32 SectionIndex)
{
	if (SectionIndex < 0 || SectionIndex >= MaxSections)
	{
		UE_LOG(LogProceduralMesh, Warning, TEXT("%s: section %d is out of range; nothing made"), *GetName(), SectionIndex);
		return false;
	}
	if (SectionIndex >= ProcMeshSections.Num())
	{
		// Skipped indices become empty sections: asking for section 3 when only section 0 exists
		// also makes 1 and 2. Growing may move the array, so section pointers obtained earlier
		// must not be used afterwards.
		ProcMeshSections.SetNum(SectionIndex + 1);
	}
	// This also turns visibility back on, so recreating a hidden section shows it again.
	ProcMeshSections[SectionIndex].Reset();
	return true;
}

void UProceduralMeshComponent::CreateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
    const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FColor>& VertexColors,
    const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision)
{
	TArray<FLinearColor> Linear;
	for (const FColor& C : VertexColors)
	{
		// The bytes are only scaled to 0..1, with no gamma step, and the call below passes false
		// for bSRGBConversion to match. Passing true there would encode the colours and change
		// their bytes.
		Linear.Add(FLinearColor(C.R / 255.f, C.G / 255.f, C.B / 255.f, C.A / 255.f));
	}
	CreateMeshSection_LinearColor(SectionIndex, Vertices, Triangles, Normals, UV0, {}, {}, {}, Linear, Tangents, bCreateCollision, false);
}

void UProceduralMeshComponent::CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
    const TArray<int32>& Triangles, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors,
    const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision, bool bSRGBConversion)
{
	CreateMeshSection_LinearColor(
	    SectionIndex, Vertices, Triangles, Normals, UV0, {}, {}, {}, VertexColors, Tangents, bCreateCollision, bSRGBConversion);
}

void UProceduralMeshComponent::CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
    const TArray<int32>& Triangles, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1,
    const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3, const TArray<FLinearColor>& VertexColors,
    const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision, bool bSRGBConversion)
{
	if (!PrepareSection(SectionIndex))
	{
		return;
	}
	FProcMeshSection& Section = ProcMeshSections[SectionIndex];
	const int32 NumVerts = Vertices.Num();
	const FLinearColor White(1.f, 1.f, 1.f, 1.f);
	const FVector Up(0.0, 0.0, 1.0);
	const FVector2D Zero(0.0, 0.0);
	const FProcMeshTangent DefaultTangent;
	// Without colours of their own every vertex takes the one white, converted once.
	const bool bOwnColors = VertexColors.Num() == NumVerts;
	const FColor DefaultColor = White.ToFColor(bSRGBConversion);
	Section.ProcVertexBuffer.Reserve(NumVerts);
	for (int32 I = 0; I < NumVerts; ++I)
	{
		FProcMeshVertex V;
		V.Position = Vertices[I];
		V.Normal = PerVertex(Normals, NumVerts, I, Up);
		V.UV0 = PerVertex(UV0, NumVerts, I, Zero);
		V.UV1 = PerVertex(UV1, NumVerts, I, Zero);
		V.UV2 = PerVertex(UV2, NumVerts, I, Zero);
		V.UV3 = PerVertex(UV3, NumVerts, I, Zero);
		V.Color = bOwnColors ? VertexColors[I].ToFColor(bSRGBConversion) : DefaultColor;
		V.Tangent = PerVertex(Tangents, NumVerts, I, DefaultTangent);
		Section.ProcVertexBuffer.Add(V);
		// The box was emptied by PrepareSection, so it ends up enclosing just these positions.
		Section.SectionLocalBox += V.Position;
	}
	// Integer division drops the incomplete tail: 8 indices give 8 / 3 = 2 triangles, so 6 are
	// kept.
	const int32 NumIndices = (Triangles.Num() / 3) * 3;
	bool bClamped = false;
	Section.ProcIndexBuffer.Reserve(NumIndices);
	// With no vertices there is no index to clamp to, so the index buffer stays empty.
	for (int32 I = 0; I < NumIndices && NumVerts > 0; ++I)
	{
		int32 Index = Triangles[I];
		if (Index < 0 || Index >= NumVerts)
		{
			// Clamping rather than skipping keeps three indices per triangle, so later triangles
			// do not shift. With 4 vertices, 9 becomes 3 and -2 becomes 0.
			Index = FMath::Clamp(Index, 0, NumVerts - 1);
			bClamped = true;
		}
		Section.ProcIndexBuffer.Add(static_cast<uint32>(Index));
	}
	if (bClamped || NumIndices != Triangles.Num())
	{
		UE_LOG(LogProceduralMesh, Warning, TEXT("%s: section %d had triangle indices outside its %d vertices or an incomplete triangle"),
		    *GetName(), SectionIndex, NumVerts);
	}
	Section.bEnableCollision = bCreateCollision;
	MarkMeshChanged();
}

// An empty Vertices array keeps the old positions, which allows updating only normals or colours.
// Any other array whose length differs from the vertex count leaves its field as it was.
// Triangles, collision and visibility are not touched.
void UProceduralMeshComponent::UpdateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
    const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors,
    const TArray<FProcMeshTangent>& Tangents, bool bSRGBConversion)
{
	// This lookup already raises MeshRevision, even when the update is then refused, so the
	// revision tells that something may have changed and does not count updates.
	FProcMeshSection* Section = GetProcMeshSection(SectionIndex);
	if (!Section)
	{
		return;
	}
	const int32 NumVerts = Section->ProcVertexBuffer.Num();
	if (Vertices.Num() != 0 && Vertices.Num() != NumVerts)
	{
		UE_LOG(LogProceduralMesh, Warning, TEXT("%s: section %d has %d vertices, not %d; update ignored"), *GetName(), SectionIndex,
		    NumVerts, Vertices.Num());
		return;
	}
	// Rebuilt from nothing, because adding to the old box could never shrink it when vertices move
	// inward.
	Section->SectionLocalBox = FBox();
	for (int32 I = 0; I < NumVerts; ++I)
	{
		FProcMeshVertex& V = Section->ProcVertexBuffer[I];
		if (Vertices.Num() == NumVerts)
		{
			V.Position = Vertices[I];
		}
		if (Normals.Num() == NumVerts)
		{
			V.Normal = Normals[I];
		}
		if (UV0.Num() == NumVerts)
		{
			V.UV0 = UV0[I];
		}
		if (VertexColors.Num() == NumVerts)
		{
			V.Color = VertexColors[I].ToFColor(bSRGBConversion);
		}
		if (Tangents.Num() == NumVerts)
		{
			V.Tangent = Tangents[I];
		}
		Section->SectionLocalBox += V.Position;
	}
	MarkMeshChanged();
}

void UProceduralMeshComponent::ClearMeshSection(int32 SectionIndex)
{
	if (ProcMeshSections.IsValidIndex(SectionIndex))
	{
		// The slot stays, so the other sections keep their indices; ClearAllMeshSections removes
		// the slots themselves.
		ProcMeshSections[SectionIndex].Reset();
		MarkMeshChanged();
	}
}

void UProceduralMeshComponent::ClearAllMeshSections()
{
	ProcMeshSections.Empty();
	MarkMeshChanged();
}

void UProceduralMeshComponent::SetMeshSectionVisible(int32 SectionIndex, bool bNewVisibility)
{
	if (ProcMeshSections.IsValidIndex(SectionIndex))
	{
		ProcMeshSections[SectionIndex].bSectionVisible = bNewVisibility;
		// GetLocalBox counts visible sections only, so hiding one can shrink the bounds.
		MarkMeshChanged();
	}
}

bool UProceduralMeshComponent::IsMeshSectionVisible(int32 SectionIndex) const
{
	return ProcMeshSections.IsValidIndex(SectionIndex) && ProcMeshSections[SectionIndex].bSectionVisible;
}

// Only the revision moves here. SectionLocalBox and the component's bounds stay as they were when
// the caller writes through the pointer.
FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(int32 SectionIndex)
{
	// The caller may write through it.
	++MeshRevision;
	return ProcMeshSections.IsValidIndex(SectionIndex) ? &ProcMeshSections[SectionIndex] : nullptr;
}

const FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(int32 SectionIndex) const
{
	return ProcMeshSections.IsValidIndex(SectionIndex) ? &ProcMeshSections[SectionIndex] : nullptr;
}

namespace
{
	// One field of every vertex of a section, for tests and callers that read meshes back.
	template <typename T>
	TArray<T> VertexField(const FProcMeshSection* Section, T FProcMeshVertex::*Field)
	{
		// A missing section gives an empty array, just like a section without vertices.
		TArray<T> Out;
		if (Section)
		{
			for (const FProcMeshVertex& V : Section->ProcVertexBuffer)
			{
				Out.Add(V.*Field);
			}
		}
		return Out;
	}
}

void UProceduralMeshComponent::SetProcMeshSection(int32 SectionIndex, const FProcMeshSection& Section)
{
	if (!PrepareSection(SectionIndex))
	{
		return;
	}
	// The section is copied as given: indices are not clamped and SectionLocalBox is not
	// recomputed, so the caller must supply both in a consistent state.
	ProcMeshSections[SectionIndex] = Section;
	MarkMeshChanged();
}

TArray<FVector> UProceduralMeshComponent::GetSectionVertices(int32 SectionIndex) const
{
	return VertexField(GetProcMeshSection(SectionIndex), &FProcMeshVertex::Position);
}

TArray<int32> UProceduralMeshComponent::GetSectionTriangles(int32 SectionIndex) const
{
	TArray<int32> Out;
	if (const FProcMeshSection* S = GetProcMeshSection(SectionIndex))
	{
		for (uint32 I : S->ProcIndexBuffer)
		{
			// Sections made by CreateMeshSection_LinearColor return the clamped indices, not the
			// caller's original ones.
			Out.Add(static_cast<int32>(I));
		}
	}
	return Out;
}

TArray<FVector> UProceduralMeshComponent::GetSectionNormals(int32 SectionIndex) const
{
	return VertexField(GetProcMeshSection(SectionIndex), &FProcMeshVertex::Normal);
}

TArray<FColor> UProceduralMeshComponent::GetSectionColors(int32 SectionIndex) const
{
	return VertexField(GetProcMeshSection(SectionIndex), &FProcMeshVertex::Color);
}

TArray<FVector2D> UProceduralMeshComponent::GetSectionUV0(int32 SectionIndex) const
{
	return VertexField(GetProcMeshSection(SectionIndex), &FProcMeshVertex::UV0);
}

// Each section has a material slot even without an override: 3 sections and 1 override give 3.
int32 UProceduralMeshComponent::GetNumMaterials() const { return FMath::Max(ProcMeshSections.Num(), OverrideMaterials.Num()); }

FBox UProceduralMeshComponent::GetLocalBox() const
{
	FBox Box;
	for (const FProcMeshSection& S : ProcMeshSections)
	{
		if (S.bSectionVisible)
		{
			Box += S.SectionLocalBox;
		}
	}
	// With nothing visible to enclose, a zero-size box at the origin is returned instead of an
	// invalid one.
	return Box.IsValid ? Box : FBox(FVector::ZeroVector, FVector::ZeroVector);
}

bool UProceduralMeshComponent::HasCollisionGeometry() const
{
	// One section with collision enabled and some vertices is enough. Visibility is not asked, so
	// a hidden section still counts.
	return Super::HasCollisionGeometry() && ProcMeshSections.ContainsByPredicate([](const FProcMeshSection& S)
	                                            { return S.bEnableCollision && !S.ProcVertexBuffer.IsEmpty(); });
}
