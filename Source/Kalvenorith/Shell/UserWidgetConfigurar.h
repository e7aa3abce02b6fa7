#pragma once

#include "UMG/UserWidget.h"

// The settings dialog: sound and ambient sound, graphics quality, interface scale and display
// gamma. Every choice goes straight into the game instance (or the engine); it keeps nothing.
class UUserWidgetConfigurar : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidgetConfigurar, UUserWidget)

public:
	void NativeConstruct() override;

	// Reflected handlers.
	void ButSonido();
	void ButAmbiente();
	void ButtonMinQua();
	void ButtonMaxQua();
	void ButtonMaxQua_1();
	void ButtonMaxQua_2();
	void ButOK();
	void ButCerrar();
	void SpinEscalaChange(float Valor);
	void SpinEscalaGammaChange(float Valor);

	void RefrescaSonido();

	// The quality buttons, for levels 0 to 3.
	static const TCHAR* const BotonesCalidad[4];
};
