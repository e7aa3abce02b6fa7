/*
 * Declares the user row of the search window: its record, its colours and the handlers that report
 * a choice to the owner.
 */
#pragma once

#include "Social/DatosUsuario.h"
#include "UMG/UserWidget.h"

class UUserWidBuscar;

// One user found by the search window, or one of its recent users.
class UUserWidBuscarUserRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidBuscarUserRow, UUserWidget)

public:
	FDatosUsuario Usuario;
	// Handed to SeleccionaUsuario, so it must match the row's place in the window's user rows.
	int32 Indice = 0;
	int32 Paridad = 0;
	// Within this row it only changes the hover colour.
	int32 FormatoDark = 0;
	// White for a parity other than 0, light grey for 0.
	FColor ColorParidad1 = FColor(0xffffffffu);
	FColor ColorParidad0 = FColor(0xfff5f5f5u);
	FColor ColorTexto = FColor(0xff000000u);
	TWeakObjectPtr<UUserWidBuscar> Dueno;

	void NativeConstruct() override;
	void NativeOnMouseEnter(const FGeometry& Geometria, const FPointerEvent& Evento) override;
	void NativeOnMouseLeave(const FPointerEvent& Evento) override;

	// Chooses this user.
	FEventReply MouseDow(FGeometry Geometria, const FPointerEvent& Evento);
	void OnMouseEnterBlu();
	void OnMouseLeaveBlu();

	void PonParidad(int32 NuevaParidad);
	void PintaColor(FColor Fondo);

private:
	bool bConstruida = false;
};
