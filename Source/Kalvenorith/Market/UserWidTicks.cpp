#include "Market/UserWidTicks.h"

#include "Chart/GraficoStockActor.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Market/UserWidHistoRow.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidTicks)
{
	KPROP(Valor);
	KPROP(Modo);
	KFUNC(ButHistorico);
	KFUNC(ButTicksCambio);
	KFUNC(ButCerrar);
	KFUNC(But15M);
	KFUNC(But30M);
}

void UUserWidTicks::ButHistorico()
{
	Modo = 1;
	Llamadas.Add(TEXT("ButHistorico"));
}

void UUserWidTicks::ButTicksCambio()
{
	Modo = 0;
	Llamadas.Add(TEXT("ButTicksCambio"));
}

void UUserWidTicks::PideTicks(FDateTime Dia, int32 Flag)
{
	Llamadas.Add(FString::Printf(TEXT("PideTicks %s %d"), *Dia.ToString(TEXT("%d/%m/%Y")), Flag));
}

void UUserWidTicks::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidTicks::AplicaTema() { Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Oscuro)); }

void UUserWidTicks::AplicaTamano() { Llamadas.Add(FString::Printf(TEXT("AplicaTamano %d"), Grande)); }

void UUserWidTicks::AjustaTamano(float Ancho, float Alto, int32 Marca)
{
	TamanoAjustado = FVector2D(Ancho, Alto);
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %.0f %.0f %d"), double(Ancho), double(Alto), Marca));
}

void UUserWidTicks::ButCerrar()
{
	// Only the work window of a 3D chart closes with its own button, back to the chart's value.
	if (AGraficoStockActor* Dueno = Monitor.Get())
	{
		Dueno->CierraVentana(1);
	}
}

void UUserWidTicks::But15M()
{
	VistaPendiente = 4;
	AgrupaTicks();
}

void UUserWidTicks::But30M()
{
	VistaPendiente = 5;
	AgrupaTicks();
}

void UUserWidTicks::AgrupaTicks() { Llamadas.Add(FString::Printf(TEXT("AgrupaTicks %d"), VistaPendiente)); }

void UUserWidTicks::AbreDiaHistorico(int32 Indice)
{
	const UUserWidHistoRow* Fila = FilasHisto.IsValidIndex(Indice) ? FilasHisto[Indice].Get() : nullptr;
	if (Fila == nullptr)
	{
		return;
	}
	if (UPanelWidget* Lista = ShellUtil::Hijo<UPanelWidget>(this, TEXT("ScrollTicks")))
	{
		while (Lista->GetChildrenCount() > 2)
		{
			Lista->RemoveChildAt(Lista->GetChildrenCount() - 1);
		}
	}
	const FDateTime Dia = Fila->Fecha;
	ButTicksCambio();
	PideTicks(Dia, 1);
}
