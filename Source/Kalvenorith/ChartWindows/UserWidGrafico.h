#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;
class UGraficoCanvas;
struct FDatosDibujo;
class UUserWidgetVetana;
class UUserWidGraficoInfor;

// The chart pane, content of a chart window.
class UUserWidGrafico : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidGrafico, UUserWidget)

public:
	FDatosGrafico Valor;
	UUserWidgetVetana* VentanaPadre = nullptr;
	// The 3D chart the pane was opened from.
	TWeakObjectPtr<AGraficoStockActor> ActorGrafico;
	// 1 when opened from a 3D chart drawn in the dark theme.
	int32 OscuroActor = 0;
	int32 TamanoTexto = 0;
	// The saved chart configuration applied when the data loads.
	FString ConfiguracionGuardada;
	// The side panel with its market list.
	TObjectPtr<UUserWidGraficoInfor> GraficoInfor;
	// The calls the pane got, in order.
	TArray<FString> Llamadas;

	// The price chart and one canvas per indicator with a pane of its own.
	TObjectPtr<UGraficoCanvas> GrafCanvas;
	TArray<TObjectPtr<UGraficoCanvas>> CanvasArray;
	// 0 no drawing tool, 1 a tool chosen, 2 an object being placed.
	int32 ModoDibujo = 0;
	int32 TipoDibujo = 0;
	int32 FormatoLarge = 0;
	// World time of the last pointer move handled over a chart.
	float TiempoRaton = 0.0f;
	// A full window whose charts show the quick buttons.
	bool MuestraBotones = false;
	bool EnPanelHUD = false;
	// An embedded chart: no pane close buttons.
	bool Incrustado = false;
	// Loading or recalculating: repaints and recalculations wait.
	bool Ocupado = false;
	// The object whose properties menu is open; null when none.
	FDatosDibujo* DibujoMenu = nullptr;
	// Full repaints that reached the charts.
	int32 Repintados = 0;

	// Full repaint of the charts, dropped while one is pending.
	void Repintar();
	void Recalcular(int32 Modo);
	void AbrirMenuDibujo(FDatosDibujo* Dibujo);
	void CerrarMenuDibujo(int32 Marca);
	void RehacerListaIndicadores();
	void VerMenuPrincipal(int32 Modo);
	// Takes the pane out of the window with its indicator and drawn objects.
	void QuitarFilaIndicador(UGraficoCanvas* Canvas);
	// Layout of one chart: a new size goes to the canvas, its engine and its three targets.
	void AjustaCanvas(UGraficoCanvas* Canvas, FVector2D Tamano);
	// The number of recorded calls of that name.
	int32 Veces(const FString& Nombre) const;

	void NativeOnInitialized() override;
	void NativeConstruct() override;

	// The value the chart shows.
	const FDatosGrafico& ValorMostrado() const { return Valor; }

	void ActualizarCotizacion(float Ultimo, int32 Volumen, FDateTime Hora, float Maximo, float Minimo, float Venta, int32 VolumenVenta,
	    float Compra, int32 VolumenCompra);
	void ButCerrar();
	void CargarGraficoCompartido(int32 Id);
	void GuardarDefecto();
	FString GuardarXml(FString Nombre, int32 Indice, int32 Modo);
};
