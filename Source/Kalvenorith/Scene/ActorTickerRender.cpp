/*
 * Defines a component that enables ticking but only forwards BeginPlay and TickComponent to its
 * base class, adding no work.
 */
#include "Scene/ActorTickerRender.h"

IMPLEMENT_KALV_CLASS(UActorTickerRender) {}

UActorTickerRender::UActorTickerRender() { PrimaryComponentTick.bCanEverTick = true; }

void UActorTickerRender::BeginPlay() { Super::BeginPlay(); }

void UActorTickerRender::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}
