#pragma once

#include "Http/HttpModule.h"
#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;
class UTextBlock;
class UUserWidgetVetana;

// The market list content.
class UUserWidMercado : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMercado, UUserWidget)

public:
	// The frame whose ValorVentana names the list's market; weak, the frame owns the list.
	TWeakObjectPtr<UUserWidgetVetana> VentanaValor;
	// Row layout: 0, 1 or 2.
	int32 TipoFila = 0;
	// The frame's title, retitled when the market changes.
	TWeakObjectPtr<UTextBlock> TextoTitulo;
	TArray<FDatosGrafico> Filas;
	// The 3D chart monitor that shows the window on its surface; null elsewhere.
	TWeakObjectPtr<AGraficoStockActor> Monitor;
	int32 Grande = 0;
	int32 Oscuro = 0;
	// 1 when shown on a monitor.
	int32 EnMonitor = 0;
	// The last list chosen: 1 markets and indices, 6 Dow Jones, 7 Nasdaq, 10 favourites; 4 and 5 from
	// But15M and But30M.
	int32 CodigoLista = 0;
	// Content width and height; -1 unset.
	int32 Ancho = -1;
	int32 Alto = -1;
	// The row whose value button row is open; INDEX_NONE none.
	int32 FilaConBotones = INDEX_NONE;
	TArray<FString> Llamadas;

	// Request kinds: 0 a list, 2 the removal of a favourite.
	enum EPeticion : int32
	{
		PeticionLista = 0,
		PeticionBorrado = 2,
	};

	void PideMercado(FString ListaISIN, FString ListaPlaza);
	void AplicaTema();
	void AplicaTamano();
	// Lays the content out for a frame of that size (Marca 1) or an embedding (0).
	void AjustaTamano(float Ancho, float Alto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);
	// The next column layout.
	void ButPosi();

	// The frame's ValorVentana, or null once the frame is gone.
	FDatosGrafico* ValorVentana() const;

	void ButFavoritos();
	void ButIbex35();
	void ButContinuo();
	void ButBME();
	void ButMAB();
	void ButDowJones();
	void ButNasdaq();
	void ActualizaValor(FDatosGrafico Cotizacion);
	void OcultaCabecera3d();

	// Handlers bound by name.
	void ButCerrar();
	void But15M();
	void But30M();

	// The row operations of the value button rows and the quote rows, by row index; each forgets the
	// open button row and redraws the list.
	void AbreGraficoFila(int32 Indice);
	void AbreForoFila(int32 Indice);
	void AbreTicksFila(int32 Indice);
	void AbreMundoFila(int32 Indice);
	void BorraFavorito(int32 Indice);
	// Redraws the rows, and the open button row under its row.
	void RellenaLista();

	void EnviaPeticion(FString Ruta, int32 Tipo);
	void RespuestaBorrado(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);

private:
	void Selecciona(const TCHAR* Boton, int32 Codigo, const TCHAR* Plaza, const TCHAR* Clave, const TCHAR* Titulo, const TCHAR* Corto);
	// The row's record, or null for an index that is none.
	const FDatosGrafico* Fila(int32 Indice) const;
};
