#include "Portfolio/UserWidDialogoAlarma.h"

#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidDialogoAlarma) { KFUNC(ButCerrar); }

void UUserWidDialogoAlarma::AbrirNueva(FDatosGrafico Datos)
{
	Valor = std::move(Datos);
	ShellUtil::EnlazaBoton(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	ShellUtil::PonTexto(this, TEXT("TextTitulo"), Valor.NombreLargo);
	Llamadas.Add(TEXT("AbrirNueva ") + Valor.ISIN);
}

void UUserWidDialogoAlarma::ButCerrar() { RemoveFromParent(); }
