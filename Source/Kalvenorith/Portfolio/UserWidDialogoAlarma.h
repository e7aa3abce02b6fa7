#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

// The new-alarm dialog.
class UUserWidDialogoAlarma : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidDialogoAlarma, UUserWidget)

public:
	FDatosGrafico Valor;
	TArray<FString> Llamadas;

	void AbrirNueva(FDatosGrafico Datos);
	void ButCerrar();
};
