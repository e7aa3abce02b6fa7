#include "Scene/ActorTicker.h"

IMPLEMENT_KALV_CLASS(AActorTicker)
{
	KPROP(Tipo);
	KFUNC(CustomOnWheelDown);
	KFUNC(CustomOnWheelUp);
}

void AActorTicker::ActualizaValor(FDatosGrafico Valor) { Llamadas.Add(TEXT("ActualizaValor ") + Valor.ISIN); }

void AActorTicker::RecargaMonitor(FDatosGrafico Valor) {}

void AActorTicker::CustomOnWheelDown() {}

void AActorTicker::CustomOnWheelUp() {}
