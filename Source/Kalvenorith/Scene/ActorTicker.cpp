#include "Scene/ActorTicker.h"

IMPLEMENT_KALV_CLASS(AActorTicker)
{
	KPROP(Tipo);
	KPROP(Scroll);
	KFUNC(CustomOnWheelDown);
	KFUNC(CustomOnWheelUp);
}

AActorTicker::AActorTicker()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	Scroll = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Scroll"));
	Scroll->SetupAttachment(RootComponent.Get());
}

void AActorTicker::ActualizaValor(FDatosGrafico Valor) { Llamadas.Add(TEXT("ActualizaValor ") + Valor.ISIN); }

void AActorTicker::RecargaMonitor(FDatosGrafico Valor) {}

void AActorTicker::CustomOnWheelDown() { Llamadas.Add(TEXT("CustomOnWheelDown")); }

void AActorTicker::CustomOnWheelUp() { Llamadas.Add(TEXT("CustomOnWheelUp")); }
