/*
 * Registers the bar's fields for reflection in declaration order; the fixed-size arrays Datos6,
 * Datos8, Datos9 and Datos11 are left out.
 */
#include "Session/BarraGrafico.h"

IMPLEMENT_KALV_STRUCT(FBarraGrafico)
{
	KPROP(Apertura);
	KPROP(Cierre);
	KPROP(Referencia);
	KPROP(Maximo);
	KPROP(Minimo);
	KPROP(HAApertura);
	KPROP(HACierre);
	KPROP(HAMaximo);
	KPROP(HAMinimo);
	KPROP(FactorAjuste);
	KPROP(Dato1);
	KPROP(Dato2);
	KPROP(Volumen);
	KPROP(Fecha);
	KPROP(Dato3);
	KPROP(Dato4);
	KPROP(Dato5);
	KPROP(PixelX);
	KPROP(Dato7);
	KPROP(Etiqueta);
	KPROP(Dato10);
	KPROP(IndiceBarra);
	KPROP(PosicionX);
}
