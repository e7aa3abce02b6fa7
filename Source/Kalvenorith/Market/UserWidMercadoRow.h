#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class UButton;
class UUserWidMercado;

// One quote row: a value's name, last price, change, range, volume, bid and ask, and time.
class UUserWidMercadoRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMercadoRow, UUserWidget)

public:
	static constexpr int32 NumFlashes = 7;
	// Cells that flash when their figure changes, in the order of FinesFlash.
	enum ECelda : int32
	{
		CeldaUltimo,
		CeldaDiferencia,
		CeldaVolumen,
		CeldaCompra,
		CeldaVenta,
		CeldaMaximo,
		CeldaMinimo,
	};

	float Anterior = 0.0f;
	FDateTime FechaHora;
	// The chart pane or home panel that shows the row; not kept alive by it.
	TWeakObjectPtr<UUserWidget> Dueno;
	// 0 home panel, 2 chart pane, 3 chart pane editing a 3D chart.
	int32 TipoFila = 0;
	bool FilaHome = false;
	// Shows the bid and ask columns.
	int32 VeoCotizacion = 1;
	// 0, 1, or 2 with the order-book positions.
	int32 Disposicion = 0;
	int32 FormatoDark = 0;
	int32 TamanoModo = 0;
	// The width the row was last laid out for.
	int32 AnchoReferencia = 0;
	// World times after which a highlighted cell returns to normal; 0 none.
	float FinesFlash[NumFlashes] = {};
	// How long a changed figure stays highlighted.
	float DuracionFlash = 1.0f;
	UButton* ButQuitar = nullptr;
	// The market list of the row and its place there; -1 none.
	TWeakObjectPtr<UUserWidMercado> Lista;
	int32 Indice = -1;
	// Narrower than this the row shows the ticker instead of the long name; its first resize sets it anew.
	int32 AnchoNombre = 450;
	// Until the theme is applied.
	FColor ColorFondo = FColor(0xffffffffu);
	FColor ColorTexto = FColor(0xff000000u);
	FColor ColorTexto2 = FColor(0xff505050u);
	// The value shown.
	FDatosGrafico Valor;
	TArray<FString> Llamadas;

	void NativeOnInitialized() override;

	// Fills the row from the value; a figure that changed since the last call flashes.
	void Inicia(const FDatosGrafico& Datos);
	void AplicaDisposicion(int32 NuevaDisposicion, int32 Marca);
	void AplicaTamano();
	void AplicaTema(int32 Oscuro);
	void AjustaTamano(int32 Ancho, int32 A, int32 B);
	// The cell colours again, flashing or not.
	void RepintaColores();
	// Takes the chart of a grid cell out of its grid; a row of any other owner does nothing.
	void ButQuitarFila();
	// Removes the row's value from the favourites of its market list.
	void ButBorrar();

private:
	void PonTexto(const TCHAR* Nombre, const FString& Texto);
	float Ahora() const;
	bool bIniciada = false;
};
