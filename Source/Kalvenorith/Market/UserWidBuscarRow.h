#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class UUserWidBuscar;

// One value found by the search window, or one of its recent values.
class UUserWidBuscarRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidBuscarRow, UUserWidget)

public:
	// Only the codes, the names and the change of the day are filled.
	FDatosGrafico Datos;
	// Its place in the window's value rows.
	int32 Indice = 0;
	int32 Paridad = 0;
	int32 FormatoDark = 0;
	// Background, second background, text and second text of the row's theme.
	FColor ColorFondo = FColor(0xffffffffu);
	FColor ColorFondo2 = FColor(0xfffafafau);
	FColor ColorTexto = FColor(0xff282828u);
	FColor ColorTexto2 = FColor(0xff464646u);
	TWeakObjectPtr<UUserWidBuscar> Dueno;

	void NativeConstruct() override;
	void NativeOnMouseEnter(const FGeometry& Geometria, const FPointerEvent& Evento) override;
	void NativeOnMouseLeave(const FPointerEvent& Evento) override;

	// Both choose this value.
	FEventReply MouseDow(FGeometry Geometria, const FPointerEvent& Evento);
	FEventReply MouseDowGra(FGeometry Geometria, const FPointerEvent& Evento);
	void ButTicks();
	void ButChat();
	void ButFavoritos();
	void OnMouseEnterBlu();
	void OnMouseLeaveBlu();

	void PonParidad(int32 NuevaParidad);
	// Takes the theme colours of the flag and paints the row in its background.
	void PonDark(int32 Oscuro);
	void PintaColor(FColor Fondo);
	void PonFuentes();

	// The market's short label: "ESP", "EEUU", "DIV", "CRIP", or the code itself.
	static FString EtiquetaMercado(const FString& Plaza);

private:
	void TomaColores();
	bool bConstruida = false;
};
