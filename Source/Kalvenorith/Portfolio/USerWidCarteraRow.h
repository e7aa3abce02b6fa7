#pragma once

#include "Portfolio/UserWidCartera.h"
#include "UMG/UserWidget.h"

// One portfolio of the portfolio window, with its tick that filters the window's rows and totals.
class UUSerWidCarteraRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUSerWidCarteraRow, UUserWidget)

public:
	TWeakObjectPtr<UUserWidCartera> Lista;
	// The portfolio's index in the window's list; -1 until the window sets it.
	int32 Indice = -1;
	FDatosCartera Datos;
	// The sums over the portfolio's positions.
	FImportesCartera Importes;
	bool Marcada = false;
	int32 Detalle = 0;
	int32 Iniciada = 0;
	int32 Oscuro = 0;

	void PonerDatos(const FDatosCartera& Cartera, const FImportesCartera& Sumas);
	// The row's painting comes with its sums; until then a refresh leaves it as it is.
	void Refresca(int32 Estilo);
	void PonerDetalle(int32 Valor);

	void ButCheck(bool Che);
	void ButModificar();
	void ButBorrar();
	// A press on the row opens or closes its detail panel.
	FEventReply OnMouseDowRow(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
};
