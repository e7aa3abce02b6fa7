#pragma once

#include "Http/HttpModule.h"
#include "UMG/UserWidget.h"

class UZendavoGameInstance;

// The login and registration window: log in by name and password, register, sign in through a web
// page in the browser, reach the password-recovery and terms pages. It sends its own requests.
class UUserWidLogin : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidLogin, UUserWidget)

public:
	FHttpModule* ModuloHttp = nullptr;
	// Seconds since the last web sign-in poll went out.
	float TiempoEspera = 0.f;
	// Web sign-in poll: 0 idle, 1 next poll due, 2 poll in flight.
	int32 EstadoEspera = 0;
	// 1 while the running login was started by LoginExpecial.
	int32 ViaEspecial = 0;
	// The web sign-in ticket: random digits, the bearer of a session until the server hands it out.
	FString Ticket;

	void NativeConstruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

	// Reflected handlers.
	void ButLogin();
	void ButGoogle();
	void ButZendavo();
	void ButRecuperar();
	void ButRegistro();
	void ButRegistrar();
	void ButCancelarRegistro();
	void ButCondiciones();
	void ButCancelar();
	void ButCerrar();
	void ButFace();
	void CheckRecordar(bool bMarcado);
	void CheckAceptar(bool bMarcado);
	FEventReply MouseDown(FGeometry Geometria, const FPointerEvent& Evento);
	FEventReply MouseUp(FGeometry Geometria, const FPointerEvent& Evento);
	// Login with an identity the platform already holds.
	void LoginExpecial(FString Nombre, FString Emeil, FString UID, FString Foto);

	void RellenaLogin();
	// Sends one request of a kind (0 login, 1 registration, 5 web sign-in poll); a body goes as a form POST.
	void EnviaLogin(FString Ruta, int32 Tipo, FString Cuerpo = FString());
	void IniciaEspera();
	void RecibeLogin(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RecibeRegistro(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RecibeEspera(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);

	// Registration checks in order: the text of the first that fails, empty when all pass.
	static FString CompruebaRegistro(
	    const FString& Nombre, const FString& Password, const FString& Password1, const FString& Email, bool bAceptado);
	// 32 digits from the system's cryptographic source; empty when it cannot give any.
	static FString NuevoTicket();

private:
	UZendavoGameInstance* Juego() const;
	void Cierra();
	void FalloLogin(const FString& Texto);
	void FalloRegistro(const FString& Texto);
	// The game instance for a reply handler; null when there is none or the request got no reply,
	// which the server notice reports.
	UZendavoGameInstance* JuegoTrasRespuesta(const FHttpResponsePtr& Respuesta, bool bConectado);
	void EntraPorWeb(const FString& Pagina);
	// What the registration sent, for the login that follows it.
	FString NombreRegistrado;
	FString PassRegistrado;
};
