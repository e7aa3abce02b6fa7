#pragma once

#include "Session/MensajeForo.h"
#include "UMG/UserWidget.h"

class UScrollBox;
class UUserWidChat;

// A message list: rows added at the top, new ones held back while the reader is scrolled away.
class UUserWidChatMensajes : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidChatMensajes, UUserWidget)

public:
	TObjectPtr<UScrollBox> ScrollMensajes;
	// Messages held back while the list is scrolled away from its top.
	TArray<FMensajeForo> Pendientes;
	// The rows shown, newest first.
	TArray<FMensajeForo> Filas;
	// The forum that shows the list, whose marker of held-back messages MostrarFilas hides.
	TWeakObjectPtr<UUserWidChat> Foro;
	TArray<FString> Llamadas;

	void NativeOnInitialized() override;

	void AnadirMensaje(FMensajeForo Mensaje, int32 TipoLista, int32 FilaPadre, int32 Nuevo);
	void MostrarFilas();
	float Desplazamiento() const;
};
