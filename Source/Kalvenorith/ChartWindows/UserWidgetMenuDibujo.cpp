#include "ChartWindows/UserWidgetMenuDibujo.h"

#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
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
		ShellUtil::EnlazaBoton(this, Nombre, this, Nombre);
	}
}

void UUserWidgetMenuDibujo::EligeHerramienta(int32 Tipo)
{
	RemoveFromParent();
	if (!Grafico)
	{
		return;
	}
	Grafico->CerrarMenuDibujo(0);
	Grafico->ModoDibujo = 1;
	Grafico->SetCursor(EMouseCursor::Crosshairs);
	Grafico->TipoDibujo = Tipo;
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
	if (Grafico)
	{
		// The objects are deleted with the lists, so the menus are closed first.
		Grafico->CerrarMenuDibujo(1);
		if (Grafico->GrafCanvas)
		{
			Grafico->GrafCanvas->LimpiaDibujos();
		}
		for (UGraficoCanvas* Panel : Grafico->CanvasArray)
		{
			if (Panel)
			{
				Panel->LimpiaDibujos();
			}
		}
		Grafico->RehacerListaIndicadores();
	}
	RemoveFromParent();
}
