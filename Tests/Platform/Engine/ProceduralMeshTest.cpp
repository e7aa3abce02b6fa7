/*
 * Builds procedural mesh sections on an actor of the test world and reads them back through the
 * component. The first test follows sections through creation, defaults, hiding and clearing, with
 * the component's bounds checked along the way. The second feeds in bad indices and then uses a
 * line trace to show that collision depends on the flag given at creation. In both, the component
 * is attached and registered before its first section is made.
 */
#include "EngineTestClasses.h"

#include "ProceduralMesh/ProceduralMeshComponent.h"

namespace
{
	// The box of 200 units the scene's procedural shapes build: six quads of two triangles each.
	struct FBoxMesh
	{
		TArray<FVector> Vertices;
		TArray<int32> Triangles;
		TArray<FVector> Normals;
		TArray<FVector2D> UV0;
		TArray<FLinearColor> Colors;
		TArray<FProcMeshTangent> Tangents;

		FBoxMesh()
		{
			// Half the side: corners at -100 and 100 give the 200 units.
			const double H = 100.0;
			const FVector Faces[6][4] = {
			    {{H, H, H}, {H, H, -H}, {H, -H, H}, {H, -H, -H}},
			    {{H, -H, H}, {H, -H, -H}, {-H, -H, H}, {-H, -H, -H}},
			    {{-H, -H, H}, {-H, -H, -H}, {-H, H, H}, {-H, H, -H}},
			    {{-H, H, H}, {-H, H, -H}, {H, H, H}, {H, H, -H}},
			    {{-H, H, H}, {H, H, H}, {-H, -H, H}, {H, -H, H}},
			    {{H, H, -H}, {-H, H, -H}, {H, -H, -H}, {-H, -H, -H}},
			};
			for (const auto& Face : Faces)
			{
				// Taken before the four corners are added, so the indices point at this face's own
				// vertices. The second face starts at 4 and gets 4, 5, 6, 7, 6, 5.
				const int32 I = Vertices.Num();
				// The order of the cross product makes the normal point outwards. For the first
				// face (0, -200, 200) ^ (0, -200, 0) is (40000, 0, 0), which normalizes to +X.
				const FVector Normal = ((Face[2] - Face[1]) ^ (Face[2] - Face[0])).GetSafeNormal();
				for (int32 C = 0; C < 4; ++C)
				{
					// Corners are repeated for each face, 24 in all instead of 8, because the
					// three faces meeting at a corner need different normals.
					Vertices.Add(Face[C]);
					Normals.Add(Normal);
					Colors.Add(FLinearColor(1.f, 1.f, 1.f, 1.f));
					Tangents.Add(FProcMeshTangent(0.f, 1.f, 0.f));
				}
				// The two triangles share the edge from I + 1 to I + 2 and wind the same way;
				// reversing one would turn it to face the other side.
				Triangles.Append({I, I + 1, I + 2, I + 3, I + 2, I + 1});
				UV0.Append({FVector2D(0.0, 1.0), FVector2D(0.0, 0.0), FVector2D(1.0, 1.0), FVector2D(1.0, 0.0)});
			}
		}
	};
}

TEST_F(FEngineWorldTest, ProceduralSectionsReadBackAsBuilt)
{
	AActor* Owner = Find<AActor>(TEXT("RelojRapido"));
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Owner, FName(TEXT("Linea")));
	Mesh->AttachToComponent(Owner->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	Mesh->RegisterComponent();
	const FBoxMesh Box;
	Mesh->CreateMeshSection_LinearColor(0, Box.Vertices, Box.Triangles, Box.Normals, Box.UV0, Box.Colors, Box.Tangents, true);

	ASSERT_EQ(Mesh->GetNumSections(), 1);
	EXPECT_EQ(Mesh->GetSectionVertices(0), Box.Vertices);
	EXPECT_EQ(Mesh->GetSectionTriangles(0), Box.Triangles);
	EXPECT_EQ(Mesh->GetSectionTriangles(0).Num() / 3, 12);
	EXPECT_EQ(Mesh->GetSectionUV0(0), Box.UV0);
	for (int32 I = 0; I < 24; ++I)
	{
		// Every normal points away from the centre.
		EXPECT_GT(Mesh->GetSectionNormals(0)[I] | Box.Vertices[I], 0.0) << I;
		EXPECT_EQ(Mesh->GetSectionColors(0)[I], FColor(255, 255, 255, 255));
	}
	EXPECT_TRUE(Mesh->Bounds.GetBox().Equals(FBox(FVector(-100.0), FVector(100.0))));

	// A second section without per-vertex arrays gets the engine's defaults.
	const TArray<FVector> Bar{{0, 0, 0}, {0, 90, 100}, {0, 10, 0}, {0, 100, 100}};
	// Linear components of 0 and 1 must read back as 0 and 255, so the first colour becomes (0, 0,
	// 255, 255).
	const TArray<FLinearColor> BarColors{{0, 0, 1, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
	// Index 2 skips a section: the count becomes 3 and section 1 exists but is empty.
	Mesh->CreateMeshSection_LinearColor(2, Bar, {0, 2, 3, 3, 1, 0}, {}, {}, BarColors, {}, false);
	EXPECT_EQ(Mesh->GetNumSections(), 3);
	EXPECT_TRUE(Mesh->GetSectionVertices(1).IsEmpty());
	EXPECT_EQ(Mesh->GetSectionNormals(2)[0], FVector(0.0, 0.0, 1.0));
	EXPECT_EQ(Mesh->GetSectionColors(2)[0], FColor(0, 0, 255, 255));
	EXPECT_EQ(Mesh->GetSectionColors(2)[1], FColor(255, 0, 0, 255));

	Mesh->SetMeshSectionVisible(0, false);
	EXPECT_FALSE(Mesh->IsMeshSectionVisible(0));
	// A hidden section no longer counts towards the bounds, which shrink from the box to the bar.
	EXPECT_TRUE(Mesh->Bounds.GetBox().Equals(FBox(FVector(0.0, 0.0, 0.0), FVector(0.0, 100.0, 100.0))));
	// Clearing one section empties its slot but keeps the count, so the indices of other sections
	// stay valid.
	Mesh->ClearMeshSection(2);
	EXPECT_EQ(Mesh->GetNumSections(), 3);
	EXPECT_TRUE(Mesh->GetSectionTriangles(2).IsEmpty());
	Mesh->ClearAllMeshSections();
	EXPECT_EQ(Mesh->GetNumSections(), 0);
}

TEST_F(FEngineWorldTest, ProceduralSectionsSurviveBadIndicesAndCollideOnlyWhenAsked)
{
	AActor* Owner = Find<AActor>(TEXT("RelojRapido"));
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Owner);
	Mesh->AttachToComponent(Owner->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
	Mesh->RegisterComponent();
	// Stands across the X axis at 100, in the way of the trace from 0 to 500 used below.
	const TArray<FVector> Quad{{100, -50, -50}, {100, 50, -50}, {100, -50, 50}, {100, 50, 50}};
	// An index past the vertices is clamped; the trailing pair of an incomplete triangle is dropped.
	Mesh->CreateMeshSection_LinearColor(0, Quad, {0, 1, 2, 3, 2, 9, 1, 2}, {}, {}, {}, {}, false);
	// Index 9 becomes 3, the last of the four vertices, and of the eight indices the first six
	// remain.
	EXPECT_EQ(Mesh->GetSectionTriangles(0), (TArray<int32>{0, 1, 2, 3, 2, 3}));
	// A negative section index is ignored and adds nothing.
	Mesh->CreateMeshSection_LinearColor(-1, Quad, {0, 1, 2}, {}, {}, {}, {}, false);
	EXPECT_EQ(Mesh->GetNumSections(), 1);

	const FVector Start(0.0, 0.0, 0.0);
	const FVector End(500.0, 0.0, 0.0);
	FHitResult Hit;
	// The quad is already in the way here, but it was created without collision.
	EXPECT_FALSE(World()->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility));
	// Creating section 0 again replaces it, this time with collision, so the same trace now hits.
	Mesh->CreateMeshSection_LinearColor(0, Quad, {0, 1, 2, 3, 2, 1}, {}, {}, {}, {}, true);
	ASSERT_TRUE(World()->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility));
	EXPECT_EQ(Hit.GetComponent(), Mesh);
	EXPECT_NEAR(Hit.Distance, 100.f, 0.01f);
}
