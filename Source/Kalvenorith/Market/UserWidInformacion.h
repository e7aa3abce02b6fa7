#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;

// The company information content.
class UUserWidInformacion : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidInformacion, UUserWidget)

public:
	FDatosGrafico Valor;
	int32 Oscuro = 0;
	// The 3D chart monitor that shows the window on its surface; null elsewhere.
	TWeakObjectPtr<AGraficoStockActor> Monitor;
	int32 Grande = 0;
	TArray<FString> Llamadas;

	void AplicaTema();
	// Keeps the value and asks for its general data.
	void PideGeneral(FString ValorISIN, FString ValorPlaza);
	// Lays the content out for a frame of that size (Marca 1) or an embedding (0).
	void AjustaTamano(float Ancho, float Alto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);

	// Keeps the value and asks for its dividends and data.
	void PideDividendos(FDatosGrafico Datos);
	void OcultaCabecera3d();
	// A 3D monitor's value with its company data: kept, and shown in the header and the rows.
	void PonValor(FDatosGrafico Datos);
};
