#pragma once

#include "UMG/UserWidget.h"

// The create, rename and delete confirmations of portfolios and alarms.
class UUserWidDialogoBorrarModi : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidDialogoBorrarModi, UUserWidget)

public:
	TArray<FString> Llamadas;

	void AbrirCrearCartera();
	void ButCerrar();
};
