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

	// Lays the summary out for a frame of that size.
	void Redimensiona(float Ancho, float Alto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);

	void PonValor(FDatosGrafico Datos);
	void OcultaCabecera3d();
};
