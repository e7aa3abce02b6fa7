#pragma once

#include "Market/DatosTick.h"
#include "UMG/UserWidget.h"

class UUserWidTicks;

// One line of a trades window's trade list: a trade, a group or trade size that opens into its
// trades, or a trade beneath an opened row.
class UUserWidTickRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidTickRow, UUserWidget)

public:
	TWeakObjectPtr<UUserWidTicks> Lista;
	// 0 a single trade, 1 a group or trade size that opens, 2 a trade under an opened row.
	int32 Tipo = 0;
	// Its place in the window's trade rows.
	int32 Indice = -1;
	// -1 while closed; while open, its place when it was opened.
	int32 Desplegado = -1;
	// The trade number; for a trade under an opened row, that row's place when it was opened.
	int32 Padre = 0;
	// The opened row a trade beneath it belongs to, whatever its place is now.
	TWeakObjectPtr<UUserWidTickRow> FilaPadre;
	// 1 for a polled trade that still flashes.
	int32 Nuevo = 0;
	int32 Alterna = 0;
	int32 Oscuro = 0;
	float Precio = 0.0f;
	float PrecioReferencia = 0.0f;
	// 0 for a trade size.
	FDateTime Hora;
	// The size of a trade-size row.
	int64 Volumen = 0;
	FColor ColorImpar = FColor(0xffffffffu);
	FColor ColorPar = FColor(0xfff5f5f5u);
	FColor ColorTexto = FColor(0xff000000u);
	// A press on the row has not been released yet.
	bool Pulsado = false;

	void NativeConstruct() override;
	void NativeOnMouseEnter(const FGeometry& Geometria, const FPointerEvent& Evento) override;
	void NativeOnMouseLeave(const FPointerEvent& Evento) override;

	// Fills the row; Numero is the parent's place for kind 2 and the new mark otherwise.
	void Inicia(const FDatosTick& Tick, int32 Numero, int32 Clase);
	void PonAlterna(int32 A);
	void AplicaTema(int32 Tema);
	void AplicaTamano();
	void PonColorFila(const FColor& Color);

	FEventReply MouseDow(FGeometry Geometria, const FPointerEvent& Evento);
	FEventReply MouseUp(FGeometry Geometria, const FPointerEvent& Evento);
	void OnMouseEnterBlu(FGeometry Geometria, const FPointerEvent& Evento);
	void OnMouseLeaveBlu(FGeometry Geometria, const FPointerEvent& Evento);

	// The flash of a polled trade and the colours of a trade under an opened row, by theme.
	static FColor ColorDestello(int32 Tema);
	static FColor ColorHijo(int32 Tema, int32 A);
	static FColor ColorEncima(int32 Tema);

private:
	// The colour PonAlterna paints with; bDestello false paints a new row in its list colour.
	FColor ColorDeFila(bool bDestello) const;
	bool bConstruida = false;
};
