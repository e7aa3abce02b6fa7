#pragma once

#include "Shell/DatosVentanas.h"
#include "UMG/UserWidget.h"

// The search window for values or users, and the result list the top menu embeds.
class UUserWidBuscar : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidBuscar, UUserWidget)

public:
	// 0 values (a chosen result opens its chart), 1 users.
	int32 Modo = 0;
	FDatosVentanas BuscarValoresGuardo;
	FDatosVentanas BuscarUsuarioGuardo;
	// The searches asked for, in order.
	TArray<FString> Llamadas;

	void BuscarValores(FString Texto);
	void BuscarUsuarios(FString Texto);
};
