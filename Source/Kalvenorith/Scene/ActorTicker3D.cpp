#include "Scene/ActorTicker3D.h"

IMPLEMENT_KALV_CLASS(AActorTicker3D) {}

void AActorTicker3D::ActualizaValor(FDatosGrafico Datos) {}

void AActorTicker3D::PideValor() {}
