#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class UUserWidgetVetana;

// The grid of charts.
class UUserWidMalla : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMalla, UUserWidget)

public:
	FString NombreLista;
	UUserWidgetVetana* VentanaPadre = nullptr;
	// The saved grid document, returned as it was restored.
	FString Documento;
	TArray<FString> Llamadas;

	void ActualizaValor(FDatosGrafico Cotizacion);
	void CargarXml(FString Texto);
	FString GuardarXml();
	void PideListaValores(FString Lista);
	void PonLista(FString Nombre);
	void OcultaCabecera3d();
};
