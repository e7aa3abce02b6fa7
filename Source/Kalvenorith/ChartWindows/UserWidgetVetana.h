#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

// The frame of every HUD window.
class UUserWidgetVetana : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidgetVetana, UUserWidget)

public:
	int32 TipoVentana = 0;
	// 0 normal, 1 maximised, 2 minimised.
	int32 EstadoVentana = 0;
	bool EnVentanaNativa = false;
	bool Acoplada = false;
	FDatosGrafico ValorVentana;
	// 0 small, 1 medium, 2 large.
	int32 TamanoTexto = 0;
	int32 OscuroVentana = 0;
	int32 BordeDerecho = 0;
	int32 BordeInferior = 0;
	// -5000: not measured yet.
	int32 DistanciaBordeX = -5000;
	int32 DistanciaBordeY = 0;
	// The window's tile in the HUD's bottom bar.
	TObjectPtr<UUserWidget> Miniatura;

	void ButtonPantallaCompleta();
	void Minimizar();
};
