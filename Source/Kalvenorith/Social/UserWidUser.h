#pragma once

#include "Http/HttpModule.h"
#include "Session/MensajeForo.h"
#include "Social/DatosUsuario.h"
#include "UMG/UserWidget.h"

class UImage;
class UScrollBox;
class UTexture2D;
class UUserWidChatMensajes;
class UUserWidMenPrivado;
class UUserWidSiguiendo;
class UUserWidgetVetana;

// A row of a conversation or of the list of conversations.
struct FFilaPrivado
{
	UUserWidMenPrivado* Widget = nullptr;
	UImage* Imagen = nullptr;
	FString Direccion;
};

// A row of the followed or ignored users.
struct FFilaSiguiendo
{
	UUserWidSiguiendo* Widget = nullptr;
	UImage* Imagen = nullptr;
	// Below 5 the user is on line.
	int32 Minutos = 0;
	FString Direccion;
};

// A user's page: profile, then one of five views: 0 the user's forum messages, 1 the private
// conversation with them, 2 the own conversations, 3 the users followed, 4 the users ignored.
class UUserWidUser : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidUser, UUserWidget)

public:
	TObjectPtr<UUserWidChatMensajes> ChatMensajes;
	FHttpModule* Http = nullptr;
	// 1 the small text styles.
	int32 TamanoTexto = 0;
	int32 Construido = 0;
	int32 Dark = 0;
	// The user the page was last asked to show.
	FString NombreUsuario;
	int32 IdUsuario = 0;
	// 1 another user's page, 0 the own.
	int32 OtroUsuario = 0;
	FDatosUsuario Usuario;
	TArray<TUniquePtr<FFilaPrivado>> FilasPrivados;
	TArray<TUniquePtr<FFilaSiguiendo>> FilasSiguiendo;
	// The view area: window width minus 10, and height.
	int32 Ancho = -1;
	int32 Alto = -1;
	TObjectPtr<UScrollBox> ScrollMensajes;
	// World time a conversation row was last added; 0 nothing to settle.
	float MomentoScroll = 0.0f;
	int32 Modo = 0;
	UUserWidgetVetana* VentanaPadre = nullptr;
	// The last size the frame asked for.
	FVector2D TamanoAjustado = FVector2D(0, 0);

	void NativeConstruct() override;
	void NativeTick(const FGeometry& Geometria, float Delta) override;

	void MuestraUsuario(FString Nombre, int32 Id, int32 NuevoModo);
	void MuestraPrivados(FMensajeForo Mensaje, int32 EnLista);
	void AnadirSiguiendo(FMensajeForo Registro, int32 ListaIgnorados);
	void MuestraSiguiendo();
	void MuestraListaPrivados();
	void VistaConversacion();
	void QuitarSiguiendo(int32 IdAmigo);
	void QuitarIgnorado(int32 IdAmigo);
	void AplicaTema();
	void AplicaTamano();
	void AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Ignorado);
	void DesmarcaBotones();
	void EnviarPeticion(FString Ruta, int32 Tipo);
	void OcultaCabecera3d();

	void ButMensajesClick();
	void ButMensajes();
	void ButMensajesUser();
	void ButAtras();
	void ButMensaPrivado();
	void ButEnviarChat();
	void ButPrivados();
	void ButSiguiendo();
	void ButIgnorados();
	void ButSeguir();
	void ButIgnorar();
	void ButMisGra();
	void ButPerfil();
	void ButDesconectar();
	void ButBorrar();
	void ButDark();
	void ButLarge();
	void OnLoginTextChanged(const FText& Texto);
	void OnChatTextCommitted(const FText& Texto, ETextCommit::Type Tipo);

	// The profile reply: false when it is to be dropped (outside 20 to 6,000 characters). Fills the
	// record and the message-list text after the sixteenth field.
	static bool LeePerfil(const FString& Cuerpo, FDatosUsuario& Usuario, FString& Resto);
	// The list replies as records: the conversation (kind 1, after its header), the list of
	// conversations (3) and the followed or ignored users (4, 5). A count beyond the records reads
	// only the records there are.
	static TArray<FMensajeForo> LeeLista(const FString& Cuerpo, int32 Tipo, FDatosUsuario* Cabecera);
	// What a followed user's row says of their last activity: 5 or more minutes away.
	static FString TextoMinutos(int32 Minutos);
	// The avatar site in front of a reply's path; empty for anything but a path on that site.
	FString DireccionAvatar(const FString& Ruta) const;

private:
	void Respuesta(int32 Tipo, FHttpResponsePtr R, bool bConectado);
	void RespuestaPerfil(const FString& Cuerpo);
	void PideImagen(const FString& Direccion, int32 Tipo);
	void Marca(const TCHAR* Boton);
	void PonImagen(UImage* Imagen, UTexture2D* Textura);
	TSet<FString> ImagenesPedidas;
};
