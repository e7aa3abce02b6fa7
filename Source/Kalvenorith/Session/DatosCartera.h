#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Session/DatosGrafico.h"

// One portfolio entry (an open position or a closed result), or an entry of the user's lists of
// portfolios and saved chart configurations, which carry only an id and Nombre.
struct FDatosCartera
{
	DECLARE_KALV_STRUCT(FDatosCartera)

	int32 IdPosicion = 0;
	int32 IdCartera = 0;
	int32 Titulos = 0;
	float PrecioCompra = 0.0f;
	float Comisiones = 0.0f;
	FDateTime FechaCompra;
	FDateTime FechaVenta;
	float Plusvalias = 0.0f;
	float Rentabilidad = 0.0f;
	int32 Euros = 0;
	float PrecioVenta = 0.0f;
	float Dividendos = 0.0f;
	float EurosAyer = 0.0f;
	FString Nombre;
	FString ISIN;
	FString Plaza;
	FDatosGrafico Grafico;
};
