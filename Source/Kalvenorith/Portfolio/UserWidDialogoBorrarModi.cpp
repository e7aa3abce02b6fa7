#include "Portfolio/UserWidDialogoBorrarModi.h"

#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidDialogoBorrarModi) { KFUNC(ButCerrar); }

void UUserWidDialogoBorrarModi::AbrirCrearCartera()
{
	ShellUtil::EnlazaBoton(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	Llamadas.Add(TEXT("AbrirCrearCartera"));
}

void UUserWidDialogoBorrarModi::ButCerrar() { RemoveFromParent(); }
