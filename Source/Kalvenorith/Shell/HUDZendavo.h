#pragma once

#include "Engine/GameFramework/HUD.h"
#include "Http/HttpModule.h"
#include "Session/DatosGrafico.h"
#include "Session/MensajeForo.h"
#include "Session/VentanasDef.h"
#include "Shell/DatosVentanas.h"
#include "UMG/UMG.h"

class AGraficoStockActor;
class FViewport;
class UAudioComponent;
class UDataTable;
class ULevelSequencePlayer;
class USoundCue;
class UTexture2D;
class UUserWidBuscar;
class UUserWidChat;
class UUserWidContenido;
class UUserWidgetVetana;
class UUserWidLogin;
class UUserWidTicker;
class UZendavoGameInstance;

// The HUD of a level: the two menus, the main views, the open windows and the interface scale.
class FGenericWindow;
class AHUDZendavo : public AHUD
{
	DECLARE_KALV_CLASS(AHUDZendavo, AHUD)

public:
	AHUDZendavo();

	// The home level, as every code path names it.
	static constexpr const TCHAR* NivelBolsaMadrid = TEXT("/Game/Bolsas/BolsaMadrid/level/BolsaMadrid");

	// Reflected, in this order.
	TObjectPtr<UUserWidContenido> Contenido;
	TObjectPtr<UUserWidget> Ayuda;
	TObjectPtr<UUserWidget> AyudaECO;
	TObjectPtr<ULevelSequencePlayer> SequencePlayer;
	TObjectPtr<USoundCue> MySoundCue;
	TObjectPtr<UAudioComponent> AudioComponent;
	TSubclassOf<UUserWidget> HUDWidgetVentana;
	TSubclassOf<UUserWidget> HUDMenuPrincipalArriba;

	TObjectPtr<UUserWidget> MenuArriba;
	TObjectPtr<UUserWidget> MenuAbajo;
	// The open window frames, in list order.
	TArray<TObjectPtr<UUserWidgetVetana>> VentanasAbiertas;
	FDatosVentanas VentanasGuardadas;
	FVector2D TamanoViewport = FVector2D(0.0, 0.0);
	bool EsMovilHUD = false;
	bool Modo2D = false;
	bool EscritorioMontado = false;
	int32 BotonesEnlazados = 0;
	int32 MenuCompacto = 0;
	bool TickersGuardado = true;
	// The strip was saved as shown but there were no favourites to show at start: the login's show it.
	bool TickerEsperaFavoritos = false;
	FString MargenesMovil;
	int32 MargenArriba = 1;
	int32 MargenAbajo = 1;
	int32 AltoReferencia = 2350;
	int32 ModoMargenes = 1;
	int32 MensajesPrivadosHUD = 0;
	// The count the alarm badge of the bottom menu shows.
	int32 AvisosAlarmasHUD = 0;
	// The ticker bar's entries, in strip order.
	TArray<TObjectPtr<UUserWidTicker>> FilasTicker;
	// 1 while a docked window of the mobile layout is maximised.
	int32 AcopladaMaximizada = 0;
	// A copy of the value a screenshot was asked for: the asking window may be gone when it arrives.
	TOptional<FDatosGrafico> ValorFoto;
	// The login window while it is open: one at a time.
	TWeakObjectPtr<UUserWidLogin> VentanaLogin;
	// Clocks.
	float Acumulador1s = 0.f;
	float Acumulador05s = 0.f;
	float AcumuladorAviso = 0.f;
	float TiempoServidores = -1.f;
	int32 VentanaMinimizada = 0;
	// World seconds: when BorderControl was shown (0 not shown), and when BorderTicker was last hidden.
	double HoraControl = 0.0;
	// The security camera the next press shows: 0, 1 or 2.
	int32 IndiceSeguridad = 0;
	float HoraTicker = 0.f;
	// Ticks since the last price update.
	int32 TicksActualizacion = 0;
	// The HUD's chat input; nothing sets it yet.
	TObjectPtr<UUserWidget> ChatHUD;

	// Window contents the openers create, found when the class is constructed (null when missing).
	TSubclassOf<UUserWidget> ClaseTicksRow;
	TSubclassOf<UUserWidget> ClaseMercadoRow;
	TSubclassOf<UUserWidget> ClaseHistoRow;
	TSubclassOf<UUserWidget> ClaseMenChat;
	TSubclassOf<UUserWidget> ClaseMenuAbajo;
	TSubclassOf<UUserWidget> ClaseCartera;
	TSubclassOf<UUserWidget> ClaseAlarmas;
	TSubclassOf<UUserWidget> ClaseMalla;
	TSubclassOf<UUserWidget> ClaseUser;
	TSubclassOf<UUserWidget> ClaseTicks;
	TSubclassOf<UUserWidget> ClaseInfo;
	TSubclassOf<UUserWidget> ClaseNoticias;
	TSubclassOf<UUserWidget> ClaseTecnico;
	TSubclassOf<UUserWidget> ClaseFoto;
	TSubclassOf<UUserWidget> ClaseGrafico;
	TSubclassOf<UUserWidget> ClaseMercado;
	TSubclassOf<UUserWidget> ClaseChat;
	TObjectPtr<UTexture2D> EstrellaBu;
	TObjectPtr<UTexture2D> EstrellaVa;
	// The rich-text style tables of messages, news and user pages, by table name.
	TMap<FString, TObjectPtr<UDataTable>> EstilosTexto;

	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void DrawHUD() override;
	// The clocks: price update, OS-window watch, menu fades, room list, private-message blink, ticker flashes.
	void Tick(float DeltaSeconds) override;

	// Start-up and session.
	void MontaHUD();
	void EnlazaBotones();
	void AplicaLogin();
	void PonUsuario();
	void RestauraVentanas();
	void AplicaVentanaGuardada(int32 IndiceVentana, int32 IndiceGuardado);
	void CerrarSesion();
	void AbrirBolsaMadrid(FString ValorISIN, FString Plaza);
	void PonSonido(int32 Valor);

	// Layouts and scale.
	void MontaEscritorio(bool ConEco);
	void MontaPantalla2D();
	void MontaMundo3D();
	void MuestraCajasMovil();
	void MinimizarTodas();
	void AplicaMenus();
	void ViewportCambiado(FViewport* Viewport, uint32 Sin);
	void AplicaEscala();
	void LeeMargenesMovil();
	void MuestraEnCaja(UUserWidget* Widget);
	void PonEscala(float Escala);
	// The scale in force changed from Antes: every frame keeps its place on the screen.
	void ReescalaVentanas(float Antes);
	void PonAmbiente(int32 Ajuste);
	void ActivaAmbiente(bool Encendido);
	void ReiniciaBotonesCamara();
	// The same number text as the game instance's.
	FString FormateaNumero(FString Texto, int32 Corte) const;
	// The mobile insets for the current viewport height and scale.
	int32 MargenSuperiorMovil() const;
	int32 MargenInferiorMovil() const;

	// The appearance setting of a window kind, or null for a kind without one.
	static FVentanasDef* AparienciaDe(UZendavoGameInstance& Juego, int32 Tipo);
	// Takes a closing frame off the open-window list.
	void QuitaVentana(UUserWidgetVetana* Ventana);

	// The screenshot of the photo button.
	void CapturaRecibida(int32 Ancho, int32 Alto, const TArray<FColor>& Pixeles);

	// Window openers: the source 3D chart or null, the value or null, and the saved entry to restore
	// (-1 a normal open). They return the window's index in VentanasAbiertas.
	virtual int32 AbrirGrafico(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado, int32 IdCompartido);
	virtual int32 AbrirForo(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado);
	virtual void AbrirTicks(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado, int32 Historico);
	virtual void AbrirUsuario(int32 IndiceGuardado, FString Nombre, int32 IdUsuario, int32 Seccion);
	void AbrirInformacion(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado);
	void AbrirNoticias(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado);
	void AbrirTecnico(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 IndiceGuardado);
	void AbrirAlarmas(int32 IndiceGuardado);
	void AbrirCarteras(int32 IndiceGuardado);
	void AbrirMercado(FString Clave, FString Codigo, FString Titulo, int32 IndiceGuardado);
	void AbrirMalla(int32 IndiceGuardado, FString Nombre, int32 Lista);
	int32 AbrirFotos(const FDatosGrafico* Valor);
	void AbrirDialogoAlarma(const FDatosGrafico* Valor);
	void AbrirDialogoComprar(const FDatosGrafico* Valor);
	// Empties the menu's search boxes and hides their list: a result was chosen.
	void VaciaBusquedas();
	// The frames of kinds 0, 2, 6 and 8 rebuild their notice toggles.
	void RefrescaAvisos();

	// Builds the room entries of the top menu from the room list, or refreshes them when the count is the same.
	void RellenaServidores();

	// Looks a value up by ISIN for a deep link, then opens its forum or its chart.
	void PideDatosEmpresaForo(FString ISIN);
	void PideDatosEmpresaGrafico(FString ISIN);
	void DatosEmpresaForoRecibidos(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void DatosEmpresaGraficoRecibidos(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	// The HUD's request sender: the server address, the "&hif=" flag, the completion chosen by kind.
	void EnviaPeticionHUD(FString Ruta, int32 Tipo);

	// Messages the price update hands on to the open windows.
	void NuevoMensajeForo(FMensajeForo Mensaje);
	void NuevoMensajePrivado(FMensajeForo Mensaje);
	void MarcaRefrescoChat();

	// Menu buttons.
	void ButMercados();
	void ButFavoritos();
	void ButCarteras();
	void ButAlarmas();
	void ButSelfi();
	void ButSave3d();
	void ButtonServidores();
	void ButCambioPos();
	void ButCambioFavo();
	void ButForo();
	void ButEco();
	void ButtonCambio2();
	void ButMenus();
	void ButMenus1();
	void ButLogin();
	void ButTarjeta();
	void But2D();
	void ButMinAll();
	void ButMalla();
	void ButMaxAll();
	void ButSave();
	void ButCambioFavorito();
	void ButCambioCartera();
	void ButCambioSuben();
	void ButCambioBajan();
	void ButCambioMensajes();
	void ButCambioVolumen();
	void ButDark();
	void ButUser3d();
	void ButAyuda();
	void ButConfi();
	void SubirCamara();
	void BajarCamara();
	void ButCamaraTour();
	void ButCamaraSeguridad();
	void ButCamaraValores();
	void ButCamaraPersonaje();
	void ButFullScreen();
	void ButZendavo();
	void ButOcultarTicker();
	void ButPersonaje();
	void ButMovimiento();
	void ButUser();
	void ButBuscarValor();
	void ButBuscarUsuario();
	void ButMallaMasSuben();
	void ButMallaMasBajan();

	// The ticker bar's share of a price update.
	virtual void ActualizaTicker(FDatosGrafico Cotizacion);
	// Handlers reached by name from the menus' fields, the intro and the entry overlay.
	void ButDowJones();
	void ButDubai();
	void ButEnviarChat();
	void ButGoTo();
	void ButNasdaq();
	void ButNoticias();
	void ButSpain();
	void ButTvStudio();
	void ButWorkDefino();
	void ButWorkSpace();
	void ButtonApagarCamara();
	FEventReply MouseDown(FGeometry Geo, FPointerEvent Evento);
	void OnChatTextCommitted(const FText& InText, ETextCommit::Type CommitMethod);
	void OnChatTextCommittedUser(const FText& InText, ETextCommit::Type CommitMethod);
	void OnLoginTextChanged(const FText& Text);
	void OnLoginTextChangedUser(const FText& Text);
	void OnSequenceStop();
	void OnWindowFocusChanged(bool bIsFocused);
	// The ticker bar.
	void ButConfTicker();
	void RellenaTicker(FString Texto);
	void ColocaTicker();
	void AnchoTicker();
	void MuestraCajaTicker(int32 Caja);
	void AplicaTemaTicker(int32 Tema);
	void RankingRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void PingRecibido(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	// The info box a newly filled bar shows: 0 positions, 1 volume, 2 high-low, 3 messages, 4 gains.
	int32 CajaTickerHUD = 0;
	// 0 lays the entries into HorizontalTicker, 1 into VerticalTicker.
	int32 OrientacionTicker = 0;
	// Binds the top menu's search boxes to their handlers.
	void EnlazaBusquedas();

	// A fresh login window that logs in at once with the credentials a registration left.
	void LoginTrasRegistro();

private:
	UZendavoGameInstance* Juego() const;
	// The openers' shared steps.
	bool SinSesion();
	void AlFrente(UUserWidgetVetana* Ventana);
	void AlFrenteOMinimiza(UUserWidgetVetana* Ventana);
	void CambiaA(UUserWidgetVetana* Ventana, int32 Tipo);
	// Shows an open window as the given kind and brings it to the front.
	void AlFrenteComo(UUserWidgetVetana* Ventana, int32 Tipo);
	// The first open window Es accepts, with its index in VentanasAbiertas; null when none does.
	UUserWidgetVetana* Abierta(TFunctionRef<bool(const UUserWidgetVetana&)> Es, int32* Indice = nullptr) const;
	UUserWidgetVetana* PreparaVentana(
	    int32 Tipo, UClass* Clase, UClass* Esperada, const FDatosGrafico* Reuso, UUserWidget*& Contenido, int32& Indice, bool& Reusada);
	// A frame with its content of class T (or, on the mobile layout, the reused frame of the
	// value Reuso); both null when the classes are missing.
	template <typename T>
	struct TVentanaNueva
	{
		UUserWidgetVetana* Marco = nullptr;
		T* Contenido = nullptr;
		int32 Indice = INDEX_NONE;
		bool Reusada = false;
	};
	template <typename T>
	TVentanaNueva<T> NuevaVentana(int32 Tipo, UClass* Clase, const FDatosGrafico* Reuso);
	void Coloca(UUserWidgetVetana* Ventana, UUserWidget* Contenido, bool Normal, FVector2D Tamano, FVector2D Posicion);
	// A reused frame takes its new content back and is restored; a new one is placed.
	void MuestraVentana(
	    UUserWidgetVetana* Ventana, UUserWidget* Contenido, bool Reusada, bool Normal, FVector2D Tamano, FVector2D Posicion);
	// Frame and content of a saved set's window take entry IndiceGuardado's value and geometry.
	template <typename T>
	FDatosGrafico RestauraGuardada(UUserWidgetVetana* Ventana, T* Contenido, int32 Indice, int32 IndiceGuardado);
	void Apariencia(UUserWidgetVetana* Ventana, int32 Tipo);
	void Titula(UUserWidgetVetana* Ventana, const FString& Titulo);
	void TitulaYColoca(UUserWidgetVetana* Ventana);
	FDatosGrafico Guardado(int32 IndiceGuardado) const;
	void FavoritosForo(UUserWidChat* Chat);
	void DatosEmpresaRecibidos(FHttpResponsePtr Respuesta, bool bConectado, int32 Tipo);
	void EntradaPersonaje(bool Activa);
	void CierraVentanas();
	void MundoSinPintar();

public:
	// The world is drawn while the 3D scene shows and no frame is maximised over it, however the
	// scene was entered; the desktop draws none.
	void PintaMundoSegunPantalla();

private:
	void VigilaVentanaOS();
	void RelojesMenuArriba(double Ahora);
	void RelojServidores(float DeltaSeconds);
	void ParpadeoPrivado(float DeltaSeconds);
	void FinesTicker(double Ahora);
	UUserWidBuscar* AbreBuscar(int32 Modo);
	UUserWidTicker* NuevaFilaTicker(const FDatosGrafico& Valor, int32 Tipo);
	void PideRanking(int32 Tipo, int32 Caja, const TCHAR* Titulo);
	void BuscaEnMenu(const FText& Texto, bool Usuarios);
	void CierraBusqueda(ETextCommit::Type Forma, bool Usuarios);
	// True while the top menu is re-added above the windows.
	bool SubiendoMenu = false;
	FDelegateHandle ManejadorViewport;
	FDelegateHandle ManejadorCaptura;
	// The OS window's focus sets the frame cap.
	FDelegateHandle ManejadorFoco;
	TWeakPtr<FGenericWindow> VentanaFoco;
	void EnlazaFoco();
	void TintaBotonCamara(const TCHAR* Nombre);
	void VistaDelPersonaje();
	void AbreEscena(int32 Modo, const TCHAR* Nivel);
};
