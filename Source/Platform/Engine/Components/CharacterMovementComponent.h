#pragma once

#include "Engine/Components/ActorComponent.h"

class APawn;
class ACharacter;
class USceneComponent;

// Moves an updated component (the owner's root unless told otherwise).
class UMovementComponent : public UActorComponent
{
	DECLARE_KALV_CLASS(UMovementComponent, UActorComponent)
public:
	UMovementComponent();

	TObjectPtr<USceneComponent> UpdatedComponent;
	FVector Velocity;
	bool bConstrainToPlane = false;
	FVector PlaneConstraintNormal;

	void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
	virtual float GetMaxSpeed() const { return 0.f; }
	virtual void StopMovementImmediately() { Velocity = FVector::ZeroVector; }
	void OnRegister() override;
};

class UPawnMovementComponent : public UMovementComponent
{
	DECLARE_KALV_CLASS(UPawnMovementComponent, UMovementComponent)
public:
	APawn* GetPawnOwner() const;
	void AddInputVector(FVector WorldVector, bool bForce = false);
	FVector GetPendingInputVector() const;
	FVector ConsumeInputVector();
};

// Kinematic walking and falling: input accelerates the character on the plane it walks on, up to the
// walking speed, and braking stops it; a jump leaves the ground at the jump speed and gravity brings it
// back to the height it left from. Each move sweeps the updated component's box against what blocks
// it (walls, boards, furniture): the character stops short of a wall and slides along it. Landing is
// on the height it left from, not on what lies below.
class UCharacterMovementComponent : public UPawnMovementComponent
{
	DECLARE_KALV_CLASS(UCharacterMovementComponent, UPawnMovementComponent)
public:
	UCharacterMovementComponent();
	// Standing still on the ground with nothing pushing it.
	bool KalvTickCanRest() const override;

	float GravityScale = 1.f;
	float MaxStepHeight = 45.f;
	float JumpZVelocity = 420.f;
	float JumpOffJumpZFactor = 0.5f;
	float MaxWalkSpeed = 600.f;
	float MaxWalkSpeedCrouched = 300.f;
	float MaxFlySpeed = 600.f;
	float MaxCustomMovementSpeed = 600.f;
	float MinAnalogWalkSpeed = 0.f;
	float MaxAcceleration = 2048.f;
	float BrakingDecelerationWalking = 2048.f;
	float BrakingDecelerationFalling = 0.f;
	float GroundFriction = 8.f;
	float BrakingFrictionFactor = 2.f;
	float AirControl = 0.05f;
	float AirControlBoostMultiplier = 2.f;
	float AirControlBoostVelocityThreshold = 25.f;
	float Mass = 100.f;
	FRotator RotationRate = FRotator(0.0, 360.0, 0.0);
	bool bOrientRotationToMovement = false;
	bool bUseControllerDesiredRotation = false;
	bool bSnapToPlaneAtStart = false;
	EMovementMode MovementMode = MOVE_Walking;

	float GetMaxSpeed() const override;
	float GetGravityZ() const { return -980.f * GravityScale; }
	bool IsFalling() const { return MovementMode == MOVE_Falling; }
	bool IsMovingOnGround() const { return MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking; }
	bool IsFlying() const { return MovementMode == MOVE_Flying; }
	void SetMovementMode(EMovementMode NewMovementMode);
	bool DoJump(bool bReplayingMoves = false);
	bool CanAttemptJump() const { return IsMovingOnGround(); }
	void Launch(const FVector& LaunchVel);
	FVector GetCurrentAcceleration() const { return Acceleration; }
	ACharacter* GetCharacterOwner() const;
	// The height a falling character lands at.
	double GetGroundZ() const { return GroundZ; }
	void SetGroundZ(double InGroundZ) { GroundZ = InGroundZ; }

	void BeginPlay() override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
	void PhysWalking(float DeltaTime, const FVector& Input);
	void PhysFalling(float DeltaTime, const FVector& Input);
	void PhysicsRotation(float DeltaTime);
	// Moves by Delta, stopping just short of what blocks the way and sliding the rest along it; the
	// velocity loses its part into each surface met.
	void MoveWithSlide(const FVector& Delta);

	FVector Acceleration;
	FVector PendingLaunchVelocity;
	bool bHasPendingLaunch = false;
	double GroundZ = 0.0;
};
