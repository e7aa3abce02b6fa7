// The procedural box and bar: what their mesh sections hold, and that the bar's construction
// script empties its arrays without touching the section.
#include "../Shell/ShellTestSupport.h"
#include "EscenaTestSupport.h"

#include "Scene/ActorTickerRender.h"
#include "Scene/Cuadro.h"
#include "Scene/Triangulo.h"

namespace
{
	using FFormas = FEscritorioPrueba;
}

TEST_F(FFormas, TheBoxHasSixWhiteQuadsFacingOutwards)
{
	ACuadro* C = Juego->GetWorld()->SpawnActor<ACuadro>(ACuadro::StaticClass(), FTransform(FVector(0, 0, -4000)));
	ASSERT_NE(C, nullptr);
	EXPECT_EQ(C->GetRootComponent(), C->Root.Get());
	EXPECT_EQ(C->pm->GetAttachParent(), C->Root.Get());
	EXPECT_EQ(C->pm->GetName(), TEXT("Linea"));
	ASSERT_EQ(C->pm->GetNumSections(), 1);
	const TArray<FVector> V = C->pm->GetSectionVertices(0);
	const TArray<int32> T = C->pm->GetSectionTriangles(0);
	const TArray<FVector> N = C->pm->GetSectionNormals(0);
	ASSERT_EQ(V.Num(), 24);
	ASSERT_EQ(T.Num(), 36);
	ASSERT_EQ(N.Num(), 24);
	EXPECT_EQ(C->pm->GetSectionUV0(0).Num(), 24);
	EXPECT_EQ(C->Tangentes.Num(), 24);
	EXPECT_TRUE(C->pm->GetProcMeshSection(0)->bEnableCollision);
	for (const FColor& Color : C->pm->GetSectionColors(0))
	{
		EXPECT_EQ(Color, FColor::White);
	}
	for (int32 I = 0; I < 24; ++I)
	{
		// Every corner lies on the 200-unit box, its normal along one axis and pointing away from the centre.
		EXPECT_EQ(V[I].GetAbsMax(), 100.0) << I;
		EXPECT_NEAR(N[I].Size(), 1.0, 1e-6) << I;
		EXPECT_NEAR(FVector::DotProduct(N[I], V[I]), 100.0, 1e-6) << I;
		EXPECT_FALSE(C->Tangentes[I].bFlipTangentY);
		EXPECT_NEAR(FVector::DotProduct(C->Tangentes[I].TangentX, N[I]), 0.0, 1e-9) << "tangent across the face " << I;
	}
	// Each triangle lies in its quad's face and turns the same way as the face's normal.
	for (int32 I = 0; I < T.Num(); I += 3)
	{
		const FVector Giro = FVector::CrossProduct(V[T[I + 2]] - V[T[I + 1]], V[T[I + 2]] - V[T[I]]);
		EXPECT_GT(FVector::DotProduct(Giro, N[T[I]]), 0.0) << I / 3;
		EXPECT_EQ(T[I] / 4, T[I + 2] / 4);
	}
	// The six faces are six different directions.
	TSet<FString> Caras;
	for (int32 I = 0; I < 24; I += 4)
	{
		Caras.Add(N[I].ToString());
	}
	EXPECT_EQ(Caras.Num(), 6);
}

TEST_F(FFormas, TheBarHasEightColouredCornersAndTwelveTrianglesOnly)
{
	ATriangulo* B = Juego->GetWorld()->SpawnActor<ATriangulo>(ATriangulo::StaticClass(), FTransform(FVector(0, 0, -4000)));
	ASSERT_NE(B, nullptr);
	EXPECT_EQ(B->pm->GetName(), TEXT("ProceduralMesh"));
	ASSERT_EQ(B->pm->GetNumSections(), 1);
	const TArray<FVector> V = B->pm->GetSectionVertices(0);
	const TArray<int32> T = B->pm->GetSectionTriangles(0);
	ASSERT_EQ(V.Num(), 8);
	ASSERT_EQ(T.Num(), 36);
	EXPECT_TRUE(B->pm->GetProcMeshSection(0)->bEnableCollision);
	// The top edge leans 90 units over the 10-unit foot; every corner is used.
	EXPECT_EQ(V[1] - V[0], FVector(0, 90, 100));
	EXPECT_EQ(V[2] - V[0], FVector(0, 10, 0));
	EXPECT_EQ(V[4] - V[0], FVector(100, 0, 0));
	TSet<int32> Usados;
	for (const int32 I : T)
	{
		Usados.Add(I);
	}
	EXPECT_EQ(Usados.Num(), 8);
	const TArray<FColor> Colores = B->pm->GetSectionColors(0);
	ASSERT_EQ(Colores.Num(), 8);
	EXPECT_EQ(Colores[0], FColor(0, 0, 255));
	EXPECT_EQ(Colores[6], FColor(255, 255, 0));
	// The arrays were emptied by the construction script when the actor was placed.
	EXPECT_TRUE(B->Vertices.IsEmpty() && B->Triangles.IsEmpty() && B->VertexColors.IsEmpty());
	EXPECT_TRUE(B->normals.IsEmpty() && B->uvs.IsEmpty() && B->tangents.IsEmpty());

	// A new bar's arrays hold exactly the mesh, nothing of the other kinds; a later section's
	// indices come after the earlier sections' corners.
	TObjectPtr<ATriangulo> Nueva = NewObject<ATriangulo>();
	EXPECT_EQ(Nueva->Vertices.Num(), 8);
	EXPECT_EQ(Nueva->Triangles.Num(), 36);
	EXPECT_EQ(Nueva->VertexColors.Num(), 8);
	EXPECT_TRUE(Nueva->normals.IsEmpty() && Nueva->uvs.IsEmpty() && Nueva->tangents.IsEmpty());
	Nueva->GeneraMalla(1, 300, 0, 0);
	EXPECT_EQ(Nueva->Vertices[8], FVector(300, 0, 0));
	EXPECT_EQ(Nueva->Triangles[36], 8);
	EXPECT_EQ(*std::max_element(Nueva->Triangles.GetData() + 36, Nueva->Triangles.GetData() + 72), 15);
	const uint64 Revision = Nueva->pm->GetMeshRevision();
	Nueva->OnConstruction(FTransform());
	EXPECT_TRUE(Nueva->Vertices.IsEmpty() && Nueva->Triangles.IsEmpty() && Nueva->VertexColors.IsEmpty());
	EXPECT_EQ(Nueva->pm->GetSectionVertices(0).Num(), 8) << "the section stays";
	EXPECT_EQ(Nueva->pm->GetMeshRevision(), Revision);
}

TEST_F(FFormas, TheEmptyTickerComponentTicksAndLetsTheLoopRest)
{
	TObjectPtr<UActorTickerRender> R = NewObject<UActorTickerRender>();
	EXPECT_TRUE(R->PrimaryComponentTick.bCanEverTick);
	EXPECT_TRUE(R->KalvTickCanRest());
	EXPECT_TRUE(NewObject<ACuadro>()->PrimaryActorTick.bCanEverTick);
}
