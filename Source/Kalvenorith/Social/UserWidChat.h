#pragma once

#include "Http/HttpModule.h"
#include "Session/DatosGrafico.h"
#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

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
	// Looks and size.
	void ButDark();
	void ButLArge();
	void AplicaTema();
	void AplicaTamano();
	// Lays the content out for a frame of that size (Marca 1) or an embedding (0).
	void AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Marca);
	void OcultaCajaChat();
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
};
