#pragma once

#include "UMG/UserWidget.h"

class AGraficoStockActor;

// The menu of a 3D chart actor: its views, ranges, chart types and theme, and the windows of its value.
class UUserWidgetMenuGra : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidgetMenuGra, UUserWidget)

public:
	// The actor that opened the menu, handed over through the game instance's GraficoStockMenu.
	TWeakObjectPtr<AGraficoStockActor> Destino;
	// 1 when the actor put the menu on the viewport (touch devices): every action but a range then
	// also takes the menu off it.
	int32 EnPantalla = 0;

	void NativeOnInitialized() override;

	void ButConfigurar();
	void ButGrafico();
	void ButGrafico2D();
	void ButGrafico3d();
	void ButGraficoTextura();
	void ButForo3d();
	void ButForo();
	void ButTicks3D();
	void ButTicks2D();
	void ButConfiValor();
	void ButComprar();
	void ButAlarma();
	void ButFavorito();
	void ButMundo();
	void ButLinea();
	void ButVelas();
	void ButArea();
	void ButHeiken();
	void ButLight();
	void ButCerrar();
	void OnBut1D();
	void OnBut5D();
	void OnBut30D();
	void OnBut60D();
	void OnBut6M();
	void OnButA();
	void OnBut1A();
	void OnBut2A();
	void OnBut5A();
	void OnButALL();
	// Not bound to a button.
	void OnBut2D();
	void OnBut15D();
	void OnBut10A();

private:
	// Off the viewport, when the menu was put there.
	void Quita();
};
