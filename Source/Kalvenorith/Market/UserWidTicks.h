#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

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
	TArray<FString> Llamadas;

	void ButHistorico();
	void ButTicksCambio();
	void PideTicks(FDateTime Dia, int32 Flag);
	void OcultaCabecera3d();
};
