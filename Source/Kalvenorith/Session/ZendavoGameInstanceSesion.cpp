// The game instance's session: the version check, the login and the session its reply fills, the user's photo and avatar.
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/Character.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"
#include "Scene/ActorTickerMadrid.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Session/ZendavoGameInstanceComun.h"
#include "Shell/HUDZendavo.h"
#include "Json/JsonObjectConverter.h"

#include <filesystem>

using namespace JuegoComun;

namespace
{
	const TCHAR* const TituloVersionAntigua = TEXT("Version Antigua");

	// The first quote of that ISIN and market, copied into the record with the entry's id.
	void CasaCotizacion(
	    const TArray<FDatosGrafico>& Cotizaciones, const FString& ISIN, const FString& Plaza, int32 Id, FDatosGrafico& Destino)
	{
		// Without a match Destino is left untouched, so a position or alarm with no quote in the
		// reply keeps its default record.
		for (const FDatosGrafico& Cotizacion : Cotizaciones)
		{
			if (MismoTexto(Cotizacion.ISIN, ISIN) && MismoTexto(Cotizacion.Plaza, Plaza))
			{
				Destino = Cotizacion;
				// Set after the copy, which has just overwritten the whole record, id included.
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
		// Any other code ends the login quietly, with neither a notice nor the login window.
		// SinRespuesta has to run before this, since the response is dereferenced here.
		if (Respuesta->GetResponseCode() != 200)
		{
			return false;
		}
		Cuerpo = Respuesta->GetContentAsString();
		if (Cuerpo.Equals(TEXT("2["), ESearchCase::IgnoreCase))
		{
			// Tipo 5 is the forced update: MuestraAviso refuses to reuse that dialog for a later
			// connection failure.
			Juego.MuestraAviso(
			    5, TituloVersionAntigua, TEXT("Tienes que actualizar la version de Zendavo, la version actual ya no funciona."), FString());
			return false;
		}
		// The whole body is compared, not its start. A longer body beginning with "1[" is no
		// refusal and goes on to RespuestaLogin.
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
		// Hud must not be null here; RespuestaLogin calls this and PanelVerCarteras only inside
		// its own check. Cast gives null when the content is another kind of widget, and then
		// nothing happens.
		if (UUserWidContenido* Panel = Cast<UUserWidContenido>(Hud->Contenido.Get()))
		{
			Panel->ActualizaFavoritos();
		}
	}
	void PanelVerCarteras(AHUDZendavo* Hud)
	{
		if (UUserWidContenido* Panel = Cast<UUserWidContenido>(Hud->Contenido.Get()))
		{
			Panel->VerCarteras();
		}
	}
	// A photo that does not decode leaves the image empty.
	void MuestraFotoUsuario(AHUDZendavo* Hud, UTexture2D* Foto)
	{
		// The image is found by its widget name, so renaming it in the menu's layout would make
		// the photo stop showing without an error.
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
	// Before a login the check goes out once, as user 0, and not at all when AutoLogin is set.
	// Once Logeado is 1, each call sends it again with the session's key and id, unless the first
	// branch applies.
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
	// Places for actors by Modo and first tag. In Modo 5 an actor tagged "IndicesTextura" moves to
	// (394, -163, 593); in Modo 0 the same actor stays where it is.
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
			// The empty check protects the Tags[0] read below. Only the first tag counts; a match
			// in a later one is ignored.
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
		// Read into a fresh record, so fields absent from the text take their defaults and not the
		// values of the previous set.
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
	// With an error code, exists reports a path it cannot query as false instead of throwing.
	std::error_code Error;
	if (Mundo && !ArchivoVentanasWork.IsEmpty() && std::filesystem::exists(ArchivoVentanasWork.ToUtf8(), Error))
	{
		TickerMadrid.Reset();
		for (TActorIterator<AActorTickerMadrid> It(Mundo); It; ++It)
		{
			AActorTickerMadrid* Tablero = *It;
			if (Tablero && !Tablero->Tags.IsEmpty() && Tablero->Tags[0].ToString().Contains(TEXT("TickerMadrid"), ESearchCase::IgnoreCase))
			{
				// The search goes on after a match, so with several boards the last one visited is
				// kept.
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
	// The reply's state selects the dialog: "2" gives Tipo 5, "1" gives 6, and "3" gives 8 with
	// its own title. Any other state means there is nothing to tell, and no dialog opens.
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
	// Two statements and not two arguments: each read moves the reader on, and C++ does not fix
	// the order in which arguments are evaluated. The first text is the message, the second the
	// link.
	const FString Texto1 = Lector.LeeTexto();
	const FString Texto2 = Lector.LeeTexto();
	MuestraAviso(Tipo, Titulo, Texto1, Texto2);
}

void UZendavoGameInstance::Login()
{
	// Without a name or password nothing is sent; only Actualizar is raised.
	if (Personaje.NombreUser.IsEmpty() || Pass.IsEmpty())
	{
		Actualizar = 1;
		return;
	}
	SesionLista = false;
	if (AHUDZendavo* Hud = HUD.Get())
	{
		// Runs backwards and checks the index again on each turn, because closing a window may
		// take it, or others, out of the array.
		for (int32 I = Hud->VentanasAbiertas.Num() - 1; I >= 0; --I)
		{
			if (I < Hud->VentanasAbiertas.Num() && Hud->VentanasAbiertas[I])
			{
				Hud->VentanasAbiertas[I]->CallFunctionByNameWithArguments(TEXT("ButCerrar"));
			}
		}
	}
	// Credentials are sent only with AutoLogin. Otherwise this asks for the version on channel 6,
	// and VersionRecibida handles the answer.
	if (!AutoLogin)
	{
		EnviaPeticion(TEXT("/Login?Estado=PidoVersion"), 6);
		return;
	}
	// The credentials travel in the form body, never in the address, which servers and proxies log.
	FString Ruta;
	FString Cuerpo;
	const FString Version = TEXT("&Version=") + FString::FromInt(VersionCliente);
	// Pass holds either a typed password or the session key text that an external login stores,
	// which is recognised by its "&ik=".
	if (Pass.Contains(TEXT("&ik="), ESearchCase::IgnoreCase))
	{
		Ruta = TEXT("/Login?Estado=LogUnrealGoo") + Version;
		// The leading "&" is dropped to make a valid form body: "&ik=7&uk=K" is sent as
		// "ik=7&uk=K".
		Cuerpo = Pass.StartsWith(TEXT("&")) ? Pass.RightChop(1) : Pass;
	}
	else
	{
		Ruta = TEXT("/Login?Estado=LogUnreal") + Version;
		// Encoding keeps a password in one field: an "&" in it travels as "%26" instead of
		// starting another.
		Cuerpo = TEXT("Nombre=") + FGenericPlatformHttp::UrlEncode(Personaje.NombreUser) + TEXT("&Contra=") +
		         FGenericPlatformHttp::UrlEncode(Pass);
	}
	// Built here and not through EnviaPeticion, which has no way to carry a body.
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
	// RespuestaLogin runs only on an accepted body. A refusal has already been dealt with, so the
	// login window opens here just for a reply that carries no user.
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
	// NombreLogin and IkUser are filled by RespuestaLogin, so this must come after it. The text
	// built for Pass is the form Login recognises, which lets the next start log in with the key.
	Personaje.NombreUser = NombreLogin;
	Pass = TEXT("&ik=") + FString::FromInt(Personaje.IdUser) + TEXT("&uk=") + IkUser;
	AutoLogin = true;
	// RespuestaLogin has already saved once, but before Pass and AutoLogin were set; without this
	// second save they would be lost.
	GuardarPartida();
	DeepLink(DeepLinkPendiente);
}

// Reads the reply strictly by position: every call on L moves to the next field, so a read that is
// added, dropped or reordered shifts all that follow. The session lists are filled first, then the
// game is saved, and only then are the HUD, the avatar and the server connection told.
bool UZendavoGameInstance::RespuestaLogin(FString Cuerpo, int32 Externo)
{
	FLectorRespuesta L(Cuerpo);
	// TextoAEntero gives 0 for text that is no number or does not fit in 32 bits, so such a reply
	// is turned away like one without a user.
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
	// Starts from the current character, so whatever the JSON omits keeps its value. The field is
	// consumed even when it does not parse, which keeps the reader in step.
	FUsuariosDef Leido = Personaje;
	if (FJsonObjectConverter::JsonObjectStringToUStruct(L.Cadena(), &Leido))
	{
		Personaje = Leido;
	}
	// Id and icon are set after the JSON, which may bring its own values for them.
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

	// The engine's id of the person at this machine: the session's own, never its key.
	if (const ULocalPlayer* Jugador = GetFirstGamePlayer())
	{
		UserIDUnreal = Jugador->GetPreferredUniqueNetId();
	}
	Personaje.MyReplicatedId = UserIDUnreal;

	Logeado = 1;
	Favoritos.Empty();
	UsuariosBloqueados.Empty();
	Carteras.Empty();
	Configuraciones.Empty();
	// Replaced like every other list: appending would repeat each position and alarm per login.
	Posiciones.Empty();
	Alarmas.Empty();

	// Every list comes as a count followed by its rows. Sigue ends the loop early when the reply
	// runs out before the announced count.
	for (int32 I = 0, N = L.Cuenta(); I < N && L.Sigue(); ++I)
	{
		// The entry's own id comes before the quote and is put on the record afterwards, since
		// Cotizacion returns a whole new one.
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
		// Clamped before the cast because converting a float outside the int32 range is undefined:
		// 3.0e9 becomes 2000000000. Fractions are cut, so 12.7 gives 12.
		Posicion.Titulos = static_cast<int32>(FMath::Clamp(L.Decimal(), -2.0e9f, 2.0e9f));
		Posicion.PrecioCompra = L.Decimal();
		Posicion.Comisiones = L.Decimal();
		// An hour of 0 is read as the opening: "05/03/2021 0:00:00" becomes 5 March 2021 at 08:00.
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
	// The quotes arrive after the positions and alarms that need them, so the matching waits until
	// this list is complete.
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
	// A negative count is held at 0.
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
			// The function is called by name and its output thrown away. The final true lets the
			// call reach functions that are not marked Exec.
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
		// Default configuration 12 asks for "/Configuraciones/12Confi.xml"; channel 62 stores the
		// reply in ConfiguracionXML. An id of 0 means there is none to fetch.
		EnviaPeticion(UrlWeb + TEXT("/Configuraciones/") + FString::FromInt(ConfiguracionDefecto) + TEXT("Confi.xml"), 62);
	}
	// The photo address comes from the server: only a web address is fetched.
	if (!Personaje.Icono.IsEmpty() && EsDireccionAbsoluta(Personaje.Icono))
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
		// Only the first login of this game instance may connect to server 100; later ones refresh
		// the session and leave the connection alone.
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
	// A missing photo is not worth a notice: the session works without it and the icon stays as it
	// was.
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
	// The JSON is encoded because its quotes, braces and any "&" would break the query, and
	// PreparaPeticion escapes only blanks. On channel 10 the reply matters only if it fails.
	EnviaPeticion(UrlServidor + TEXT("/Login?Estado=Perso&Avatar=") + FGenericPlatformHttp::UrlEncode(Json) + TEXT("&Uk=") + IkUser +
	                  TEXT("&ik=") + FString::FromInt(Personaje.IdUser),
	    10);
	// The avatar changes at once, without waiting for the server's answer.
	if (UObject* Avatar = UGameplayStatics::GetPlayerCharacter(this, 0))
	{
		FOutputDeviceNull Nulo;
		Avatar->CallFunctionByNameWithArguments(TEXT("PersonajeCambio"), Nulo, nullptr, true);
	}
}
