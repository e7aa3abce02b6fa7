#pragma once

#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

class UUserWidMercado;

// The chart's side panel: quote details, the value's new forum messages and a market list.
class UUserWidGraficoInfor : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidGraficoInfor, UUserWidget)

public:
	TObjectPtr<UUserWidMercado> Mercado;
	// The forum messages the panel received, in order.
	TArray<FMensajeForo> MensajesRecibidos;

	void NativeOnInitialized() override;

	void NuevoMensajeForo(FMensajeForo Mensaje);
	// Lays the panel out for a size.
	void AjustaTamano(float Ancho, float Alto);
	// Switch the panel to its markets or its indicators tab.
	void ButMercados();
	void ButIndicadores();
	// The calls the panel got, in order.
	TArray<FString> Llamadas;
};
