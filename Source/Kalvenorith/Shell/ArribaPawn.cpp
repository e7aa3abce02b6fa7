/*
 * A pawn that has ticking enabled but adds nothing to its parent's behaviour.
 */
#include "Shell/ArribaPawn.h"

IMPLEMENT_KALV_CLASS(AArribaPawn) {}

AArribaPawn::AArribaPawn() { PrimaryActorTick.bCanEverTick = true; }

void AArribaPawn::BeginPlay() { Super::BeginPlay(); }

void AArribaPawn::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }
