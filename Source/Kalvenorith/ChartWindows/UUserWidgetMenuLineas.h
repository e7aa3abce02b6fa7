#pragma once

#include "UMG/UserWidget.h"

// The chart-type menu: line, candles, Heikin-Ashi, area and the second line style, for a chart pane
// or every chart of a grid. Its layouts know it as "UUserWidgetMenuLineas".
class UUUserWidgetMenuLineas : public UUserWidget
{
	DECLARE_KALV_CLASS(UUUserWidgetMenuLineas, UUserWidget)

public:
	TWeakObjectPtr<UObject> Destino;
	bool Multi = false;

	// One button: its name (also its handler) and the chart type it sets.
	struct FBoton
	{
		const TCHAR* Nombre;
		int32 Tipo;
	};
	static const TArray<FBoton>& Botones();

	void NativeConstruct() override;

	void ButtonLinea();
	void ButtonVelas();
	void ButtonHeiken();
	void ButtonArea();
	void ButtonLineaVR();

private:
	void Aplica(int32 Tipo);
};
