/*
 * Turns a kind, an ISIN and a market code into one HTTP GET and hands its reply back to the
 * sender. Envia asks Url for the address, Url asks Ruta for the path, and Ruta begins with
 * EsValida, so an invalid request comes out as an empty string at each level and nothing is sent.
 * The callback carries its own copy of the request, which lets Acepta compare a late reply with
 * what is shown by then.
 */
#include "Chart/PeticionGrafico.h"

#include "CoreUObject/Object.h"
#include "Http/HttpModule.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

#include <utility>

namespace
{
	// The markets whose today's series the intraday service serves.
	bool MercadoDelServicio(const FString& Plaza) { return Plaza == TEXT("65") || Plaza == TEXT("67"); }
}

FPeticionGrafico::FServidores FPeticionGrafico::FServidores::De(const UZendavoGameInstance& Juego)
{
	return {Juego.UrlServidor, Juego.UrlWeb, Juego.UrlIntradia, Juego.Personaje.TrEsp == 1};
}

bool FPeticionGrafico::EsValida() const
{
	return Tipo >= Cotizacion && Tipo <= IntradiaDias && ShellUtil::EsCodigo(ISIN) && ShellUtil::EsCodigo(Plaza);
}

FString FPeticionGrafico::Ruta() const
{
	if (!EsValida())
	{
		return FString();
	}
	// Encoded all the same: the codes go into the address whatever the check lets through.
	const FString I = FPlatformHttp::UrlEncode(ISIN);
	const FString P = FPlatformHttp::UrlEncode(Plaza);
	switch (Tipo)
	{
	case Cotizacion: return TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=") + I + TEXT("&Plaza=") + P;
	case Historico: return TEXT("/GrafHisto/GrH") + I + P + TEXT(".html");
	case Intradia:
		return MercadoDelServicio(Plaza) ? TEXT("/DatosIntradia.aspx?ISIN=") + I + TEXT("&Plaza=") + P
		                                 : TEXT("/GrafIntraPruNu/GrINu") + I + P + TEXT(".html");
	// Only IntradiaDias gets here, since EsValida has turned away every kind outside 0 to 3.
	default: return TEXT("/GrafIntraHis/InTodNew") + I + P + TEXT(".html");
	}
}

FString FPeticionGrafico::Url(const FServidores& Servidores) const
{
	const FString Camino = Ruta();
	if (Camino.IsEmpty())
	{
		return FString();
	}
	if (Tipo == Cotizacion)
	{
		return Servidores.Datos + Camino + (Servidores.bHif ? TEXT("&hif=1") : TEXT("&hif=0"));
	}
	// Has to be the same test as in Ruta, or the intraday service's query would go to the web
	// host.
	const bool bServicio = Tipo == Intradia && MercadoDelServicio(Plaza);
	return (bServicio ? Servidores.Intradia : Servidores.Web) + Camino;
}

bool FPeticionGrafico::Acepta(const FRespuestaGrafico& Respuesta, const FString& ISINMostrado, const FString& PlazaMostrada) const
{
	return !Respuesta.bRespuesta || (ISINMostrado == ISIN && PlazaMostrada == Plaza);
}

bool FPeticionGrafico::Envia(FHttpModule& Modulo, const FServidores& Servidores, const UObject* Dueno, FAlTerminar AlTerminar) const
{
	const FString Direccion = Url(Servidores);
	if (Direccion.IsEmpty())
	{
		return false;
	}
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	Peticion->OnProcessRequestComplete().BindWeakLambda(Dueno,
	    [Enviada = *this, AlTerminar = std::move(AlTerminar)](FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
	    {
		    FRespuestaGrafico Llegada;
		    // An HTTP error such as 404 still counts as a reply, with its code in Estado; only a
		    // failed connection or a null response does not.
		    Llegada.bRespuesta = bConectado && Respuesta.IsValid();
		    Llegada.Estado = Llegada.bRespuesta ? Respuesta->GetResponseCode() : 0;
		    Llegada.Cuerpo = Llegada.bRespuesta ? Respuesta->GetContentAsString() : FString();
		    AlTerminar(Enviada, Llegada);
	    });
	Peticion->SetURL(Direccion);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Peticion->ProcessRequest();
	// True tells only that the request was handed over; a failed connection shows later as
	// bRespuesta false.
	return true;
}
