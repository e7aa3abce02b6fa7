#pragma once

#include "Chart/GraficoMotorMesh.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Session/DatosGrafico.h"

class UMaterialInstanceDynamic;
class UTextureRenderTarget2D;

// A quote screen of the scene: one value's quote and a small chart painted into a texture that its
// material shows. A 3D chart monitor in list mode shows one.
class UMeshCotizacion : public UStaticMeshComponent
{
	DECLARE_KALV_CLASS(UMeshCotizacion, UStaticMeshComponent)

public:
	UMeshCotizacion();

	// 7 a chart screen.
	int32 TipoPantalla = 7;
	FIntPoint TamanoTextura = FIntPoint(1200, 965);
	FString ISIN;
	FString Plaza;
	FDatosGrafico Cotizacion;
	// 0: the next quote is stored as the first one.
	int32 PrimeraCotizacion = 0;
	TObjectPtr<UTextureRenderTarget2D> Textura;
	TObjectPtr<UMaterialInstanceDynamic> MaterialPantalla;
	FGraficoMotorMesh Motor;
	TArray<FString> Llamadas;

	// The screen's texture, made once, shown by a new material of that kind.
	UMaterialInstanceDynamic* PonMaterial(int32 Tipo, int32 Slot);
	void PonValor(FDatosGrafico Valor, int32 Forzado);
	void ActualizaValor(FDatosGrafico Valor, int32 Forzado);
	// Asks for the screen's quote; a code of five characters or fewer is none.
	void PideValor();
	void PonPeriodoHistorico(int32 Codigo);
	void PonDiasIntradia(int32 Dias);
	void PonTipoGrafico(FString Nombre);
	// Paints the quote and the chart into the texture.
	void PintaTextura();
};
