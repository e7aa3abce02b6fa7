#pragma once

#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

// The report and block dialog of a forum message. Until its own work lands it shows the author of the
// message it was opened on and closes.
class UUserWidReporte : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidReporte, UUserWidget)

public:
	FMensajeForo Mensaje;

	void NativeConstruct() override;
	void ButCerrar();
};
