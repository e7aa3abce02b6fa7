#pragma once

#include "Engine/InputCoreTypes.h"
#include "Engine/SceneComponent.h"

enum class EWidgetInteractionSource : uint8
{
	World,
	Mouse,
	CenterScreen,
	Custom
};

// A pointer that presses widgets drawn in the world. It keeps its settings and records the keys and scrolls
// it is asked to send; the widget layer can read them.
class UWidgetInteractionComponent : public USceneComponent
{
	DECLARE_KALV_CLASS(UWidgetInteractionComponent, USceneComponent)
public:
	int32 VirtualUserIndex = 0;
	float PointerIndex = 0.f;
	ECollisionChannel TraceChannel = ECC_Visibility;
	float InteractionDistance = 500.f;
	EWidgetInteractionSource InteractionSource = EWidgetInteractionSource::World;
	bool bEnableHitTesting = true;
	bool bShowDebug = false;
	float DebugSphereLineThickness = 2.f;
	float DebugLineThickness = 1.f;
	FLinearColor DebugColor = FLinearColor::Red;

	void PressPointerKey(FKey Key) { PressedKeys.AddUnique(Key); }
	void ReleasePointerKey(FKey Key) { PressedKeys.Remove(Key); }
	bool PressKey(FKey Key, bool bRepeat = false)
	{
		PressedKeys.AddUnique(Key);
		return true;
	}
	bool ReleaseKey(FKey Key)
	{
		PressedKeys.Remove(Key);
		return true;
	}
	void ScrollWheel(float ScrollDelta) { PendingScroll += ScrollDelta; }
	bool SendKeyChar(FString Characters, bool bRepeat = false)
	{
		SentCharacters += Characters;
		return true;
	}
	void SetInteractionSource(EWidgetInteractionSource NewSource) { InteractionSource = NewSource; }

	TArray<FKey> PressedKeys;
	float PendingScroll = 0.f;
	FString SentCharacters;
};
