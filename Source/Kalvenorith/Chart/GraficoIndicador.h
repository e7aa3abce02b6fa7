#pragma once

#include <vector>

#include "Chart/LineaIndicador.h"
#include "CoreUObject/CoreUObject.h"
#include "Session/BarraGrafico.h"

#include <algorithm>
#include <initializer_list>

class FGraficoMotor;
struct FCanvasUVTri;
class UCanvas;
class UGraficoCanvas;
class FPosicionesSerie;
struct FDatosGrafico;
struct FPiezaGrafico3D;

// Kind numbers of the indicators, as the chart configurations store them. The gaps are kinds that
// are no longer built.
namespace ETipoIndicador
{
	enum : int32
	{
		SMA = 0,
		EMA = 1,
		BOLL = 2,
		RSI = 4,
		MOM = 5,
		STO = 6,
		MACD = 7,
		MMP = 9,
		WilliansR = 10,
		TRIX = 11,
		CCI = 12,
		AROON = 13,
		ACD = 14,
		SAR = 15,
		ATR = 16,
		AO = 17,
		ICHIMOKU = 18,
		ADX = 19,
		ElderRay = 20,
		MaxMin = 23,
		MFI = 24,
		IVN = 26,
		IVP = 27,
	};
}

// A technical indicator of a chart. The base class on its own is the template that the indicator
// dialogs fill and hand to the factory; every kind derives from it.
//
// The output series reuse the bar record: Cierre is the value, Fecha the time the point belongs
// to, and PosicionX its position on the chart's compressed time axis, counted from the first
// point of its own series.
class FGraficoIndicador
{
public:
	// The caption's colour for a line of Color in theme Tema: legible on the theme's background.
	static FLinearColor ColorLeyenda(uint32 Color, int32 Tema);
	static constexpr int32 NumLineas = 5;

	FGraficoIndicador() = default;
	FGraficoIndicador(const FGraficoIndicador&) = default;
	FGraficoIndicador(FGraficoIndicador&&) = default;
	FGraficoIndicador& operator=(const FGraficoIndicador&) = default;
	FGraficoIndicador& operator=(FGraficoIndicador&&) = default;
	// Indicators are released through the base pointer the engine keeps.
	virtual ~FGraficoIndicador() = default;

	// Rebuilds the outputs from the series the chart shows (oldest bar first). Datos must point
	// at the chart's value record; without one, positions on the time axis stay 0.
	virtual void Calcula(const TArray<FBarraGrafico>& Serie);
	// The same outputs after the bars from Desde on changed or were added, those before it being
	// the ones of the last calculation, with the same settings and record: each kind takes up its
	// running sums, recursions and windows where they stood and rewrites only the points the
	// changed bars reach; what it cannot take up it calculates whole. False for a kind that only
	// calculates whole, which the caller then asks for Calcula.
	virtual bool CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde);
	// Legend label over the price pane; returns the horizontal room it takes.
	virtual int32 PintaEtiqueta(UCanvas* Canvas, int32 X, int32 Y);
	// 3D ribbon of the outputs into Pieza3D.
	virtual void PintaPanel(TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Base);
	virtual void PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
	    float Arriba, int32 Tema, float Izquierda, int32 Pasada);
	// Caption with the current values, written through the pane's engine.
	virtual void TextoValor(UCanvas* Canvas);
	// One segment with thickness and dash style.
	virtual void PintaLinea(UCanvas* Canvas, FVector2D Desde, FVector2D Hasta, FLinearColor Color, int32 Grosor, int32 Estilo);

	// One output series as a polyline; Lineal false follows the chart's logarithmic scale.
	void PintaSerie(UCanvas* Canvas, TArray<FBarraGrafico>& Serie, const FLineaIndicador& Linea, bool Lineal);
	// Two series and the band between them: ColorArriba where A is at or above B, ColorAbajo below.
	void PintaRelleno(UCanvas* Canvas, TArray<FBarraGrafico>& SerieA, const TArray<FBarraGrafico>& SerieB, const FLineaIndicador& LineaA,
	    const FLineaIndicador& LineaB, FLinearColor ColorArriba, FLinearColor ColorAbajo);

	int32 Indicador = 0;
	// 1 on a template the indicator menu has just made, so its dialog fills the kind's defaults.
	int32 Nuevo = 0;
	// The widget of the indicator's own pane; null for kinds drawn over the price chart.
	UGraficoCanvas* Panel = nullptr;
	FString Nombre;
	// The last input series, kept by the kinds that need it.
	TArray<FBarraGrafico> Barras;
	FLineaIndicador Lineas[NumLineas];
	float EscalaTexto = 1.0f;
	// Geometry of the last paint.
	float MaximoPanel = 0.0f;
	float MinimoPanel = 0.0f;
	float ArribaPanel = 0.0f;
	float DerechaPanel = 0.0f;
	float AltoPanel = 0.0f;
	int32 TemaPanel = 0;
	float OrigenXPanel = 0.0f;
	float PixelesPorValor = 0.0f;
	float IzquierdaPanel = 0.0f;
	float EscalaMaxima = 0.0f;
	float EscalaMinima = 0.0f;
	bool Activo = true;
	// Lines of many points a pixel column are drawn a column at a time (see TTrazoColumnas); the
	// engine sets it from its own setting before each paint.
	bool PorColumnas = true;
	// The chart's value record; not owned.
	FDatosGrafico* Datos = nullptr;
	// The steps of the input series on the time axis, measured by the engine for all of its
	// indicators; set only for the length of one Calcula, not owned. Without it each output
	// series is counted on its own.
	const FPosicionesSerie* Posiciones = nullptr;
	TArray<FBarraGrafico> Puntos;
	TArray<FBarraGrafico> Puntos2;
	// The 3D piece PintaPanel would fill; not owned, and nothing sets it.
	FPiezaGrafico3D* Pieza3D = nullptr;
	// Depth at which PintaPanel would place its quads.
	float Profundidad = 11.31f;

	// What the outputs were last calculated from, so that the engine can ask for only what a live
	// tick changed (see FGraficoMotor::CalculaIndicador).
	struct FSello
	{
		// The engine's bar series and how many of its changes the outputs have seen.
		uint64 Serie = 0;
		int64 Cambios = 0;
		int32 NumBarras = 0;
		// The record and its settings the positions and the projections depend on.
		const FDatosGrafico* Datos = nullptr;
		int32 Historico = 0;
		int32 Periodo = 0;
		int32 Intervalo = 0;
		FDateTime Apertura;
		FDateTime Cierre;
		FString Plaza;
		// The lines' periods, bit for bit.
		uint32 Valores[NumLineas * 2] = {};
	};
	FSello Sello;
	// The seal of a calculation of Serie's bars (changes seen up to Cambios) with the settings of now.
	void Sella(uint64 Serie, int64 Cambios, int32 NumBarras);
	// Whether the settings and the record are those the outputs were sealed with.
	bool MismosAjustes() const;

	// Where a running calculation over a series stood before one of its elements, so that a later
	// calculation whose input changed only from there on picks it up instead of starting over.
	template <typename TEstado>
	struct TReanuda
	{
		// The element the state was taken before; INDEX_NONE when none was kept.
		int32 Entrada = INDEX_NONE;
		// How many outputs had been written before it.
		int32 Salidas = 0;
		TEstado Estado{};

		// A calculation of N elements whose input changed from Desde on can pick up here with
		// Salida's first outputs.
		bool Sirve(int32 Desde, int32 N, const TArray<FBarraGrafico>& Salida) const
		{
			return Entrada != INDEX_NONE && Desde >= Entrada && Entrada <= N && Salidas <= Salida.Num();
		}
		void Guarda(int32 Elemento, int32 NumSalidas, const TEstado& E)
		{
			Entrada = Elemento;
			Salidas = NumSalidas;
			Estado = E;
		}
	};
	// The state of a window's extremes: the bars of the highest high and the lowest low of the
	// window's bars before its last one (INDEX_NONE for none).
	struct FExtremos
	{
		int32 Maximo = INDEX_NONE;
		int32 Minimo = INDEX_NONE;
	};

	// Position of a point on the time axis from the point before it in the same series: trading
	// days in historic views, trading seconds of the axis session intraday.
	float PosicionSiguiente(float PosicionAnterior, const FDateTime& FechaAnterior, const FDateTime& Fecha, int32 PuntosPrevios) const;
	// Gives every point of a series from Desde on its position, the first one 0.
	void PonPosiciones(TArray<FBarraGrafico>& Serie, int32 Desde = 0) const;
	// For a series with the same times as Modelo: the positions from Desde on are Modelo's, with
	// no calendar work.
	static void CopiaPosiciones(TArray<FBarraGrafico>& Serie, const TArray<FBarraGrafico>& Modelo, int32 Desde = 0);

	// The averaging routines shared by the kinds. They give their points no position; the kinds
	// place their outputs once they are complete.
	//
	// Each may keep its state in R: before element Corte (none when it is negative) for the next
	// calculation, and, when R holds a state from before an element at or below Desde (the first
	// element that changed since), it picks up there instead of starting over. They return the
	// first output they wrote: the ones before it are as they were.
	//
	// Simple average of Cierre over the p values before each point: the first point is at element
	// p and the last element enters no average.
	static int32 MediaSimple(const TArray<FBarraGrafico>& Serie, float Periodo, TArray<FBarraGrafico>& Salida, TReanuda<float>* R = nullptr,
	    int32 Desde = INDEX_NONE, int32 Corte = INDEX_NONE);
	// Exponential average with alpha 2 / (p + 1), started at the first value; one point per element.
	static int32 MediaExponencial(const TArray<FBarraGrafico>& Serie, float Periodo, TArray<FBarraGrafico>& Salida,
	    TReanuda<float>* R = nullptr, int32 Desde = INDEX_NONE, int32 Corte = INDEX_NONE);
	// (Minimo + Maximo + Cierre) / 3 of every bar from Desde on (every bar for a negative Desde),
	// at position 0; returns the first point written.
	static int32 PrecioTipico(const TArray<FBarraGrafico>& Barras, TArray<FBarraGrafico>& Salida, int32 Desde = INDEX_NONE);
	// The largest of the bar's range and its distances to the previous close.
	static float RangoVerdadero(const FBarraGrafico& Barra, float CierreAnterior);

	// For every element t, the index of the largest Maximo and of the smallest Minimo among the
	// Ancho elements ending at t (fewer at the start); the older element wins a tie, NaN values
	// never count, and -1 marks a window without any value. With R, the elements from its state
	// on are found again from the extremes kept of the window before it; returns the first
	// element written.
	static int32 IndicesExtremos(const TArray<FBarraGrafico>& Serie, int32 Ancho, TArray<int32>& IndiceMaximo, TArray<int32>& IndiceMinimo,
	    TReanuda<FExtremos>* R = nullptr, int32 Desde = INDEX_NONE, int32 Corte = INDEX_NONE);
	// One point per bar t from the whole period on, valued by Valor from the highest high (never
	// below 0) and the lowest low of the period's bars ending at t and the bar's close. A window
	// without a low, or a flat one, gives no point; a period below one bar or not shorter than
	// the series gives none at all. bEnExtremos puts the value in Maximo and Minimo too.
	static int32 ValorVentanas(const TArray<FBarraGrafico>& Serie, float Periodo, float (*Valor)(float Alto, float Bajo, float Cierre),
	    TArray<FBarraGrafico>& Salida, bool bEnExtremos = false, TReanuda<FExtremos>* R = nullptr, int32 Desde = INDEX_NONE,
	    int32 Corte = INDEX_NONE);
	// Volume index started at the whole part of Inicial: it follows the closes only on the bars
	// whose volume rises (bSube) or falls against the bar before.
	static int32 IndiceVolumen(const TArray<FBarraGrafico>& Barras, float Inicial, bool bSube, TArray<FBarraGrafico>& Salida,
	    TReanuda<float>* R = nullptr, int32 Desde = INDEX_NONE, int32 Corte = INDEX_NONE);
	// Room for N points in Serie. A series one point longer after each new bar grows by half
	// again when it is full, instead of being moved whole to an exact new size every time.
	static void Reserva(TArray<FBarraGrafico>& Serie, int32 N)
	{
		if (N > Serie.Max())
		{
			Serie.Reserve(Serie.Max() > 0 ? std::max(N, Serie.Max() + Serie.Max() / 2) : N);
		}
	}
	// Barras as a copy of Serie, whose bars before Desde are those it holds already.
	void CopiaSerie(const TArray<FBarraGrafico>& Serie, int32 Desde);
	// The element before which a calculation over Serie keeps its state: its last one.
	static int32 Ultimo(const TArray<FBarraGrafico>& Serie) { return Serie.Num() - 1; }
	// The element before which a stage over the outputs of R's stage keeps its state: the first
	// output R's stage will write next time, so that the two pick up together.
	template <typename TEstado>
	static int32 CorteTras(const TReanuda<TEstado>& R)
	{
		return R.Entrada != INDEX_NONE ? R.Salidas : INDEX_NONE;
	}

	// A period converted to whole bars toward zero; NaN gives 0 and huge values saturate.
	static int32 Truncado(float Valor);
	// A period in whole bars, or 0 when it is below one bar.
	static int32 PeriodoEntero(float Valor);

protected:
	// "%.0f" captions filled with the Valor of the first lines.
	void PonNombre(const TCHAR* Formato, int32 NumValores);

	// A reference level of an own pane and its label.
	struct FNivelPanel
	{
		float Valor = 0.0f;
		FString Etiqueta;
	};
	// The engine of the indicator's own pane; null without one.
	FGraficoMotor* MotorPanel() const;
	// Screen x of an output point, from OrigenXPanel.
	float XPunto(const FBarraGrafico& Punto) const;
	// Screen y of a value; Lineal false follows the chart's logarithmic scale.
	float YValor(float Valor, bool Lineal) const;
	// OrigenXPanel from the first point of the series about to be drawn.
	void PonOrigen(const TArray<FBarraGrafico>& Serie);
	// Records the plot area every drawing operation maps into.
	void EmpiezaDibujo(float Ancho, float Alto, float Arriba, int32 Tema, float Izquierda);
	// Visible maximum and minimum of the series into EscalaMaxima and EscalaMinima; they keep
	// their values when no point is visible.
	void BuscaExtremos(std::initializer_list<const TArray<FBarraGrafico>*> Series);
	// Scale top and bottom widened by K times the middle of the visible range, on both sides.
	void Margen(float K, float& Arriba, float& Abajo) const;
	// The common layout of an own pane: scale, scale column, zones, levels with their grid lines
	// and labels, borders. Borde is the right edge of the plot. False when there is no pane.
	bool PintaEscalaPanel(UCanvas* Canvas, float Arriba, float Abajo, float Borde, const FNivelPanel (&Niveles)[3], bool bZonas,
	    bool bEtiquetasColorLinea, int32 Pasada);
	// EmpiezaDibujo, then whether there are points and a pane to draw them in.
	bool EmpiezaPanel(float Ancho, float Alto, float Arriba, int32 Tema, float Izquierda);
	// The scale of a kind that swings around zero: levels at the visible extremes and at 0. False
	// when the pass draws nothing more.
	bool PintaEscalaCero(UCanvas* Canvas, float Arriba, float Abajo, float Borde, int32 Pasada);
	// The scale of a kind with overbought and oversold zones, K beyond the visible range on both
	// sides. False when the pass draws nothing more.
	bool PintaEscalaZonas(UCanvas* Canvas, float K, const FNivelPanel (&Niveles)[3], int32 Pasada);
	// PintaEscalaZonas on the visible range of Puntos.
	bool PintaEscalaZonasVisibles(UCanvas* Canvas, float K, const FNivelPanel (&Niveles)[3], int32 Pasada);
	// Puntos and Puntos2 and the band between them: green where Puntos is above, red below,
	// fainter in the dark theme.
	void PintaCruce(UCanvas* Canvas, const FLineaIndicador& LineaB);
	// The visible extremes of Series, then PintaEscalaCero with the scale widened by Margen(K).
	bool PintaEscalaCeroConMargen(
	    UCanvas* Canvas, std::initializer_list<const TArray<FBarraGrafico>*> Series, float K, float Borde, int32 Pasada);
	// The pane of a volume index (IndiceVolumen) and its average: the band between them.
	void PintaIndiceVolumen(UCanvas* Canvas, float Ancho, float Alto, float Arriba, int32 Tema, float Izquierda, int32 Pasada);
	// EmpiezaDibujo for a kind over the price chart, on the painter's top and bottom; false when
	// Primera, its first series, has no points.
	bool EmpiezaSobreGrafico(float Ancho, float Alto, float Maximo, float Minimo, float Arriba, int32 Tema, float Izquierda,
	    const TArray<FBarraGrafico>& Primera);
	// One series over the price chart, on its scale.
	void PintaSerieSobreGrafico(UCanvas* Canvas, TArray<FBarraGrafico>& Serie, const FLineaIndicador& Linea);
	// The whole pane of a kind with one line, scaled on its visible range, with a middle level.
	void PintaLineaEscalada(UCanvas* Canvas, float Ancho, float Alto, float Arriba, int32 Tema, float Izquierda, int32 Pasada);
	// Histogram bars between zero and each value (values of A, minus those of B when given).
	void PintaHistograma(UCanvas* Canvas, const TArray<FBarraGrafico>& SerieA, const TArray<FBarraGrafico>* SerieB, bool bAlfaFija);
	// The value the caption shows: the last point's, or the one under the pointer.
	float ValorActual() const;
	// The caption, written through the pane's engine in its top-left corner.
	void EscribeValor(const FString& Texto) const;
	// The line's colour; an opaque black line turns white in the dark theme 1.
	FLinearColor ColorDeLinea(const FLineaIndicador& Linea) const;
	static FLinearColor ConAlfa(uint32 Color, float Alfa);
	// The kinds over the price chart map on its scale: top and bottom from the painter, the
	// logarithm when the chart is logarithmic.
	void EscalaSegunGrafico(float Maximo, float Minimo);
	// A polyline of Serie with no floor: points below the pane still join the line.
	void PintaSerieSinSuelo(UCanvas* Canvas, TArray<FBarraGrafico>& Serie, const FLineaIndicador& Linea);
	static void AnadeTriangulo(TArray<FCanvasUVTri>& Lista, FVector2D A, FVector2D B, FVector2D C, const FLinearColor& Color);
	// One translucent item for the whole list.
	static void PintaTriangulos(UCanvas* Canvas, const TArray<FCanvasUVTri>& Lista);
	// A band between a top and a bottom line, given point by point (each pair at one x) and
	// added as two triangles a step. Reduced, the points in one pixel column keep only the
	// first, the highest top, the lowest bottom and the last: a chart of many bars a column
	// then fills as much as one of few.
	struct FBanda
	{
		bool bReducida = false;
		std::vector<FVector2D> Arriba;
		std::vector<FVector2D> Abajo;

		void Punto(const FVector2D& A, const FVector2D& B);
		// Reduced, the band is painted at once as one outline, the top line there and the bottom
		// one back (the same area as its triangles while x never goes back); otherwise its
		// triangles go into the list.
		void Anade(UCanvas* Canvas, TArray<FCanvasUVTri>& Lista, const FLinearColor& Color) const;
	};
	// The screen place of a drawn point, for the pointer code.
	static void MarcaPunto(FBarraGrafico& Punto, float X, float Y);
	// A fresh output point at the end of Serie.
	static FBarraGrafico& AnadePunto(TArray<FBarraGrafico>& Serie, float Valor, const FDateTime& Fecha);

private:
	// The polyline of Serie through its visible points; bSuelo drops those below the pane.
	void PintaTramos(UCanvas* Canvas, TArray<FBarraGrafico>& Serie, const FLineaIndicador& Linea, bool Lineal, bool bSuelo);
};
