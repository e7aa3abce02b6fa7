#include "Social/UserWidSiguiendo.h"

#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidSiguiendo) { KFUNC(ButConectar); }

void UUserWidSiguiendo::ButConectar()
{
	if (UZendavoGameInstance* Juego = ShellUtil::GetJuego(this))
	{
		Juego->ConectaServidor(Id);
	}
}

void UUserWidSiguiendo::IniciaConectar(bool bEnUso)
{
	ModoLista = 2;
	UButton* Boton = ShellUtil::Hijo<UButton>(this, TEXT("ButBorrar"));
	if (Boton)
	{
		Boton->SetCursor(EMouseCursor::Hand);
	}
	if (bEnUso)
	{
		ShellUtil::Visibilidad(this, TEXT("ButBorrar"), ESlateVisibility::Collapsed);
		if (UBorder* Fondo = ShellUtil::Hijo<UBorder>(this, TEXT("Border")))
		{
			Fondo->SetBrushColor(FLinearColor(FColor::FromHex(TEXT("FF6C6CFF"))));
		}
		return;
	}
	ShellUtil::EnlazaBoton(this, TEXT("ButBorrar"), this, TEXT("ButConectar"));
}
