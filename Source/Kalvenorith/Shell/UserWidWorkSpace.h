#pragma once

#include "UMG/UserWidget.h"

// The work-space chooser (mode 0: how many charts the office keeps) and the go-to menu (mode 1: a
// level to open).
class UUserWidWorkSpace : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidWorkSpace, UUserWidget)

public:
	int32 Modo = 0;

	void NativeConstruct() override;

	// Each sets the office layout and opens its level by mode, then closes the dialog.
	void ButtonWork1();
	void ButtonWork2();
	void ButtonWork3();
	void ButtonWork4();
	void ButCerrar();
	// The go-to menu's further levels, through the HUD's handlers of the same names.
	void ButDubai();
	void ButNasdaq();

private:
	// The layout, when given, then the HUD's handler, then the dialog closes.
	void VaA(int32 EspacioTrabajo, const TCHAR* Manejador);
};
