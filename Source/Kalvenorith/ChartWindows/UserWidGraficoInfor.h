#pragma once

#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

class UUserWidGrafico;
class UUserWidMercado;

// The chart's side panel: the pane's indicators and drawn objects, quote details, the value's new
// forum messages and a market list.
class UUserWidGraficoInfor : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidGraficoInfor, UUserWidget)

public:
	TObjectPtr<UUserWidMercado> Mercado;
	// The pane the panel belongs to; weak, the panel lives inside it.
	TWeakObjectPtr<UUserWidGrafico> Grafico;
	// The forum messages the panel received, in order.
	TArray<FMensajeForo> MensajesRecibidos;
	// The tab shown: 0 indicators.
	int32 Pestana = 0;
	bool Enlazado = false;
	int32 FormatoDark = 0;
	int32 FormatoLarge = 0;

	void NativeOnInitialized() override;
	void NativeConstruct() override;

	void NuevoMensajeForo(FMensajeForo Mensaje);
	// Lays the panel out for a size.
	void AjustaTamano(float Ancho, float Alto);
	// The panel's own colours; the pane recolours the rows it lists.
	void PonerFormatoDark(int32 Oscuro);
	void PonerFormatoLarge(int32 Grande);
	// The calls the panel got, in order.
	TArray<FString> Llamadas;

	// Tabs: the markets tab is not built yet and only records its call.
	void ButMercados();
	void ButIndicadores();
	void ButCerrarVen();
	void ButCheck(bool che);

private:
	void Enlaza();
};
