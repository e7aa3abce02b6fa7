#pragma once

#include "Chart/PiezaGrafico3D.h"
#include "CoreUObject/CoreUObject.h"
#include "Session/BarraGrafico.h"
#include "Session/DatosGrafico.h"

class FGraficoIndicador;
class UCanvas;
class USceneComponent;
class UTextureRenderTarget2D;
class UZendavoGameInstance;
struct FDatosDibujo;

// The chart engine: everything needed to show one value as a price chart (the value record it
// draws, the bar series of the visible range, indicators, drawn objects, switches, colours, pane
// geometry and price scale) and Recalcula, which recomputes all of it. Each host embeds one by
// value and installs its renderer by overriding the nine renderer operations.
//
// Record fields by their names there: Historico is the view (1 historic, 0 intraday), FechaInicio
// and FechaFin the range shown, Intervalo the intraday bar minutes, AperturaSesion/CierreSesion
// the session of the time axis and AperturaMercado/CierreMercado the market's own hours.
//
// Bar fields the engine gives a meaning: Dato4 is the number of daily bars folded into a bar;
// Dato10 and Datos11[0..3] hold the year, month, day, hour and minute of an intraday bar as read;
// the painters leave in PixelX the x of the painted bar's centre and in Datos6[0..3] its painted
// x, y, width and height, for the pointer code.
class FGraficoMotor
{
public:
	FGraficoMotor();
	FGraficoMotor(const FGraficoMotor&) = delete;
	FGraficoMotor& operator=(const FGraficoMotor&) = delete;
	// Takes over arrays, texts and the records it made; keeps its own renderer. Hosts reset their
	// engine by moving a fresh one into it.
	FGraficoMotor& operator=(FGraficoMotor&& Otro) noexcept;
	// Indicators, drawn objects and components are not released: their holders do that.
	virtual ~FGraficoMotor();

	// Renderer operations; the base does nothing.
	virtual void CreaPieza(FPiezaGrafico3D* Pieza, int32 TipoColor);
	// Draws a text and returns the horizontal advance for the next one.
	virtual int32 PintaTexto(int32 X, int32 Y, FString Texto, int32 Estilo, uint32 Color);
	virtual void CreaTexto(FPiezaGrafico3D* Pieza);
	virtual void CreaTexto2(FPiezaGrafico3D* Pieza);
	virtual void Redibuja(int32 A, int32 B);
	virtual void ActualizaBorde(int32 A, int32 B);
	virtual void PintaCabecera();
	// Rising, falling or unchanged colour of the theme; anything neither above nor below is unchanged.
	virtual FColor ColorCambio(float Valor, float Referencia);
	virtual FColor ColorCambio2(float Valor, float Referencia);

	// SoloGeometria 1: zoom, pan and repaint from the series there is; 0 also rebuilds Barras
	// and recomputes the indicators.
	void Recalcula(int32 SoloGeometria);

	// A new indicator of the template's kind appended to Indicadores, or null for a kind that is
	// not built. The caller releases it when it takes it out of the list.
	FGraficoIndicador* CreaIndicador(const FGraficoIndicador& Plantilla);

	// Trading time of the record Datos points to.
	int32 DiasEntre(const FDateTime& Desde, const FDateTime& Hasta) const;
	int32 SegundosHabiles(const FDateTime& Tiempo, const FDateTime& Referencia, const FDateTime& Apertura, const FDateTime& Cierre) const;
	// Position on the compressed time axis; an unset date in a historic view sits at 10.
	int32 Posicion(const FDateTime& Tiempo) const;
	// The date-time shown at pixel X of the price pane.
	FDateTime TiempoDeX(float X) const;
	FDateTime SumaDias(const FDateTime& Tiempo, int32 Dias) const;
	FDateTime SumaSegundosHabiles(const FDateTime& Tiempo, float Segundos, const FDateTime& Apertura, const FDateTime& Cierre) const;
	// Start of the intraday bar after the one starting at Tiempo; past the close the rest of the
	// interval carries into the next session.
	FDateTime SiguienteBarraIntradia(const FDateTime& Tiempo, int32 Intervalo) const;
	FDateTime DiaHabilAnterior(const FDateTime& Tiempo) const;
	FDateTime DiaHabilSiguiente(const FDateTime& Tiempo) const;

	// Visible range and price scale.
	void AjustaEscala();
	void CalculaPerfilVolumen(int32 Primera, int32 Fin);
	void CalculaEscala();
	float PrecioAY(float Precio) const;
	float YAPrecio(float Y) const;
	void Zoom(int32 Direccion, int32 Fino);
	// A price in Spanish number form; Tipo is the number of decimals (0 to 4).
	static FString TextoValor(float Valor, int32 Tipo);
	static FString CambiaSeparadores(const FString& Texto, int32 Corte);
	FString TextoFechaRaton();

	// Reply and page readers.
	FDatosGrafico* ParseaCotizacion(FString Texto);
	static FDateTime TextoAFecha(const FString& Texto);
	static float TextoAFloat(const FString& Texto);
	void ParseaHistorico(FString Texto);
	void ParseaIntradia(FString Texto, int32 VariosDias);
	// Makes a record the engine keeps the one drawn. The record it replaces stays alive until
	// the next one is adopted, so a caller may still read it right after the replacement.
	FDatosGrafico* AdoptaDatos(TUniquePtr<FDatosGrafico> Registro);
	// The record the quote reader replaced, while it is still kept; null otherwise.
	const FDatosGrafico* DatosAnteriores() const { return RegistroAnterior.get(); }

	// Live quotes: 0 nothing to show, 2 quote values changed, 1 the series changed.
	int32 ActualizaTick(float Precio, int64 Volumen, FDateTime Hora, float Maximo, float Minimo, float PrecioVentaNuevo,
	    int32 VolumenVentaNuevo, float PrecioCompraNuevo, int32 VolumenCompraNuevo);
	// Heikin-Ashi values of a bar after Barras[Num - Desfase].
	void CalculaHeikinAshi(FBarraGrafico& Barra, int32 Desfase);

	// Series of the visible range.
	void ConstruyeIntradia(int32 Intervalo, const FDateTime& Desde, const FDateTime& Hasta);
	// One slot's bar from the intraday bars; the index to go on from, or -1 for an empty slot.
	int32 AgregaIntradia(const FDateTime& Inicio, int32 Indice, const FDateTime& Fin, FBarraGrafico& Barra);
	void ConstruyeHistorico(int32 Periodo, const FDateTime& Desde, const FDateTime& Hasta);
	int32 AgregaHistorico(const FDateTime& Tiempo, int32 Indice, int32 Periodo, FBarraGrafico& Barra);

	// View range.
	void PreparaIntradia(int32 Dias);
	void PreparaRango();

	// Painting on Canvas. Pasada 1 draws the lines (before the series), 0 the labels (after
	// it), 2 both (time axes only). A and B of PintaGrafico go to PintaEscalaPrecios.
	void PintaGrafico(UCanvas* Destino, int32 A, int32 B);
	void PintaMarco();
	void PintaEscalaPrecios(int32 SinRejilla, int32 SinEjeIntradia, int32 Pasada);
	void PintaCartera(UCanvas* Destino);
	void PintaAlarmas(UCanvas* Destino);
	int32 MideTexto(UCanvas* Destino, FString Texto);
	// Sizes scale with EscalaTexto (and 1.2 more in the large format); Modo 1.0 is translucent.
	void PintaRectangulo(float X, float Y, float AnchoRect, float AltoRect, float Modo, uint32 Color);
	// A horizontal level and its labels; returns its y (0 when the pane has no height).
	float PintaLineaPrecio(float Precio, int32 Clase, uint32 Color, FString Texto, int32 Pasada);
	void AnadeMarcaTiempo(float X1, float Y1, float X2, float Y2, FString Etiqueta, FString NombreColor, FString Texto4, FString Texto3);
	void PintaEjeTiempoHistorico(int32 Pasada);
	void PintaEjeTiempoIntradia(int32 Pasada);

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
	TUniquePtr<FPiezaGrafico3D> PiezaActual;
	// 0 never pressed, 1 held, 2 released.
	int32 EstadoArrastre = 0;
	int32 ArrastreY = 0;
	int32 ArrastreX = 0;

private:
	const FString& PlazaDatos() const;
	// Dividends newest first, then capital adjustments newest last, over a series.
	void AjustaDividendos(TArray<FBarraGrafico>& Serie) const;
	void AjustaCapital(TArray<FBarraGrafico>& Serie, bool bIntradia) const;
	// Heikin-Ashi values of a series bar before it is appended to Barras.
	void PonHeikinAshi(FBarraGrafico& Barra) const;
	// True when the scale margin prints as the automatic one, "0.15".
	bool MargenAutomatico() const;
	// The x of a bar in pixels.
	float XDeBarra(const FBarraGrafico& Barra) const;

	// Set while ConstruyeIntradia runs over intraday bars in time order: an empty slot then
	// ends its scan at the first later bar instead of walking to the end.
	bool bFuenteOrdenada = false;

	// The records the quote reader made: the one drawn and the one it replaced.
	TUniquePtr<FDatosGrafico> RegistroActual;
	TUniquePtr<FDatosGrafico> RegistroAnterior;
};
