#include "Market/UserWidTicks.h"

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

void UUserWidTicks::AjustaTamano(float Ancho, float Alto, int32 Marca) { TamanoAjustado = FVector2D(Ancho, Alto); }
