#pragma once

#include "Chart/GraficoIndicador.h"
#include "Http/HttpModule.h"
#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class UGridPanel;
class UUserWidGrafico;
class UUserWidgetVetana;

// The grid of charts: up to twelve chart panes driven together by one set of menus and period buttons.
class UUserWidMalla : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMalla, UUserWidget)

public:
	static constexpr int32 MaxGraficos = 12;

	// The panel of the chart cells: "GridMalla1" on desktop, "GridMalla" (in its scroll box) on mobile.
	UGridPanel* GridMalla = nullptr;
	UClass* GrafCanvaslassCan = nullptr;
	// The grid's charts, in the order they were added.
	TArray<TObjectPtr<UUserWidGrafico>> Graficos;
	FString NombreLista;
	UUserWidgetVetana* VentanaPadre = nullptr;
	// The calls the grid got that have no other visible trace.
	TArray<FString> Llamadas;

	int32 Construido = 0;
	// 0 square, 1 one column, 2 one row.
	int32 TipoMalla = 0;
	int32 MallaVerMenus = 0;
	int32 MallaVerPosis = 0;
	int32 Oscuro = 0;
	int32 TamanoTexto = 0;
	// A grid document kept while the window is minimised; the frame's restore loads it.
	FString XmlGuardado;
	// 1 while a document is being loaded: the charts are not started meanwhile.
	int32 Cargando = 0;
	// A cell's width in layout units and the height of the last resize; -1 unset.
	int32 AnchoCelda = -1;
	int32 AltoMalla = -1;
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);
	FHttpModule* ModuloRed = nullptr;
	// World times of the last chart started and of the last staged step.
	float TiempoArranque = 0.0f;
	float TiempoPaso = 0.0f;
	// The next chart of a staged step (mobile) and the range it asks for; -1 none.
	int32 PeriodoPendiente = -1;
	int32 PasoHistorico = -1;
	int32 PasoIntradia = -1;
	int32 PasoIndicador = -1;
	// The grid owns both: the indicator added chart by chart on mobile and the one the dialog edits.
	TUniquePtr<FGraficoIndicador> IndicadorPendiente;
	TUniquePtr<FGraficoIndicador> IndicadorDialogo;
	// Counts the fills (list, favourites, document): a list reply for an earlier one is dropped.
	int32 Relleno = 0;

	void NativeOnInitialized() override;
	void NativeConstruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

	// Filling.
	void PideListaValores(FString Lista);
	void CargaFavoritos();
	// A chart cell for the value while the grid holds fewer than twelve; an empty configuration is the
	// default one.
	void AnadirGrafico(FDatosGrafico Valor, FString Configuracion);
	// Takes one chart out of the grid; SinColocar 1 leaves the others where they are.
	void QuitarGrafico(UUserWidGrafico* Grafico, int32 SinColocar);
	void PonLista(FString Nombre);
	void OcultaCabecera3d();
	// The request path against the server base unless it is an absolute address; channel 0 is the list.
	void EnviaPeticion(FString Ruta, int32 Canal);
	void RespuestaLista(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado, int32 DeRelleno);

	// Layout, menus, theme and size.
	void ColocaGrafico(UUserWidGrafico* Grafico);
	void PonTipoMalla(int32 Tipo);
	void MuestraMenus();
	void OcultaMenus();
	void AjustaTamano(float Ancho, float Alto, int32 Marca);
	void AplicaTamano();
	void AplicaTema();
	void ButDark();
	void ButLarge();
	void ButCerrar();
	void ButAdd();
	// Renames the grid's window in the name dialog.
	void ButConfiMalla();
	void ButConfigurar();
	void ButListaConfi();
	void ButListaIndi();
	void ButListaLineas();
	void ButListaTiempo();
	void ButListaPredef();
	void ButPosi();

	// The period buttons: an intraday or a history range for every chart.
	void OnBut1H();
	void OnBut1D();
	void OnBut2D();
	void OnBut5D();
	void OnBut15D();
	void OnBut30D();
	void OnBut60D();
	void OnBut6M();
	void OnButA();
	void OnBut1A();
	void OnBut2A();
	void OnBut5A();
	void OnBut10A();
	void OnButALL();
	// At once on desktop; chart by chart on mobile.
	void PedirHistorico(int32 Valor);
	void PedirIntradia(int32 Valor);
	// The caption and the icon of the first chart's bar size and chart type.
	void PonTextoTiempo();
	void PonIconoLinea();

	// The small menus' actions on every chart, in child order; each closes the grid's own anchor.
	void PonerIntervalo(int32 Minutos);
	void PonerPeriodo(int32 Periodo);
	void PonerTipoLinea(int32 Tipo);
	void CargarConfi(int32 Numero);
	void DefectoConfi(int32 Numero);
	void CierraMenuConfi();
	// The indicator menu's pick: fresh settings of that kind and the dialog over the grid.
	void AbreDialogoIndicador(int32 Tipo);
	// The dialog's create: every chart builds its own indicator from the same settings.
	void AnadirIndicador(FGraficoIndicador* Ajustes);
	void LimpiarIndicadores();
	void CerrarMenuIndi();
	void CerrarMenuIndica();

	// Live quotes and the grid document.
	void ActualizaValor(FDatosGrafico Cotizacion);
	void CargarXml(FString Texto);
	FString GuardarXml();

	// The charts of the grid's chart panel, in child order.
	TArray<UUserWidGrafico*> GraficosEnOrden() const;
	bool EsMovil() const;

private:
	// A chart closed with its own button leaves the grid.
	void SueltaCerrados();
	void QuitaTodos();
	// Every chart placed again in its order, after the panel was emptied.
	void Recoloca();
	// Cells and fills of the panel's children by the layout's rule.
	void AsignaCeldas();
	void ArrancaGrafico(UUserWidGrafico* Grafico, float Ahora);
	// Loaded, or started and no longer waiting for anything: the next chart may start.
	static bool Terminado(const UUserWidGrafico* Grafico);
	// Whether the per-frame update has anything to do.
	bool HayTrabajo() const;
	void Habilita(bool bActivo);
	// An emptied grid whose new fill brought nothing is usable again.
	void HabilitaSiNadaEspera();
	void Periodo(bool bIntradia, int32 Valor);
	void AbreAncla(const TCHAR* Nombre, bool bFoco, bool bVacio);
	void CierraAncla(const TCHAR* Nombre);
	void PonEstadoToggle(UUserWidget* Toggle, bool bEstado);
	float Ahora() const;
};
