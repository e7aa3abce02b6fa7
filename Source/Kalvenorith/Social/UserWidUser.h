#pragma once

#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

class UScrollBox;
class UUserWidChatMensajes;
class UUserWidgetVetana;

// A user's page: profile, forum messages and the private conversation.
class UUserWidUser : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidUser, UUserWidget)

public:
	TObjectPtr<UUserWidChatMensajes> ChatMensajes;
	FString NombreUsuario;
	int32 IdUsuario = 0;
	// 1 another user's profile, 0 the own page.
	int32 OtroUsuario = 0;
	// 1 while the list shows the user's forum messages.
	int32 ModoLista = 0;
	// Found once the page shows a user.
	TObjectPtr<UScrollBox> ScrollMensajes;
	UUserWidgetVetana* VentanaPadre = nullptr;
	// The private messages of the conversation, in arrival order.
	TArray<FMensajeForo> Privados;
	TArray<FString> Llamadas;

	// Lays the content out for a frame of that size (Marca 1) or an embedding (0).
	void AjustaTamano(float Ancho, float Alto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);

	void NativeOnInitialized() override;

	void MuestraPrivados(FMensajeForo Mensaje, int32 Fila, int32 Nuevo);
	void MuestraUsuario(FString Nombre, int32 Id, int32 Seccion);
	void OcultaCabecera3d();
};
