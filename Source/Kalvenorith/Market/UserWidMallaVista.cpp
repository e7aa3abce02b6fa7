// The grid's layout, menus, period buttons, theme and size.
#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Market/UserWidMalla.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

namespace
{
	// AplicaTema walks this table and BotonesPeriodo separately, so the two need not line up. A
	// name with no widget of the right type is skipped.
	const TCHAR* const TextosPeriodo[] = {TEXT("TextBlock1H"), TEXT("TextBlock1D"), TEXT("TextBlock2D"), TEXT("TextBlock5D"),
	    TEXT("TextBlock15D"), TEXT("TextBlock30D"), TEXT("TextBlock60D"), TEXT("TextBlock6M"), TEXT("TextBlockA"), TEXT("TextBlock1A"),
	    TEXT("TextBlock2A"), TEXT("TextBlock5A"), TEXT("TextBlock10A"), TEXT("TextBlockALL")};
	const TCHAR* const BotonesPeriodo[] = {TEXT("But1h"), TEXT("But1d"), TEXT("But2d"), TEXT("But5d"), TEXT("But15d"), TEXT("But30d"),
	    TEXT("But60d"), TEXT("But6M"), TEXT("ButA"), TEXT("But1A"), TEXT("But2A"), TEXT("But5A"), TEXT("But10A"), TEXT("ButALL")};
	// AjustaTamano shows these borders together, and only while the grid is wide enough.
	const TCHAR* const Bordes[] = {TEXT("Border_1"), TEXT("Border_3"), TEXT("Border_5"), TEXT("Border_269"), TEXT("Border_7")};

	// A missing widget counts as hidden, so ButPosi reads a toggle without its image as off and
	// switches it on.
	bool Oculta(const UWidget* W)
	{
		return W == nullptr || W->GetVisibility() == ESlateVisibility::Hidden || W->GetVisibility() == ESlateVisibility::Collapsed;
	}
}

// Gives each child its cell from its position in the panel, so the order in which charts were
// added is the order on screen. ColocaGrafico runs it after every addition, and it can be repeated
// without harm because it derives everything anew from TipoMalla and the child index.
void UUserWidMalla::AsignaCeldas()
{
	if (!GridMalla)
	{
		return;
	}
	for (int32 I = 0; I < MaxGraficos; ++I)
	{
		// The single column leaves column fills alone and the single row leaves row fills alone.
		// Recoloca has already zeroed both when the layout changed, so nothing of an earlier
		// layout remains.
		if (TipoMalla != 1)
		{
			GridMalla->SetColumnFill(I, 0.0f);
		}
		if (TipoMalla != 2)
		{
			GridMalla->SetRowFill(I, 0.0f);
		}
	}
	for (int32 K = 0; K < GridMalla->GetChildrenCount(); ++K)
	{
		UWidget* Hijo = GridMalla->GetChildAt(K);
		UGridSlot* Celda = Hijo ? Cast<UGridSlot>(Hijo->Slot) : nullptr;
		// A child without a grid slot is passed over but still uses up its index, so the cell it
		// would have had stays empty.
		if (!Celda)
		{
			continue;
		}
		// The fifth child (K = 4) lands at column 1, row 1 in the square, which is three wide. It
		// lands at column 0, row 4 in the single column, and at column 4, row 0 in the single row.
		const int32 Columna = TipoMalla == 0 ? K % 3 : (TipoMalla == 1 ? 0 : K);
		const int32 Fila = TipoMalla == 0 ? K / 3 : (TipoMalla == 1 ? K : 0);
		Celda->SetColumn(Columna);
		Celda->SetRow(Fila);
		// Columns and rows in use all weigh the same and so share the space equally; the unused
		// ones stay at zero.
		GridMalla->SetColumnFill(Columna, 1.0f);
		GridMalla->SetRowFill(Fila, 1.0f);
	}
}

void UUserWidMalla::ColocaGrafico(UUserWidGrafico* Grafico)
{
	if (!GridMalla || !Grafico)
	{
		return;
	}
	// Cell 0, 0 is only a placeholder: AsignaCeldas moves the chart to its real cell straight
	// away.
	GridMalla->AddChildToGrid(Grafico, 0, 0);
	AsignaCeldas();
	// Before the first resize there is no cell width to give.
	if (AnchoCelda > 0)
	{
		Grafico->PonerTamanoGrafico(AnchoCelda, 225, 1);
	}
}

// Rebuilds the panel from Graficos for the current TipoMalla. Callers set TipoMalla first, as
// PonTipoMalla and CargarXml do, because the cells and the scroll direction are both taken from it
// here.
void UUserWidMalla::Recoloca()
{
	if (!GridMalla)
	{
		return;
	}
	// Needed when the layout shrinks. Going from the square to the single column, columns 1 and 2
	// would otherwise keep a fill of 1 and hold empty space, since AsignaCeldas does not reset
	// columns in that layout.
	for (int32 I = 0; I < MaxGraficos; ++I)
	{
		GridMalla->SetColumnFill(I, 0.0f);
		GridMalla->SetRowFill(I, 0.0f);
	}
	// Removal runs from the back so that the indices still to be visited do not shift.
	for (int32 I = GridMalla->GetChildrenCount() - 1; I >= 0; --I)
	{
		GridMalla->RemoveChildAt(I);
	}
	// Comes before Graficos is read, as in the other methods here that walk the array directly.
	SueltaCerrados();
	for (UUserWidGrafico* G : Graficos)
	{
		ColocaGrafico(G);
	}
	if (EsMovil())
	{
		if (UScrollBox* Scroll = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollBoxMalla")))
		{
			// Only the single row scrolls sideways; the square and the column scroll down.
			Scroll->SetOrientation(TipoMalla == 2 ? Orient_Horizontal : Orient_Vertical);
		}
	}
}

void UUserWidMalla::PonTipoMalla(int32 Tipo)
{
	Llamadas.Add(FString::Printf(TEXT("PonTipoMalla %d"), Tipo));
	// Values outside 0 to 2 become the square, so 3 and -1 both give 0. The entry in Llamadas
	// keeps the number that was asked for.
	TipoMalla = Tipo >= 0 && Tipo <= 2 ? Tipo : 0;
	Recoloca();
}

void UUserWidMalla::PonEstadoToggle(UUserWidget* Toggle, bool bEstado)
{
	if (Toggle)
	{
		FOutputDeviceNull Nulo;
		// The toggle is known only as a plain user widget, so its function is reached by name with
		// the argument in the text. The null device swallows output, and the final true allows
		// functions that are not console commands.
		Toggle->CallFunctionByNameWithArguments(bEstado ? TEXT("Ponerestado true") : TEXT("Ponerestado false"), Nulo, nullptr, true);
	}
}

// Keeps three things in step: the two menu boxes, the MallaVerMenus switch that GuardarXml writes,
// and the toggle in the parent window. OcultaMenus is its mirror, and a change to one needs the
// same change in the other.
void UUserWidMalla::MuestraMenus()
{
	Llamadas.Add(TEXT("MuestraMenus"));
	ShellUtil::Visibilidad(this, TEXT("BoxMenuPrin"), ESlateVisibility::Visible);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxMenuAbajo"), ESlateVisibility::Visible);
	MallaVerMenus = 1;
	PonEstadoToggle(VentanaPadre ? ShellUtil::Hijo<UUserWidget>(VentanaPadre, TEXT("WidToogleMenus")) : nullptr, true);
}

void UUserWidMalla::OcultaMenus()
{
	Llamadas.Add(TEXT("OcultaMenus"));
	ShellUtil::Visibilidad(this, TEXT("BoxMenuPrin"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxMenuAbajo"), ESlateVisibility::Collapsed);
	MallaVerMenus = 0;
	PonEstadoToggle(VentanaPadre ? ShellUtil::Hijo<UUserWidget>(VentanaPadre, TEXT("WidToogleMenus")) : nullptr, false);
}

// The new state comes from what the toggle shows, not from MallaVerPosis: a hidden image means
// off, so the press turns it on. The switch, the toggle and every chart then get that same value.
void UUserWidMalla::ButPosi()
{
	UUserWidget* Toggle = ShellUtil::Hijo<UUserWidget>(this, TEXT("WidTooglePosi"));
	const bool bEncender = Oculta(ShellUtil::Hijo(Toggle, TEXT("Image")));
	MallaVerPosis = bEncender ? 1 : 0;
	PonEstadoToggle(Toggle, bEncender);
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		bEncender ? G->ActivarModoMalla() : G->DesactivarModoMalla();
	}
}

// Takes the host's size, stores the cell width and passes a size to every chart according to the
// layout. ColocaGrafico later uses the stored AnchoCelda for charts added between two resizes.
void UUserWidMalla::AjustaTamano(float Ancho, float Alto, int32 Marca)
{
	TamanoAjustado = FVector2D(Ancho, Alto);
	int32 W = static_cast<int32>(Ancho);
	// At scale 1 a width of 810 gives W = 810 and AnchoCelda = 800; at scale 2 it gives 405 and
	// 395. Being called with the stored width, 800, changes neither, so the margin of 10 is not
	// taken off twice.
	if (W != AnchoCelda)
	{
		AltoMalla = static_cast<int32>(Alto);
		const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
		// Without a game instance, or with a scale of zero or less, the scale counts as 1, which
		// keeps the division below valid.
		const float Escala = J && J->EscalaActual > 0.0f ? J->EscalaActual : 1.0f;
		W = static_cast<int32>(Ancho / Escala);
		AnchoCelda = W - 10;
	}
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxMalla")))
	{
		Caja->SetHeightOverride(Alto);
		Caja->SetWidthOverride(static_cast<float>(AnchoCelda));
	}
	const int32 AltoEntero = static_cast<int32>(Alto);
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		// In the column each chart is 225 high and the panel scrolls. In the row charts are 300
		// wide, or the full width on mobile, and take the given height. The square passes on the
		// full width and height.
		switch (TipoMalla)
		{
		case 1: G->PonerTamanoGrafico(W, 225, Marca); break;
		case 2: G->PonerTamanoGrafico(EsMovil() ? W : 300, AltoEntero, Marca); break;
		default: G->PonerTamanoGrafico(W, AltoEntero, Marca); break;
		}
	}
	for (const TCHAR* Nombre : Bordes)
	{
		// W is tested after any scaling: 499 hides the borders and 500 shows them.
		ShellUtil::Visibilidad(this, Nombre, W > 499 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
}

// Pushes the current Oscuro to the grid's own widgets and then to every chart, without changing
// it. The button's caption names the theme the next press would bring, so the dark theme shows
// "Light".
void UUserWidMalla::AplicaTema()
{
	const bool bOscuro = Oscuro == 1;
	ShellUtil::PonTexto(this, TEXT("TextDark"), bOscuro ? TEXT("Light") : TEXT("Dark"));
	if (UBorder* Marco = ShellUtil::Hijo<UBorder>(this, TEXT("Border3d")))
	{
		Marco->SetBrushColor(bOscuro ? FLinearColor(FColor(0x64, 0x64, 0x64, 0xFF)) : FLinearColor(FColor::FromHex(TEXT("9CBCFFCC"))));
	}
	const FLinearColor Tinte = bOscuro ? FLinearColor(0.027f, 0.046f, 0.077f, 1.0f) : FLinearColor(0.727f, 0.746f, 0.777f, 1.0f);
	for (const TCHAR* Nombre : BotonesPeriodo)
	{
		if (UButton* Boton = ShellUtil::Hijo<UButton>(this, Nombre))
		{
			// The style is copied, changed and set back whole, so the hovered and pressed looks
			// keep their own tints.
			FButtonStyle Estilo = Boton->GetStyle();
			Estilo.Normal.TintColor = FSlateColor(Tinte);
			Boton->SetStyle(Estilo);
		}
	}
	for (const TCHAR* Nombre : TextosPeriodo)
	{
		if (UTextBlock* Texto = ShellUtil::Hijo<UTextBlock>(this, Nombre))
		{
			Texto->SetColorAndOpacity(FSlateColor(bOscuro ? FLinearColor(1, 1, 1, 1) : FLinearColor(0, 0, 0, 1)));
		}
	}
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		bOscuro ? G->PonerDark() : G->PonerLight();
	}
}

void UUserWidMalla::ButDark()
{
	// Any value other than 1 counts as light and turns dark.
	Oscuro = Oscuro == 1 ? 0 : 1;
	AplicaTema();
}

void UUserWidMalla::AplicaTamano()
{
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), TamanoTexto == 1 ? TEXT("Small") : TEXT("Large"));
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		// PonerTamanoTexto takes no argument, so the chart's own field has to be set before the
		// call.
		G->TamanoTexto = TamanoTexto;
		G->PonerTamanoTexto();
	}
}

void UUserWidMalla::ButLarge()
{
	TamanoTexto = TamanoTexto == 1 ? 0 : 1;
	AplicaTamano();
}

// Menus: each opens for a grid with charts, except the list menu.

void UUserWidMalla::CierraAncla(const TCHAR* Nombre)
{
	if (UMenuAnchor* Ancla = ShellUtil::Hijo<UMenuAnchor>(this, Nombre))
	{
		Ancla->Close();
	}
}

// Opens a menu on behalf of this grid. With bVacio false, a grid without charts opens nothing.
void UUserWidMalla::AbreAncla(const TCHAR* Nombre, bool bFoco, bool bVacio)
{
	SueltaCerrados();
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	UMenuAnchor* Ancla = ShellUtil::Hijo<UMenuAnchor>(this, Nombre);
	// All refusals come before MallaMenu is written, so a menu that does not open leaves no grid
	// behind in the game instance.
	if ((!bVacio && Graficos.IsEmpty()) || !J || !Ancla)
	{
		return;
	}
	// Must come before Open: the menu picks its grid up from the game instance while the anchor
	// creates it.
	J->MallaMenu = this;
	Ancla->Open(bFoco);
}

void UUserWidMalla::ButListaConfi() { AbreAncla(TEXT("MenuAnchorConfi"), true, false); }
void UUserWidMalla::ButListaIndi() { AbreAncla(TEXT("MenuAnchorIndica"), true, false); }
void UUserWidMalla::ButListaLineas() { AbreAncla(TEXT("MenuAnchorLineas"), true, false); }
void UUserWidMalla::ButListaTiempo() { AbreAncla(TEXT("MenuAnchorTiempo"), true, false); }
void UUserWidMalla::ButConfigurar() { AbreAncla(TEXT("MenuAnchorConfiGra"), true, false); }
// The one menu allowed on an empty grid, since its lists are a way to fill it.
void UUserWidMalla::ButListaPredef() { AbreAncla(TEXT("MenuMallaPre"), true, true); }

void UUserWidMalla::CerrarMenuIndi() { CierraAncla(TEXT("MenuIndi")); }
void UUserWidMalla::CerrarMenuIndica() { CierraAncla(TEXT("MenuAnchorIndica")); }
void UUserWidMalla::CierraMenuConfi() { CierraAncla(TEXT("MenuAnchorConfi")); }

void UUserWidMalla::AbreDialogoIndicador(int32 Tipo)
{
	CerrarMenuIndica();
	SueltaCerrados();
	// AbreAncla would refuse an empty grid too, but testing here keeps the previous dialog
	// settings from being replaced for nothing.
	if (Graficos.IsEmpty())
	{
		return;
	}
	// The one it replaces goes with it: no dialog refers to it any more.
	IndicadorDialogo = MakeUnique<FGraficoIndicador>();
	IndicadorDialogo->Indicador = Tipo;
	IndicadorDialogo->Nuevo = 1;
	AbreAncla(TEXT("MenuIndi"), false, false);
}

// On the desktop every chart gets the settings at once. On mobile the charts are cleared, the
// settings are kept as pending, and the step counter and per-frame ticking are set up for the
// additions to follow.
void UUserWidMalla::AnadirIndicador(FGraficoIndicador* Ajustes)
{
	CerrarMenuIndi();
	if (!Ajustes)
	{
		return;
	}
	SueltaCerrados();
	if (!EsMovil())
	{
		for (UUserWidGrafico* G : Graficos)
		{
			G->AnadirIndicador(Ajustes);
		}
		return;
	}
	for (UUserWidGrafico* G : Graficos)
	{
		G->LimpiarIndicadores();
	}
	CerrarMenuIndica();
	// The pending settings are a copy of their own, because the caller's object may go before the
	// steps are done: AbreDialogoIndicador, for one, frees the previous dialog's settings. If the
	// caller passes the pending object itself, there is nothing to copy.
	if (Ajustes != IndicadorPendiente.get())
	{
		IndicadorPendiente = MakeUnique<FGraficoIndicador>(*Ajustes);
	}
	PasoIndicador = 0;
	TiempoPaso = 0.0f;
	bTicksEveryFrame = true;
}

void UUserWidMalla::LimpiarIndicadores()
{
	SueltaCerrados();
	for (UUserWidGrafico* G : Graficos)
	{
		G->LimpiarIndicadores();
	}
	CerrarMenuIndica();
}

// Periods, chart types and configurations on every chart.

void UUserWidMalla::Periodo(bool bIntradia, int32 Valor)
{
	// The request goes first because the caption and the icon are read back from the first chart.
	bIntradia ? PedirIntradia(Valor) : PedirHistorico(Valor);
	PonTextoTiempo();
	PonIconoLinea();
}

// The flag decides how the number is read: But60D and But5A both pass 60, one to PedirIntradia and
// the other to PedirHistorico.
void UUserWidMalla::OnBut1H() { Periodo(true, 1000); }
void UUserWidMalla::OnBut1D() { Periodo(true, 1); }
void UUserWidMalla::OnBut2D() { Periodo(true, 2); }
void UUserWidMalla::OnBut5D() { Periodo(true, 5); }
void UUserWidMalla::OnBut15D() { Periodo(true, 15); }
void UUserWidMalla::OnBut30D() { Periodo(true, 30); }
void UUserWidMalla::OnBut60D() { Periodo(true, 60); }
void UUserWidMalla::OnBut6M() { Periodo(false, 6); }
void UUserWidMalla::OnButA() { Periodo(false, 1); }
void UUserWidMalla::OnBut1A() { Periodo(false, 12); }
void UUserWidMalla::OnBut2A() { Periodo(false, 24); }
void UUserWidMalla::OnBut5A() { Periodo(false, 60); }
void UUserWidMalla::OnBut10A() { Periodo(false, 120); }
void UUserWidMalla::OnButALL() { Periodo(false, 1000); }

// The desktop asks every chart at once. Mobile only records the request: the value, a zeroed clock
// and PasoHistorico = 0, with ticking switched on to carry it forward.
void UUserWidMalla::PedirHistorico(int32 Valor)
{
	Llamadas.Add(FString::Printf(TEXT("PedirHistorico %d"), Valor));
	CierraAncla(TEXT("MenuAnchorTiempo"));
	SueltaCerrados();
	if (!EsMovil())
	{
		for (UUserWidGrafico* G : Graficos)
		{
			G->PedirHistorico(Valor);
		}
		return;
	}
	Habilita(false);
	PeriodoPendiente = Valor;
	TiempoPaso = 0.0f;
	PasoHistorico = 0;
	bTicksEveryFrame = true;
}

void UUserWidMalla::PedirIntradia(int32 Valor)
{
	Llamadas.Add(FString::Printf(TEXT("PedirIntradia %d"), Valor));
	CierraAncla(TEXT("MenuAnchorTiempo"));
	SueltaCerrados();
	if (!EsMovil())
	{
		for (UUserWidGrafico* G : Graficos)
		{
			G->PedirIntradia(Valor);
		}
		return;
	}
	Habilita(false);
	// PeriodoPendiente and TiempoPaso are shared with PedirHistorico, so a later request
	// overwrites the value of an earlier one. Only the step counter tells the two kinds apart.
	PeriodoPendiente = Valor;
	TiempoPaso = 0.0f;
	PasoIntradia = 0;
	bTicksEveryFrame = true;
}

// The first chart speaks for the whole grid. With no chart, no canvas or no data yet, the caption
// stays as it is.
void UUserWidMalla::PonTextoTiempo()
{
	const TArray<UUserWidGrafico*> Lista = GraficosEnOrden();
	const UGraficoCanvas* Canvas = Lista.IsEmpty() ? nullptr : Lista[0]->GrafCanvas.Get();
	if (!Canvas || !Canvas->Motor.Datos)
	{
		return;
	}
	// A bar size without a label leaves the one shown.
	const FString Texto = UUserWidGrafico::TextoTiempo(*Canvas->Motor.Datos);
	if (!Texto.IsEmpty())
	{
		ShellUtil::PonTexto(this, TEXT("TextBlockTiempo"), Texto);
	}
}

void UUserWidMalla::PonIconoLinea()
{
	const TArray<UUserWidGrafico*> Lista = GraficosEnOrden();
	const UGraficoCanvas* Canvas = Lista.IsEmpty() ? nullptr : Lista[0]->GrafCanvas.Get();
	if (!Canvas)
	{
		return;
	}
	const TCHAR* Ruta = nullptr;
	switch (Canvas->Motor.TipoGrafico)
	{
	case 0: Ruta = TEXT("/Game/Geometry/Meshes/Icons/ToolsGraLinea.ToolsGraLinea"); break;
	case 2: Ruta = TEXT("/Game/Geometry/Meshes/Icons/ToolsGraVelas.ToolsGraVelas"); break;
	case 5: Ruta = TEXT("/Game/Geometry/Meshes/Icons/ToolsGraHeiken.ToolsGraHeiken"); break;
	case 4: Ruta = TEXT("/Game/Geometry/Meshes/Icons/ToolsGraArea.ToolsGraArea"); break;
	// A chart type without an icon here, such as 1 or 3, leaves the present icon in place.
	default: return;
	}
	UTexture2D* Icono = LoadObject<UTexture2D>(nullptr, Ruta);
	UImage* Imagen = ShellUtil::Hijo<UImage>(this, TEXT("ImageLineasBut"));
	if (Icono && Imagen)
	{
		Imagen->SetBrushFromTexture(Icono);
	}
}

void UUserWidMalla::PonerIntervalo(int32 Minutos)
{
	Llamadas.Add(FString::Printf(TEXT("PonerIntervalo %d"), Minutos));
	CierraAncla(TEXT("MenuAnchorTiempo"));
	// Goes straight to the charts on mobile as well, unlike PedirIntradia and PedirHistorico,
	// which queue there.
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		G->PonerIntervalo(Minutos);
	}
	PonTextoTiempo();
	PonIconoLinea();
}

void UUserWidMalla::PonerPeriodo(int32 Periodo)
{
	Llamadas.Add(FString::Printf(TEXT("PonerPeriodo %d"), Periodo));
	CierraAncla(TEXT("MenuAnchorTiempo"));
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		G->PonerPeriodo(Periodo);
	}
	PonTextoTiempo();
	PonIconoLinea();
}

void UUserWidMalla::PonerTipoLinea(int32 Tipo)
{
	Llamadas.Add(FString::Printf(TEXT("PonerTipoLinea %d"), Tipo));
	CierraAncla(TEXT("MenuAnchorLineas"));
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		G->PonerTipoLinea(Tipo);
	}
	PonTextoTiempo();
	PonIconoLinea();
}

// The number reaches each chart unchanged. Neither this nor DefectoConfi refreshes the time
// caption or the line icon.
void UUserWidMalla::CargarConfi(int32 Numero)
{
	Llamadas.Add(FString::Printf(TEXT("CargarConfi %d"), Numero));
	CierraAncla(TEXT("MenuAnchorConfiGra"));
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		G->CargarConfi(Numero);
	}
}

void UUserWidMalla::DefectoConfi(int32 Numero)
{
	Llamadas.Add(FString::Printf(TEXT("DefectoConfi %d"), Numero));
	CierraAncla(TEXT("MenuAnchorConfiGra"));
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		G->DefectoConfi(Numero);
	}
}
