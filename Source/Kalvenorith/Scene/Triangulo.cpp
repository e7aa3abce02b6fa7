/*
 * Builds a coloured bar while the actor is constructed: GeneraMalla fills the member arrays, and
 * the constructor then hands them to the procedural mesh as section 0. The arrays are only a
 * staging area, since OnConstruction empties them afterwards. Nothing here changes the mesh per
 * frame.
 */
#include "Scene/Triangulo.h"

IMPLEMENT_KALV_CLASS(ATriangulo)
{
	KPROP(pm);
	KPROP(Vertices);
	KPROP(normals);
	KPROP(Triangles);
	KPROP(uvs);
	KPROP(VertexColors);
	KPROP(tangents);
}

ATriangulo::ATriangulo()
{
	PrimaryActorTick.bCanEverTick = true;
	pm = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("ProceduralMesh"));
	if (USceneComponent* Raiz = GetRootComponent())
	{
		pm->AttachToComponent(Raiz, FAttachmentTransformRules::KeepRelativeTransform);
	}
	else
	{
		// With no root to attach to, the mesh itself becomes the root.
		RootComponent = pm.Get();
	}
	GeneraMalla(0, 0, 0, 0);
	pm->CreateMeshSection_LinearColor(0, Vertices, Triangles, TArray<FVector>(), TArray<FVector2D>(), TArray<FVector2D>(),
	    TArray<FVector2D>(), TArray<FVector2D>(), VertexColors, TArray<FProcMeshTangent>(), true, false);
}

void ATriangulo::BeginPlay() { Super::BeginPlay(); }

void ATriangulo::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }

void ATriangulo::OnConstruction(const FTransform& Transform)
{
	Super::OnConstruction(Transform);
	Vertices.Empty();
	Triangles.Empty();
	uvs.Empty();
	normals.Empty();
	VertexColors.Empty();
	tangents.Empty();
}

// Appends without clearing, so n must equal the number of eight-corner sets already in Vertices.
void ATriangulo::GeneraMalla(int32 n, int32 x, int32 y, int32 z)
{
	const double X = x;
	const double Y = y;
	const double Z = z;
	Vertices.Append({FVector(X, Y, Z), FVector(X, Y + 90, Z + 100), FVector(X, Y + 10, Z), FVector(X, Y + 100, Z + 100),
	    FVector(X + 100, Y, Z), FVector(X + 100, Y + 90, Z + 100), FVector(X + 100, Y + 100, Z + 100), FVector(X + 100, Y + 10, Z)});
	// Each two consecutive rows make one face. Across the bar, corners 0, 1, 2 and 3 face 4, 5, 7
	// and 6, so reordering the vertices breaks this table.
	static const int32 Caras[12][3] = {
	    {0, 2, 3}, {3, 1, 0}, {0, 1, 4}, {4, 1, 5}, {4, 5, 7}, {7, 5, 6}, {7, 6, 3}, {3, 2, 7}, {1, 3, 5}, {6, 5, 3}, {2, 0, 4}, {4, 7, 2}};
	for (const auto& T : Caras)
	{
		AnadeTriangulo(T[0], T[1], T[2], n);
	}
	// One colour per corner, in the order of Vertices.
	VertexColors.Append({FLinearColor(0, 0, 1, 1), FLinearColor(1, 0, 0, 1), FLinearColor(1, 0, 0, 1), FLinearColor(0, 1, 0, 1),
	    FLinearColor(0.5f, 1, 0.5f, 1), FLinearColor(0, 1, 0, 1), FLinearColor(1, 1, 0, 1), FLinearColor(0, 1, 1, 1)});
}

// With n = 1, corners (0, 2, 3) become (8, 10, 11).
void ATriangulo::AnadeTriangulo(int32 a, int32 b, int32 c, int32 n) { Triangles.Append({a + 8 * n, b + 8 * n, c + 8 * n}); }
