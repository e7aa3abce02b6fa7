#pragma once

#include "Http/HttpModule.h"
#include "Session/DatosGrafico.h"
#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

// The 46 emoji buttons, by number.
// clang-format off
#define KALV_EMOJIS(X) \
	X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(20) X(21) X(22) X(23) \
	X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33) X(34) X(35) X(36) X(37) X(38) X(39) X(40) X(41) X(42) X(43) X(44) X(45) X(46)
// clang-format on

class AGraficoStockActor;
class UScrollBox;
class UUserWidChatMensajes;
class UUserWidListaChat;
class UUserWidgetVetana;
class UUserWidGrafico;

// The forum and chat panel: the forum of a value, of all values ("Todos"), the room list ("Lista") or
// one of the forum's tabs. It creates and drives the message list and sends what the user writes.
class UUserWidChat : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidChat, UUserWidget)

public:
	// Created the first time messages are asked for.
	TObjectPtr<UUserWidChatMensajes> ChatMensajes;
	TObjectPtr<UUserWidGrafico> GrafCanvas;
	// The favourite room buttons, "BotonChatSelec1" onwards, one per favourite up to nine.
	TArray<TObjectPtr<UUserWidget>> BotonesSala;
	// The rows of the room list, in the reply's order.
	TArray<TObjectPtr<UUserWidListaChat>> FilasSalas;
	FDatosGrafico Valor;
	// 0 "Large", 1 "Small", 2 "XLarge".
	int32 TamanoTexto = 1;
	int32 Dark = 0;
	int32 Construido = 0;
	float TiempoTeclado = 0.0f;
	uint8 ModoHome = 0;
	// The 3D chart whose forum window holds the panel; null elsewhere.
	TWeakObjectPtr<AGraficoStockActor> ActorGrafico;
	// Set by the HUD: the next tick reloads the messages tab.
	uint8 RefrescoPendiente = 0;
	UUserWidgetVetana* Ventana = nullptr;
	// Sent as "&IdUser=" in the forum requests.
	int32 IdUser = 0;
	FString IkUser;
	int32 ModoLateral = 0;
	UScrollBox* ScrollChat = nullptr;
	// 0 messages, 20 room list, 23 best, 150 saved, 224 news, 226 charts, 228 photos.
	int32 TipoLista = 0;
	// Fixed on one value: no room selector.
	int32 Bloqueado = 0;
	FString ISIN = TEXT("Todos");
	FString Plaza = TEXT("55");
	// Ticks left before each input box is given back after a send; 0 idle.
	int32 CuentaAtras[2] = {0, 0};
	int32 Ancho = -1;
	int32 Alto = -1;
	// 1 a value's forum, 0 the general forum.
	int32 ForoValor = 1;
	int32 IndiceFavoritos = 0;
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);
	// A room button's change waits for the next tick to take its direction's colour.
	bool ColorSalaPendiente = false;
	// Calls the hosts made (room set-up, looks still to come), in order.
	TArray<FString> Llamadas;

	void NativeOnInitialized() override;
	void NativeConstruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

	// Sends a forum request of the panel; kind 0 asks the message list for the first page of the value.
	void EnviarPeticion(FString Ruta, int32 Tipo);
	void AbrirChatValor(FString ValorISIN, FString ValorPlaza, FString Nombre);
	// Fixes the panel on one value.
	void PonerTextoEntrada(FString Nombre);
	void BorrarGuardado(int32 IdMen);

	// Tabs.
	void OnButMensajes();
	void OnButNoticias();
	void OnButMejores();
	void OnButGraficos();
	void OnButFotos();
	void ButGuardo();
	void OnClickMasMensajes();
	// Sending, one cycle per input box.
	void ButEnviarChat();
	void ButEnviarChat1();
	// The 3D window's buttons.
	void ButCerrar();
	void ButOcultar();

	// Rooms: the general room (10), a favourite (0 to 8) and the room list.
	void OnButChat0();
	void OnButChat1();
	void OnButChat2();
	void OnButChat3();
	void OnButChat4();
	void OnButChat5();
	void OnButChat6();
	void OnButChat7();
	void OnButChat8();
	void OnButChat9();
	void SeleccionarSala(int32 Sala);
	void ButLista();
	void CrearBotonesFavoritos();
	void RellenarBotonFavorito(int32 N);
	void ReiniciaBotonesSala();
	void RespuestaListaSalas(FHttpResponsePtr Respuesta, bool bConectado);
	void ActualizarNumMensajes(FMensajeForo Mensaje);
	void OcultaDetallesLista(bool bOcultar);
	// A count as a room shows it: thousands dots dropped; a decimal comma or any other text is 0.
	static int32 TextoAEntero(FString Texto);
	// A favourite's change of the day as its button shows it.
	static FString TextoCambio(float Ultimo, float Anterior);
	// A room's change text: 1 unchanged ("0,00"), 2 falling (a "-"), 0 rising.
	static int32 TendenciaDe(const FString& Cambio);
	// The room list's reply: the announced count, then records of nine fields. A record cut short
	// ends it.
	struct FSala
	{
		FString ISIN, Plaza, NombreLargo, NombreCorto, Mensajes, Cambio, Hora, Texto, Autor;
	};
	static TArray<FSala> LeeSalas(const FString& Texto);
	static constexpr int32 FilasEnHome = 10;
	void ButFoto();
	void ButSacoFoto() { ButFoto(); }

	// Input aids: emoji, paste, the on-screen keyboard's hooks and the scrolling of the messages.
#define KALV_DECLARA_EMOJI(N)                                                                                                              \
	void ButEmo##N() { AnadeEmoji(N); }
	KALV_EMOJIS(KALV_DECLARA_EMOJI)
#undef KALV_DECLARA_EMOJI
	// Appends emoji N's code to the input box the user writes in.
	void AnadeEmoji(int32 N);
	static FString CodigoEmoji(int32 N) { return FString::Printf(TEXT("-emo%d:"), N); }
	void ButVerEmojis();
	void ButPaste();
	void ButtonSubir();
	void ButtonChat();
	void ButtonChatPc();
	void MyOnUserScrolledCallback(float scrollValue);
	void OnChatTextCommitted(const FText& InText, ETextCommit::Type CommitMethod);
	void OnLoginTextChanged(const FText& text);
	FEventReply OnMouseUp(FGeometry geo, const FPointerEvent& fevent);
	// The input box emoji go into: 0 TextEnviarChat, 1 TextEnviarChat1; the last that had the focus.
	int32 CajaEmoji = 0;
	// The scroll offset above which the back-to-top button shows.
	float UmbralSubir() const { return GrafCanvas ? 350.0f : 60.0f; }
	// The current height of the messages, which ends the scrolling.
	float AltoMensajes() const;

	// Looks and size.
	void ButDark();
	void ButLArge();
	void AplicaTema();
	void AplicaTamano();
	// Sizes the panel for that width and height; the flag is not used.
	void AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Marca);
	void OcultaCajaChat();
	// The small chart of the value the panel is fixed on, above the messages.
	void CrearGraficoCotiza();
	static const TCHAR* TextoTamano(int32 Tamano);
	// Sets the text of a child text block by name.
	void PonTextoHijo(const TCHAR* Nombre, const FString& Texto);

	// The result texts of a send.
	static constexpr const TCHAR* EnviadoBien = TEXT("Mensaje Enviado Correctamente");
	static constexpr const TCHAR* EnviadoMal = TEXT("No se pudo enviar el mensaje");
	// Ticks from a send's reply to the input box coming back.
	static constexpr int32 TicksRestaura = 200;

private:
	// One input box's send and its reply.
	void EnviaCaja(int32 Caja);
	void RespuestaMensaje(int32 Caja, FHttpResponsePtr Respuesta, bool bConectado);
	void RestauraCaja(int32 Caja);
	// Sends a request of the panel; a reply goes to Alterminar, if bound.
	void Envia(FString Ruta, TFunction<void(FHttpResponsePtr, bool)> AlTerminar);
	void Pestana(const TCHAR* Boton, int32 Tipo, const FString& Ruta);
	void ReiniciaPestanas();
	// Creates the message list the first time.
	UUserWidChatMensajes* Lista();
	// The first page of a tab; Usuario goes after "&IdUser=".
	FString RutaPestana(int32 Tipo, int32 Usuario) const;
	void HintEntrada(const FString& Nombre);
	// Colours the changes that carry the marker colour, by their favourite's direction.
	void ColoreaCambios();
	UUserWidListaChat* FilaSala(const FSala& Sala);
	// Binds the input aids once, outside home mode.
	void EnlazaEntrada();
	// Notes which input box has the focus now.
	void MiraFoco();
	// The sizing of AjustaTamano; AplicaTamano runs it again with the size kept.
	void Dimensiona(int32 W, int32 H);
};
