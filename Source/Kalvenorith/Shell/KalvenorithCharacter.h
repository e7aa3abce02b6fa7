#pragma once

#include "Engine/Components/CameraComponent.h"
#include "Engine/GameFramework/Character.h"
#include "Input/InputActionValue.h"
#include "Input/MotionControllerComponent.h"
#include "Input/WidgetInteractionComponent.h"

class UInputAction;
class UInputMappingContext;

// The first-person character, on a desktop or with a headset: a camera at eye height, arms only its owner
// sees, and a hand controller whose laser presses the widgets placed in the scene.
class AKalvenorithCharacter : public ACharacter
{
	DECLARE_KALV_CLASS(AKalvenorithCharacter, ACharacter)

public:
	AKalvenorithCharacter();

	TObjectPtr<USkeletalMeshComponent> Mesh1P;
	TObjectPtr<UCameraComponent> FirstPersonCameraComponent;
	TObjectPtr<UInputMappingContext> DefaultMappingContext;
	TObjectPtr<UInputAction> JumpAction;
	TObjectPtr<UInputAction> MoveAction;
	TObjectPtr<UInputAction> ShootAction;
	TObjectPtr<UWidgetInteractionComponent> Laser;
	TObjectPtr<UMotionControllerComponent> Mando;
	TObjectPtr<UInputAction> LookAction;
	bool bHasRifle = false;

	bool GetHasRifle() const { return bHasRifle; }
	void SetHasRifle(bool bNewHasRifle) { bHasRifle = bNewHasRifle; }

	void BeginPlay() override;
	void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

	void Move(const FInputActionValue& Value);
	void Look(const FInputActionValue& Value);
};
