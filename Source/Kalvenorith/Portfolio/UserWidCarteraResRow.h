#pragma once

#include "Portfolio/UserWidCartera.h"
#include "Shell/ShellUtil.h"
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
	FColor ColorFondo = FColor(0xffffffffu);
	FColor ColorTexto = FColor(0xff282828u);

	void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;

	void PonerDatos(const FDatosCartera& Resultado, const FImportesCartera& Importes, FDatosGrafico& Cotizacion);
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
	// The size of the figures' fonts last given; 0 none yet. A refresh at the same size keeps them.
	float TamanoFuente = 0.0f;
};
