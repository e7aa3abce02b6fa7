/*
 * The three classes turn ticking on in their constructors and hand BeginPlay and the tick straight
 * to the parent, adding no behaviour of their own.
 */
#include "Shell/MyActor.h"

IMPLEMENT_KALV_CLASS(AMyActor) {}
IMPLEMENT_KALV_CLASS(ASplineActor) {}
IMPLEMENT_KALV_CLASS(UMySceneComponent) {}

AMyActor::AMyActor() { PrimaryActorTick.bCanEverTick = true; }

void AMyActor::BeginPlay() { Super::BeginPlay(); }

void AMyActor::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }

ASplineActor::ASplineActor() { PrimaryActorTick.bCanEverTick = true; }

void ASplineActor::BeginPlay() { Super::BeginPlay(); }

void ASplineActor::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }

// A component has its own tick function, separate from the tick of the actor that owns it.
UMySceneComponent::UMySceneComponent() { PrimaryComponentTick.bCanEverTick = true; }

void UMySceneComponent::BeginPlay() { Super::BeginPlay(); }

void UMySceneComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}
