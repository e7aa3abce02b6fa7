/*
 * Declares two actors and a scene component that override just the begin-play and tick hooks.
 */
#pragma once

#include "Engine/Components/SceneComponent.h"
#include "Engine/GameFramework/Actor.h"

// Empty actor and component classes the levels may place.
class AMyActor : public AActor
{
	DECLARE_KALV_CLASS(AMyActor, AActor)

public:
	AMyActor();

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
};

class ASplineActor : public AActor
{
	DECLARE_KALV_CLASS(ASplineActor, AActor)

public:
	ASplineActor();

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
};

// As a scene component it has a transform and can be attached to others; its per-frame hook is
// TickComponent, not Tick.
class UMySceneComponent : public USceneComponent
{
	DECLARE_KALV_CLASS(UMySceneComponent, USceneComponent)

public:
	UMySceneComponent();

	void BeginPlay() override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
};
