#pragma once

#include "Engine/GameFramework/Actor.h"

// Where players begin; the game mode takes the first one.
class APlayerStart : public AActor
{
	DECLARE_KALV_CLASS(APlayerStart, AActor)
public:
	APlayerStart();
	FName PlayerStartTag;
	TObjectPtr<class UCapsuleComponent> CapsuleComponent;
};
