#include "Scene/ActorAgenda.h"

IMPLEMENT_KALV_CLASS(AActorAgenda)
{
	KPROP(Pantalla);
	KPROP(Scroll);
	KFUNC(CustomOnWheelDown);
	KFUNC(CustomOnWheelUp);
}

AActorAgenda::AActorAgenda()
{
	Pantalla = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Pantalla"));
	RootComponent = Pantalla.Get();
	Scroll = CreateDefaultSubobject<USceneComponent>(TEXT("Scroll"));
	Scroll->SetupAttachment(Pantalla.Get());
}

void AActorAgenda::CustomOnWheelDown()
{
	if (bScrollActivo)
	{
		++PasoScroll;
	}
}

void AActorAgenda::CustomOnWheelUp()
{
	if (bScrollActivo && PasoScroll > 0)
	{
		--PasoScroll;
	}
}
