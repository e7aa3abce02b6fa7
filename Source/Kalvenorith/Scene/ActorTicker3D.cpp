#include "Scene/ActorTicker3D.h"

IMPLEMENT_KALV_CLASS(AActorTicker3D) {}

void AActorTicker3D::ActualizaValor(FDatosGrafico Datos) { Llamadas.Add(TEXT("ActualizaValor ") + Datos.ISIN); }

void AActorTicker3D::PideValor() {}
