/*
 * Lists the work space record's count, its text and its parallel arrays for reflection, in the
 * struct's declaration order.
 */
#include "Shell/DatosVentanas.h"

IMPLEMENT_KALV_STRUCT(FDatosVentanas)
{
	KPROP(Ventanas);
	KPROP(Info);
	KPROP(ISIN);
	KPROP(Plaza);
	KPROP(Nombre);
	KPROP(ConfiXML);
	KPROP(Tipo);
	KPROP(GuardoPosVentana);
	KPROP(GuardoSizeVentana);
	KPROP(IsWindow);
	KPROP(IsMaxiMini);
	KPROP(FormatoDark);
	KPROP(FormatoLarge);
	KPROP(WidDerecha);
	KPROP(WidArriba);
	KPROP(DifXWid);
	KPROP(DifYWid);
}
