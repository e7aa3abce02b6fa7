#pragma once

#include "Session/DatosGrafico.h"
#include "Shell/ShellUtil.h"
#include "UMG/UserWidget.h"

#include <memory>

class UButton;
class UUserWidGrafico;
class UUserWidMercado;

// One quote row: a value's names, flag and logo, last price, change, time, day range, volume,
// turnover, forum messages and the order-book summary, with the value's action buttons.
class UUserWidMercadoRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMercadoRow, UUserWidget)

public:
	// Row kinds.
	enum ETipoFila : int32
	{
		FilaLista = 0,
		FilaFavorito = 1,
		FilaCorta = 2,
		FilaCorta3D = 3,
		FilaIndice = 4,
		FilaPanel = 7,
	};
	// How long a changed figure stays highlighted, in seconds.
	static constexpr float DuracionFlash = 0.5f;

	// The value's record as last shown.
	FDatosGrafico Datos;
	// 1 once the first fill made the bindings.
	int32 Iniciada = 0;
	// Column layout 0, 1 or 2.
	int32 Disposicion = 0;
	int32 TipoFila = FilaLista;
	// The creating list's host mode: 1 inside the chart information panel, 2 also shows the value in
	// the home panel on unfolding.
	int32 ModoLista = 0;
	bool FilaInicio = false;
	// Compact row of a chart window.
	bool Compacta = false;
	// The chart window and the market list that own the row; not kept alive by it.
	TWeakObjectPtr<UUserWidGrafico> Grafico;
	TWeakObjectPtr<UUserWidMercado> Lista;
	int32 Indice = -1;
	int32 Oscuro = 0;
	int32 Grande = 0;
	int32 BotonesOcultos = 1;
	// A button went down on "BorderPrin" and has not come up yet.
	bool Pulsado = false;
	FColor ColorFondo = FColor(0xffffffffu);
	FColor ColorFondo2 = FColor(0xffffffffu);
	FColor ColorTexto = FColor(0xff000000u);
	FColor ColorTexto2 = FColor(0xff505050u);
	// Width in layout units, and as last given.
	float Ancho = 0.0f;
	int32 AnchoPx = 0;
	// Narrower than this "TextValor" shows the short name.
	int32 AnchoNombre = 450;
	// World seconds at which each flash ends; 0 none.
	float FinFlashUltimo = 0.0f;
	float FinFlashHora = 0.0f;
	float FinFlashVolumen = 0.0f;
	float FinFlashVolVenta = 0.0f;
	float FinFlashVenta = 0.0f;
	float FinFlashVolCompra = 0.0f;
	float FinFlashCompra = 0.0f;
	FColor ColorFlashUltimo = FColor(0u);
	FColor ColorFlashVenta = FColor(0u);
	FColor ColorFlashCompra = FColor(0u);
	// Parity the list gave the row when it last laid it out.
	int32 Paridad = 0;
	UButton* ButQuitar = nullptr;
	// The calls the row got, in order.
	TArray<FString> Llamadas;

	void NativeOnInitialized() override;
	void NativeConstruct() override;
	void NativeOnMouseEnter(const FGeometry& Geometria, const FPointerEvent& Evento) override;
	void NativeOnMouseLeave(const FPointerEvent& Evento) override;

	// First fill, then every live quote of the value.
	void Inicia(FDatosGrafico R);
	// Another value in an already filled row; nothing flashes.
	void PonValor(const FDatosGrafico& R);
	void AplicaTema(int32 NuevoOscuro);
	void AplicaDisposicion(int32 NuevaDisposicion, int32 Plegar);
	void AplicaTamano();
	// Width, whether it is already in layout units, and whether the narrow thresholds apply.
	void AjustaTamano(int32 NuevoAncho, int32 UnidadesLayout, int32 ReglaEstrecha);
	void PintaColores(FColor Fondo);
	void PonFondo(int32 NuevaParidad);
	// Clears every flash that ended before Ahora and repaints when one did; true while one still runs.
	bool TerminaFlashes(float Ahora);
	bool HayFlash() const;

	// Button handlers.
	void ButCerrar();
	void ButQuitarFila();
	void ButGrafico();
	void ButMundo();
	void ButTicks();
	void ButChat();
	void ButFavoritos();
	void ButAlarma();
	void ButCarteras();
	void ButBorrar();
	void ButtonPrin();
	FEventReply MouseDow(FGeometry Geometria, const FPointerEvent& Evento);
	FEventReply MouseUp(FGeometry Geometria, const FPointerEvent& Evento);
	void OnMouseEnterBlu();
	void OnMouseLeaveBlu();
	FEventReply OnMouseDowRow(FGeometry Geometria, const FPointerEvent& Evento);

	// The texture of a market's flag, or null for a market without one.
	static const TCHAR* RutaBandera(const FString& Plaza);

private:
	UWidget* Hijo(const TCHAR* Nombre) const;
	template <typename T>
	T* Hijo(const TCHAR* Nombre) const
	{
		return Cast<T>(Hijo(Nombre));
	}
	// Sets a text only when it changed: a live quote touches few cells.
	void PonTexto(const TCHAR* Nombre, const FString& Texto);
	void Visible(const TCHAR* Nombre, bool bVisible);
	void PonColumna(const TCHAR* Panel, int32 Columna, float Relleno);
	FColor Cambio(float A, float B) const;
	float Ahora() const;
	void EnlazaControles();
	void PonImagenes();
	// The short name when the layout or the width asks for it.
	void TituloSegunAncho();
	std::unique_ptr<ShellUtil::FHijos> Hijos;
	bool bEnlazada = false;
};
