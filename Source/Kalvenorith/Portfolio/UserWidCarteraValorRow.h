#pragma once

#include "Portfolio/UserWidCartera.h"
#include "Shell/ShellUtil.h"
#include "UMG/UserWidget.h"

// One open position of the portfolio window: the value, the position's figures and the live quote,
// with the sell, modify, chart and delete buttons, the tick that counts it in the totals and a
// detail panel that a click on the row opens. A table row under the column header, or a card.
class UUserWidCarteraValorRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidCarteraValorRow, UUserWidget)

public:
	TWeakObjectPtr<UUserWidCartera> Lista;
	// The position's index in the window's list; -1 until the window sets it.
	int32 Indice = -1;
	FDatosCartera Datos;
	FImportesCartera Importes;
	// The value's quote record as the first fill gave it; only its last price follows the quotes.
	FDatosGrafico Grafico;
	bool Marcada = false;
	// A button went down on the row's body and has not come up yet.
	bool Pulsada = false;
	int32 Detalle = 0;
	int32 Iniciada = 0;
	int32 Oscuro = 0;
	FColor ColorFondo = FColor(0xffffffffu);
	FColor ColorTexto = FColor(0xff282828u);
	// World seconds when the price flash and the trade-time flash end; 0 none. The window sets them.
	float FinDestello = 0.0f;
	FColor ColorDestello = FColor(0xff009600u);
	float FinDestelloHora = 0.0f;

	void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;

	// Fills the row, or refreshes it with a later quote whose previous close is taken as the row's.
	void PonerDatos(const FDatosCartera& Posicion, const FImportesCartera& Calculados, FDatosGrafico& Cotizacion);
	void Refresca(int32 Estilo);
	void AplicaTema(int32 O);
	void AplicaTamano();
	void AjustaTamano(int32 Ancho);
	void PonerDetalle(int32 Valor);
	void Pinta(FColor Fondo);
	// The table layout of a framed window in list mode; the card layout otherwise.
	bool EsTabla() const;

	void ButCheck(bool Che);
	void ButVender();
	void ButModificar();
	void ButBorrar();
	void ButGrafico();
	FEventReply MouseDow(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply MouseUp(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply OnMouseDowRow(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply OnMouseEnterBlu(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply OnMouseLeaveBlu(FGeometry MyGeometry, const FPointerEvent& MouseEvent);

private:
	bool EsMovil() const;
	UWidget* Hijo(const TCHAR* Nombre);

	TUniquePtr<ShellUtil::FHijos> Hijos;
	// What the fonts were last set for (text size, phone, table); 0 not yet.
	int32 FuentesPuestas = 0;
};
