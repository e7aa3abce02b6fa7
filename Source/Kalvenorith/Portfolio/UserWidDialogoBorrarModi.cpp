#include "Portfolio/UserWidDialogoBorrarModi.h"

#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidDialogoBorrarModi) { KFUNC(ButCerrar); }

void UUserWidDialogoBorrarModi::AbrirCrearCartera()
{
	ShellUtil::EnlazaBoton(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	Llamadas.Add(TEXT("AbrirCrearCartera"));
}

void UUserWidDialogoBorrarModi::Abre(const TCHAR* Modo, int32 Id, const FString& Nombre)
{
	ShellUtil::EnlazaBoton(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	Llamadas.Add(FString::Printf(TEXT("%s %d %s"), Modo, Id, *Nombre));
}

void UUserWidDialogoBorrarModi::AbrirBorrarCartera(int32 Id, FString Nombre) { Abre(TEXT("AbrirBorrarCartera"), Id, Nombre); }

void UUserWidDialogoBorrarModi::AbrirRenombrarCartera(int32 Id, FString Nombre) { Abre(TEXT("AbrirRenombrarCartera"), Id, Nombre); }

void UUserWidDialogoBorrarModi::AbrirBorrarValor(int32 Id, FString Nombre) { Abre(TEXT("AbrirBorrarValor"), Id, Nombre); }

void UUserWidDialogoBorrarModi::AbrirBorrarResultado(int32 Id, FString Nombre) { Abre(TEXT("AbrirBorrarResultado"), Id, Nombre); }

void UUserWidDialogoBorrarModi::ButCerrar() { RemoveFromParent(); }
