#pragma once

#include "UMG/UserWidget.h"

class AThirdPersonCharacter;

// The avatar window (mode 0: choose and preview the avatar) and the dances window (mode 1).
class UUserWidPersonaje : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidPersonaje, UUserWidget)

public:
	int32 Modo = 0;
	// The user's avatar when the window was built: closing puts it back.
	int32 AvatarInicial = 0;

	void NativeConstruct() override;

	void ButBaile1() { Baile(0); }
	void ButBaile2() { Baile(1); }
	void ButBaile3() { Baile(2); }
	void ButBaile4() { Baile(3); }
	void ButBaile5() { Baile(4); }
	void ButBaile6() { Baile(5); }
	void ButCerrar();
	void ButChica();
	void ButSeleciono();
	void SpinPantalonColor(float Valor);

private:
	void Baile(int32 Numero);
	// The walking avatar of player 0; null when the level has none.
	AThirdPersonCharacter* Personaje() const;
	void Llama(const TCHAR* Orden) const;
	bool bEnlazado = false;
};
