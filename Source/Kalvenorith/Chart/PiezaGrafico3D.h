#pragma once

#include "CoreUObject/CoreUObject.h"
#include "ProceduralMesh/ProceduralMeshComponent.h"

class UTextRenderComponent;

// One procedural-mesh piece of a 3D chart; also the time-axis mark a value record keeps.
// A copy gets its own mesh arrays and texts but points at the same components, which belong to
// the actor that made them (the references never keep them alive nor dangle).
struct FPiezaGrafico3D
{
	DECLARE_KALV_STRUCT(FPiezaGrafico3D)

	// Quads (four vertices) or strip points (two) added so far; triangle indices count from the current block.
	int32 NumBloques = 0;
	// Geometry and text operations act only while this is 1.
	int32 Activa = 1;
	TArray<FVector> Vertices;
	TArray<FVector> Normales;
	TArray<int32> Triangulos;
	TArray<FVector2D> UV;
	TArray<FLinearColor> Colores;
	TArray<FProcMeshTangent> Tangentes;
	TWeakObjectPtr<UProceduralMeshComponent> Malla;
	TWeakObjectPtr<UTextRenderComponent> Texto1;
	TWeakObjectPtr<UTextRenderComponent> Texto2;
	float ProfundidadTexto = 11.31f;
	float X1 = 0.0f;
	float Y1 = 0.0f;
	float X2 = 0.0f;
	float Y2 = 0.0f;
	FString NombreColor;
	FString Etiqueta;
	FString Texto3;
	FString Texto4;
	// Time-axis mark: 1 major, 0 minor.
	int32 Tipo = 0;
	// Chart pixels per 3D unit.
	float EscalaPieza = 10.0f;
	float DesplazaX = 0.0f;
	float DesplazaZ = 0.0f;

	// The point (X, Y) of the chart at a depth, in the piece's space: X across, depth in, Y up.
	FVector Punto(float X, float Y, float Profundidad) const;
	// One face: four vertices, two triangles.
	void AnadeRectangulo(float X1, float Y1, float X2, float Y2, float Profundidad);
	// A band between two vertical spans, both faces: four vertices, four triangles.
	void AnadeSegmento(float X1, float Y1Bajo, float X2, float Y1Alto, float Y2Bajo, float Y2Alto, float Profundidad);
	// A triangle relative to the quad block, or to the strip point; these act whatever Activa holds.
	void AnadeTriangulo(int32 A, int32 B, int32 C, int32 Bloque);
	void AnadeTrianguloTira(int32 A, int32 B, int32 C, int32 Bloque);
	// Sends the whole geometry to the mesh as its section 0.
	void ActualizaMalla();
	// Sets the first (Cual 0) or second text component.
	void PonTexto(FString Texto, float X, float Y, float Tamano, uint32 Color, int32 Cual, float ProfundidadExtra);
};
