#pragma once

#include "Engine/Components/ProjectileMovementComponent.h"
#include "Engine/Components/SphereComponent.h"
#include "Engine/GameFramework/Actor.h"

// A small bouncing ball that pushes the physics objects it hits, and is gone after three seconds.
class AKalvenorithProjectile : public AActor
{
	DECLARE_KALV_CLASS(AKalvenorithProjectile, AActor)

public:
	AKalvenorithProjectile();

	TObjectPtr<USphereComponent> CollisionComp;
	TObjectPtr<UProjectileMovementComponent> ProjectileMovement;

	void OnHit(
	    UPrimitiveComponent* HitComp, AActor* OtherActor, UPrimitiveComponent* OtherComp, FVector NormalImpulse, const FHitResult& Hit);

	USphereComponent* GetCollisionComp() const { return CollisionComp.Get(); }
	UProjectileMovementComponent* GetProjectileMovement() const { return ProjectileMovement.Get(); }
};
