/*
 * Lists every field of FLineaIndicador as a property; a new field needs its own entry here.
 */
#include "Chart/LineaIndicador.h"

IMPLEMENT_KALV_STRUCT(FLineaIndicador)
{
	KPROP(Valor);
	KPROP(ValorSecundario);
	KPROP(Calculo);
	KPROP(Color);
	KPROP(Grosor);
	KPROP(Estilo);
	KPROP(Texto1);
	KPROP(Texto2);
	KPROP(Texto3);
	KPROP(PuntosLinea);
	KPROP(Rellenar);
	KPROP(RellenarColor);
	KPROP(Visible);
}
