#pragma once

#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "Http/HttpModule.h"
#include "Session/DatosGrafico.h"

class UTexture2D;

// The single-value 3D monitor.
class AActorTicker3D : public AActor
{
	DECLARE_KALV_CLASS(AActorTicker3D, AActor)

public:
	AActorTicker3D();

	// The screen, the actor's root; the level file gives it its mesh and material.
	TObjectPtr<UStaticMeshComponent> Pantalla;
	// The value the monitor shows; its ISIN matches the price update's quotes.
	FDatosGrafico Valor;
	// The first record it got: the change is shown against it.
	FDatosGrafico Referencia;
	bool bTieneReferencia = false;
	// What the screen shows.
	FString TextoNombre;
	FString TextoPrecio;
	FString TextoCambio;
	FLinearColor ColorPantalla = FLinearColor::White;
	TObjectPtr<UTexture2D> Logo;
	TArray<FString> Llamadas;

	void ActualizaValor(FDatosGrafico Datos);
	void PideValor();
	void ValorRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
};
