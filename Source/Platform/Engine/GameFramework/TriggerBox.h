/*
 * Declares a trigger base and three variants that add only their constructors, so code can handle
 * them all through the base's CollisionComponent.
 */
#pragma once

#include "Engine/Components/ShapeComponent.h"
#include "Engine/GameFramework/Actor.h"

// A volume that reports actors entering and leaving it; hidden in game.
class ATriggerBase : public AActor
{
	DECLARE_KALV_CLASS(ATriggerBase, AActor)
public:
	ATriggerBase();
	TObjectPtr<UShapeComponent> CollisionComponent;
	// Typed as the general shape; cast it to reach what is particular to one shape.
	UShapeComponent* GetCollisionComponent() const { return CollisionComponent.Get(); }
};

class ATriggerBox : public ATriggerBase
{
	DECLARE_KALV_CLASS(ATriggerBox, ATriggerBase)
public:
	ATriggerBox();
};

class ATriggerSphere : public ATriggerBase
{
	DECLARE_KALV_CLASS(ATriggerSphere, ATriggerBase)
public:
	ATriggerSphere();
};

class ATriggerCapsule : public ATriggerBase
{
	DECLARE_KALV_CLASS(ATriggerCapsule, ATriggerBase)
public:
	ATriggerCapsule();
};
