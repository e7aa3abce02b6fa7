#pragma once

#include "UMG/UserWidget.h"

class UUserWidTicks;

// One day of a trades window's daily history; a click opens that day's trades.
class UUserWidHistoRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidHistoRow, UUserWidget)

public:
	TWeakObjectPtr<UUserWidTicks> Lista;
	// Its place in the window's history rows.
	int32 Indice = -1;
	FDateTime Fecha;
	// The previous close of the day.
	float Referencia = 0.0f;
	int32 Oscuro = 0;
	FColor ColorImpar = FColor(0xffffffffu);
	FColor ColorPar = FColor(0xfff5f5f5u);
	FColor ColorTexto = FColor(0xff000000u);
	FColor ColorTexto2 = FColor(0xff3c3c3cu);

	void NativeConstruct() override;

	void ButtonClick();

private:
	bool bConstruida = false;
};
