#include "Session/ZendavoGameInstance.h"

#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/Character.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"
#include "ImageWrapper/IImageWrapperModule.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidTicker.h"
#include "MarketCalendar/MarketCalendar.h"
#include "Render2D/Texture2D.h"
#include "Scene/ActorTicker.h"
#include "Scene/ActorTicker3D.h"
#include "Scene/ActorTickerMadrid.h"
#include "Scene/MeshCotizacion.h"
#include "Session/LectorCampos.h"
#include "Session/PaginaDiaria.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Shell/ThirdPersonCharacter.h"
#include "Shell/UserWidServerListaPeq.h"
#include "Shell/UserWidgetAviso.h"
#include "Social/UserWidChatMensajes.h"
#include "Json/JsonObjectConverter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

DEFINE_LOG_CATEGORY(LogZendavo);

IMPLEMENT_KALV_CLASS(UZendavoGameInstance)
{
	KPROP(ISIN);
	KPROP(IdUserNew);
	KPROP(IkUser);
	KPROP(Pass);
	KPROP(Personaje);
	KPROP(VentanasWorkDef);
	KPROP(VentanasValorDef);
	KPROP(VentanasValor2D);
	KPROP(BuscarValoresGuardo);
	KPROP(BuscarUsuarioGuardo);
	KPROP(VenMercadoIns);
	KPROP(VenCarteraIns);
	KPROP(VenChatIns);
	KPROP(VenAlarmasIns);
	KPROP(VenGraficoIns);
	KPROP(VenTicksIns);
	KPROP(VenUserIns);
	KPROP(VenNoticiasIns);
	KPROP(VenTecnicoIns);
	KPROP(VenInfoIns);
	KPROP(ZendavoVariables);
	KPROP(AutoLogin);
	KPROP(ServerNombre);
	KPROP(ServerID);
	KPROP(TecladoShow);
	KPROP(Mobile);

	KFUNC(InitJuego);
	KFUNC(Login);
	KFUNC(DeepLink);
	KFUNC(BotonAtras);
	KFUNC(CambioMapa);
	KFUNC(OcultoUsuario);
	KFUNC(AcceptClicked);
	KFUNC(AcceptClickedPrivado);
	KFUNC(PreparaMundo);
	KFUNC(ConectaServidor);
}

namespace
{
	using FVista = std::u16string_view;

	FVista Vista(const FString& Texto) { return FVista(*Texto, static_cast<SIZE_T>(Texto.Len())); }

	// Mid with the engine's clamping: out-of-range starts and counts give what is there.
	FVista Trozo(FVista Texto, int64 Inicio, int64 Cuenta = std::numeric_limits<int32>::max())
	{
		const int64 Largo = static_cast<int64>(Texto.size());
		const int64 Desde = std::clamp<int64>(Inicio, 0, Largo);
		const int64 Hasta = std::clamp<int64>(Inicio + std::max<int64>(Cuenta, 0), Desde, Largo);
		return Texto.substr(static_cast<SIZE_T>(Desde), static_cast<SIZE_T>(Hasta - Desde));
	}

	// Leading whole number, as C's atoi: blanks first, a sign, digits; anything else ends it. A date
	// part that begins with "0" loses every "0" before it is read (05 is 5, 00 is 0).
	int32 LeeParteCon(FVista Texto, bool bSinCeros)
	{
		SIZE_T I = 0;
		const auto Salta = [&]
		{
			while (bSinCeros && I < Texto.size() && Texto[I] == u'0')
			{
				++I;
			}
		};
		Salta();
		while (I < Texto.size() && FChar::IsWhitespace(Texto[I]))
		{
			++I;
			Salta();
		}
		bool bNegativo = false;
		if (I < Texto.size() && (Texto[I] == u'-' || Texto[I] == u'+'))
		{
			bNegativo = Texto[I] == u'-';
			++I;
			Salta();
		}
		int64 Valor = 0;
		for (; I < Texto.size() && FChar::IsDigit(Texto[I]); ++I, Salta())
		{
			Valor = std::min<int64>(Valor * 10 + (Texto[I] - u'0'), std::numeric_limits<int32>::max() + int64(1));
		}
		Valor = bNegativo ? -Valor : Valor;
		return static_cast<int32>(std::clamp<int64>(Valor, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
	}

	// Short runs of plain digits, as nearly every date part is, read straight.
	bool SoloCifras(FVista Texto, int32& Valor)
	{
		if (Texto.empty() || Texto.size() > 9)
		{
			return false;
		}
		int32 Suma = 0;
		for (const TCHAR C : Texto)
		{
			const uint32 Cifra = static_cast<uint32>(C) - u'0';
			if (Cifra > 9)
			{
				return false;
			}
			Suma = Suma * 10 + static_cast<int32>(Cifra);
		}
		Valor = Suma;
		return true;
	}

	int32 Atoi(FVista Texto)
	{
		int32 Valor = 0;
		return SoloCifras(Texto, Valor) ? Valor : LeeParteCon(Texto, false);
	}

	int32 LeeParte(FVista Parte)
	{
		const bool bSinCeros = !Parte.empty() && Parte[0] == u'0';
		int32 Valor = 0;
		// Dropping the zeros of "05" or "00" changes nothing; of "010" it does.
		return (!bSinCeros || Parte.size() <= 2) && SoloCifras(Parte, Valor) ? Valor : LeeParteCon(Parte, bSinCeros);
	}

	// Splits Texto at the first Separador; without one the whole text is the part and nothing is left.
	bool Corta(FVista& Texto, TCHAR Separador, FVista& Parte)
	{
		const SIZE_T Pos = Texto.find(Separador);
		if (Pos == FVista::npos)
		{
			Parte = Texto;
			Texto = FVista();
			return false;
		}
		Parte = Texto.substr(0, Pos);
		Texto = Texto.substr(Pos + 1);
		return true;
	}

	// A calendar date with a time of day added as given, so an hour of 24 or a minute of 60 rolls
	// over as the server's texts expect. A date that is not a calendar date becomes 2000-01-01.
	FDateTime ComponeFecha(int32 Anio, int32 Mes, int32 Dia, int32 Hora, int32 Minuto, int32 Segundo)
	{
		if (!FDateTime::Validate(Anio, Mes, Dia, 0, 0, 0, 0))
		{
			Anio = 2000;
			Mes = 1;
			Dia = 1;
		}
		return FDateTime(Anio, Mes, Dia) + FTimespan(Hora, Minuto, Segundo);
	}

	// The time part of a fixed-place date-time: it starts with the blank after the date; the hour
	// runs to the first ":", minute and second are the two characters after it and after the next.
	void LeeHoraFija(FVista Tiempo, int32& Hora, int32& Minuto, int32& Segundo)
	{
		const SIZE_T DosPuntos = Tiempo.find(u':');
		if (DosPuntos == FVista::npos)
		{
			Hora = LeeParte(Trozo(Tiempo, 1));
			Minuto = 0;
			Segundo = 0;
		}
		else
		{
			const int64 Pos = static_cast<int64>(DosPuntos);
			Hora = LeeParte(Trozo(Tiempo, 1, Pos - 1));
			Minuto = LeeParte(Trozo(Tiempo, Pos + 1, 2));
			Segundo = LeeParte(Trozo(Tiempo, Pos + 4, 2));
		}
		// The server writes the opening of a session as hour 0, and an hour after 24 as no hour.
		if (Hora == 0)
		{
			Hora = 8;
		}
		else if (Hora > 24)
		{
			Hora = 0;
		}
		if (Minuto > 60)
		{
			Minuto = 0;
		}
		if (Segundo > 60)
		{
			Segundo = 0;
		}
	}

	// The last-trade time of a quote record: yyyy-mm-dd h:mm:ss. False for a text that is no date.
	bool LeeFechaCotizacion(FVista Campo, FDateTime& Fecha)
	{
		static constexpr FVista SinHora[] = {u"1-01-01 0:00:00", u"2001-01-01 0:00:00", u"2001/01/01 0:00:00"};
		for (const FVista Marca : SinHora)
		{
			if (Campo == Marca)
			{
				// The server's way of saying "no trade yet".
				Fecha = FDateTime::Now();
				return true;
			}
		}
		const int32 Anio = Atoi(Trozo(Campo, 0, 4));
		const int32 Mes = LeeParte(Trozo(Campo, 5, 2));
		const int32 Dia = LeeParte(Trozo(Campo, 8, 2));
		if (!FDateTime::Validate(Anio, Mes, Dia, 0, 0, 0, 0))
		{
			return false;
		}
		int32 Hora = 0;
		int32 Minuto = 0;
		int32 Segundo = 0;
		LeeHoraFija(Trozo(Campo, 10), Hora, Minuto, Segundo);
		if (Hora > 23)
		{
			Hora = 0;
		}
		Fecha = FDateTime(Anio, Mes, Dia) + FTimespan(Hora, Minuto, Segundo);
		return true;
	}

	// "." every three digits of a run of decimal digits.
	FString AgrupaMiles(FVista Cifras)
	{
		std::u16string Salida;
		Salida.reserve(Cifras.size() + Cifras.size() / 3);
		for (SIZE_T I = 0; I < Cifras.size(); ++I)
		{
			if (I > 0 && (Cifras.size() - I) % 3 == 0)
			{
				Salida += u'.';
			}
			Salida += Cifras[I];
		}
		return FString(std::move(Salida));
	}

	FString AgrupaMiles(uint64 Valor) { return AgrupaMiles(Vista(FString(std::to_string(Valor)))); }

	// The quote hub's own calendar: the shared tables as they stood through 2022.
	MarketCalendar::Calendar CalendarioDe(const FString& Plaza)
	{
		return MarketCalendar::CalendarOf(MarketCalendar::Classify(Vista(Plaza)), MarketCalendar::HolidayTables::Through2022);
	}

}

namespace
{
	// The local data server answers the data and the web paths alike.
	const TCHAR* const UrlPorDefecto = TEXT("http://127.0.0.1:8421");
	const TCHAR* const TituloErrorServidor = TEXT("Error en Servidor");
	const TCHAR* const MensajeErrorEnvio = TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo.");

	// Only a scheme picks the host: a path that merely holds "http" somewhere is still a path.
	bool EsDireccionAbsoluta(const FString& Ruta)
	{
		return Ruta.StartsWith(TEXT("http://"), ESearchCase::IgnoreCase) || Ruta.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase);
	}

	FString LeeAjusteUrl(const char* Variable)
	{
		const char* Valor = std::getenv(Variable);
		if (Valor == nullptr || *Valor == 0)
		{
			return UrlPorDefecto;
		}
		FString Url = FString(Valor).TrimStartAndEnd();
		if (!EsDireccionAbsoluta(Url))
		{
			UE_LOG(LogZendavo, Error, TEXT("%s is not an http:// or https:// address; using %s"), Variable, UrlPorDefecto);
			return UrlPorDefecto;
		}
		while (Url.EndsWith(TEXT("/")))
		{
			Url.LeftChopInline(1);
		}
		return Url;
	}

	bool SinRespuesta(const FHttpResponsePtr& Respuesta, bool bConectado) { return !bConectado || !Respuesta.IsValid(); }
	bool EsCorrecta(const FHttpResponsePtr& Respuesta) { return Respuesta.IsValid() && Respuesta->GetResponseCode() == 200; }
}

UZendavoGameInstance::UZendavoGameInstance()
    : UrlServidor(LeeAjusteUrl("KALV_SERVER_URL")), UrlWeb(LeeAjusteUrl("KALV_WEB_URL")), UrlIntradia(LeeAjusteUrl("KALV_INTRADAY_URL")),
      UrlCondiciones(UrlWeb + TEXT("/Condiciones"))
{
	GraficoDefecto.TipoGrafico = 2;
}

void UZendavoGameInstance::Init()
{
	Super::Init();
	ModuloHttp = &FHttpModule::Get();
	FOutputDeviceNull Nulo;
	CallFunctionByNameWithArguments(TEXT("CargarPartida"), Nulo, nullptr, true);
	HoraRespuesta = FDateTime::Now();
	if (GEngine)
	{
		GEngine->OnNetworkFailure().AddUObject(this, &UZendavoGameInstance::FalloRed);
	}
}

void UZendavoGameInstance::Shutdown() { Super::Shutdown(); }

FString UZendavoGameInstance::InitJuego() { return ISIN; }

int32 UZendavoGameInstance::BotonAtras()
{
	if (TecladoShow)
	{
		// The keyboard takes the back press.
		return 1;
	}
	AHUDZendavo* Hud = HUD.Get();
	if (Hud == nullptr)
	{
		return 0;
	}
	for (const TObjectPtr<UUserWidgetVetana>& Ventana : Hud->VentanasAbiertas)
	{
		if (Ventana && Ventana->Geometria.IsMaxiMini == 0)
		{
			if (MenusOcultos == 1)
			{
				Ventana->ButtonPantallaCompleta();
			}
			else
			{
				Ventana->Minimizar();
			}
			return 1;
		}
	}
	return 0;
}

void UZendavoGameInstance::CambioMapa(int32 Mapa)
{
	Modo = 3;
	TipoWorkSpace = 3;
	ControlVersion();
	UGameplayStatics::OpenLevel(this, FName(TEXT("/Game/WorkSpace/Maps/WorkSpace")), true, TEXT("IBEX3"));
}

void UZendavoGameInstance::OcultoUsuario()
{
	if (AThirdPersonCharacter* Avatar = Cast<AThirdPersonCharacter>(UGameplayStatics::GetPlayerCharacter(this, 0)))
	{
		Avatar->Change();
	}
}

void UZendavoGameInstance::AcceptClicked(int32 Id)
{
	AHUDZendavo* Hud = HUD.Get();
	if (Hud == nullptr)
	{
		return;
	}
	// Opening a window may change the list; walk a copy of the entries concerned.
	const TArray<FDatosAlarma> Avisos = Alarmas.FilterByPredicate([Id](const FDatosAlarma& A) { return A.IdAlarma == Id; });
	for (const FDatosAlarma& Aviso : Avisos)
	{
		switch (Aviso.Tipo)
		{
		case 0:
		case 1:
		case 2: Hud->AbrirGrafico(nullptr, &Aviso.Grafico, INDEX_NONE, 0); break;
		case 4: Hud->AbrirForo(nullptr, &Aviso.Grafico, INDEX_NONE); break;
		case 5: Hud->AbrirTicks(nullptr, &Aviso.Grafico, INDEX_NONE, 0); break;
		case 7: Hud->AbrirUsuario(INDEX_NONE, Aviso.Texto2, Aviso.Numero, 1); break;
		case 8: Hud->AbrirUsuario(INDEX_NONE, Aviso.Plaza, TextoAEntero(Aviso.ISIN), 0); break;
		default: break;
		}
	}
}

void UZendavoGameInstance::AcceptClickedPrivado(FString NombrePri, int32 IduPri)
{
	if (AHUDZendavo* Hud = HUD.Get())
	{
		Hud->AbrirUsuario(INDEX_NONE, NombrePri, IduPri, 1);
	}
}

void UZendavoGameInstance::GuardarPartida()
{
	FOutputDeviceNull Nulo;
	CallFunctionByNameWithArguments(TEXT("GuardarPartida"), Nulo, nullptr, true);
}

UTexture2D* UZendavoGameInstance::DecodificaImagen(TArray<uint8> Bytes)
{
	if (Bytes.IsEmpty())
	{
		return nullptr;
	}
	IImageWrapperModule& Modulo = FImageWrapperModule::Get();
	TSharedPtr<IImageWrapper> Imagen = Modulo.CreateImageWrapper(Modulo.DetectImageFormat(Bytes.GetData(), Bytes.Num()));
	if (!Imagen || !Imagen->SetCompressed(Bytes.GetData(), Bytes.Num()))
	{
		return nullptr;
	}
	TArray<uint8> Pixeles;
	const int32 Ancho = Imagen->GetWidth();
	const int32 Alto = Imagen->GetHeight();
	if (!Imagen->GetRaw(ERGBFormat::BGRA, 8, Pixeles) || Ancho <= 0 || Alto <= 0 || int64(Pixeles.Num()) != int64(Ancho) * Alto * 4)
	{
		return nullptr;
	}
	UTexture2D* Textura = UTexture2D::CreateTransient(Ancho, Alto, PF_B8G8R8A8);
	if (Textura == nullptr || Textura->GetPlatformData() == nullptr || Textura->GetPlatformData()->Mips.IsEmpty())
	{
		return nullptr;
	}
	FByteBulkData& Mip = Textura->GetPlatformData()->Mips[0].BulkData;
	if (Mip.GetBulkDataSize() != Pixeles.Num())
	{
		return nullptr;
	}
	std::memcpy(Mip.Lock(LOCK_READ_WRITE), Pixeles.GetData(), static_cast<SIZE_T>(Pixeles.Num()));
	Mip.Unlock();
	Textura->UpdateResource();
	return Textura;
}

float UZendavoGameInstance::DistanciaCamara(AActor* Actor) const
{
	UWorld* Mundo = GetWorld();
	APlayerController* Controlador = Mundo ? Mundo->GetFirstPlayerController() : nullptr;
	if (Controlador == nullptr || Actor == nullptr)
	{
		return 0.0f;
	}
	FVector Camara;
	FRotator Giro;
	Controlador->GetPlayerViewPoint(Camara, Giro);
	const USceneComponent* Raiz = Actor->GetRootComponent();
	const FVector Posicion = Raiz ? Raiz->GetComponentLocation() : FVector::ZeroVector;
	return static_cast<float>(FVector::Distance(Camara, Posicion));
}

void UZendavoGameInstance::EnviaPeticion(FString Ruta, int32 Canal)
{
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
		Ruta += Personaje.TrEsp == 1 ? TEXT("&hif=1") : TEXT("&hif=0");
		// A world reply for a level that has been left is dropped: it would dress the next level's actors.
		const TWeakObjectPtr<UWorld> Mundo = GetWorld();
		const bool bLista = Canal == 4;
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
	Ruta.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	Peticion->SetURL(Ruta);
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Peticion->ProcessRequest();
}

void UZendavoGameInstance::EnviaFormulario(FString Ruta, FString Cuerpo, int32 SinRespuestaEsperada)
{
	Ruta = UrlServidor + Ruta;
	FHttpModule& Modulo = ModuloHttp ? *ModuloHttp : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	if (SinRespuestaEsperada == 0)
	{
		Peticion->OnProcessRequestComplete().BindUObject(this, &UZendavoGameInstance::ActualizacionRecibida);
	}
	Ruta.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	Peticion->SetURL(Ruta);
	Peticion->SetContentAsString(Cuerpo);
	Peticion->SetVerb(TEXT("POST"));
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Peticion->ProcessRequest();
}

void UZendavoGameInstance::MuestraAviso(int32 Tipo, FString Titulo, FString Mensaje, FString Enlace)
{
	UClass* Clase = LoadClass<UUserWidgetAviso>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetAviso.WidgetAviso_C"));
	if (Tipo == 0)
	{
		Titulo = TEXT("Error en la conexion a Internet.");
		Mensaje = TEXT(
		    "No hay conexion a internet, verifica que estas conectado o que has dado permisos a Zendavo para poder acceder a internet.");
	}
	UE_LOG(LogZendavo, Warning, TEXT("Aviso %d: %s - %s"), Tipo, *Titulo, *Mensaje);
	UUserWidgetAviso* Aviso = nullptr;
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
	Favoritos.Insert(std::move(Favorito), 0);
	AHUDZendavo* Hud = HUD.Get();
	if (Hud == nullptr)
	{
		return;
	}
	Hud->ButFavoritos();
	Hud->ButCambioFavorito();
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
		ConfiguracionXML = Respuesta->GetContentAsString();
	}
}

void UZendavoGameInstance::LeeListaFilas(const FString& Cuerpo)
{
	constexpr int32 MaximoLineas = 10000;
	constexpr int32 CamposPorLinea = 13;
	const FVista Texto = Vista(Cuerpo);
	SIZE_T Pos = 0;
	for (int32 Linea = 0; Linea < MaximoLineas && Pos < Texto.size(); ++Linea)
	{
		if (Texto.find(u',', Pos) == FVista::npos)
		{
			break;
		}
		TArray<FString> Fila;
		Fila.Reserve(CamposPorLinea);
		bool bFin = false;
		for (int32 Campo = 0; Campo < CamposPorLinea - 1; ++Campo)
		{
			const SIZE_T Coma = bFin ? FVista::npos : Texto.find(u',', Pos);
			if (Coma == FVista::npos)
			{
				// A line cut short: what is there is kept, the missing fields are empty.
				Fila.Add(bFin ? FString() : FString(Texto.substr(Pos)));
				Pos = Texto.size();
				bFin = true;
				continue;
			}
			Fila.Add(FString(Texto.substr(Pos, Coma - Pos)));
			Pos = Coma + 1;
		}
		const SIZE_T Retorno = bFin ? FVista::npos : Texto.find(u'\r', Pos);
		if (Retorno == FVista::npos)
		{
			Fila.Add(TEXT("0"));
			ListaFilas.Add(std::move(Fila));
			break;
		}
		Fila.Add(FString(Texto.substr(Pos, Retorno - Pos)));
		ListaFilas.Add(std::move(Fila));
		Pos = Retorno + 2;
	}
}

float UZendavoGameInstance::TextoAFloat(const FString& Texto) { return FLectorCampos::TextoAFloat(Vista(Texto)); }

int32 UZendavoGameInstance::TextoAEntero(const FString& Texto)
{
	int64 Valor = 0;
	if (!FLectorCampos::TextoAEntero(Vista(Texto), Valor) || Valor < std::numeric_limits<int32>::min() ||
	    Valor > std::numeric_limits<int32>::max())
	{
		return 0;
	}
	return static_cast<int32>(Valor);
}

FDateTime UZendavoGameInstance::LeeFecha(const FString& Texto) { return FLectorCampos::TextoAFecha(Vista(Texto), 12); }

FDateTime UZendavoGameInstance::LeeFechaHora(const FString& Texto)
{
	int32 Dia = 1;
	int32 Mes = 1;
	int32 Anio = 2000;
	int32 Hora = 12;
	int32 Minuto = 0;
	int32 Segundo = 0;
	FVista Resto = Vista(Texto);
	FVista Parte;
	if (Corta(Resto, u'/', Parte))
	{
		// Each part ends at its separator; a missing separator leaves the later parts as they were.
		Dia = LeeParte(Parte);
		if (Corta(Resto, u'/', Parte))
		{
			Mes = LeeParte(Parte);
			const bool bHayHora = Corta(Resto, u' ', Parte);
			Anio = LeeParte(Parte);
			if (bHayHora)
			{
				const bool bHayMinuto = Corta(Resto, u':', Parte);
				Hora = LeeParte(Parte);
				if (bHayMinuto)
				{
					const bool bHaySegundo = Corta(Resto, u':', Parte);
					Minuto = LeeParte(Parte);
					if (bHaySegundo)
					{
						Segundo = Atoi(Resto);
					}
				}
			}
		}
		if (Hora == 0)
		{
			Hora = 8;
		}
		else if (Hora > 24)
		{
			Hora = 0;
		}
		if (Minuto > 60)
		{
			Minuto = 0;
		}
		else if (Minuto < 0)
		{
			Hora = 0;
		}
		if (Segundo > 60)
		{
			Segundo = 0;
		}
		else if (Segundo < 0)
		{
			Hora = 0;
		}
	}
	return ComponeFecha(Anio, Mes, Dia, Hora, Minuto, Segundo);
}

FDateTime UZendavoGameInstance::LeeFechaHoraFija(const FString& Texto)
{
	const FVista Campo = Vista(Texto);
	const int32 Dia = LeeParte(Trozo(Campo, 0, 2));
	const int32 Mes = LeeParte(Trozo(Campo, 3, 2));
	const int32 Anio = Atoi(Trozo(Campo, 6, 4));
	int32 Hora = 0;
	int32 Minuto = 0;
	int32 Segundo = 0;
	LeeHoraFija(Trozo(Campo, 10), Hora, Minuto, Segundo);
	return ComponeFecha(Anio, Mes, Dia, Hora, Minuto, Segundo);
}

FString UZendavoGameInstance::FormateaPrecio(float Valor, int32 Decimales)
{
	if (!std::isfinite(Valor))
	{
		return TEXT("0");
	}
	if (Decimales == 4 && Valor > 100.0f)
	{
		Decimales = 2;
	}
	FString Texto;
	if (Valor < 1000.0f && Valor > -1000.0f)
	{
		if (Decimales < 0 || Decimales > 4)
		{
			return TEXT("0");
		}
		Texto = FString::Printf(TEXT("%.*f"), Decimales, static_cast<double>(Valor));
		Texto.ReplaceInline(TEXT("."), TEXT(","));
		return Texto;
	}
	const bool bNegativo = Valor < 0.0f;
	const double Magnitud = std::fabs(static_cast<double>(Valor));
	if (Decimales <= 0)
	{
		Texto = AgrupaMiles(Vista(FString::Printf(TEXT("%.0f"), std::trunc(Magnitud))));
	}
	else if (Magnitud > 1e16)
	{
		// A float this large has no fraction.
		Texto = AgrupaMiles(Vista(FString::Printf(TEXT("%.0f"), Magnitud))) + TEXT(",0");
	}
	else if (Magnitud > 10000.0)
	{
		// One decimal above ten thousand, for either sign, rounded half away from zero on the
		// exact value (a float times 10 is exact in a double).
		const uint64 Decimas = static_cast<uint64>(std::llround(Magnitud * 10.0));
		Texto = AgrupaMiles(Decimas / 10) + FString::Printf(TEXT(",%d"), static_cast<int32>(Decimas % 10));
	}
	else
	{
		const uint64 Centimos = static_cast<uint64>(std::llround(Magnitud * 100.0));
		Texto = AgrupaMiles(Centimos / 100) + FString::Printf(TEXT(",%02d"), static_cast<int32>(Centimos % 100));
	}
	return bNegativo ? TEXT("-") + Texto : Texto;
}

FString UZendavoGameInstance::FormateaNumero(const FString& Texto, int32 Corte)
{
	// One pass of the three replacements "," -> "*", "." -> ",", "*" -> ".".
	FString Salida(Texto);
	for (TCHAR& C : Salida.GetStorage())
	{
		if (C == u',' || C == u'*')
		{
			C = u'.';
		}
		else if (C == u'.')
		{
			C = u',';
		}
	}
	if (Corte == 1 && Salida.Len() > 7)
	{
		Salida.LeftInline(7);
	}
	return Salida;
}

FString UZendavoGameInstance::FormateaEntero(int64 Valor)
{
	const uint64 Magnitud = Valor < 0 ? 0 - static_cast<uint64>(Valor) : static_cast<uint64>(Valor);
	const FString Texto = AgrupaMiles(Magnitud);
	return Valor < 0 ? TEXT("-") + Texto : Texto;
}

FString UZendavoGameInstance::FormateaMiles(double Valor)
{
	if (!std::isfinite(Valor))
	{
		return TEXT("0");
	}
	// The shortest text that reads back as the value; a whole value loses its ".0".
	const FString Texto = FString::SanitizeFloat(std::fabs(Valor));
	FString Entera = Texto;
	FString Fraccion;
	Texto.Split(TEXT("."), &Entera, &Fraccion);
	FString Salida = AgrupaMiles(Vista(Entera));
	if (!Fraccion.IsEmpty() && Fraccion != TEXT("0"))
	{
		Salida += TEXT(",") + Fraccion;
	}
	return Valor < 0.0 && Salida != TEXT("0") ? TEXT("-") + Salida : Salida;
}

FString UZendavoGameInstance::FormateaFecha(const FDateTime& Fecha)
{
	int32 Anio = 0;
	int32 Mes = 0;
	int32 Dia = 0;
	Fecha.GetDate(Anio, Mes, Dia);
	return FString::Printf(TEXT("%.2d/%.2d/%.4d"), Dia, Mes, Anio);
}

float UZendavoGameInstance::CalculaDiferencia(float Ultimo, float Anterior)
{
	// Live quotes carry no previous close; a change against nothing is no change.
	if (Anterior == 0.0f)
	{
		return 0.0f;
	}
	const float Diferencia = Ultimo * 100.0f / Anterior - 100.0f;
	return std::isfinite(Diferencia) ? Diferencia : 0.0f;
}

FColor UZendavoGameInstance::ColorCambio(float A, float B, int32 Esquema) const
{
	const int32 Sentido = A > B ? 1 : (A < B ? -1 : 0);
	switch (Esquema)
	{
	case 0: return Sentido > 0 ? ColorSube : (Sentido < 0 ? ColorBaja : ColorIgual);
	case 1:
	case 2: return Sentido > 0 ? ColorSubeOscuro : (Sentido < 0 ? ColorBajaOscuro : ColorIgualOscuro);
	case 3: return Sentido > 0 ? FColor(20, 140, 20, 255) : (Sentido < 0 ? FColor(185, 20, 20, 255) : ColorIgualOscuro);
	case 4: return Sentido > 0 ? FColor(10, 140, 10, 255) : (Sentido < 0 ? FColor(250, 20, 20, 255) : ColorIgual);
	default: return ColorIgual;
	}
}

FDatosGrafico UZendavoGameInstance::ParseaDatosGrafico(const FString& Texto, int32 Inicio, int32 Corchete)
{
	FDatosGrafico Registro;
	if (Texto.IsEmpty())
	{
		return Registro;
	}
	FLectorCampos Lector(Texto, Inicio, Corchete);
	Registro.ISIN = Lector.LeeTexto();
	Registro.NombreLargo = Lector.LeeTexto();
	Lector.Salta();
	Registro.Plaza = Lector.LeeTexto();
	Registro.TipoValor = Lector.LeeTexto();
	Lector.LeeDecimal(Registro.Anterior);
	Lector.LeeDecimal(Registro.Ultimo);
	Lector.LeeDecimal(Registro.Maximo);
	Lector.LeeDecimal(Registro.Minimo);
	int64 Volumen = 0;
	if (Lector.LeeEntero(Volumen))
	{
		// The server sends volumes above a thousand million ten times too large.
		Registro.Volumen = Volumen > 1000000000 ? Volumen / 10 : Volumen;
	}
	Lector.Salta();
	LeeFechaCotizacion(Lector.Siguiente(), Registro.FechaHora);
	Lector.LeeDecimal(Registro.Apertura);
	Registro.Nombre = Lector.LeeTexto();
	Lector.LeeEntero(Registro.Mensajes);
	Lector.Salta();
	Registro.Diferencia = CalculaDiferencia(Registro.Ultimo, Registro.Anterior);
	Lector.LeeDecimal(Registro.Venta);
	Lector.LeeEntero(Registro.VentaVolumen);
	Lector.LeeDecimal(Registro.Compra);
	Lector.LeeEntero(Registro.CompraVolumen);
	Registro.PosicionFin = Lector.Posicion();
	return Registro;
}

void UZendavoGameInstance::ParseaHistoricoDiario(const FString& Texto, FDatosGrafico& Registro)
{
	Registro.HistoricoCargado = 1;
	FPaginaDiaria::FOpciones Opciones;
	Opciones.Mercado = MarketCalendar::Classify(Vista(Registro.Plaza));
	Opciones.Calendario = CalendarioDe(Registro.Plaza);
	Opciones.bReferencias = true;
	Opciones.bCotizacionSinRegistros = true;
	FPaginaDiaria::Lee(Texto, Opciones, Registro);
}

bool UZendavoGameInstance::EsFestivo(const FDateTime& Fecha, const FString& Plaza)
{
	const int64 Ticks = Fecha.GetTicks();
	const int64 Dia = Ticks / ETimespan::TicksPerDay - (Ticks % ETimespan::TicksPerDay < 0 ? 1 : 0);
	return MarketCalendar::IsHoliday(Dia - MarketCalendar::DaysFromYearOne, CalendarioDe(Plaza));
}

// Version check, login and the session the login reply fills.

namespace
{
	const TCHAR* const TituloVersionAntigua = TEXT("Version Antigua");

	bool EsHttp(const FString& Direccion)
	{
		return Direccion.StartsWith(TEXT("http://"), ESearchCase::IgnoreCase) ||
		       Direccion.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase);
	}

	bool MismoTexto(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }

	// A reply's lists are counted by the server; a count never makes the reader loop past the text.
	struct FLectorLogin
	{
		explicit FLectorLogin(const FString& InTexto) : Texto(InTexto), Lector(InTexto) {}

		int32 Entero() { return UZendavoGameInstance::TextoAEntero(Lector.LeeTexto()); }
		float Decimal() { return UZendavoGameInstance::TextoAFloat(Lector.LeeTexto()); }
		FString Cadena() { return Lector.LeeTexto(); }
		void Salta(int32 Campos = 1) { Lector.Salta(Campos); }
		int32 Cuenta()
		{
			const int32 N = Entero();
			return Lector.Agotado() || N < 0 ? 0 : N;
		}
		bool Sigue() const { return !Lector.Agotado(); }
		// A twenty-field quote record that starts right after the current field.
		FDatosGrafico Cotizacion()
		{
			const int32 Corchete = Lector.Posicion();
			FDatosGrafico Registro = UZendavoGameInstance::ParseaDatosGrafico(Texto, Corchete + 1, Corchete);
			const bool bCortado = Registro.PosicionFin <= Corchete || Registro.PosicionFin >= Texto.Len();
			Lector = FLectorCampos(Texto, bCortado ? Texto.Len() : Registro.PosicionFin);
			return Registro;
		}

		const FString& Texto;
		FLectorCampos Lector;
	};

	// The first quote of that ISIN and market, copied into the record with the entry's id.
	void CasaCotizacion(
	    const TArray<FDatosGrafico>& Cotizaciones, const FString& ISIN, const FString& Plaza, int32 Id, FDatosGrafico& Destino)
	{
		for (const FDatosGrafico& Cotizacion : Cotizaciones)
		{
			if (MismoTexto(Cotizacion.ISIN, ISIN) && MismoTexto(Cotizacion.Plaza, Plaza))
			{
				Destino = Cotizacion;
				Destino.IdValor = Id;
				return;
			}
		}
	}

	void HudAbreLogin(AHUDZendavo* Hud)
	{
		if (Hud)
		{
			Hud->ButLogin();
		}
	}

	// The checks both login answers share: true with the body when the server took the login,
	// otherwise the failure has been dealt with here.
	bool LoginAceptado(UZendavoGameInstance& Juego, const FHttpResponsePtr& Respuesta, bool bConectado, bool bAnotaRechazo, FString& Cuerpo)
	{
		if (SinRespuesta(Respuesta, bConectado))
		{
			Juego.MuestraAviso(0, TituloErrorServidor, MensajeErrorEnvio, FString());
			return false;
		}
		if (Respuesta->GetResponseCode() != 200)
		{
			return false;
		}
		Cuerpo = Respuesta->GetContentAsString();
		if (Cuerpo.Equals(TEXT("2["), ESearchCase::IgnoreCase))
		{
			Juego.MuestraAviso(
			    5, TituloVersionAntigua, TEXT("Tienes que actualizar la version de Zendavo, la version actual ya no funciona."), FString());
			return false;
		}
		if (Cuerpo == TEXT("1["))
		{
			if (bAnotaRechazo)
			{
				UE_LOG(LogZendavo, Warning, TEXT("The server did not accept the user name or password"));
			}
			HudAbreLogin(Juego.HUD.Get());
			return false;
		}
		return true;
	}

	// Stand-ins for the parts that other windows will provide; they do nothing until then.
	void PanelActualizaFavoritos(AHUDZendavo* Hud)
	{
		if (UUserWidContenido* Panel = Cast<UUserWidContenido>(Hud->Contenido.Get()))
		{
			Panel->ActualizaFavoritos();
		}
	}
	void PanelVerCarteras(AHUDZendavo*) {}
	// A photo that does not decode leaves the image empty.
	void MuestraFotoUsuario(AHUDZendavo* Hud, UTexture2D* Foto)
	{
		if (UImage* Icono =
		        Hud ? Cast<UImage>(Hud->MenuAbajo ? Hud->MenuAbajo->GetWidgetFromName(FName(TEXT("ImageIconoUser"))) : nullptr) : nullptr)
		{
			Icono->SetBrushFromTexture(Foto, false);
		}
	}
}

void UZendavoGameInstance::ControlVersion()
{
	const FString Base = TEXT("/Login?Estado=ControlVersion&Version=") + FString::FromInt(VersionCliente);
	if (VersionPedida == 0 && !AutoLogin)
	{
		EnviaPeticion(Base + TEXT("&IdUser=0"), 6);
		VersionPedida = 1;
	}
	else if (Logeado == 1)
	{
		EnviaPeticion(Base + TEXT("&Uk=") + IkUser + TEXT("&ik=") + FString::FromInt(Personaje.IdUser), 6);
		VersionPedida = 1;
	}
	GraficosMundo.Empty();
	TickersMundo.Empty();

	struct FSitio
	{
		int32 Modo;
		const TCHAR* Etiqueta;
		FVector Lugar;
	};
	static const FSitio Sitios[] = {
	    {0, TEXT("GraficoWorkChat"), FVector(0.0, -1163.0, 5193.0)},
	    {0, TEXT("GraficoWorkTicker"), FVector(0.0, -2163.0, 1593.0)},
	    {5, TEXT("TickerTexturaLista"), FVector(2279.0, -163.0, 593.0)},
	    {5, TEXT("IndicesTextura"), FVector(394.0, -163.0, 593.0)},
	};
	UWorld* Mundo = GetWorld();
	if (Mundo && (Modo == 0 || Modo == 5))
	{
		for (TActorIterator<AActor> It(Mundo); It; ++It)
		{
			AActor* Actor = *It;
			if (Actor == nullptr || Actor->IsActorBeingDestroyed() || Actor->Tags.IsEmpty())
			{
				continue;
			}
			const FString Etiqueta = Actor->Tags[0].ToString();
			for (const FSitio& Sitio : Sitios)
			{
				if (Sitio.Modo == Modo && Etiqueta.Equals(Sitio.Etiqueta, ESearchCase::IgnoreCase))
				{
					Actor->SetActorLocation(Sitio.Lugar, false, nullptr, ETeleportType::None);
				}
			}
		}
	}
	// A text that cannot be read leaves the window set as it was.
	if (Modo == 3 || Modo == 2)
	{
		FDatosActorGra Leidos;
		if (FJsonObjectConverter::JsonObjectStringToUStruct(VentanasWorkDef, &Leidos))
		{
			ActoresGuardados = Leidos;
		}
	}
	FDatosVentanas Leidas;
	if (FJsonObjectConverter::JsonObjectStringToUStruct(VentanasValor2D, &Leidas))
	{
		Ventanas2D = Leidas;
	}
	std::error_code Error;
	if (Mundo && !ArchivoVentanasWork.IsEmpty() && std::filesystem::exists(ArchivoVentanasWork.ToUtf8(), Error))
	{
		TickerMadrid.Reset();
		for (TActorIterator<AActorTickerMadrid> It(Mundo); It; ++It)
		{
			AActorTickerMadrid* Tablero = *It;
			if (Tablero && !Tablero->Tags.IsEmpty() && Tablero->Tags[0].ToString().Contains(TEXT("TickerMadrid"), ESearchCase::IgnoreCase))
			{
				TickerMadrid = Tablero;
			}
		}
	}
}

void UZendavoGameInstance::VersionRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (SinRespuesta(Respuesta, bConectado))
	{
		MuestraAviso(0, TituloErrorServidor, MensajeErrorEnvio, FString());
		return;
	}
	if (Respuesta->GetResponseCode() != 200)
	{
		return;
	}
	const FString Cuerpo = Respuesta->GetContentAsString();
	FLectorCampos Lector(Cuerpo);
	const FString Estado(Lector.Cabecera());
	int32 Tipo = 0;
	const TCHAR* Titulo = TituloVersionAntigua;
	if (Estado == TEXT("2"))
	{
		Tipo = 5;
	}
	else if (Estado == TEXT("1"))
	{
		Tipo = 6;
	}
	else if (Estado == TEXT("3"))
	{
		Tipo = 8;
		Titulo = TEXT("Mensaje de Zendavo");
	}
	else
	{
		return;
	}
	const FString Texto1 = Lector.LeeTexto();
	const FString Texto2 = Lector.LeeTexto();
	MuestraAviso(Tipo, Titulo, Texto1, Texto2);
}

void UZendavoGameInstance::Login()
{
	if (Personaje.NombreUser.IsEmpty() || Pass.IsEmpty())
	{
		Actualizar = 1;
		return;
	}
	SesionLista = false;
	if (AHUDZendavo* Hud = HUD.Get())
	{
		for (int32 I = Hud->VentanasAbiertas.Num() - 1; I >= 0; --I)
		{
			if (I < Hud->VentanasAbiertas.Num() && Hud->VentanasAbiertas[I])
			{
				Hud->VentanasAbiertas[I]->CallFunctionByNameWithArguments(TEXT("ButCerrar"));
			}
		}
	}
	if (!AutoLogin)
	{
		EnviaPeticion(TEXT("/Login?Estado=PidoVersion"), 6);
		return;
	}
	// The credentials travel in the form body, never in the address, which servers and proxies log.
	FString Ruta;
	FString Cuerpo;
	const FString Version = TEXT("&Version=") + FString::FromInt(VersionCliente);
	if (Pass.Contains(TEXT("&ik="), ESearchCase::IgnoreCase))
	{
		Ruta = TEXT("/Login?Estado=LogUnrealGoo") + Version;
		Cuerpo = Pass.StartsWith(TEXT("&")) ? Pass.RightChop(1) : Pass;
	}
	else
	{
		Ruta = TEXT("/Login?Estado=LogUnreal") + Version;
		Cuerpo = TEXT("Nombre=") + FGenericPlatformHttp::UrlEncode(Personaje.NombreUser) + TEXT("&Contra=") +
		         FGenericPlatformHttp::UrlEncode(Pass);
	}
	FHttpModule& Modulo = ModuloHttp ? *ModuloHttp : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	Peticion->OnProcessRequestComplete().BindUObject(this, &UZendavoGameInstance::LoginRecibido);
	Peticion->SetURL(UrlServidor + Ruta);
	Peticion->SetVerb(TEXT("POST"));
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Peticion->SetContentAsString(Cuerpo);
	Peticion->ProcessRequest();
}

void UZendavoGameInstance::LoginRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	FString Cuerpo;
	if (LoginAceptado(*this, Respuesta, bConectado, true, Cuerpo) && !RespuestaLogin(Cuerpo, 0))
	{
		HudAbreLogin(HUD.Get());
	}
}

void UZendavoGameInstance::LoginExternoRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	FString Cuerpo;
	if (!LoginAceptado(*this, Respuesta, bConectado, false, Cuerpo))
	{
		return;
	}
	if (!RespuestaLogin(Cuerpo, 0))
	{
		HudAbreLogin(HUD.Get());
		return;
	}
	Personaje.NombreUser = NombreLogin;
	Pass = TEXT("&ik=") + FString::FromInt(Personaje.IdUser) + TEXT("&uk=") + IkUser;
	AutoLogin = true;
	GuardarPartida();
	DeepLink(DeepLinkPendiente);
}

bool UZendavoGameInstance::RespuestaLogin(FString Cuerpo, int32 Externo)
{
	FLectorLogin L(Cuerpo);
	const int32 IdUser = UZendavoGameInstance::TextoAEntero(FString(L.Lector.Cabecera()));
	// The server did not accept a session: saving, restoring windows and updating for it would
	// act for nobody.
	if (IdUser == 0)
	{
		UE_LOG(LogZendavo, Warning, TEXT("The login reply carries no user; the session is left as it was"));
		return false;
	}
	MensajesPrivados = 0;
	IkUser = L.Cadena();
	const FString Icono = L.Cadena();
	FUsuariosDef Leido = Personaje;
	if (FJsonObjectConverter::JsonObjectStringToUStruct(L.Cadena(), &Leido))
	{
		Personaje = Leido;
	}
	Personaje.IdUser = IdUser;
	Personaje.Icono = Icono;
	IdUserNew = FString::FromInt(IdUser);
	L.Salta(5);
	ValorMen = L.Entero();

	if (Externo == 1)
	{
		Pass = TEXT("&ik=") + FString::FromInt(IdUser) + TEXT("&uk=") + IkUser;
		AutoLogin = true;
		GuardarPartida();
	}

	Logeado = 1;
	Favoritos.Empty();
	UsuariosBloqueados.Empty();
	Carteras.Empty();
	Configuraciones.Empty();
	// Replaced like every other list: appending would repeat each position and alarm per login.
	Posiciones.Empty();
	Alarmas.Empty();

	for (int32 I = 0, N = L.Cuenta(); I < N && L.Sigue(); ++I)
	{
		const int32 IdValor = L.Entero();
		L.Salta();
		FDatosGrafico Favorito = L.Cotizacion();
		Favorito.IdValor = IdValor;
		Favoritos.Add(std::move(Favorito));
	}
	for (int32 I = 0, N = L.Cuenta(); I < N && L.Sigue(); ++I)
	{
		UsuariosBloqueados.Add(L.Entero());
	}
	for (int32 I = 0, N = L.Cuenta(); I < N && L.Sigue(); ++I)
	{
		TUniquePtr<FDatosCartera> Cartera = MakeUnique<FDatosCartera>();
		Cartera->Nombre = L.Cadena();
		Cartera->IdCartera = L.Entero();
		Carteras.Add(std::move(Cartera));
	}
	for (int32 I = 0, N = L.Cuenta(); I < N && L.Sigue(); ++I)
	{
		FDatosCartera& Posicion = Posiciones.AddDefaulted_GetRef();
		Posicion.IdPosicion = L.Entero();
		L.Salta();
		Posicion.IdCartera = L.Entero();
		Posicion.ISIN = L.Cadena();
		Posicion.Plaza = L.Cadena();
		Posicion.Titulos = static_cast<int32>(FMath::Clamp(L.Decimal(), -2.0e9f, 2.0e9f));
		Posicion.PrecioCompra = L.Decimal();
		Posicion.Comisiones = L.Decimal();
		Posicion.FechaCompra = LeeFechaHora(L.Cadena());
		Posicion.Dividendos = L.Decimal();
	}
	for (int32 I = 0, N = L.Cuenta(); I < N && L.Sigue(); ++I)
	{
		FDatosAlarma& Alarma = Alarmas.AddDefaulted_GetRef();
		Alarma.IdAlarma = L.Entero();
		L.Salta();
		Alarma.ISIN = L.Cadena();
		Alarma.Plaza = L.Cadena();
		Alarma.Precio = L.Decimal();
		Alarma.Tipo = L.Entero();
		Alarma.Aviso = L.Entero();
		Alarma.Top = L.Entero();
		Alarma.Email = L.Entero();
	}
	TArray<FDatosGrafico> Cotizaciones;
	for (int32 I = 0, N = L.Cuenta(); I < N && L.Sigue(); ++I)
	{
		Cotizaciones.Add(L.Cotizacion());
	}
	for (int32 I = 0; I < Posiciones.Num(); ++I)
	{
		CasaCotizacion(Cotizaciones, Posiciones[I].ISIN, Posiciones[I].Plaza, Posiciones[I].IdPosicion, Posiciones[I].Grafico);
	}
	for (int32 I = 0; I < Alarmas.Num(); ++I)
	{
		CasaCotizacion(Cotizaciones, Alarmas[I].ISIN, Alarmas[I].Plaza, Alarmas[I].IdAlarma, Alarmas[I].Grafico);
	}
	ConfiguracionDefecto = L.Entero();
	for (int32 I = 0, N = L.Cuenta(); I < N && L.Sigue(); ++I)
	{
		TUniquePtr<FDatosCartera> Configuracion = MakeUnique<FDatosCartera>();
		Configuracion->IdCartera = L.Entero();
		Configuracion->Nombre = L.Cadena();
		Configuraciones.Add(std::move(Configuracion));
	}
	MensajesPrivados = FMath::Max(0, L.Entero());
	Personaje.Email = L.Cadena();
	NombreLogin = L.Cadena();

	GuardarPartida();
	Actualizar = 1;
	AHUDZendavo* Hud = HUD.Get();
	if (Hud)
	{
		if (Hud->MenuArriba)
		{
			FOutputDeviceNull Nulo;
			Hud->MenuArriba->CallFunctionByNameWithArguments(TEXT("LoginCorrecto"), Nulo, nullptr, true);
		}
		SesionLista = false;
		PanelActualizaFavoritos(Hud);
		Hud->RestauraVentanas();
		PanelVerCarteras(Hud);
	}
	if (ConfiguracionDefecto != 0)
	{
		EnviaPeticion(UrlWeb + TEXT("/Configuraciones/") + FString::FromInt(ConfiguracionDefecto) + TEXT("Confi.xml"), 62);
	}
	// The photo address comes from the server: only a web address is fetched.
	if (!Personaje.Icono.IsEmpty() && EsHttp(Personaje.Icono))
	{
		FHttpModule& Modulo = ModuloHttp ? *ModuloHttp : FHttpModule::Get();
		const TSharedRef<IHttpRequest> Foto = Modulo.CreateRequest();
		Foto->OnProcessRequestComplete().BindUObject(this, &UZendavoGameInstance::FotoRecibida);
		Foto->SetURL(Personaje.Icono);
		Foto->SetVerb(TEXT("GET"));
		Foto->ProcessRequest();
	}
	TickerMadrid.Reset();
	if (Hud)
	{
		Hud->AplicaLogin();
	}
	OnSesionAplicada.Broadcast();
	if (UObject* Avatar = UGameplayStatics::GetPlayerCharacter(this, 0))
	{
		FOutputDeviceNull Nulo;
		Avatar->CallFunctionByNameWithArguments(TEXT("PersonajeCambio"), Nulo, nullptr, true);
	}
	if (!PrimerLoginHecho)
	{
		PrimerLoginHecho = true;
		if (ZendavoVariables.ServerID == 100)
		{
			ConectaServidor(100);
		}
	}
	RellenaFavoritos();
	if (MenusOcultos == 1 && Hud)
	{
		Hud->AplicaMenus();
	}
	return true;
}

void UZendavoGameInstance::FotoRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (SinRespuesta(Respuesta, bConectado))
	{
		return;
	}
	FotoUsuario = Respuesta->GetContent();
	MuestraFotoUsuario(HUD.Get(), DecodificaImagen(FotoUsuario));
}

void UZendavoGameInstance::CambiaPersonaje()
{
	FString Json;
	FJsonObjectConverter::UStructToJsonObjectString(Personaje, Json);
	EnviaPeticion(UrlServidor + TEXT("/Login?Estado=Perso&Avatar=") + FGenericPlatformHttp::UrlEncode(Json) + TEXT("&Uk=") + IkUser +
	                  TEXT("&ik=") + FString::FromInt(Personaje.IdUser),
	    10);
	if (UObject* Avatar = UGameplayStatics::GetPlayerCharacter(this, 0))
	{
		FOutputDeviceNull Nulo;
		Avatar->CallFunctionByNameWithArguments(TEXT("PersonajeCambio"), Nulo, nullptr, true);
	}
}

// The once-a-second price update: the request of every value shown, and its reply.

namespace
{
	const TCHAR* const ClavesFijas[] = {
	    TEXT("[ES0SI0000005[55"),
	    TEXT("[DE0008469008[22"),
	    TEXT("[US2605661048[145"),
	    TEXT("[394751213801333[3801"),
	    TEXT("[401495613801333[3801"),
	};

	// Ordered, each key once, compared without regard to case; the form met first is kept.
	struct FClaves
	{
		TArray<FString> Lista;
		// Hashed without regard to case, as texts compare.
		TSet<FString> Vistas;

		void Anade(const FString& Clave)
		{
			if (Vistas.Add(Clave))
			{
				Lista.Add(Clave);
			}
		}
		void Anade(const FString& ISIN, const FString& Plaza) { Anade(TEXT("[") + ISIN + TEXT("[") + Plaza); }
	};

	bool MismoValor(const FDatosGrafico& A, const FDatosGrafico& B) { return MismoTexto(A.ISIN, B.ISIN) && MismoTexto(A.Plaza, B.Plaza); }

	// The charts' receivers take 32-bit volumes: a larger one reads as the largest they hold.
	int32 Volumen32(int64 Volumen)
	{
		return static_cast<int32>(std::clamp<int64>(Volumen, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
	}

	// Rows 10, 12 and 16 of the hand-out: the frame's change from the chart's own record, then the chart.
	void SirveGrafico(UUserWidgetVetana& Ventana, UUserWidGrafico* Grafico, const FDatosGrafico& Cotizacion)
	{
		if (Grafico == nullptr || !MismoValor(Grafico->ValorMostrado(), Cotizacion))
		{
			return;
		}
		Ventana.VerDiferencia(Grafico->ValorMostrado());
		Grafico->ActualizarCotizacion(Cotizacion.Ultimo, Volumen32(Cotizacion.Volumen), Cotizacion.FechaHora, Cotizacion.Maximo,
		    Cotizacion.Minimo, Cotizacion.Venta, Volumen32(Cotizacion.VentaVolumen), Cotizacion.Compra,
		    Volumen32(Cotizacion.CompraVolumen));
	}

	// A window's list view takes a live quote, when the window has that view.
	template <typename T>
	void ActualizaVista(const TObjectPtr<T>& Vista, const FDatosGrafico& Cotizacion)
	{
		if (T* V = Vista.Get())
		{
			V->ActualizaValor(Cotizacion);
		}
	}

	// The chart pane shown above a forum or a technical summary; null without the view.
	template <typename T>
	UUserWidGrafico* GraficoDe(const TObjectPtr<T>& Vista)
	{
		const T* V = Vista.Get();
		return V ? V->GrafCanvas.Get() : nullptr;
	}

	// The tile notice of a minimised trades window: one more, at most 99.
	void AvisoMiniatura(UUserWidgetVetana& Ventana)
	{
		UUserWidget* Miniatura = Ventana.VentanaMini.Get();
		if (UBorder* Borde = ShellUtil::Hijo<UBorder>(Miniatura, TEXT("BorderAlarAviso")))
		{
			Borde->SetBrushColor(FLinearColor(0.027f, 0.586f, 1.0f, 1.0f));
			Borde->SetVisibility(ESlateVisibility::Visible);
		}
		if (UTextBlock* Texto = ShellUtil::Hijo<UTextBlock>(Miniatura, TEXT("TextAlarAviso")))
		{
			const int32 Cuenta = FMath::Min(UZendavoGameInstance::TextoAEntero(Texto->GetText().ToString()) + 1, 99);
			Texto->SetText(FText::FromString(FString::FromInt(Cuenta)));
		}
	}
}

bool UZendavoGameInstance::ClavesActualizacion(TArray<FString>& Salida)
{
	FClaves Claves;
	for (const TCHAR* Clave : ClavesFijas)
	{
		Claves.Anade(FString(Clave));
	}
	AHUDZendavo* Hud = HUD.Get();
	const UWorld* Mundo = GetWorld();
	const float Ahora = float(Mundo ? Mundo->GetTimeSeconds() : 0.0);
	if (Hud)
	{
		for (const TObjectPtr<UUserWidgetVetana>& Ref : Hud->VentanasAbiertas)
		{
			UUserWidgetVetana* Ventana = Ref.Get();
			if (Ventana == nullptr)
			{
				continue;
			}
			if (Ventana->FinColorMiniatura != 0.f && Ahora > Ventana->FinColorMiniatura)
			{
				Ventana->FinColorMiniatura = 0.f;
				if (UBorder* Dif = ShellUtil::Hijo<UBorder>(Ventana->VentanaMini.Get(), TEXT("BorderDif")))
				{
					Dif->SetBrushColor(FLinearColor::FromSRGBColor(FColor(100, 100, 100, 0)));
				}
			}
			if (Ventana->Tipo == 3 && Ventana->WindMercado)
			{
				for (const FDatosGrafico& Fila : Ventana->WindMercado->Filas)
				{
					Claves.Anade(Fila.ISIN, Fila.Plaza);
				}
			}
			else if (Ventana->Tipo == 1 && Ventana->WindGrafico)
			{
				Claves.Anade(Ventana->WindGrafico->ValorMostrado().ISIN, Ventana->WindGrafico->ValorMostrado().Plaza);
			}
			else if (Ventana->Tipo == 0 && Ventana->WindChat)
			{
				Claves.Anade(Ventana->WindChat->Valor.ISIN, Ventana->WindChat->Valor.Plaza);
			}
		}
	}
	for (const TWeakObjectPtr<AActorTicker>& Pared : TickersMundo)
	{
		if (const AActorTicker* Ticker = Pared.Get())
		{
			if (Ticker->Tipo == 0)
			{
				Claves.Anade(Ticker->ValorMonitor.ISIN, Ticker->ValorMonitor.Plaza);
			}
			else if (Ticker->Tipo == 2 || Ticker->Tipo == 3)
			{
				for (const FDatosGrafico& Pantalla : Ticker->Pantallas)
				{
					Claves.Anade(Pantalla.ISIN, Pantalla.Plaza);
				}
			}
		}
	}
	for (const TWeakObjectPtr<AGraficoStockActor>& Ref : GraficosMundo)
	{
		const AGraficoStockActor* Actor = Ref.Get();
		if (Actor == nullptr)
		{
			continue;
		}
		const UClass* Clase = Actor->MyWidgetGra ? Actor->MyWidgetGra->GetWidgetClass() : nullptr;
		if (Clase && Clase->IsChildOf(UUserWidMercado::StaticClass()))
		{
			const UUserWidMercado* Lista = Cast<UUserWidMercado>(Actor->MyWidgetGra->Widget.Get());
			if (Lista == nullptr)
			{
				return false;
			}
			for (const FDatosGrafico& Fila : Lista->Filas)
			{
				Claves.Anade(Fila.ISIN, Fila.Plaza);
			}
		}
		else
		{
			Claves.Anade(Actor->ISIN, Actor->Plaza);
		}
	}
	for (const FDatosGrafico& Favorito : Favoritos)
	{
		Claves.Anade(Favorito.ISIN, Favorito.Plaza);
	}
	for (const FDatosAlarma& Alarma : Alarmas)
	{
		Claves.Anade(Alarma.Grafico.ISIN, Alarma.Grafico.Plaza);
	}
	if (Hud)
	{
		for (const TObjectPtr<UUserWidTicker>& Fila : Hud->FilasTicker)
		{
			if (Fila)
			{
				Claves.Anade(Fila->Valor.ISIN, Fila->Valor.Plaza);
			}
		}
	}
	if (const AActorTickerMadrid* Tablero = TickerMadrid.Get())
	{
		for (const AActorTickerMadrid::FElemento& Elemento : Tablero->Elementos)
		{
			if (Elemento.Tipo == 5)
			{
				Claves.Anade(Elemento.Valor.ISIN, Elemento.Valor.Plaza);
			}
		}
	}
	if (const UUserWidContenido* Panel = Hud ? Cast<UUserWidContenido>(Hud->Contenido.Get()) : nullptr;
	    Panel && Panel->GrafCanvas0 && !Panel->GrafCanvas0->Cerrado)
	{
		Claves.Anade(Panel->GrafCanvas0->ValorMostrado().ISIN, Panel->GrafCanvas0->ValorMostrado().Plaza);
	}
	Salida = std::move(Claves.Lista);
	return true;
}

FString UZendavoGameInstance::CuerpoActualizacion()
{
	TArray<FString> Claves;
	if (!ClavesActualizacion(Claves))
	{
		return FString();
	}
	int32 Anio = 0;
	int32 Mes = 0;
	int32 Dia = 0;
	UltimaHora.GetDate(Anio, Mes, Dia);
	const FString Hora = PedirDiaCompleto ? FString(TEXT("7")) : FString::Printf(TEXT("%02d"), UltimaHora.GetHour());
	PedirDiaCompleto = false;
	const FString Tiempo = FString::Printf(TEXT("%02d/%02d/%04d "), Dia, Mes, Anio) + Hora +
	                       FString::Printf(TEXT(":%02d:%02d"), UltimaHora.GetMinute(), UltimaHora.GetSecond());

	FString Cuerpo = TEXT("Valores=");
	for (const FString& Clave : Claves)
	{
		Cuerpo += Clave;
	}
	Cuerpo += TEXT("[&Hora=") + Tiempo + TEXT("&Cuantos=") + FString::FromInt(Claves.Num()) + TEXT("&Foro=") +
	          FString::FromInt(UltimoForo) + TEXT("&Not=35754&Men=") + FString::FromInt(ValorMen) + TEXT("&bhes=") +
	          FString::FromInt(Personaje.TrEsp) + TEXT("&IDB=") + FString::FromInt(Personaje.IdUser);
	return Cuerpo;
}

bool UZendavoGameInstance::PideActualizacion(float Segundos)
{
	if (Actualizar != 1 || !HUD.IsValid())
	{
		return true;
	}
	const FString Cuerpo = CuerpoActualizacion();
	if (!Cuerpo.IsEmpty())
	{
		EnviaFormulario(TEXT("/ValoresActuUnreal"), Cuerpo, 0);
		OnActualizacionEnviada.Broadcast();
	}
	return true;
}

void UZendavoGameInstance::ActualizacionRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		return;
	}
	if (Respuesta->GetResponseCode() == 200)
	{
		ParseaActualizacion(Respuesta->GetContentAsString());
	}
	else
	{
		MuestraAviso(0, TEXT("Error en Servidor"), TEXT("Se ha producido un error en el servidor."), FString());
	}
}

void UZendavoGameInstance::ParseaActualizacion(FString Respuesta)
{
	if (WidgetConectando.IsValid())
	{
		return;
	}
	// The leading character is not read: the count runs from the second one to the first "[".
	FLectorCampos Lector(Respuesta, Respuesta.IsEmpty() ? INDEX_NONE : 0);
	const int32 Cuantos = TextoAEntero(Lector.LeeTexto());
	const FString TextoHora = Lector.LeeTexto();
	if (Lector.Agotado())
	{
		// A reply cut before its time says nothing about the server's clock.
		return;
	}
	const FDateTime HoraServidor = LeeFechaHoraFija(TextoHora);
	// Requests do not wait for each other: a reply that arrives after a newer one would put old
	// prices back and move the clock backwards.
	if (HoraServidorLeida && HoraServidor < UltimaHora)
	{
		UE_LOG(LogZendavo, Log, TEXT("Actualizacion atrasada ignorada: %s"), *TextoHora);
		return;
	}
	UltimaHora = HoraServidor;
	HoraServidorLeida = true;
	// One line a second: what a headless run shows of the live prices.
	UE_LOG(LogZendavo, Log, TEXT("Actualizacion: %d cotizaciones, hora del servidor %s"), Cuantos, *UltimaHora.ToString(TEXT("%H:%M:%S")));
	AHUDZendavo* Hud = HUD.Get();
	if (Hud == nullptr)
	{
		return;
	}
	const UGameViewportClient* Viewport = GEngine ? GEngine->GameViewport : nullptr;
	const bool bMundoPintado = Viewport == nullptr || !Viewport->bDisableWorldRendering;
	const bool bEscena = !Hud->Modo2D && bMundoPintado && !GraficosMundo.IsEmpty();
	UUserWidContenido* Panel = Cast<UUserWidContenido>(Hud->Contenido.Get());
	// A receiver may open or close windows: the walks use a copy of the list.
	const TArray<TObjectPtr<UUserWidgetVetana>> Ventanas = Hud->VentanasAbiertas;
	for (int32 I = 0; I < Cuantos && !Lector.Agotado(); ++I)
	{
		FDatosGrafico Cotizacion;
		Cotizacion.ISIN = Lector.LeeTexto();
		Cotizacion.Plaza = Lector.LeeTexto();
		Cotizacion.Ultimo = FLectorCampos::TextoAFloat(Lector.Siguiente());
		Lector.LeeEntero(Cotizacion.Volumen);
		Cotizacion.FechaHora = LeeFechaHoraFija(Lector.LeeTexto());
		Cotizacion.Maximo = FLectorCampos::TextoAFloat(Lector.Siguiente());
		Cotizacion.Minimo = FLectorCampos::TextoAFloat(Lector.Siguiente());
		Lector.Salta();
		Cotizacion.Venta = FLectorCampos::TextoAFloat(Lector.Siguiente());
		Lector.LeeEntero(Cotizacion.VentaVolumen);
		Lector.Salta();
		Cotizacion.Compra = FLectorCampos::TextoAFloat(Lector.Siguiente());
		Lector.LeeEntero(Cotizacion.CompraVolumen);
		Lector.Salta();
		if (Lector.Agotado())
		{
			// A record cut short is no quote.
			break;
		}

		if (bEscena)
		{
			for (const TWeakObjectPtr<AGraficoStockActor>& Ref : GraficosMundo)
			{
				AGraficoStockActor* Actor = Ref.Get();
				if (Actor == nullptr)
				{
					continue;
				}
				if (Actor->Tipo == 11)
				{
					UMeshCotizacion* Pantalla = Actor->PantallaLista.Get();
					if (Pantalla && MismoTexto(Pantalla->Cotizacion.ISIN, Cotizacion.ISIN))
					{
						Pantalla->ActualizaValor(Cotizacion, 0);
					}
				}
				else if (Actor->Tipo == 1)
				{
					if (UUserWidGrafico* Grafico = Actor->MyWidgetGra ? Cast<UUserWidGrafico>(Actor->MyWidgetGra->Widget.Get()) : nullptr)
					{
						Grafico->RecibeCotizacion(Cotizacion);
					}
				}
				else if (Actor->Tipo == 9)
				{
					FGraficoMotorStock& Motor = Actor->Motor;
					if (Motor.Datos && MismoTexto(Actor->ISIN, Cotizacion.ISIN))
					{
						const auto V32 = [](int64 V) {
							return static_cast<int32>(
							    FMath::Clamp<int64>(V, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
						};
						const int32 Cambio = Motor.ActualizaTick(Cotizacion.Ultimo, Cotizacion.Volumen, Cotizacion.FechaHora,
						    Cotizacion.Maximo, Cotizacion.Minimo, Cotizacion.Venta, V32(Cotizacion.VentaVolumen), Cotizacion.Compra,
						    V32(Cotizacion.CompraVolumen));
						if (Cambio == 1 || Cambio == 2)
						{
							Motor.Recalcula(0);
							Motor.Redibuja(0, 0);
						}
					}
				}
				else if (Actor->Tipo == 3)
				{
					Actor->ActualizaMercado(Cotizacion);
				}
			}
			if (AActorTickerMadrid* Tablero = TickerMadrid.Get())
			{
				Tablero->ActualizaValor(Cotizacion);
			}
			for (const TWeakObjectPtr<AActorTicker>& Pared : TickersMundo)
			{
				if (AActorTicker* Ticker = Pared.Get())
				{
					Ticker->ActualizaValor(Cotizacion);
				}
			}
			for (const TWeakObjectPtr<AActorTicker3D>& Monitor : MonitoresMundo)
			{
				if (AActorTicker3D* Pantalla = Monitor.Get(); Pantalla && MismoTexto(Pantalla->Valor.ISIN, Cotizacion.ISIN))
				{
					Pantalla->ActualizaValor(Cotizacion);
				}
			}
		}
		if (Hud->Modo2D && Panel)
		{
			Panel->ActualizaValor(Cotizacion);
		}
		for (const TObjectPtr<UUserWidgetVetana>& Ref : Ventanas)
		{
			UUserWidgetVetana* Ventana = Ref.Get();
			if (Ventana == nullptr || Ventana->Tipo != 2 || Ventana->WindTicks == nullptr ||
			    !MismoValor(Ventana->WindTicks->Valor, Cotizacion))
			{
				continue;
			}
			Ventana->VerDiferencia(Cotizacion);
			if (Cotizacion.Volumen != Ventana->WindTicks->UltimoVolumen && Ventana->Geometria.IsMaxiMini == 2)
			{
				AvisoMiniatura(*Ventana);
				Ventana->WindTicks->UltimoVolumen = Cotizacion.Volumen;
			}
		}
		for (const TObjectPtr<UUserWidgetVetana>& Ref : Ventanas)
		{
			UUserWidgetVetana* Ventana = Ref.Get();
			if (Ventana == nullptr)
			{
				continue;
			}
			switch (Ventana->Tipo)
			{
			case 13: SirveGrafico(*Ventana, GraficoDe(Ventana->WindTecnico), Cotizacion); break;
			case 3: ActualizaVista(Ventana->WindMercado, Cotizacion); break;
			case 0: SirveGrafico(*Ventana, GraficoDe(Ventana->WindChat), Cotizacion); break;
			case 12: ActualizaVista(Ventana->WindMalla, Cotizacion); break;
			case 4: ActualizaVista(Ventana->WindCartera, Cotizacion); break;
			case 5: ActualizaVista(Ventana->WindAlarmas, Cotizacion); break;
			case 1:
				if (UUserWidGrafico* Grafico = Ventana->WindGrafico.Get())
				{
					SirveGrafico(*Ventana, Grafico, Cotizacion);
					if (Grafico->GraficoInfor && Grafico->GraficoInfor->Mercado)
					{
						Grafico->GraficoInfor->Mercado->ActualizaValor(Cotizacion);
					}
				}
				break;
			default: break;
			}
		}
		Hud->ActualizaTicker(Cotizacion);
		CompruebaAlarmas(Cotizacion);
		for (FDatosGrafico& Favorito : Favoritos)
		{
			if (!MismoValor(Favorito, Cotizacion))
			{
				continue;
			}
			Favorito.Ultimo = Cotizacion.Ultimo;
			Favorito.Volumen = Cotizacion.Volumen;
			Favorito.FechaHora = Cotizacion.FechaHora;
			if (Cotizacion.Ultimo > Favorito.Maximo)
			{
				Favorito.Maximo = Cotizacion.Ultimo;
			}
			else if (Cotizacion.Maximo > Favorito.Maximo)
			{
				Favorito.Maximo = Cotizacion.Maximo;
			}
			if (Cotizacion.Ultimo < Favorito.Minimo)
			{
				Favorito.Minimo = Cotizacion.Ultimo;
			}
			else if (Cotizacion.Minimo < Favorito.Minimo)
			{
				Favorito.Minimo = Cotizacion.Minimo;
			}
			// No previous close yet is no change, not a division by zero.
			Favorito.Diferencia = CalculaDiferencia(Favorito.Ultimo, Favorito.Anterior);
			Favorito.Venta = Cotizacion.Venta;
			Favorito.VentaVolumen = Cotizacion.VentaVolumen;
			Favorito.Compra = Cotizacion.Compra;
			Favorito.CompraVolumen = Cotizacion.CompraVolumen;
		}
	}
	if (Lector.Agotado())
	{
		return;
	}

	if (Lector.LeeTexto().Equals(TEXT("S"), ESearchCase::IgnoreCase))
	{
		FMensajeForo Privado;
		Lector.LeeEntero(Privado.IdMensaje);
		Privado.TextoMensaje = Lector.LeeTexto();
		Privado.HoraMensaje = Lector.LeeTexto();
		Privado.EnlaceMensaje = Lector.LeeTexto();
		Lector.LeeEntero(Privado.IdUsuario);
		if (Lector.Agotado())
		{
			return;
		}
		AvisaPrivado(Privado);
		Hud->NuevoMensajePrivado(Privado);
	}
	const FString TextoForo = Lector.LeeTexto();
	if (Lector.Agotado())
	{
		return;
	}
	const int32 IdForo = TextoAEntero(TextoForo);
	const FDateTime Ahora = FDateTime::Now();
	const int64 Minutos = static_cast<int64>((Ahora - HoraRespuesta).GetTotalMinutes());
	HoraRespuesta = Ahora;
	if (Minutos > 10)
	{
		Hud->MarcaRefrescoChat();
		UltimoForo = 0;
		return;
	}
	if (IdForo != UltimoForo)
	{
		UltimoForo = IdForo;
		// After a gap reset UltimoForo, the newest message is the one already handed out.
		if (IdForo == UltimoForoEntregado)
		{
			return;
		}
		++MensajesHoy;
		FMensajeForo Mensaje;
		Mensaje.IdMensaje = IdForo;
		Mensaje.ISIN = Lector.LeeTexto();
		if (Mensaje.ISIN.IsEmpty())
		{
			return;
		}
		Mensaje.Plaza = Lector.LeeTexto();
		Mensaje.TickerValor = Lector.LeeTexto();
		Lector.LeeEntero(Mensaje.IdUsuario);
		Mensaje.Porcentaje = Lector.LeeTexto();
		Mensaje.Adjunto = Lector.LeeTexto();
		Mensaje.Imagen = Lector.LeeTexto();
		Lector.LeeEntero(Mensaje.MarcaAutor);
		Mensaje.VotosUsuario = float(TextoAEntero(Lector.LeeTexto()));
		Mensaje.PuntosUsuario = float(TextoAEntero(Lector.LeeTexto()));
		Mensaje.NombreUsuario = Lector.LeeTexto();
		Mensaje.AvatarUsuario = Lector.LeeTexto();
		Mensaje.TextoMensaje = Lector.LeeTexto();
		Mensaje.FechaMensaje = LeeFechaHoraFija(Lector.LeeTexto());
		Lector.LeeEntero(Mensaje.TieneRespuesta);
		if (Mensaje.TieneRespuesta != 0)
		{
			Mensaje.TextoRespuesta = Lector.LeeTexto();
			Mensaje.UsuarioRespuesta = Lector.LeeTexto();
			Mensaje.NumeroRespuestas = Lector.LeeTexto();
			Mensaje.HoraRespuestaCitada = Lector.LeeTexto();
		}
		if (Lector.Agotado())
		{
			// A message cut short is not handed out.
			return;
		}
		UltimoForoEntregado = IdForo;
		for (const TWeakObjectPtr<AGraficoStockActor>& Ref : GraficosMundo)
		{
			const AGraficoStockActor* Actor = Ref.Get();
			const UUserWidChat* Chat = Actor && Actor->MyWidgetGra ? Cast<UUserWidChat>(Actor->MyWidgetGra->Widget.Get()) : nullptr;
			if (Chat && Chat->ChatMensajes)
			{
				Chat->ChatMensajes->AnadirMensaje(Mensaje, 0, 0, 1);
			}
		}
		Hud->NuevoMensajeForo(Mensaje);
		if (Hud->Modo2D && Panel)
		{
			Panel->NuevoMensajeForo(Mensaje);
		}
		AvisaForo(Mensaje);
	}
	if (Panel)
	{
		ShellUtil::PonTexto(Panel, TEXT("TextBlockMenHoy"), TEXT("Hoy ") + FormateaNumero(FormateaEntero(MensajesHoy), 0));
	}
}

// The alarm watch: price, volume and trade alarms, subscriptions to forums and users, private messages.

namespace
{
	// The alarm windows among the open windows, in list order.
	TArray<UUserWidAlarma*> VentanasAlarma(const AHUDZendavo* Hud)
	{
		TArray<UUserWidAlarma*> Salida;
		if (Hud)
		{
			for (const TObjectPtr<UUserWidgetVetana>& Ref : Hud->VentanasAbiertas)
			{
				if (Ref && Ref->Tipo == 5 && Ref->WindAlarmas)
				{
					Salida.Add(Ref->WindAlarmas.Get());
				}
			}
		}
		return Salida;
	}

	void InsigniaAlarma(AHUDZendavo* Hud)
	{
		if (Hud == nullptr)
		{
			return;
		}
		++Hud->AvisosAlarmasHUD;
		ShellUtil::Visibilidad(Hud->MenuAbajo.Get(), TEXT("BorderAlarAviso"), ESlateVisibility::Visible);
		ShellUtil::PonTexto(Hud->MenuAbajo.Get(), TEXT("TextAlarAviso"), UZendavoGameInstance::FormateaEntero(Hud->AvisosAlarmasHUD));
	}

	// An open window of that kind whose value (or page's user) matches.
	bool VentanaAbierta(const AHUDZendavo* Hud, int32 Tipo, const FString& ISIN)
	{
		for (const TObjectPtr<UUserWidgetVetana>& Ref : Hud ? Hud->VentanasAbiertas : TArray<TObjectPtr<UUserWidgetVetana>>())
		{
			if (Ref && Ref->Tipo == Tipo && MismoTexto(Ref->Valor.ISIN, ISIN))
			{
				return true;
			}
		}
		return false;
	}

	const UUserWidgetVetana* VentanaUsuario(const AHUDZendavo* Hud, int32 IdUsuario)
	{
		for (const TObjectPtr<UUserWidgetVetana>& Ref : Hud ? Hud->VentanasAbiertas : TArray<TObjectPtr<UUserWidgetVetana>>())
		{
			if (Ref && Ref->Tipo == 6 && Ref->WindUser && Ref->WindUser->IdUsuario == IdUsuario)
			{
				return Ref.Get();
			}
		}
		return nullptr;
	}
}

void UZendavoGameInstance::CompruebaAlarmas(FDatosGrafico Cotizacion)
{
	AHUDZendavo* Hud = HUD.Get();
	const TArray<UUserWidAlarma*> Ventanas = VentanasAlarma(Hud);
	for (UUserWidAlarma* Ventana : Ventanas)
	{
		Ventana->ActualizaValor(Cotizacion);
	}
	for (int32 I = 0; I < Alarmas.Num(); ++I)
	{
		FDatosAlarma& Alarma = Alarmas[I];
		if ((Alarma.Tipo > 2 && Alarma.Tipo != 5) || Alarma.Disparada != 0 || !MismoValor(Alarma.Grafico, Cotizacion))
		{
			continue;
		}
		switch (Alarma.Tipo)
		{
		case 0: Alarma.Disparada = Cotizacion.Ultimo > Alarma.Precio ? 1 : 0; break;
		case 1: Alarma.Disparada = Cotizacion.Ultimo < Alarma.Precio ? 1 : 0; break;
		// Single precision, as the threshold is kept.
		case 2: Alarma.Disparada = static_cast<float>(Cotizacion.Volumen) > Alarma.Precio ? 1 : 0; break;
		case 5:
			if (Cotizacion.Volumen > Alarma.Grafico.Volumen)
			{
				Alarma.Disparada = 1;
				Alarma.Precio += 1.0f;
				if (!VentanaAbierta(Hud, 2, Cotizacion.ISIN))
				{
					for (UUserWidAlarma* Ventana : Ventanas)
					{
						Ventana->AvisaVentaNueva(Cotizacion);
					}
				}
				Alarma.Grafico.Volumen = Cotizacion.Volumen;
			}
			break;
		default: break;
		}
		if (Alarma.Disparada == 1)
		{
			// Notifying may show windows; the alarm is copied first.
			NotificaAlarma(Alarmas[I]);
			if (Ventanas.IsEmpty())
			{
				InsigniaAlarma(Hud);
			}
		}
		if (Alarmas.IsValidIndex(I) && Alarmas[I].Tipo == 5)
		{
			Alarmas[I].Disparada = 0;
		}
	}
}

void UZendavoGameInstance::AvisaForo(FMensajeForo Mensaje)
{
	AHUDZendavo* Hud = HUD.Get();
	const int32 Foro = BuscaAlarma(4, Mensaje.ISIN);
	if (Foro != INDEX_NONE)
	{
		if (VentanaAbierta(Hud, 0, Mensaje.ISIN))
		{
			return;
		}
		Alarmas[Foro].Precio += 1.0f;
		NotificaAlarma(Alarmas[Foro]);
		const TArray<UUserWidAlarma*> Ventanas = VentanasAlarma(Hud);
		for (UUserWidAlarma* Ventana : Ventanas)
		{
			Ventana->AvisaForoNuevo(Mensaje);
		}
		if (Ventanas.IsEmpty())
		{
			InsigniaAlarma(Hud);
		}
	}
	const int32 Autor = BuscaAlarma(8, FString::FromInt(Mensaje.IdUsuario));
	if (Autor != INDEX_NONE)
	{
		if (VentanaUsuario(Hud, Mensaje.IdUsuario))
		{
			return;
		}
		Alarmas[Autor].Disparada = 1;
		Alarmas[Autor].Precio += 1.0f;
		NotificaAlarma(Alarmas[Autor]);
		const TArray<UUserWidAlarma*> Ventanas = VentanasAlarma(Hud);
		for (UUserWidAlarma* Ventana : Ventanas)
		{
			Ventana->AvisaMensajeUsuario(Mensaje);
		}
		if (Ventanas.IsEmpty())
		{
			InsigniaAlarma(Hud);
		}
	}
}

void UZendavoGameInstance::AvisaPrivado(FMensajeForo Mensaje)
{
	AHUDZendavo* Hud = HUD.Get();
	if (const UUserWidgetVetana* Pagina = VentanaUsuario(Hud, Mensaje.IdUsuario); Pagina && Pagina->Geometria.IsMaxiMini != 2)
	{
		return;
	}
	if (Hud)
	{
		++Hud->MensajesPrivadosHUD;
		ShellUtil::Visibilidad(Hud->MenuAbajo.Get(), TEXT("BorderUserAvisoPrivado"), ESlateVisibility::Visible);
		ShellUtil::PonTexto(Hud->MenuAbajo.Get(), TEXT("TextUserAviso"), FormateaEntero(Hud->MensajesPrivadosHUD));
	}
	FDatosAlarma Aviso;
	Aviso.Tipo = 7;
	Aviso.Aviso = 1;
	Aviso.Texto2 = Mensaje.EnlaceMensaje;
	Aviso.Numero = Mensaje.IdUsuario;
	NotificaAlarma(Aviso);
	InsigniaAlarma(Hud);
}

void UZendavoGameInstance::AlarmaVista(FString Clave, int32 Tipo)
{
	const int32 Indice = BuscaAlarma(Tipo, Clave);
	if (Indice != INDEX_NONE)
	{
		Alarmas[Indice].Precio = 0.0f;
	}
	for (UUserWidAlarma* Ventana : VentanasAlarma(HUD.Get()))
	{
		Ventana->AlarmaVista(Clave, Tipo);
	}
}

int32 UZendavoGameInstance::IdAlarma(int32 Tipo, FString Clave) const
{
	const int32 Indice = BuscaAlarma(Tipo, Clave);
	return Indice == INDEX_NONE ? -1 : Alarmas[Indice].IdAlarma;
}

int32 UZendavoGameInstance::BuscaAlarma(int32 Tipo, FString Clave) const
{
	for (int32 I = 0; I < Alarmas.Num(); ++I)
	{
		if (Alarmas[I].Tipo == Tipo && MismoTexto(Alarmas[I].ISIN, Clave))
		{
			return I;
		}
	}
	return INDEX_NONE;
}

void UZendavoGameInstance::ActualizaAlarma(FDatosAlarma Alarma)
{
	for (FDatosAlarma& Existente : Alarmas)
	{
		if (Existente.IdAlarma == Alarma.IdAlarma)
		{
			Existente = std::move(Alarma);
			return;
		}
	}
}

// Desktop notifications, on the engine's in-application toasts.

void UZendavoGameInstance::NotificaAlarma(FDatosAlarma Alarma)
{
	if (Alarma.Aviso != 1 || Mobile)
	{
		return;
	}
	const FString Nombre = Alarma.Grafico.NombreLargo;
	auto Umbral = [&Alarma](const TCHAR* Formato) { return FormateaNumero(FString::Printf(Formato, Alarma.Precio), 0); };
	FString Titulo;
	switch (Alarma.Tipo)
	{
	case 0: Titulo = Nombre + TEXT(" - Sube de ") + Umbral(TEXT("%.4f")); break;
	case 1: Titulo = Nombre + TEXT(" - Baja de ") + Umbral(TEXT("%.4f")); break;
	case 2: Titulo = Nombre + TEXT(" - Volumen > ") + Umbral(TEXT("%.0f")); break;
	case 4: Titulo = Nombre + TEXT(" - Nuevo Mensaje"); break;
	case 5: Titulo = Nombre + TEXT(" - Nueva Venta"); break;
	case 7: Titulo = Alarma.Texto2 + TEXT(" - Mensaje Privado"); break;
	case 8: Titulo = Alarma.Plaza + TEXT(" - Mensaje en Foro"); break;
	default: return;
	}
	const TSharedPtr<FNotificacionAlarma> Registro = MakeShared<FNotificacionAlarma>().ToSharedPtr();
	const bool bDelante = Alarma.Top == 1;
	MuestraNotificacion(Registro, Titulo, Alarma, this);
	TArray<TSharedRef<SWindow>> Ventanas;
	FSlateNotificationManager::Get().GetWindows(Ventanas);
	for (const TSharedRef<SWindow>& Ventana : Ventanas)
	{
		if (Ventana->GetToolTip().IsValid())
		{
			continue;
		}
		Ventana->SetToolTipText(FText::FromString(Nombre));
		if (bDelante)
		{
			Ventana->Restore();
			Ventana->ShowWindow();
			Ventana->BringToFront(true);
			Ventana->HACK_ForceToFront();
			break;
		}
	}
}

void UZendavoGameInstance::MuestraNotificacion(
    const TSharedPtr<FNotificacionAlarma>& Registro, FString Titulo, FDatosAlarma Alarma, UZendavoGameInstance* Juego)
{
	Registro->Alarma = std::move(Alarma);
	Registro->Juego = Juego;
	const FDatosAlarma& A = Registro->Alarma;
	FNotificationInfo Info(FText::FromString(Titulo));
	Info.FadeInDuration = 0.5f;
	Info.bUseLargeFont = true;
	Info.bFireAndForget = A.Top == 0;
	Info.ExpireDuration = A.Top == 0 ? 10.0f : 0.0f;
	const TCHAR* Enlace = TEXT("");
	switch (A.Tipo)
	{
	case 5: Enlace = TEXT("VER NUEVA VENTA"); break;
	case 4: Enlace = TEXT("VER NUEVO MENSAJE"); break;
	case 0:
	case 1:
	case 2: Enlace = TEXT("VER GRAFICO DE LA ACCION"); break;
	case 8: Enlace = TEXT("VER MENSAJES USUARIO"); break;
	case 7: Enlace = TEXT("VER MENSAJE PRIVADO"); break;
	default: break;
	}
	// The callbacks share the record, which lives as long as either can still be called.
	Info.Hyperlink = FSimpleDelegate::CreateLambda([Registro] { NotificacionPulsada(Registro); });
	Info.HyperlinkText = FText::FromString(Enlace);
	if (A.Tipo == 7)
	{
		Registro->NombrePrivado = A.Texto2;
		Registro->IdPrivado = A.Numero;
	}
	Info.ButtonDetails.Add(FNotificationButtonInfo(FText::FromString(TEXT("CANCEL")), FText(),
	    FSimpleDelegate::CreateLambda([Registro] { CierraNotificacion(Registro); }), SNotificationItem::CS_None));
	Registro->Notificacion = FSlateNotificationManager::Get().AddNotification(Info);
}

void UZendavoGameInstance::NotificacionPulsada(const TSharedPtr<FNotificacionAlarma>& Registro)
{
	// The window opened may outlive the game instance's own checks; the record is held for the call.
	const TSharedPtr<FNotificacionAlarma> Propio = Registro;
	if (UZendavoGameInstance* Juego = Propio->Juego; Juego && IsValid(Juego))
	{
		if (Propio->Alarma.Tipo == 7)
		{
			Juego->AcceptClickedPrivado(Propio->NombrePrivado, Propio->IdPrivado);
		}
		else
		{
			Juego->AcceptClicked(Propio->Alarma.IdAlarma);
		}
	}
	CierraNotificacion(Propio);
}

void UZendavoGameInstance::CierraNotificacion(const TSharedPtr<FNotificacionAlarma>& Registro)
{
	const TSharedPtr<SNotificationItem> Toast = Registro->Notificacion.Pin();
	Registro->Notificacion.Reset();
	if (!Toast)
	{
		return;
	}
	Toast->SetExpireDuration(0.0f);
	Toast->SetFadeOutDuration(0.5f);
	Toast->ExpireAndFadeout();
}

// Favourites.

void UZendavoGameInstance::AnadirFavorito(FString ValorISIN, FString Plaza)
{
	if (Logeado == 0)
	{
		if (AHUDZendavo* Hud = HUD.Get())
		{
			Hud->ButLogin();
		}
		return;
	}
	EnviaPeticion(TEXT("/CotizacionComprar?Tipo=Unreal&Estado=FavoritoAdd&ISIN=") + ValorISIN + TEXT("&Plaza=") + Plaza + TEXT("&Uk=") +
	                  IkUser + TEXT("&ik=") + FString::FromInt(Personaje.IdUser),
	    3);
}

void UZendavoGameInstance::RellenaFavoritos()
{
	AHUDZendavo* Hud = HUD.Get();
	UUserWidget* Menu = Hud ? Hud->MenuArriba.Get() : nullptr;
	if (Mobile)
	{
		ShellUtil::Visibilidad(Menu, TEXT("ScrollBoxFavoritos"), ESlateVisibility::Collapsed);
		ShellUtil::Visibilidad(Menu, TEXT("ButtonFavoritos"), ESlateVisibility::Collapsed);
		return;
	}
	UScrollBox* Tira = ShellUtil::Hijo<UScrollBox>(Menu, TEXT("ScrollBoxFavoritos"));
	if (Tira == nullptr)
	{
		return;
	}
	Tira->ClearChildren();
	UClass* Clase = LoadClass<UUserWidServerListaPeq>(nullptr, UUserWidServerListaPeq::Ruta);
	UWorld* Mundo = GetWorld();
	if (Clase == nullptr || Mundo == nullptr)
	{
		return;
	}
	for (int32 I = 0; I < Favoritos.Num(); ++I)
	{
		const FDatosGrafico& Favorito = Favoritos[I];
		UUserWidServerListaPeq* Entrada = CreateWidget<UUserWidServerListaPeq>(Mundo, Clase);
		if (Entrada == nullptr)
		{
			return;
		}
		Entrada->PonFavorito(I, Favorito.ISIN, Favorito.Plaza);
		ShellUtil::PonTexto(Entrada, TEXT("TexServer"), Favorito.NombreLargo);
		if (UTextBlock* Cambio = ShellUtil::Hijo<UTextBlock>(Entrada, TEXT("TextUser")))
		{
			Cambio->SetText(FText::FromString(Hud->FormateaNumero(FString::Printf(TEXT("%.2f%%"), Favorito.Diferencia), 0)));
			const FColor Color = Favorito.Ultimo > Favorito.Anterior    ? ColorSubeOscuro
			                     : Favorito.Ultimo == Favorito.Anterior ? ColorIgualOscuro
			                                                            : ColorBajaOscuro;
			// Channels over 255, without gamma.
			Cambio->SetColorAndOpacity(FSlateColor(FLinearColor(Color.R / 255.f, Color.G / 255.f, Color.B / 255.f, Color.A / 255.f)));
		}
		if (UScrollBoxSlot* Hueco = Cast<UScrollBoxSlot>(Tira->AddChild(Entrada)))
		{
			Hueco->SetPadding(FMargin(0.f, 1.f, 0.f, 0.f));
		}
	}
}
