#pragma once

#include "Session/DatosGrafico.h"
#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

class UUserWidGrafico;

// The home panel of the 2D desktop: its chart, the day's forum messages and the favourites.
class UUserWidContenido : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidContenido, UUserWidget)

public:
	TObjectPtr<UUserWidGrafico> GrafCanvas0;
	TArray<FString> Llamadas;

	void ActualizaValor(FDatosGrafico& Cotizacion);
	void NuevoMensajeForo(FMensajeForo Mensaje);
	void ActualizaFavoritos();
};
