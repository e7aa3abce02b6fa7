/*
 * A game mode with ticking off, whose start-up is just its parent's.
 */
#include "Shell/GameZendavo.h"

IMPLEMENT_KALV_CLASS(AGameZendavo) {}

AGameZendavo::AGameZendavo()
{
	PrimaryActorTick.bCanEverTick = false;
	PrimaryActorTick.TickInterval = 1.f;
}

void AGameZendavo::BeginPlay() { Super::BeginPlay(); }
