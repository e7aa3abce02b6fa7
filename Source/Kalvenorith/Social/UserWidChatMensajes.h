#pragma once

#include "Http/HttpModule.h"
#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

class UBorder;
class UImage;
class URichTextBlock;
class UScrollBox;
class UTextBlock;
class UUserWidMenChat;
class UVerticalBox;

// One row of a message list: the message widget, the children the list fills, and what it fetched.
struct FFilaMensaje
{
	TObjectPtr<UUserWidMenChat> Widget;
	UBorder* Borde = nullptr;
	UTextBlock* Nombre = nullptr;
	URichTextBlock* Texto = nullptr;
	UImage* ImagenUsuario = nullptr;
	UImage* ImagenGrafico = nullptr;
	UTextBlock* Hora = nullptr;
	UTextBlock* Ticker = nullptr;
	FString UrlImagen;
	FString UrlFoto;
	int32 FotoCargada = 0;
	int32 IdMen = 0;
	// 0 live message, 1 loaded from a reply, 26 an answer inside a thread.
	int32 Modo = 0;
	int32 TipoLista = 0;
	// For an answer inside a thread: the message it is shown under.
	int32 IdPadre = 0;
};

// The scrolling list of messages of every social view: its own requests and their three reply
// layouts, one message widget per message, avatars and pictures, paging backwards, the live
// messages of the price update and the rows laid out newest first.
class UUserWidChatMensajes : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidChatMensajes, UUserWidget)

public:
	// The host and its scroll box, set by the host before the list is shown.
	TWeakObjectPtr<UUserWidget> Anfitrion;
	TWeakObjectPtr<UScrollBox> ScrollAnfitrion;
	// Oldest message first.
	TArray<FFilaMensaje> Filas;
	// Answers shown inside their thread's message; not laid out by the list.
	TArray<FFilaMensaje> FilasHilo;
	// Live messages waiting while the reader is scrolled away from the top.
	TArray<FMensajeForo> Pendientes;
	int32 Cargando = 0;
	int32 Dark = 0;
	// 0 "Large", 1 "Small", 2 "XLarge".
	int32 TamanoTexto = 0;
	int32 Ancho = -1;
	int32 Alto = 0;
	// The kind of the last request sent with a reply handler, threads excepted.
	int32 Tipo = 0;
	int32 IdMenMinimo = 0;
	int32 IdMenHilo = 0;
	int32 IdAmigo = 0;
	FString ISIN = TEXT("Todos");
	FString Plaza = TEXT("55");
	FHttpModule* Http = nullptr;
	int32 Recolocando = 0;
	float UltimoDesvanecido = 0.0f;
	// Live rows are still on their way from the highlight to the normal border.
	bool bDesvaneciendo = false;
	int32 Construido = 0;
	// Counts the times the list was emptied: a reply to a request sent before is for a view no
	// longer shown (another room or tab) and is dropped.
	int32 Generacion = 0;

	void NativeOnInitialized() override;
	void NativeConstruct() override;

	void EnviarPeticion(FString Ruta, int32 TipoPeticion);
	void OnClickMasMensajes();
	void MyOnUserScrolledCallback(float Desplazamiento);
	// Adds one message: a live one (Modo 0), one of a reply (1) or an answer of a thread (26) under the
	// row at IndicePadre; ImagenGrande 1 takes the full-size picture folders.
	void AnadirMensaje(FMensajeForo Mensaje, int32 Modo, int32 IndicePadre, int32 ImagenGrande);
	// The waiting live messages, once the reader is near the top; 1 when it showed them.
	int32 MostrarFilas();
	void TickMensajes();
	void BorrarMensajes();
	void QuitarMensaje(int32 IdMen);
	void QuitarDefectos();
	void AjustaTamano(int32 NuevoAncho, int32 NuevoAlto, int32 Ignorado);
	void Recoloca();
	// A reply of the general layout; kind 26 puts its answers under the row of IdMenHilo.
	void ParseaMensajes(const FString& Texto, int32 TipoRespuesta);
	void ParseaGraficos(const FString& Texto);
	void ParseaConfiguraciones(const FString& Texto);
	// The host's scroll offset.
	float Desplazamiento() const;

	// The records of a reply, read without a widget. A record cut short is not one; a count beyond the
	// records reads the records there are.
	static void LeeMensajes(const FString& Texto, TArray<FMensajeForo>& Registros);
	static void LeeGraficos(const FString& Texto, TArray<FMensajeForo>& Registros);
	static void LeeConfiguraciones(const FString& Texto, TArray<FMensajeForo>& Registros);
	// The tint of a rating's star by its average; bPropio when the star keeps its own colour.
	static FLinearColor TintaEstrella(float Media, bool& bPropio);
	// The colour of a change text: "0,00" blue, a "-" red, anything else green for the theme.
	static FLinearColor ColorCambio(const FString& Variacion, bool bOscuro);

	// Looks of one row. The 3D flag is 1 when the host sits on a 3D chart object.
	void PonerColoresDark(UUserWidMenChat* Fila, int32 En3D);
	void PonerColoresLight(UUserWidMenChat* Fila, int32 En3D);
	// Text sizes 0 ("Large"), 1 ("Small"), 2 ("XLarge"); PonerEstiloTexto the list's TamanoTexto.
	void PonerTextoGrande(UUserWidMenChat* Fila);
	void PonerTextoPequeno(UUserWidMenChat* Fila);
	void PonerTextoMuyGrande(UUserWidMenChat* Fila);
	void PonerEstiloTexto(UUserWidMenChat* Fila);
	// The HUD's style table of a message (or of its quoted reply) by size, theme and highlight.
	static FString TablaEstilo(int32 Tamano, bool bOscuro, bool bDestacado, bool bRespuesta);
	// The server's emoji spans as inline-image runs; nothing else changes.
	static FString ConvierteEmojis(const FString& Texto);
	// A message text as its rich-text block shows it: escaped, then its emoji as images.
	static FString TextoRico(const FString& Texto);
	// One fade step of the live rows' highlight, every 4 s of world time.
	void Desvanece();

	// Reply handlers.
	void RespuestaMensajes(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaGuardados(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaHilo(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaGraficos(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaConfiguraciones(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);

private:
	void PonEstilos(UUserWidMenChat* Fila, int32 Tamano);
	// The row's theme, then a live row's highlight (Modo 0) or a thread reply's border (26).
	void AplicaAspecto(UUserWidMenChat* Fila, int32 Modo);
	// Shared charts (bGraficos) or configurations: their reply and their records shown.
	void RespuestaDeGrafico(FHttpResponsePtr Respuesta, bool bConectado, bool bGraficos);
	void MuestraCompartidos(TArray<FMensajeForo>& Registros);
	void PedirImagen(const FString& Direccion);
	void PedirFoto(const FString& Direccion);
	void RespuestaFoto(const FString& Direccion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaImagen(const FString& Direccion, FHttpResponsePtr Respuesta, bool bConectado);
	// The web server's address of a row's picture; empty when the record names none that may be fetched.
	FString DireccionImagen(const FMensajeForo& Mensaje, bool bGrande) const;
	// The host shows its room list, or sits on a 3D chart object.
	bool AnfitrionEnSalas() const;
	bool AnfitrionEn3D() const;
	void MarcaAnfitrion(const TCHAR* Nombre, ESlateVisibility Visibilidad) const;
	void MarcaPanelInformacion(bool bGraficos, ESlateVisibility Visibilidad) const;
	void Marca(const TCHAR* Nombre, ESlateVisibility Visibilidad);
	void AvisoSinRespuesta() const;
	static void SueltaImagenes(FFilaMensaje& Fila);
	void VerIcono(const FFilaMensaje& Fila) const;
	void AnadeAlFinal(UWidget* Widget);

	TObjectPtr<UVerticalBox> CajaMensajes;
	TSubclassOf<UUserWidget> ClaseFila;
	// Addresses asked for and not yet answered: each is fetched once for every row that shows it.
	TSet<FString> FotosPedidas;
	TSet<FString> ImagenesPedidas;
};
