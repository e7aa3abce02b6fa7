// The chart pane's indicators, their panes, the list of indicators and drawn objects, and the
// side panel that shows it.
#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoDialogoDibujo.h"
#include "ChartWindows/UserWidGraficoDialogoIndicador.h"
#include "ChartWindows/UserWidGraficoIndiRow.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidTecnico.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidMercadoRow.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/Panels.h"

namespace
{
	const TCHAR* const ClaseFila = TEXT("/Game/Geometry/Meshes/GraficoIndiRow.GraficoIndiRow_C");
	const TCHAR* const ClaseCanvas = TEXT("/Game/Geometry/Meshes/GraficoCanvas.GraficoCanvas_C");

	// Kinds drawn over the price chart; every other kind gets a pane of its own.
	bool SobrePrecio(int32 Tipo)
	{
		switch (Tipo)
		{
		case ETipoIndicador::SMA:
		case ETipoIndicador::EMA:
		case ETipoIndicador::BOLL:
		case ETipoIndicador::MMP:
		case ETipoIndicador::SAR:
		case ETipoIndicador::ICHIMOKU:
		case ETipoIndicador::MaxMin: return true;
		default: return false;
		}
	}

	// An indicator pane keeps its own indicator at index 0 of its motor. Null comes back for a
	// null pane or an empty motor, so callers can compare or test the result without checking the
	// pane first.
	FGraficoIndicador* IndicadorDe(const UGraficoCanvas* Panel)
	{
		return Panel && !Panel->Motor.Indicadores.IsEmpty() ? Panel->Motor.Indicadores[0] : nullptr;
	}

	// The indicator dialog of the pane opened anew: one already open would keep editing the
	// settings just replaced.
	void AbreDialogoIndicador(UUserWidGrafico* Pane, UMenuAnchor* A)
	{
		UZendavoGameInstance* J = ShellUtil::GetJuego(Pane);
		if (A && J)
		{
			A->Close();
			// Set before Open, so the pane is already on record when the dialog comes up.
			J->GraficoMenu = Pane;
			A->Open(false);
		}
	}
}

UMenuAnchor* UUserWidGrafico::Ancla(const TCHAR* Nombre) const { return ShellUtil::Hijo<UMenuAnchor>(this, Nombre); }

void UUserWidGrafico::CerrarMenuIndi()
{
	if (UMenuAnchor* A = Ancla(TEXT("MenuIndi")))
	{
		A->Close();
	}
}

void UUserWidGrafico::CerrarMenuIndica()
{
	if (UMenuAnchor* A = Ancla(TEXT("MenuAnchorIndica")))
	{
		A->Close();
	}
}

void UUserWidGrafico::ButListaIndi()
{
	Llamadas.Add(TEXT("ButListaIndi"));
	AbreMenu(TEXT("MenuAnchorIndica"), true);
}

// Looks in the price chart's motor, then in the indicator panes. Only addresses are compared and
// the argument is not dereferenced, which lets EditarIndicador refuse a pointer the chart no
// longer holds.
bool UUserWidGrafico::TieneIndicador(const FGraficoIndicador* Indicador) const
{
	if (!Indicador)
	{
		return false;
	}
	if (GrafCanvas && GrafCanvas->Motor.Indicadores.Contains(const_cast<FGraficoIndicador*>(Indicador)))
	{
		return true;
	}
	for (const UGraficoCanvas* Panel : CanvasArray)
	{
		if (IndicadorDe(Panel) == Indicador)
		{
			return true;
		}
	}
	return false;
}

// Makes the pane and its open dialog forget an indicator about to be deleted. It deletes nothing
// itself, so it has to run before the motor frees the indicator.
void UUserWidGrafico::SueltaIndicador(const FGraficoIndicador* Indicador)
{
	if (!Indicador)
	{
		return;
	}
	if (IndicadorEditado == Indicador)
	{
		IndicadorEditado = nullptr;
	}
	UMenuAnchor* A = Ancla(TEXT("MenuIndi"));
	if (UUserWidGraficoDialogoIndicador* Dialogo = A ? Cast<UUserWidGraficoDialogoIndicador>(A->GetMenuWidget()) : nullptr)
	{
		Dialogo->IndicadorQuitado(Indicador);
	}
}

void UUserWidGrafico::NuevoIndicador(int32 Tipo)
{
	if (Cerrado)
	{
		return;
	}
	CerrarMenuIndica();
	// The pane owns this draft, and IndicadorEditado only points at it. Assigning a new one
	// destroys the previous draft, so IndicadorEditado is moved to the new draft before the dialog
	// opens.
	IndicadorNuevo = MakeUnique<FGraficoIndicador>();
	IndicadorNuevo->Indicador = Tipo;
	IndicadorNuevo->Nuevo = 1;
	IndicadorEditado = IndicadorNuevo.get();
	AbreDialogoIndicador(this, Ancla(TEXT("MenuIndi")));
}

void UUserWidGrafico::EditarIndicador(FGraficoIndicador* Indicador)
{
	if (Cerrado)
	{
		return;
	}
	if (!TieneIndicador(Indicador))
	{
		return;
	}
	IndicadorEditado = Indicador;
	AbreDialogoIndicador(this, Ancla(TEXT("MenuIndi")));
}

// Builds a canvas for one indicator below the price chart and returns it, or null when the class,
// the box, the price canvas or the indicator cannot be had. The widget joins the box and
// CanvasArray only after CreaIndicador succeeds, so a failure leaves the layout and the list of
// panes unchanged.
UGraficoCanvas* UUserWidGrafico::CrearPanelIndicador(const FGraficoIndicador& Ajustes)
{
	UVerticalBox* Caja = ShellUtil::Hijo<UVerticalBox>(Divisor, TEXT("VerticalBoxIndicadores"));
	UClass* Clase = LoadClass<UUserWidget>(nullptr, ClaseCanvas);
	UGraficoCanvas* Panel = Clase && Caja && GrafCanvas ? Cast<UGraficoCanvas>(CreateWidget<UUserWidget>(GetWorld(), Clase)) : nullptr;
	if (!Panel)
	{
		return nullptr;
	}
	FGraficoMotorCanvas& Principal = GrafCanvas->Motor;
	FGraficoMotorCanvas& PM = Panel->Motor;
	PM.Datos = Principal.Datos;
	PM.PanelIndicador = 1;
	PM.Modo3D = 0;
	PM.Alto = 20.0f;
	PM.MargenSuperior = 0;
	// The plot width is what remains beside the price scale: an initial width of 800 with a scale
	// of 60 would give 740.
	PM.Ancho = float(TamanoInicial.X) - float(Principal.AnchoEscala);
	PM.FormatoDark = Principal.FormatoDark;
	PM.FormatoLarge = Principal.FormatoLarge;
	FGraficoIndicador* Nuevo = PM.CreaIndicador(Ajustes);
	if (!Nuevo)
	{
		return nullptr;
	}
	// The settings may come from a draft marked 1 by NuevoIndicador; the indicator placed on the
	// chart is no longer new.
	Nuevo->Nuevo = 0;
	Nuevo->Panel = Panel;
	Nuevo->Datos = Principal.Datos;
	Panel->Grafico = this;
	Panel->AplicaTema();
	Panel->EnlazaBotones();
	ShellUtil::Visibilidad(Panel, TEXT("CircularEspera"), ESlateVisibility::Hidden);
	Caja->SetVisibility(ESlateVisibility::Visible);
	if (UVerticalBoxSlot* Hueco = Caja->AddChildToVerticalBox(Panel))
	{
		Hueco->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
	}
	CanvasArray.Add(Panel);
	RepartePaneles();
	return Panel;
}

// Gives the box of indicator panes a fill weight that grows with their number: one pane gives 0.3,
// three give 0.9. With no panes the slot turns Automatic and claims no fill share. It must run
// again whenever CanvasArray changes size.
void UUserWidGrafico::RepartePaneles()
{
	UWidget* Caja = ShellUtil::Hijo(Divisor, TEXT("VerticalBoxIndicadores"));
	if (UVerticalBoxSlot* Hueco = Caja ? Cast<UVerticalBoxSlot>(Caja->Slot) : nullptr)
	{
		FSlateChildSize Tamano(CanvasArray.IsEmpty() ? ESlateSizeRule::Automatic : ESlateSizeRule::Fill);
		Tamano.Value = 0.3f * float(CanvasArray.Num());
		Hueco->SetSize(Tamano);
	}
}

void UUserWidGrafico::AnadirIndicador(FGraficoIndicador* Ajustes)
{
	if (Cerrado)
	{
		return;
	}
	CerrarMenuIndi();
	// Checked after the dialog is closed, so the dialog goes away even when there is nothing to
	// add.
	if (!Ajustes || !GrafCanvas)
	{
		return;
	}
	// Kinds that share the price axis join the main motor; the others go through
	// CrearPanelIndicador. Both paths then meet in the same rebuild and recalculation.
	if (SobrePrecio(Ajustes->Indicador))
	{
		if (FGraficoIndicador* Nuevo = GrafCanvas->Motor.CreaIndicador(*Ajustes))
		{
			Nuevo->Nuevo = 0;
			Nuevo->Datos = GrafCanvas->Motor.Datos;
		}
	}
	else
	{
		CrearPanelIndicador(*Ajustes);
	}
	RehacerListaIndicadores();
	RecalcularIndicadores();
	if (!ModoTecnico)
	{
		Repintar();
	}
}

void UUserWidGrafico::IndicadorModificado()
{
	// Values are recalculated before the repaint, which would otherwise draw the old results with
	// the new settings. The list is rebuilt too, since its rows copy the name and colour when they
	// are filled.
	RecalcularIndicadores();
	RehacerListaIndicadores();
	Repintar();
	CerrarMenuIndi();
}

void UUserWidGrafico::BorrarIndicador(FGraficoIndicador* Indicador)
{
	if (!Indicador || !GrafCanvas)
	{
		return;
	}
	// Walks a copy of the array, so the loop stays valid if QuitarFilaIndicador takes the pane out
	// of CanvasArray.
	for (UGraficoCanvas* Panel : TArray<TObjectPtr<UGraficoCanvas>>(CanvasArray))
	{
		if (IndicadorDe(Panel) == Indicador)
		{
			QuitarFilaIndicador(Panel);
			Repintar();
			return;
		}
	}
	// One found nowhere still leaves the list rebuilt without its row.
	SueltaIndicador(Indicador);
	IndicadoresPropios.Remove(Indicador);
	// Comes after SueltaIndicador and the removal from IndicadoresPropios, so neither the dialog
	// nor that container still refers to the indicator when the motor drops it.
	GrafCanvas->Motor.BorraIndicador(Indicador);
	RehacerListaIndicadores();
	Repintar();
}

// Removes the indicator panes first, then the price chart's own indicators. Each of the latter is
// released from the dialog before LiberaIndicadores, because the loop needs the motor's list
// intact. Without a price canvas only the menu is closed.
void UUserWidGrafico::LimpiarIndicadores()
{
	CerrarMenuIndica();
	if (!GrafCanvas)
	{
		return;
	}
	for (UGraficoCanvas* Panel : TArray<TObjectPtr<UGraficoCanvas>>(CanvasArray))
	{
		QuitarFilaIndicador(Panel);
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	for (FGraficoIndicador* Indicador : M.Indicadores)
	{
		SueltaIndicador(Indicador);
	}
	IndicadoresPropios.Reset();
	M.LiberaIndicadores();
	if (UWidget* Caja = ShellUtil::Hijo(Divisor, TEXT("VerticalBoxIndicadores")))
	{
		Caja->SetVisibility(ESlateVisibility::Collapsed);
	}
	if (!ModoTecnico)
	{
		RehacerListaIndicadores();
		Repintar();
	}
}

// Rebuilds the rows from the motors and brings pane visibility in line with Activo. Rows come in a
// fixed order: price indicators, price drawings, then each pane's indicator followed by its
// drawings. Without the info panel or the price canvas it returns early and leaves pane visibility
// alone too.
void UUserWidGrafico::RehacerListaIndicadores()
{
	Llamadas.Add(TEXT("RehacerListaIndicadores"));
	UUserWidGraficoInfor* Panel = GraficoInfor.Get();
	UPanelWidget* Lista = Panel ? ShellUtil::Hijo<UPanelWidget>(Panel, TEXT("ScrollMensajes")) : nullptr;
	if (!Panel || !GrafCanvas)
	{
		return;
	}
	FilasIndicadores.Reset();
	if (Lista)
	{
		Lista->ClearChildren();
	}
	UClass* Clase = LoadClass<UUserWidget>(nullptr, ClaseFila);
	FGraficoMotor& M = GrafCanvas->Motor;
	const int32 Oscuro = M.FormatoDark;
	// Makes an empty row, ties it to this pane and adds it to the list. Null when the row class or
	// the list widget is missing; the caller then skips the fill, but the visibility work below
	// still runs.
	const auto Fila = [&]() -> UUserWidGraficoIndiRow*
	{
		UUserWidGraficoIndiRow* R = Clase && Lista ? Cast<UUserWidGraficoIndiRow>(CreateWidget<UUserWidget>(GetWorld(), Clase)) : nullptr;
		if (!R)
		{
			return nullptr;
		}
		R->Grafico = this;
		Lista->AddChild(R);
		FilasIndicadores.Add(R);
		return R;
	};
	for (FGraficoIndicador* Indicador : M.Indicadores)
	{
		if (UUserWidGraficoIndiRow* R = Fila())
		{
			R->IniciaIndicador(Indicador, Oscuro);
		}
	}
	for (FDatosDibujo* Dibujo : M.Dibujos)
	{
		if (UUserWidGraficoIndiRow* R = Fila())
		{
			R->IniciaDibujo(Dibujo, Oscuro);
		}
	}
	int32 Vistos = 0;
	for (UGraficoCanvas* Canvas : CanvasArray)
	{
		FGraficoIndicador* Indicador = IndicadorDe(Canvas);
		if (!Indicador)
		{
			continue;
		}
		if (UUserWidGraficoIndiRow* R = Fila())
		{
			R->IniciaIndicador(Indicador, Oscuro);
		}
		// An unticked indicator keeps its row, so it can be ticked again, but its canvas is
		// collapsed and its drawings are left out of the list.
		if (Indicador->Activo)
		{
			Canvas->SetVisibility(ESlateVisibility::Visible);
			++Vistos;
			for (FDatosDibujo* Dibujo : Canvas->Motor.Dibujos)
			{
				if (UUserWidGraficoIndiRow* R = Fila())
				{
					R->IniciaDibujo(Dibujo, Canvas->Motor.FormatoDark);
				}
			}
		}
		else
		{
			Canvas->SetVisibility(ESlateVisibility::Collapsed);
		}
	}
	if (UWidget* Caja = ShellUtil::Hijo(Divisor, TEXT("VerticalBoxIndicadores")))
	{
		// The box is shown while at least one pane is active: of two panes with one unticked,
		// Vistos is 1 and the box stays; with both unticked it is 0 and the box collapses, giving
		// its room back.
		Caja->SetVisibility(Vistos > 0 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
}

// Switches all price indicators, price drawings and indicator panes at once by writing their
// flags. Drawings inside an indicator pane keep their own Visible value and are hidden along with
// their canvas.
void UUserWidGrafico::MostrarIndicadores(bool bMostrar)
{
	if (GrafCanvas)
	{
		for (FGraficoIndicador* Indicador : GrafCanvas->Motor.Indicadores)
		{
			Indicador->Activo = bMostrar;
		}
		for (FDatosDibujo* Dibujo : GrafCanvas->Motor.Dibujos)
		{
			Dibujo->Visible = bMostrar;
		}
	}
	for (UGraficoCanvas* Canvas : CanvasArray)
	{
		if (FGraficoIndicador* Indicador = IndicadorDe(Canvas))
		{
			Indicador->Activo = bMostrar;
		}
		if (Canvas)
		{
			Canvas->SetVisibility(bMostrar ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		}
	}
	if (UWidget* Caja = ShellUtil::Hijo(Divisor, TEXT("VerticalBoxIndicadores")))
	{
		// When the rebuild below runs in full, it decides this again from the number of active
		// panes; when it returns early, this value stands.
		Caja->SetVisibility(bMostrar ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
	if (GraficoInfor)
	{
		for (UUserWidGraficoIndiRow* R : FilasIndicadores)
		{
			if (UCheckBox* C = R ? ShellUtil::Hijo<UCheckBox>(R, TEXT("CheckValor")) : nullptr)
			{
				C->SetIsChecked(bMostrar);
			}
		}
	}
	RehacerListaIndicadores();
	if (!ModoTecnico)
	{
		Repintar();
	}
}

void UUserWidGrafico::SeleccionarDibujo(FDatosDibujo* Dibujo)
{
	if (!Dibujo)
	{
		return;
	}
	// Selects the drawing on the canvas that holds it and opens its menu. The search stops at the
	// first match, and a drawing found on no canvas changes nothing.
	const auto Elige = [this, Dibujo](UGraficoCanvas* Canvas)
	{
		if (!Canvas || !Canvas->Motor.Dibujos.Contains(Dibujo))
		{
			return false;
		}
		Canvas->Motor.DibujoSeleccionado = Dibujo;
		AbrirMenuDibujo(Dibujo);
		return true;
	};
	if (Elige(GrafCanvas))
	{
		return;
	}
	for (UGraficoCanvas* Canvas : CanvasArray)
	{
		if (Elige(Canvas))
		{
			return;
		}
	}
}

void UUserWidGrafico::AbrirMenuDibujo(FDatosDibujo* Dibujo)
{
	Llamadas.Add(TEXT("AbrirMenuDibujo ") + (Dibujo ? Dibujo->Nombre : FString()));
	if (Cerrado || !Dibujo)
	{
		return;
	}
	UMenuAnchor* A = Ancla(TEXT("MenuDibujoDef"));
	if (A)
	{
		A->Close();
	}
	// DibujoMenu and the game instance's references are set between Close and Open, so they
	// already name this drawing when the dialog comes up. SueltaDibujo later uses them to tell
	// whether a deleted drawing is the one on show.
	DibujoMenu = Dibujo;
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J)
	{
		J->DibujoActual = Dibujo;
		J->GraficoMenu = this;
	}
	if (A)
	{
		A->Open(false);
	}
	if (J)
	{
		J->TecladoShow = true;
	}
}

// Closes the drawing menu and ends any selection or edit on the price chart and on the first
// indicator pane that has one. Marca 1 forces a repaint even if nothing was being edited, which
// the delete methods need because their drawing is already gone.
void UUserWidGrafico::CerrarMenuDibujo(int32 Marca)
{
	Llamadas.Add(FString::Printf(TEXT("CerrarMenuDibujo %d"), Marca));
	if (UMenuAnchor* A = Ancla(TEXT("MenuDibujoDef")))
	{
		A->Close();
	}
	DibujoMenu = nullptr;
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		J->TecladoShow = false;
	}
	// The selected drawing, else the edited one, lets go of its handle and leaves edit; false when neither.
	const auto Termina = [](FGraficoMotor& M)
	{
		if (!M.DibujoActivo && !M.DibujoSeleccionado)
		{
			return false;
		}
		if (FDatosDibujo* Seleccionado = M.DibujoSeleccionado)
		{
			// Makes the selected drawing the active one, so the steps below serve both cases. With
			// A selected and nothing active, A becomes active, is reset, and both pointers end
			// null. These writes go through the pointers, so they must still refer to live
			// drawings.
			M.DibujoActivo = Seleccionado;
			Seleccionado->Agarre = -1;
			Seleccionado->EstadoRaton = 0;
		}
		FDatosDibujo* Editado = M.DibujoActivo;
		Editado->Agarre = -1;
		Editado->Seleccionado = 0;
		Editado->Creando = 0;
		M.DibujoSeleccionado = nullptr;
		M.DibujoActivo = nullptr;
		return true;
	};
	if (GrafCanvas && Termina(GrafCanvas->Motor))
	{
		Repintar();
	}
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		if (Panel && Termina(Panel->Motor))
		{
			break;
		}
	}
	if (Marca == 1)
	{
		Repintar();
	}
}

// Clears what the pane and the game instance hold on a drawing about to be deleted. Unlike
// SueltaIndicador it reads a field of the item, Creando, so the drawing must still be alive here.
void UUserWidGrafico::SueltaDibujo(const FDatosDibujo* Dibujo)
{
	if (!Dibujo)
	{
		return;
	}
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J && J->DibujoActual == Dibujo)
	{
		J->DibujoActual = nullptr;
	}
	UMenuAnchor* A = Ancla(TEXT("MenuDibujoDef"));
	UUserWidGraficoDialogoDibujo* Dialogo = A ? Cast<UUserWidGraficoDialogoDibujo>(A->GetMenuWidget()) : nullptr;
	if (DibujoMenu == Dibujo || (Dialogo && Dialogo->Dibujo == Dibujo))
	{
		DibujoMenu = nullptr;
		if (Dialogo)
		{
			// The dialog is told before the menu closes, while it can still be reached through the
			// anchor.
			Dialogo->DibujoQuitado(Dibujo);
		}
		if (A)
		{
			A->Close();
		}
		if (J)
		{
			J->TecladoShow = false;
		}
	}
	// The drawing being placed is gone: nothing is left to place.
	if (HerramientaDibujo.Colocando && Dibujo->Creando == 2)
	{
		HerramientaDibujo = FHerramientaDibujo();
		SetCursor(EMouseCursor::Default);
	}
}

void UUserWidGrafico::BorrarDibujo(FDatosDibujo* Dibujo)
{
	if (!Dibujo)
	{
		return;
	}
	// The price chart first, else the first indicator pane that holds it.
	UGraficoCanvas* Dueno = GrafCanvas && GrafCanvas->Motor.Dibujos.Contains(Dibujo) ? GrafCanvas.Get() : nullptr;
	for (int32 I = 0; !Dueno && I < CanvasArray.Num(); ++I)
	{
		if (CanvasArray[I] && CanvasArray[I]->Motor.Dibujos.Contains(Dibujo))
		{
			Dueno = CanvasArray[I];
		}
	}
	if (!Dueno)
	{
		return;
	}
	// Dibujo must not be used after this call. The menu is closed next, with a forced repaint, and
	// the list is rebuilt last so that it no longer has a row for the drawing.
	Dueno->QuitaDibujo(Dibujo);
	CerrarMenuDibujo(1);
	RehacerListaIndicadores();
}

void UUserWidGrafico::BorrarDibujos()
{
	Llamadas.Add(TEXT("BorrarDibujos"));
	if (GrafCanvas)
	{
		GrafCanvas->LimpiaDibujos();
	}
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		if (Panel)
		{
			Panel->LimpiaDibujos();
		}
	}
	CerrarMenuDibujo(1);
	RehacerListaIndicadores();
	if (UMenuAnchor* A = Ancla(TEXT("MenuDibujo")))
	{
		A->Close();
	}
}

void UUserWidGrafico::IniciarDibujo(int32 Tipo)
{
	Llamadas.Add(FString::Printf(TEXT("IniciarDibujo %d"), Tipo));
	if (Cerrado)
	{
		return;
	}
	if (UMenuAnchor* A = Ancla(TEXT("MenuDibujo")))
	{
		A->Close();
	}
	// Ends an edit in progress before the tool is armed; the tool is then replaced by a fresh one,
	// so no half-placed state carries over to the new drawing.
	CerrarMenuDibujo(0);
	HerramientaDibujo = FHerramientaDibujo();
	HerramientaDibujo.Activa = true;
	HerramientaDibujo.Tipo = Tipo;
	SetCursor(EMouseCursor::Crosshairs);
}

// Tears the pane down in a fixed order: window, indicators, menus, drawings, then the render
// targets and the canvas. The clean-up methods reach their data through GrafCanvas, so it is
// cleared last. Cerrado makes a second call do nothing and turns away later requests to add, edit
// or draw.
void UUserWidGrafico::ButCerrar()
{
	Llamadas.Add(TEXT("ButCerrar"));
	if (Cerrado)
	{
		return;
	}
	// The pane of an object's work window closes that window, which takes the set-up back to the
	// object; an object gone since, or a surface that shows something else now, leaves only the pane.
	AGraficoStockActor* Objeto = ObjetoOrigen.Get();
	if (GrafCanvas && GrafCanvas->Motor.TemaGris == 1 && Objeto && Objeto->MyWidgetGra && Objeto->MyWidgetGra->Widget.Get() == this)
	{
		Objeto->CierraVentana(1);
	}
	else
	{
		RemoveFromParent();
	}
	// The dialog and menus on this pane go with it, before the canvas they edit.
	LimpiarIndicadores();
	CerrarMenuIndi();
	CerrarMenuDibujo(0);
	if (GrafCanvas)
	{
		// Deleted now, while the game instance's reference to one of them can still be dropped.
		GrafCanvas->LimpiaDibujos();
	}
	Cerrado = true;
	// May point at the draft owned by IndicadorNuevo, so it is cleared before the draft is
	// destroyed.
	IndicadorEditado = nullptr;
	IndicadorNuevo.reset();
	// Cleared only if it still names this pane, since another pane may have opened a menu since.
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this); J && J->GraficoMenu.Get() == this)
	{
		J->GraficoMenu = nullptr;
	}
	if (UGraficoCanvas* Canvas = GrafCanvas.Get())
	{
		for (UCanvasRenderTarget2D* T : {Canvas->CanvasGrafico.Get(), Canvas->CanvasRender.Get(), Canvas->CanvasRenderBorderTop.Get()})
		{
			if (T)
			{
				// Marked so that the collector can reclaim the targets without waiting for other
				// references to go; the canvas's own pointers are cleared right after.
				T->MarkAsGarbage();
			}
		}
		Canvas->CanvasGrafico = nullptr;
		Canvas->CanvasRender = nullptr;
		Canvas->CanvasRenderBorderTop = nullptr;
		Canvas->Grafico = nullptr;
		Canvas->MarkAsGarbage();
	}
	GrafCanvas = nullptr;
}

// FormatoOscuro holds the current state of the switch: at 0 a click applies the dark format and
// stores 1, and the next click goes back. PonerDark and PonerLight do not update it themselves.
void UUserWidGrafico::ButDark()
{
	Llamadas.Add(TEXT("ButDark"));
	if (Cerrado)
	{
		return;
	}
	if (FormatoOscuro == 1)
	{
		PonerLight();
		FormatoOscuro = 0;
	}
	else
	{
		PonerDark();
		FormatoOscuro = 1;
	}
}

namespace
{
	// Writes the palette into the price chart's motor first, because AplicarTema reads it from
	// there and hands it on to the rows and the indicator panes. The pane's own texts and icons
	// are tinted afterwards, and widgets absent from the layout are skipped.
	void PasaTema(UUserWidGrafico* Pane, bool bOscuro)
	{
		UGraficoCanvas* Canvas = Pane->GrafCanvas.Get();
		if (!Canvas)
		{
			return;
		}
		FGraficoMotor& M = Canvas->Motor;
		// Text, second text, background and chart background.
		M.ColorTexto = FColor(bOscuro ? 0xffffffffu : 0xff282828u);
		// Packed as ARGB: 0xdce6e6e6 is grey 230 with alpha 220, so the second text is slightly
		// see-through in the dark format.
		M.ColorTexto2 = FColor(bOscuro ? 0xdce6e6e6u : 0xff464646u);
		M.ColorFondo = FColor(bOscuro ? 0xff000000u : 0xffffffffu);
		M.ColorFondoGra = FColor(bOscuro ? 0xff141414u : 0xfffafafau);
		M.FormatoDark = bOscuro ? 1 : 0;
		// The label names the format the next click switches to, not the current one.
		ShellUtil::PonTexto(Pane, TEXT("TextDark"), bOscuro ? TEXT("Light") : TEXT("Dark"));
		Pane->AplicarTema();
		Pane->Repintar();
		const FLinearColor Tinta = bOscuro ? FLinearColor(1, 1, 1, 1) : FLinearColor(0, 0, 0, 1);
		for (const TCHAR* N :
		    {TEXT("TextBlockTiempo"), TEXT("TextBlockCompa"), TEXT("TextBlockCompa1"), TEXT("TextBlockConfi"), TEXT("TextConfiNombre")})
		{
			if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(Pane, N))
			{
				T->SetColorAndOpacity(FSlateColor(Tinta));
			}
		}
		for (const TCHAR* N : {TEXT("ImageLineasBut"), TEXT("Image_4"), TEXT("ImageLineasBut_2"), TEXT("ImageLineasBut_1"),
		         TEXT("ImageOpenCarpeta"), TEXT("ImageOpenCarpeta_10")})
		{
			if (UImage* I = ShellUtil::Hijo<UImage>(Pane, N))
			{
				I->SetColorAndOpacity(Tinta);
			}
		}
		for (int32 K = 1; K <= 8; ++K)
		{
			if (UImage* I = ShellUtil::Hijo<UImage>(Pane, *FString::Printf(TEXT("ImageOpenCarpeta_%d"), K)))
			{
				I->SetColorAndOpacity(Tinta);
			}
		}
		if (UUserWidMercadoRow* Fila = Pane->FilaCotizacion.Get())
		{
			Fila->AplicaTema(M.FormatoDark);
		}
		if (UBorder* Sepa = Pane->ModoMalla ? ShellUtil::Hijo<UBorder>(Pane, TEXT("BorderSepa")) : nullptr)
		{
			// These hex strings carry the alpha last, as RRGGBBAA, unlike the packed values above.
			Sepa->SetBrushColor(FLinearColor(FColor::FromHex(bOscuro ? TEXT("ccccccFF") : TEXT("444444FF"))));
		}
	}
}

void UUserWidGrafico::PonerDark() { PasaTema(this, true); }

void UUserWidGrafico::PonerLight() { PasaTema(this, false); }

// Spreads the price motor's colours to the info panel, the rows and every indicator pane, so that
// motor must hold the new palette before the call. Without a price canvas there is no source and
// nothing changes.
void UUserWidGrafico::AplicarTema()
{
	UGraficoCanvas* Canvas = GrafCanvas.Get();
	if (!Canvas)
	{
		return;
	}
	Canvas->AplicaTema();
	const FGraficoMotor& M = Canvas->Motor;
	if (GraficoInfor)
	{
		GraficoInfor->PonerFormatoDark(M.FormatoDark);
		for (UUserWidGraficoIndiRow* R : FilasIndicadores)
		{
			if (R)
			{
				R->AplicaTema(M.FormatoDark);
			}
		}
	}
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		if (!Panel)
		{
			continue;
		}
		// The colours are copied into the pane's motor before its AplicaTema, which would
		// otherwise run with the previous format's values.
		Panel->Motor.ColorTexto = M.ColorTexto;
		Panel->Motor.ColorTexto2 = M.ColorTexto2;
		Panel->Motor.ColorFondo = M.ColorFondo;
		Panel->Motor.ColorFondoGra = M.ColorFondoGra;
		Panel->Motor.FormatoDark = M.FormatoDark;
		Panel->AplicaTema();
	}
	// Their texts turn white in the dark format; their fills follow, or white would sit on light.
	PintaPeriodos();
	if (UBorder* Borde = ShellUtil::Hijo<UBorder>(this, TEXT("Border3d")))
	{
		Borde->SetBrushColor(FLinearColor::FromSRGBColor(M.ColorFondo));
	}
}
