#include "Scene/ActorTicker.h"

IMPLEMENT_KALV_CLASS(AActorTicker)
{
	KPROP(Pantalla);
	KPROP(Scroll);
	KPROP(Tipo);
	KFUNC(CustomOnWheelDown);
	KFUNC(CustomOnWheelUp);
}

AActorTicker::AActorTicker()
{
	Pantalla = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Pantalla"));
	RootComponent = Pantalla.Get();
	Scroll = CreateDefaultSubobject<USceneComponent>(TEXT("Scroll"));
	Scroll->SetupAttachment(Pantalla.Get());
}

void AActorTicker::ActualizaValor(FDatosGrafico Valor) { Llamadas.Add(TEXT("ActualizaValor ") + Valor.ISIN); }

void AActorTicker::RecargaMonitor(FDatosGrafico Valor)
{
	Llamadas.Add(TEXT("RecargaMonitor ") + Valor.ISIN);
	// Shorter codes are no value the screen can ask for.
	if (Valor.ISIN.Len() > 5)
	{
		ValorMonitor.ISIN = Valor.ISIN;
		ValorMonitor.Plaza = Valor.Plaza;
	}
}

void AActorTicker::CustomOnWheelDown()
{
	if (bScrollActivo)
	{
		++PasoScroll;
	}
}

void AActorTicker::CustomOnWheelUp()
{
	if (bScrollActivo && PasoScroll > 0)
	{
		--PasoScroll;
	}
}
