#pragma once

#include "Engine/Components/CameraComponent.h"
#include "Engine/GameFramework/Actor.h"

// A camera placed in a level; a player controller can take it as its view target.
class ACameraActor : public AActor
{
	DECLARE_KALV_CLASS(ACameraActor, AActor)
public:
	ACameraActor();
	TObjectPtr<UCameraComponent> CameraComponent;
	EAutoReceiveInput::Type AutoActivateForPlayer = EAutoReceiveInput::Disabled;
	UCameraComponent* GetCameraComponent() const { return CameraComponent.Get(); }
};
