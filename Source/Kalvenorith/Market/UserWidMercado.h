#pragma once

#include "Http/HttpModule.h"
#include "Market/FilaMercado.h"
#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;
class UTextBlock;
class UUserWidGraficoInfor;
class UUserWidgetVetana;

// The market list content: one quote row per value of a market, an index or the favourites, with
// sortable columns, theme, text size and the markets menu. Shown in a HUD frame, the chart
// information panel, the home panel or a 3D chart monitor.
class UUserWidMercado : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMercado, UUserWidget)

public:
	// List choices.
	enum ECodigoLista : int32
	{
		ListaMercados = 1,
		ListaDowJones = 6,
		ListaNasdaq = 7,
		ListaFavoritos = 10,
	};
	// Request kinds: 0 and 1 a list, 2 the removal of a favourite.
	enum EPeticion : int32
	{
		PeticionLista = 0,
		PeticionBorrado = 2,
	};

	// The entries in display order.
	TArray<FFilaMercado> Filas;
	// Sort direction shared by every column.
	int32 OrdenAscendente = 0;
	int32 Construida = 0;
	// Host settings.
	int32 Disposicion = 0;
	int32 ModoEscala = 0;
	bool FilaInicio = false;
	TWeakObjectPtr<UTextBlock> TituloTexto;
	TWeakObjectPtr<AGraficoStockActor> Monitor;
	int32 Grande = 0;
	int32 Oscuro = 0;
	int32 ModoLista = 0;
	TWeakObjectPtr<UUserWidGraficoInfor> PanelInfo;
	int32 Ancho = -1;
	int32 Alto = -1;
	int32 CodigoLista = 0;
	// The frame whose ValorVentana names the list's market; weak, the frame owns the list.
	TWeakObjectPtr<UUserWidgetVetana> VentanaValor;
	// The frame's title, retitled when the market changes.
	TWeakObjectPtr<UTextBlock> TextoTitulo;
	// 1 when shown on a monitor.
	int32 EnMonitor = 0;
	// Counts the list choices: a reply to an earlier one is stale.
	int32 Eleccion = 0;
	// The calls the list got, in order.
	TArray<FString> Llamadas;

	void NativeConstruct() override;
	void NativeTick(const FGeometry& Geometria, float Delta) override;

	void PideMercado(FString ListaISIN, FString ListaPlaza);
	// A live quote for every row of that value.
	void ActualizaValor(FDatosGrafico Cotizacion);
	void AplicaTema();
	void AplicaTamano();
	void AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Ignorado);
	void BorraFavorito(int32 Indice);
	// The action bar's operations by row index: each drops the row's bar and lays the list out again.
	void AbreForoFila(int32 Indice);
	void AbreGraficoFila(int32 Indice);
	void AbreTicksFila(int32 Indice);
	void AbreMundoFila(int32 Indice);
	void SeleccionaEnPanel(const FDatosGrafico& Valor);
	void FilaPulsada(int32 Indice);
	// Drops the row's action bar and lays the list out again, which closes it.
	void CierraBarra(int32 Indice);
	void QuitaBarra(int32 Indice);
	void RellenaLista();
	void OcultaCabecera3d();
	// Reads a list reply into entries and rows; records with no last price are left out.
	void ParseaLista(const FString& Cuerpo);

	// List choices.
	void ButIbex35();
	void ButContinuo();
	void ButBME();
	void ButMAB();
	void ButDowJones();
	void ButNasdaq();
	void ButDivisas();
	void ButCripto();
	void ButFavoritos();
	// Column sorts.
	void ButValor();
	void ButUltimo();
	void ButDif();
	void ButHora();
	void ButVolumen();
	void ButMaximo();
	void ButMinimo();
	void ButDark();
	void ButLarge();
	void ButPosi();
	void ButListaMercados();
	void ButCerrar();
	void But15M();
	void But30M();

	void EnviaPeticion(FString Ruta, int32 Tipo);
	void RespuestaLista(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado, int32 Cual);
	void RespuestaBorrado(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);

	// The frame's ValorVentana, or null once the frame is gone.
	FDatosGrafico* ValorVentana() const;

private:
	void Selecciona(int32 Codigo, const TCHAR* Plaza, const TCHAR* Clave, const TCHAR* Titulo, const TCHAR* Corto);
	void PonTitulo(const FString& Titulo);
	UUserWidMercadoRow* CreaFila(const FDatosGrafico& Registro);
	// Sorts by a key of the entries' records, alternating the shared direction.
	template <typename FClave>
	void Ordena(FClave Clave);
	const FFilaMercado* Entrada(int32 Indice) const;
	// Rows by ISIN and market, upper case, for the live quotes.
	TMap<FString, TArray<int32>> PorClave;
	void IndexaFilas();
	FHttpModule* Http = nullptr;
	// A favourite whose removal the server has not confirmed.
	int32 BorradoPendiente = 0;
};
