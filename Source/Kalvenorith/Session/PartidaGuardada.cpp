/*
 * Lists the members of the save record for reflection, in the order the header declares them; a
 * member added there needs its own KPROP line here.
 */
#include "Session/PartidaGuardada.h"

IMPLEMENT_KALV_STRUCT(FPartidaGuardada)
{
	KPROP(Personaje);
	KPROP(AutoLogin);
	KPROP(ZendavoVariables);
	KPROP(UserIDUnreal);
	KPROP(VentanasWorkDef);
	KPROP(VentanasValorDef);
	KPROP(VentanasValor2D);
	KPROP(BuscarValoresGuardo);
	KPROP(BuscarUsuarioGuardo);
	KPROP(VenMercadoIns);
	KPROP(VenCarteraIns);
	KPROP(VenChatIns);
	KPROP(VenAlarmasIns);
	KPROP(VenGraficoIns);
	KPROP(VenTicksIns);
	KPROP(VenUserIns);
	KPROP(VenNoticiasIns);
	KPROP(VenTecnicoIns);
	KPROP(VenInfoIns);
	KPROP(ServerNombre);
	KPROP(ServerID);
}
