#pragma once

#include "ChartWindows/GeometriaVentana.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidTecnico.h"
#include "Http/HttpModule.h"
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
class UBorder;
class UCanvasPanelSlot;
class USizeBox;
class UZendavoGameInstance;
class AHUDZendavo;

// The window of the 2D desktop: title bar, value buttons, notice toggle, drag, resize, maximise and
// minimise around one content widget, and the frame's entry in the HUD's window bar.
class UUserWidgetVetana : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidgetVetana, UUserWidget)

public:
	// The bar entry's layout.
	static constexpr const TCHAR* RutaVentanaMini = TEXT("/Game/Geometry/Meshes/WidgetVetanaMini.WidgetVetanaMini_C");

	// The hosted contents, one per kind; Tipo names the one on show.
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

	// 0 forum, 1 chart, 2 trades, 3 market list, 4 portfolios, 5 alarms, 6 user page, 7 information,
	// 8 news, 10 photos, 12 grid of charts, 13 technical summary.
	int32 Tipo = 0;
	// The value the frame belongs to; a list window keeps the list's name and market code here.
	FDatosGrafico Valor;
	// The frame's entry in the HUD's window bar.
	TObjectPtr<UUserWidget> VentanaMini;
	// The docked layout of the phone.
	bool Movil = false;
	int32 FormatoDark = 0;
	// 0 small, 1 medium, 2 large.
	int32 FormatoLarge = 0;
	// The slot and its drag, resize and window states.
	FGeometriaVentana Geometria;
	int32 AvisoEnlazado = 0;
	int32 Construida = 0;
	// World seconds when the frame was constructed: its pulse borders end two seconds later.
	double Creacion = 0.0;
	int32 PulsoTerminado = 0;
	FHttpModule* ModuloHttp = nullptr;
	TObjectPtr<UBorder> BorderZoom;
	TObjectPtr<USizeBox> CajaContenido;
	// Shown in an OS window of its own.
	bool EnVentanaNativa = false;
	TSharedPtr<SWindow> VentanaNativa;
	// Docked in the phone layout's box.
	bool Acoplada = false;
	// World seconds until the bar entry's change box loses its flash colour; 0 none.
	float FinColorMiniatura = 0.f;
	// The calls other widgets' stand-ins cannot show yet, in order ("PonerCabecera", ...).
	TArray<FString> Llamadas;

	void NativeConstruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
	FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	void NativeOnMouseCaptureLost() override;

	// Header, value buttons, change badge, grid caption.
	void PonerCabecera();
	void VerBotonesValor(int32 Mostrar, const FDatosGrafico* Registro);
	void VerDiferencia(const FDatosGrafico& Cotizacion);
	void PonerTextoMalla();
	void ButCerrar();
	void ButOcultar();
	void ButConfMalla();
	void ButMenusMalla();

	// The value buttons.
	void MouseDownChat();
	void MouseDownGrafico();
	void MouseDownTick();
	void ButHistorico();
	void ButInfo();
	void ButNoticias();
	void ButTecnico();
	void ButFavorito();
	void ButAlarma();
	void ButCarteras();
	void ButMundo();

	// Geometry.
	FVector2D DamePosicion() const { return Geometria.DamePosicion(); }
	FVector2D DameTamano() const { return Geometria.DameTamano(); }
	void PonerTamano(double Ancho, double Alto);
	void Mover(double X, double Y);
	void PonerTitulo(int32 AnchoViewport, int32 AltoViewport);
	// The interface scale went from Antes to Ahora: the frame keeps its place and size on the
	// screen and its content is laid out again at the new scale.
	void CambiaEscala(float Antes, float Ahora);
	void Maximizar();
	void Minimizar();
	void Restaurar();
	void ButMaximize();
	void ButMinimize();
	void AcoplarMovil(int32 YaAcoplada);
	void AjustaTamanoContenido(FVector2D Tamano);
	void ButtonPantallaCompleta();
	void ButtonVerTodo();

	// Pointer handlers of the borders; every one answers handled.
	FEventReply MouseDown(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply MouseUp(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply MouseDownBorderARRIBA(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply MouseUpBorderARRIBA(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply MouseBorderDoubleClick(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply MouseDownBorderARRIBAAbajo(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply MouseUpBorderARRIBAAbajo(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply MouseDownResize(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply MouseUpResize(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply MouseZoomDown(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply MouseZoomUp(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply MouseZoomMove(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply MouseZoomDouble(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply OnMouseUp(FGeometry Geo, const FPointerEvent& Evento);
	FEventReply OnMouseMo(FGeometry Geo, const FPointerEvent& Evento);

	// Theme and text size.
	void ButDark();
	void ButLArge();
	void PonerDarkTodo();
	void PonerTamanoTexto();

	// The notice toggle.
	void CrearAvisos();
	void ButAviso();
	void EnviaPeticion(FString Ruta, int32 TipoPeticion);
	void RespuestaAviso(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);

	// The content widget of a kind, or null.
	UUserWidget* ContenidoDe(int32 TipoContenido) const;
	// The content on show.
	UUserWidget* ContenidoActual() const { return ContenidoDe(Tipo); }
	// Puts a content into the content box in place of what it held.
	void PonContenido(UUserWidget* Contenido);

	// The zoom strip's state, shared by every frame.
	static FGeometriaVentana::FTiraZoom TiraZoom;

private:
	UZendavoGameInstance* Juego() const;
	AHUDZendavo* Hud() const;
	UCanvasPanelSlot* Ranura() const;
	// The slot takes Geometria's position and size.
	void AplicaRanura();
	// Removed and added to the viewport again: drawn over the others.
	void AlFrente();
	FVector2D VistaHud() const;
	float Escala() const;
	FVector2D Puntero() const;
	// Layout units at the viewport's bottom that the bottom menu covers.
	double MenuAbajoReservado() const;
	// A handled reply that takes the pointer for the frame, for the presses that start a drag or a resize.
	FEventReply Captura();
	void Enlaza(const TCHAR* Boton, const TCHAR* Funcion, bool Mano = true);
	void EnlazaBorde(UUserWidget* Widget, const TCHAR* Nombre, const TCHAR* Pulsar, const TCHAR* Soltar, bool Mano);
	// The value of the frame with a short name, as the views it opens are titled after it.
	const FDatosGrafico* ValorConNombre();
	// The notice kind and key of the shown content, false when it has none.
	bool ClaveAviso(bool ParaPulsar, int32& TipoAviso, FString& Clave) const;
	void ColoresFrame();
	void LayoutMovil(bool DesdeRestaurar);
	void MuestraCabeceraLista();
};
