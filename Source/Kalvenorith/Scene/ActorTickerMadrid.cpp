#include "Scene/ActorTickerMadrid.h"

IMPLEMENT_KALV_CLASS(AActorTickerMadrid) { KPROP(Pantalla); }

AActorTickerMadrid::AActorTickerMadrid()
{
	Pantalla = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Pantalla"));
	RootComponent = Pantalla.Get();
}

void AActorTickerMadrid::ActualizaValor(FDatosGrafico Valor) { Llamadas.Add(TEXT("ActualizaValor ") + Valor.ISIN); }

void AActorTickerMadrid::PonFavoritos(TArray<FDatosGrafico> Favoritos)
{
	// The board lays out its items again; the list itself is not read.
	Llamadas.Add(TEXT("PonFavoritos ") + FString::FromInt(Favoritos.Num()));
}
