#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

// One entry of the HUD's ticker bar: a list value, a favourite or a portfolio position.
class UUserWidTicker : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidTicker, UUserWidget)

public:
	static constexpr int32 NumFlashes = 7;

	// 0 list or favourite entry, 1 portfolio position; set before Inicia.
	int32 Tipo = 0;
	int32 Indice = 0;
	// Its ISIN and Plaza identify the entry.
	FDatosGrafico Valor;
	int32 CajaActual = 0;
	// World seconds at which the button panel closes and the flashes end; 0 none.
	float FinBotones = 0.f;
	float FinesFlash[NumFlashes] = {};
	int32 BotonesAbiertos = 0;
	int32 Tema = 1;
	// 1 once the first record filled the entry.
	int32 Iniciado = 0;
	TArray<FString> Llamadas;

	// 1 light, 0 dark; also ends a flash.
	void AplicaTema(int32 NuevoTema);
	void Inicia(FDatosGrafico Datos);
	FString PonTitulosCajas(int32 Caja);
	FString SiguienteCaja();
};
