#pragma once

#include "UMG/UserWidget.h"

class UUserWidMalla;

// The grid's menu of value lists: the favourites, or a list the server builds.
class UUserWidMenuMalla : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMenuMalla, UUserWidget)

public:
	// The grid that opened the menu, handed over through the game instance.
	TWeakObjectPtr<UUserWidMalla> Malla;

	void NativeOnInitialized() override;

	void ButtonFavoritos();
	void ButtonSuben();
	void ButtonBajan();
	void ButtonVolumen();
	void ButtonBancos();
	void ButtonEner();
	void ButtonReno();
	void ButtonCripto();
	void ButtonPharma();

private:
	void PideLista(const TCHAR* Clave);
};
