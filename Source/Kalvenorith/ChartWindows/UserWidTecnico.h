#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class UUserWidGrafico;

// The technical-analysis content.
class UUserWidTecnico : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidTecnico, UUserWidget)

public:
	FDatosGrafico Valor;
	TObjectPtr<UUserWidGrafico> GrafCanvas;
	TArray<FString> Llamadas;

	void PonValor(FDatosGrafico Datos);
	void OcultaCabecera3d();
};
