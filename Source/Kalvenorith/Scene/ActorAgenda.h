#pragma once

#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/GameFramework/Actor.h"

// The economic-calendar board of a level.
class AActorAgenda : public AActor
{
	DECLARE_KALV_CLASS(AActorAgenda, AActor)

public:
	AActorAgenda();

	// The screen, the actor's root; the level file gives it its mesh and material.
	TObjectPtr<UStaticMeshComponent> Pantalla;
	// The scrolling list; the character tests whether it is shown.
	TObjectPtr<USceneComponent> Scroll;
	// Set by the board when it is touched; the character clears it.
	bool bTocado = false;
	// The wheel scrolls the list one step while scrolling is on.
	bool bScrollActivo = true;
	int32 PasoScroll = 0;

	void CustomOnWheelDown();
	void CustomOnWheelUp();
};
