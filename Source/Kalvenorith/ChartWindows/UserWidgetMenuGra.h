#pragma once

#include "UMG/UserWidget.h"

class AGraficoStockActor;

// The small menu of a 3D chart monitor: each button calls one operation of its monitor.
class UUserWidgetMenuGra : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidgetMenuGra, UUserWidget)

public:
	// The monitor that opened the menu, handed over through the game instance's GraficoStockMenu.
	TWeakObjectPtr<AGraficoStockActor> Destino;
	// 1 when the monitor put the menu on the viewport (touch devices).
	int32 EnPantalla = 0;

	void NativeOnInitialized() override;

	void ButCerrar();
	void ButRestaura();
	void ButGrafico2D();
	void ButForo();
	void ButForo2D();
	void ButTicks();
	void ButTicks2D();
	void ButLista();
	void ButMundo();
	void ButCambiaValor();
	void ButTema();
	void OnButA();
	void OnBut6M();
	void OnBut1A();
	void OnBut2A();
	void OnBut5A();
	void OnBut10A();
	void OnButALL();
	void OnBut1D();
	void OnBut2D();
	void OnBut5D();
	void OnBut15D();
	void OnBut30D();
	void OnBut60D();
	void ButLinea();
	void ButVelas();
	void ButArea();
	void ButHeikenAshi();
};
