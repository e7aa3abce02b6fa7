#pragma once

#include "UMG/UserWidget.h"

// A private-message row; in news-item mode (Modo 2) one news item of the home panel, which opens
// its link when a press on it is released.
class UUserWidMenPrivado : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMenPrivado, UUserWidget)

public:
	int32 Modo = 0;
	// The panel that holds the item; not kept alive by it.
	TWeakObjectPtr<UUserWidget> Padre;
	FString Enlace;
	int32 FormatoDark = 0;
	int32 FormatoLarge = 0;
	TArray<FString> Llamadas;

	// Binds the item's own events.
	void Inicia();
	void AplicaTema();
	void AplicaEstiloTexto();
	FEventReply MouseDownMensaje(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply MouseUpMensaje(FGeometry MyGeometry, const FPointerEvent& MouseEvent);

private:
	bool bPulsado = false;
};
