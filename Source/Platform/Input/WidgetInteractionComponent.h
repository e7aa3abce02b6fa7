#pragma once

#include "Engine/Components/SceneComponent.h"
#include "Engine/Types/EngineTypes.h"
#include "Engine/Types/InputCoreTypes.h"

class UWidgetComponent;

enum class EWidgetInteractionSource : uint8
{
	World,
	Mouse,
	CenterScreen,
	Custom
};

// A pointer that presses widgets drawn in the world. Each tick it traces from its location along its forward
// vector, InteractionDistance far, on TraceChannel, and keeps the widget component it meets, the widget's pixel
// there and the widget under that pixel; pointer keys it is asked to press go to that pixel. Keys, characters
// and scrolls it is asked to send are recorded for the widget layer.
class UWidgetInteractionComponent : public USceneComponent
{
	DECLARE_KALV_CLASS(UWidgetInteractionComponent, USceneComponent)
public:
	UWidgetInteractionComponent();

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

	void PressPointerKey(FKey Key);
	void ReleasePointerKey(FKey Key);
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

	// Traces now, as the tick does.
	void UpdateHover();
	UWidgetComponent* GetHoveredWidgetComponent() const;
	// The widget under the pointer (the deepest one the widget layer's hit test finds), or null.
	UObject* GetHoveredWidget() const { return HoveredWidget.Get(); }
	FVector2D Get2DHitLocation() const { return LastLocalHitLocation; }
	const FHitResult& GetLastHitResult() const { return LastHitResult; }
	bool IsOverHitTestVisibleWidget() const { return HoveredWidget.IsValid(); }

	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	TArray<FKey> PressedKeys;
	float PendingScroll = 0.f;
	FString SentCharacters;

private:
	TWeakObjectPtr<UWidgetComponent> HoveredWidgetComponent;
	TWeakObjectPtr<UObject> HoveredWidget;
	FVector2D LastLocalHitLocation;
	FHitResult LastHitResult;
};
