#include "Scene/ActorTickerMadrid.h"

IMPLEMENT_KALV_CLASS(AActorTickerMadrid) {}

void AActorTickerMadrid::ActualizaValor(FDatosGrafico Valor) { Llamadas.Add(TEXT("ActualizaValor ") + Valor.ISIN); }

void AActorTickerMadrid::PonFavoritos(TArray<FDatosGrafico> Favoritos) {}
