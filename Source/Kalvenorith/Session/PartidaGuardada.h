#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Session/UsuariosDef.h"
#include "Session/VentanasDef.h"
#include "Session/ZendavoVar.h"

// What the save file holds of the game instance. The password and the session key are not here:
// the password goes to the platform's credential store.
struct FPartidaGuardada
{
	DECLARE_KALV_STRUCT(FPartidaGuardada)

	FUsuariosDef Personaje;
	bool AutoLogin = true;
	FZendavoVar ZendavoVariables;
	FUniqueNetIdRepl UserIDUnreal;
	FString VentanasWorkDef;
	FString VentanasValorDef;
	FString VentanasValor2D;
	FString BuscarValoresGuardo;
	FString BuscarUsuarioGuardo;
	FVentanasDef VenMercadoIns;
	FVentanasDef VenCarteraIns;
	FVentanasDef VenChatIns;
	FVentanasDef VenAlarmasIns;
	FVentanasDef VenGraficoIns;
	FVentanasDef VenTicksIns;
	FVentanasDef VenUserIns;
	FVentanasDef VenNoticiasIns;
	FVentanasDef VenTecnicoIns;
	FVentanasDef VenInfoIns;
	FString ServerNombre;
	int32 ServerID = -1;
};
