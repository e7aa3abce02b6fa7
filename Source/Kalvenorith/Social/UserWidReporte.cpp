/*
 * Runs the window for blocking a message's author, reporting the message or closing the user's own
 * account. It moves between named boxes: a choice hides the first box and shows a step, confirming
 * hides the step and sends a request, and the reply shows either the result or the step again.
 * Mensaje has to be filled by whoever opens the window for a block or a report, while AbrirDarBaja
 * switches it to account removal. CuentaBorrada links the last reply to ButCerrar, which then also
 * ends the session.
 */
#include "Social/UserWidReporte.h"

#include "Engine/Platform/CredentialStore.h"
#include "Http/Interfaces/IHttpResponse.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/TextoForo.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidReporte)
{
	KPROP(Mensaje);
	KPROP(CuentaBorrada);
	KFUNC(ButCerrar);
	KFUNC(ButtonBloquear);
	KFUNC(ButtonBloquearUser);
	KFUNC(ButtonDarBaja);
	KFUNC(ButtonDenunciar);
	KFUNC(ButtonOfensivo);
	KFUNC(ButtonPaginaUsuario);
	KFUNC(ButtonSpam);
}

namespace
{
	constexpr ESlateVisibility Visible = ESlateVisibility::Visible;
	constexpr ESlateVisibility Colapsado = ESlateVisibility::Collapsed;

	AHUDZendavo* HudDe(const UObject* Contexto)
	{
		UZendavoGameInstance* J = ShellUtil::GetJuego(Contexto);
		return J ? J->HUD.Get() : nullptr;
	}

	// The session part that ends each request. Without a game instance it is empty, so the path is
	// still well formed.
	FString Sesion(const UZendavoGameInstance* J)
	{
		return J ? TEXT("&Uk=") + J->IkUser + TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser) : FString();
	}
}

void UUserWidReporte::NativeConstruct()
{
	Super::NativeConstruct();
	Http = &FHttpModule::Get();
	// Pairs of child name and handler name. ButCerrar and ButCerrarOk share one handler, so both
	// close buttons do the same clean-up.
	static const TCHAR* const Botones[][2] = {{TEXT("ButCerrar"), TEXT("ButCerrar")}, {TEXT("ButCerrarOk"), TEXT("ButCerrar")},
	    {TEXT("ButtonBloquear"), TEXT("ButtonBloquear")}, {TEXT("ButtonDenunciar"), TEXT("ButtonDenunciar")},
	    {TEXT("ButtonSpam"), TEXT("ButtonSpam")}, {TEXT("ButtonOfensivo"), TEXT("ButtonOfensivo")},
	    {TEXT("ButtonBloquearUser"), TEXT("ButtonBloquearUser")}, {TEXT("ButtonPaginaUsuario"), TEXT("ButtonPaginaUsuario")},
	    {TEXT("ButtonDarBaja"), TEXT("ButtonDarBaja")}};
	for (const auto& B : Botones)
	{
		if (UButton* Boton = ShellUtil::Hijo<UButton>(this, B[0]))
		{
			Boton->SetCursor(EMouseCursor::Hand);
		}
		ShellUtil::EnlazaBoton(this, B[0], this, B[1]);
	}
}

// Called on an open window in place of the first box's choices. It needs no Mensaje: the name
// shown is that of the logged-in user.
void UUserWidReporte::AbrirDarBaja()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	ShellUtil::Visibilidad(this, TEXT("VerticalBoxInicio"), Colapsado);
	ShellUtil::Visibilidad(this, TEXT("VerticalBoxDarBaja"), Visible);
	ShellUtil::PonTexto(this, TEXT("TextDarBaja"), TEXT("DAR DE BAJA ") + (J ? J->Personaje.NombreUser : FString()));
	ShellUtil::PonTexto(this, TEXT("TextNombreCabecera"), TEXT("DAR DE BAJA USUARIO"));
}

// True means the caller must stop. That includes the case with no game instance, where no login
// window can be opened either.
bool UUserWidReporte::PideLogin()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J && J->Logeado != 0)
	{
		return false;
	}
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->ButLogin();
	}
	return true;
}

void UUserWidReporte::ButtonBloquear()
{
	if (PideLogin())
	{
		return;
	}
	ShellUtil::Visibilidad(this, TEXT("VerticalBoxInicio"), Colapsado);
	ShellUtil::Visibilidad(this, TEXT("VerticalBoxBloquear"), Visible);
	ShellUtil::PonTexto(this, TEXT("TextBloquearA"), TEXT("Bloquear a ") + Mensaje.NombreUsuario);
}

void UUserWidReporte::ButtonDenunciar()
{
	if (PideLogin())
	{
		return;
	}
	ShellUtil::Visibilidad(this, TEXT("VerticalBoxInicio"), Colapsado);
	ShellUtil::Visibilidad(this, TEXT("VerticalBoxDenunciar"), Visible);
}

void UUserWidReporte::ButtonBloquearUser()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	ShellUtil::Visibilidad(this, TEXT("VerticalBoxBloquear"), Colapsado);
	if (J)
	{
		// The author is added to the local block list at once, without waiting for the server's
		// reply.
		J->UsuariosBloqueados.Add(Mensaje.IdUsuario);
	}
	// Here IdAmigo is the author's user id, unlike in Denuncia, where the same parameter carries
	// the message's id.
	EnviarPeticion(TEXT("/ForoUnreal?Tipo=Ign&IdAmigo=") + FString::FromInt(Mensaje.IdUsuario) + Sesion(J), 8);
}

// Clase becomes part of the request type: a spam report on message 70 sends
// "Tipo=Spam1&IdAmigo=70", an offensive one "Tipo=Spam2&IdAmigo=70".
void UUserWidReporte::Denuncia(int32 Clase)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	ShellUtil::Visibilidad(this, TEXT("VerticalBoxDenunciar"), Colapsado);
	if (J)
	{
		J->UsuariosBloqueados.Add(Mensaje.IdUsuario);
	}
	// The report names the message; the server ignores its author as well.
	EnviarPeticion(FString::Printf(TEXT("/ForoUnreal?Tipo=Spam%d&IdAmigo=%d"), Clase, Mensaje.IdMensaje) + Sesion(J), 9);
}

void UUserWidReporte::ButtonSpam() { Denuncia(1); }

void UUserWidReporte::ButtonOfensivo() { Denuncia(2); }

void UUserWidReporte::ButtonDarBaja()
{
	// Hidden while the request is under way, so it cannot be pressed twice; Respuesta shows it
	// again on failure.
	ShellUtil::Visibilidad(this, TEXT("ButtonDarBaja"), Colapsado);
	EnviarPeticion(TEXT("/ForoUnreal?Tipo=Baja") + Sesion(ShellUtil::GetJuego(this)), 10);
}

void UUserWidReporte::ButtonPaginaUsuario()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = HudDe(this); Hud && J)
	{
		Hud->AbrirUsuario(-1, J->Personaje.NombreUser, J->Personaje.IdUser, 4);
	}
}

void UUserWidReporte::ButCerrar()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Only a confirmed removal sets CuentaBorrada, so closing the window in other cases leaves the
	// session alone.
	if (CuentaBorrada == 1 && J)
	{
		// The stored credentials are found by user name and server, so this has to run before
		// NombreUser is emptied below.
		FCredentialStore::Forget(J->Personaje.NombreUser, J->UrlServidor);
		J->Pass.Empty();
		J->AutoLogin = false;
		if (AHUDZendavo* Hud = HudDe(this))
		{
			Hud->CerrarSesion();
		}
		J->Personaje.NombreUser.Empty();
	}
	RemoveFromParent();
}

// Kinds are 8 for a block, 9 for a report and 10 for account removal; outside that range no reply
// handler is bound.
void UUserWidReporte::EnviarPeticion(FString Ruta, int32 Tipo)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	FHttpModule& Modulo = Http ? *Http : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// The widget that the caller has just hidden, to be shown again if the request fails. It
	// points to a string literal, so it is still valid when the lambda runs later.
	const TCHAR* Caja = Tipo == 8 ? TEXT("VerticalBoxBloquear") : Tipo == 9 ? TEXT("VerticalBoxDenunciar") : TEXT("ButtonDarBaja");
	if (Tipo >= 8 && Tipo <= 10)
	{
		// The weak binding matters because the user may close the window before the reply arrives.
		Peticion->OnProcessRequestComplete().BindWeakLambda(
		    this, [this, Tipo, Caja](FHttpRequestPtr, FHttpResponsePtr R, bool bConectado) { Respuesta(Tipo, Caja, R, bConectado); });
	}
	FTextoForo::Envia(Peticion, J ? J->UrlServidor : FString(), Ruta);
}

void UUserWidReporte::Respuesta(int32 Tipo, const TCHAR* Caja, FHttpResponsePtr R, bool bConectado)
{
	const bool bSinRespuesta = !bConectado || !R.IsValid();
	// The order of the test protects R: its code is read only when a response exists.
	if (bSinRespuesta || R->GetResponseCode() != 200)
	{
		// Nothing was done: the step comes back so that the user may try again.
		if (bSinRespuesta)
		{
			// The notice is for a missing reply. With an error code the step simply reappears,
			// without a message.
			FTextoForo::AvisoSinRespuesta(this);
		}
		ShellUtil::Visibilidad(this, Caja, Visible);
		return;
	}
	switch (Tipo)
	{
	case 8: ShellUtil::Visibilidad(this, TEXT("VerticalBoxBloqueado"), Visible); break;
	case 9: ShellUtil::Visibilidad(this, TEXT("VerticalBoxDenunciado"), Visible); break;
	// Kind 10, as EnviarPeticion binds this method for 8 to 10 alone.
	default:
		ShellUtil::Visibilidad(this, TEXT("TextBaja"), Colapsado);
		ShellUtil::Visibilidad(this, TEXT("TextBaja1"), Visible);
		ShellUtil::PonTexto(this, TEXT("TextBloquearA"), TEXT("Baja realizada correctamente"));
		// From here on ButCerrar forgets the credentials and closes the session, so the clean-up
		// waits until the user has seen the confirmation.
		CuentaBorrada = 1;
		break;
	}
}
