#pragma once

#include "Chart/PiezaGrafico3D.h"
#include "Chart/PosicionesSerie.h"
#include "CoreUObject/CoreUObject.h"
#include "Session/BarraGrafico.h"
#include "Session/DatosGrafico.h"

class FGraficoIndicador;
class UCanvas;
class USceneComponent;
class UTextureRenderTarget2D;
class UZendavoGameInstance;
struct FDatosDibujo;

// The fields of the chart engine, in one record that moves as a whole: a field added here is
// taken over by FGraficoMotor's move without being listed again.
struct FCamposGraficoMotor
{
	FCamposGraficoMotor() = default;
	FCamposGraficoMotor(const FCamposGraficoMotor&) = delete;
	FCamposGraficoMotor& operator=(const FCamposGraficoMotor&) = delete;
	FCamposGraficoMotor(FCamposGraficoMotor&&) = default;
	FCamposGraficoMotor& operator=(FCamposGraficoMotor&&) = default;
	~FCamposGraficoMotor() = default;

	TArray<FGraficoIndicador*> Indicadores;
	int32 VeoCotizacion = 1;
	int32 MostrarUltimo = 1;
	int32 MostrarPrimer = 1;
	int32 MostrarPosiciones = 1;
	int32 MostrarCarteras = 1;
	int32 MostrarAlarmas = 1;
	int32 AjustoDividendos = 1;
	int32 SeparacionEtiquetas = 80;
	// 0 linear, 1 percent change against the previous close, 2 logarithmic.
	int32 Escala = 0;
	int32 DiasRango = 0;
	// 1 in the 3D monitor: y grows upward and widths are not rounded.
	int32 Modo3D = 0;
	float Profundidad = 11.31f;
	int32 SinVelas = 0;
	UZendavoGameInstance* Juego = nullptr;
	TObjectPtr<UTextureRenderTarget2D> RenderTarget;
	TArray<FDatosDibujo*> Dibujos;
	FDatosDibujo* DibujoSeleccionado = nullptr;
	FDatosDibujo* DibujoActivo = nullptr;
	TArray<FBarraGrafico> Barras;
	// Volume by price, level 0 at the top of the visible range.
	TArray<FBarraGrafico> NivelesVolumen;
	double RatonX = 0.0;
	double RatonY = 0.0;
	FDateTime FechaRaton;
	// The record drawn; not owned unless it is one the engine made.
	FDatosGrafico* Datos = nullptr;
	FDatosGrafico DatosPropios;
	USceneComponent* RaizPiezas = nullptr;
	TArray<TObjectPtr<UObject>> Componentes;
	FString Plaza = TEXT("55");
	FString ISIN = TEXT("ES0113900J37");
	FColor ColorTexto = FColor::FromHex(TEXT("000000FF"));
	FColor ColorTexto2 = FColor::FromHex(TEXT("202020FF"));
	FColor ColorFondo = FColor::FromHex(TEXT("FFFFFFFF"));
	FColor ColorFondoGra = FColor::FromHex(TEXT("C0C0C0FF"));
	FColor ColorFondo2 = FColor::FromHex(TEXT("b0b0b0FF"));
	int32 CambioUltimo = 0;
	int32 CambioHora = 0;
	int32 CambioAuxiliar1 = 0;
	int32 CambioAuxiliar2 = 0;
	int32 CambioCompra = 0;
	int32 CambioVolumenCompra = 0;
	int32 CambioVenta = 0;
	int32 CambioVolumenVenta = 0;
	FColor ColorRojo = FColor(0xffeb1414u);
	FColor ColorVerde = FColor(0xff14c814u);
	FColor ColorBlue = FColor(0xff2580e0u);
	FColor ColorRojoOscuro = FColor(0xffff2828u);
	FColor ColorVerdeOscuro = FColor(0xff32ff32u);
	FColor ColorIgualOscuro = FColor(0xff00ffffu);
	FColor ColorTema1 = FColor(0xffffffffu);
	FColor ColorTema2 = FColor(0xfff0f0f0u);
	FColor ColorTema3 = FColor(0xff282828u);
	FColor ColorTema4 = FColor(0xff3c3c3cu);
	FColor ColorTema5 = FColor(0xff000000u);
	FColor ColorTema6 = FColor(0xff1e1e1eu);
	FColor ColorTema7 = FColor(0xffffffffu);
	FColor ColorTema8 = FColor(0xdcdcdcdcu);
	FColor ColorLinea = FColor(0xff000000u);
	FColor ColorMarco = FColor(0xfff5f5f5u);
	FColor ColorMarco2 = FColor(0xffe1e1e1u);
	FColor ColorTema9 = FColor(0xffc80000u);
	FColor ColorTema10 = FColor(0xff009d00u);
	FColor ColorTema11 = FColor(0xff2580e0u);
	FColor ColorVolumenBaja = FColor(0xd2eb1414u);
	FColor ColorVolumenSube = FColor(0xd2269d73u);
	FColor ColorArea = FColor(0xd22580e0u);
	FLinearColor ColorLineal = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
	FLinearColor ColorRelleno = FLinearColor(FColor(37, 128, 224, 100));
	int32 FormatoLarge = 1;
	// 0 light, 1 and 2 dark.
	int32 FormatoDark = 0;
	int32 ColorTendencia = 1;
	int32 TemaGris = 0;
	float EscalaPiezas = 10.0f;
	float AjuXpan = 0.0f;
	float AjuYpan = 0.0f;
	// Vertical pan, added to both ends of the scale.
	float DesplazamientoPrecio = 0.0f;
	float PrecioArriba = 0.0f;
	float PrecioAbajo = 0.0f;
	float MaximoVisible = 0.0f;
	float MinimoVisible = 0.0f;
	// Share of the visible span added to the scale; the auto-fit runs only while it reads 0.15.
	float MargenEscala = 0.15f;
	TUniquePtr<FPiezaGrafico3D> PiezaFondo2;
	TUniquePtr<FPiezaGrafico3D> PiezaFondo;
	int32 TipoGrafico = 2;
	int32 CheckTiempo = 1;
	int32 VerPivotsPoint = 1;
	int32 MostrarSoportes = 1;
	// First bar right of the pane's left edge; -1 when none.
	int32 PrimeraBarraVisible = 0;
	int32 FinBarrasVisibles = 0;
	int32 BarraRatonAnterior = -1;
	int32 BarraRaton = -1;
	// 1 in an indicator's own pane: no series of its own intraday, no auto-fit, no logarithmic scale.
	int32 PanelIndicador = 0;
	float AnchoVela = 0.0f;
	float AnchoBarra = 0.0f;
	int32 PosicionAux = 0;
	float PrecioReferencia = 0.0f;
	float Ancho = 420.0f;
	float Alto = 210.0f;
	float AnchoTotal = 420.0f;
	float AltoTotal = 210.0f;
	float OrigenX = 0.0f;
	float OrigenY = 0.0f;
	int32 TamanoFuente = 0;
	int32 MargenSuperior = 18;
	int32 AnchoEscala = 52;
	int32 EstadoSerie = 0;
	bool VerEtiquetasEje = true;
	FString ColorFuente = TEXT("black");
	float PosicionAuxY = 0.0f;
	// The spans (top, bottom) the labels at the pane's left edge hold in the paint under way.
	TArray<FIntPoint> EtiquetasIzquierda;
	// The y the last price's tag is drawn at in this paint; INDEX_NONE without one.
	int32 YEtiquetaUltimo = INDEX_NONE;
	// Pixels per trading second (intraday) or per day (historic).
	float PixelesPorUnidad = 0.0f;
	float EscalaTexto = 1.0f;
	bool Tactil = false;
	int32 SegundosRango = 0;
	UCanvas* Canvas = nullptr;
	TArray<FPiezaGrafico3D> PiezasLineas;
	TArray<FPiezaGrafico3D> PiezasEje;
	TArray<FPiezaGrafico3D> PiezasNiveles;
	TArray<FPiezaGrafico3D> PiezasGrafico;
	// Axis position of the first bar of Barras, counted from FechaInicio.
	float PosicionPrimeraBarra = 0.0f;
	// Never null: the 3D renderer fills it and may replace its contents.
	TUniquePtr<FPiezaGrafico3D> PiezaActual = MakeUnique<FPiezaGrafico3D>();
	// 0 never pressed, 1 held, 2 released.
	int32 EstadoArrastre = 0;
	int32 ArrastreY = 0;
	int32 ArrastreX = 0;
	// The steps of Barras on the time axis, shared by the indicators while they calculate.
	FPosicionesSerie PosicionesBarras;
	// What live ticks changed in Barras since they were built, for the indicators to catch up with
	// (FGraficoMotor::CalculaIndicador).
	struct FCambiosBarras
	{
		static constexpr int32 Memoria = 32;
		// The series Barras hold: a number of its own each time they are built again.
		uint64 Serie = 0;
		// The changes made to it, and the bar each of the last Memoria of them changed.
		int64 Numero = 0;
		int32 Barra[Memoria] = {};
		// Bars after the last change: a count that moved otherwise makes a new series.
		int32 NumBarras = 0;
		// No bar of the series starts before the one before it.
		bool bEnOrden = false;
	};
	FCambiosBarras CambiosBarras;
	// The series and its changes PosicionesBarras were measured on.
	uint64 SeriePosiciones = 0;
	int64 CambiosPosiciones = 0;

protected:
	// Set while ConstruyeIntradia runs over intraday bars in time order: an empty slot then
	// ends its scan at the first later bar instead of walking to the end.
	bool bFuenteOrdenada = false;

	// The records the quote reader made: the one drawn and the one it replaced.
	TUniquePtr<FDatosGrafico> RegistroActual;
	TUniquePtr<FDatosGrafico> RegistroAnterior;
};
