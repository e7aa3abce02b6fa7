#pragma once

#include "Session/DatosCartera.h"
#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

// The buy, sell and modify dialog of a position.
class UUserWidDialogoComprar : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidDialogoComprar, UUserWidget)

public:
	FDatosGrafico Valor;
	// The position or result the dialog changes: a copy, as the window's lists are replaced by
	// every reply while the dialog may still be open.
	FDatosCartera Posicion;
	TArray<FString> Llamadas;

	void AbrirComprar(FDatosGrafico Datos);
	void AbrirModificar(const FDatosGrafico& Cotizacion, const FDatosCartera& Entrada);
	void AbrirVender(const FDatosGrafico& Cotizacion, const FDatosCartera& Entrada);
	void AbrirModificarResultado(const FDatosGrafico& Cotizacion, const FDatosCartera& Entrada);
	void ButCerrar();

private:
	void Abre(const TCHAR* Modo, const FDatosGrafico& Cotizacion, const FDatosCartera& Entrada);
};
