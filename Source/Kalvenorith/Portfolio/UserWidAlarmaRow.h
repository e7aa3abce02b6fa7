#pragma once

#include "Session/DatosAlarma.h"
#include "Shell/ShellUtil.h"
#include "UMG/UserWidget.h"

class UUserWidAlarma;

// One alarm of the alarm window: the value or user it watches, its kind, its threshold or unseen
// count and, for price and volume alarms, the last price, change, trade time and volume, flashing
// when a live quote changes them. Its buttons open the value's chart, trades or forum or the user's
// page, switch the alarm's three notice options and open the modify and delete dialogs.
class UUserWidAlarmaRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidAlarmaRow, UUserWidget)

public:
	TWeakObjectPtr<UUserWidAlarma> Lista;
	// The line's index in the window's list; -1 until the window sets it.
	int32 Indice = -1;
	// The row's own copy; for the counter kinds its threshold is the count shown.
	FDatosAlarma Alarma;
	// The value handed to the chart, trades and forum windows.
	FDatosGrafico Grafico;
	int32 Oscuro = 0;
	// Orange: the condition holds (kinds 0 to 2) or there are unseen events (4, 5, 8).
	int32 Resaltada = 0;
	int32 Opciones = 0;
	// World times at which the price and the time flashes end; 0 none.
	float FinDestello = 0.0f;
	FColor ColorDestello = FColor(0xff009600u);
	float FinDestelloHora = 0.0f;
	FColor ColorFondo = FColor(0xfff5f5f5u);
	FColor ColorTexto = FColor(0xff000000u);
	int32 Iniciada = 0;

	void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;

	void PonerDatos(const FDatosAlarma& Datos, const FDatosGrafico& Cotizacion);
	void SumaAviso();
	void AlarmaVista();
	void AplicaTema(int32 O);
	void AplicaTamano();
	void AjustaTamano(int32 Ancho);
	void Refresca(int32 Estilo);
	void PonerOpciones(int32 A);
	void Pinta(FColor Fondo);

	void ButAviso();
	void ButTop();
	void ButEmail();
	void ButModificar();
	void ButBorrar();
	void ButGrafico();
	void ButTicks();
	void ButChat();
	FEventReply OnMouseDowRow(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply OnMouseEnterBlu(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply OnMouseLeaveBlu(FGeometry MyGeometry, const FPointerEvent& MouseEvent);

	// The texts of the figures: a price with four decimals, a whole amount with "." every three
	// digits, a change in percent (0,00% against a previous close of 0) and a time of day.
	static FString TextoPrecio(float Valor);
	static FString TextoMiles(double Valor);
	static FString TextoDif(float Ultimo, float Anterior);
	static FString TextoHora(const FDateTime& Hora);
	// Kinds that count unseen events in their threshold.
	static bool EsContador(int32 Tipo) { return Tipo == 4 || Tipo == 5 || Tipo == 8; }

private:
	UWidget* Hijo(const TCHAR* Nombre);
	// The option toggle's "Button" pressed: the window changes the option before the toggle flips.
	template <typename FCambio>
	void Opcion(FCambio Cambio);

	TUniquePtr<ShellUtil::FHijos> Hijos;
	float TamanoFuente = 0.0f;
};
