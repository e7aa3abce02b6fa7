#pragma once

#include "Portfolio/UserWidCartera.h"
#include "Shell/ShellUtil.h"
#include "UMG/UserWidget.h"

// One portfolio of the portfolio window: its name and the sums of its open positions, the rename
// and delete buttons, and the tick that filters the window's rows and totals.
class UUSerWidCarteraRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUSerWidCarteraRow, UUserWidget)

public:
	TWeakObjectPtr<UUserWidCartera> Lista;
	// The portfolio's index in the window's list; -1 until the window sets it.
	int32 Indice = -1;
	FDatosCartera Datos;
	// The sums over the portfolio's positions, without dividends and commissions.
	FImportesCartera Importes;
	bool Marcada = false;
	int32 Detalle = 0;
	int32 Iniciada = 0;
	int32 Oscuro = 0;
	FColor ColorFondo = FColor(0xfffafafau);
	FColor ColorTexto = FColor(0xff282828u);

	void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;

	void PonerDatos(const FDatosCartera& Cartera, const FImportesCartera& Sumas);
	void Refresca(int32 Estilo);
	void AplicaTema(int32 O);
	void AplicaTamano();
	void AjustaTamano(int32 Ancho);
	void PonerDetalle(int32 Valor);
	void Pinta(FColor Fondo);

	void ButCheck(bool Che);
	void ButModificar();
	void ButBorrar();
	// A press on the row opens or closes its detail panel.
	FEventReply OnMouseDowRow(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply OnMouseEnterBlu(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply OnMouseLeaveBlu(FGeometry MyGeometry, const FPointerEvent& MouseEvent);

private:
	UWidget* Hijo(const TCHAR* Nombre);

	TUniquePtr<ShellUtil::FHijos> Hijos;
	// The font size last given to the texts; 0 none yet. A refresh at the same size keeps them.
	float TamanoFuente = 0.0f;
};
