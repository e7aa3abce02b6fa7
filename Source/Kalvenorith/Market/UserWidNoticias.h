#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

// The news content: one value's news, or all values' for the ISIN "Todas".
class UUserWidNoticias : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidNoticias, UUserWidget)

public:
	FDatosGrafico Valor;
	TArray<FString> Llamadas;

	void PideNoticiasValor(FDatosGrafico Datos);
	void OcultaCabecera3d();
};
