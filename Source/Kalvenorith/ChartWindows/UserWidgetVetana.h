#pragma once

#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidTecnico.h"
#include "Market/UserWidInformacion.h"
#include "Market/UserWidMalla.h"
#include "Market/UserWidMercado.h"
#include "Market/UserWidNoticias.h"
#include "Market/UserWidTicks.h"
#include "Portfolio/UserWidAlarma.h"
#include "Portfolio/UserWidCartera.h"
#include "Session/DatosGrafico.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidFoto.h"
#include "Social/UserWidUser.h"
#include "UMG/UserWidget.h"

class SWindow;
class USizeBox;

// The frame of every HUD window: title bar, value buttons, the hosted contents and the tile that
// stands for the window in the bottom bar while it is minimised.
class UUserWidgetVetana : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidgetVetana, UUserWidget)

public:
	// The tile's layout, made when the frame is first built.
	static constexpr const TCHAR* RutaMiniatura = TEXT("/Game/Geometry/Meshes/WidgetMiniatura.WidgetMiniatura_C");

	int32 TipoVentana = 0;
	// 0 normal, 1 maximised, 2 minimised.
	int32 EstadoVentana = 0;
	bool EnVentanaNativa = false;
	TSharedPtr<SWindow> VentanaNativa;
	bool Acoplada = false;
	FDatosGrafico ValorVentana;
	// 0 small, 1 medium, 2 large.
	int32 TamanoTexto = 0;
	int32 OscuroVentana = 0;
	int32 BordeDerecho = 0;
	int32 BordeInferior = 0;
	// -5000: not measured yet.
	int32 DistanciaBordeX = -5000;
	int32 DistanciaBordeY = 0;
	// The window's tile in the HUD's bottom bar.
	TObjectPtr<UUserWidget> Miniatura;
	// World seconds until the tile's change box loses its flash colour; 0 none.
	float FinColorMiniatura = 0.f;
	TObjectPtr<USizeBox> CajaContenido;

	// The hosted contents; TipoVentana names the one on show.
	TObjectPtr<UUserWidChat> WindChat;
	TObjectPtr<UUserWidGrafico> WindGrafico;
	TObjectPtr<UUserWidTicks> WindTicks;
	TObjectPtr<UUserWidCartera> WindCartera;
	TObjectPtr<UUserWidAlarma> WindAlarmas;
	TObjectPtr<UUserWidUser> WindUser;
	TObjectPtr<UUserWidMalla> WindMalla;
	TObjectPtr<UUserWidInformacion> WindInfo;
	TObjectPtr<UUserWidNoticias> WindNoticias;
	TObjectPtr<UUserWidTecnico> WindTecnico;
	TObjectPtr<UUserWidFoto> WindFotos;
	TObjectPtr<UUserWidMercado> WindMercado;

	// The calls the frame got that its full behaviour will grow from, in order ("PonerCabecera", ...).
	TArray<FString> Llamadas;

	void NativeOnInitialized() override;

	void AcoplarMovil(int32 Flag);
	void ButCerrar();
	void ButDark();
	void ButLArge();
	void ButMaximize();
	void ButMinimize();
	void ButtonPantallaCompleta();
	void CrearAvisos();
	FVector2D DamePosicion() const;
	FVector2D DameTamano() const;
	void Minimizar();
	void Mover(double X, double Y);
	void PonerCabecera();
	void PonerDarkTodo();
	void PonerTamano(double Ancho, double Alto);
	void PonerTamanoTexto();
	void PonerTitulo(int32 AnchoViewport, int32 AltoViewport);
	void Restaurar();
	void VerBotonesValor(int32 Mostrar, const FDatosGrafico* Valor);
	void VerDiferencia(const FDatosGrafico& Cotizacion);

	// The content widget of a kind, or null.
	UUserWidget* ContenidoDe(int32 Tipo) const;
	// The content on show.
	UUserWidget* ContenidoActual() const { return ContenidoDe(TipoVentana); }
	// Puts a content into the content box in place of what it held.
	void PonContenido(UUserWidget* Contenido);

private:
	// Geometry in layout units: the top-left corner's offset from the viewport centre, and the size.
	FVector2D Posicion = FVector2D(0.0, 0.0);
	FVector2D Tamano = FVector2D(600.0, 500.0);
	void Coloca();
	void ColoresFrame();
};
