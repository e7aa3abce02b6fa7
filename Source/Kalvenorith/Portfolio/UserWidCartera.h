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

	// Lays the content out for a frame of that size (Marca 1) or an embedding (0).
	void AjustaTamano(float Ancho, float Alto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);

	void ActualizaValor(FDatosGrafico Cotizacion);
	void PideCarteras();
	void RehacerLista();
};
