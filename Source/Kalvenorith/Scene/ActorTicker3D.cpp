#include "Scene/ActorTicker3D.h"

#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(AActorTicker3D) { KPROP(Pantalla); }

AActorTicker3D::AActorTicker3D()
{
	Pantalla = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Pantalla"));
	RootComponent = Pantalla.Get();
}

void AActorTicker3D::ActualizaValor(FDatosGrafico Datos)
{
	Llamadas.Add(TEXT("ActualizaValor ") + Datos.ISIN);
	if (!bTieneReferencia)
	{
		Referencia = Datos;
		bTieneReferencia = true;
	}
	Logo = ShellUtil::LogoDeValor(Datos.ISIN);
	TextoNombre = Datos.NombreLargo;
	TextoPrecio = FString::Printf(TEXT("%.4f"), Datos.Ultimo);
	const float Cambio = UZendavoGameInstance::CalculaDiferencia(Datos.Ultimo, Referencia.Anterior);
	TextoCambio = FString::Printf(TEXT("%.2f%%"), Cambio);
	ColorPantalla = Cambio > 0.f   ? FLinearColor(0.02f, 0.45f, 0.05f, 1.f)
	                : Cambio < 0.f ? FLinearColor(0.55f, 0.03f, 0.03f, 1.f)
	                               : FLinearColor(0.05f, 0.15f, 0.45f, 1.f);
	Valor = std::move(Datos);
}

void AActorTicker3D::PideValor()
{
	Llamadas.Add(TEXT("PideValor ") + Valor.ISIN);
	if (Valor.ISIN.IsEmpty())
	{
		return;
	}
	UZendavoGameInstance* Juego = GetGameInstance<UZendavoGameInstance>();
	const FString Base = Juego ? Juego->UrlServidor : FString();
	const TSharedRef<IHttpRequest> Peticion = FHttpModule::Get().CreateRequest();
	Peticion->OnProcessRequestComplete().BindUObject(this, &AActorTicker3D::ValorRecibido);
	FString Ruta = Base + TEXT("/ValoresPidoUnreal?Tipo=4&&ISIN=") + Valor.ISIN + TEXT("&Plaza=") + Valor.Plaza;
	Ruta.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	Peticion->SetURL(Ruta);
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Peticion->ProcessRequest();
}

void AActorTicker3D::ValorRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!bConectado || !Respuesta.IsValid() || Respuesta->GetResponseCode() != 200 || !IsValid(this))
	{
		return;
	}
	FDatosGrafico Datos = UZendavoGameInstance::ParseaDatosGrafico(Respuesta->GetContentAsString(), 0, INDEX_NONE);
	if (!Datos.ISIN.IsEmpty() && Datos.ISIN != TEXT("0"))
	{
		ActualizaValor(std::move(Datos));
	}
}
