#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;
class UGraficoCanvas;
class FGraficoIndicador;
struct FDatosDibujo;
class FXmlNode;
class UUserWidgetVetana;
class UUserWidGraficoInfor;
class UUserWidGraficoIndiRow;
class UUserWidMalla;
class UMenuAnchor;
class UUserWidMercadoRow;
class UButton;
class UWidget;
class UZendavoGameInstance;

// The chart pane, content of a chart window.
class UUserWidGrafico : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidGrafico, UUserWidget)

public:
	// Request kinds with a reply handler of their own.
	enum EPeticion : int32
	{
		PeticionValor = 0,
		PeticionHistorico = 1,
		PeticionIntradia = 2,
		PeticionIntradiaDias = 3,
	};

	// The pane's own copy of the value's record, filled by whoever opens the pane.
	FDatosGrafico DatosValor;
	UUserWidgetVetana* VentanaPadre = nullptr;
	// The 3D chart object whose set-up the pane edits (handed over through the game instance, the pane
	// then being that object's work window) or that opened its chart window; null for ordinary panes.
	TWeakObjectPtr<AGraficoStockActor> ObjetoOrigen;
	// ObjetoOrigen was handed over for editing: the pane lives on the object's surface.
	bool EditaObjeto = false;
	// 1 when opened from a 3D chart drawn in the dark theme.
	int32 OscuroActor = 0;
	int32 TamanoTexto = 0;
	// The side panel with its market list.
	TObjectPtr<UUserWidGraficoInfor> GraficoInfor;
	// The calls the pane got, in order.
	TArray<FString> Llamadas;

	// The price chart and one canvas per indicator with a pane of its own.
	TObjectPtr<UGraficoCanvas> GrafCanvas;
	TArray<TObjectPtr<UGraficoCanvas>> CanvasArray;
	// The drawing tool being placed, read by the canvases on a press.
	struct FHerramientaDibujo
	{
		// Armed by IniciarDibujo until the drawing is placed: the next press starts one of Tipo.
		bool Activa = false;
		int32 Tipo = 0;
		// The press made the drawing; moving sets its end and the release or the next press fixes it.
		bool Colocando = false;
	};
	FHerramientaDibujo HerramientaDibujo;
	int32 FormatoLarge = 0;
	// World time of the last pointer move handled over a chart.
	float HoraRaton = 0.0f;
	// A full window whose charts show the quick buttons.
	bool MuestraBotones = false;
	bool EnPanelHUD = false;
	// An embedded chart: no pane close buttons.
	bool Incrustado = false;
	// Loading or recalculating: repaints and recalculations wait.
	bool Ocupado = false;
	// The object whose properties menu is open; null when none.
	FDatosDibujo* DibujoMenu = nullptr;
	// Full repaints that reached the charts.
	int32 Repintados = 0;

	// The splitter: the chart canvas, the indicator panes and the side panel's box.
	UUserWidget* Divisor = nullptr;
	UWidget* CircularEspera = nullptr;
	FDateTime HoraUltimaRespuesta;
	int32 Construido = 0;
	int32 IndicadoresPuestos = 0;
	// 1 while any data request is outstanding.
	int32 Esperando = 0;
	uint8 RepintadoSuspendido = 0;
	int32 EstadoMalla = 0;
	int32 ValorCambiado = 0;
	int32 PeriodoHistorico = 1;
	// Code applied when the awaited series arrives; 100 a plain refresh.
	int32 PeriodoPendiente = 0;
	int32 DiasPendientes = 0;
	int32 IntervaloPendiente = 0;
	FString DocumentoPendiente;
	FString ConfiguracionPendiente;
	FVector2D TamanoInicial = FVector2D(990, 520);
	FVector2D DesplazamientoGrafico = FVector2D(0, 0);
	int32 AnchoPanel = -1;
	int32 AltoPanel = -1;
	uint8 ModoMalla = 0;
	// The grid the pane is a cell of.
	TWeakObjectPtr<UUserWidMalla> MallaPadre;
	uint8 MenuVisible = 1;
	uint8 ModoInicio = 0;
	uint8 ModoForo = 0;
	uint8 ModoTecnico = 0;
	// Data requests sent and not yet completed, with or without a response.
	int32 PeticionesEnCurso = 0;
	// The intraday page of today had no bars: the several-day page stands in.
	bool SinIntradiaHoy = false;
	// The quote row, made with the first quote reply.
	TObjectPtr<UUserWidMercadoRow> FilaCotizacion;
	// The side panel's box has been shown once.
	bool PanelMostrado = false;
	int32 PantallaCompleta = 0;
	int32 FormatoGrande = 0;
	int32 FormatoOscuro = 0;

	// One period button: its name, its text, and the code it applies in its view.
	struct FBotonPeriodo
	{
		const TCHAR* Boton;
		const TCHAR* Texto;
		bool bIntradia;
		int32 Codigo;
		// The combo item that chooses it; null for none.
		const TCHAR* Item;
	};
	static constexpr int32 NumBotonesPeriodo = 14;
	static const FBotonPeriodo BotonesPeriodo[NumBotonesPeriodo];
	// The label of the bar size and the icon of a chart type; empty when the value has none.
	static FString TextoTiempo(const FDatosGrafico& Datos);
	static const TCHAR* IconoTipo(int32 Tipo);

	// Loads a value's record into the pane and asks for its series.
	void PonerDatos(FDatosGrafico Registro, AGraficoStockActor* Objeto = nullptr);
	// Kind 0 for the value of DatosValor; a frame that filled the pane after showing it calls it.
	void PedirCotizacion();
	// Another value in an existing pane: its series cleared, its quote asked for.
	void PedirValor(const FDatosGrafico& Registro);
	// One GET of that kind for the value shown, through the chart-request sender. False when nothing was sent.
	bool EnviarPeticion(int32 Tipo);
	void RespuestaValor(const FString& Cuerpo, int32 Estado, bool bRespuesta);
	void RespuestaHistorico(const FString& Cuerpo, int32 Estado, bool bRespuesta);
	void RespuestaIntradia(const FString& Cuerpo, int32 Estado, bool bRespuesta);
	void RespuestaIntradiaDias(const FString& Cuerpo, int32 Estado, bool bRespuesta);
	// The no-response notice every data reply shows.
	void AvisoSinRespuesta() const;
	// Shows that notice when nothing came back; true when a series reply can be read.
	bool SerieUtilizable(int32 Estado, bool bRespuesta) const;
	void PedirHistorico(int32 Codigo);
	void PedirIntradia(int32 Codigo);
	void RecalcularIndicadores();
	void PonerIndicadoresDefecto();

	// Full repaint of the charts, dropped while one is pending.
	void Repintar();
	void Recalcular(int32 Modo);
	void AbrirMenuDibujo(FDatosDibujo* Dibujo);
	void CerrarMenuDibujo(int32 Marca);
	void RehacerListaIndicadores();
	void VerMenuPrincipal(int32 Modo);
	// Takes the pane out of the window with its indicator and drawn objects.
	void QuitarFilaIndicador(UGraficoCanvas* Canvas);
	// Sizes the pane; width 0 does nothing.
	void PonerTamanoGrafico(int32 Ancho, int32 Alto, int32 Marca);
	// Lays out one canvas for a size: scale, top border, targets and cursor lines.
	void AjustarCanvas(float Ancho, float Alto, UGraficoCanvas* Canvas);
	// Creates the side panel's place and shows or hides its box.
	void VerInformacion(int32 Modo);
	void RecargarIntradia();

	// Periods, intervals and chart types.
	void MarcarBotonPeriodo(UButton* Boton);
	// Every period button in the current format's colours, the selected one kept selected.
	void PintaPeriodos();
	void PintaBotonesPeriodo(UButton* Marcado);
	// Marks the button and applies its code.
	void PulsaPeriodo(int32 Indice);
	void OnBut1H();
	void OnBut1D();
	void OnBut2D();
	void OnBut5D();
	void OnBut15D();
	void OnBut30D();
	void OnBut60D();
	void OnBut6M();
	void OnButA();
	void OnBut1A();
	void OnBut2A();
	void OnBut5A();
	void OnBut10A();
	void OnButALL();
	void ComboTiempo(FString Item, ESelectInfo::Type Tipo);
	void SelectTiempo(FString Item, ESelectInfo::Type Tipo);
	void AplicarTextoTiempo(const FString& Texto);
	void SelectLinea(FString Item, ESelectInfo::Type Tipo);
	void PonerPeriodo(int32 Periodo);
	void PonerIntervalo(int32 Minutos);
	void PonerTipoLinea(int32 Tipo);
	void ButListaLineas1();
	void PonerTextoTiempo();
	void PonerIconoTipo();
	// Shows the engine's chart type in "ComboBoxLineas"; a type without an item leaves it empty.
	void PonerComboTipo();
	// Set while the pane moves the combo itself, so the combo's echo changes nothing.
	bool bComboSiguiendo = false;

	// Commands of the header and the menus.
	// What the sharing dialog shares: 0 the chart, 1 the configuration.
	int32 TipoCompartir = 0;
	// Hands the engine's set-up to the 3D chart the pane edits; nothing on an ordinary pane.
	void ButAplicar();
	void ButListaIndi();
	void ButInfo();
	// Each opener makes this pane the menus' target before it opens its anchor.
	void ButListaTiempo();
	void ButListaLineas();
	void ButListaConfi();
	void ButListaDibujo();
	void ButCompartir();
	void CompartirConfiguracion();
	void ButConfigurar();
	// Saves the display defaults, then closes the toggles menu.
	void CerrarMenuConfi();
	void CerrarMenuCompartir();
	void ButFullSize();
	// The chart window of the value the canvas shows.
	void ButGrafico();
	void ButDark();
	void ButLArge();
	// The text size on the side panel and the quote row.
	void PonerTamanoTexto();
	// The grid's show-quote state on the quote row and the engine.
	void ActivarModoMalla();
	void DesactivarModoMalla();
	// Zooms the chart and leaves the wheel unhandled, so what lies beneath also gets it.
	FEventReply OnMouseWh(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FReply NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
	// The number of recorded calls of that name.
	int32 Veces(const FString& Nombre) const;

	void NativeOnInitialized() override;
	void NativeConstruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
	~UUserWidGrafico() override;

private:
	// The default indicators belong to the pane; the engine only lists them.
	TArray<FGraficoIndicador*> IndicadoresPropios;
	TWeakObjectPtr<UGraficoCanvas> CanvasPropio;

	// Starts and ends the waiting state of one data request.
	void EmpiezaEspera();
	void TerminaEspera();
	void VerEspera(bool bVisible);
	// The splitter and the main canvas, from their layouts.
	void CreaCanvas();
	// The user's chart display defaults into the engine.
	void CopiaDefectos();
	UZendavoGameInstance* Juego() const;
	// Every indicator of the chart and of its panes up to date with the chart's bars, only what
	// the live ticks changed where that is all; nothing is repainted. False while a reply is awaited.
	bool CalculaIndicadores();
	// Engine recalculation, label, indicators and repaint after a series arrived.
	void Refresca();
	bool EsMovil() const;
	float Escala() const;
	float AhoraMundo() const;
	// The grid cell's look, applied at every construction.
	void AplicaModoMalla();
	void EnlazaBotonesPane();
	// Hover decorations off once the pointer rested.
	void TerminaHover(float Ahora);
	void PonColorArriba();
	// Makes this pane the menus' target and opens the anchor.
	void AbreMenu(const TCHAR* Nombre, bool bFoco);
	void CierraMenu(const TCHAR* Nombre);
	// 1 shows the quote columns, 0 hides them.
	void PonVeoCotizacion(int32 Veo);
	// The side panel's last size.
	FVector2D TamanoLista = FVector2D(-1, -1);
	// The boxes each frame measures, found once.
	UWidget* CajaLista = nullptr;
	UWidget* CajaCotiza = nullptr;

public:
	// The value the chart shows.
	const FDatosGrafico& ValorMostrado() const { return DatosValor; }

	// A live quote of the price update: applied only when both ISIN and market are the pane's value. True when applied.
	bool RecibeCotizacion(const FDatosGrafico& Cotizacion);
	// The volume of the day in full; the book's volumes are 32-bit in the engine.
	void ActualizarCotizacion(float Ultimo, int64 Volumen, FDateTime Hora, float Maximo, float Minimo, float Venta, int32 VolumenVenta,
	    float Compra, int32 VolumenCompra);
	void ButCerrar();
	// Saved configurations, shared charts and the display defaults (UserWidGraficoConfiguracion.cpp).
	// Request kinds of these, each with its reply.
	enum EPeticionConfi : int32
	{
		PeticionBorrarMensaje = 51,
		PeticionCompartido = 52,
		PeticionCargarConfi = 60,
		PeticionDefectoConfi = 61,
		PeticionConfiDefecto = 62,
		PeticionCopiarConfi = 63,
		PeticionBorrarConfi = 64,
	};
	void CargarGraficoCompartido(int32 Id);
	// A saved configuration: applied, copied into the user's, made the default, deleted; and a shared
	// chart's message deleted.
	void CargarConfi(int32 Numero);
	void CopiarConfi(int32 Numero);
	void DefectoConfi(int32 Numero);
	void BorrarConfi(int32 Numero);
	void BorrarMensajeCompartido(int32 Numero);
	// "TextConfiNombre" shows the name of the first entry of that id, cut at ten characters; unknown ids
	// leave it.
	void VerNombreConfi(int32 Numero);
	FString TextoConfi() const;
	void GuardarDefecto();
	// The name, or its first Maximo characters and "..".
	static FString NombreCorto(const FString& Nombre, int32 Maximo);
	// The name or comment of the last sharing attempt, kept until an upload succeeds.
	FString TextoCompartir;
	// The last picture: B, G, R, A bytes of the main chart and the visible indicator panes below it,
	// its size, and the same as PNG.
	TArray<uint8> PixelesImagen;
	FIntPoint TamanoImagen = FIntPoint(0, 0);
	TArray<uint8> ImagenComprimida;
	// The upload's body: the document, "]", then the picture's bytes.
	static TArray<uint8> CuerpoCompartir(const FString& Documento, const TArray<uint8>& Imagen);
	// "&Uk=" and "&ik=" of the session, which the configuration, sharing and list requests carry.
	FString Sesion() const;

	// The chart document: the pane's whole set-up as XML text (UserWidGraficoDocumento.cpp).
	// Tipo 0 shares the chart, 1 saves it as a configuration named Nombre, 2 only returns the text.
	FString GuardarXml(FString Nombre, int32 Publico, int32 Tipo);
	// Modo 0 takes the stored range and value as they are (a shared chart); 1 moves the range to end
	// now and keeps the pane's own value. A text that is no document changes nothing.
	void CargarXml(const FString& Documento, int32 Modo);
	// The inner text of one indicator's or one drawing's group.
	FString EscribirIndicadorXml(const FGraficoIndicador& Indicador) const;
	FString EscribirDibujoXml(const FDatosDibujo& Dibujo) const;
	// One group applied: an indicator over the price chart or in a pane of its own (bColoresDefecto
	// puts the kind's fixed colours in place of those read), a drawing onto Destino.
	void LeerIndicadorXml(const FXmlNode* Nodo, bool bColoresDefecto);
	void LeerDibujoXml(const FXmlNode* Nodo, UGraficoCanvas* Destino);
	// The picture of the chart and the upload of a shared chart or configuration; the sharing
	// dialog's part.
	void CapturarImagen();
	void EnviarCompartir(const FString& Documento, FString Nombre, int32 Publico, int32 Tipo);

	// The value texts of the document. Values are written with "&", "<" and ">" as entities.
	static FString EscribirXml(const TCHAR* Etiqueta, const FString& Valor);
	static FString EnteroATexto(double Valor);
	// "%.4f" at most seven characters, with a decimal point: 12.5 is "12.5000", 1234.5678 "1234.56".
	static FString DecimalATexto(double Valor);
	// d/m/yyyy h:mm:ss, day, month and hour without leading zeros.
	static FString FechaATexto(const FDateTime& Fecha);
	// A child's text as a whole number, -1 when it is missing or no number.
	static int32 LeerXml(const FXmlNode* Nodo, const TCHAR* Etiqueta);
	// "," read as the decimal point; 0 when missing, no number or not finite.
	static float LeerDecimalXml(const FXmlNode* Nodo, const TCHAR* Etiqueta);
	// The zero date-time when missing.
	static FDateTime LeerFechaXml(const FXmlNode* Nodo, const TCHAR* Etiqueta);
	// Packed ARGB: a text with "-" a signed ARGB number made opaque, else a hex colour (red, green,
	// blue, alpha); opaque black when missing.
	static uint32 LeerColorXml(const FXmlNode* Nodo, const TCHAR* Etiqueta);
	// The document's code of a drawing kind and back; a kind without a code is written as a line's.
	static int32 CodigoDibujo(int32 Tipo);
	static int32 TipoDibujo(int32 Codigo);
	// The indicators of the technical summary's pane, in the document's form.
	static const TCHAR* const DocumentoTecnico;
	// What one document may hold at most.
	static constexpr int32 MaximoIndicadoresDocumento = 64;
	static constexpr int32 MaximoDibujosDocumento = 500;

	// Indicators, their panes, the list and the side panel (UserWidGraficoIndicadores.cpp).
	// The settings the indicator dialog edits: the pending new one or a live indicator; never a
	// removed one.
	FGraficoIndicador* IndicadorEditado = nullptr;
	// Set by ButCerrar: live updates, repaints, recalculations and late replies do nothing.
	bool Cerrado = false;
	TArray<TObjectPtr<UUserWidGraficoIndiRow>> FilasIndicadores;

	// The indicator menu's pick: fresh settings of that kind and the dialog on them.
	void NuevoIndicador(int32 Tipo);
	// The dialog's create: a new indicator from the settings, over the price or in a pane of its own.
	void AnadirIndicador(FGraficoIndicador* Ajustes);
	// A pane of its own under the price chart for an indicator made from Ajustes; null when the
	// canvas layout is missing or the kind is not built.
	UGraficoCanvas* CrearPanelIndicador(const FGraficoIndicador& Ajustes);
	void EditarIndicador(FGraficoIndicador* Indicador);
	void IndicadorModificado();
	void BorrarIndicador(FGraficoIndicador* Indicador);
	void LimpiarIndicadores();
	void MostrarIndicadores(bool bMostrar);
	void SeleccionarDibujo(FDatosDibujo* Dibujo);
	void BorrarDibujo(FDatosDibujo* Dibujo);
	// Every drawing of the price chart and of the indicator panes.
	void BorrarDibujos();
	// The drawing tools menu's pick: the next press on a canvas places a drawing of that kind.
	void IniciarDibujo(int32 Tipo);
	// A drawing is about to be deleted: its dialog closes and no reference to it is kept.
	void SueltaDibujo(const FDatosDibujo* Dibujo);
	void CerrarMenuIndi();
	void CerrarMenuIndica();
	// The dark and light passes: the engine's colours and format, the theme, the header's texts.
	void PonerDark();
	void PonerLight();
	// The current format on the canvases, the side panel and its rows, and the indicator panes.
	void AplicarTema();
	// Whether any overlay or pane indicator of the pane is this one.
	bool TieneIndicador(const FGraficoIndicador* Indicador) const;

private:
	// The document's parts: a new drawing from its group; an indicator from its group with the
	// drawings of its pane, without the list, recalculation and repaint (Dibujos counts the drawings
	// read so far); the formats of a grid cell or a restored window; the range of mode 1 moved to
	// end now (the intraday days to ask for); the technical summary's indicators.
	FDatosDibujo* LeeDibujo(const FXmlNode* Nodo) const;
	bool LeeIndicadorDocumento(const FXmlNode* Nodo, bool bColoresDefecto, int32& Dibujos);
	void AplicaFormatosDocumento(const FXmlNode* Raiz, bool bVentana);
	int32 DesplazaRango(const FDateTime& Desde, const FDateTime& Hasta);
	void AplicaDocumentoTecnico();
	// Settings of the last pick of the indicator menu, until the next pick.
	TUniquePtr<FGraficoIndicador> IndicadorNuevo;
	// An indicator is about to go: the dialog on it closes and IndicadorEditado forgets it.
	void SueltaIndicador(const FGraficoIndicador* Indicador);
	// The indicator panes share the chart's height: each takes 0.3 of the price chart's.
	void RepartePaneles();
	UMenuAnchor* Ancla(const TCHAR* Nombre) const;
	// A configuration or sharing request of that kind; its reply is read only with status 200.
	void EnviarPeticionConfi(int32 Tipo, const FString& Ruta);
	void RespuestaGraficoCompartido(const FString& Cuerpo);
	void RespuestaCargarConfi(const FString& Cuerpo);
	void RespuestaDefectoConfi(const FString& Cuerpo);
	void RespuestaConfiDefecto(const FString& Cuerpo);
	void RespuestaCopiarConfi(const FString& Cuerpo);
	void RespuestaGuardarConfi(const FString& Nombre, const FString& Cuerpo, int32 Estado, bool bRespuesta);
	void RespuestaCompartirGrafico(int32 Estado, bool bRespuesta);
	// The side panel's configuration list asked for again, when the panel has been shown.
	void RefrescaListaConfi();
	void PonTextoConfi(const FString& Texto);
};
