#include "Social/UserWidReporte.h"

#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidReporte)
{
	KPROP(Mensaje);
	KFUNC(ButCerrar);
}

void UUserWidReporte::NativeConstruct()
{
	Super::NativeConstruct();
	ShellUtil::PonTexto(this, TEXT("TextNombre"), Mensaje.NombreUsuario);
}

void UUserWidReporte::ButCerrar() { RemoveFromParent(); }
