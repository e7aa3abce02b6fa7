#pragma once

#include "Engine/GameFramework/Actor.h"

class AController;
class APlayerController;
class UPawnMovementComponent;

// An actor a controller can possess: it takes movement and look input and sets up the player's bindings.
class APawn : public AActor
{
	DECLARE_KALV_CLASS(APawn, AActor)
public:
	APawn();
	// The pawn's own tick has nothing to do every frame.
	bool KalvTickCanRest() const override { return true; }

	bool bUseControllerRotationPitch = false;
	bool bUseControllerRotationYaw = true;
	bool bUseControllerRotationRoll = false;
	float BaseEyeHeight = 64.f;
	// A pawn placed in a level with Player0 is possessed by the first player instead of a spawned one.
	EAutoReceiveInput::Type AutoPossessPlayer = EAutoReceiveInput::Disabled;

	TObjectPtr<AController> Controller;

	AController* GetController() const { return Controller.Get(); }
	template <typename T>
	T* GetController() const
	{
		return Cast<T>(GetControllerObject());
	}
	bool IsPlayerControlled() const;
	bool IsLocallyControlled() const { return IsPlayerControlled(); }
	APlayerController* GetLocalViewingPlayerController() const;

	virtual void PossessedBy(AController* NewController);
	virtual void UnPossessed();
	virtual void Restart() {}
	// Makes the input component the player's bindings live in and calls SetupPlayerInputComponent.
	virtual void PawnClientRestart();
	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) {}
	virtual UInputComponent* CreatePlayerInputComponent();
	void DestroyPlayerInputComponent();

	// Movement and look input, gathered until the movement component or the controller consumes it.
	virtual void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.f, bool bForce = false);
	FVector GetPendingMovementInputVector() const { return ControlInputVector; }
	FVector GetLastMovementInputVector() const { return LastControlInputVector; }
	FVector ConsumeMovementInputVector();
	virtual void AddControllerPitchInput(float Val);
	virtual void AddControllerYawInput(float Val);
	virtual void AddControllerRollInput(float Val);
	FRotator GetControlRotation() const;
	virtual FRotator GetBaseAimRotation() const;
	virtual FRotator GetViewRotation() const;
	// Turns the pawn with the controller on the axes bUseControllerRotation* selects.
	virtual void FaceRotation(FRotator NewControlRotation, float DeltaTime = 0.f);
	virtual UPawnMovementComponent* GetMovementComponent() const;
	FVector GetPawnViewLocation() const;
	void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;
	FVector GetVelocity() const override;

	// For the possessing controller these switch the pawn's own bindings on and off.
	void EnableInput(APlayerController* PlayerController) override;
	void DisableInput(APlayerController* PlayerController) override;
	bool InputEnabled() const { return bInputEnabled; }

	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void DetachFromControllerPendingDestroy();

protected:
	FVector ControlInputVector;
	FVector LastControlInputVector;
	bool bInputEnabled = true;

private:
	UObject* GetControllerObject() const;
};

// The pawn a game mode spawns when it is told nothing else: a sphere that takes input and stays put.
class ADefaultPawn : public APawn
{
	DECLARE_KALV_CLASS(ADefaultPawn, APawn)
public:
	ADefaultPawn();
	TObjectPtr<class USphereComponent> CollisionComponent;
};
