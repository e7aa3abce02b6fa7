/*
 * Lets the user create a price alarm or change an existing one, and sends it to the server.
 * AbrirNueva or AbrirModificar fills the controls and sets Modificar, which decides how
 * ComponePeticion later builds the route from those controls. ButAlarma sends that route, and
 * RespuestaAlarma closes the dialog only when the server accepts. TecladoShow on the game instance
 * is raised on construction and lowered in ButCerrar, so closing has to go through that method.
 */
#include "Portfolio/UserWidDialogoAlarma.h"

#include "ChartWindows/UserWidToogle.h"
#include "Session/ZendavoGameInstance.h"
#include "Session/ZendavoGameInstanceComun.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidDialogoAlarma)
{
	KFUNC(ButAlarma);
	KFUNC(ButCerrar);
}

namespace
{
	// The state is set by calling the toggle's Ponerestado by name, so it works for any widget
	// class that has such a function. The last true lets the call reach a function not marked as
	// exec, and the null device swallows its messages.
	void PonEstado(const UUserWidget* Dialogo, const TCHAR* Nombre, bool Encendido)
	{
		if (UUserWidget* Toggle = ShellUtil::Hijo<UUserWidget>(Dialogo, Nombre))
		{
			if (UUserWidToogle* Opcion = Cast<UUserWidToogle>(Toggle))
			{
				Opcion->ComoOpcion();
			}
			FOutputDeviceNull Nulo;
			Toggle->CallFunctionByNameWithArguments(Encendido ? TEXT("Ponerestado true") : TEXT("Ponerestado false"), Nulo, nullptr, true);
		}
	}

	// "1" while the toggle shows its option on: its image hidden.
	const TCHAR* Opcion(const UUserWidget* Dialogo, const TCHAR* Nombre)
	{
		const UWidget* Imagen = ShellUtil::Hijo(ShellUtil::Hijo<UUserWidget>(Dialogo, Nombre), TEXT("Image"));
		// Hidden and collapsed both count as on; if no image is found the answer is "0".
		const bool Encendida =
		    Imagen && (Imagen->GetVisibility() == ESlateVisibility::Hidden || Imagen->GetVisibility() == ESlateVisibility::Collapsed);
		return Encendida ? TEXT("1") : TEXT("0");
	}

	// Turns A&B into A%26B, for example, so the ampersand stays part of the value.
	FString Codifica(const FString& Texto) { return FGenericPlatformHttp::UrlEncode(Texto); }
}

UZendavoGameInstance* UUserWidDialogoAlarma::Juego() const { return ShellUtil::GetJuego(this); }

void UUserWidDialogoAlarma::NativeConstruct()
{
	Super::NativeConstruct();
	UZendavoGameInstance* J = Juego();
	// A widget can be constructed again when it is put back on screen; the flag keeps the buttons
	// from being bound twice, while TecladoShow below is raised each time.
	if (!Construido)
	{
		Http = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
		ShellUtil::EnlazaBoton(this, TEXT("ButAlarma"), this, TEXT("ButAlarma"));
		ShellUtil::EnlazaPulsado(this, TEXT("ButCancel"), this, TEXT("ButCerrar"));
		ShellUtil::EnlazaPulsado(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
		Construido = true;
	}
	// A text-entry dialog is open.
	if (J)
	{
		J->TecladoShow = true;
	}
}

void UUserWidDialogoAlarma::AbrirNueva(FDatosGrafico Cotizacion)
{
	// The argument is moved from here, so the lines below read Valor and not Cotizacion.
	Valor = std::move(Cotizacion);
	ISIN = Valor.ISIN;
	Plaza = Valor.Plaza;
	Modificar = 0;
	if (USpinBox* Spin = ShellUtil::Hijo<USpinBox>(this, TEXT("SpinAlarma")))
	{
		Spin->SetValue(Valor.Ultimo);
	}
	ShellUtil::PonTexto(this, TEXT("TextCabecera"), TEXT("Alarma ") + Valor.NombreLargo);
	ShellUtil::PonTexto(this, TEXT("TextAlarmaBoton"), TEXT("Nueva Alarma"));
	PonEstado(this, TEXT("WidUserToogleAviso"), true);
	PonEstado(this, TEXT("WidUserToogleTop"), false);
	PonEstado(this, TEXT("WidUserToogleEmail"), false);
}

void UUserWidDialogoAlarma::AbrirModificar(const FDatosGrafico& Cotizacion, const FDatosAlarma& Alarma)
{
	Valor = Cotizacion;
	Id = Alarma.IdAlarma;
	ISIN = Cotizacion.ISIN;
	Plaza = Cotizacion.Plaza;
	Modificar = 1;
	Tipo = Alarma.Tipo;
	if (USpinBox* Spin = ShellUtil::Hijo<USpinBox>(this, TEXT("SpinAlarma")))
	{
		Spin->SetValue(Alarma.Precio);
	}
	ShellUtil::PonTexto(this, TEXT("TextCabecera"), TEXT("Modificar ") + Cotizacion.NombreLargo);
	if (UComboBoxString* Combo = ShellUtil::Hijo<UComboBoxString>(this, TEXT("ComboTipoAlarma")))
	{
		// The alarm's type is used as the list index, and ComponePeticion sends the index back as
		// the type, so the order of the options must follow the type numbers.
		Combo->SetSelectedIndex(Tipo);
	}
	ShellUtil::PonTexto(this, TEXT("TextAlarmaBoton"), TEXT("Modificar Alarma"));
	if (SinUmbral(Tipo))
	{
		// An alarm without a threshold keeps its own codes in place of the quote's. Its price and
		// type controls are hidden, and ComponePeticion does not use them.
		ISIN = Alarma.ISIN;
		Plaza = Alarma.Plaza;
		ShellUtil::Visibilidad(this, TEXT("HorizontalBoxAlarma"), ESlateVisibility::Collapsed);
		ShellUtil::Visibilidad(this, TEXT("HorizontalTipo"), ESlateVisibility::Collapsed);
	}
	PonEstado(this, TEXT("WidUserToogleAviso"), Alarma.Aviso == 1);
	PonEstado(this, TEXT("WidUserToogleTop"), Alarma.Top == 1);
	PonEstado(this, TEXT("WidUserToogleEmail"), Alarma.Email == 1);
}

FString UUserWidDialogoAlarma::ComponePeticion() const
{
	const UZendavoGameInstance* J = Juego();
	const USpinBox* Spin = ShellUtil::Hijo<USpinBox>(this, TEXT("SpinAlarma"));
	const UComboBoxString* Combo = ShellUtil::Hijo<UComboBoxString>(this, TEXT("ComboTipoAlarma"));
	// Four decimals are always sent: 12.5 becomes 12.5000, and a missing spin box gives 0.0000.
	const FString Precio = FString::Printf(TEXT("%.4f"), Spin ? Spin->GetValue() : 0.0f);
	const int32 Elegido = Combo ? Combo->GetSelectedIndex() : 0;
	const bool bSinUmbral = Modificar == 1 && SinUmbral(Tipo);
	FString Ruta = FString(TEXT("/CotizacionComprar?Estado=")) + (Modificar == 1 ? TEXT("AlarModNue") : TEXT("Alar"));
	Ruta += FString(TEXT("&ConEmail=")) + Opcion(this, TEXT("WidUserToogleEmail"));
	// Email=No is fixed text; the user's choice about mail travels in ConEmail above.
	Ruta += FString(TEXT("&Email=No&Sonido=")) + Opcion(this, TEXT("WidUserToogleAviso"));
	Ruta += FString(TEXT("&Prio=")) + Opcion(this, TEXT("WidUserToogleTop"));
	// The codes, and a user's name, are the user's own text: encoded, they cannot add a parameter.
	Ruta += TEXT("&ISIN=") + Codifica(ISIN) + TEXT("&Plaza=") + Codifica(Plaza);
	// Without a threshold the parameter stays but is empty, and the type is the stored one, not
	// the list's.
	Ruta += TEXT("&Precio=") + (bSinUmbral ? FString() : Precio);
	Ruta += TEXT("&Tipo=") + FString::FromInt(bSinUmbral ? Tipo : Elegido);
	if (Modificar == 1)
	{
		Ruta += TEXT("&IdAlar=") + FString::FromInt(Id);
	}
	if (J)
	{
		Ruta += TEXT("&Uk=") + Codifica(J->IkUser) + TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser);
	}
	return Ruta;
}

void UUserWidDialogoAlarma::EnviarPeticion(FString Ruta, int32)
{
	const UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	FHttpModule& Modulo = Http ? *Http : (J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get());
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// Bound before the request starts. The binding holds the dialog weakly, so an answer that
	// arrives after it is destroyed is dropped.
	Peticion->OnProcessRequestComplete().BindUObject(this, &UUserWidDialogoAlarma::RespuestaAlarma);
	UZendavoGameInstance::PreparaPeticion(*Peticion, J->UrlServidor + Ruta);
	// Set after PreparaPeticion so that POST is the verb that stands; the data itself travels in
	// the URL.
	Peticion->SetVerb(TEXT("POST"));
	Peticion->ProcessRequest();
}

void UUserWidDialogoAlarma::ButAlarma() { EnviarPeticion(ComponePeticion(), 1); }

// No connection or no response shows a notice and leaves the dialog open. Success needs both code
// 200 and a body of exactly "0"; then the alarm list is opened and the dialog closes.
void UUserWidDialogoAlarma::RespuestaAlarma(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	UZendavoGameInstance* J = Juego();
	if (!bConectado || !Respuesta)
	{
		if (J)
		{
			J->MuestraAviso(0, JuegoComun::TituloErrorServidor, JuegoComun::MensajeErrorEnvio, FString());
		}
		return;
	}
	// Any other answer is a refusal: the dialog stays open for another try.
	if (Respuesta->GetResponseCode() != 200 || !Respuesta->GetContentAsString().Equals(TEXT("0"), ESearchCase::IgnoreCase))
	{
		// A 200 with another body, even "0" followed by a line break, ends here too.
		return;
	}
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->AbrirAlarmas(-2);
	}
	ButCerrar();
}

// Shared by both close buttons and by an accepted request. It lowers the flag raised in
// NativeConstruct before the dialog leaves the screen.
void UUserWidDialogoAlarma::ButCerrar()
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->TecladoShow = false;
	}
	RemoveFromParent();
}
