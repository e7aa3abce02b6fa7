#pragma once

#include "Chart/CamposGraficoMotor.h"

class UActorComponent;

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
class FGraficoMotor : public FCamposGraficoMotor
{
public:
	FGraficoMotor();
	FGraficoMotor(const FGraficoMotor&) = delete;
	FGraficoMotor& operator=(const FGraficoMotor&) = delete;
	// Takes over every field (arrays, texts and the records it made); keeps its own renderer and
	// points Datos at its own record where the source's pointed at the source's. Hosts reset their
	// engine by moving a fresh one into it.
	FGraficoMotor& operator=(FGraficoMotor&& Otro) noexcept;
	// Releases the indicators, which the engine owns; drawn objects and components are released
	// by their holders.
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

	// The chart types by the names the type lists and menus show.
	struct FNombreTipo
	{
		const TCHAR* Nombre;
		int32 Tipo;
	};
	static constexpr FNombreTipo NombresTipo[] = {{TEXT("Linea"), 0}, {TEXT("Velas"), 2}, {TEXT("Area"), 4}, {TEXT("Heiken Ashi"), 5}};
	// TipoGrafico from a type's name, letter case ignored; a name of no type leaves it as it is.
	void PonTipoPorNombre(const FString& Nombre);

	// Barras were built again: every indicator calculates all of its points next time.
	void NuevaSerie();
	// A live tick changed bar Indice of Barras (an added bar counts as a change at its index).
	void CambiaBarra(int32 Indice);
	// The first bar changed since the series had Vistos changes; INDEX_NONE when too many changes
	// were made since to tell, Barras.Num() when none.
	int32 PrimeraCambiada(int64 Vistos) const;
	// Brings one indicator, of this engine or of a pane drawn on its bars, up to date with Barras:
	// when it last saw this series with the same settings and record, it only recomputes the points
	// the ticks since then reach (nothing when there were none); otherwise all of them.
	void CalculaIndicador(FGraficoIndicador* Indicador);

	// A new indicator of the template's kind appended to Indicadores, or null for a kind that is
	// not built. The engine owns it until BorraIndicador or LiberaIndicadores.
	FGraficoIndicador* CreaIndicador(const FGraficoIndicador& Plantilla);
	// Takes one of its indicators out of the list and releases it; false when it is not listed.
	bool BorraIndicador(FGraficoIndicador* Indicador);
	// Releases every indicator.
	void LiberaIndicadores();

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
	// A price as the levels and the price scale label it: four decimals, at most seven characters.
	static FString TextoNivel(float Precio);
	// The change in per cent of Valor against Referencia. A zero reference gives 0 (no change to
	// show) unless bDivideSiempre, where the division's own result is shown as it is.
	static float CambioPorCiento(float Valor, float Referencia, bool bDivideSiempre = false);
	FString TextoFechaRaton();
	// Stores the parallel line of a channel as prices and dates.
	void ActualizaParalela(FDatosDibujo* Dibujo);
	// One pointer step: pans while the button is held (returns 1 when the view moved), otherwise
	// finds the bar under the pointer.
	int32 MueveCursor(FVector2D Punto, bool bDibujo);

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
	// The pivot's three resistances and supports of the record as levels labelled R1 to S3.
	void PintaResistenciasSoportes(uint32 ColorResistencia, uint32 ColorSoporte);
	// Destroys every 3D component of the chart: the header texts and the pieces of every list.
	void BorraPiezas();
	void AnadeMarcaTiempo(float X1, float Y1, float X2, float Y2, FString Etiqueta, FString NombreColor, FString Texto4, FString Texto3);
	void PintaEjeTiempoHistorico(int32 Pasada);
	void PintaEjeTiempoIntradia(int32 Pasada);

	// Drawn objects: paints one and leaves its screen points in it for the pointer code.
	void PintaDibujo(UCanvas* Destino, FDatosDibujo* Dibujo);
	void PintaSegmento(UCanvas* Destino, FVector2D Desde, FVector2D Hasta, int32 Estilo, float Grosor, uint32 Color);
	void PintaTextoDibujo(FDatosDibujo* Dibujo);
	float PintaNivelFibonacci(FDatosDibujo* Dibujo, float Ratio, uint32 ColorBanda, float YAnterior, uint32 ColorEtiqueta, float Alfa);
	void PintaBandasDibujo(float YFin, float YInicio, FDatosDibujo* Dibujo);
	void PintaEtiquetasDibujo(FDatosDibujo* Dibujo, float YFin, float YInicio);
	FString TextoFechaDibujo(int64 Fecha) const;
	void PintaAsa(int32 X, int32 Y, int32 Radio, uint32 Color);
	void PintaOctantes(int32 X, int32 Y, int32 DX, int32 DY, uint32 Color);
	void PintaPunto(int32 X, int32 Y, uint32 Color);

	// Unregisters and destroys a component of the chart; null does nothing.
	static void DestruyeComponente(UActorComponent* Componente);

	// The painters hand their opaque lines to the canvas to draw together, a colour at a time
	// (see UCanvas::SetLineBatching); false draws every line on its own, to compare with. The
	// engine's own setting, kept when a fresh engine is moved into it.
	bool AgruparTrazos = true;
	// Series of more bars than pixel columns are painted a column at a time, the indicators' lines
	// too; false paints every bar, to compare with.
	bool PintarPorColumnas = true;

protected:
	// Components a renderer keeps aside for reuse, destroyed with the chart.
	virtual void SueltaReserva() {}

private:
	// The change a level's label shows: against the last price for the best quotes (Clase 6), the
	// previous close otherwise; 0 without a record or a reference.
	float CambioNivel(float Precio, int32 Clase) const;
	// The 3D branch of PintaLineaPrecio, at the level's y.
	float PintaLineaPrecio3D(float Precio, int32 Clase, uint32 Color, FString Texto, float Y);
	// Where a label Alto pixels high that belongs at Y goes on the pane's left edge: there, or the
	// nearest place inside the pane that no label of this paint holds yet, which it then holds.
	int32 HuecoIzquierda(int32 Y, int32 AltoEtiqueta);
	// True when a scale label pair at G would run into the last price's tag on the axis.
	bool TapaUltimo(int32 G) const;
	// A level's y as an integer, kept off the pane's top and bottom edges in the label pass of a
	// pane without a top margin.
	int32 YNivel(float Y, int32 Pasada) const;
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
	// The first bar whose interval from its start holds Hora, or INDEX_NONE.
	int32 BarraDeHora(const FDateTime& Hora, const FTimespan& Intervalo) const;
};
