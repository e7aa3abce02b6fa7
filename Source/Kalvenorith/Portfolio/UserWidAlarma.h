#pragma once

#include "Session/DatosAlarma.h"
#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

class UUserWidgetVetana;

// The alarm window.
class UUserWidAlarma : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidAlarma, UUserWidget)

public:
	UUserWidgetVetana* VentanaPadre = nullptr;
	TArray<FString> Llamadas;

	void ActualizaValor(FDatosGrafico Cotizacion);
	void AlarmaVista(FString Clave, int32 Tipo);
	void AvisaForoNuevo(FMensajeForo Mensaje);
	void AvisaMensajeUsuario(FMensajeForo Mensaje);
	void AvisaVentaNueva(FDatosGrafico Cotizacion);
	void PideAlarmas();
	void OcultaCabecera3d();
};
