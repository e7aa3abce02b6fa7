/*
 * Registers every portfolio field for reflection in declaration order, ending with the nested
 * Grafico record that holds the value's quote.
 */
#include "Session/DatosCartera.h"

IMPLEMENT_KALV_STRUCT(FDatosCartera)
{
	KPROP(IdPosicion);
	KPROP(IdCartera);
	KPROP(Titulos);
	KPROP(PrecioCompra);
	KPROP(Comisiones);
	KPROP(FechaCompra);
	KPROP(FechaVenta);
	KPROP(Plusvalias);
	KPROP(Rentabilidad);
	KPROP(Euros);
	KPROP(PrecioVenta);
	KPROP(Dividendos);
	KPROP(EurosAyer);
	KPROP(Nombre);
	KPROP(ISIN);
	KPROP(Plaza);
	KPROP(Grafico);
}
