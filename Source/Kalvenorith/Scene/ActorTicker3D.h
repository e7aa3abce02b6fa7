#pragma once

#include "Engine/Actor.h"
#include "Session/DatosGrafico.h"

// The single-value 3D monitor.
class AActorTicker3D : public AActor
{
	DECLARE_KALV_CLASS(AActorTicker3D, AActor)

public:
	// The value the monitor shows.
	FDatosGrafico Valor;
	TArray<FString> Llamadas;

	void ActualizaValor(FDatosGrafico Datos);
	void PideValor();
};
