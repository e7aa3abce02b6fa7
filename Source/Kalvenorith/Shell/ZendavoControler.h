#pragma once

#include "Engine/GameFramework/PlayerController.h"

// The mouse-driven controller of every level: cursor always shown, clicks, touches and hovering on actors.
class AZendavoControler : public APlayerController
{
	DECLARE_KALV_CLASS(AZendavoControler, APlayerController)

public:
	AZendavoControler();

	// The default display name, set at every input set-up.
	static constexpr const TCHAR* NombrePorDefecto = TEXT("Invitado");

	// A display name the controller's Blueprint reads.
	FString NombreUser;

	// Posts what lies under the cursor on the Pawn channel as on-screen debug messages.
	void OnMouseClick();

	void SetupInputComponent() override;
};
