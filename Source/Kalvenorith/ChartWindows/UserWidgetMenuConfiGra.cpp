/*
 * Fills the menu with saved configurations and sends the choice made back to the pane or grid that
 * opened it. NativeConstruct takes the opener, gathers up to ten ids in Ids and shows a button for
 * each; a click on one goes through Carga, which turns the button's position back into an id. The
 * opener is held weakly and looked up again on a click, so one that has closed makes the click do
 * nothing.
 */
#include "ChartWindows/UserWidgetMenuConfiGra.h"

#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "Market/UserWidMalla.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidgetMenuConfiGra)
{
	KFUNC(ButtonBorrarDefecto);
	KFUNC(Button1);
	KFUNC(ButtonSave);
	KFUNC(Button2);
	KFUNC(Button3);
	KFUNC(Button4);
	KFUNC(Button5);
	KFUNC(Button6);
	KFUNC(Button7);
	KFUNC(Button8);
	KFUNC(Button9);
	KFUNC(Button10);
	KFUNC(Button11);
}

int32 UUserWidgetMenuConfiGra::Altura(int32 Entradas)
{
	// No entries give 120, one gives 148, four give 232, five give 261 and ten give 401; a larger
	// count is clamped to ten.
	const int32 N = FMath::Clamp(Entradas, 0, MaximoEntradas);
	// 28 a line after the first, the fifth one pixel taller.
	return N == 0 ? 120 : 148 + 28 * (N - 1) + (N >= 5 ? 1 : 0);
}

void UUserWidgetMenuConfiGra::NativeConstruct()
{
	Super::NativeConstruct();
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (!J)
	{
		return;
	}
	const auto [Pane, Rejilla] = J->TomaAbridoresMenu();
	Grafico = Pane;
	Malla = Rejilla;
	// Kept apart from Malla because that pointer can go null while the menu is up. A choice then
	// does nothing, rather than falling through to Grafico, which holds just one chart of the
	// grid.
	ModoMalla = Rejilla != nullptr;
	Ids.Reset();
	if (Rejilla)
	{
		const TArray<UUserWidGrafico*> Graficos = Rejilla->GraficosEnOrden();
		if (Graficos.IsEmpty())
		{
			return;
		}
		// The first chart stands in for the grid, to supply the default configuration's text
		// below.
		Grafico = Graficos[0];
	}
	const UUserWidGrafico* G = Grafico.Get();
	if (!G)
	{
		return;
	}
	const bool bDefecto = J->ConfiguracionDefecto != 0;
	ShellUtil::PonTexto(this, TEXT("TexConfDefecto"), bDefecto ? G->TextoConfi() : FString(TEXT("Zendavo Estandar")));
	ShellUtil::Visibilidad(this, TEXT("ButtonBorrarDefecto"), bDefecto ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	ShellUtil::EnlazaBoton(this, TEXT("ButtonBorrarDefecto"), this, TEXT("ButtonBorrarDefecto"));
	ShellUtil::EnlazaBoton(this, TEXT("Button1"), this, TEXT("Button1"));
	ShellUtil::EnlazaBoton(this, TEXT("ButtonSave"), this, TEXT("ButtonSave"));
	if (ModoMalla)
	{
		ShellUtil::Visibilidad(this, TEXT("Button1"), ESlateVisibility::Collapsed);
		ShellUtil::Visibilidad(this, TEXT("ButtonSave"), ESlateVisibility::Collapsed);
	}
	for (const TUniquePtr<FDatosCartera>& C : J->Configuraciones)
	{
		if (Ids.Num() == MaximoEntradas)
		{
			break;
		}
		// Skipped before anything is added, so a null entry leaves no gap between the buttons.
		if (!C)
		{
			continue;
		}
		Ids.Add(C->IdCartera);
		// Ids already counts this entry: the first uses Button2 and TextBlock1, the tenth Button11
		// and TextBlock10. Button1 is not an entry.
		const FString Boton = FString::Printf(TEXT("Button%d"), Ids.Num() + 1);
		ShellUtil::Visibilidad(this, *Boton, ESlateVisibility::Visible);
		ShellUtil::EnlazaBoton(this, *Boton, this, *Boton);
		ShellUtil::PonTexto(this, *FString::Printf(TEXT("TextBlock%d"), Ids.Num()), UUserWidGrafico::NombreCorto(C->Nombre, 15));
	}
	UWidget* Caja = ShellUtil::Hijo(this, TEXT("SizeBox"));
	if (UCanvasPanelSlot* Hueco = Caja ? Cast<UCanvasPanelSlot>(Caja->Slot) : nullptr)
	{
		Hueco->SetSize(FVector2D(190, Altura(Ids.Num())));
	}
}

void UUserWidgetMenuConfiGra::ButtonBorrarDefecto()
{
	if (UUserWidMalla* M = ModoMalla ? Malla.Get() : nullptr)
	{
		// Zero is the value NativeConstruct reads as no default configuration.
		M->DefectoConfi(0);
	}
	else if (UUserWidGrafico* G = ModoMalla ? nullptr : Grafico.Get())
	{
		G->DefectoConfi(0);
	}
}

void UUserWidgetMenuConfiGra::Button1()
{
	UUserWidGrafico* G = Grafico.Get();
	if (ModoMalla || !G)
	{
		return;
	}
	// A panel already showing its configuration list asks for it again.
	UUserWidGraficoInfor* Panel = G->PanelMostrado ? G->GraficoInfor.Get() : nullptr;
	// Read before VerInformacion, which may change what the panel shows. When true, Panel is known
	// not to be null.
	const bool bRefresca = Panel && Panel->ListaConfi;
	G->VerInformacion(2);
	if (bRefresca)
	{
		Panel->ButMenUser();
	}
}

void UUserWidgetMenuConfiGra::ButtonSave()
{
	if (UUserWidGrafico* G = ModoMalla ? nullptr : Grafico.Get())
	{
		G->CompartirConfiguracion();
	}
}

// Entrada counts from zero, so Button2 loads Ids[0]. A position past the entries gathered is
// ignored.
void UUserWidgetMenuConfiGra::Carga(int32 Entrada)
{
	if (!Ids.IsValidIndex(Entrada))
	{
		return;
	}
	if (UUserWidMalla* M = ModoMalla ? Malla.Get() : nullptr)
	{
		M->CargarConfi(Ids[Entrada]);
	}
	else if (UUserWidGrafico* G = ModoMalla ? nullptr : Grafico.Get())
	{
		G->CargarConfi(Ids[Entrada]);
	}
}

void UUserWidgetMenuConfiGra::Button2() { Carga(0); }
void UUserWidgetMenuConfiGra::Button3() { Carga(1); }
void UUserWidgetMenuConfiGra::Button4() { Carga(2); }
void UUserWidgetMenuConfiGra::Button5() { Carga(3); }
void UUserWidgetMenuConfiGra::Button6() { Carga(4); }
void UUserWidgetMenuConfiGra::Button7() { Carga(5); }
void UUserWidgetMenuConfiGra::Button8() { Carga(6); }
void UUserWidgetMenuConfiGra::Button9() { Carga(7); }
void UUserWidgetMenuConfiGra::Button10() { Carga(8); }
void UUserWidgetMenuConfiGra::Button11() { Carga(9); }
