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
	// "Image" shows the on state (the frame's), or the off state (an option's).
	bool ImagenEncendida = true;
	// A click flips the state.
	bool CambiaSolo = false;

	// Makes it an option toggle, once: "Image" hidden while on, and a click flips it.
	void ComoOpcion();
	void Ponerestado(bool Estado);
	// The click on "Button" of a toggle that flips itself.
	void Alterna();
};
