/*
 * Turns scene components into triangle meshes, keeps one per component and finds where rays hit
 * them. FRenderMeshCache::Find computes a key from what shapes the geometry and reuses the stored
 * mesh while owner and key match; otherwise BuildMesh makes a new one from basic shapes, boxes,
 * procedural sections or quads. A build ends in FinishGeometry, which cuts the triangles into
 * chunks with bounds. IntersectRay walks only those chunks, so geometry added later is not hit
 * until FinishGeometry runs again.
 */
#include "Render3D/MeshGeometry.h"

#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/Components/TextRenderComponent.h"
#include "Engine/Components/WidgetComponent.h"
#include "ProceduralMesh/ProceduralMeshComponent.h"
#include "Render2D/Font.h"

#include <cmath>

namespace
{
	FRenderVertex MakeVertex(const FVector& P, const FVector& N, double U, double V, const FColor& C = FColor::White)
	{
		FRenderVertex Out;
		Out.Position[0] = static_cast<float>(P.X);
		Out.Position[1] = static_cast<float>(P.Y);
		Out.Position[2] = static_cast<float>(P.Z);
		Out.Normal[0] = static_cast<float>(N.X);
		Out.Normal[1] = static_cast<float>(N.Y);
		Out.Normal[2] = static_cast<float>(N.Z);
		Out.UV[0] = static_cast<float>(U);
		Out.UV[1] = static_cast<float>(V);
		Out.Color[0] = C.R;
		Out.Color[1] = C.G;
		Out.Color[2] = C.B;
		Out.Color[3] = C.A;
		return Out;
	}

	FVector PositionOf(const FRenderVertex& V) { return FVector(V.Position[0], V.Position[1], V.Position[2]); }

	// Adds empty sections up to Index, each with its position as material index: asking for 1 on
	// an empty mesh makes 0 and 1. The reference may dangle once another section is added, so
	// finish with it first.
	FRenderSection& SectionAt(FRenderMesh& Mesh, int32 Index)
	{
		while (Mesh.Sections.Num() <= Index)
		{
			FRenderSection S;
			S.MaterialIndex = Mesh.Sections.Num();
			Mesh.Sections.Add(std::move(S));
		}
		return Mesh.Sections[Index];
	}

	// Rings of a surface of revolution: Radius(T) and Z(T) for T from 0 to 1 along the profile.
	void AddRevolution(FRenderMesh& Mesh, int32 Segments, int32 Rings, const TFunction<void(double, double&, double&, FVector&)>& Profile)
	{
		FRenderSection& S = SectionAt(Mesh, 0);
		// Indices count from here, so several parts can share one section, as a cylinder's side
		// and its two caps do.
		const uint32 Base = static_cast<uint32>(S.Vertices.Num());
		for (int32 Ring = 0; Ring <= Rings; ++Ring)
		{
			// Runs from 0 to 1 inclusive, which makes Rings + 1 rows of vertices; Rings must be at
			// least 1.
			const double T = static_cast<double>(Ring) / Rings;
			// The last column repeats the first position with U at 1 instead of 0. Without it the
			// closing strip would run the whole texture backwards.
			for (int32 Seg = 0; Seg <= Segments; ++Seg)
			{
				const double A = 2.0 * UE_DOUBLE_PI * Seg / Segments;
				double Radius = 0.0;
				double Z = 0.0;
				FVector ProfileNormal;
				Profile(T, Radius, Z, ProfileNormal);
				const double C = std::cos(A);
				const double Sn = std::sin(A);
				const FVector P(Radius * C, Radius * Sn, Z);
				// The profile gives its normal in the XZ plane: X points away from the axis and is
				// turned by the angle, Z stays, and Y is not used.
				const FVector N(ProfileNormal.X * C, ProfileNormal.X * Sn, ProfileNormal.Z);
				S.Vertices.Add(MakeVertex(P, N.GetSafeNormal(), static_cast<double>(Seg) / Segments, T));
			}
		}
		const uint32 Row = static_cast<uint32>(Segments + 1);
		for (int32 Ring = 0; Ring < Rings; ++Ring)
		{
			for (int32 Seg = 0; Seg < Segments; ++Seg)
			{
				// I0 and I1 lie on one ring, I2 and I3 below them on the next. With 32 segments a
				// row is 33 long, so ring 1, segment 2 gives 35, 36, 68 and 69 from a base of 0.
				// Where the radius is 0, as at a sphere's top, one triangle of the pair has no
				// area.
				const uint32 I0 = Base + Ring * Row + Seg;
				const uint32 I1 = I0 + 1;
				const uint32 I2 = I0 + Row;
				const uint32 I3 = I2 + 1;
				S.Indices.Append({I0, I2, I1, I1, I2, I3});
			}
		}
	}

	// A fan around a centre vertex. The disc has vertices of its own, even where its rim meets a
	// cylinder's side, so each can carry its own normal and the edge stays sharp.
	void AddDisc(FRenderMesh& Mesh, double Z, double Radius, const FVector& Normal, int32 Segments)
	{
		FRenderSection& S = SectionAt(Mesh, 0);
		const uint32 Centre = static_cast<uint32>(S.Vertices.Num());
		S.Vertices.Add(MakeVertex(FVector(0, 0, Z), Normal, 0.5, 0.5));
		for (int32 Seg = 0; Seg <= Segments; ++Seg)
		{
			const double A = 2.0 * UE_DOUBLE_PI * Seg / Segments;
			// Maps the rim onto the circle that fits inside the texture: the point on +X takes UV
			// (0.5, 0), the one on +Y takes (1, 0.5).
			S.Vertices.Add(MakeVertex(
			    FVector(Radius * std::cos(A), Radius * std::sin(A), Z), Normal, 0.5 + 0.5 * std::sin(A), 0.5 - 0.5 * std::cos(A)));
		}
		for (int32 Seg = 0; Seg < Segments; ++Seg)
		{
			// With 32 segments the last triangle uses Centre + 32 and Centre + 33; the latter
			// repeats the first rim position, so no wrap-around is needed.
			S.Indices.Append({Centre, Centre + 1 + Seg, Centre + 2 + Seg});
		}
	}

	// The Möller-Trumbore test, which hits triangles from both sides. OutT is in multiples of the
	// length of D, so it is a distance only for a unit direction. Use it only when the result is
	// true, since it is also written for a hit behind the origin.
	bool RayTriangle(const FVector& O, const FVector& D, const FVector& A, const FVector& B, const FVector& C, double& OutT)
	{
		const FVector E1 = B - A;
		const FVector E2 = C - A;
		const FVector P = D ^ E2;
		const double Det = E1 | P;
		// Near 0 the ray runs along the triangle's plane or the triangle has no area; dividing
		// would give meaningless values.
		if (std::abs(Det) < 1e-12)
		{
			return false;
		}
		const double Inv = 1.0 / Det;
		const FVector S = O - A;
		const double U = (S | P) * Inv;
		// U and V are the weights of corners B and C. The point is inside when neither is negative
		// and their sum is at most 1.
		if (U < 0.0 || U > 1.0)
		{
			return false;
		}
		const FVector Q = S ^ E1;
		const double V = (D | Q) * Inv;
		if (V < 0.0 || U + V > 1.0)
		{
			return false;
		}
		OutT = (E2 | Q) * Inv;
		return OutT >= 0.0;
	}

	// Slab test; true when the ray meets the box within MaxT (or starts inside it).
	bool RayBox(const FBox& Box, const FVector& O, const FVector& D, double MaxT)
	{
		// Starting at 0 rules out boxes behind the origin and lets a ray that starts inside pass.
		double T0 = 0.0;
		double T1 = MaxT;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			// Flat geometry such as a quad has a box of no thickness; the padding keeps rounding
			// from missing it.
			const double Pad = 1e-4;
			// A ray along the slab never crosses its planes: it is between them all the way or not
			// at all. Handling it here also avoids dividing by 0.
			if (std::abs(D[Axis]) < 1e-15)
			{
				if (O[Axis] < Box.Min[Axis] - Pad || O[Axis] > Box.Max[Axis] + Pad)
				{
					return false;
				}
				continue;
			}
			double Near = (Box.Min[Axis] - Pad - O[Axis]) / D[Axis];
			double Far = (Box.Max[Axis] + Pad - O[Axis]) / D[Axis];
			// With a negative direction the ray meets the Max plane first.
			if (Near > Far)
			{
				std::swap(Near, Far);
			}
			T0 = FMath::Max(T0, Near);
			T1 = FMath::Min(T1, Far);
			// The ray must be in all slabs at once. If it is within X from 2 to 4 but reaches Y
			// only at 5, T0 becomes 5, T1 is 4, and it misses.
			if (T0 > T1)
			{
				return false;
			}
		}
		return true;
	}

	// Multiplying by an odd number modulo 2^64 maps distinct values to distinct values, so a
	// pointer that is not null cannot give 0, the key that means no geometry.
	uint64 MixPointer(const void* P) { return static_cast<uint64>(reinterpret_cast<uintptr_t>(P)) * 0x9E3779B97F4A7C15ull; }
}

// The quad spans from Corner along the two edge vectors, with UV (0, 0) at Corner and (1, 1)
// opposite. Normal is stored as given, not derived from the edges. Call FinishGeometry after the
// last quad.
void FRenderMesh::AddQuad(const FVector& Corner, const FVector& UAxis, const FVector& VAxis, const FVector& Normal, int32 Section)
{
	FRenderSection& S = SectionAt(*this, Section);
	const uint32 Base = static_cast<uint32>(S.Vertices.Num());
	S.Vertices.Add(MakeVertex(Corner, Normal, 0, 0));
	S.Vertices.Add(MakeVertex(Corner + UAxis, Normal, 1, 0));
	S.Vertices.Add(MakeVertex(Corner + VAxis, Normal, 0, 1));
	S.Vertices.Add(MakeVertex(Corner + UAxis + VAxis, Normal, 1, 1));
	// Two triangles that share the diagonal between the second and third corners.
	S.Indices.Append({Base, Base + 2, Base + 1, Base + 1, Base + 2, Base + 3});
}

// Starts from nothing each time, so it can and must be called again after vertices move.
void FRenderMesh::FinishGeometry()
{
	constexpr int32 TrianglesPerChunk = 32;
	Chunks.Empty();
	LocalBounds = FBox();
	for (int32 SI = 0; SI < Sections.Num(); ++SI)
	{
		const FRenderSection& S = Sections[SI];
		// Drops one or two indices left over at the end. Of 100 indices 99 are used: a chunk of 96
		// for 32 triangles, then one of 3.
		const int32 Usable = S.Indices.Num() - S.Indices.Num() % 3;
		for (int32 First = 0; First < Usable; First += TrianglesPerChunk * 3)
		{
			FRenderPickChunk Chunk;
			Chunk.Section = SI;
			Chunk.FirstIndex = First;
			Chunk.NumIndices = FMath::Min(TrianglesPerChunk * 3, Usable - First);
			for (int32 I = First; I < First + Chunk.NumIndices; ++I)
			{
				// An index beyond the vertices adds nothing to the bounds; IntersectRay skips its
				// triangle as well.
				if (S.Indices[I] < static_cast<uint32>(S.Vertices.Num()))
				{
					Chunk.Bounds += PositionOf(S.Vertices[S.Indices[I]]);
				}
			}
			// A chunk without one usable vertex has no box to test and is left out.
			if (Chunk.Bounds.IsValid)
			{
				LocalBounds += Chunk.Bounds;
				Chunks.Add(Chunk);
			}
		}
	}
}

bool FRenderMesh::IntersectRay(
    const FVector& Origin, const FVector& Direction, double MaxT, double& OutT, FVector& OutNormal, int32& OutFace) const
{
	bool bHit = false;
	// Shrinks with each hit, so chunks that begin farther away fail the box test and their
	// triangles are not looked at. The out values are not touched when nothing is hit.
	double Best = MaxT;
	for (const FRenderPickChunk& Chunk : Chunks)
	{
		if (!RayBox(Chunk.Bounds, Origin, Direction, Best))
		{
			continue;
		}
		const FRenderSection& S = Sections[Chunk.Section];
		const uint32 NumVerts = static_cast<uint32>(S.Vertices.Num());
		for (int32 I = Chunk.FirstIndex; I < Chunk.FirstIndex + Chunk.NumIndices; I += 3)
		{
			const uint32 I0 = S.Indices[I];
			const uint32 I1 = S.Indices[I + 1];
			const uint32 I2 = S.Indices[I + 2];
			if (I0 >= NumVerts || I1 >= NumVerts || I2 >= NumVerts)
			{
				continue;
			}
			const FVector A = PositionOf(S.Vertices[I0]);
			const FVector B = PositionOf(S.Vertices[I1]);
			const FVector C = PositionOf(S.Vertices[I2]);
			double T = 0.0;
			// A hit at exactly MaxT counts, and of two at the same distance the later triangle
			// wins.
			if (RayTriangle(Origin, Direction, A, B, C, T) && T <= Best)
			{
				bHit = true;
				Best = T;
				OutT = T;
				// The flat normal of the triangle, not one blended from its vertices, so a sphere
				// answers with its facets.
				OutNormal = ((B - A) ^ (C - A)).GetSafeNormal();
				// Faces the ray came from.
				if ((OutNormal | Direction) > 0.0)
				{
					OutNormal = -OutNormal;
				}
				// Counted from the start of the section, not of the whole mesh: index 96 is face
				// 32.
				OutFace = I / 3;
			}
		}
	}
	return bHit;
}

int32 FRenderMesh::NumTriangles() const
{
	int32 N = 0;
	for (const FRenderSection& S : Sections)
	{
		N += S.Indices.Num() / 3;
	}
	return N;
}

bool KalvRenderMeshes::MakeBasicShape(const FString& Name, FRenderMesh& Out)
{
	// An unknown name leaves Out empty and returns false, so callers can go on to another shape.
	Out = FRenderMesh();
	if (Name.Equals(TEXT("Plane")))
	{
		// As the engine's plane: the texture's first corner at (-50, -50), its width along +X and
		// its height along +Y, so a plane turned (pitch 0, yaw -90, roll 90) reads upright from +X.
		Out.AddQuad(FVector(-50, -50, 0), FVector(100, 0, 0), FVector(0, 100, 0), FVector(0, 0, 1));
	}
	else if (Name.Equals(TEXT("Cube")))
	{
		MakeBox(FBox(FVector(-50, -50, -50), FVector(50, 50, 50)), Out);
		// MakeBox has already finished the geometry, hence the early return.
		return true;
	}
	else if (Name.Equals(TEXT("Cylinder")))
	{
		// One strip from Z 50 down to -50. Its normals are horizontal, and the caps are added
		// separately.
		AddRevolution(Out, 32, 1,
		    [](double T, double& R, double& Z, FVector& N)
		    {
			    R = 50.0;
			    Z = 50.0 - 100.0 * T;
			    N = FVector(1, 0, 0);
		    });
		AddDisc(Out, 50.0, 50.0, FVector(0, 0, 1), 32);
		AddDisc(Out, -50.0, 50.0, FVector(0, 0, -1), 32);
	}
	else if (Name.Equals(TEXT("Sphere")))
	{
		// The profile runs from pole to pole: T 0 is the top at Z 50, T 0.5 the equator with
		// radius 50. The normal is the position divided by that radius.
		AddRevolution(Out, 32, 16,
		    [](double T, double& R, double& Z, FVector& N)
		    {
			    const double Polar = UE_DOUBLE_PI * T;
			    R = 50.0 * std::sin(Polar);
			    Z = 50.0 * std::cos(Polar);
			    N = FVector(std::sin(Polar), 0, std::cos(Polar));
		    });
	}
	else
	{
		return false;
	}
	Out.FinishGeometry();
	return true;
}

namespace
{
	// Replaces what Out held. Only the +X face goes into FrontSection; the other five use section
	// 0.
	void AddBox(const FBox& Box, int32 FrontSection, FRenderMesh& Out)
	{
		Out = FRenderMesh();
		const FVector Lo = Box.Min;
		const FVector Hi = Box.Max;
		const FVector S = Hi - Lo;
		// Each face from its top-left corner as seen from outside, across (U) and down (V).
		Out.AddQuad(FVector(Hi.X, Hi.Y, Hi.Z), FVector(0, -S.Y, 0), FVector(0, 0, -S.Z), FVector(1, 0, 0), FrontSection);
		Out.AddQuad(FVector(Lo.X, Lo.Y, Hi.Z), FVector(0, S.Y, 0), FVector(0, 0, -S.Z), FVector(-1, 0, 0));
		Out.AddQuad(FVector(Lo.X, Hi.Y, Hi.Z), FVector(S.X, 0, 0), FVector(0, 0, -S.Z), FVector(0, 1, 0));
		Out.AddQuad(FVector(Hi.X, Lo.Y, Hi.Z), FVector(-S.X, 0, 0), FVector(0, 0, -S.Z), FVector(0, -1, 0));
		Out.AddQuad(FVector(Hi.X, Lo.Y, Hi.Z), FVector(0, S.Y, 0), FVector(-S.X, 0, 0), FVector(0, 0, 1));
		Out.AddQuad(FVector(Lo.X, Lo.Y, Lo.Z), FVector(0, S.Y, 0), FVector(S.X, 0, 0), FVector(0, 0, -1));
		Out.FinishGeometry();
	}
}

void KalvRenderMeshes::MakeBox(const FBox& Box, FRenderMesh& Out) { AddBox(Box, 0, Out); }

// The +X face gets section 1 and so a material index of its own, apart from the rest of the box.
void KalvRenderMeshes::MakeScreen(const FBox& Box, FRenderMesh& Out) { AddBox(Box, 1, Out); }

// Measures the font unscaled first, then makes it again so that one line is TextPixelsPerLine
// high. With a line height of 16 the scale is TextPixelsPerLine / 16.
FPainterFont KalvRenderMeshes::MakeTextFont(const UTextRenderComponent& Text)
{
	const UFont* Font = Text.Font ? Text.Font : UFont::GetLargeFont();
	const FPainterFont Unit = FPainterFont::Make(Font);
	const float Line = Unit.IsValid() ? Unit.GetLineHeight() : 0.f;
	// Avoids dividing by 0. The font may be invalid here, so callers must check it, as LayoutText
	// does.
	if (Line <= 0.f)
	{
		return Unit;
	}
	const float Scale = static_cast<float>(TextPixelsPerLine) / Line;
	return FPainterFont::Make(Font, FVector2D(Scale, Scale));
}

FRenderTextLayout KalvRenderMeshes::LayoutText(const UTextRenderComponent& Text)
{
	FRenderTextLayout Out;
	Out.Text = Text.Text.ToString().Replace(TEXT("<br>"), TEXT("\n"));
	// Nothing to lay out; the sizes keep their initial values.
	if (Out.Text.IsEmpty() || Text.WorldSize <= 0.f)
	{
		return Out;
	}
	const FPainterFont Font = MakeTextFont(Text);
	if (!Font.IsValid())
	{
		return Out;
	}
	const FVector2D Size = Font.Measure(Out.Text);
	// Rounded up, plus two pixels for a margin: a measured width of 100.3 gives 103.
	Out.Pixels = FIntPoint(FMath::CeilToInt(Size.X) + 2, FMath::CeilToInt(Size.Y) + 2);
	if (!FPainterSurface::IsAcceptableSize(Out.Pixels.X, Out.Pixels.Y))
	{
		// The refused size is taken back, so no caller sizes a surface by it.
		Out.Pixels = FIntPoint(0, 0);
		return Out;
	}
	// WorldSize is the height of one line in world units, so the pixel resolution can change
	// without changing the size of the text in the world.
	const double UnitsPerPixel = static_cast<double>(Text.WorldSize) / TextPixelsPerLine;
	Out.Width = Out.Pixels.X * UnitsPerPixel * Text.XScale;
	Out.Height = Out.Pixels.Y * UnitsPerPixel * Text.YScale;
	// Seen from the front (+X) the text runs towards -Y.
	double Left = 0.0;
	// Left is the Y where the text begins, and it runs towards -Y from there. A centred text 40
	// wide goes from 20 to -20, a right-aligned one from 40 to 0.
	switch (Text.HorizontalAlignment)
	{
	case EHTA_Left: Left = 0.0; break;
	case EHTA_Center: Left = Out.Width * 0.5; break;
	case EHTA_Right: Left = Out.Width; break;
	}
	double Top = 0.0;
	// The same along Z, running downwards: bottom alignment starts at the full height and ends at
	// 0.
	switch (Text.VerticalAlignment)
	{
	case EVRTA_TextTop:
	case EVRTA_QuadTop: Top = 0.0; break;
	case EVRTA_TextCenter: Top = Out.Height * 0.5; break;
	case EVRTA_TextBottom: Top = Out.Height; break;
	}
	Out.TopLeft = FVector(0.0, Left, Top);
	return Out;
}

FRenderMeshCache& FRenderMeshCache::Get()
{
	static FRenderMeshCache Instance;
	return Instance;
}

// 0 means there is nothing to draw. A changed key is what makes Find rebuild, so whatever
// BuildMesh comes to read from a component must also change the key here.
uint64 FRenderMeshCache::GeometryKey(const UPrimitiveComponent& Component)
{
	if (const UStaticMeshComponent* SM = Cast<UStaticMeshComponent>(&Component))
	{
		// Keyed by which asset it is, not by its contents: components switch meshes when they
		// switch assets.
		return SM->GetStaticMesh() ? MixPointer(SM->GetStaticMesh()) : 0;
	}
	if (const UProceduralMeshComponent* PM = Cast<UProceduralMeshComponent>(&Component))
	{
		// The added 1 keeps revision 0 from giving 0 when there are sections.
		return PM->GetNumSections() > 0 ? PM->GetMeshRevision() * 2654435761ull + 1 : 0;
	}
	if (const USkeletalMeshComponent* SK = Cast<USkeletalMeshComponent>(&Component))
	{
		return SK->GetSkeletalMeshAsset() ? MixPointer(SK->GetSkeletalMeshAsset()) : 0;
	}
	if (const UTextRenderComponent* T = Cast<UTextRenderComponent>(&Component))
	{
		if (T->Text.IsEmpty())
		{
			return 0;
		}
		// These are the inputs of LayoutText; a change to any of them can move or resize the quad.
		FRenderHash H;
		H.Add(T->Text.ToString());
		H.Add(T->Font);
		H.Add(T->HorizontalAlignment);
		H.Add(T->VerticalAlignment);
		H.Add(T->XScale);
		H.Add(T->YScale);
		H.Add(T->WorldSize);
		return H.Value;
	}
	if (const UWidgetComponent* W = Cast<UWidgetComponent>(&Component))
	{
		// A widget that is not in world space gets no mesh, nor does one without area.
		if (W->DrawSize.X <= 0 || W->DrawSize.Y <= 0 || W->Space != EWidgetSpace::World)
		{
			return 0;
		}
		FRenderHash H;
		H.Add(W->DrawSize);
		H.Add(W->Pivot);
		return H.Value;
	}
	return 0;
}

namespace
{
	// A component type needs a branch both here and in GeometryKey; with key 0 Find returns before
	// it gets here.
	bool BuildMesh(const UPrimitiveComponent& Component, FRenderMesh& Out)
	{
		Out = FRenderMesh();
		if (const UStaticMeshComponent* SM = Cast<UStaticMeshComponent>(&Component))
		{
			const UStaticMesh* Mesh = SM->GetStaticMesh();
			if (!Mesh)
			{
				return false;
			}
			// An unknown shape name fails and falls through to the cases below, which fill Out
			// afresh.
			if (!Mesh->KalvShape.IsEmpty() && KalvRenderMeshes::MakeBasicShape(Mesh->KalvShape, Out))
			{
				return true;
			}
			if (Mesh->KalvShape == TEXT("Pantalla"))
			{
				KalvRenderMeshes::MakeScreen(Mesh->GetBoundingBox(), Out);
				return true;
			}
			// Until a mesh file gives triangles, a mesh is the box of its bounds.
			KalvRenderMeshes::MakeBox(Mesh->GetBoundingBox(), Out);
			return true;
		}
		if (const USkeletalMeshComponent* SK = Cast<USkeletalMeshComponent>(&Component))
		{
			const USkeletalMesh* Mesh = SK->GetSkeletalMeshAsset();
			if (!Mesh)
			{
				return false;
			}
			// No skinning here: the basic shape, whose unit is the 100-unit cube, stretched over the bounds.
			if (Mesh->KalvShape.IsEmpty() || !KalvRenderMeshes::MakeBasicShape(Mesh->KalvShape, Out))
			{
				KalvRenderMeshes::MakeBox(Mesh->LocalBounds, Out);
				return true;
			}
			const FVector Centre = Mesh->LocalBounds.GetCenter();
			// Bounds of 50 x 50 x 200 give a scale of 0.5, 0.5 and 2, so a vertex at Z 50 ends up
			// 100 above the centre.
			const FVector Scale = Mesh->LocalBounds.GetSize() / 100.0;
			for (FRenderSection& S : Out.Sections)
			{
				for (FRenderVertex& V : S.Vertices)
				{
					for (int32 A = 0; A < 3; ++A)
					{
						V.Position[A] = static_cast<float>(Centre[A] + V.Position[A] * Scale[A]);
						// Normals of a stretched shape go through the inverse scale.
						V.Normal[A] = static_cast<float>(Scale[A] > 0.0 ? V.Normal[A] / Scale[A] : 0.0);
					}
					// The inverse scale changes the length, so it is brought back to 1. Under a
					// scale of (1, 1, 2) the normal (0.6, 0, 0.8) becomes (0.6, 0, 0.4) and then
					// about (0.83, 0, 0.55). A length of 0 is left alone to avoid dividing by it.
					const double L = std::sqrt(
					    double(V.Normal[0]) * V.Normal[0] + double(V.Normal[1]) * V.Normal[1] + double(V.Normal[2]) * V.Normal[2]);
					for (int32 A = 0; A < 3 && L > 0.0; ++A)
					{
						V.Normal[A] = static_cast<float>(V.Normal[A] / L);
					}
				}
			}
			// MakeBasicShape made its chunks from the unstretched shape; without a second pass
			// rays would be tested against the old boxes.
			Out.FinishGeometry();
			return true;
		}
		if (const UProceduralMeshComponent* PM = Cast<UProceduralMeshComponent>(&Component))
		{
			for (int32 SI = 0; SI < PM->GetNumSections(); ++SI)
			{
				const FProcMeshSection* Src = PM->GetProcMeshSection(SI);
				FRenderSection S;
				S.MaterialIndex = SI;
				if (Src && Src->bSectionVisible)
				{
					for (const FProcMeshVertex& V : Src->ProcVertexBuffer)
					{
						S.Vertices.Add(MakeVertex(V.Position, V.Normal, V.UV0.X, V.UV0.Y, V.Color));
					}
					// A triangle naming a vertex the section does not have is dropped, not drawn.
					const uint32 NumVertices = static_cast<uint32>(S.Vertices.Num());
					const TArray<uint32>& In = Src->ProcIndexBuffer;
					// Stops before an incomplete last triangle.
					for (int32 I = 0; I + 2 < In.Num(); I += 3)
					{
						if (In[I] < NumVertices && In[I + 1] < NumVertices && In[I + 2] < NumVertices)
						{
							S.Indices.Append({In[I], In[I + 1], In[I + 2]});
						}
					}
				}
				// A hidden or missing section is added empty, so that section numbers and material
				// indices still match those of the component.
				Out.Sections.Add(std::move(S));
			}
			Out.FinishGeometry();
			return true;
		}
		if (const UTextRenderComponent* T = Cast<UTextRenderComponent>(&Component))
		{
			const FRenderTextLayout L = KalvRenderMeshes::LayoutText(*T);
			if (L.IsEmpty())
			{
				return false;
			}
			// From the top-left corner across to -Y and down, upright and facing +X.
			Out.AddQuad(L.TopLeft, FVector(0, -L.Width, 0), FVector(0, 0, -L.Height), FVector(1, 0, 0));
			Out.FinishGeometry();
			return true;
		}
		if (const UWidgetComponent* W = Cast<UWidgetComponent>(&Component))
		{
			const double Wd = W->DrawSize.X;
			const double Ht = W->DrawSize.Y;
			// The pivot is the point of the widget that sits at the component's origin. With pivot
			// (0.5, 0.5) and a size of 400 x 200 the corner is at Y 200, Z 100, and the quad
			// reaches Y -200, Z -100.
			Out.AddQuad(FVector(0, W->Pivot.X * Wd, W->Pivot.Y * Ht), FVector(0, -Wd, 0), FVector(0, 0, -Ht), FVector(1, 0, 0));
			Out.FinishGeometry();
			return true;
		}
		return false;
	}
}

const FRenderMesh* FRenderMeshCache::Find(const UPrimitiveComponent& Component)
{
	const uint64 Key = GeometryKey(Component);
	auto It = Entries.find(&Component);
	if (Key == 0)
	{
		// The component lost its geometry, so the mesh kept for it goes too.
		if (It != Entries.end())
		{
			Entries.erase(It);
		}
		return nullptr;
	}
	// The address alone is not enough: a new component can be given the memory of a destroyed one.
	// The owner check tells them apart.
	if (It != Entries.end() && It->second.Owner.Get() == &Component && It->second.Key == Key)
	{
		return It->second.Mesh.get();
	}
	FEntry Entry;
	Entry.Owner = const_cast<UPrimitiveComponent*>(&Component);
	Entry.Key = Key;
	Entry.Mesh = std::make_unique<FRenderMesh>();
	if (!BuildMesh(Component, *Entry.Mesh))
	{
		// A key that is not 0 can still give no mesh, as for a text whose layout is empty. Nothing
		// is stored, so the next call tries again.
		Entries.erase(&Component);
		return nullptr;
	}
	Entry.Mesh->Key = Key;
	// Taken before the entry is moved; moving passes on ownership but leaves the mesh where it is.
	// The pointer holds until this entry is rebuilt, erased or purged.
	FRenderMesh* Result = Entry.Mesh.get();
	Entries[&Component] = std::move(Entry);
	return Result;
}

void FRenderMeshCache::Purge()
{
	for (auto It = Entries.begin(); It != Entries.end();)
	{
		// Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
		// Find drops entries only for the component it is asked about; those of destroyed
		// components are removed here.
		It = It->second.Owner.IsValid() ? std::next(It) : Entries.erase(It);
	}
}
