#include "Market/UserWidHistoRow.h"

#include "Market/UserWidTicks.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidHistoRow) { KFUNC(ButtonClick); }

void UUserWidHistoRow::NativeConstruct()
{
	Super::NativeConstruct();
	if (!bConstruida)
	{
		bConstruida = true;
		ShellUtil::EnlazaBoton(this, TEXT("ButtonClick"), this, TEXT("ButtonClick"));
	}
}

void UUserWidHistoRow::ButtonClick()
{
	if (UUserWidTicks* Ventana = Lista.Get())
	{
		Ventana->AbreDiaHistorico(Indice);
	}
}
