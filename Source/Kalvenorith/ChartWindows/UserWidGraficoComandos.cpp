// The chart pane's header commands: menu openers, apply, sharing, full size, large text, the main menu and the wheel.
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Market/UserWidMercadoRow.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "UMG/Panels.h"
#include "UMG/UMG.h"

// Handlers for the pane's header. Menu buttons go through AbreMenu and CierraMenu, which look an
// anchor up by name and do nothing if it is missing; opening also needs a pane that is not yet
// closed. The sharing handlers set TipoCompartir before they open the dialog, so that order has to
// stay. The size, menu and quote handlers flip or set a state held in the pane, then push it to
// the child widgets that exist, while the wheel goes straight to the chart's engine.
void UUserWidGrafico::AbreMenu(const TCHAR* Nombre, bool bFoco)
{
	if (Cerrado)
	{
		return;
	}
	UMenuAnchor* A = Ancla(Nombre);
	UZendavoGameInstance* J = Juego();
	if (A && J)
	{
		// Set before Open, so code that runs while the menu opens already finds this pane as its
		// owner.
		J->GraficoMenu = this;
		A->Open(bFoco);
	}
}

void UUserWidGrafico::CierraMenu(const TCHAR* Nombre)
{
	// No check of Cerrado here, so a menu can still be shut after the pane has closed.
	if (UMenuAnchor* A = Ancla(Nombre))
	{
		A->Close();
	}
}

void UUserWidGrafico::ButAplicar()
{
	Llamadas.Add(TEXT("ButAplicar"));
	AGraficoStockActor* Objeto = ObjetoOrigen.Get();
	if (Cerrado || !Objeto || !GrafCanvas)
	{
		return;
	}
	Objeto->AplicaConfiguracion(&GrafCanvas->Motor);
}

void UUserWidGrafico::ButInfo() { VerInformacion(0); }

void UUserWidGrafico::ButListaTiempo() { AbreMenu(TEXT("MenuAnchorTiempo"), true); }

void UUserWidGrafico::ButListaLineas()
{
	if (!Cerrado)
	{
		// The drawing menu is put away before another list opens. AbreMenu makes its own closed
		// check, but this call needs the one above.
		CerrarMenuDibujo(0);
	}
	AbreMenu(TEXT("MenuAnchorLineas"), true);
}

void UUserWidGrafico::ButListaConfi()
{
	if (!Cerrado)
	{
		CerrarMenuDibujo(0);
	}
	AbreMenu(TEXT("MenuAnchorConfi"), true);
}

void UUserWidGrafico::ButListaDibujo()
{
	if (!Cerrado)
	{
		CerrarMenuDibujo(0);
	}
	AbreMenu(TEXT("MenuDibujo"), true);
}

void UUserWidGrafico::ButConfigurar() { AbreMenu(TEXT("MenuAnchorConfiGra"), true); }

void UUserWidGrafico::ButCompartir()
{
	if (Cerrado)
	{
		return;
	}
	// Opened afresh, so the dialog reads what to share at its construction.
	CierraMenu(TEXT("MenuDibujoCompartir"));
	TipoCompartir = 0;
	AbreMenu(TEXT("MenuDibujoCompartir"), false);
}

void UUserWidGrafico::CompartirConfiguracion()
{
	if (Cerrado)
	{
		return;
	}
	CierraMenu(TEXT("MenuDibujoCompartir"));
	TipoCompartir = 1;
	AbreMenu(TEXT("MenuDibujoCompartir"), false);
	// The configurations menu, where this kind of sharing belongs, is shut only after the dialog
	// has been opened. TipoCompartir 1 marks a configuration, 0 a chart.
	CierraMenu(TEXT("MenuAnchorConfiGra"));
}

void UUserWidGrafico::CerrarMenuConfi()
{
	if (Cerrado)
	{
		return;
	}
	// Closing this menu is what saves the display defaults; on a closed pane nothing is saved.
	GuardarDefecto();
	CierraMenu(TEXT("MenuAnchorConfi"));
}

void UUserWidGrafico::CerrarMenuCompartir() { CierraMenu(TEXT("MenuDibujoCompartir")); }

void UUserWidGrafico::ButFullSize()
{
	if (Cerrado)
	{
		return;
	}
	const AHUDZendavo* H = Juego() ? Juego()->HUD.Get() : nullptr;
	// Viewport pixels divided by the interface scale: 1280 pixels at scale 2 give 640, which is
	// under 700, so the frame's bottom box is hidden too.
	const double Ancho = H ? H->TamanoViewport.X / Escala() : 0.0;
	UUserWidgetVetana* Marco = VentanaPadre;
	if (PantallaCompleta == 0)
	{
		PantallaCompleta = 1;
		ShellUtil::Visibilidad(this, TEXT("HorizontalBoxCotiza"), ESlateVisibility::Collapsed);
		if (Marco)
		{
			// Maximizar is called only when the frame is not maximised yet. Leaving full size
			// brings the bars back but does not shrink the frame.
			if (Marco->Geometria.IsMaxiMini != 1)
			{
				Marco->Maximizar();
			}
			ShellUtil::Visibilidad(Marco, TEXT("BoxCabecera"), ESlateVisibility::Collapsed);
			if (Ancho < 700.0)
			{
				ShellUtil::Visibilidad(Marco, TEXT("BoxAbajo"), ESlateVisibility::Collapsed);
			}
		}
		return;
	}
	PantallaCompleta = 0;
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxCotiza"), ESlateVisibility::Visible);
	if (Marco)
	{
		ShellUtil::Visibilidad(Marco, TEXT("BoxCabecera"), ESlateVisibility::Visible);
		if (Ancho > 700.0)
		{
			ShellUtil::Visibilidad(Marco, TEXT("BoxAbajo"), ESlateVisibility::Visible);
		}
	}
}

void UUserWidGrafico::ButGrafico()
{
	UZendavoGameInstance* J = Juego();
	AHUDZendavo* H = J ? J->HUD.Get() : nullptr;
	if (Cerrado || !H)
	{
		return;
	}
	// A copy: the new window may be this very pane's frame brought forward.
	const FDatosGrafico Valor = GrafCanvas && GrafCanvas->Motor.Datos ? *GrafCanvas->Motor.Datos : DatosValor;
	H->AbrirGrafico(nullptr, &Valor, -1, 0);
}

void UUserWidGrafico::ButLArge()
{
	if (Cerrado)
	{
		return;
	}
	FormatoGrande = FormatoGrande == 1 ? 0 : 1;
	// The label names the size the next press will give, so it reads Small while the large text is
	// on.
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), FormatoGrande == 1 ? TEXT("Small") : TEXT("Large"));
	PonerTamanoTexto();
}

void UUserWidGrafico::PonerTamanoTexto()
{
	if (GraficoInfor)
	{
		GraficoInfor->PonerFormatoLarge(FormatoGrande);
	}
	if (FilaCotizacion)
	{
		// AplicaTamano takes no argument, so the row must hold the new size before the call.
		FilaCotizacion->Grande = FormatoGrande;
		FilaCotizacion->AplicaTamano();
	}
}

void UUserWidGrafico::VerMenuPrincipal(int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("VerMenuPrincipal %d"), Modo));
	const ESlateVisibility Visible = ESlateVisibility::Visible;
	const ESlateVisibility Plegado = ESlateVisibility::Collapsed;
	MenuVisible = MenuVisible == 1 ? 0 : 1;
	for (const TCHAR* Nombre : {TEXT("BoxMenuPrin"), TEXT("HorizontalBoxAbajo")})
	{
		ShellUtil::Visibilidad(this, Nombre, MenuVisible == 1 ? Visible : Plegado);
	}
	// This has to follow the toggle above, because it overrides it: whatever MenuVisible became,
	// the main box stays folded and the lower bar stays shown.
	if (Modo == 1 || ModoInicio)
	{
		ShellUtil::Visibilidad(this, TEXT("BoxMenuPrin"), Plegado);
		ShellUtil::Visibilidad(this, TEXT("ButConfigurar"), Plegado);
		for (const TCHAR* Nombre : {TEXT("HorizontalBoxAbajo"), TEXT("ButListaLineas1"), TEXT("ButGrafico")})
		{
			ShellUtil::Visibilidad(this, Nombre, Visible);
		}
	}
}

// The engine and the quote row get the same value here, so set it through this method to keep the
// two in step.
void UUserWidGrafico::PonVeoCotizacion(int32 Veo)
{
	if (GrafCanvas)
	{
		GrafCanvas->Motor.VeoCotizacion = Veo;
	}
	if (FilaCotizacion)
	{
		FilaCotizacion->AplicaDisposicion(Veo, 1);
	}
}

void UUserWidGrafico::ActivarModoMalla() { PonVeoCotizacion(1); }

void UUserWidGrafico::DesactivarModoMalla() { PonVeoCotizacion(0); }

FEventReply UUserWidGrafico::OnMouseWh(FGeometry MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!Cerrado && GrafCanvas)
	{
		// The cast drops fractions: a delta of 1.0 zooms by 1, one of 0.5 passes 0.
		GrafCanvas->Motor.Zoom(static_cast<int32>(MouseEvent.GetWheelDelta()), 0);
	}
	// The reply is unhandled even after a zoom, so the event goes on to the parent widgets.
	return FEventReply(false);
}

FReply UUserWidGrafico::NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	return OnMouseWh(InGeometry, InMouseEvent).NativeReply;
}
