/*
 * Builds a closed box from six quads in the constructor and hands it to the mesh component in one
 * go. Each row of the face table passes through AnadeCara, which appends to the member arrays and
 * moves the shared counter on, so the whole table must be walked before the section is created.
 */
#include "Scene/Cuadro.h"

IMPLEMENT_KALV_CLASS(ACuadro)
{
	KPROP(Root);
	KPROP(pm);
}

ACuadro::ACuadro()
{
	PrimaryActorTick.bCanEverTick = true;
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root.Get();
	pm = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("Linea"));
	pm->SetupAttachment(Root.Get());
	struct FCara
	{
		FVector P1, P2, P3, P4;
		FProcMeshTangent Tangente;
	};
	const FCara Caras[] = {
	    {{100, 100, 100}, {100, 100, -100}, {100, -100, 100}, {100, -100, -100}, {0, 1, 0}},
	    {{100, -100, 100}, {100, -100, -100}, {-100, -100, 100}, {-100, -100, -100}, {1, 0, 0}},
	    {{-100, -100, 100}, {-100, -100, -100}, {-100, 100, 100}, {-100, 100, -100}, {0, -1, 0}},
	    {{-100, 100, 100}, {-100, 100, -100}, {100, 100, 100}, {100, 100, -100}, {-1, 0, 0}},
	    {{-100, 100, 100}, {100, 100, 100}, {-100, -100, 100}, {100, -100, 100}, {0, 1, 0}},
	    {{100, 100, -100}, {-100, 100, -100}, {100, -100, -100}, {-100, -100, -100}, {0, -1, 0}},
	};
	int32 Contador = 0;
	for (const FCara& C : Caras)
	{
		AnadeCara(C.P1, C.P2, C.P3, C.P4, Contador, C.Tangente);
	}
	const TArray<FVector2D> Vacio;
	pm->CreateMeshSection_LinearColor(0, Vertices, Triangulos, Normales, UVs, Vacio, Vacio, Vacio, Colores, Tangentes, true, false);
}

void ACuadro::BeginPlay() { Super::BeginPlay(); }

void ACuadro::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }

void ACuadro::AnadeCara(FVector P1, FVector P2, FVector P3, FVector P4, int32& Contador, FProcMeshTangent Tangente)
{
	const int32 I = Contador;
	Vertices.Append({P1, P2, P3, P4});
	Contador += 4;
	Triangulos.Append({I, I + 1, I + 2, I + 3, I + 2, I + 1});
	// The corner order decides which way is out: the first face gives (0, -200, 200) x (0, -200,
	// 0) = (40000, 0, 0), normalised to (1, 0, 0).
	const FVector Normal = FVector::CrossProduct(P3 - P2, P3 - P1).GetSafeNormal();
	for (int32 K = 0; K < 4; ++K)
	{
		Normales.Add(Normal);
		Tangentes.Add(Tangente);
		Colores.Add(FLinearColor::White);
	}
	UVs.Append({FVector2D(0, 1), FVector2D(0, 0), FVector2D(1, 1), FVector2D(1, 0)});
}
