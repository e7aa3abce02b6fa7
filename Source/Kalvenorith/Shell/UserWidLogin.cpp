/*
 * Runs login, registration and browser sign-in, from the text boxes to the session in the game
 * instance. The button handlers build a route and a form body, and EnviaLogin sends them and picks
 * the reply handler by request kind. Browser sign-in opens a page carrying a random ticket, then
 * polls the server with that ticket until RecibeEspera gets a user id and key, which it sends on
 * as an ordinary login. Password and browser logins therefore both end in RecibeLogin, which
 * closes the window on success. The ticket must exist before the page opens or a poll leaves, and
 * EstadoEspera keeps repeated polls from overlapping.
 */
#include "Shell/UserWidLogin.h"

#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/OpenUrlIOS.h"
#include "Shell/ShellUtil.h"

#include <sys/random.h>

IMPLEMENT_KALV_CLASS(UUserWidLogin)
{
	KFUNC(ButLogin);
	KFUNC(ButGoogle);
	KFUNC(ButZendavo);
	KFUNC(ButRecuperar);
	KFUNC(ButRegistro);
	KFUNC(ButRegistrar);
	KFUNC(ButCancelarRegistro);
	KFUNC(ButCondiciones);
	KFUNC(ButCancelar);
	KFUNC(ButCerrar);
	KFUNC(ButFace);
	KFUNC(CheckRecordar);
	KFUNC(CheckAceptar);
	KFUNC(MouseDown);
	KFUNC(MouseUp);
	KFUNC(LoginExpecial);
}

namespace
{
	constexpr ESlateVisibility Visible = ESlateVisibility::Visible;
	constexpr ESlateVisibility Colapsado = ESlateVisibility::Collapsed;
	const TCHAR* const Conectando = TEXT("Conectando con servidor...");

	// A missing box reads the same as an empty one, so a layout without the field yields an empty
	// string rather than a failure.
	FString TextoDe(const UUserWidget* W, const TCHAR* Nombre)
	{
		const UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(W, Nombre);
		return Caja ? Caja->GetText().ToString() : FString();
	}

	bool Marcado(const UUserWidget* W, const TCHAR* Nombre)
	{
		const UCheckBox* Caja = ShellUtil::Hijo<UCheckBox>(W, Nombre);
		return Caja && Caja->IsChecked();
	}

	void Habilita(const UUserWidget* W, const TCHAR* Nombre, bool bSi)
	{
		if (UWidget* Hijo = ShellUtil::Hijo(W, Nombre))
		{
			Hijo->SetIsEnabled(bSi);
		}
	}

	// Passwords typed here must never reach a log line, whatever logs the request.
	void Secreto(const FString& Texto)
	{
		if (!Texto.IsEmpty())
		{
			FLogSink::RegisterSecret(Texto);
		}
	}

	FString Codifica(const FString& Texto) { return FGenericPlatformHttp::UrlEncode(Texto); }
}

UZendavoGameInstance* UUserWidLogin::Juego() const { return ShellUtil::GetJuego(this); }

void UUserWidLogin::NativeConstruct()
{
	Super::NativeConstruct();
	// The wait for the web sign-in counts frame time.
	bTicksEveryFrame = true;
	ModuloHttp = &FHttpModule::Get();
	struct FEnlace
	{
		const TCHAR* Boton;
		const TCHAR* Funcion;
	};
	// Widget and handler names mostly match, with two exceptions: the ButFace widget starts the
	// ButZendavo web sign-in, and ButCancelarEspera shares the ButCerrar handler.
	const FEnlace Enlaces[] = {{TEXT("ButLogin"), TEXT("ButLogin")}, {TEXT("ButGoogle"), TEXT("ButGoogle")},
	    {TEXT("ButFace"), TEXT("ButZendavo")}, {TEXT("ButRecuperar"), TEXT("ButRecuperar")}, {TEXT("ButRegistro"), TEXT("ButRegistro")},
	    {TEXT("ButRegistrar"), TEXT("ButRegistrar")}, {TEXT("ButCancelarRegistro"), TEXT("ButCancelarRegistro")},
	    {TEXT("ButCondiciones"), TEXT("ButCondiciones")}, {TEXT("ButCancelar"), TEXT("ButCancelar")},
	    {TEXT("ButCerrar"), TEXT("ButCerrar")}, {TEXT("ButCancelarEspera"), TEXT("ButCerrar")}};
	for (const FEnlace& E : Enlaces)
	{
		ShellUtil::EnlazaBoton(this, E.Boton, this, E.Funcion);
	}
	if (UBorder* Caja = ShellUtil::Hijo<UBorder>(this, TEXT("BorderCaja")))
	{
		Caja->SetCursor(EMouseCursor::Default);
		Caja->OnMouseButtonDownEvent.BindUFunction(this, FName(TEXT("MouseDown")));
		Caja->OnMouseButtonUpEvent.BindUFunction(this, FName(TEXT("MouseUp")));
	}
	// Each name serves both as the widget to find and as the reflected function to bind, so the
	// two must stay identical. AddUnique keeps a second construction of the widget from binding
	// the handler twice.
	for (const TCHAR* Nombre : {TEXT("CheckRecordar"), TEXT("CheckAceptar")})
	{
		if (UCheckBox* Caja = ShellUtil::Hijo<UCheckBox>(this, Nombre))
		{
			FOnCheckBoxComponentStateChanged::FDelegate Enlace;
			Enlace.BindUFunction(this, FName(Nombre));
			Caja->OnCheckStateChanged.AddUnique(Enlace);
		}
	}
	RellenaLogin();
}

// Copies the session into the login fields, both on construction and when registration is
// cancelled, so anything typed there before is overwritten. The password is shown only when
// automatic login is on; otherwise the box is emptied.
void UUserWidLogin::RellenaLogin()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	if (UCheckBox* Recordar = ShellUtil::Hijo<UCheckBox>(this, TEXT("CheckRecordar")))
	{
		Recordar->SetIsChecked(J->AutoLogin);
	}
	ShellUtil::PonTexto(this, TEXT("EditableNombre"), J->Personaje.NombreUser);
	if (UWidget* Nombre = ShellUtil::Hijo(this, TEXT("EditableNombre")))
	{
		Nombre->SetKeyboardFocus();
	}
	ShellUtil::PonTexto(this, TEXT("EditablePass"), J->AutoLogin ? J->Pass : FString());
}

// Ruta is relative to the session's server address. Tipo only selects the reply handler; a kind
// outside 0, 1 and 5 is still sent, but nothing here receives its answer. An empty Cuerpo leaves
// the verb at the request's default.
void UUserWidLogin::EnviaLogin(FString Ruta, int32 Tipo, FString Cuerpo)
{
	UZendavoGameInstance* J = Juego();
	FHttpModule& Modulo = ModuloHttp ? *ModuloHttp : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	FHttpRequestCompleteDelegate& Completa = Peticion->OnProcessRequestComplete();
	switch (Tipo)
	{
	case 0: Completa.BindUObject(this, &UUserWidLogin::RecibeLogin); break;
	case 1: Completa.BindUObject(this, &UUserWidLogin::RecibeRegistro); break;
	case 5: Completa.BindUObject(this, &UUserWidLogin::RecibeEspera); break;
	default: break;
	}
	FString Url = (J ? J->UrlServidor : FString()) + Ruta;
	// This escapes spaces and nothing else, so callers must run values through Codifica before
	// joining them into a route or body.
	Url.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	Peticion->SetURL(Url);
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	// Credentials go in the body: addresses end up in access logs.
	if (!Cuerpo.IsEmpty())
	{
		Peticion->SetVerb(TEXT("POST"));
		Peticion->SetContentAsString(Cuerpo);
	}
	Peticion->ProcessRequest();
}

void UUserWidLogin::ButLogin()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	ViaEspecial = 0;
	J->Pass = TextoDe(this, TEXT("EditablePass"));
	J->Personaje.NombreUser = TextoDe(this, TEXT("EditableNombre"));
	Secreto(J->Pass);
	const FString Version = TEXT("&Version=") + FString::FromInt(J->VersionCliente);
	// RecibeEspera stores a browser login in Pass as "&ik=...&uk=...", and RellenaLogin may put
	// that text back in the password box. Such a value is already a list of form fields:
	// "&ik=7&uk=abc" loses its leading & and is posted as "ik=7&uk=abc", without the user name.
	if (J->Pass.Contains(TEXT("&ik="), ESearchCase::IgnoreCase))
	{
		EnviaLogin(TEXT("/Login?Estado=LogUnrealGoo") + Version, 0, J->Pass.StartsWith(TEXT("&")) ? J->Pass.RightChop(1) : J->Pass);
	}
	else
	{
		EnviaLogin(TEXT("/Login?Estado=LogUnreal") + Version, 0,
		    TEXT("Nombre=") + Codifica(J->Personaje.NombreUser) + TEXT("&Contra=") + Codifica(J->Pass));
	}
	Habilita(this, TEXT("ButLogin"), false);
	ShellUtil::PonTexto(this, TEXT("TextInfo"), Conectando);
	// The request already holds its own copy of the password, so the session's copy can be dropped
	// here when the user did not ask to be remembered. Emptying it any earlier would send an empty
	// password.
	J->AutoLogin = Marcado(this, TEXT("CheckRecordar"));
	if (!J->AutoLogin)
	{
		J->Pass.Empty();
	}
}

void UUserWidLogin::FalloLogin(const FString& Texto)
{
	ShellUtil::PonTexto(this, TEXT("TextInfo"), Texto);
	Habilita(this, TEXT("ButLogin"), true);
	ShellUtil::Visibilidad(this, TEXT("BorderLogin"), Visible);
	ShellUtil::Visibilidad(this, TEXT("BorderEspera"), Colapsado);
}

// A non-null result also means that Respuesta is valid, which is why the reply handlers use it
// without another check. The HTTP status is still theirs to test.
UZendavoGameInstance* UUserWidLogin::JuegoTrasRespuesta(const FHttpResponsePtr& Respuesta, bool bConectado)
{
	UZendavoGameInstance* J = Juego();
	if (J != nullptr && (!bConectado || !Respuesta.IsValid()))
	{
		J->MuestraAviso(
		    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
		return nullptr;
	}
	return J;
}

void UUserWidLogin::FalloRegistro(const FString& Texto)
{
	ShellUtil::PonTexto(this, TEXT("TextInfoRegistro"), Texto);
	Habilita(this, TEXT("ButRegistrar"), true);
}

// The short status bodies are compared whole and must be ruled out before RespuestaLogin, which
// takes the body as user data. Refusals go through FalloLogin, which enables the button again and
// brings back the login panel in case the browser wait had hidden it.
void UUserWidLogin::RecibeLogin(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	UZendavoGameInstance* J = JuegoTrasRespuesta(Respuesta, bConectado);
	if (J == nullptr)
	{
		return;
	}
	if (Respuesta->GetResponseCode() != 200)
	{
		FalloLogin(TEXT("Error desconocido"));
		return;
	}
	const FString Cuerpo = Respuesta->GetContentAsString();
	auto Es = [&Cuerpo](const TCHAR* Texto) { return Cuerpo.Equals(Texto, ESearchCase::IgnoreCase); };
	if (Es(TEXT("2[")))
	{
		J->MuestraAviso(
		    5, TEXT("Version Antigua"), TEXT("Tienes que actualizar la version de Zendavo, la version actual ya no funciona."), FString());
		return;
	}
	if (Es(TEXT("5[")) || Es(TEXT("6[")))
	{
		return;
	}
	if (Es(TEXT("3[")))
	{
		FalloLogin(TEXT("EMAIL no validado"));
		return;
	}
	if (Es(TEXT("1[")))
	{
		FalloLogin(TEXT("Fallo en usuario o password"));
		return;
	}
	// A reply without a user is a refusal too; the session is left as it was.
	if (!J->RespuestaLogin(Cuerpo, ViaEspecial))
	{
		FalloLogin(TEXT("Fallo en usuario o password"));
		return;
	}
	ShellUtil::Visibilidad(this, TEXT("BorderLogin"), Visible);
	ShellUtil::Visibilidad(this, TEXT("BorderEspera"), Colapsado);
	ShellUtil::PonTexto(this, TEXT("TextInfo"), TEXT("Usuario conectado"));
	Cierra();
}

FString UUserWidLogin::NuevoTicket()
{
	FString Ticket;
	uint8 Bytes[64];
	// Each byte from 0 to 249 gives one digit, 25 byte values per digit: 137 gives '7', while 253
	// is dropped. Dropped bytes or a short read can leave fewer than 32 digits, and then the loop
	// asks for another batch. A failed read returns an empty string, never a partial ticket.
	while (Ticket.Len() < 32)
	{
		const ssize_t Leidos = getrandom(Bytes, sizeof(Bytes), 0);
		if (Leidos <= 0)
		{
			return FString();
		}
		for (ssize_t I = 0; I < Leidos && Ticket.Len() < 32; ++I)
		{
			// 250 is the largest multiple of 10 a byte holds: above it a digit would be biased.
			if (Bytes[I] < 250)
			{
				Ticket.AppendChar(TCHAR('0' + Bytes[I] % 10));
			}
		}
	}
	return Ticket;
}

// The same ticket goes into the browser page and into the polls, and that is how the server
// matches the two. If no ticket can be made, the method stops before disabling the button or
// opening the page, so the user can try again.
void UUserWidLogin::EntraPorWeb(const FString& Pagina)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	Ticket = NuevoTicket();
	if (Ticket.IsEmpty())
	{
		ShellUtil::PonTexto(this, TEXT("TextInfo"), TEXT("Error desconocido"));
		return;
	}
	// The ticket is the bearer of a session until the server hands it out.
	Secreto(Ticket);
	Habilita(this, TEXT("ButLogin"), false);
	ShellUtil::PonTexto(this, TEXT("TextInfo"), Conectando);
	UOpenUrlIOS::LaunchURLForIos(J->UrlServidor + Pagina + Ticket);
	IniciaEspera();
}

// Does nothing on mobile, where the session's Mobile flag is set.
void UUserWidLogin::ButGoogle()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr || J->Mobile)
	{
		return;
	}
	EntraPorWeb(TEXT("/Identity/Account/ExternalLogin?provider=Google&IdTick="));
}

void UUserWidLogin::ButZendavo() { EntraPorWeb(TEXT("/LogZendavo?&IdTick=")); }

// Sends the first poll at once. EstadoEspera is not raised here; it becomes 1 only when a reply
// says the sign-in is still pending, so NativeTick does not add a second poll to this one.
void UUserWidLogin::IniciaEspera()
{
	ShellUtil::Visibilidad(this, TEXT("BorderLogin"), Colapsado);
	ShellUtil::Visibilidad(this, TEXT("BorderEspera"), Visible);
	EnviaLogin(TEXT("/Login?Estado=LogGooEspe&Uk=") + Ticket, 5);
}

void UUserWidLogin::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	TiempoEspera += InDeltaTime;
	// The counter keeps running whatever the state, and a poll sent from here resets it. If a "0"
	// reply arrives 1 second after such a poll, the next one waits until 5 seconds have passed; if
	// it arrives after 6 seconds, the next one leaves on the following frame. State 2 blocks
	// further polls until the reply is in.
	if (TiempoEspera > 5.0f && EstadoEspera == 1)
	{
		TiempoEspera = 0.f;
		EstadoEspera = 2;
		EnviaLogin(TEXT("/Login?Estado=LogGooEspe&Uk=") + Ticket, 5);
	}
}

void UUserWidLogin::RecibeEspera(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	UZendavoGameInstance* J = JuegoTrasRespuesta(Respuesta, bConectado);
	if (J == nullptr)
	{
		return;
	}
	if (Respuesta->GetResponseCode() != 200)
	{
		return;
	}
	const FString Cuerpo = Respuesta->GetContentAsString();
	// "0" means the user has not finished in the browser yet, so the next poll is allowed.
	if (Cuerpo.Equals(TEXT("0"), ESearchCase::IgnoreCase))
	{
		EstadoEspera = 1;
		return;
	}
	// Stops the polling before the reply is read. The reads must keep the order of the fields: the
	// header is the user name, then come the user id and the key.
	EstadoEspera = 0;
	FLectorCampos Lector(Cuerpo);
	J->Personaje.NombreUser = FString(Lector.Cabecera());
	const FString IdUsuario = Lector.LeeTexto();
	const FString Clave = Lector.LeeTexto();
	// Stored in the form that ButLogin recognises, so the saved session can log in again later
	// without the browser. AutoLogin is set before saving so that RellenaLogin will offer this
	// value.
	J->Pass = TEXT("&ik=") + IdUsuario + TEXT("&uk=") + Clave;
	Secreto(Clave);
	EnviaLogin(TEXT("/Login?Estado=LogUnrealGoo&Version=") + FString::FromInt(J->VersionCliente), 0,
	    TEXT("ik=") + Codifica(IdUsuario) + TEXT("&uk=") + Codifica(Clave));
	J->AutoLogin = true;
	J->GuardarPartida();
}

FString UUserWidLogin::CompruebaRegistro(
    const FString& Nombre, const FString& Password, const FString& Password1, const FString& Email, bool bAceptado)
{
	if (Nombre.Len() < 4)
	{
		return TEXT("Nombre minimo de 4 Caracteres");
	}
	if (Nombre.Len() > 20)
	{
		return TEXT("Nombre maximo de 20 Caracteres");
	}
	if (Password.Len() < 8)
	{
		return TEXT("Password minimo de 8 Caracteres");
	}
	if (Password.Len() > 20)
	{
		return TEXT("Password maximo de 20 Caracteres");
	}
	// Letter case matters in a password: two that differ only in case are two passwords.
	if (!Password.Equals(Password1, ESearchCase::CaseSensitive))
	{
		return TEXT("No son iguales las Passwords");
	}
	if (!Email.Contains(TEXT("@")) || !Email.Contains(TEXT(".")))
	{
		return TEXT("El Email no es correcto");
	}
	if (!bAceptado)
	{
		return TEXT("Tienes que aceptar las condiciones de uso");
	}
	return FString();
}

void UUserWidLogin::ButRegistrar()
{
	const FString Nombre = TextoDe(this, TEXT("EditableNombreRegistro"));
	const FString Password = TextoDe(this, TEXT("EditablePassRegistro"));
	const FString Password1 = TextoDe(this, TEXT("EditablePassRegistro1"));
	const FString Email = TextoDe(this, TEXT("EditableEmail"));
	ShellUtil::PonTexto(this, TEXT("TextInfoRegistro"), FString());
	const FString Fallo = CompruebaRegistro(Nombre, Password, Password1, Email, Marcado(this, TEXT("CheckAceptar")));
	if (!Fallo.IsEmpty())
	{
		ShellUtil::PonTexto(this, TEXT("TextInfoRegistro"), Fallo);
		return;
	}
	ShellUtil::PonTexto(this, TEXT("TextInfoRegistro"), TEXT("Registrando usuario..."));
	Habilita(this, TEXT("ButRegistrar"), false);
	Secreto(Password);
	// The success reply is just "0", so the name and password are kept here for RecibeRegistro to
	// hand to the session.
	NombreRegistrado = Nombre;
	PassRegistrado = Password;
	EnviaLogin(TEXT("/Login?Estado=RegisUnreal"), 1,
	    TEXT("Nombre=") + Codifica(Nombre) + TEXT("&Contra=") + Codifica(Password) + TEXT("&Email=") + Codifica(Email));
}

void UUserWidLogin::RecibeRegistro(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	UZendavoGameInstance* J = JuegoTrasRespuesta(Respuesta, bConectado);
	if (J == nullptr)
	{
		return;
	}
	if (Respuesta->GetResponseCode() != 200)
	{
		FalloRegistro(TEXT("Error desconocido"));
		return;
	}
	if (Respuesta->GetContentAsString() != TEXT("0"))
	{
		FalloRegistro(TEXT("Fallo al registrar usuario"));
		return;
	}
	ShellUtil::PonTexto(this, TEXT("TextInfoRegistro"), TEXT("Reigstro Correcto,esperando validacion del email enviado"));
	J->Personaje.NombreUser = NombreRegistrado;
	J->Pass = PassRegistrado;
	PassRegistrado.Empty();
	// The password serves the login that follows; it is kept for the next start only when asked to.
	J->AutoLogin = Marcado(this, TEXT("CheckRecordar"));
	// The HUD's reference is cleared and this window removed before LoginTrasRegistro runs, so the
	// login that follows does not find the old window still registered. The local pointer carries
	// the HUD across those steps.
	AHUDZendavo* Hud = J->HUD.Get();
	if (Hud)
	{
		Hud->VentanaLogin.Reset();
	}
	J->TecladoShow = false;
	RemoveFromParent();
	if (Hud)
	{
		Hud->LoginTrasRegistro();
	}
}

// Sends the identity in the route with no body, under kind 0, so the answer takes the same path
// through RecibeLogin as a password login.
void UUserWidLogin::LoginExpecial(FString Nombre, FString Emeil, FString UID, FString Foto)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	ViaEspecial = 1;
	J->Personaje.NombreUser = Nombre;
	EnviaLogin(TEXT("/Login?Estado=LoginFireBase&Nombre=") + Codifica(Nombre) + TEXT("&Email=") + Codifica(Emeil) + TEXT("&Uk=") +
	               Codifica(UID) + TEXT("&Foto=") + Codifica(Foto) + TEXT("&Version=") + FString::FromInt(J->VersionCliente),
	    0);
}

void UUserWidLogin::ButRegistro()
{
	ShellUtil::Visibilidad(this, TEXT("BorderLogin"), Colapsado);
	ShellUtil::Visibilidad(this, TEXT("BorderRegistro"), Visible);
}

void UUserWidLogin::ButCancelarRegistro()
{
	ShellUtil::Visibilidad(this, TEXT("BorderLogin"), Visible);
	ShellUtil::Visibilidad(this, TEXT("BorderRegistro"), Colapsado);
	RellenaLogin();
}

void UUserWidLogin::ButRecuperar()
{
	if (UZendavoGameInstance* J = Juego())
	{
		UOpenUrlIOS::LaunchURLForIos(J->UrlServidor + TEXT("/Identity/Account/ForgotPassword"));
	}
	Cierra();
}

void UUserWidLogin::ButCondiciones()
{
	if (UZendavoGameInstance* J = Juego())
	{
		UOpenUrlIOS::LaunchURLForIos(J->UrlCondiciones);
	}
}

void UUserWidLogin::Cierra()
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->TecladoShow = false;
		// The reference is cleared only if it still points to this window; otherwise closing an
		// old window would make the HUD lose track of a newer one.
		if (AHUDZendavo* Hud = J->HUD.Get(); Hud && Hud->VentanaLogin.Get() == this)
		{
			Hud->VentanaLogin.Reset();
		}
	}
	RemoveFromParent();
}

void UUserWidLogin::ButCancelar() { Cierra(); }
void UUserWidLogin::ButCerrar() { Cierra(); }
void UUserWidLogin::ButFace() { Cierra(); }
void UUserWidLogin::CheckRecordar(bool bMarcado) {}
void UUserWidLogin::CheckAceptar(bool bMarcado) {}
// Reporting the press and release as handled stops them at the box, so they do not pass through to
// whatever lies behind the window.
FEventReply UUserWidLogin::MouseDown(FGeometry Geometria, const FPointerEvent& Evento) { return UWidgetBlueprintLibrary::Handled(); }
FEventReply UUserWidLogin::MouseUp(FGeometry Geometria, const FPointerEvent& Evento) { return UWidgetBlueprintLibrary::Handled(); }
