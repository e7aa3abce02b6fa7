/*
 * Gathers the vertices and triangle indices of one piece of a 3D chart and hands them to its mesh
 * in one go. The adding methods only append to the arrays, so nothing shows until ActualizaMalla
 * runs. PonTexto places its text with the same scale and offsets as Punto, which keeps it in line
 * with the geometry.
 */
#include "Chart/PiezaGrafico3D.h"

#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/TextRenderComponent.h"

IMPLEMENT_KALV_STRUCT(FPiezaGrafico3D)
{
	KPROP(NumBloques);
	KPROP(Activa);
	KPROP(Vertices);
	KPROP(Normales);
	KPROP(Triangulos);
	KPROP(UV);
	KPROP(Colores);
	KPROP(ProfundidadTexto);
	KPROP(X1);
	KPROP(Y1);
	KPROP(X2);
	KPROP(Y2);
	KPROP(NombreColor);
	KPROP(Etiqueta);
	KPROP(Texto3);
	KPROP(Texto4);
	KPROP(Tipo);
	KPROP(EscalaPieza);
	KPROP(DesplazaX);
	KPROP(DesplazaZ);
}

FVector FPiezaGrafico3D::Punto(float X, float Y, float Profundidad) const
{
	// The offsets are in 3D units, taken off after scaling: at scale 10 with DesplazaX 5, a chart
	// X of 250 lands at 20.
	return FVector(X / EscalaPieza - DesplazaX, Profundidad, Y / EscalaPieza - DesplazaZ);
}

void FPiezaGrafico3D::AnadeRectangulo(float X1, float Y1, float X2, float Y2, float Profundidad)
{
	if (Activa != 1)
	{
		return;
	}
	Vertices.Add(Punto(X1, Y1, Profundidad));
	Vertices.Add(Punto(X1, Y2, Profundidad));
	Vertices.Add(Punto(X2, Y1, Profundidad));
	Vertices.Add(Punto(X2, Y2, Profundidad));
	// Vertices 0 and 3 are opposite corners and both triangles share that diagonal. With
	// NumBloques 2 the indices are 8, 10, 11 and 11, 9, 8, so the count may go up only afterwards.
	AnadeTriangulo(0, 2, 3, NumBloques);
	AnadeTriangulo(3, 1, 0, NumBloques);
	++NumBloques;
}

// Mind the argument order: X2 stands between Y1Bajo and Y1Alto.
void FPiezaGrafico3D::AnadeSegmento(float X1, float Y1Bajo, float X2, float Y1Alto, float Y2Bajo, float Y2Alto, float Profundidad)
{
	if (Activa != 1)
	{
		return;
	}
	Vertices.Add(Punto(X1, Y1Bajo, Profundidad));
	Vertices.Add(Punto(X1, Y1Alto, Profundidad));
	Vertices.Add(Punto(X2, Y2Bajo, Profundidad));
	Vertices.Add(Punto(X2, Y2Alto, Profundidad));
	AnadeTriangulo(0, 2, 3, NumBloques);
	AnadeTriangulo(3, 1, 0, NumBloques);
	// The same two triangles wound the other way, for the back face.
	AnadeTriangulo(3, 2, 0, NumBloques);
	AnadeTriangulo(0, 1, 3, NumBloques);
	++NumBloques;
}

void FPiezaGrafico3D::AnadeTriangulo(int32 A, int32 B, int32 C, int32 Bloque)
{
	const int32 Base = 4 * Bloque;
	Triangulos.Add(A + Base);
	Triangulos.Add(B + Base);
	Triangulos.Add(C + Base);
}

void FPiezaGrafico3D::AnadeTrianguloTira(int32 A, int32 B, int32 C, int32 Bloque)
{
	// For Bloque 3, indices 0 and 1 are vertices 6 and 7, while 2 and 3 reach the next strip
	// point's pair.
	const int32 Base = 2 * Bloque;
	Triangulos.Add(A + Base);
	Triangulos.Add(B + Base);
	Triangulos.Add(C + Base);
}

void FPiezaGrafico3D::ActualizaMalla()
{
	UProceduralMeshComponent* M = Malla.Get();
	if (Activa != 1 || M == nullptr)
	{
		return;
	}
	static const TArray<FVector2D> SinUV;
	M->CreateMeshSection_LinearColor(0, Vertices, Triangulos, Normales, UV, SinUV, SinUV, SinUV, Colores, Tangentes, false, false);
}

void FPiezaGrafico3D::PonTexto(FString Texto, float X, float Y, float Tamano, uint32 Color, int32 Cual, float ProfundidadExtra)
{
	const FString Consumido = std::move(Texto);
	UTextRenderComponent* T = (Cual == 0 ? Texto1 : Texto2).Get();
	if (Activa != 1 || T == nullptr)
	{
		return;
	}
	T->SetText(FText::FromString(Consumido));
	T->SetTextRenderColor(FColor(Color));
	T->SetRelativeTransform(FTransform(FRotator(0.0, 90.0, 0.0),
	    FVector(X / EscalaPieza - DesplazaX, ProfundidadTexto + ProfundidadExtra, Y / EscalaPieza - DesplazaZ), FVector(Tamano)));
}
