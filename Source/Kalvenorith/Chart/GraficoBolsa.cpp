#include "Chart/GraficoBolsa.h"

#include "Engine/Components/StaticMeshComponent.h"

IMPLEMENT_KALV_CLASS(AGraficoBolsa)
{
	KPROP(Root);
	KPROP(VelasLinea);
}

AGraficoBolsa::AGraficoBolsa()
{
	PrimaryActorTick.bCanEverTick = true;
	// Made but not set as the root: the actor keeps the engine's own.
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
}

void AGraficoBolsa::BeginPlay() { Super::BeginPlay(); }
