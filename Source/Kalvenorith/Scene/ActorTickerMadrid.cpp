#include "Scene/ActorTickerMadrid.h"

IMPLEMENT_KALV_CLASS(AActorTickerMadrid) {}

void AActorTickerMadrid::ActualizaValor(FDatosGrafico Valor) {}

void AActorTickerMadrid::PonFavoritos(TArray<FDatosGrafico> Favoritos) {}
