#pragma once

#include "Portfolio/UserWidCartera.h"
#include "UMG/UserWidget.h"

// One closed result of the portfolio window, with its tick that filters the results' totals.
class UUserWidCarteraResRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidCarteraResRow, UUserWidget)

public:
	TWeakObjectPtr<UUserWidCartera> Lista;
	// The result's index in the window's list; -1 until the window sets it.
	int32 Indice = -1;
	FDatosCartera Datos;
	FImportesCartera Importes;
	// The value's quote record as the first fill gave it.
	FDatosGrafico Grafico;
	bool Marcada = false;
	int32 Detalle = 0;
	int32 Iniciada = 0;
	int32 Oscuro = 0;

	void PonerDatos(const FDatosCartera& Resultado, const FImportesCartera& Importes, FDatosGrafico& Cotizacion);
	// The row's painting comes with its figures; until then a refresh leaves it as it is.
	void Refresca(int32 Estilo);
	void PonerDetalle(int32 Valor);

	void ButCheck(bool Che);
	void ButModificar();
	void ButBorrar();
	// A press on the row opens or closes its detail panel.
	FEventReply OnMouseDowRow(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
};
