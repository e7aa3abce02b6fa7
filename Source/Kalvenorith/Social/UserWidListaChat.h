#pragma once

#include "UMG/UserWidget.h"

class UUserWidChat;

// One room of the forum panel's room list: the room's name, messages, change and last message. It
// keeps the room it stands for, colours and sizes its texts, follows the pointer and opens the room.
class UUserWidListaChat : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidListaChat, UUserWidget)

public:
	// 0 up, 1 unchanged, 2 down.
	int32 Tendencia = 0;
	int32 TamanoTexto = 0;
	// Written by the look methods.
	int32 Oscuro = 0;
	uint8 ModoHome = 0;
	FString ISIN;
	FString Plaza;
	FString NombreCorto;
	FString NombreLargo;
	TWeakObjectPtr<UUserWidChat> Chat;

	void Inicia();
	void AplicaTemaOscuro();
	void AplicaTemaClaro();
	void AplicaTamano();

	// Reflected handlers.
	void BorderClick();
	void But2D();
	FEventReply OnMouseEnterBlu(FGeometry Geometria, const FPointerEvent& Evento);
	FEventReply OnMouseLeaveBlu(FGeometry Geometria, const FPointerEvent& Evento);

	// The percentage colour of a direction in a look.
	static FLinearColor ColorTendencia(int32 Tendencia, bool bOscuro);
	// Title, detail and message font sizes.
	static void Tamanos(int32 TamanoTexto, int32 Ajuste, int32& Titulo, int32& Detalle, int32& Mensaje);

protected:
	void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;

private:
	void Tinta(const FLinearColor& Normal, const FLinearColor& Encima);
	void Abre(bool bEn3D);
};
