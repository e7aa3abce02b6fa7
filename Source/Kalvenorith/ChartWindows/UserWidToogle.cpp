#include "ChartWindows/UserWidToogle.h"

#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidToogle)
{
	KFUNC(Ponerestado);
	KFUNC(Alterna);
}

void UUserWidToogle::ComoOpcion()
{
	ImagenEncendida = false;
	// The click comes after the press the owners bind, so their handlers see the old state.
	if (!CambiaSolo)
	{
		CambiaSolo = ShellUtil::EnlazaBoton(this, TEXT("Button"), this, TEXT("Alterna"));
	}
}

void UUserWidToogle::Ponerestado(bool Estado)
{
	Encendido = Estado;
	const bool Mostrada = ImagenEncendida ? Estado : !Estado;
	ShellUtil::Visibilidad(this, TEXT("Image"), Mostrada ? ESlateVisibility::Visible : ESlateVisibility::Hidden);
}

void UUserWidToogle::Alterna() { Ponerestado(!Encendido); }
