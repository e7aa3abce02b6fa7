#pragma once

#include "Engine/GameFramework/Actor.h"
#include "ProceduralMesh/ProceduralMeshComponent.h"

// A box of 200 units a side centred on the actor, built once as section 0 of its procedural mesh,
// white, with outward normals and collision.
class ACuadro : public AActor
{
	DECLARE_KALV_CLASS(ACuadro, AActor)

public:
	ACuadro();

	// Reflected, in this order.
	TObjectPtr<USceneComponent> Root;
	TObjectPtr<UProceduralMeshComponent> pm;

	TArray<FVector> Vertices;
	TArray<FVector> Normales;
	TArray<int32> Triangulos;
	TArray<FVector2D> UVs;
	TArray<FLinearColor> Colores;
	TArray<FProcMeshTangent> Tangentes;

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
	// Nothing happens per frame: the loop may rest.
	bool KalvTickCanRest() const override { return true; }

	// Appends one quad P1 P2 P3 P4 (two triangles); the counter grows by 4.
	void AnadeCara(FVector P1, FVector P2, FVector P3, FVector P4, int32& Contador, FProcMeshTangent Tangente);
};
