#pragma once

#include "UMG/UserWidget.h"

// The go-to menu (mode 1) and the work-space chooser (mode 0).
class UUserWidWorkSpace : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidWorkSpace, UUserWidget)

public:
	int32 Modo = 0;

	void NativeConstruct() override;

	// The go-to menu's level buttons: each opens its level through the HUD's handler of the same name and
	// closes the menu.
	void ButWorkSpace();
	void ButDubai();
	void ButTvStudio();
	void ButDowJones();
	void ButNasdaq();

private:
	void VaA(const TCHAR* Manejador);
};
