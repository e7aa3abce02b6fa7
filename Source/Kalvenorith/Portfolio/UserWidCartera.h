#pragma once

#include "Session/DatosCartera.h"
#include "UMG/UserWidget.h"

class UUserWidgetVetana;

// The portfolio window: portfolios, open positions and closed results.
class UUserWidCartera : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidCartera, UUserWidget)

public:
	UUserWidgetVetana* VentanaPadre = nullptr;
	TArray<FDatosCartera> Carteras;
	TArray<FDatosCartera> Posiciones;
	TArray<FDatosCartera> Resultados;
	TArray<FString> Llamadas;

	void ActualizaValor(FDatosGrafico Cotizacion);
	void PideCarteras();
	void RehacerLista();
};
