#pragma once

#include "Session/DatosGrafico.h"
#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

class UUserWidCartera;
class UUserWidGrafico;

// The home panel of the 2D desktop: its chart, the day's forum messages, the favourites and a
// summary of the user's portfolios.
class UUserWidContenido : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidContenido, UUserWidget)

public:
	TObjectPtr<UUserWidGrafico> GrafCanvas0;
	// The embedded portfolio window, which writes the "TextCartera..." summary; made by VerCarteras.
	TObjectPtr<UUserWidCartera> Cartera;
	TArray<FString> Llamadas;

	void ActualizaValor(FDatosGrafico& Cotizacion);
	void NuevoMensajeForo(FMensajeForo Mensaje);
	void ActualizaFavoritos();
	// The value the panel shows.
	void PonValor(FDatosGrafico Valor, int32 Modo);
	// Embeds the portfolio window the first time, then asks it for the portfolios again.
	void VerCarteras();
	void PideCarteras();
};
