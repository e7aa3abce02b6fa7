#pragma once

#include "UMG/UserWidget.h"

// The notice dialog, and the screen shown while a room is joined.
class UUserWidgetAviso : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidgetAviso, UUserWidget)

public:
	// 0 connection failure, 1 information, 5 forced update, 6 update offered, 8 message with a link.
	int32 Tipo = 0;
	FString Titulo;
	FString Mensaje;
	// The address OK opens for kinds 5, 6 and 8.
	FString Enlace;

	void NativeConstruct() override;

	void ButOK();
	void ButCerrar();

private:
	void Cierra();
};
