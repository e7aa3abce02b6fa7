/*
 * Turns a click on a drawing tool into a call on the chart pane that opened the menu. Buttons are
 * bound once, on initialization, while the pane is taken anew on construction; a click removes the
 * menu first and then reaches the pane through the weak pointer.
 */
#include "ChartWindows/UserWidgetMenuDibujo.h"

#include "Chart/DatosDibujo.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidgetMenuDibujo)
{
	KFUNC(ButtonLinea);
	KFUNC(ButtonSoporte);
	KFUNC(ButtonFlecha);
	KFUNC(ButtonCanal);
	KFUNC(ButtonCuadrado);
	KFUNC(ButtonTexto);
	KFUNC(ButtonFibo);
	KFUNC(ButtonLimpiar);
}

void UUserWidgetMenuDibujo::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	for (const TCHAR* Nombre : {TEXT("ButtonLinea"), TEXT("ButtonSoporte"), TEXT("ButtonFlecha"), TEXT("ButtonCanal"),
	         TEXT("ButtonCuadrado"), TEXT("ButtonTexto"), TEXT("ButtonFibo"), TEXT("ButtonLimpiar")})
	{
		// One string serves as both child name and handler name, so the two must be renamed
		// together.
		ShellUtil::EnlazaBoton(this, Nombre, this, Nombre);
	}
}

void UUserWidgetMenuDibujo::NativeConstruct()
{
	Super::NativeConstruct();
	// Cleared first, so that without a game instance no pane from an earlier opening remains.
	Grafico = nullptr;
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		Grafico = J->TomaAbridoresMenu().Grafico;
	}
}

void UUserWidgetMenuDibujo::EligeHerramienta(int32 Tipo)
{
	// The menu goes even when the pane is dead. Leaving the parent does not destroy the widget at
	// once, so Grafico can still be read.
	RemoveFromParent();
	if (UUserWidGrafico* Pane = Grafico.Get())
	{
		Pane->IniciarDibujo(Tipo);
	}
}

void UUserWidgetMenuDibujo::ButtonLinea() { EligeHerramienta(FDatosDibujo::Linea); }
void UUserWidgetMenuDibujo::ButtonSoporte() { EligeHerramienta(FDatosDibujo::Soporte); }
void UUserWidgetMenuDibujo::ButtonFlecha() { EligeHerramienta(FDatosDibujo::Flecha); }
void UUserWidgetMenuDibujo::ButtonCanal() { EligeHerramienta(FDatosDibujo::Paralela); }
void UUserWidgetMenuDibujo::ButtonCuadrado() { EligeHerramienta(FDatosDibujo::Rectangulo); }
void UUserWidgetMenuDibujo::ButtonTexto() { EligeHerramienta(FDatosDibujo::Texto_); }
void UUserWidgetMenuDibujo::ButtonFibo() { EligeHerramienta(FDatosDibujo::Fibonacci); }

void UUserWidgetMenuDibujo::ButtonLimpiar()
{
	RemoveFromParent();
	if (UUserWidGrafico* Pane = Grafico.Get())
	{
		Pane->BorrarDibujos();
	}
}
