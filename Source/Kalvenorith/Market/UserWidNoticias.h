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

	// Lays the content out for a frame of that size (Marca 1) or an embedding (0).
	void AjustaTamano(float Ancho, float Alto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);

	void PideNoticiasValor(FDatosGrafico Datos);
	void OcultaCabecera3d();
};
