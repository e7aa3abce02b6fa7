#pragma once

#include "UMG/UserWidget.h"

class UUserWidTicks;

// One line of a trades window's trade list.
class UUserWidTickRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidTickRow, UUserWidget)

public:
	TWeakObjectPtr<UUserWidTicks> Lista;
	// 0 a single trade, 1 a group or trade size that opens, 2 a trade under an opened row.
	int32 Tipo = 0;
	// Its place in the window's trade rows.
	int32 Indice = -1;
	// -1 while closed; while open, its place when it was opened.
	int32 Desplegado = -1;
	int32 Oscuro = 0;
	FColor ColorImpar = FColor(0xffffffffu);
	FColor ColorPar = FColor(0xfff5f5f5u);
	FColor ColorTexto = FColor(0xff000000u);
	FColor ColorTexto2 = FColor(0xff3c3c3cu);
	// A press on the row has not been released yet.
	bool Pulsado = false;
};
