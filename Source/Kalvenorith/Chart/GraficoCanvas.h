#pragma once

#include "Chart/GraficoMotorCanvas.h"
#include "Render2D/CanvasRenderTarget2D.h"
#include "UMG/UMG.h"

struct FDatosDibujo;
class UUserWidGrafico;
class UZendavoGameInstance;

// The 2D chart widget: one engine painted into three targets (the whole chart, the chart shown with
// the object being edited over it, and the header strip), and the pointer turned into cursor
// read-outs, panning, zoom, quick buttons and the editing of drawn objects. Serves the price chart
// and each indicator pane of a chart window.
class UGraficoCanvas : public UUserWidget
{
	DECLARE_KALV_CLASS(UGraficoCanvas, UUserWidget)

public:
	UGraficoCanvas();
	~UGraficoCanvas() override;

	TObjectPtr<UCanvasRenderTarget2D> CanvasGrafico;
	TObjectPtr<UCanvasRenderTarget2D> CanvasRender;
	TObjectPtr<UCanvasRenderTarget2D> CanvasRenderBorderTop;
	// 1 while a full repaint is pending; requests meanwhile are dropped.
	int32 Pintando = 0;
	FDatosGrafico DatosCanvas;
	FGraficoMotorCanvas Motor;
	float ZoomDiferencia = 0.0f;
	int32 ZoomActivo = 0;
	float ZoomUltimaY = 0.0f;
	float ZoomPasos = 0.0f;
	double ZoomTiempoToque = 0.0;
	double CursorX = 0.0;
	double CursorY = 0.0;
	// x of the vertical cursor line; new drawing points take it.
	int32 CursorXBarra = 0;
	int32 Construido = 0;
	UUserWidGrafico* Grafico = nullptr;
	UBorder* BorderGrafico = nullptr;
	UImage* ImageInfo = nullptr;
	UCanvasPanelSlot* SlotImageInfo = nullptr;
	UImage* CursorXimg = nullptr;
	UImage* CursorYimg = nullptr;
	UCanvasPanelSlot* SlotCursorYimg = nullptr;
	UCanvasPanelSlot* SlotCursorXimg = nullptr;
	double AnchoBase = 990.0;
	double AltoBase = 520.0;
	UCanvasPanelSlot* SlotHoraGra = nullptr;
	FVector2D PosicionHoraGra;
	UCanvasPanelSlot* SlotUltiCursor = nullptr;
	UCanvasPanelSlot* SlotDifCursor = nullptr;
	UBorder* BorderDifCursor = nullptr;
	UBorder* BorderUltiCursor = nullptr;
	UBorder* BorderHoraGra = nullptr;
	UBorder* BorderZommY = nullptr;
	float TamanoX = -1.0f;
	float TamanoY = -1.0f;

	void NativeConstruct() override;
	void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	FReply NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;

	FEventReply MouseDow(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply MouseDow1(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply MouseMovePanel(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply MouseUp(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply MouseZoomDown(FGeometry geo, const FPointerEvent& fevent);
	FEventReply MouseZoomMove(FGeometry geo, const FPointerEvent& fevent);
	FEventReply MouseZoomUp(FGeometry geo, const FPointerEvent& fevent);
	FEventReply MouseZoomDouble(FGeometry geo, const FPointerEvent& fevent);
	FEventReply OnMouseWh(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	void OnCanvasGrafico(UCanvas* InCanvas, int32 Width, int32 Height);
	void OnCanvasUpdate(UCanvas* InCanvas, int32 Width, int32 Height);
	void OnCanvasUpdateBorderTop(UCanvas* InCanvas, int32 Width, int32 Height);
	void ButCerrar();
	void ButInfo();
	void ButChat();
	void ButTicks();

	// Colours of the engine from its dark and grey switches.
	void AplicaTema();
	void EnlazaBotones();
	// A full repaint through the owner, unless one is pending.
	void Refresca();
	// Makes the object the selected one and opens its properties menu.
	void SeleccionaDibujo(FDatosDibujo* Dibujo);
	// One object's reaction to one pointer event. Estado: 0 up, 1 held, 2 released; Tipo: 0 move,
	// 1 press, 2 release.
	void ProcesaDibujo(FDatosDibujo* Dibujo, FVector2D Punto, int32 Estado, int32 Tipo);

	// Drawn objects belong to this widget's engine list: these take one (or all) out and delete
	// them, leaving no pointer to them in the engine.
	void QuitaDibujo(FDatosDibujo* Dibujo);
	void LimpiaDibujos();

private:
	UZendavoGameInstance* JuegoCanvas() const;
	float EscalaInterfaz() const;
	bool EsMovil() const;
	double Ahora() const;
	FVector2D PuntoRender(const FGeometry& Geometria, const FPointerEvent& Evento) const;
	// A slot position given in render pixels, set in widget units.
	void PonEnRender(UCanvasPanelSlot* Slot, double X, double Y) const;
	void ActualizaMotor();
	void CreaDibujo(FVector2D Punto);
	// The drawing being placed has its end: the pane's tool is spent.
	void DibujoColocado();
	UGraficoCanvas* CanvasPrincipal() const;
	void MuestraBotonesRapidos(bool bMostrar);
};
