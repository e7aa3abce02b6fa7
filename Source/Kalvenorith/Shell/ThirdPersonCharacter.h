#pragma once

#include "Engine/Character.h"

// The avatar of the 3D levels.
class AThirdPersonCharacter : public ACharacter
{
	DECLARE_KALV_CLASS(AThirdPersonCharacter, ACharacter)

public:
	// Shows or hides the avatar.
	void Change();

	// Called by name after a login or an avatar change, and when the HUD shows or hides the user;
	// the character's Blueprint gives them their look.
	void PersonajeCambio();
	void PongoNombre();
	void InvisilbleActivo();
	void InvisilbleDesActivo();
};
