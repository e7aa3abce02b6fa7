/*
 * Declares an actor built around one mesh component, whose getter returns the stored pointer
 * without testing that it is valid.
 */
#pragma once

#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/GameFramework/Actor.h"

// A mesh placed in a level.
class AStaticMeshActor : public AActor
{
	DECLARE_KALV_CLASS(AStaticMeshActor, AActor)
public:
	AStaticMeshActor();
	TObjectPtr<UStaticMeshComponent> StaticMeshComponent;
	UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent.Get(); }
};
