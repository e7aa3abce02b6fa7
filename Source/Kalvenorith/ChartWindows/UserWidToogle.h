#pragma once

#include "UMG/UserWidget.h"

// An on-off toggle. The frame's toggle ("WidToogle") shows "Image" while on and its owner binds the
// "Button"; the option toggles of the alarms ("WidUserToogle") hide "Image" while on and flip
// themselves on a click, after the owner's press handlers have seen the state before the flip.
// Owners set the state by name ("Ponerestado true"), as they do for the layout's own functions.
class UUserWidToogle : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidToogle, UUserWidget)

public:
	bool Encendido = false;
	// Set by the embedding layout: "Image" shows the on state (true) or the off state (false).
	bool ImagenEncendida = true;
	// Set by the embedding layout: a click flips the state.
	bool CambiaSolo = false;

	void NativeConstruct() override;
	void Ponerestado(bool Estado);
	// The click on "Button" of a toggle that flips itself.
	void Alterna();

private:
	bool Enlazado = false;
};
