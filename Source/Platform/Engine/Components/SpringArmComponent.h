#pragma once

#include "Engine/Components/SceneComponent.h"

// Holds its children at the end of an arm that points back from the component (or from the controller's
// rotation), TargetArmLength long. Children attached to SocketName hang from that end.
class USpringArmComponent : public USceneComponent
{
	DECLARE_KALV_CLASS(USpringArmComponent, USceneComponent)
public:
	USpringArmComponent();
	// Without lag the arm only follows its owner, which moves in frames that run anyway.
	bool KalvTickCanRest() const override { return !bEnableCameraLag && !bEnableCameraRotationLag; }

	static const FName SocketName;

	float TargetArmLength = 300.f;
	FVector SocketOffset;
	FVector TargetOffset;
	float ProbeSize = 12.f;
	ECollisionChannel ProbeChannel = ECC_Camera;
	bool bDoCollisionTest = true;
	bool bUsePawnControlRotation = false;
	bool bInheritPitch = true;
	bool bInheritYaw = true;
	bool bInheritRoll = true;
	bool bEnableCameraLag = false;
	bool bEnableCameraRotationLag = false;
	float CameraLagSpeed = 10.f;
	float CameraRotationLagSpeed = 10.f;

	FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const override;
	bool DoesSocketExist(FName InSocketName) const override { return InSocketName == SocketName; }
	// The arm's world rotation: the controller's when bUsePawnControlRotation, the component's otherwise.
	FRotator GetTargetRotation() const;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
};
