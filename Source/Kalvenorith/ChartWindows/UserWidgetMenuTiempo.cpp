/*
 * Offers the bar sizes and periods that fit a chart's current range and passes the chosen one to a
 * single chart or to a whole grid. At each opening NativeConstruct takes the opener from the game
 * instance, reads the range of the pane, or of the grid's first chart, and collapses the buttons
 * Colapsado rules out. A click runs a handler with a fixed code, and Aplica sends it to the opener
 * according to Multi. The opener is held weakly, so a click after it has gone does nothing.
 */
#include "ChartWindows/UserWidgetMenuTiempo.h"

#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Market/UserWidMalla.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidgetMenuTiempo)
{
	KFUNC(Button1Min);
	KFUNC(Button2Min);
	KFUNC(Button5Min);
	KFUNC(Button10Min);
	KFUNC(Button15Min);
	KFUNC(Button30Min);
	KFUNC(Button1Hora);
	KFUNC(Button2Hora);
	KFUNC(Button4Hora);
	KFUNC(Button1Dia);
	KFUNC(ButtonSemana);
	KFUNC(ButtonMes);
}

const TArray<UUserWidgetMenuTiempo::FBoton>& UUserWidgetMenuTiempo::Botones()
{
	// For intraday buttons the code is the bar length in minutes, so four hours is 240; for
	// periods it is 1, 2 or 3. The handlers at the end of the file repeat these codes as literals,
	// so a changed code must be changed in both places.
	static const TArray<FBoton> Lista = {
	    {TEXT("Button1Min"), false, 1},
	    {TEXT("Button2Min"), false, 2},
	    {TEXT("Button5Min"), false, 5},
	    {TEXT("Button10Min"), false, 10},
	    {TEXT("Button15Min"), false, 15},
	    {TEXT("Button30Min"), false, 30},
	    {TEXT("Button1Hora"), false, 60},
	    {TEXT("Button2Hora"), false, 120},
	    {TEXT("Button4Hora"), false, 240},
	    {TEXT("Button1Dia"), true, 1},
	    {TEXT("ButtonSemana"), true, 2},
	    {TEXT("ButtonMes"), true, 3},
	};
	return Lista;
}

// True means hide. Intraday buttons are hidden in a historic view and period buttons in an
// intraday one; within each group the range rules out bars too small for it. A name not listed
// here stays shown.
bool UUserWidgetMenuTiempo::Colapsado(const TCHAR* Boton, const FRango& Rango)
{
	const FString B(Boton);
	const int32 D = Rango.Dias;
	int32 R = Rango.Periodo;
	// A shown range of 5000 days gives 10001, which hides the day and week buttons and leaves the
	// month. One of 2000 days gives 62, which is over 61 and hides the day button but not the
	// week.
	if (Rango.bMovil)
	{
		// On a phone the shown range stands for the range code.
		R = Rango.DiasMostrados > 4500.0 ? 10001 : Rango.DiasMostrados > 1000.0 ? 62 : R;
	}
	const bool H = Rango.bHistorico;
	if (B == TEXT("Button1Min") || B == TEXT("Button2Min"))
	{
		// With five intraday days the 1 and 2 minute buttons go, while the 5 minute one stays
		// until the sixth day.
		return H || D > 2;
	}
	if (B == TEXT("Button5Min"))
	{
		return H || D > 5;
	}
	if (B == TEXT("Button10Min"))
	{
		// From ten minutes up the day count limits the choice only on a mobile device.
		return H || (Rango.bMovil && D > 5);
	}
	if (B == TEXT("Button15Min"))
	{
		return H || (Rango.bMovil && D > 15);
	}
	if (B == TEXT("Button30Min"))
	{
		return H || (Rango.bMovil && D > 30);
	}
	if (B == TEXT("Button1Hora") || B == TEXT("Button2Hora") || B == TEXT("Button4Hora"))
	{
		return H;
	}
	if (B == TEXT("Button1Dia"))
	{
		return !H || R > 61;
	}
	if (B == TEXT("ButtonSemana"))
	{
		return !H || R > 10000;
	}
	if (B == TEXT("ButtonMes"))
	{
		return !H;
	}
	return false;
}

void UUserWidgetMenuTiempo::NativeConstruct()
{
	Super::NativeConstruct();
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (!J)
	{
		return;
	}
	// Both fields are taken at every opening, so no later menu acts on a stale opener.
	const auto [Pane, Malla] = J->TomaAbridoresMenu();
	Destino = nullptr;
	Multi = false;
	UUserWidGrafico* Referencia = Pane;
	if (Pane)
	{
		Destino = Pane;
	}
	// A grid wins over a pane when both fields were set. Its first chart stands for the others
	// when the range is judged.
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
	// Without chart data the defaults hold: a historic view with range code 1, which leaves the
	// three period buttons.
	FRango Rango;
	Rango.bMovil = J->Mobile;
	if (Referencia)
	{
		Rango.Periodo = Referencia->PeriodoHistorico;
		const FDatosGrafico* D = Referencia->GrafCanvas ? Referencia->GrafCanvas->Motor.Datos : nullptr;
		if (D)
		{
			Rango.bHistorico = D->Historico != 0;
			Rango.Dias = D->RangoIntradia;
			Rango.DiasMostrados = (D->FechaFin - D->FechaInicio).GetTotalDays();
		}
	}
	for (const FBoton& B : Botones())
	{
		// The table name serves as both widget and handler name, so a row works only if the layout
		// and the registered functions use that same name.
		ShellUtil::EnlazaBoton(this, B.Nombre, this, B.Nombre);
		if (Colapsado(B.Nombre, Rango))
		{
			ShellUtil::Visibilidad(this, B.Nombre, ESlateVisibility::Collapsed);
		}
	}
}

// Multi tells which class Destino holds, and the cast yields null if the opener was destroyed in
// the meantime.
void UUserWidgetMenuTiempo::Aplica(bool bPeriodo, int32 Codigo)
{
	if (Multi)
	{
		if (UUserWidMalla* Malla = Cast<UUserWidMalla>(Destino.Get()))
		{
			bPeriodo ? Malla->PonerPeriodo(Codigo) : Malla->PonerIntervalo(Codigo);
		}
	}
	else if (UUserWidGrafico* Pane = Cast<UUserWidGrafico>(Destino.Get()))
	{
		bPeriodo ? Pane->PonerPeriodo(Codigo) : Pane->PonerIntervalo(Codigo);
	}
}

void UUserWidgetMenuTiempo::Button1Min() { Aplica(false, 1); }
void UUserWidgetMenuTiempo::Button2Min() { Aplica(false, 2); }
void UUserWidgetMenuTiempo::Button5Min() { Aplica(false, 5); }
void UUserWidgetMenuTiempo::Button10Min() { Aplica(false, 10); }
void UUserWidgetMenuTiempo::Button15Min() { Aplica(false, 15); }
void UUserWidgetMenuTiempo::Button30Min() { Aplica(false, 30); }
void UUserWidgetMenuTiempo::Button1Hora() { Aplica(false, 60); }
void UUserWidgetMenuTiempo::Button2Hora() { Aplica(false, 120); }
void UUserWidgetMenuTiempo::Button4Hora() { Aplica(false, 240); }
void UUserWidgetMenuTiempo::Button1Dia() { Aplica(true, 1); }
void UUserWidgetMenuTiempo::ButtonSemana() { Aplica(true, 2); }
void UUserWidgetMenuTiempo::ButtonMes() { Aplica(true, 3); }
