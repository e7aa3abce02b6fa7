#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;
class UUserWidHistoRow;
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
	// The view the next grouping builds: 0 trades one by one, 1 seconds, 2 one minute, 3 five
	// minutes, 4 fifteen, 5 thirty, 6 sixty, 7 by trade size.
	int32 VistaPendiente = 0;
	// Minutes of the last grouping.
	int32 PasoGrupo = 5;
	// The start of the history period.
	FDateTime FechaInicioHisto = FDateTime::Now();
	// -1 unset.
	int32 Ancho = -1;
	int32 Alto = -1;
	// The rows of the history table, in table order.
	TArray<TObjectPtr<UUserWidHistoRow>> FilasHisto;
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

	// Handlers bound by name; But15M and But30M only by code, and they change no button's tint.
	void ButCerrar();
	void But15M();
	void But30M();
	// Builds the trade list for VistaPendiente from the loaded trades.
	void AgrupaTicks();
	// The trades of the day of that history row.
	void AbreDiaHistorico(int32 Indice);
};
