#pragma once

#include "Chart/GraficoIndicador.h"
#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class UUserWidGrafico;
class UUserWidgetVetana;

// The grid of charts.
class UUserWidMalla : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMalla, UUserWidget)

public:
	FString NombreLista;
	UUserWidgetVetana* VentanaPadre = nullptr;
	// The saved grid document, returned as it was restored.
	FString Documento;
	TArray<FString> Llamadas;
	// The grid's charts, in child order.
	TArray<TObjectPtr<UUserWidGrafico>> Graficos;
	// The settings the indicator dialog edits for a new indicator on every chart.
	FGraficoIndicador IndicadorPendiente;
	// A cell's width in layout units and the height of the last resize; -1 unset.
	int32 AnchoCelda = -1;
	int32 AltoMalla = -1;
	// The next chart of a staged step and the range it asks for; -1 none.
	int32 PeriodoPendiente = -1;
	int32 PasoHistorico = -1;
	int32 PasoIntradia = -1;
	int32 PasoIndicador = -1;
	static constexpr int32 MaxGraficos = 12;

	// Lays the content out for a frame of that size (Marca 1) or an embedding (0).
	void AjustaTamano(float Ancho, float Alto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);
	// 0 square, 1 vertical, 2 horizontal.
	int32 TipoMalla = 0;
	// A layout document held back while the frame was minimised.
	FString XmlPendiente;
	void PonTipoMalla(int32 Tipo);
	void MuestraMenus();
	void OcultaMenus();
	void ButCerrar();
	// Renames the grid's window in the name dialog.
	void ButConfiMalla();

	void ActualizaValor(FDatosGrafico Cotizacion);
	void CargarXml(FString Texto);
	FString GuardarXml();
	void PideListaValores(FString Lista);
	void PonLista(FString Nombre);
	void OcultaCabecera3d();
	// The indicator menu's pick: fresh settings of that kind and the dialog over the grid.
	void AbreDialogoIndicador(int32 Tipo);
	// The dialog's create: every chart builds its own indicator from the same settings.
	void AnadirIndicador(FGraficoIndicador* Ajustes);
	void LimpiarIndicadores();
	void CerrarMenuIndi();
	void CerrarMenuIndica();
	// A chart cell for the value while the grid holds fewer than twelve; an empty configuration is the
	// default one.
	void AnadirGrafico(FDatosGrafico Valor, FString Configuracion);
	// Takes one chart out of the grid; SinColocar 1 leaves the others where they are.
	void QuitarGrafico(UUserWidGrafico* Grafico, int32 SinColocar);
	// The grid shows the user's favourites, in their order.
	void CargaFavoritos();
	// The small menus' actions on every chart, in child order; each closes the grid's own anchor.
	void PonerIntervalo(int32 Minutos);
	void PonerPeriodo(int32 Periodo);
	void PonerTipoLinea(int32 Tipo);
	void CargarConfi(int32 Numero);
	void DefectoConfi(int32 Numero);
	void CierraMenuConfi();
	// The charts of the grid's chart panel, in child order.
	TArray<UUserWidGrafico*> GraficosEnOrden() const;

private:
	// A chart closed with its own button leaves the grid.
	void SueltaCerrados();
};
