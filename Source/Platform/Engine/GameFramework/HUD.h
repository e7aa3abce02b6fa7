#pragma once

#include "Engine/GameFramework/Actor.h"

class APlayerController;
class APawn;
class UCanvas;

// The player's heads-up display: one per level, owned by the player controller.
class AHUD : public AActor
{
	DECLARE_KALV_CLASS(AHUD, AActor)
public:
	// Its own tick has nothing to do every frame.
	bool KalvTickCanRest() const override { return true; }
	AHUD();

	TObjectPtr<APlayerController> PlayerOwner;
	bool bShowHUD = true;
	bool bShowDebugInfo = false;
	// Set by the painter while it draws the HUD; null otherwise.
	UCanvas* Canvas = nullptr;

	APlayerController* GetOwningPlayerController() const { return PlayerOwner.Get(); }
	APawn* GetOwningPawn() const;
	virtual void DrawHUD() {}
	// The painter's entry point: draws the HUD when it is shown.
	virtual void PostRender();
	void ShowHUD() { bShowHUD = !bShowHUD; }
};
