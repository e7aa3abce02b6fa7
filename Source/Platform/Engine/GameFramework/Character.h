#pragma once

#include "Engine/Components/CharacterMovementComponent.h"
#include "Engine/Components/ShapeComponent.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/GameFramework/Pawn.h"

// A walking pawn: a capsule at the root, a mesh and the character movement.
class ACharacter : public APawn
{
	DECLARE_KALV_CLASS(ACharacter, APawn)
public:
	ACharacter();

	static const FName CapsuleComponentName;
	static const FName MeshComponentName;
	static const FName CharacterMovementComponentName;

	TObjectPtr<UCapsuleComponent> CapsuleComponent;
	TObjectPtr<USkeletalMeshComponent> Mesh;
	TObjectPtr<UCharacterMovementComponent> CharacterMovement;

	bool bPressedJump = false;
	int32 JumpMaxCount = 1;
	int32 JumpCurrentCount = 0;

	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent.Get(); }
	USkeletalMeshComponent* GetMesh() const { return Mesh.Get(); }
	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement.Get(); }
	UPawnMovementComponent* GetMovementComponent() const override;

	virtual void Jump();
	virtual void StopJumping();
	virtual bool CanJump() const;
	bool IsJumpProvidingForce() const { return bPressedJump; }
	void LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride);
	// Called by the movement when the character lands.
	virtual void Landed(const FHitResult& Hit);
	// Runs the pending jump; called by the movement once per tick.
	void CheckJumpInput(float DeltaTime);

	void PawnClientRestart() override;
};
