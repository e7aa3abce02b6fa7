#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;

// The news content: one value's news, or all values' for the ISIN "Todas".
class UUserWidNoticias : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidNoticias, UUserWidget)

public:
	FDatosGrafico Valor;
	// The 3D chart monitor that shows the window on its surface; null elsewhere.
	TWeakObjectPtr<AGraficoStockActor> Monitor;
	int32 Grande = 0;
	int32 Oscuro = 0;
	TArray<FString> Llamadas;

	void AplicaTema();
	// Keeps the value and asks for its news.
	void PideNoticias(FString ValorISIN, FString ValorPlaza);
	// Lays the content out for a frame of that size (Marca 1) or an embedding (0).
	void AjustaTamano(float Ancho, float Alto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);

	void PideNoticiasValor(FDatosGrafico Datos);
	void OcultaCabecera3d();
};
