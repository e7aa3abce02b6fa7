#include "ChartWindows/UserWidgetVetana.h"

IMPLEMENT_KALV_CLASS(UUserWidgetVetana)
{
	KPROP(Miniatura);
	KFUNC(ButtonPantallaCompleta);
	KFUNC(Minimizar);
}

void UUserWidgetVetana::ButtonPantallaCompleta() {}

void UUserWidgetVetana::Minimizar() { EstadoVentana = 2; }
