#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

// The company information content.
class UUserWidInformacion : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidInformacion, UUserWidget)

public:
	FDatosGrafico Valor;
	int32 Oscuro = 0;
	TArray<FString> Llamadas;

	// Keeps the value and asks for its dividends and data.
	void PideDividendos(FDatosGrafico Datos);
	void OcultaCabecera3d();
	// A 3D monitor's value with its company data: kept, and shown in the header and the rows.
	void PonValor(FDatosGrafico Datos);
};
