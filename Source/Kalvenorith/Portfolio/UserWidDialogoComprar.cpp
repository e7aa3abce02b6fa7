#include "Portfolio/UserWidDialogoComprar.h"

#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidDialogoComprar) { KFUNC(ButCerrar); }

void UUserWidDialogoComprar::AbrirComprar(FDatosGrafico Datos)
{
	Valor = std::move(Datos);
	ShellUtil::EnlazaBoton(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	ShellUtil::PonTexto(this, TEXT("TextTitulo"), Valor.NombreLargo);
	Llamadas.Add(TEXT("AbrirComprar ") + Valor.ISIN);
}

void UUserWidDialogoComprar::ButCerrar() { RemoveFromParent(); }
