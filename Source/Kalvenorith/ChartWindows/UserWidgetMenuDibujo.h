#pragma once

#include "UMG/UserWidget.h"

class UUserWidGrafico;

// The drawing menu of a chart window: one button per drawing tool, and one that clears them all.
class UUserWidgetMenuDibujo : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidgetMenuDibujo, UUserWidget)

public:
	// The pane that opened the menu; weak, it may close while the menu is up.
	TWeakObjectPtr<UUserWidGrafico> Grafico;

	void NativeOnInitialized() override;
	// Takes the pane from the game instance's hand-over field and clears the field.
	void NativeConstruct() override;

	void ButtonLinea();
	void ButtonSoporte();
	void ButtonFlecha();
	void ButtonCanal();
	void ButtonCuadrado();
	void ButtonTexto();
	void ButtonFibo();
	void ButtonLimpiar();

	// Closes the menus and arms the tool of that kind on the window.
	void EligeHerramienta(int32 Tipo);
};
