#pragma once

#include "Http/HttpModule.h"
#include "Session/DatosCartera.h"
#include "Shell/ShellUtil.h"
#include "UMG/UserWidget.h"

#include <initializer_list>

class UGridPanel;
class UImage;
class UUSerWidCarteraRow;
class UUserWidCarteraResRow;
class UUserWidCarteraValorRow;
class UUserWidgetVetana;
class UZendavoGameInstance;

// What the window works out for an entry beside its shared record, which keeps only the gain and
// the yield: a portfolio's sums over its positions, or a position's or result's amounts.
struct FImportesCartera
{
	float TitulosCartera = 0.0f;
	float Valor = 0.0f;
	float ValorAyer = 0.0f;
	float DifAyer = 0.0f;
	float Coste = 0.0f;

	bool operator==(const FImportesCartera&) const = default;
};

// One portfolio; its record carries the portfolio's id in IdPosicion and IdCartera alike.
struct FFilaCartera
{
	TObjectPtr<UUSerWidCarteraRow> Fila;
	FDatosCartera Datos;
	FImportesCartera Importes;
};

// One open position: the value and market the reply gave are Datos.ISIN and Datos.Plaza, the
// value's quote record is Datos.Grafico.
struct FFilaValorCartera
{
	TObjectPtr<UUserWidCarteraValorRow> Fila;
	FDatosCartera Datos;
	FImportesCartera Importes;
	// The reply's flag of the position: read, never used.
	int32 Marca = 0;
	// A live quote changed the position since its row was last filled.
	int32 Cambiado = 0;
};

// One closed result; its quote record is Grafico, not that of Datos.
struct FFilaResCartera
{
	FDatosGrafico Grafico;
	TObjectPtr<UUserWidCarteraResRow> Fila;
	FDatosCartera Datos;
	FImportesCartera Importes;
};

// The portfolio window: portfolios, open positions and closed results of the user, with one row
// each, sorted by any column, filtered by the rows' ticks and summed up in a totals line. Framed
// by the HUD, or embedded in the home panel as a summary.
class UUserWidCartera : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidCartera, UUserWidget)

public:
	static constexpr const TCHAR* RutaFilaCartera = TEXT("/Game/Geometry/Meshes/WidgetCarterasRow.WidgetCarterasRow_C");
	static constexpr const TCHAR* RutaFilaValor = TEXT("/Game/Geometry/Meshes/WidgetCarterasValRow.WidgetCarterasValRow_C");
	static constexpr const TCHAR* RutaFilaValorTarjeta = TEXT("/Game/Geometry/Meshes/WidgetCarterasValMobil.WidgetCarterasValMobil_C");
	static constexpr const TCHAR* RutaFilaResultado = TEXT("/Game/Geometry/Meshes/WidgetCarterasResRow.WidgetCarterasResRow_C");
	static constexpr const TCHAR* RutaDialogoBorrar = TEXT("/Game/Geometry/Meshes/DialogoBorrarCambiar.DialogoBorrarCambiar_C");
	static constexpr const TCHAR* RutaDialogoComprar = TEXT("/Game/Geometry/Meshes/DialogoComprar.DialogoComprar_C");

	FHttpModule* Http = nullptr;
	// The direction the next column sort takes, shared by every column: 0 ascending.
	int32 OrdenAscendente = 1;
	TArray<FFilaCartera> Carteras;
	TArray<FFilaValorCartera> Valores;
	TArray<FFilaResCartera> Resultados;
	// The hosting frame; none when embedded.
	UUserWidgetVetana* Ventana = nullptr;
	// 0 open positions shown, 1 closed results.
	int32 VerOperaciones = 0;
	int32 TextoGrande = 0;
	int32 Construido = 0;
	int32 Oscuro = 0;
	// In the home panel, as its summary.
	bool Incrustado = false;
	int32 Ancho = -1;
	int32 Alto = -1;
	// Table rows under a column header; false: cards under a sort bar.
	bool ModoLista = true;

	void NativeConstruct() override;
	// Ends the rows' flashes.
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

	// The request and its reply.
	void PideCarteras();
	void EnviarPeticion(FString Ruta, int32 Canal);
	void RespuestaCarteras(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaSimple(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void ParseaCarteras(const FString& Texto);

	// Every row made again from the lists, in their order.
	void RehacerLista();
	UUSerWidCarteraRow* CreaFilaCartera(const FFilaCartera& Cartera);
	UUserWidCarteraValorRow* CreaFilaValor(FFilaValorCartera& Posicion);
	UUserWidCarteraResRow* CreaFilaResultado(FFilaResCartera& Resultado);

	// Row callbacks by the row's index in its list; an index outside it does nothing.
	void BorrarCartera(int32 Indice);
	void ModificarCartera(int32 Indice);
	void BorrarValor(int32 Indice);
	void ModificarValor(int32 Indice);
	void VenderValor(int32 Indice);
	void BorrarResultado(int32 Indice);
	void ModificarResultado(int32 Indice);
	void VerBotonesValor(int32 Indice, int32 Mostrar);

	// The window's own controls.
	void ButNuevaCartera();
	void ButModoLista();
	void OcultarCartera();
	void ButCerrar();
	void ButValores();
	void ButResumen();
	void ButCheck(bool Che);

	// Column sorts, each reversing the shared direction.
	void ButValor();
	void ButPlus();
	void ButFechaCompra();
	void ButDif();
	void ButEuros();
	void ButTitulos();
	void ButDifAyer();
	void ButRenta();
	void ButValorRes();
	void ButPlusRes();
	void ButRentaRes();

	// Amounts, the ticks' filter and the totals line of the open positions, and of the results.
	void CalculaTotales();
	void CalculaTotalesRes();
	// The colour of A against its reference B in the window's theme; Estilo 1 marks a rise in
	// dark green on light and a fall in dark red on dark.
	FColor& ColorCambio(FColor& Out, float A, float B, int32 Estilo) const;
	// The rows' change colour of A against B; the unchanged blue for a row without its window.
	static FColor CambioDe(const UUserWidCartera* Ventana, float A, float B);

	// The number texts of the window and its rows: a whole amount with "." every three digits, and
	// a percent with two decimals after a comma.
	static FString TextoMiles(double Valor);
	static FString TextoPorCiento(float Valor);

	// A live quote: the positions of that value take its price and time, their rows flash, the
	// totals and the portfolio rows follow. Nothing while the closed results are shown.
	void ActualizaValor(FDatosGrafico Cotizacion);
	// Theme and text size, of the window and of every row.
	void ButDark();
	void AplicaTema();
	void ButLarge();
	void AplicaTamano();
	// Lays the content out for a frame of that size (Marca 1) or an embedding (0); the columns of
	// the figures shrink to nothing below 600 units of the interface scale.
	void AjustaTamano(float AnchoNuevo, float AltoNuevo, int32 Marca);

	// What the rows share of the theme and the size: the separator's tint, a font size (one point
	// more on a phone), the fill of the columns that give way at a width, and setting it.
	static void TinteSeparador(UImage* Separador, int32 O);
	static float TamanoFuenteFila(const UObject* Contexto, float Tamano);
	static float Relleno(const UObject* Contexto, float Ancho);
	static void RellenaColumnas(UGridPanel* Rejilla, std::initializer_list<int32> Columnas, float Valor);

private:
	UZendavoGameInstance* Juego() const;
	// The window's own named children, found once: the totals are written after every live quote.
	UWidget* Hijo(const TCHAR* Nombre) const;
	mutable TUniquePtr<ShellUtil::FHijos> Hijos;
	// The home panel this window is the summary of; null unless embedded.
	UUserWidget* PanelInicio() const;
	// Sorts a list by a key in the direction the toggle gives, then rebuilds the rows.
	template <typename TRegistro, typename TClave>
	void Ordena(TArray<TRegistro>& Lista, TClave Clave);
	// The confirmation dialog, and the trade dialog, before their set-up; null when missing.
	class UUserWidDialogoBorrarModi* CreaDialogoBorrar() const;
	class UUserWidDialogoComprar* CreaDialogoComprar() const;
};
