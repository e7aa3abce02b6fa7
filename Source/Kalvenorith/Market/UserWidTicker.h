#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

// One entry of the HUD's ticker bar: a list value, a favourite or a portfolio position, with its
// live figures, flashes, one of the bar's information boxes and its action buttons.
class UUserWidTicker : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidTicker, UUserWidget)

public:
	// Flash ends in FinesFlash.
	enum EFlash : int32
	{
		FlashUltimo,
		FlashHora,
		FlashVentaVol,
		FlashVenta,
		FlashCompraVol,
		FlashCompra,
		NumFlashes,
	};
	static constexpr float DuracionFlash = 0.5f;

	// 0 list or favourite entry, 1 portfolio position; set before Inicia.
	int32 Tipo = 0;
	int32 Indice = 0;
	// The value shown; its ISIN and Plaza identify the entry.
	FDatosGrafico Valor;
	int32 CajaActual = 0;
	// World seconds at which the HUD hides the buttons; 0 none.
	float FinBotones = 0.f;
	// World seconds at which each flash ends; 0 none.
	float FinesFlash[NumFlashes] = {};
	FColor ColorFlashUltimo = FColor(0u);
	FColor ColorFlashVenta = FColor(0u);
	FColor ColorFlashCompra = FColor(0u);
	int32 BotonesAbiertos = 0;
	// 0 light, 1 dark.
	int32 Tema = 0;
	int32 Iniciado = 0;
	FColor ColorFondo = FColor(0xfff5f5f5u);
	FColor ColorTexto = FColor(0xff000000u);
	// While the pointer is over the entry the texts show percentages.
	float RatonEncima = 0.f;
	// Market value and cost of a portfolio position.
	float ValorPosicion = 0.f;
	float CostePosicion = 0.f;
	// The calls the entry got, in order.
	TArray<FString> Llamadas;

	void NativeOnMouseEnter(const FGeometry& Geometria, const FPointerEvent& Evento) override;
	void NativeOnMouseLeave(const FPointerEvent& Evento) override;

	void Inicia(FDatosGrafico Datos);
	void AplicaTema(int32 NuevoTema);
	FString PonTitulosCajas(int32 Caja);
	FString SiguienteCaja();
	void MuestraBotones(int32 Mostrar);
	void PintaColores(FColor Fondo);
	// The change colour of the entry's theme.
	FColor ColorCambio(float A, float B) const;

	void ButGrafico();
	void ButTicks();
	void ButChat();
	void ButFavoritos();
	void ButAlarma();
	void ButCartera();
	void ButMundo();
	FEventReply MouseDown(FGeometry geo, const FPointerEvent& fevent);
	FEventReply OnMouseDowRow(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	void OnMouseEnterBlu(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	void OnMouseLeaveBlu(const FPointerEvent& MouseEvent);

private:
	float Ahora() const;
	void PosicionCartera();
	bool bEnlazado = false;
};
