/*
 * Builds a chart pane, keeps it fitted to its layout and gates its repaints. NativeOnInitialized
 * picks up a 3D object handed over for editing; NativeConstruct then creates the splitter and main
 * canvas, copies the display defaults into the engine and chooses where the data comes from. From
 * then on NativeTick measures the canvases, passes new sizes through AjustarCanvas, and asks for a
 * recalculation and a repaint. Repintar and Recalcular both stand back while Ocupado or
 * RepintadoSuspendido is set or the main engine has no Datos. The indicator canvases in
 * CanvasArray borrow the main engine's data.
 */
#include "ChartWindows/UserWidGrafico.h"

#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidMercadoRow.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "UMG/Panels.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidGrafico)
{
	KPROP(DatosValor);
	KPROP(GraficoInfor);
	KPROP(GrafCanvas);
	KPROP(CanvasArray);
	// EnlazaBotonesPane binds its handlers by these names, so a renamed function has to be changed
	// in its table as well.
	KFUNC(ButCerrar);
	KFUNC(OnBut1H);
	KFUNC(OnBut1D);
	KFUNC(OnBut2D);
	KFUNC(OnBut5D);
	KFUNC(OnBut15D);
	KFUNC(OnBut30D);
	KFUNC(OnBut60D);
	KFUNC(OnBut6M);
	KFUNC(OnButA);
	KFUNC(OnBut1A);
	KFUNC(OnBut2A);
	KFUNC(OnBut5A);
	KFUNC(OnBut10A);
	KFUNC(OnButALL);
	KFUNC(ComboTiempo);
	KFUNC(SelectTiempo);
	KFUNC(SelectLinea);
	KFUNC(ButListaLineas1);
	KFUNC(ButAplicar);
	KFUNC(ButListaIndi);
	KFUNC(ButInfo);
	KFUNC(ButListaTiempo);
	KFUNC(ButListaLineas);
	KFUNC(ButListaConfi);
	KFUNC(ButListaDibujo);
	KFUNC(ButCompartir);
	KFUNC(ButConfigurar);
	KFUNC(ButFullSize);
	KFUNC(ButGrafico);
	KFUNC(ButDark);
	KFUNC(ButLArge);
	KFUNC(CompartirConfiguracion);
	KFUNC(CerrarMenuConfi);
	KFUNC(CerrarMenuCompartir);
	KFUNC(PonerTamanoTexto);
	KFUNC(VerMenuPrincipal);
	KFUNC(ActivarModoMalla);
	KFUNC(DesactivarModoMalla);
	KFUNC(OnMouseWh);
}

void UUserWidGrafico::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	// A 3D chart object handed over for editing is taken here, inside CreateWidget, as the menus take
	// their openers: a pane on the object's surface is first constructed only when it is drawn.
	if (UZendavoGameInstance* J = Juego())
	{
		if (AGraficoStockActor* Objeto = J->GraficoStockMenu.Get())
		{
			ObjetoOrigen = Objeto;
			EditaObjeto = true;
		}
		// Cleared even when no object was taken, so a later pane cannot pick up a stale hand-over.
		J->GraficoStockMenu = nullptr;
	}
	GraficoInfor = Cast<UUserWidGraficoInfor>(GetWidgetFromName(TEXT("GraficoInfor")));
	if (GraficoInfor)
	{
		GraficoInfor->Grafico = this;
	}
}

namespace
{
	// Adds a child that fills the named vertical box of a widget.
	bool Rellena(UUserWidget* Dueno, const TCHAR* Caja, UWidget* Hijo)
	{
		// A null owner, a missing box or a null child all end in false, which lets CreaCanvas
		// chain the creation and attachment checks in one condition.
		UVerticalBox* Box = Dueno ? Cast<UVerticalBox>(Dueno->GetWidgetFromName(Caja)) : nullptr;
		if (!Box || !Hijo)
		{
			return false;
		}
		if (UVerticalBoxSlot* Slot = Box->AddChildToVerticalBox(Hijo))
		{
			Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
		}
		return true;
	}
}

// Nests the canvas in the splitter and the splitter in the pane. GrafCanvas and Divisor are
// assigned only after both attachments succeed, so on failure they stay null and the other
// methods' null tests skip the chart work.
void UUserWidGrafico::CreaCanvas()
{
	UClass* ClaseSplit = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/SplitGrafico.SplitGrafico_C"));
	UClass* ClaseCanvas = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/GraficoCanvas.GraficoCanvas_C"));
	UUserWidget* Split = ClaseSplit ? CreateWidget<UUserWidget>(GetWorld(), ClaseSplit) : nullptr;
	UGraficoCanvas* Canvas = ClaseCanvas ? Cast<UGraficoCanvas>(CreateWidget<UUserWidget>(GetWorld(), ClaseCanvas)) : nullptr;
	if (!Split || !Canvas || !Rellena(this, TEXT("VerticalBoxSplit"), Split) || !Rellena(Split, TEXT("VerticalBoxCanvas"), Canvas))
	{
		UE_LOG(LogTemp, Error, TEXT("Chart pane: the splitter or the chart canvas layout is missing"));
		return;
	}
	Divisor = Split;
	// These two boxes are looked up once here because NativeTick measures them on each tick. The
	// first belongs to the splitter, the second to the pane itself.
	CajaLista = Split->GetWidgetFromName(TEXT("VerticalBoxLista"));
	CajaCotiza = GetWidgetFromName(TEXT("HorizontalBoxCotiza"));
	GrafCanvas = Canvas;
	Canvas->Grafico = this;
	Canvas->EnlazaBotones();
}

void UUserWidGrafico::CopiaDefectos()
{
	UZendavoGameInstance* J = Juego();
	if (!J || !GrafCanvas)
	{
		return;
	}
	FGraficoDefectoDef& G = J->GraficoDefecto;
	// The loop works through pointers into the game instance, so an unset -1 becomes 1 there as
	// well as in this engine. A stored 0 is a real choice and stays 0.
	for (int32* Campo :
	    {&G.MostrarAlarmas, &G.MostrarCarteras, &G.VerPivotsPoint, &G.MostrarSoportes, &G.MostrarUltimo, &G.MostrarPosiciones})
	{
		if (*Campo == -1)
		{
			*Campo = 1;
		}
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	M.AjustoDividendos = G.GraficoAjustadoDividendo;
	M.TipoGrafico = G.TipoGrafico;
	M.MostrarAlarmas = G.MostrarAlarmas;
	M.MostrarCarteras = G.MostrarCarteras;
	M.MostrarPrimer = G.MostrarPrimer;
	M.VerPivotsPoint = G.VerPivotsPoint;
	M.MostrarSoportes = G.MostrarSoportes;
	M.MostrarUltimo = G.MostrarUltimo;
	M.VeoCotizacion = G.VeoCotizacion;
	M.FormatoDark = G.FormatoDark;
	M.FormatoLarge = G.FormatoLarge;
	M.MostrarPosiciones = G.MostrarPosiciones;
}

// The canvases' engines own the indicators and release them with the canvases.
UUserWidGrafico::~UUserWidGrafico() = default;

UZendavoGameInstance* UUserWidGrafico::Juego() const { return ShellUtil::GetJuego(this); }

// Construido is only tested here, so the set-up block can run again while it is still 0. The inner
// GrafCanvas test is what keeps the canvas creation, the copied defaults and the scaling from
// being repeated.
void UUserWidGrafico::NativeConstruct()
{
	Super::NativeConstruct();
	Llamadas.Add(TEXT("PideCotizacion ") + DatosValor.ISIN);
	if (Construido == 0)
	{
		TamanoInicial = FVector2D(990, 520);
		DesplazamientoGrafico = FVector2D(0, 0);
		if (!GrafCanvas)
		{
			// The canvas comes first because CopiaDefectos writes into its engine and returns
			// without one. The buttons are bound even if the canvas could not be made.
			CreaCanvas();
			CopiaDefectos();
			EnlazaBotonesPane();
			// Scaled once, with the canvas: a second construction must not scale again.
			if (GrafCanvas)
			{
				FGraficoMotor& M = GrafCanvas->Motor;
				M.EscalaTexto = Escala();
				M.AnchoEscala = static_cast<int32>(static_cast<float>(M.AnchoEscala) * Escala());
				M.MargenSuperior = static_cast<int32>(static_cast<float>(M.MargenSuperior) * Escala());
			}
		}
		if (GrafCanvas)
		{
			GrafCanvas->Grafico = this;
			if (UWidget* Circulo = GrafCanvas->GetWidgetFromName(TEXT("CircularEspera")))
			{
				CircularEspera = Circulo;
				// Requests may have started before the canvas existed, so the wait indicator takes
				// its state from the running count instead of starting hidden.
				Circulo->SetVisibility(PeticionesEnCurso > 0 ? ESlateVisibility::Visible : ESlateVisibility::Hidden);
			}
		}
		if (!EsMovil())
		{
			ShellUtil::Visibilidad(this, TEXT("ButFullSize"), ESlateVisibility::Collapsed);
		}
		AGraficoStockActor* Objeto = ObjetoOrigen.Get();
		// ObjetoOrigen is weak and the object may have gone since initialization; the pane then
		// falls back to ordinary behaviour, and the editing branch below can use Objeto without a
		// test.
		EditaObjeto = EditaObjeto && Objeto;
		if (GrafCanvas)
		{
			GrafCanvas->Motor.TemaGris = EditaObjeto ? 1 : 0;
		}
		if (EditaObjeto)
		{
			FormatoGrande = 1;
			ShellUtil::Visibilidad(this, TEXT("ButAplicar1"), ESlateVisibility::Visible);
			ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Visible);
			PonerDatos(Objeto->RegistroActual(), Objeto);
		}
		else
		{
			ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed);
			ShellUtil::Visibilidad(this, TEXT("ButAplicar1"), ESlateVisibility::Collapsed);
			// A chart window opened from a 3D object, without being its editor, keeps the apply
			// button but not the 3D header. It loads the object's current record.
			if (Objeto)
			{
				ShellUtil::Visibilidad(this, TEXT("ButAplicar1"), ESlateVisibility::Visible);
				PonerDatos(Objeto->RegistroActual(), Objeto);
			}
			else if (!DatosValor.ISIN.IsEmpty())
			{
				// Reached only without a 3D object. With an empty ISIN nothing is asked for, and
				// whoever fills DatosValor later has to call PedirCotizacion.
				PedirCotizacion();
			}
		}
		if (UZendavoGameInstance* J = Juego(); J && J->ConfiguracionDefecto != 0 && !ModoForo && !J->ConfiguracionXML.IsEmpty())
		{
			// The configuration text is only stored at this point; it is not applied during
			// construction.
			ConfiguracionPendiente = J->ConfiguracionXML;
		}
		if (ModoInicio)
		{
			for (const TCHAR* Nombre : {TEXT("ButLArge"), TEXT("ButDark"), TEXT("ButCerrarr")})
			{
				ShellUtil::Visibilidad(this, Nombre, ESlateVisibility::Collapsed);
			}
			if (UTextBlock* Nombre = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextNombre")))
			{
				FSlateFontInfo Fuente = Nombre->GetFont();
				Fuente.Size = 14;
				Nombre->SetFont(Fuente);
			}
			if (GrafCanvas)
			{
				// Replaces the type copied from the defaults with 4, the code the type menu's
				// ButtonArea sets. It has to come before PonerComboTipo, which shows the engine's
				// type.
				GrafCanvas->Motor.TipoGrafico = 4;
			}
		}
		// The layout's item is only a placeholder until the engine has its type.
		PonerComboTipo();
		if (UScrollBox* Tiempo = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollBoxTiempo")))
		{
			Tiempo->ScrollToEnd();
		}
	}
	// Stands outside the Construido test, so a grid cell gets its look back at every construction.
	if (ModoMalla)
	{
		AplicaModoMalla();
	}
	bTicksEveryFrame = false;
}

void UUserWidGrafico::EnlazaBotonesPane()
{
	struct FEnlace
	{
		const TCHAR* Boton;
		const TCHAR* Funcion;
	};
	// Each pair is the layout's button name and the function's name. They often differ in case,
	// prefix or spelling, so neither can be derived from the other.
	static const FEnlace Enlaces[] = {{TEXT("ButCerrarr"), TEXT("ButCerrar")}, {TEXT("ButAplicar1"), TEXT("ButAplicar")},
	    {TEXT("ButListaIndi"), TEXT("ButListaIndi")}, {TEXT("But1h"), TEXT("OnBut1H")}, {TEXT("But1d"), TEXT("OnBut1D")},
	    {TEXT("But2d"), TEXT("OnBut2D")}, {TEXT("But5d"), TEXT("OnBut5D")}, {TEXT("But15d"), TEXT("OnBut15D")},
	    {TEXT("But30d"), TEXT("OnBut30D")}, {TEXT("But60d"), TEXT("OnBut60D")}, {TEXT("But6M"), TEXT("OnBut6M")},
	    {TEXT("ButA"), TEXT("OnButA")}, {TEXT("But1A"), TEXT("OnBut1A")}, {TEXT("But2A"), TEXT("OnBut2A")},
	    {TEXT("But5A"), TEXT("OnBut5A")}, {TEXT("But10A"), TEXT("OnBut10A")}, {TEXT("ButALL"), TEXT("OnButALL")},
	    {TEXT("ButInfo"), TEXT("ButInfo")}, {TEXT("ButListaTiempo"), TEXT("ButListaTiempo")},
	    {TEXT("ButListaLineas"), TEXT("ButListaLineas")}, {TEXT("ButListaConfi"), TEXT("ButListaConfi")},
	    {TEXT("ButListaDibujo"), TEXT("ButListaDibujo")}, {TEXT("ButCompartir"), TEXT("ButCompartir")},
	    {TEXT("ButConfigurar"), TEXT("ButConfigurar")}, {TEXT("ButFullSize"), TEXT("ButFullSize")},
	    {TEXT("ButListaLineas1"), TEXT("ButListaLineas1")}, {TEXT("ButGrafico"), TEXT("ButGrafico")}};
	for (const FEnlace& E : Enlaces)
	{
		ShellUtil::EnlazaBoton(this, E.Boton, this, E.Funcion);
	}
	// The theme and text buttons keep the default cursor.
	for (const FEnlace& E : {FEnlace{TEXT("ButDark"), TEXT("ButDark")}, FEnlace{TEXT("ButLArge"), TEXT("ButLArge")}})
	{
		if (UButton* Boton = ShellUtil::Hijo<UButton>(this, E.Boton))
		{
			FOnButtonClickedEvent::FDelegate Enlace;
			// AddUnique keeps a repeated binding from calling the handler twice for one click.
			Enlace.BindUFunction(this, FName(E.Funcion));
			Boton->OnClicked.AddUnique(Enlace);
		}
	}
}

void UUserWidGrafico::AplicaModoMalla()
{
	MenuVisible = 0;
	ShellUtil::Visibilidad(this, TEXT("BoxMenuPrin"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxAbajo"), ESlateVisibility::Collapsed);
	for (const TCHAR* Nombre : {TEXT("Border3d"), TEXT("BorderSepa")})
	{
		if (UWidget* W = ShellUtil::Hijo(this, Nombre); W && W->Slot)
		{
			if (UAlignedPanelSlot* Ranura = Cast<UAlignedPanelSlot>(W->Slot))
			{
				Ranura->SetPadding(FMargin(1));
			}
		}
	}
	if (UBorder* Sepa = ShellUtil::Hijo<UBorder>(this, TEXT("BorderSepa")))
	{
		// The separator contrasts with the theme: light grey in the dark format, dark grey in the
		// light one.
		Sepa->SetBrushColor(FLinearColor(FColor::FromHex(FormatoOscuro ? TEXT("ccccccFF") : TEXT("444444FF"))));
	}
	// The quote row is made only with the first quote reply, so it may not exist yet when the cell
	// is constructed.
	if (FilaCotizacion && FilaCotizacion->ButQuitar)
	{
		FilaCotizacion->ButQuitar->SetVisibility(ESlateVisibility::Visible);
	}
}

bool UUserWidGrafico::EsMovil() const
{
	const UZendavoGameInstance* J = Juego();
	return J && (J->Mobile || J->EsMovil);
}

// The result is always above zero: a missing game instance or a zero or negative scale gives 1.
// PonerTamanoGrafico and AjustarCanvas divide by it and rely on that.
float UUserWidGrafico::Escala() const
{
	const UZendavoGameInstance* J = Juego();
	return J && J->EscalaActual > 0.0f ? J->EscalaActual : 1.0f;
}

float UUserWidGrafico::AhoraMundo() const
{
	const UWorld* Mundo = GetWorld();
	return Mundo ? static_cast<float>(Mundo->GetTimeSeconds()) : 0.0f;
}

int32 UUserWidGrafico::Veces(const FString& Nombre) const
{
	int32 N = 0;
	for (const FString& L : Llamadas)
	{
		// The added space stops a name from matching a longer one that starts the same. With
		// "Recalcular 0" and "Recalcular 1" recorded, "Recalcular" counts 2 and "Recalcular 0"
		// counts 1.
		N += L == Nombre || L.StartsWith(Nombre + TEXT(" "));
	}
	return N;
}

void UUserWidGrafico::Repintar()
{
	// Recorded before any test, so Llamadas also holds requests that were dropped; Repintados
	// counts those that got through.
	Llamadas.Add(TEXT("Repintar"));
	if (Ocupado || RepintadoSuspendido || Esperando || !GrafCanvas)
	{
		return;
	}
	if (GrafCanvas->Pintando == 1)
	{
		// A second request while one is pending also lifts a suspension left behind.
		RepintadoSuspendido = 0;
		return;
	}
	FGraficoMotor& Principal = GrafCanvas->Motor;
	// With nothing to paint yet no repaint is left pending, so the first one with data goes through.
	if (!Principal.Datos)
	{
		return;
	}
	// Marks the repaint as pending before the targets are updated. Nothing in this method clears
	// it, and until it is cleared further requests end at the test above.
	GrafCanvas->Pintando = 1;
	++Repintados;
	const auto Pide = [](UGraficoCanvas* C)
	{
		for (UCanvasRenderTarget2D* T : {C->CanvasGrafico.Get(), C->CanvasRender.Get(), C->CanvasRenderBorderTop.Get()})
		{
			if (T)
			{
				T->UpdateResource();
			}
		}
	};
	Pide(GrafCanvas);
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		if (Panel)
		{
			// Indicator panes have no series of their own. The pointer is handed over again on
			// each repaint, so after a new series replaces the old one they do not draw from the
			// previous data.
			Panel->Motor.Datos = Principal.Datos;
			Pide(Panel);
		}
	}
}

// Unlike Repintar this does not look at Esperando, so it also works while a request is
// outstanding. It asks for no repaint itself; a caller that wants one has to call Repintar
// afterwards.
void UUserWidGrafico::Recalcular(int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("Recalcular %d"), Modo));
	if (!Ocupado && !RepintadoSuspendido && GrafCanvas && GrafCanvas->Motor.Datos)
	{
		EstadoMalla = 2;
		// Mode 0 also recomputes every indicator.
		GrafCanvas->Motor.Recalcula(Modo);
		if (Modo == 0)
		{
			PonerTextoTiempo();
		}
	}
}

void UUserWidGrafico::QuitarFilaIndicador(UGraficoCanvas* Canvas)
{
	Llamadas.Add(TEXT("QuitarFilaIndicador"));
	// A canvas that is not in the list, such as one already removed or the main chart, is left
	// alone.
	if (!Canvas || !CanvasArray.Contains(Canvas))
	{
		return;
	}
	if (!Canvas->Motor.Indicadores.IsEmpty())
	{
		// Has to precede LiberaIndicadores: the settings dialog may still be on this indicator and
		// would keep a pointer to released settings.
		SueltaIndicador(Canvas->Motor.Indicadores[0]);
	}
	// Leaves the list before RepartePaneles, so the height is shared among the remaining panes
	// only.
	CanvasArray.Remove(Canvas);
	Canvas->RemoveFromParent();
	Canvas->LimpiaDibujos();
	Canvas->Motor.LiberaIndicadores();
	RepartePaneles();
	if (CanvasArray.IsEmpty() && Divisor)
	{
		ShellUtil::Visibilidad(Divisor, TEXT("VerticalBoxIndicadores"), ESlateVisibility::Collapsed);
	}
	RehacerListaIndicadores();
}

void UUserWidGrafico::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	// The size work and the hover timing wait until the pane is marked as constructed and both the
	// splitter and the canvas exist.
	if (!Construido || !Divisor || !GrafCanvas)
	{
		return;
	}
	if (CajaLista && GraficoInfor)
	{
		const FVector2D Tamano = CajaLista->GetCachedGeometry().GetLocalSize();
		// The cached geometry is zero until the box has been laid out, and a height of zero is
		// skipped so that the panel is not shrunk to nothing.
		if (Tamano.Y != 0.0 && Tamano != TamanoLista)
		{
			TamanoLista = Tamano;
			GraficoInfor->AjustaTamano(static_cast<float>(Tamano.X), static_cast<float>(Tamano.Y));
		}
	}
	if (CajaCotiza && FilaCotizacion)
	{
		const int32 Ancho = static_cast<int32>(CajaCotiza->GetCachedGeometry().GetLocalSize().X);
		if (Ancho != 0 && Ancho != FilaCotizacion->AnchoPx)
		{
			FilaCotizacion->AjustaTamano(Ancho, 0, 1);
		}
	}
	bool bCambio = false;
	const auto Mide = [this, &bCambio](UGraficoCanvas* Canvas)
	{
		const FVector2D Tamano = Canvas->GetCachedGeometry().GetLocalSize();
		const float W = static_cast<float>(Tamano.X);
		const float H = static_cast<float>(Tamano.Y);
		// An unchanged size ends here, which makes the usual tick cheap. A zero height means the
		// canvas has no layout yet.
		if (H == 0.0f || (W == Canvas->TamanoX && H == Canvas->TamanoY))
		{
			return;
		}
		Canvas->TamanoX = W;
		Canvas->TamanoY = H;
		Canvas->Motor.AnchoTotal = W;
		Canvas->Motor.AltoTotal = H;
		// While repaints are suspended the new size is still recorded in the canvas and its
		// engine, but the canvas is not laid out for it.
		if (!RepintadoSuspendido)
		{
			AjustarCanvas(W, H, Canvas);
		}
		bCambio = true;
	};
	Mide(GrafCanvas);
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		if (Panel)
		{
			Mide(Panel);
		}
	}
	// One recalculation and one repaint follow after all canvases are measured, so dragging the
	// splitter past several panes does not repeat them per pane.
	if (bCambio)
	{
		if (!RepintadoSuspendido && GrafCanvas->Motor.Datos)
		{
			GrafCanvas->Motor.Recalcula(1);
		}
		if (!ModoTecnico)
		{
			Repintar();
		}
	}
	const float Ahora = AhoraMundo();
	// The hover ends once the pointer has rested for more than half a second: after a move at 10.0
	// it is still kept at 10.5 and ended at 10.6.
	if (Ahora > HoraRaton + 0.5f)
	{
		TerminaHover(Ahora);
	}
	bool bDestello = false;
	if (FilaCotizacion)
	{
		bDestello = FilaCotizacion->TerminaFlashes(Ahora);
	}
	// Frames keep coming only while a hover or a flash has to end; an idle pane lets the loop rest.
	const bool bHover = GrafCanvas->CursorXimg && GrafCanvas->CursorXimg->GetVisibility() == ESlateVisibility::Visible;
	// Worked out after TerminaHover, so a cursor line hidden in this tick no longer counts and the
	// pane can go idle at once.
	bTicksEveryFrame = bHover || bDestello;
}

void UUserWidGrafico::TerminaHover(float Ahora)
{
	// The vertical cursor line stands for the whole hover state. When it is not showing, only the
	// time is moved on, which also spaces these checks half a second apart.
	UImage* Linea = GrafCanvas->CursorXimg;
	if (!Linea || Linea->GetVisibility() != ESlateVisibility::Visible)
	{
		HoraRaton = Ahora;
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	// With both values at -1 no bar counts as being under the pointer, and none as the one before
	// it.
	M.BarraRaton = -1;
	M.BarraRatonAnterior = -1;
	static const TCHAR* const Marcas[] = {
	    TEXT("CursorXimg"), TEXT("CursorYimg"), TEXT("BorderDifCursor"), TEXT("BorderUltiCursor"), TEXT("BorderHoraGra")};
	for (const TCHAR* Nombre : Marcas)
	{
		// The main chart's marks are hidden but keep their layout space, while those of the
		// indicator panes are collapsed and give it up.
		ShellUtil::Visibilidad(GrafCanvas, Nombre, ESlateVisibility::Hidden);
		for (UGraficoCanvas* Panel : CanvasArray)
		{
			ShellUtil::Visibilidad(Panel, Nombre, ESlateVisibility::Collapsed);
		}
	}
	if (ModoMalla)
	{
		for (const TCHAR* Nombre : {TEXT("ButInfo1"), TEXT("ButChat"), TEXT("ButTicks")})
		{
			ShellUtil::Visibilidad(GrafCanvas, Nombre, ESlateVisibility::Collapsed);
		}
	}
	// The pointer left the home chart: its page scrolls with the wheel again.
	const UZendavoGameInstance* J = Juego();
	const AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	// Gives the wheel back to the page only on the desktop home chart, after checking each step to
	// the scroll box for null.
	if (ModoInicio && !EsMovil() && Hud && Hud->Contenido && Hud->Contenido->ScrollMensajes)
	{
		Hud->Contenido->ScrollMensajes->SetConsumeMouseWheel(EConsumeMouseWheel::WhenScrollingPossible);
	}
}

void UUserWidGrafico::PonerTamanoGrafico(int32 Ancho, int32 Alto, int32 Marca)
{
	if (Ancho == 0)
	{
		return;
	}
	// A grid cell does not record its height, so AltoPanel keeps the last height set outside grid
	// mode.
	if (!ModoMalla)
	{
		AltoPanel = Alto;
	}
	// The pane is 12 narrower than the space given: 512 becomes 500.
	AnchoPanel = Ancho - 12;
	DesplazamientoGrafico = FVector2D(0, 0);
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxGrafico")))
	{
		Caja->SetHeightOverride(static_cast<float>(Alto));
		Caja->SetWidthOverride(static_cast<float>(AnchoPanel));
	}
	// The full width is compared in unscaled units. A width of 700 shows these borders at scale 1,
	// but at scale 1.5 it counts as about 467 and collapses them.
	const ESlateVisibility Bordes = static_cast<float>(Ancho) / Escala() > 499.0f ? ESlateVisibility::Visible : ESlateVisibility::Collapsed;
	for (const TCHAR* Nombre : {TEXT("Border_1"), TEXT("Border_3"), TEXT("Border_5"), TEXT("Border_269"), TEXT("Border_7")})
	{
		ShellUtil::Visibilidad(this, Nombre, Bordes);
	}
}

// Works in two units: the arguments and the widget slots are in layout units, while the render
// targets and the engine's margins are in pixels, that is, multiplied by the scale S.
void UUserWidGrafico::AjustarCanvas(float Ancho, float Alto, UGraficoCanvas* Canvas)
{
	if (!Canvas)
	{
		return;
	}
	FGraficoMotor& M = Canvas->Motor;
	const float S = Escala();
	M.AnchoTotal = Ancho;
	M.AltoTotal = Alto;
	M.EscalaTexto = S;
	// Computed from the base width 54 each time, not from the previous value, so repeated calls do
	// not add up. At scale 1.5 it is 81.
	M.AnchoEscala = static_cast<int32>(S * 54.0f);
	// The lower limit of 10 keeps the targets from being resized to nothing when a pane is
	// squeezed; the engine still gets the real size above.
	const float H = FMath::Max(Alto, 10.0f);
	const float W = FMath::Max(Ancho, 10.0f);
	float Cabecera = FMath::Max(W - 54.0f, 10.0f);
	// A price chart of height 169 or less gives up its information strip, and its top margin
	// further down, to leave room for the plot. An indicator pane always shows the strip.
	const ESlateVisibility Info = M.PanelIndicador || H > 169.0f ? ESlateVisibility::Visible : ESlateVisibility::Collapsed;
	if (Canvas->ImageInfo)
	{
		Canvas->ImageInfo->SetVisibility(Info);
	}
	if (M.PanelIndicador)
	{
		// An indicator pane reserves no top margin and has a strip of fixed width 140, whereas the
		// price chart's strip runs as far as the price scale.
		M.MargenSuperior = 0;
		Cabecera = 140.0f;
	}
	else
	{
		M.MargenSuperior = H > 169.0f ? static_cast<int32>(S * 18.0f) : 0;
	}
	M.EstadoArrastre = 0;
	const auto Redimensiona = [](UCanvasRenderTarget2D* T, float X, float Y)
	{
		if (T)
		{
			T->ResizeTarget(static_cast<uint32>(X), static_cast<uint32>(Y));
		}
	};
	// For a price chart of 400 by 300 at scale 1.5, the two main targets become 600 by 450 and the
	// strip, 346 wide in layout units, becomes 519 by 27.
	Redimensiona(Canvas->CanvasGrafico, S * W, S * H);
	Redimensiona(Canvas->CanvasRender, S * W, S * H);
	Redimensiona(Canvas->CanvasRenderBorderTop, S * Cabecera, S * 18.0f);
	const auto Tamano = [Canvas](const TCHAR* Nombre, float X, float Y)
	{
		UWidget* Hijo = ShellUtil::Hijo(Canvas, Nombre);
		// Only a child placed directly in a canvas panel has this slot type; a missing child or
		// one held elsewhere is skipped.
		if (UCanvasPanelSlot* Ranura = Hijo ? Cast<UCanvasPanelSlot>(Hijo->Slot) : nullptr)
		{
			Ranura->SetSize(FVector2D(X, Y));
		}
	};
	// The margin is in pixels and is divided back into layout units: with a height of 300 and a
	// margin of 27 at scale 1.5, the line is 282 long and stays below the strip.
	Tamano(TEXT("CursorXimg"), 1.0f, H - static_cast<float>(M.MargenSuperior) / S);
	Tamano(TEXT("CursorYimg"), W - 54.0f, 1.0f);
	Tamano(TEXT("ImageInfo"), Cabecera, 18.0f);
	Tamano(TEXT("ImageGraf"), W, H);
	Tamano(TEXT("BorderGrafico"), W, H);
}

void UUserWidGrafico::VerInformacion(int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("VerInformacion %d"), Modo));
	CierraMenu(TEXT("MenuAnchorConfiGra"));
	UVerticalBox* Lista = Cast<UVerticalBox>(CajaLista);
	// CajaLista is null until CreaCanvas has succeeded, so without a splitter the call is recorded
	// and the menu closed, but no panel is shown.
	if (!Lista)
	{
		return;
	}
	// The panel comes with the pane's layout; its first showing moves it beside the chart.
	if (UWidget* Caja = ShellUtil::Hijo(this, TEXT("SizeBoxInfor")); Caja && Caja->GetParent() != Lista)
	{
		// A widget has one parent, so it leaves its old place first. Once it sits in the list, the
		// parent test above fails and this set-up is not repeated.
		Caja->RemoveFromParent();
		Caja->SetVisibility(ESlateVisibility::Visible);
		if (UVerticalBoxSlot* Ranura = Lista->AddChildToVerticalBox(Caja))
		{
			Ranura->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
		}
		if (GraficoInfor)
		{
			// Starts the panel on its indicators; for modes 1 and 2 the calls further down then
			// switch it to their own page, which is why only mode 0 fills the indicator list.
			GraficoInfor->ButIndicadores();
			GraficoInfor->PonerFormatoDark(GrafCanvas ? GrafCanvas->Motor.FormatoDark : 0);
		}
		if (Modo == 0)
		{
			RehacerListaIndicadores();
		}
	}
	// Modes 1 and 2 always show the panel.
	const bool bVisible = Modo != 0 || Lista->GetVisibility() != ESlateVisibility::Visible;
	// In mode 0 this is a toggle on the box's current state: a visible panel is collapsed and one
	// in any other state is shown.
	Lista->SetVisibility(bVisible ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	PanelMostrado = true;
	// Modes 1 and 2 open the panel on its shared charts or on its configurations.
	if (GraficoInfor && Modo == 1)
	{
		GraficoInfor->ButGraficos();
	}
	else if (GraficoInfor && Modo == 2)
	{
		GraficoInfor->ButConfigurar();
	}
	// The button shows which way the panel moves next.
	const TCHAR* Icono = bVisible ? TEXT("/Game/Geometry/Logos/right_panel_open_24dp.right_panel_open_24dp")
	                              : TEXT("/Game/Geometry/Logos/left_panel_open_24dp.left_panel_open_24dp");
	if (UImage* Imagen = ShellUtil::Hijo<UImage>(this, TEXT("ImageOpenCarpeta")))
	{
		Imagen->SetBrushResourceObject(LoadObject<UTexture2D>(nullptr, Icono));
	}
}
