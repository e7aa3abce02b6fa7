/*
 * Registers every alarm field for reflection in declaration order, including the nested Grafico
 * record.
 */
#include "Session/DatosAlarma.h"

IMPLEMENT_KALV_STRUCT(FDatosAlarma)
{
	KPROP(Disparada);
	KPROP(IdAlarma);
	KPROP(Tipo);
	KPROP(Precio);
	KPROP(Aviso);
	KPROP(Top);
	KPROP(Email);
	KPROP(Grafico);
	KPROP(ISIN);
	KPROP(Plaza);
	KPROP(Texto1);
	KPROP(Texto2);
	KPROP(Numero);
}
