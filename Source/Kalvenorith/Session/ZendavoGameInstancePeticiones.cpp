// The game instance's requests: the sender by channel, the form post, the notice dialog and the replies of the small channels.
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"
#include "Session/ZendavoGameInstance.h"
#include "Session/ZendavoGameInstanceComun.h"
#include "Shell/HUDZendavo.h"
#include "Shell/UserWidgetAviso.h"

using namespace JuegoComun;

namespace
{
	// Only 200 counts as an answer to read: a 204 or a 404 gives false. IsValid comes first
	// because the second test dereferences the pointer.
	bool EsCorrecta(const FHttpResponsePtr& Respuesta) { return Respuesta.IsValid() && Respuesta->GetResponseCode() == 200; }
}

// The namespace must be spelled out: the bare name would find this member first and call itself
// without end.
bool UZendavoGameInstance::EsDireccionAbsoluta(const FString& Ruta) { return JuegoComun::EsDireccionAbsoluta(Ruta); }

// Canal picks the handler that will read the reply. A channel without a case still sends its
// request, but nobody hears the answer. Channels 1 and 11 go out as POST with an empty body.
void UZendavoGameInstance::EnviaPeticion(FString Ruta, int32 Canal)
{
	// A full address is left alone, so callers can reach a host other than UrlServidor through the
	// same channels.
	if (!EsDireccionAbsoluta(Ruta))
	{
		Ruta = UrlServidor + Ruta;
	}
	FHttpModule& Modulo = ModuloHttp ? *ModuloHttp : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	FHttpRequestCompleteDelegate& Completa = Peticion->OnProcessRequestComplete();
	switch (Canal)
	{
	case 1:
		Completa.BindUObject(this, &UZendavoGameInstance::LoginRecibido);
		Peticion->SetVerb(TEXT("POST"));
		break;
	case 6: Completa.BindUObject(this, &UZendavoGameInstance::VersionRecibida); break;
	case 2: Completa.BindUObject(this, &UZendavoGameInstance::ListaRecibida); break;
	case 3: Completa.BindUObject(this, &UZendavoGameInstance::FavoritoRecibido); break;
	case 7: Completa.BindUObject(this, &UZendavoGameInstance::ServidoresRecibidos); break;
	case 4:
	case 5:
	{
		// The text starts with "&", so paths for channels 4 and 5 must already carry a "?" query.
		Ruta += Personaje.TrEsp == 1 ? TEXT("&hif=1") : TEXT("&hif=0");
		// A world reply for a level that has been left is dropped: it would dress the next level's actors.
		const TWeakObjectPtr<UWorld> Mundo = GetWorld();
		const bool bLista = Canal == 4;
		// The weak binding skips the lambda once the game instance is gone, as BindUObject does
		// for the other channels. A destroyed world reads as null from Mundo and so also differs
		// from the current one.
		Completa.BindWeakLambda(this,
		    [this, Mundo, bLista](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado)
		    {
			    if (Mundo.Get() != GetWorld())
			    {
				    UE_LOG(LogZendavo, Display, TEXT("World reply for a level that was left; dropped"));
				    return;
			    }
			    bLista ? ListaMundoRecibida(P, R, bConectado) : ValorMundoRecibido(P, R, bConectado);
		    });
		break;
	}
	case 62: Completa.BindUObject(this, &UZendavoGameInstance::ConfiguracionRecibida); break;
	case 10: Completa.BindUObject(this, &UZendavoGameInstance::PeticionRecibida); break;
	case 11:
		Completa.BindUObject(this, &UZendavoGameInstance::LoginExternoRecibido);
		Peticion->SetVerb(TEXT("POST"));
		break;
	default: break;
	}
	// Must follow the switch, because channels 4 and 5 are still extending Ruta there.
	PreparaPeticion(*Peticion, Ruta);
	Peticion->ProcessRequest();
}

void UZendavoGameInstance::PreparaPeticion(IHttpRequest& Peticion, FString Url)
{
	// Only blanks are escaped: "a b" becomes "a%20b", while "&" or "#" inside a value would pass
	// as they are. Callers encode such values themselves, as CambiaPersonaje does.
	Url.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	Peticion.SetURL(Url);
	Peticion.SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion.SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
}

// Ruta is prefixed with UrlServidor in every case, so unlike EnviaPeticion this takes only server
// paths. Cuerpo must arrive already form-encoded.
void UZendavoGameInstance::EnviaFormulario(FString Ruta, FString Cuerpo, int32 SinRespuestaEsperada)
{
	Ruta = UrlServidor + Ruta;
	FHttpModule& Modulo = ModuloHttp ? *ModuloHttp : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// Any value but 0 leaves the request without a handler, so a failure goes unnoticed too.
	if (SinRespuestaEsperada == 0)
	{
		Peticion->OnProcessRequestComplete().BindUObject(this, &UZendavoGameInstance::ActualizacionRecibida);
	}
	PreparaPeticion(*Peticion, Ruta);
	Peticion->SetContentAsString(Cuerpo);
	Peticion->SetVerb(TEXT("POST"));
	Peticion->ProcessRequest();
}

void UZendavoGameInstance::MuestraAviso(int32 Tipo, FString Titulo, FString Mensaje, FString Enlace)
{
	UClass* Clase = LoadClass<UUserWidgetAviso>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetAviso.WidgetAviso_C"));
	if (Tipo == 0)
	{
		// For Tipo 0 the caller's title and message are replaced, so the reply handlers' server
		// error texts never reach the dialog.
		Titulo = TEXT("Error en la conexion a Internet.");
		Mensaje = TEXT(
		    "No hay conexion a internet, verifica que estas conectado o que has dado permisos a Zendavo para poder acceder a internet.");
	}
	UE_LOG(LogZendavo, Warning, TEXT("Aviso %d: %s - %s"), Tipo, *Titulo, *Mensaje);
	UUserWidgetAviso* Aviso = nullptr;
	// Repeated connection failures share one dialog instead of stacking. Every other Tipo creates
	// its own, which then becomes the one a later failure reuses.
	if (Tipo == 0 && AvisoActual.IsValid())
	{
		Aviso = AvisoActual.Get();
		// A failed request must not turn a forced update into a dialog that merely closes.
		if (Aviso->Tipo == 5)
		{
			return;
		}
	}
	else
	{
		Aviso = Clase ? CreateWidget<UUserWidgetAviso>(this, Clase) : nullptr;
		if (Aviso == nullptr)
		{
			return;
		}
		AvisoActual = Aviso;
	}
	Aviso->Tipo = Tipo;
	Aviso->Titulo = Titulo;
	Aviso->Mensaje = Mensaje;
	Aviso->Enlace = Enlace;
	if (Aviso->IsInViewport())
	{
		// A reused dialog keeps what it shows.
		return;
	}
	AHUDZendavo* Hud = HUD.Get();
	// On mobile, a Tipo of 2 or more goes into the HUD's box. Tipo 0 and 1, or any notice raised
	// before there is a HUD, go straight to the viewport.
	if (Mobile && Tipo > 1 && Hud != nullptr)
	{
		Hud->MuestraEnCaja(Aviso);
	}
	else
	{
		Aviso->AddToViewport(0);
	}
}

void UZendavoGameInstance::ListaRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (SinRespuesta(Respuesta, bConectado))
	{
		MuestraAviso(0, TituloErrorServidor, MensajeErrorEnvio, FString());
	}
	else if (EsCorrecta(Respuesta))
	{
		// LeeListaFilas appends to ListaFilas, so rows from an earlier reply stay in front of
		// these.
		LeeListaFilas(Respuesta->GetContentAsString());
	}
}

void UZendavoGameInstance::FavoritoRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (SinRespuesta(Respuesta, bConectado))
	{
		MuestraAviso(0, TituloErrorServidor, MensajeErrorEnvio, FString());
		return;
	}
	if (!EsCorrecta(Respuesta))
	{
		return;
	}
	const FString Cuerpo = Respuesta->GetContentAsString();
	FDatosGrafico Favorito = ParseaDatosGrafico(Cuerpo, 0, INDEX_NONE);
	// The server's refusal ("0": unknown value, no session) is no value to keep.
	if (Favorito.ISIN.IsEmpty() || Favorito.ISIN == TEXT("0"))
	{
		UE_LOG(LogZendavo, Warning, TEXT("Favorito rechazado por el servidor"));
		return;
	}
	// The newest favourite goes first. It is stored before the HUD is looked up, so it is kept
	// even when there is no HUD to show it.
	Favoritos.Insert(std::move(Favorito), 0);
	AHUDZendavo* Hud = HUD.Get();
	if (Hud == nullptr)
	{
		return;
	}
	Hud->ButFavoritos();
	Hud->ButCambioFavorito();
	// Contenido is read after the two HUD calls, so the panel refreshed is the one they leave in
	// place.
	if (UUserWidContenido* Panel = Cast<UUserWidContenido>(Hud->Contenido.Get()))
	{
		Panel->ActualizaFavoritos();
	}
}

void UZendavoGameInstance::PeticionRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	// Only a failure is worth telling; the body is not read.
	if (SinRespuesta(Respuesta, bConectado))
	{
		MuestraAviso(0, TituloErrorServidor, MensajeErrorEnvio, FString());
	}
}

void UZendavoGameInstance::ConfiguracionRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (SinRespuesta(Respuesta, bConectado))
	{
		MuestraAviso(0, TituloErrorServidor, MensajeErrorEnvio, FString());
	}
	else if (EsCorrecta(Respuesta))
	{
		// Replaced only by a 200 reply; after any other answer the earlier configuration text
		// stays.
		ConfiguracionXML = Respuesta->GetContentAsString();
	}
}
