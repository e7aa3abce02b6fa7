#pragma once

#include "UMG/UserWidget.h"

class UUserWidGrafico;
class UUserWidMalla;

// The configuration menu of a chart pane or a grid: the default configuration, the user's first ten
// configurations, the list in the side panel and saving a new one (not for a grid).
class UUserWidgetMenuConfiGra : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidgetMenuConfiGra, UUserWidget)

public:
	TWeakObjectPtr<UUserWidGrafico> Grafico;
	TWeakObjectPtr<UUserWidMalla> Malla;
	// Opened from a grid: every choice goes to each of its charts.
	bool ModoMalla = false;
	// The ids the ten entry buttons load, in list order.
	TArray<int32> Ids;
	static constexpr int32 MaximoEntradas = 10;

	// The menu's height for that many entries shown.
	static int32 Altura(int32 Entradas);

	void NativeConstruct() override;

	void ButtonBorrarDefecto();
	void Button1();
	void ButtonSave();
	void Button2();
	void Button3();
	void Button4();
	void Button5();
	void Button6();
	void Button7();
	void Button8();
	void Button9();
	void Button10();
	void Button11();

private:
	void Carga(int32 Entrada);
};
