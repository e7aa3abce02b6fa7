#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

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

	void ActualizaValor(FDatosGrafico Cotizacion);
	void CargarXml(FString Texto);
	FString GuardarXml();
	void PideListaValores(FString Lista);
	void PonLista(FString Nombre);
	void OcultaCabecera3d();
};
