#pragma once

#include "UMG/UserWidget.h"

// An on-off toggle of a window frame: its owner binds the "Button"; "Image" shows the on state.
// Owners set the state by name ("Ponerestado true"), as they do for the layout's own functions.
class UUserWidToogle : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidToogle, UUserWidget)

public:
	bool Encendido = false;

	void Ponerestado(bool Estado);
};
