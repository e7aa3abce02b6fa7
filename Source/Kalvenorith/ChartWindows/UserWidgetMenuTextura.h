#pragma once

#include "UMG/UserWidget.h"

class AActorTicker;

// The chart menu of a ticker wall's quote screen: windows of its value, its range and its chart type.
class UUserWidgetMenuTextura : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidgetMenuTextura, UUserWidget)

public:
	// The wall that opened the menu, handed over through the game instance's TickerMenu.
	TWeakObjectPtr<AActorTicker> Destino;

	void NativeOnInitialized() override;

	void ButCerrar();
	void ButGrafico();
	void ButForo();
	void ButTicks2D();
	void ButConfiValor();
	void ButComprar();
	void ButAlarma();
	void ButMundo();
	void ButLinea();
	void ButVelas();
	void ButArea();
	void ButHeiken();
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
	void ButLight();
	// Not bound to a button.
	void ButConfigurar();
	void ButForo3d();
	void ButGrafico3d();
	void OnBut2D();
	void OnBut15D();
	void OnBut10A();
	void ButTicks3D();
};
