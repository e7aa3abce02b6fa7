#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

// The buy, sell and modify dialog of a position.
class UUserWidDialogoComprar : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidDialogoComprar, UUserWidget)

public:
	FDatosGrafico Valor;
	TArray<FString> Llamadas;

	void AbrirComprar(FDatosGrafico Datos);
	void ButCerrar();
};
