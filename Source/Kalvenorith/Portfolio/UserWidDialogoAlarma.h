#pragma once

#include "Http/HttpModule.h"
#include "Session/DatosAlarma.h"
#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class UZendavoGameInstance;

// The alarm dialog: a new alarm on a value, or one of the user's alarms modified: its threshold,
// kind and three notice options. A saved alarm has the HUD reload, or open, the alarm window.
class UUserWidDialogoAlarma : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidDialogoAlarma, UUserWidget)

public:
	// The value the dialog was opened on.
	FDatosGrafico Valor;
	int32 Id = 0;
	// 1 an alarm is modified, 0 a new one.
	int32 Modificar = 0;
	int32 Tipo = 0;
	// The value's codes, or the key texts of an alarm of kind 6 to 9.
	FString ISIN;
	FString Plaza;
	FHttpModule* Http = nullptr;

	void NativeConstruct() override;
	void AbrirNueva(FDatosGrafico Cotizacion);
	void AbrirModificar(const FDatosGrafico& Cotizacion, const FDatosAlarma& Alarma);
	// The request of the dialog's state, without the server's address.
	FString ComponePeticion() const;
	void EnviarPeticion(FString Ruta, int32 TipoPeticion);
	void RespuestaAlarma(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void ButAlarma();
	void ButCerrar();

	// Kinds keyed by a user or the news rather than a value: no threshold, no kind to choose.
	static bool SinUmbral(int32 T) { return T >= 6 && T <= 9; }

private:
	UZendavoGameInstance* Juego() const;
	bool Construido = false;
};
