#include "Market/UserWidTicks.h"

#include "Chart/GraficoStockActor.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidTicks)
{
	KPROP(Valor);
	KPROP(Modo);
	KFUNC(ButHistorico);
	KFUNC(ButTicksCambio);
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
