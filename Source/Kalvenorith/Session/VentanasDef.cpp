/*
 * Reflects the four fields that describe one kind of window.
 */
#include "Session/VentanasDef.h"

IMPLEMENT_KALV_STRUCT(FVentanasDef)
{
	KPROP(Fondo);
	KPROP(Fuente);
	KPROP(Para1Int);
	KPROP(Para1String);
}
