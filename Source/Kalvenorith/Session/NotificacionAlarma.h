#pragma once

#include "Engine/Platform/NotificationManager.h"
#include "Session/DatosAlarma.h"

class UZendavoGameInstance;

// What one desktop notification refers to; the link and the "CANCEL" button share it.
struct FNotificacionAlarma
{
	UZendavoGameInstance* Juego = nullptr;
	FDatosAlarma Alarma;
	FString NombrePrivado;
	int32 IdPrivado = 0;
	// The toast while it is shown; empty once closed. Weak, as the toast's callbacks own this record.
	TWeakPtr<SNotificationItem> Notificacion;
};
