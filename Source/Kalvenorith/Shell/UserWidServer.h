#pragma once

#include "UMG/UserWidget.h"

// The list of chat rooms.
class UUserWidServer : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidServer, UUserWidget)
};
