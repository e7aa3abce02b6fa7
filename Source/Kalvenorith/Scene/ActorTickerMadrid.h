#pragma once

#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "Session/DatosGrafico.h"

// The Madrid-exchange rankings board.
class AActorTickerMadrid : public AActor
{
	DECLARE_KALV_CLASS(AActorTickerMadrid, AActor)

public:
	AActorTickerMadrid();

	// The screen, the actor's root; the level file gives it its mesh and material.
	TObjectPtr<UStaticMeshComponent> Pantalla;
	// One item of the board: kind 5 shows a single value.
	struct FElemento
	{
		int32 Tipo = 0;
		FDatosGrafico Valor;
	};
	TArray<FElemento> Elementos;
	TArray<FString> Llamadas;

	void ActualizaValor(FDatosGrafico Valor);
	void PonFavoritos(TArray<FDatosGrafico> Favoritos);
};
