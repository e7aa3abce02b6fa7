#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;
class UUserWidgetVetana;

// The trades and daily-history content.
class UUserWidTicks : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidTicks, UUserWidget)

public:
	FDatosGrafico Valor;
	// 1 daily history, 0 trades.
	int32 Modo = 0;
	// Set once its own trades button refilled the list.
	int32 ListaTicks = 0;
	UUserWidgetVetana* VentanaPadre = nullptr;
	// The last volume the price update saw while the window was minimised.
	int64 UltimoVolumen = 0;
	// The 3D chart monitor that shows the window on its surface; null elsewhere.
	TWeakObjectPtr<AGraficoStockActor> Monitor;
	int32 Grande = 0;
	int32 Oscuro = 0;
	TArray<FString> Llamadas;

	void AplicaTema();
	void AplicaTamano();
	// Lays the content out for a frame of that size (Marca 1) or an embedding (0).
	void AjustaTamano(float Ancho, float Alto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);
	// A load skipped while the frame was minimised, made up when it is restored.
	bool CargaPendiente = false;

	void ButHistorico();
	void ButTicksCambio();
	void PideTicks(FDateTime Dia, int32 Flag);
	void OcultaCabecera3d();
};
