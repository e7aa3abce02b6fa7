#pragma once

#include "Session/BarraGrafico.h"
#include "UMG/UserWidget.h"

class UUserWidTicks;

// One day of a trades window's daily history; a click opens that day's trades. It keeps its day's
// values, so it stays valid when the window's record is replaced.
class UUserWidHistoRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidHistoRow, UUserWidget)

public:
	TWeakObjectPtr<UUserWidTicks> Lista;
	// Its place in the window's history rows.
	int32 Indice = -1;
	FDateTime Fecha;
	// The previous close of the day.
	float Referencia = 0.0f;
	float Apertura = 0.0f;
	float Cierre = 0.0f;
	float Maximo = 0.0f;
	float Minimo = 0.0f;
	int64 VolumenDia = 0;
	int32 Alterna = 0;
	int32 Oscuro = 0;
	FColor ColorImpar = FColor(0xffffffffu);
	FColor ColorPar = FColor(0xfff5f5f5u);
	FColor ColorTexto = FColor(0xff000000u);

	void NativeConstruct() override;
	void NativeOnMouseEnter(const FGeometry& Geometria, const FPointerEvent& Evento) override;
	void NativeOnMouseLeave(const FPointerEvent& Evento) override;

	void Inicia(const FBarraGrafico& Barra);
	void PonAlterna(int32 A);
	void AplicaTema(int32 Tema);
	void AplicaTamano();
	void PonColorFila(const FColor& Color);
	// Column 5 of the grid shows only in a window at least 800 units wide.
	void AjustaAncho(int32 AnchoVentana);

	void ButtonClick();
	FEventReply MouseDow(FGeometry Geometria, const FPointerEvent& Evento);
	FEventReply MouseUp(FGeometry Geometria, const FPointerEvent& Evento);
	void OnMouseEnterBlu(FGeometry Geometria, const FPointerEvent& Evento);
	void OnMouseLeaveBlu(FGeometry Geometria, const FPointerEvent& Evento);

	// The fill of column 5 for a window width: 2 from 800 units at the interface scale, else 0.01.
	static float RellenoColumna5(const UObject* Contexto, int32 AnchoVentana);

private:
	bool bConstruida = false;
};
