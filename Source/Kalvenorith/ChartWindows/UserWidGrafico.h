#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;
class UUserWidgetVetana;
class UUserWidGraficoInfor;

// The chart pane, content of a chart window.
class UUserWidGrafico : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidGrafico, UUserWidget)

public:
	FDatosGrafico Valor;
	UUserWidgetVetana* VentanaPadre = nullptr;
	// The 3D chart the pane was opened from.
	TWeakObjectPtr<AGraficoStockActor> ActorGrafico;
	// 1 when opened from a 3D chart drawn in the dark theme.
	int32 OscuroActor = 0;
	int32 TamanoTexto = 0;
	// The saved chart configuration applied when the data loads.
	FString ConfiguracionGuardada;
	// The side panel with its market list.
	TObjectPtr<UUserWidGraficoInfor> GraficoInfor;
	// The calls the pane got, in order.
	TArray<FString> Llamadas;

	void NativeOnInitialized() override;
	void NativeConstruct() override;

	// The value the chart shows.
	const FDatosGrafico& ValorMostrado() const { return Valor; }

	void ActualizarCotizacion(float Ultimo, int32 Volumen, FDateTime Hora, float Maximo, float Minimo, float Venta, int32 VolumenVenta,
	    float Compra, int32 VolumenCompra);
	void ButCerrar();
	void CargarGraficoCompartido(int32 Id);
	void GuardarDefecto();
	FString GuardarXml(FString Nombre, int32 Indice, int32 Modo);
};
