#pragma once

#include "UMG/UserWidget.h"

// The go-to menu (mode 1) and the work-space chooser (mode 0).
class UUserWidWorkSpace : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidWorkSpace, UUserWidget)

public:
	int32 Modo = 0;
};
