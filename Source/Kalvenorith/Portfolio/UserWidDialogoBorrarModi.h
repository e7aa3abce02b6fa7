#pragma once

#include "Http/HttpModule.h"
#include "UMG/UserWidget.h"

class UZendavoGameInstance;

// One small dialog for seven confirmations: deleting an open position (0), a portfolio (1), a closed
// result (4) or an alarm (5), renaming (2) and creating (3) a portfolio, and renaming a grid of
// charts (6, no request). After a recorded reply it has the HUD reload the portfolios or the alarms
// and closes; it never calls back into the window that opened it.
class UUserWidDialogoBorrarModi : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidDialogoBorrarModi, UUserWidget)

public:
	int32 Modo = 0;
	// The position, portfolio, result or alarm.
	int32 Id = 0;
	// The name typed, taken on OK.
	FString Nombre;
	// The frame whose title mode 6 changes.
	TWeakObjectPtr<UUserWidget> VentanaMalla;
	int32 Iniciado = 0;
	FHttpModule* Http = nullptr;

	void AbrirBorrarValor(int32 NuevoId, FString Texto);
	void AbrirBorrarCartera(int32 NuevoId, FString Texto);
	void AbrirRenombrarCartera(int32 NuevoId, FString Texto);
	void AbrirCrearCartera();
	void AbrirBorrarResultado(int32 NuevoId, FString Texto);
	void AbrirBorrarAlarma(int32 NuevoId, FString Texto);
	void AbrirRenombrarMalla(UUserWidget* Ventana);

	void NativeConstruct() override;

	void ButOK();
	void ButCerrar();

	// The request of the current mode; empty for mode 6, and for mode 3 without a name.
	FString ComponePeticion();
	// Kind 1 completes in RespuestaCarteras, kind 2 in RespuestaAlarmas.
	void EnviarPeticion(FString Ruta, int32 Tipo);
	void RespuestaCarteras(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaAlarmas(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);

private:
	UZendavoGameInstance* Juego() const;
	// The title, the question and the name line of a mode.
	void Prepara(int32 NuevoModo, const TCHAR* Cabecera, const FString& Texto);
	void LineaNombre(const TCHAR* Etiqueta, const FString& Valor, bool bEditable);
	// True for a recorded operation; a missing reply has shown its notice.
	bool Recibida(const FHttpResponsePtr& Respuesta, bool bConectado);
};
