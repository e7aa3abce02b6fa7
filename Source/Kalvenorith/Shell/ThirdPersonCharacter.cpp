#include "Shell/ThirdPersonCharacter.h"

IMPLEMENT_KALV_CLASS(AThirdPersonCharacter)
{
	KFUNC(Change);
	KFUNC(PersonajeCambio);
	KFUNC(PongoNombre);
	KFUNC(InvisilbleActivo);
	KFUNC(InvisilbleDesActivo);
}

void AThirdPersonCharacter::Change() {}

void AThirdPersonCharacter::PersonajeCambio() {}

void AThirdPersonCharacter::PongoNombre() {}

void AThirdPersonCharacter::InvisilbleActivo() {}

void AThirdPersonCharacter::InvisilbleDesActivo() {}
