#pragma once

#include "Engine/Components/SceneComponent.h"

enum class EControllerHand : uint8
{
	Left,
	Right,
	AnyHand,
};

// A tracked hand controller. No device is read here: the component keeps its settings and stays where its
// parent puts it.
class UMotionControllerComponent : public USceneComponent
{
	DECLARE_KALV_CLASS(UMotionControllerComponent, USceneComponent)
public:
	int32 PlayerIndex = 0;
	FName MotionSource = FName(TEXT("Right"));
	bool bDisableLowLatencyUpdate = false;
	bool bDisplayDeviceModel = false;
	EControllerHand Hand = EControllerHand::Right;

	void SetTrackingMotionSource(FName NewSource) { MotionSource = NewSource; }
	FName GetTrackingMotionSource() const { return MotionSource; }
	void SetShowDeviceModel(bool bShowControllerModel) { bDisplayDeviceModel = bShowControllerModel; }
	void SetAssociatedPlayerIndex(int32 NewPlayer) { PlayerIndex = NewPlayer; }
	// Nothing is tracked in this build.
	bool IsTracked() const { return false; }
};
