/*
 * Sets the chart type from a button click: NativeConstruct stores the opener in Destino and binds
 * the buttons, and each handler sends its type code through Aplica to the pane or the grid.
 */
#include "ChartWindows/UUserWidgetMenuLineas.h"

#include "ChartWindows/UserWidGrafico.h"
#include "Market/UserWidMalla.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUUserWidgetMenuLineas)
{
	KFUNC(ButtonLinea);
	KFUNC(ButtonVelas);
	KFUNC(ButtonHeiken);
	KFUNC(ButtonArea);
	KFUNC(ButtonLineaVR);
}

const TArray<UUUserWidgetMenuLineas::FBoton>& UUUserWidgetMenuLineas::Botones()
{
	// The handlers repeat these codes as literals, so a changed code has to be changed in both
	// places.
	static const TArray<FBoton> Lista = {
	    {TEXT("ButtonLinea"), 0}, {TEXT("ButtonVelas"), 2}, {TEXT("ButtonHeiken"), 5}, {TEXT("ButtonArea"), 4}, {TEXT("ButtonLineaVR"), 3}};
	return Lista;
}

void UUUserWidgetMenuLineas::NativeConstruct()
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
	if (Pane)
	{
		Destino = Pane;
	}
	// A grid replaces a pane when both were handed over.
	if (Malla)
	{
		// An empty grid still gets the menu; its operation finds no chart to change.
		Destino = Malla;
		Multi = true;
	}
	for (const FBoton& B : Botones())
	{
		ShellUtil::EnlazaBoton(this, B.Nombre, this, B.Nombre);
	}
}

void UUUserWidgetMenuLineas::Aplica(int32 Tipo)
{
	// Multi picks the branch, so a grid that has since been destroyed ends in no action instead of
	// being tried as a pane.
	if (Multi)
	{
		if (UUserWidMalla* Malla = Cast<UUserWidMalla>(Destino.Get()))
		{
			Malla->PonerTipoLinea(Tipo);
		}
	}
	else if (UUserWidGrafico* Pane = Cast<UUserWidGrafico>(Destino.Get()))
	{
		Pane->PonerTipoLinea(Tipo);
	}
}

void UUUserWidgetMenuLineas::ButtonLinea() { Aplica(0); }
void UUUserWidgetMenuLineas::ButtonVelas() { Aplica(2); }
void UUUserWidgetMenuLineas::ButtonHeiken() { Aplica(5); }
void UUUserWidgetMenuLineas::ButtonArea() { Aplica(4); }
void UUUserWidgetMenuLineas::ButtonLineaVR() { Aplica(3); }
