#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/Types/EngineTypes.h"
#include "Http/HttpModule.h"
#include "Market/FilaMercado.h"
#include "Session/DatosAlarma.h"
#include "Session/DatosCartera.h"
#include "Session/DatosGrafico.h"
#include "Session/DatosServidor.h"
#include "Session/GraficoDefectoDef.h"
#include "Session/MensajeForo.h"
#include "Session/NotificacionAlarma.h"
#include "Session/UsuariosDef.h"
#include "Session/VentanasDef.h"
#include "Session/ZendavoVar.h"
#include "Shell/DatosActorGra.h"
#include "Shell/DatosVentanas.h"

class AActor;
class AActorAgenda;
class AActorNoticia;
class AActorTicker;
class AActorTicker3D;
class AActorTickerMadrid;
class AGraficoStockActor;
class AHUDZendavo;
class UMeshCotizacion;
class UNetDriver;
class UTexture2D;
class UUserWidget;
class UUserWidGrafico;
class UUserWidMalla;
class UUserWidMercado;
class UUserWidgetAviso;
struct FDatosDibujo;

DECLARE_LOG_CATEGORY_EXTERN(LogZendavo, Log, All);

// The one object that lives for the whole run: session, settings, shared lists, colour scheme,
// the request dispatcher, and the number, date and reply readers every subsystem uses.
class UZendavoGameInstance : public UGameInstance
{
	DECLARE_KALV_CLASS(UZendavoGameInstance, UGameInstance)

public:
	UZendavoGameInstance();

	void Init() override;
	void Shutdown() override;

	// Reflected, in this order.
	FString ISIN = TEXT("ES0113900J37");
	// The user id as decimal text.
	FString IdUserNew;
	// Session key, sent as "&Uk=".
	FString IkUser;
	// Password for the automatic login, or the stored external-login text. Never saved in the clear.
	FString Pass;
	FUsuariosDef Personaje;
	// JSON of the 3D chart set of the work rooms, of a value's level, and of the 2D window set.
	FString VentanasWorkDef;
	FString VentanasValorDef;
	FString VentanasValor2D;
	// JSON of the recent searches.
	FString BuscarValoresGuardo;
	FString BuscarUsuarioGuardo;
	FVentanasDef VenMercadoIns;
	FVentanasDef VenCarteraIns;
	FVentanasDef VenChatIns;
	FVentanasDef VenAlarmasIns;
	FVentanasDef VenGraficoIns;
	FVentanasDef VenTicksIns;
	FVentanasDef VenUserIns;
	FVentanasDef VenNoticiasIns;
	FVentanasDef VenTecnicoIns;
	FVentanasDef VenInfoIns;
	FZendavoVar ZendavoVariables;
	// The engine's net id of the local user, set by the login and saved.
	FUniqueNetIdRepl UserIDUnreal;
	bool AutoLogin = true;
	FString ServerNombre;
	// Room in use; -1 none.
	int32 ServerID = -1;
	// An on-screen keyboard is up.
	bool TecladoShow = false;
	// Touch layouts; set only by the Blueprint side.
	bool Mobile = false;

	// Base of every relative request path, and the maker's web server: settings.
	FString UrlServidor;
	FString UrlWeb;
	// The intraday service that serves today's series of some markets.
	FString UrlIntradia;
	// The outside sites the company window links to: the securities regulator's and the growth market's.
	FString UrlRegulador;
	FString UrlCrecimiento;
	// The tick-file server (a day's trades) and the trades service (the trades after a number).
	FString UrlFicheroTicks;
	FString UrlPidoTicks;
	// The terms of registration, a page of the maker's web server.
	FString UrlCondiciones;
	int32 VersionCliente = 112;
	FHttpModule* ModuloHttp = nullptr;
	// The current level's HUD, which registers itself when it starts.
	TWeakObjectPtr<AHUDZendavo> HUD;
	FGraficoDefectoDef GraficoDefecto;
	FString PlazaDefecto = TEXT("55");
	FString IndiceDefecto = TEXT("ES0SI0000005");
	// Scene in use: 7 the 2D desktop, 0 Madrid, 1 city, 2 show room, 3 work space, 4 TV studio, 5 a value, 6 Dubai.
	int32 Modo = 7;
	int32 TipoWorkSpace = 0;
	TArray<FDatosGrafico> Favoritos;
	TArray<int32> UsuariosBloqueados;
	// Id and name only.
	TArray<TUniquePtr<FDatosCartera>> Carteras;
	TArray<TUniquePtr<FDatosCartera>> Configuraciones;
	TArray<FDatosCartera> Posiciones;
	TArray<FDatosAlarma> Alarmas;
	int32 ConfiguracionDefecto = 0;
	FString ConfiguracionXML;
	TArray<uint8> FotoUsuario;
	FString NombreLogin;
	int32 MensajesPrivados = 0;
	int32 ValorMen = 0;
	FDateTime UltimaHora = FDateTime::Now();
	// A reply has set UltimaHora; from then on an older reply changes nothing.
	bool HoraServidorLeida = false;
	int32 UltimoForo = 0;
	// The last forum message handed out, which a reset of UltimoForo must not hand out again.
	int32 UltimoForoEntregado = 0;
	FDateTime HoraRespuesta;
	int32 VersionPedida = 0;
	int32 Logeado = 0;
	int32 Actualizar = 0;
	bool PrimerLoginHecho = false;
	FString DeepLinkPendiente;
	bool SesionLista = false;
	float EscalaActual = 1.0f;
	// Build flags of this desktop build; nothing changes them.
	bool EsMovil = false;
	bool Sin3D = true;
	int32 MenusOcultos = 0;
	// Window frames that may still show their pulse borders.
	int32 PulsosRestantes = 2;
	// 1 while the lower box of the phone's window frames is shown.
	int32 VerTodo = 1;
	// The value last brought forward in a chart or forum window.
	FString ValorActual = TEXT("ES0SI0000005");
	// Rows of channel 2, thirteen texts each.
	TArray<TArray<FString>> ListaFilas;
	FDatosActorGra ActoresGuardados;
	FDatosVentanas Ventanas2D;
	FDatosVentanas ValoresBuscados;
	FDatosVentanas UsuariosBuscados;
	// Objects of the loaded level; never kept alive by these lists.
	TArray<TWeakObjectPtr<AGraficoStockActor>> GraficosMundo;
	TArray<TWeakObjectPtr<AActorTicker>> TickersMundo;
	TArray<TWeakObjectPtr<AActorTicker3D>> MonitoresMundo;
	// Quote screens of actors that hand them no quotes themselves (not walls, boards or monitors).
	TArray<TWeakObjectPtr<UMeshCotizacion>> PantallasMundo;
	TArray<FFilaMercado> FilasMundo;
	FDatosGrafico ValorMundo;
	TWeakObjectPtr<AActorTickerMadrid> TickerMadrid;
	// The opener of a menu or dialog, written just before it opens and cleared by the menu's
	// construction; weak, since the opener may close before a menu comes to read it.
	TWeakObjectPtr<UUserWidGrafico> GraficoMenu;
	TWeakObjectPtr<UUserWidMalla> MallaMenu;
	TWeakObjectPtr<AGraficoStockActor> GraficoStockMenu;
	// The 3D chart whose forum panel is being made: the panel takes it over and clears it.
	TWeakObjectPtr<AGraficoStockActor> ActorForoPendiente;
	TWeakObjectPtr<AActorTicker> TickerMenu;
	// The drawing the drawing dialog is opened on; not owned, and cleared when that drawing goes.
	FDatosDibujo* DibujoActual = nullptr;
	TArray<FDatosServidor> Servidores;
	int32 MensajesHoy = 0;
	bool PedirDiaCompleto = false;
	int32 VentanaColocada = 0;
	int32 ControlMostrado = 0;
	int32 CajaTicker = 0;
	// The column layout a quote row of a list last took, for new market lists.
	int32 DisposicionFilaMercado = 0;
	// The market list whose markets menu is opening; the menu takes it when it is built.
	TWeakObjectPtr<UUserWidMercado> MercadoMenu;
	int32 TemaTicker = 1;
	TWeakObjectPtr<UUserWidgetAviso> AvisoActual;
	TWeakObjectPtr<UUserWidget> WidgetConectando;

	// Reflected functions.
	FString InitJuego();
	void Login();
	void DeepLink(FString Enlace);
	int32 BotonAtras();
	void CambioMapa(int32 Mapa);
	void OcultoUsuario();
	void AcceptClicked(int32 Id);
	void AcceptClickedPrivado(FString NombrePri, int32 IduPri);

	// Runs the Blueprint save after every change of a saved member.
	void GuardarPartida();
	// Image bytes to a new transient texture; null when they are no image.
	UTexture2D* DecodificaImagen(TArray<uint8> Bytes);
	float DistanciaCamara(AActor* Actor) const;
	void ControlVersion();

	// Reads a login reply and applies the session; Externo 1 after an external sign-in. A reply
	// without a user id is a refusal: nothing is applied and the result is false.
	bool RespuestaLogin(FString Cuerpo, int32 Externo);
	// Sends the avatar parts of Personaje to the server.
	void CambiaPersonaje();
	// Posts the once-a-second price update; true in every case.
	bool PideActualizacion(float Segundos);
	// Reads one price update reply and hands its quotes out.
	void ParseaActualizacion(FString Respuesta);
	// The form body of the next price update; clears PedirDiaCompleto. False in Enviar when a 3D
	// market list is missing: no request this second.
	FString CuerpoActualizacion();
	bool ClavesActualizacion(TArray<FString>& Claves);

	// The alarm watch.
	void CompruebaAlarmas(FDatosGrafico Cotizacion);
	void AvisaForo(FMensajeForo Mensaje);
	void AvisaPrivado(FMensajeForo Mensaje);
	void AlarmaVista(FString Clave, int32 Tipo);
	int32 IdAlarma(int32 Tipo, FString Clave) const;
	int32 BuscaAlarma(int32 Tipo, FString Clave) const;
	void ActualizaAlarma(FDatosAlarma Alarma);

	// Desktop notifications.
	void NotificaAlarma(FDatosAlarma Alarma);
	static void MuestraNotificacion(
	    const TSharedPtr<FNotificacionAlarma>& Registro, FString Titulo, FDatosAlarma Alarma, UZendavoGameInstance* Juego);
	static void NotificacionPulsada(const TSharedPtr<FNotificacionAlarma>& Registro);
	static void CierraNotificacion(const TSharedPtr<FNotificacionAlarma>& Registro);

	// The 3D world of the loaded level: its data requests by Modo, its actor lists, the work-space
	// pruning and the single-value monitors' first values.
	void PreparaMundo();
	// A value clicked in the scene: the TV studio's main monitors, else a chart window.
	void AbrirGraficoPrin(FDatosGrafico Datos);
	// A value for the work-space monitors.
	void AbrirGraficoWork(FDatosGrafico Datos);
	// The first actor of the class whose first tag equals the name (letter case ignored); null: none.
	AGraficoStockActor* BuscaActorGrafico(FString Nombre);
	AActorTicker* BuscaActorTicker(FString Nombre);
	AActorAgenda* BuscaActorAgenda(FString Nombre);
	AActorNoticia* BuscaActorNoticia(FString Nombre);
	// The world replies read into FilasMundo and ValorMundo and dressed onto the level's actors.
	void AplicaListaMundo(const FString& Cuerpo);
	void AplicaValorMundo(const FString& Cuerpo);

	// Rooms.
	void ConectaServidor(int32 Id);
	// The room list reply: a count, then eight fields per room.
	void LeeServidores(const FString& Cuerpo);

	// Favourites.
	void AnadirFavorito(FString ValorISIN, FString Plaza);
	void RellenaFavoritos();

	// The openers of the menu or dialog now constructing, taken with both fields cleared at once.
	struct FAbridoresMenu
	{
		UUserWidGrafico* Grafico = nullptr;
		UUserWidMalla* Malla = nullptr;
	};
	FAbridoresMenu TomaAbridoresMenu();

	// Path of a developer's work-window layout file; empty: none.
	FString ArchivoVentanasWork;
	// Runs each time a login reply has been applied, after the HUD has applied the session.
	TMulticastDelegate<void()> OnSesionAplicada;
	// Runs each time the price update is posted.
	TMulticastDelegate<void()> OnActualizacionEnviada;

	// Starts one request to the data server; its reply goes to the handler of Canal.
	void EnviaPeticion(FString Ruta, int32 Canal);
	// Whether a request path is an address of its own (an http or https scheme), not a path on the server.
	static bool EsDireccionAbsoluta(const FString& Ruta);
	// The address (every space written "%20") and the headers every request to the servers carries.
	static void PreparaPeticion(IHttpRequest& Peticion, FString Url);
	// The once-a-second update's form POST; SinRespuesta other than 0 binds no handler.
	void EnviaFormulario(FString Ruta, FString Cuerpo, int32 SinRespuesta);
	// Notice dialog: 0 connection failure, 1 information, 5 forced update, 6 update offered, 8 message with a link.
	void MuestraAviso(int32 Tipo, FString Titulo, FString Mensaje, FString Enlace);

	// Reply handlers, by channel.
	void LoginRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void ListaRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void FavoritoRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void ListaMundoRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void ValorMundoRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void VersionRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void ServidoresRecibidos(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void PeticionRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void LoginExternoRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void ConfiguracionRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void ActualizacionRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void FotoRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void FalloRed(UWorld* Mundo, UNetDriver* Driver, ENetworkFailure::Type Tipo, const FString& Error);

	// Channel 2's body: lines of thirteen comma-separated texts, appended to ListaFilas.
	void LeeListaFilas(const FString& Cuerpo);

	// Reply numbers: "." between thousands, "," before the decimals. Not a number: 1.0, resp. 0.
	static float TextoAFloat(const FString& Texto);
	static int32 TextoAEntero(const FString& Texto);
	// d/m/yyyy, at 12:00:00.
	static FDateTime LeeFecha(const FString& Texto);
	// d/m/yyyy h:m:s, parts of any length.
	static FDateTime LeeFechaHora(const FString& Texto);
	// The same for the terminal's own texts (chart documents), which write midnight as hour 0 and
	// mean it: the hour 0 of the server's texts is the session's opening.
	static FDateTime LeeFechaHoraPropia(const FString& Texto);
	// dd/mm/yyyy hh:mm:ss at fixed places.
	static FDateTime LeeFechaHoraFija(const FString& Texto);
	// The reader of LeeFechaHora and LeeFechaHoraPropia; bCeroEsApertura reads hour 0 as 8.
	static FDateTime LeeFechaHoraSeparada(const FString& Texto, bool bCeroEsApertura);
	// The windows of other subsystems know the fixed-place reader by these names.
	static FDateTime TextoAFechaHora(const FString& Texto) { return LeeFechaHoraFija(Texto); }
	static FDateTime TextoAFecha(const FString& Texto) { return LeeFechaHoraFija(Texto); }

	static FString FormateaPrecio(float Valor, int32 Decimales);
	// Swaps the separators of a decimal-point number text; Corte 1 keeps seven characters at most,
	// or the whole part when that is longer.
	static FString FormateaNumero(const FString& Texto, int32 Corte);
	static FString FormateaEntero(int64 Valor);
	static FString FormateaMiles(double Valor);
	// dd/mm/yyyy.
	static FString FormateaFecha(const FDateTime& Fecha);
	// Change in percent of Ultimo against Anterior; 0 while there is no previous close.
	static float CalculaDiferencia(float Ultimo, float Anterior);
	// Rising, falling or unchanged colour of A against its reference B in a display scheme.
	FColor ColorCambio(float A, float B, int32 Esquema) const;

	// One twenty-field quote record. The "[" closing field 1 is searched from Corchete + 1 and the
	// record's text starts at Inicio; PosicionFin of the result is the "[" closing field 20.
	static FDatosGrafico ParseaDatosGrafico(const FString& Texto, int32 Inicio, int32 Corchete);
	// Appends the trading days of a daily history page to Registro's Diarias, then a bar of the
	// record's own quote when it is newer than the page.
	static void ParseaHistoricoDiario(const FString& Texto, FDatosGrafico& Registro);
	// True when the date is no trading day of that market.
	static bool EsFestivo(const FDateTime& Fecha, const FString& Plaza);

	// Colour scheme; light is format 0, dark format 1.
	FColor ColorBlanco = FColor::FromHex(TEXT("FFFFFFFF"));
	FColor ColorNegro = FColor(0xff000000u);
	FColor ColorBaja = FColor(0xffbe0a0au);
	FColor ColorSube = FColor(0xff0aa00au);
	FColor ColorIgual = FColor(0xff1b62b8u);
	FColor ColorBajaOscuro = FColor(0xffff2828u);
	FColor ColorSubeOscuro = FColor(0xff32dc32u);
	FColor ColorIgualOscuro = FColor(0xff00ffffu);
	// Background, second background, text, second text.
	TArray<FColor> ColoresFilaClaro = {FColor(0xffffffffu), FColor(0xfffafafau), FColor(0xff282828u), FColor(0xff464646u)};
	TArray<FColor> ColoresFilaOscuro = {FColor(0xff000000u), FColor(0xff141414u), FColor(0xffffffffu), FColor(0xdce6e6e6u)};
};
