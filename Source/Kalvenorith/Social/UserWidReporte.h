#pragma once

#include "Http/HttpModule.h"
#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

// The dialog that blocks or reports the author of a forum message, or removes the own account.
class UUserWidReporte : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidReporte, UUserWidget)

public:
	// The reported message; empty in account-removal mode.
	FMensajeForo Mensaje;
	// 1 once the server has removed the account: the next close logs out and forgets the login.
	int32 CuentaBorrada = 0;
	FHttpModule* Http = nullptr;

	void NativeConstruct() override;

	// Turns the dialog into the removal of the logged-in user's account.
	void AbrirDarBaja();

	void ButCerrar();
	void ButtonBloquear();
	void ButtonBloquearUser();
	void ButtonDarBaja();
	void ButtonDenunciar();
	void ButtonOfensivo();
	void ButtonPaginaUsuario();
	void ButtonSpam();

	void EnviarPeticion(FString Ruta, int32 Tipo);

private:
	// Kind 8 block, 9 report, 10 removal; Caja is the step that sent it, shown again on a failure.
	void Respuesta(int32 Tipo, const TCHAR* Caja, FHttpResponsePtr R, bool bConectado);
	// Without a login the button opens the login window instead.
	bool PideLogin();
	void Denuncia(int32 Clase);
};
