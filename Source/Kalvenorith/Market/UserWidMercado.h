#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;
class UTextBlock;
class UUserWidgetVetana;

// The market list content.
class UUserWidMercado : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMercado, UUserWidget)

public:
	// The frame whose ValorVentana names the list's market; weak, the frame owns the list.
	TWeakObjectPtr<UUserWidgetVetana> VentanaValor;
	// Row layout: 0, 1 or 2.
	int32 TipoFila = 0;
	// The frame's title, retitled when the market changes.
	TWeakObjectPtr<UTextBlock> TextoTitulo;
	TArray<FDatosGrafico> Filas;
	// The 3D chart monitor that shows the window on its surface; null elsewhere.
	TWeakObjectPtr<AGraficoStockActor> Monitor;
	int32 Grande = 0;
	int32 Oscuro = 0;
	// 1 when shown on a monitor.
	int32 EnMonitor = 0;
	TArray<FString> Llamadas;

	void PideMercado(FString ListaISIN, FString ListaPlaza);
	void AplicaTema();
	void AplicaTamano();
	// Lays the content out for a frame of that size (Marca 1) or an embedding (0).
	void AjustaTamano(float Ancho, float Alto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);
	// The next column layout.
	void ButPosi();

	// The frame's ValorVentana, or null once the frame is gone.
	FDatosGrafico* ValorVentana() const;

	void ButFavoritos();
	void ButIbex35();
	void ButContinuo();
	void ButBME();
	void ButMAB();
	void ButDowJones();
	void ButNasdaq();
	void ActualizaValor(FDatosGrafico Cotizacion);
	void OcultaCabecera3d();

private:
	void Selecciona(const TCHAR* Boton, const TCHAR* Clave, const TCHAR* Titulo);
};
