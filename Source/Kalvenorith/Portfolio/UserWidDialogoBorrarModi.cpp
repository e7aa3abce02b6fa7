/*
 * Runs a small dialog that confirms a deletion or takes a name. An Abrir method stores the mode
 * and usually an id and sets the texts; on OK, ComponePeticion turns the mode into a route,
 * EnviarPeticion posts it, and the completion for its kind has the HUD reload and closes the
 * dialog. Modo is the state they share, so an Abrir method has to run before NativeConstruct,
 * which picks the keyboard focus by it, and before OK. Renaming a grid of charts sends nothing and
 * changes the title in place.
 */
#include "Portfolio/UserWidDialogoBorrarModi.h"

#include "Session/ZendavoGameInstance.h"
#include "Session/ZendavoGameInstanceComun.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidDialogoBorrarModi)
{
	// NativeConstruct names these handlers by text when it links the buttons, so a rename has to
	// reach both places.
	KFUNC(ButOK);
	KFUNC(ButCerrar);
}

namespace
{
	const TCHAR* const EtiquetaCartera = TEXT("Nombre Cartera:");
}

UZendavoGameInstance* UUserWidDialogoBorrarModi::Juego() const { return ShellUtil::GetJuego(this); }

// Collapses the name line whatever an earlier mode left there. Modes with a name call LineaNombre
// afterwards to show it again, so the order of the two calls matters.
void UUserWidDialogoBorrarModi::Prepara(int32 NuevoModo, const TCHAR* Cabecera, const FString& Texto)
{
	Modo = NuevoModo;
	// A null heading keeps the title the widget already has, as in modes 0 and 4.
	if (Cabecera)
	{
		ShellUtil::PonTexto(this, TEXT("TextCabecera"), Cabecera);
	}
	ShellUtil::PonTexto(this, TEXT("TextTexto"), Texto);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxNombre"), ESlateVisibility::Collapsed);
}

// Undoes the collapse done by Prepara and fills the line. A read-only box just displays the name,
// as when a portfolio is deleted, and does not ask for the keyboard.
void UUserWidDialogoBorrarModi::LineaNombre(const TCHAR* Etiqueta, const FString& Valor, bool bEditable)
{
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxNombre"), ESlateVisibility::Visible);
	ShellUtil::PonTexto(this, TEXT("TextNombre"), Etiqueta);
	if (UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("EditableNombre")))
	{
		Caja->SetText(FText::FromString(Valor));
		Caja->SetIsReadOnly(!bEditable);
		if (bEditable)
		{
			Caja->SetKeyboardFocus();
		}
	}
}

// With the text "Oro" the question reads "Desea borrar Oro ?".
void UUserWidDialogoBorrarModi::AbrirBorrarValor(int32 NuevoId, FString Texto)
{
	Id = NuevoId;
	Prepara(0, nullptr, TEXT("Desea borrar ") + Texto + TEXT(" ?"));
}

void UUserWidDialogoBorrarModi::AbrirBorrarCartera(int32 NuevoId, FString Texto)
{
	Id = NuevoId;
	Prepara(1, TEXT("Borrar Cartera"), TEXT("Borrar la cartera y todos sus datos ?"));
	LineaNombre(EtiquetaCartera, Texto, false);
}

void UUserWidDialogoBorrarModi::AbrirRenombrarCartera(int32 NuevoId, FString Texto)
{
	Id = NuevoId;
	Prepara(2, TEXT("Renombrar Cartera"), TEXT("Cambiar nombre de la cartera"));
	LineaNombre(EtiquetaCartera, Texto, true);
}

// Id keeps its earlier value here, because the request of mode 3 carries a name and no id.
void UUserWidDialogoBorrarModi::AbrirCrearCartera()
{
	Prepara(3, TEXT("Crear Cartera"), TEXT("Crear nueva cartera"));
	LineaNombre(EtiquetaCartera, FString(), true);
	if (UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("EditableNombre")))
	{
		Caja->SetHintText(FText::FromString(TEXT("Nombre Cartera")));
	}
}

void UUserWidDialogoBorrarModi::AbrirBorrarResultado(int32 NuevoId, FString Texto)
{
	Id = NuevoId;
	Prepara(4, nullptr, TEXT("Desea borrar ") + Texto + TEXT(" ?"));
}

void UUserWidDialogoBorrarModi::AbrirBorrarAlarma(int32 NuevoId, FString Texto)
{
	Id = NuevoId;
	Prepara(5, TEXT("Borrar Alarma"), TEXT("Desea borrar ") + Texto + TEXT(" ?"));
}

void UUserWidDialogoBorrarModi::AbrirRenombrarMalla(UUserWidget* Ventana)
{
	// Held weakly: the dialog does not keep the frame alive if it goes while the dialog is open.
	VentanaMalla = Ventana;
	Prepara(6, TEXT("Renombrar Malla"), TEXT("Cambiar nombre de la Malla"));
	// The box starts from the title the frame shows now, or empty when the frame has no such text
	// block.
	const UTextBlock* Titulo = ShellUtil::Hijo<UTextBlock>(Ventana, TEXT("TextNombreCabecera"));
	LineaNombre(TEXT("Nombre Malla:"), Titulo ? Titulo->GetText().ToString() : FString(), true);
}

void UUserWidDialogoBorrarModi::NativeConstruct()
{
	Super::NativeConstruct();
	// The links and the focus are set up once, even if the widget is constructed again.
	if (Iniciado != 0)
	{
		return;
	}
	const UZendavoGameInstance* J = Juego();
	// The session's own HTTP module comes first; the global one serves when there is no session or
	// it has none.
	Http = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
	ShellUtil::EnlazaPulsado(this, TEXT("ButOk"), this, TEXT("ButOK"));
	ShellUtil::EnlazaPulsado(this, TEXT("ButCancel"), this, TEXT("ButCerrar"));
	ShellUtil::EnlazaPulsado(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	bIsFocusable = true;
	// The set-up ran before the dialog was on screen: a name to type takes the keys once it is.
	UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("EditableNombre"));
	// Modes 2, 3 and 6 have a name to edit; in the others the dialog itself takes the keys.
	if (Caja && (Modo == 2 || Modo == 3 || Modo == 6))
	{
		Caja->SetKeyboardFocus();
	}
	else
	{
		SetKeyboardFocus();
	}
	Iniciado = 1;
}

// Not const, because modes 2 and 3 keep the typed name in Nombre. The route lacks the server's
// address, which EnviarPeticion puts in front; an empty result tells ButOK to send nothing.
FString UUserWidDialogoBorrarModi::ComponePeticion()
{
	const UZendavoGameInstance* J = Juego();
	if (J == nullptr || Modo == 6)
	{
		return FString();
	}
	const FString Sesion = TEXT("&Uk=") + J->IkUser + TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser);
	const FString IdTexto = FString::FromInt(Id);
	const UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("EditableNombre"));
	switch (Modo)
	{
	case 0: return TEXT("/CotizacionComprar?Tipo=Unreal&Estado=Bor&IdVal=") + IdTexto + Sesion;
	case 1: return TEXT("/CotizacionComprar?Tipo=Unreal&Estado=BorCar&IdVal=") + IdTexto + Sesion;
	case 2:
		Nombre = Caja ? Caja->GetText().ToString() : FString();
		// Encoded, a name cannot be read as further parameters: "A&B" travels as "A%26B".
		return TEXT("/CotizacionComprar?Tipo=Unreal&Estado=RenCar&IdVal=") + IdTexto + TEXT("&Nombre=") +
		       FGenericPlatformHttp::UrlEncode(Nombre) + Sesion;
	case 3:
		// In this mode Nombre holds the encoded form, so "Mi Cartera" is kept as "Mi%20Cartera".
		Nombre = FGenericPlatformHttp::UrlEncode(Caja ? Caja->GetText().ToString() : FString());
		if (Nombre.IsEmpty())
		{
			return FString();
		}
		return TEXT("/CotizacionComprar?Tipo=Unreal&Estado=CreCar&Publi=1&Nombre=") + Nombre + Sesion;
	case 4: return TEXT("/CotizacionComprar?Tipo=Unreal&Estado=BorRes&IdVal=") + IdTexto + Sesion;
	case 5: return TEXT("/CotizacionComprar?Tipo=Unreal&Estado=AlarBor&IdAlar=") + IdTexto + Sesion;
	default: return FString();
	}
}

// Mode 6 is settled here and closes at once. The other modes stay open until their reply confirms
// the operation.
void UUserWidDialogoBorrarModi::ButOK()
{
	if (Modo == 6)
	{
		const UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("EditableNombre"));
		ShellUtil::PonTexto(VentanaMalla.Get(), TEXT("TextNombreCabecera"), Caja ? Caja->GetText().ToString() : FString());
		RemoveFromParent();
		return;
	}
	const FString Ruta = ComponePeticion();
	if (!Ruta.IsEmpty())
	{
		// Deleting an alarm reloads the alarms; the remaining modes reload the portfolios.
		EnviarPeticion(Ruta, Modo == 5 ? 2 : 1);
	}
}

void UUserWidDialogoBorrarModi::ButCerrar() { RemoveFromParent(); }

void UUserWidDialogoBorrarModi::EnviarPeticion(FString Ruta, int32 Tipo)
{
	const UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	// Http is set in NativeConstruct; the fallbacks serve a call made before it ran.
	FHttpModule& Modulo = Http ? *Http : (J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get());
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	if (Tipo == 1)
	{
		// BindUObject holds the dialog weakly, so a reply that comes after its destruction does
		// not call it.
		Peticion->OnProcessRequestComplete().BindUObject(this, &UUserWidDialogoBorrarModi::RespuestaCarteras);
	}
	else if (Tipo == 2)
	{
		Peticion->OnProcessRequestComplete().BindUObject(this, &UUserWidDialogoBorrarModi::RespuestaAlarmas);
	}
	UZendavoGameInstance::PreparaPeticion(*Peticion, J->UrlServidor + Ruta);
	Peticion->SetVerb(TEXT("POST"));
	Peticion->ProcessRequest();
}

bool UUserWidDialogoBorrarModi::Recibida(const FHttpResponsePtr& Respuesta, bool bConectado)
{
	if (!bConectado || !Respuesta)
	{
		if (UZendavoGameInstance* J = Juego())
		{
			J->MuestraAviso(0, JuegoComun::TituloErrorServidor, JuegoComun::MensajeErrorEnvio, FString());
		}
		return false;
	}
	// Success needs both code 200 and a body of exactly "0". Any other answer returns false, and
	// the callers then leave the dialog open.
	return Respuesta->GetResponseCode() == 200 && Respuesta->GetContentAsString().Equals(TEXT("0"), ESearchCase::IgnoreCase);
}

// Completes modes 0 to 4. Without a HUD there is nothing to reload, but the dialog still closes.
void UUserWidDialogoBorrarModi::RespuestaCarteras(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!Recibida(Respuesta, bConectado))
	{
		return;
	}
	const UZendavoGameInstance* J = Juego();
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->AbrirCarteras(-2);
	}
	RemoveFromParent();
}

// Completes mode 5, the one mode sent as kind 2.
void UUserWidDialogoBorrarModi::RespuestaAlarmas(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!Recibida(Respuesta, bConectado))
	{
		return;
	}
	const UZendavoGameInstance* J = Juego();
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->AbrirAlarmas(-2);
	}
	RemoveFromParent();
}
