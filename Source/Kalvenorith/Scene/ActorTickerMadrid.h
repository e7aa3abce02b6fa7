#pragma once

#include "Engine/Actor.h"
#include "Session/DatosGrafico.h"

// The Madrid-exchange rankings board.
class AActorTickerMadrid : public AActor
{
	DECLARE_KALV_CLASS(AActorTickerMadrid, AActor)

public:
	void ActualizaValor(FDatosGrafico Valor);
	void PonFavoritos(TArray<FDatosGrafico> Favoritos);
};
