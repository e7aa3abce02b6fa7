/*
 * Lists the record's counts, its text and its parallel arrays for reflection, in the struct's
 * declaration order.
 */
#include "Shell/DatosActorGra.h"

IMPLEMENT_KALV_STRUCT(FDatosActorGra)
{
	KPROP(Ventanas);
	KPROP(Actores);
	KPROP(Info);
	KPROP(ISIN);
	KPROP(Plaza);
	KPROP(Nombre);
	KPROP(Tipo);
	KPROP(GuardoPosVentana);
	KPROP(GuardoSizeVentana);
	KPROP(IsWindow);
	KPROP(Intradia);
	KPROP(FormatoDark);
	KPROP(FormatoLarge);
	KPROP(TipoGrafico);
	KPROP(Desde);
	KPROP(Hasta);
}
