#pragma once

#include "Http/HttpModule.h"
#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

class UTexture2D;
class UUserWidChatMensajes;

// One forum or chat message of a message list: its answer box and what the user does with the
// message (copy, save, report, open its author, value, picture, shared chart or link, its thread,
// and in a chart window's lists delete, copy or make default).
class UUserWidMenChat : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMenChat, UUserWidget)

public:
	// The widget that hosts the list: a forum panel, a user page or a chart pane. Told apart by
	// checked casts; an owner of another class gets none of the owner's actions.
	TWeakObjectPtr<UUserWidget> Prin;
	FHttpModule* Http = nullptr;
	FMensajeForo Mensaje;
	TObjectPtr<UTexture2D> TexturaEstrellaBu;
	TObjectPtr<UTexture2D> TexturaEstrellaVa;
	int32 Valoracion = 0;
	// The kind of the list that shows the message.
	int32 TipoLista = 0;
	// The list that made the row.
	TWeakObjectPtr<UUserWidChatMensajes> Lista;
	// The size the list gives the attached picture once it came; 0 before.
	FVector2D TamanoImagen = FVector2D(0, 0);

	void NativeConstruct() override;

	// Finds the action children, gives them the hand cursor and binds them.
	void IniciaBotones();
	// Sends one request of the widget; kinds 2 and 30 come back to RespuestaEnvio.
	void EnviarPeticion(FString Ruta, int32 Tipo);
	void RespuestaEnvio(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);

	// Reflected handlers.
	void ButResponder();
	void ButCerrarRespuesta();
	void ButEnviarChat();
	void ButCopiar();
	void ButGuardar();
	void ButBlock();
	void ButNombre();
	void ButUserRespuesta();
	void ButVerTodas();
	void ButtonTicker();
	void ButtonVer();
	void ButtonVerWeb();
	void ButVerLink();
	void ButtonBorrar();
	void ButtonCopiar();
	void ButtonDefecto();
	void ButImagen();
	FEventReply BorderDown(FGeometry Geometria, const FPointerEvent& Evento);
	FEventReply BorderUp(FGeometry Geometria, const FPointerEvent& Evento);
	FEventReply MouseDownImage(FGeometry Geometria, const FPointerEvent& Evento);
	FEventReply MouseUpImage(FGeometry Geometria, const FPointerEvent& Evento);

	// The rating panel: the votes, the five stars and the rate request.
	void ButValorar();
	void OnButton1Valorar();
	void OnButton2Valorar();
	void OnButton3Valorar();
	void OnButton4Valorar();
	void OnButton5Valorar();
	void OnButtonValorar();
	void OnButtonCerrarValorar();
	// Chooses rating N (1 to 5): the first N stars full, the name of the rating shown.
	void EligeEstrellas(int32 N);
	void RespuestaVerVotos(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaVotar(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	// The panel's text for a votes reply's status; empty for "0", which leaves the panel as it is.
	static FString TextoEstadoVotos(const FString& Estado);
	static FString NombreValoracion(int32 N);
	static constexpr const TCHAR* VotoCorrecto = TEXT("Voto Correcto");
	static constexpr const TCHAR* DemasiadosVotos = TEXT("Mas de 5 votos al mismo usuario en 24H");

	// The picture's full-size address: the small folders swapped for the large ones.
	static FString ImagenGrande(const FString& Imagen);

private:
	// The image's action; bNavegador false leaves a photo alone.
	void AccionImagen(bool bNavegador);
	// Loads the shared chart of IdGrafico into a chart owner, or opens it in a new chart window.
	void AbreGraficoCompartido();
	void CierraCopia();
	// Not logged in: the login window opens and true comes back.
	bool PideLogin() const;
};
