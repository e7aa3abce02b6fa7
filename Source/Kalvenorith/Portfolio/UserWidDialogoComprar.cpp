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

void UUserWidDialogoComprar::Abre(const TCHAR* Modo, const FDatosGrafico& Cotizacion, const FDatosCartera& Entrada)
{
	Valor = Cotizacion;
	Posicion = Entrada;
	ShellUtil::EnlazaBoton(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	ShellUtil::PonTexto(this, TEXT("TextTitulo"), Valor.NombreLargo);
	Llamadas.Add(FString::Printf(TEXT("%s %s %d"), Modo, *Valor.ISIN, Entrada.IdPosicion));
}

void UUserWidDialogoComprar::AbrirModificar(const FDatosGrafico& Cotizacion, const FDatosCartera& Entrada)
{
	Abre(TEXT("AbrirModificar"), Cotizacion, Entrada);
}

void UUserWidDialogoComprar::AbrirVender(const FDatosGrafico& Cotizacion, const FDatosCartera& Entrada)
{
	Abre(TEXT("AbrirVender"), Cotizacion, Entrada);
}

void UUserWidDialogoComprar::AbrirModificarResultado(const FDatosGrafico& Cotizacion, const FDatosCartera& Entrada)
{
	Abre(TEXT("AbrirModificarResultado"), Cotizacion, Entrada);
}

void UUserWidDialogoComprar::ButCerrar() { RemoveFromParent(); }
