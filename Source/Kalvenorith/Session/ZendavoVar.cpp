/*
 * Lists the settings record's fourteen fields for the reflection macros, in the order the struct
 * declares them.
 */
#include "Session/ZendavoVar.h"

IMPLEMENT_KALV_STRUCT(FZendavoVar)
{
	KPROP(Entrada);
	KPROP(CalidadGrafica);
	KPROP(TickersVer);
	KPROP(EscalaDPI);
	KPROP(Para1String);
	KPROP(FormatoDarkHome);
	KPROP(FormatoLargeHome);
	KPROP(Sonido);
	KPROP(Ambiente);
	KPROP(ServerID);
	KPROP(GrafTamaYHome);
	KPROP(PrimeraVez);
	KPROP(VentanaPosi);
	KPROP(VentanaTama);
}
