/*
 * Registers every chart display default for reflection in declaration order; the starting values
 * themselves come from the struct's member initialisers.
 */
#include "Session/GraficoDefectoDef.h"

IMPLEMENT_KALV_STRUCT(FGraficoDefectoDef)
{
	KPROP(GraficoAjustadoDividendo);
	KPROP(TipoGrafico);
	KPROP(MostrarAlarmas);
	KPROP(MostrarCarteras);
	KPROP(MostrarPrimer);
	KPROP(VerPivotsPoint);
	KPROP(MostrarSoportes);
	KPROP(MostrarUltimo);
	KPROP(VeoCotizacion);
	KPROP(FormatoDark);
	KPROP(FormatoLarge);
	KPROP(MostrarPosiciones);
	KPROP(Logaritmico);
}
