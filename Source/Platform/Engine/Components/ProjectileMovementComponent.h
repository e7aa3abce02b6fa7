#pragma once

#include "Engine/Components/CharacterMovementComponent.h"

// Moves its updated component along its velocity; on a blocking primitive it raises the hit events and
// bounces (or stops).
class UProjectileMovementComponent : public UMovementComponent
{
	DECLARE_KALV_CLASS(UProjectileMovementComponent, UMovementComponent)
public:
	UProjectileMovementComponent();

	float InitialSpeed = 0.f;
	float MaxSpeed = 0.f;
	bool bRotationFollowsVelocity = false;
	bool bShouldBounce = false;
	float Bounciness = 0.6f;
	float Friction = 0.2f;
	float ProjectileGravityScale = 1.f;
	bool bSimulationEnabled = true;

	float GetMaxSpeed() const override { return MaxSpeed; }
	void SetVelocityInLocalSpace(FVector NewVelocity);
	void BeginPlay() override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
};
