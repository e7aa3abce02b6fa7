#pragma once

#include "UMG/UserWidget.h"

class UUserWidGrafico;
class UUserWidMalla;

// The indicator menu: one button per indicator kind, and one that clears them all, for a chart pane
// or for every chart of a grid. A pick opens the indicator dialog; nothing is added before it.
class UUserWidMenuGraficoIndi : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMenuGraficoIndi, UUserWidget)

public:
	// The pane or the grid that opened the menu; weak, the opener may close while the menu is up.
	TWeakObjectPtr<UObject> Destino;
	// Destino is a grid.
	bool Multi = false;

	// The indicator buttons: child name, handler and kind number.
	struct FBoton
	{
		const TCHAR* Hijo;
		const TCHAR* Funcion;
		int32 Tipo;
	};
	static const TArray<FBoton>& Botones();

	void NativeOnInitialized() override;
	void NativeConstruct() override;

	void ButtonIndSMA();
	void ButtonIndEMA();
	void ButtonIndBOLL();
	void ButtonIndRSI();
	void ButtonIndMOM();
	void ButtonIndSTO();
	void ButtonIndMACD();
	void ButtonIndMMP();
	void ButtonIndWillians();
	void ButtonIndTRIX();
	void ButtonIndCCI();
	void ButtonIndAroon();
	void ButtonIndACD();
	void ButtonIndSAR();
	void ButtonIndATR();
	void ButtonIndAO();
	void ButtonIndICHIMOKU();
	void ButtonIndADX();
	void ButtonIndElder();
	void ButtonIndMaxMin();
	void ButtonIndMFI();
	void ButtonIndIVN();
	void ButtonIndIVP();
	void ButtonLimpiar();

	// The opener's dialog for a new indicator of that kind.
	void Elige(int32 Tipo);
};
