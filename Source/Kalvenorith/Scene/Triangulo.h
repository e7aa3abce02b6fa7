#pragma once

#include "Engine/GameFramework/Actor.h"
#include "ProceduralMesh/ProceduralMeshComponent.h"

// A slanted bar (a parallelogram extruded 100 units sideways) with coloured corners, built once as
// section 0 of its procedural mesh, with collision; only positions, triangles and colours.
class ATriangulo : public AActor
{
	DECLARE_KALV_CLASS(ATriangulo, AActor)

public:
	ATriangulo();

	// Reflected, in this order.
	TObjectPtr<UProceduralMeshComponent> pm;
	TArray<FVector> Vertices;
	TArray<FVector> normals;
	TArray<int32> Triangles;
	TArray<FVector2D> uvs;
	TArray<FLinearColor> VertexColors;
	TArray<FProcMeshTangent> tangents;

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
	bool KalvTickCanRest() const override { return true; }
	// Empties the arrays; the section made at construction stays.
	void OnConstruction(const FTransform& Transform) override;

	// The bar's eight corners, twelve triangles and eight colours at that origin, for section n.
	void GeneraMalla(int32 n, int32 x, int32 y, int32 z);
	// One triangle; each index is moved past the 8 corners of every earlier section.
	void AnadeTriangulo(int32 a, int32 b, int32 c, int32 n);
};
