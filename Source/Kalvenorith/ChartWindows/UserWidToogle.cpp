#include "ChartWindows/UserWidToogle.h"

#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidToogle) { KFUNC(Ponerestado); }

void UUserWidToogle::Ponerestado(bool Estado)
{
	Encendido = Estado;
	ShellUtil::Visibilidad(this, TEXT("Image"), Estado ? ESlateVisibility::Visible : ESlateVisibility::Hidden);
}
