#pragma once

#include "UMG/UserWidget.h"

class UUserWidGrafico;
class UUserWidMalla;

// The interval menu: nine intraday bar sizes and three bar periods, for a chart pane or every chart
// of a grid. Only the sizes and periods the chart's range can show are offered.
class UUserWidgetMenuTiempo : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidgetMenuTiempo, UUserWidget)

public:
	// The pane or the grid that opened the menu; weak, the opener may close while the menu is up.
	TWeakObjectPtr<UObject> Destino;
	bool Multi = false;

	// One button: its name (also its handler), whether it sets the bar period, and its code.
	struct FBoton
	{
		const TCHAR* Nombre;
		bool bPeriodo;
		int32 Codigo;
	};
	static const TArray<FBoton>& Botones();

	// What the offered buttons depend on: the view, the pane's historic range code R, the intraday
	// day count D, and on a mobile device the shown range's length in days.
	struct FRango
	{
		bool bHistorico = true;
		int32 Periodo = 1;
		int32 Dias = 1;
		bool bMovil = false;
		double DiasMostrados = 0.0;
	};
	// Whether the button is collapsed for that range.
	static bool Colapsado(const TCHAR* Boton, const FRango& Rango);

	void NativeConstruct() override;

	void Button1Min();
	void Button2Min();
	void Button5Min();
	void Button10Min();
	void Button15Min();
	void Button30Min();
	void Button1Hora();
	void Button2Hora();
	void Button4Hora();
	void Button1Dia();
	void ButtonSemana();
	void ButtonMes();

private:
	void Aplica(bool bPeriodo, int32 Codigo);
};
