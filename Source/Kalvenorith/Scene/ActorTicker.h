#pragma once

#include "Engine/Actor.h"
#include "Engine/StaticMeshComponent.h"
#include "Session/DatosGrafico.h"

// The ticker wall of a level.
class AActorTicker : public AActor
{
	DECLARE_KALV_CLASS(AActorTicker, AActor)

public:
	AActorTicker();

	// 0 a single quote screen, 2 and 3 a list of quote screens.
	int32 Tipo = 0;
	// The value of its single quote screen (Tipo 0), and of the quote screens of its list (Tipo 2, 3).
	FDatosGrafico ValorMonitor;
	TArray<FDatosGrafico> Pantallas;
	// A finger or the pointer is on the wall: the wheel and drags scroll its list.
	bool ScrollActivo = false;
	// The list's scroll bar.
	TObjectPtr<UStaticMeshComponent> Scroll;
	// The calls the wall got, in order.
	TArray<FString> Llamadas;

	void ActualizaValor(FDatosGrafico Valor);
	void RecargaMonitor(FDatosGrafico Valor);
	void CustomOnWheelDown();
	void CustomOnWheelUp();
};
