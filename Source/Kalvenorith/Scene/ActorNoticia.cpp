/*
 * Attaches a scroll component beneath a mesh and counts wheel steps in PasoScroll, which changes
 * only while bScrollActivo is set and is not lowered once at zero.
 */
#include "Scene/ActorNoticia.h"

IMPLEMENT_KALV_CLASS(AActorNoticia)
{
	KPROP(Pantalla);
	KPROP(Scroll);
	KFUNC(CustomOnWheelDown);
	KFUNC(CustomOnWheelUp);
}

AActorNoticia::AActorNoticia()
{
	Pantalla = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Pantalla"));
	RootComponent = Pantalla.Get();
	Scroll = CreateDefaultSubobject<USceneComponent>(TEXT("Scroll"));
	Scroll->SetupAttachment(Pantalla.Get());
}

void AActorNoticia::CustomOnWheelDown()
{
	if (bScrollActivo)
	{
		++PasoScroll;
	}
}

void AActorNoticia::CustomOnWheelUp()
{
	if (bScrollActivo && PasoScroll > 0)
	{
		--PasoScroll;
	}
}
