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

	// Lays the content out for a frame of that size (Marca 1) or an embedding (0).
	void AjustaTamano(float Ancho, float Alto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);

	void ActualizaValor(FDatosGrafico Cotizacion);
	void AlarmaVista(FString Clave, int32 Tipo);
	void AvisaForoNuevo(FMensajeForo Mensaje);
	void AvisaMensajeUsuario(FMensajeForo Mensaje);
	void AvisaVentaNueva(FDatosGrafico Cotizacion);
	void PideAlarmas();
	void OcultaCabecera3d();
};
