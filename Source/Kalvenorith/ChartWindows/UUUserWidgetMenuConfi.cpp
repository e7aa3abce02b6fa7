/*
 * Runs a menu of display switches from one table: a row of Filas ties a button and its check image
 * to an engine field, the value that means on, and the follow-up work. NativeConstruct takes the
 * opener from the game instance, keeps it weakly in Destino with Multi telling a grid from a
 * single pane, binds the buttons and hides the images of switches that are off. A click handler
 * passes its row number to Conmuta, which flips the field on the target's charts, does the
 * follow-up and closes the menu.
 */
#include "ChartWindows/UUUserWidgetMenuConfi.h"

#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Market/UserWidMalla.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUUUserWidgetMenuConfi)
{
	KFUNC(ButtonConfiDivide);
	KFUNC(ButtonConfiPivots);
	KFUNC(ButtonConfiEscala);
	KFUNC(ButtonConfiAgenda);
	KFUNC(ButtonConfiPosiciones);
	KFUNC(ButtonConfiCartera);
	KFUNC(ButtonConfiAlarmas);
	KFUNC(ButtonConfiSoportes);
	KFUNC(ButtonConfiPrimer);
}

const TArray<UUUUserWidgetMenuConfi::FFila>& UUUUserWidgetMenuConfi::Filas()
{
	using C = FCamposGraficoMotor;
	// Row order is a contract: the handlers at the end pass literal positions to Conmuta, so a row
	// inserted in the middle shifts the ones after it. Button and handler names may differ, as in
	// the last row.
	static const TArray<FFila> Lista = {
	    {TEXT("ButtonConfiDivide"), TEXT("ButtonConfiDivide"), TEXT("Image1"), &C::AjustoDividendos, 1, ESiguiente::Recarga},
	    {TEXT("ButtonConfiPivots"), TEXT("ButtonConfiPivots"), TEXT("Image2"), &C::VerPivotsPoint, 1, ESiguiente::Repinta},
	    // The logarithmic scale is mode 2 of the price scale.
	    {TEXT("ButtonConfiEscala"), TEXT("ButtonConfiEscala"), TEXT("Image3"), &C::Escala, 2, ESiguiente::Escala},
	    {TEXT("ButtonConfiAgenda"), TEXT("ButtonConfiAgenda"), TEXT("Image4"), &C::MostrarUltimo, 1, ESiguiente::Repinta},
	    {TEXT("ButtonConfiPosiciones"), TEXT("ButtonConfiPosiciones"), TEXT("Image5"), &C::MostrarPosiciones, 1, ESiguiente::Escala},
	    {TEXT("ButtonConfiCartera"), TEXT("ButtonConfiCartera"), TEXT("Image6"), &C::MostrarCarteras, 1, ESiguiente::Repinta},
	    {TEXT("ButtonConfiAlarmas"), TEXT("ButtonConfiAlarmas"), TEXT("Image7"), &C::MostrarAlarmas, 1, ESiguiente::Repinta},
	    {TEXT("ButtonConfiSoportes"), TEXT("ButtonConfiSoportes"), TEXT("Image8"), &C::MostrarSoportes, 1, ESiguiente::Repinta},
	    {TEXT("ButtonConfiPrimer1"), TEXT("ButtonConfiPrimer"), TEXT("Image9"), &C::MostrarPrimer, 1, ESiguiente::Repinta},
	};
	return Lista;
}

void UUUUserWidgetMenuConfi::NativeConstruct()
{
	Super::NativeConstruct();
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (!J)
	{
		return;
	}
	const auto [Pane, Malla] = J->TomaAbridoresMenu();
	Destino = nullptr;
	Multi = false;
	UUserWidGrafico* Referencia = Pane;
	if (Pane)
	{
		Destino = Pane;
	}
	// When both openers are set the grid wins. An empty grid leaves before any button is bound,
	// with Multi still false.
	if (Malla)
	{
		Destino = Malla;
		const TArray<UUserWidGrafico*> Graficos = Malla->GraficosEnOrden();
		if (Graficos.IsEmpty())
		{
			return;
		}
		Multi = true;
		Referencia = Graficos[0];
	}
	for (const FFila& F : Filas())
	{
		ShellUtil::EnlazaBoton(this, F.Boton, this, F.Funcion);
		// Zero alone counts as off, so a price scale in mode 1 leaves the image as the layout has
		// it, just as mode 2 does.
		if (Referencia && Referencia->GrafCanvas && Referencia->GrafCanvas->Motor.*F.Campo == 0)
		{
			ShellUtil::Visibilidad(this, F.Imagen, ESlateVisibility::Hidden);
		}
	}
}

void UUUUserWidgetMenuConfi::Conmuta(int32 Indice)
{
	const FFila& F = Filas()[Indice];
	TArray<UUserWidGrafico*> Graficos;
	// A target destroyed since opening resolves to null; the list then stays empty and the click
	// changes nothing.
	UUserWidMalla* Malla = Multi ? Cast<UUserWidMalla>(Destino.Get()) : nullptr;
	if (Malla)
	{
		Graficos = Malla->GraficosEnOrden();
	}
	else if (UUserWidGrafico* Pane = Multi ? nullptr : Cast<UUserWidGrafico>(Destino.Get()))
	{
		Graficos.Add(Pane);
	}
	for (UUserWidGrafico* G : Graficos)
	{
		if (!G->GrafCanvas)
		{
			continue;
		}
		FGraficoMotorCanvas& M = G->GrafCanvas->Motor;
		// With two charts at 0 and 1, one click gives 1 and 0 and hides the image. Escala goes 0,
		// 2, 0.
		int32& Valor = M.*F.Campo;
		// Each chart flips its own value; the image follows the last chart.
		Valor = Valor != 0 ? 0 : F.Encendido;
		ShellUtil::Visibilidad(this, F.Imagen, Valor != 0 ? ESlateVisibility::Visible : ESlateVisibility::Hidden);
		switch (F.Siguiente)
		{
		// This switch needs the series fetched again: by history request when the loaded data is
		// historical, otherwise, also with no data, by asking for the value anew.
		case ESiguiente::Recarga:
			if (M.Datos && M.Datos->Historico != 0)
			{
				G->PedirHistorico(0);
			}
			else
			{
				G->PedirValor(G->DatosValor);
			}
			break;
		// The scale is worked out before the repaint, which would otherwise draw with the old
		// range.
		case ESiguiente::Escala:
			M.CalculaEscala();
			G->Repintar();
			break;
		case ESiguiente::Repinta: G->Repintar(); break;
		}
		G->CerrarMenuConfi();
	}
	if (Malla)
	{
		Malla->CierraMenuConfi();
	}
}

void UUUUserWidgetMenuConfi::ButtonConfiDivide() { Conmuta(0); }
void UUUUserWidgetMenuConfi::ButtonConfiPivots() { Conmuta(1); }
void UUUUserWidgetMenuConfi::ButtonConfiEscala() { Conmuta(2); }
void UUUUserWidgetMenuConfi::ButtonConfiAgenda() { Conmuta(3); }
void UUUUserWidgetMenuConfi::ButtonConfiPosiciones() { Conmuta(4); }
void UUUUserWidgetMenuConfi::ButtonConfiCartera() { Conmuta(5); }
void UUUUserWidgetMenuConfi::ButtonConfiAlarmas() { Conmuta(6); }
void UUUUserWidgetMenuConfi::ButtonConfiSoportes() { Conmuta(7); }
void UUUUserWidgetMenuConfi::ButtonConfiPrimer() { Conmuta(8); }
