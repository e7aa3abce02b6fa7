#pragma once

#include "UMG/UserWidget.h"

// The avatar window (mode 0) and the dances window (mode 1).
class UUserWidPersonaje : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidPersonaje, UUserWidget)

public:
	int32 Modo = 0;
};
