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
};
