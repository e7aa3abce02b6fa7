#pragma once

#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "Session/DatosGrafico.h"

// The ticker wall of a level.
class AActorTicker : public AActor
{
	DECLARE_KALV_CLASS(AActorTicker, AActor)

public:
	AActorTicker();

	// The screen, the actor's root; the level file gives it its mesh and material.
	TObjectPtr<UStaticMeshComponent> Pantalla;
	// The scrolling list; the character tests whether it is shown.
	TObjectPtr<USceneComponent> Scroll;
	// 0 a single quote screen, 2 and 3 a list of quote screens.
	int32 Tipo = 0;
	// The value of its single quote screen (Tipo 0), and of the quote screens of its list (Tipo 2, 3).
	FDatosGrafico ValorMonitor;
	TArray<FDatosGrafico> Pantallas;
	// Set by the wall when it is touched; the character clears it.
	bool bTocado = false;
	// The wheel scrolls the list one step while scrolling is on.
	bool bScrollActivo = true;
	int32 PasoScroll = 0;
	// The calls the wall got, in order.
	TArray<FString> Llamadas;

	void ActualizaValor(FDatosGrafico Valor);
	void RecargaMonitor(FDatosGrafico Valor);
	void CustomOnWheelDown();
	void CustomOnWheelUp();
};
